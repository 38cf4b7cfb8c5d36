// Opening and closing the message box. `MessageBoxUpdate` plays what these leave in the record.
#include "lifted/hud/message_box/routines.h"
#include "lifted/library/strings/routines.h"
#include "lifted/records/machine.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

constexpr i32 kScratchTextBytes = 192;
constexpr i32 kFramesPerCharacter = 4;
constexpr i32 kShowTimeBase = 150;
constexpr i32 kBuiltInShowTime = 200;

void StopMessageSound() {
  const i32 slot = MessageBox->sound_slot;
  if (slot != 0) StopSoundSlot(slot - 1, 0);
}

i32 ShowTimeOf(Ptr<char> text) { return kFramesPerCharacter * StringLength(text) + kShowTimeBase; }

}  // namespace

Ptr<char> MessageBoxOpenText::Body(Ptr<char> text, i32 sound_id) {
  StopMessageSound();
  MessageBox->sound_id = sound_id;
  MessageBox->mode = MessageBoxState::kOpening;
  MessageBox->counter = 0;
  const i32 show_time = ShowTimeOf(text);
  MessageBox->show_time = show_time;
  MessageBox->from_message_set = 0;
  MessageBox->sound_slot = 0;
  MessageBox->sound_state = MessageBoxState::kNoSoundDue;
  MessageBox->open_sound_result = 0;
  // Straight from the caller's text; neither copy looks at its length.
  return StringCopy(MessageBox->text, text);
}

void MessageBoxOpen::Body(i32 message_number) {
  StopMessageSound();
  // The player's mission entry is used without a look at whether it is there.
  const Ptr<u8> entry = PlayerRecords[0]->spec->mission_entry;
  const u8 set = entry[kMessageSetByte];
  const Ptr<char> source = MessageSetTable[set & 0xF]->texts[message_number];
  Local<char[kScratchTextBytes]> scratch;
  StringCopy(scratch, source);
  MessageBox->sound_id = message_number - 1;
  MessageBox->mode = MessageBoxState::kOpening;
  MessageBox->counter = 0;
  const i32 show_time = ShowTimeOf(scratch);
  MessageBox->from_message_set = 1;
  MessageBox->show_time = show_time;
  MessageBox->sound_slot = 0;
  MessageBox->sound_state = MessageBoxState::kNoSoundDue;
  MessageBox->open_sound_result = 0;
  StringCopy(MessageBox->text, scratch);
}

void MessageBoxOpenBuiltIn::Body() {
  StopMessageSound();
  MessageBox->mode = MessageBoxState::kOpening;
  MessageBox->sound_id = -1;
  MessageBox->show_time = kBuiltInShowTime;
  MessageBox->open_sound_result = 0;
  MessageBox->counter = 0;
  MessageBox->from_message_set = 0;
  MessageBox->sound_slot = 0;
  // The sound state stays as an earlier message left it; with no sound id it plays nothing.
  MoveBlock(MessageBox->text, BuiltInMessage, kBuiltInMessageBytes);
}

// Stops no sound: one that plays goes on.
Ptr<MessageBoxState> MessageBoxReset::Body() {
  MessageBox->sound_slot = 0;
  MessageBox->mode = MessageBoxState::kClosed;
  MessageBox->counter = 0;
  MessageBox->sound_id = 0;
  MessageBox->from_message_set = 0;
  MessageBox->sound_state = MessageBoxState::kNoSoundDue;
  MessageBox->open_sound_result = 0;
  return &MessageBox;
}

}  // namespace lifted
