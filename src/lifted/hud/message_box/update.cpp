// The message box and the notice box, one frame at a time: opening over 22 frames, showing their
// text as it is revealed, and closing over 21.
#include "lifted/hud/message_box/drawing.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

constexpr i32 kOpeningFrames = 22;
constexpr i32 kClosingFrom = 21;
constexpr i32 kFullyOpen = 999;
constexpr i32 kTextX = 170;  // pixels
constexpr i32 kTextY = 167;  // field lines
constexpr i32 kNoSound = -1;

constexpr i32 kOpeningSound = 60;
constexpr i32 kOpeningSoundVolume = 96;
constexpr i32 kMessageSoundVolume = 127;

constexpr i32 kNoticeElementAfter = 160;  // shown frames
constexpr i32 kNoticeElementDrop = 160;

// The mode is read as a halfword without its sign to step it on.
void NextMode(Ptr<MessageBoxState> box) {
  box->mode = static_cast<i16>(static_cast<u16>(box->mode) + 1);
}

void Opening(bool drawn) {
  if (drawn) {
    MessageBoxFrame(MessageBox->counter);
  } else {
    MessageBox->sound_state = MessageBoxState::kSoundDue;
  }
  const i32 counter = MessageBox->counter + 1;
  MessageBox->counter = counter;
  if (counter == 1 && MessageBox->open_sound_result == 0 && MessageBox->sound_id != kNoSound &&
      MessageBox->from_message_set != 1) {
    const i32 result = PlaySoundEffect(kOpeningSound, kOpeningSoundVolume);
    MessageBox->open_sound_result = static_cast<i8>(result);
  }
  if (MessageBox->counter < kOpeningFrames) return;
  MessageBox->counter = 0;
  NextMode(&MessageBox);
  // A message of the set brings its sound in when the box is open.
  if (MessageBox->from_message_set == 1 &&
      MessageBox->sound_state == MessageBoxState::kNoSoundDue) {
    MessageBox->sound_state = MessageBoxState::kSoundDue;
  }
}

void Showing(bool drawn) {
  if (MessageBox->sound_state == MessageBoxState::kSoundDue && MessageBox->sound_id != kNoSound) {
    const i32 sound = MessageBox->sound_id;
    const i32 slot = MessageBox->from_message_set == 1
                         ? PlayMessageSound(sound, kMessageSoundVolume)
                         : PlaySoundEffectUncounted(sound, kMessageSoundVolume);
    MessageBox->sound_state = MessageBoxState::kSoundStarted;
    // A failed request leaves its error code here, which the stop later passes on harmlessly.
    MessageBox->sound_slot = slot + 1;
  }
  if (drawn) {
    MessageBoxFrame(kFullyOpen);
    MessageBoxText(kTextX, kTextY, MessageBox->text, MessageBox->counter);
  }
  const i32 counter = MessageBox->counter + 1;
  MessageBox->counter = counter;
  const i32 show_time = MessageBox->show_time;
  if (show_time == 0 || counter < show_time) return;
  MessageBox->counter = kClosingFrom;
  NextMode(&MessageBox);
}

void Closing(bool drawn) {
  if (drawn) MessageBoxFrame(MessageBox->counter);
  MessageBox->sound_state = MessageBoxState::kNoSoundDue;
  const i32 counter = MessageBox->counter - 1;
  MessageBox->counter = counter;
  if (counter > 0) return;
  const i32 slot = MessageBox->sound_slot;
  if (slot != 0) StopSoundSlot(slot - 1, 0);
  MessageBox->sound_slot = 0;
  MessageBox->mode = MessageBoxState::kClosed;
  MessageBox->counter = 0;
}

}  // namespace

// The blend and the pixel test are set on every frame, also while the game is paused.
void MessageBoxUpdate::Body() {
  message_box::SetTranslucentBlend();
  // Pixels of alpha 0 are not written, so that a glyph not yet revealed leaves no mark.
  SetPixelTest(1, gs::AlphaTest::kNotEqual, 0, gs::AlphaFail::kKeep, 0, 1, 1,
               gs::DepthTest::kAlways, 1);
  const bool drawn = PlayerProfiles[0]->options->show_messages != 0;
  if (GameModeFlags->pause_stage != 0) return;
  switch (MessageBox->mode) {
    case MessageBoxState::kOpening: return Opening(drawn);
    case MessageBoxState::kShowing: return Showing(drawn);
    case MessageBoxState::kClosing: return Closing(drawn);
    default: return;
  }
}

void NoticeBoxOpen::Body(i32 kind) {
  NoticeBox->mode = MessageBoxState::kOpening;
  NoticeBox->sound_id = kNoSound;
  MessageBox->open_sound_result = 0;  // the message box's, not the notice's
  NoticeBox->counter = 0;
  NoticeBox->show_time = 0;
  NoticeBox->from_message_set = 0;
  NoticeBox->sound_slot = 0;
  switch (kind) {
    case 3:
      MoveBlock(NoticeBox->text, LongNoticeText, kLongNoticeTextBytes);
      NoticeBox->hide_hud_element = 1;
      return;
    case 2:
      MoveBlock(NoticeBox->text, BuiltInMessage, kBuiltInMessageBytes);
      NoticeBox->hide_hud_element = 1;
      return;
    default:
      MoveBlock(NoticeBox->text, NoticeText, kNoticeTextBytes);
      NoticeBox->hide_hud_element = 0;
      return;
  }
}

Ptr<MessageBoxState> NoticeBoxReset::Body() {
  NoticeBox->hide_hud_element = 0;
  NoticeBox->mode = MessageBoxState::kClosed;
  NoticeBox->counter = 0;
  NoticeBox->sound_id = 0;
  NoticeBox->from_message_set = 0;
  NoticeBox->sound_slot = 0;
  return Ptr<MessageBoxState>(&NoticeBox);
}

// No sound, no pause and no display option; the notice stays until its caller resets it.
void NoticeBoxUpdate::Body() {
  switch (NoticeBox->mode) {
    case MessageBoxState::kOpening: {
      MessageBoxFrame(NoticeBox->counter);
      const i32 counter = NoticeBox->counter + 1;
      NoticeBox->counter = counter;
      if (counter < kOpeningFrames) return;
      NoticeBox->counter = 0;
      NextMode(&NoticeBox);
      return;
    }
    case MessageBoxState::kShowing: {
      MessageBoxFrame(kFullyOpen);
      MessageBoxText(kTextX, kTextY, NoticeBox->text, NoticeBox->counter);
      const i32 counter = NoticeBox->counter + 1;
      NoticeBox->counter = counter;
      if (counter >= kNoticeElementAfter && NoticeBox->hide_hud_element == 0) {
        HudDrawBannerPlate(HudElementTable[kNoticeElement], 0, kNoticeElementDrop);
      }
      const i32 show_time = NoticeBox->show_time;
      if (show_time == 0 || NoticeBox->counter < show_time) return;
      NoticeBox->counter = kClosingFrom;
      NextMode(&NoticeBox);
      return;
    }
    case MessageBoxState::kClosing: {
      MessageBoxFrame(NoticeBox->counter);
      const i32 counter = NoticeBox->counter - 1;
      NoticeBox->counter = counter;
      if (counter > 0) return;
      NoticeBox->sound_slot = 0;
      NoticeBox->mode = MessageBoxState::kClosed;
      NoticeBox->counter = 0;
      return;
    }
    default: return;
  }
}

}  // namespace lifted
