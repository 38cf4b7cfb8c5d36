// The state of the driver's ports, each a synthesiser of 16 channels. EE thread.
#pragma once

#include <optional>
#include <vector>

#include "audio/driver/bank.h"
#include "audio/driver/midi.h"

namespace gv2::sound::rv {

struct DriverVoice;

// The oldest first.
using VoiceList = std::vector<DriverVoice*>;

// What the game has set for the next note alone, in place of the channel's values.
struct NoteOverrides {
  std::optional<i32> bend;
  std::optional<u8> expression;
  std::optional<i32> pan;
};

struct MidiChannel {
  static constexpr u8 kFull = 128;  // of volume and expression
  static constexpr u8 kGlideOff = 255;
  static constexpr u8 kGlideWithoutNote = 128;

  VoiceList AllVoices() const {
    VoiceList all = held;
    all.insert(all.end(), sustained.begin(), sustained.end());
    all.insert(all.end(), releasing.begin(), releasing.end());
    return all;
  }

  VoiceList held, sustained, releasing;

  u8 bank_index = 0;
  const BankRef* bank = nullptr;  // the one that `program` came from
  Entry<Program> program;

  u8 volume = kFull;
  u8 expression = kFull;
  i32 pan = 0;   // -63 to 63
  i32 bend = 0;  // -8192 to 8191
  bool sustain = false;
  u16 glide_time = 0;
  u8 glide_note = kGlideOff;  // otherwise the note that was released last
  NoteOverrides next_note;

  // The non-registered parameter that a data entry will set.
  std::optional<u8> parameter_high, parameter_low;
};

struct MidiPort {
  u8 number = 0;
  u8 priority = 0;  // added to each tone's
  u8 voice_limit = 48;
  u8 voices_in_use = 0;
  u16 volume = 256;  // in 1/256
  std::array<BankRef, 8> banks;
  std::array<MidiChannel, kChannels> channels;
  MessageQueue queue;
};

// From what messages carry to what channels keep.
constexpr u8 LevelOf(u8 value) { return static_cast<u8>(value * 33027 >> 15); }  // 127 gives 128
constexpr i32 PanOf(u8 value) { return std::max(value - 64, -63); }
constexpr i32 BendOf(u8 high, u8 low) { return high * 128 + low - 8192; }

}  // namespace gv2::sound::rv
