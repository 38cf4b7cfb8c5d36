// The queue of voice commands. Each command is an entry of messages for one driver slot, appended
// to the buffer in EE memory; the flush hands the whole buffer to the driver by SIF DMA, and the
// driver appends the messages to the slots' input for its next tick. Nothing is heard before a
// flush.
#include "lifted/kit/hardware.h"
#include "lifted/system/sound/driver_state.h"

namespace lifted {
namespace {

constexpr u32 kMostQueuedBytes = 1019;  // so that count and entries fit the driver's 1 KB
constexpr u32 kMostVoice = kSoundVoices - 1;
constexpr u8 kEntryMark = 0xFF;
constexpr u8 kNoProgram = 0xFF;
constexpr u8 kCentred = 0x3F;

// The messages of the driver's own.
constexpr u8 kChannelPreset = 0xF9;
constexpr u8 kVoiceMessage = 0xFD;
constexpr u8 kNote = 0x10;
constexpr u8 kFullVelocity = 0x7F;

enum VoiceValue : i32 { kVolume = 0, kPan = 1, kPitchBend = 2 };

constexpr i32 kStartBytes = 25, kProgramChangeBytes = 2, kVoiceCommandBytes = 10;
constexpr i32 kEntryHeadBytes = 3;

// The bytes go through the buffer's uncached alias, so that the DMA sees them as they are.
Ptr<VoiceCommandList> Buffer() { return hw::Uncached(SoundDriverStatePtr->voice_commands.Load()); }

bool HasRoom(i32 bytes) { return Buffer()->count + u32(bytes) <= kMostQueuedBytes; }

bool Running() { return SoundDriverStatePtr->running != 0; }

// Appends at the end of the queue, and counts the bytes when the entry is complete.
class EntryWriter {
 public:
  EntryWriter() : at_((&Buffer()->bytes[0]) + i32(Buffer()->count.Load())) {}

  EntryWriter& operator<<(i32 byte) {
    at_[written_++] = u8(byte);
    return *this;
  }

  // 14 bits in two bytes of 7: -8192 to 8191 travel as the value plus 8192.
  EntryWriter& Bend(i32 value) { return *this << (value & 0x7F) << (((value >> 7) & 0x7F) ^ 0x40); }

  void Finish() { Buffer()->count = Buffer()->count + u32(written_); }

 private:
  Ptr<u8> at_;
  i32 written_ = 0;
};

u8 DriverSlotOf(i32 bank) { return SoundDriverStatePtr->banks[bank]->driver_slot_byte; }

// In mono output, or for a bank attached for it, every pan is the centre.
i32 PanFor(i32 bank, i32 pan) {
  const Ptr<SoundDriverState> state = SoundDriverStatePtr;
  return state->output_mode != 0 && state->banks[bank]->stereo != 0 ? pan : kCentred;
}

}  // namespace

// Starts key `key` on the channel at full velocity, tagged with the voice number, after setting the
// pan, bend and volume of the channel's next note. The room is tested before the voice number.
i32 QueueVoiceStart::Body(i32 voice, i32 bank, i32 channel, i32 program, i32 key, i32 volume,
                          i32 pitch_bend, i32 pan) {
  if (!Running()) return kSoundClientRefused;
  const bool changes_program = u8(program) != kNoProgram;
  const i32 size = changes_program ? kStartBytes + kProgramChangeBytes : kStartBytes;
  if (!HasRoom(size)) return kSoundClientNoRoom;
  if (u32(voice) > kMostVoice) return kSoundClientRefused;

  const Ptr<SoundVoiceEntry> entry = &SoundDriverStatePtr->voices[voice];
  entry->state = kVoiceStarted;
  entry->bank = i8(bank);
  entry->channel = u8(channel);
  entry->key = u8(key);

  EntryWriter out;
  out << kEntryMark << DriverSlotOf(bank) << size - kEntryHeadBytes;
  if (changes_program) out << (channel - 0x40) << program;
  out << kChannelPreset << kPan << channel << PanFor(bank, pan) << 0;
  (out << kChannelPreset << kPitchBend << channel).Bend(pitch_bend);
  out << kChannelPreset << kVolume << channel << volume << 0;
  out << kVoiceMessage << kNote << channel << key << voice << kFullVelocity << 0;
  out.Finish();
  return voice;
}

// Releases the voice's key whatever its state: one that never started names bank -1, channel and
// key 0xFF, as the game's does.
i32 QueueVoiceStop::Body(i32 voice) {
  if (!Running() || u32(voice) > kMostVoice) return kSoundClientRefused;
  if (!HasRoom(kVoiceCommandBytes)) return kSoundClientNoRoom;
  const Ptr<SoundVoiceEntry> entry = &SoundDriverStatePtr->voices[voice];
  EntryWriter out;
  out << kEntryMark << DriverSlotOf(entry->bank) << kVoiceCommandBytes - kEntryHeadBytes;
  out << kVoiceMessage << kNote << entry->channel << entry->key << voice << 0 << 0;
  out.Finish();
  entry->state = kVoiceFree;
  return 0;
}

// A kind other than volume, pan and bend sends its value as a volume's would be, under that kind.
i32 QueueVoiceCommand::Body(i32 kind, i32 voice, i32 value) {
  if (!Running() || u32(voice) > kMostVoice) return kSoundClientRefused;
  if (!HasRoom(kVoiceCommandBytes)) return kSoundClientNoRoom;
  const Ptr<SoundVoiceEntry> entry = &SoundDriverStatePtr->voices[voice];
  const i8 bank = entry->bank;
  EntryWriter out;
  out << kEntryMark << DriverSlotOf(bank) << kVoiceCommandBytes - kEntryHeadBytes;
  out << kVoiceMessage << kind << entry->channel << entry->key << voice;
  switch (kind) {
    case kPan: out << PanFor(bank, value) << 0; break;
    case kPitchBend: out.Bend(value); break;
    default: out << value << 0; break;
  }
  out.Finish();
  return 0;
}

// No caller in the game.
i32 QueueProgramChange::Body(i32 bank, i32 channel, i32 program) {
  if (!Running()) return kSoundClientRefused;
  const i32 size = kEntryHeadBytes + kProgramChangeBytes;
  if (!HasRoom(size)) return kSoundClientNoRoom;
  EntryWriter out;
  out << kEntryMark << DriverSlotOf(bank) << kProgramChangeBytes << (channel - 0x40) << program;
  out.Finish();
  return 0;
}

// An empty queue goes all the same; a refused DMA keeps the queue for the next flush.
i32 FlushVoiceCommands::Body() {
  if (!Running()) return kSoundClientRefused;
  const Ptr<SoundDriverState> state = SoundDriverStatePtr;
  const i32 size = i32((Buffer()->count + 4 + 15) & ~15u);
  VoiceDmaRecord->size = size;
  VoiceDmaRecord->iop_address = state->command_area;
  VoiceDmaRecord->source = state->voice_commands;
  VoiceDmaRecord->attributes = 0;
  const i32 transfer = SifSetDma(&VoiceDmaRecord, 1);
  if (transfer == 0) return kSoundClientRefused;
  while (SifDmaStat(transfer) >= 0) LoopHead();
  Buffer()->count = 0;
  SoundDriverCall(kDriverWait, kDriverTakeVoiceCommands, {});
  return 0;
}

}  // namespace lifted
