// A sound bank: programs, split by note and velocity into the tones that play its samples.
// EE thread.
#pragma once

#include <functional>
#include <optional>

#include "audio/driver/bank_entry.h"

namespace gv2::sound::rv {

// All that one voice needs of a bank.
struct Patch {
  Entry<Program> program;
  Entry<Split> split;
  Entry<Tone> tone;
  Entry<Sample> sample;
  u32 sample_base = 0;
};

class BankRef {
 public:
  // No bank: it has no programs.
  BankRef() = default;

  // Nothing when a chunk does not have its name.
  static std::optional<BankRef> Attach(u32 address, u32 sample_base);

  // Absent too when it has no splits.
  Entry<Program> FindProgram(u32 number) const;

  // Calls `play` for each tone that sounds the note, until it returns false.
  void ForEachPatch(const Entry<Program>& program, u8 note, u8 velocity,
                    const std::function<bool(const Patch&)>& play) const;

  // The game's own edits, of a bank that need not be attached. They stay within its size.

  // ADSR1 << 16 | ADSR2 of the program's last tone; 0 when it has none.
  static u32 GetEnvelope(u32 address, u32 size, u32 program);
  static void SetEnvelope(u32 address, u32 size, u32 program, u32 envelope);
  static void CentrePans(u32 address, u32 size);

 private:
  explicit BankRef(std::span<u8> bytes);

  void ForEachToneOf(u32 program, const std::function<void(const Entry<Tone>&)>& visit) const;
  Entry<VelocitySet> SetOf(const Entry<Split>& split) const;
  Entry<Tone> ToneOf(const Entry<VelocitySet>& set, u32 position) const;

  Entry<TableChunk> programs_, velocity_sets_, tones_, samples_;
  u32 sample_base_ = 0;
};

}  // namespace gv2::sound::rv
