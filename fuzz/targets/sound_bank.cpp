// Sound banks in IOP memory: programs, splits, velocity sets, tones and samples, and the game's
// edits of a bank's envelopes and pans.
#include "audio/driver/bank.h"
#include "fuzz/iop_input.h"
#include "support/sound/builders.h"

namespace gv2::fuzz {
namespace {

namespace rv = gv2::sound::rv;

// Places the input in IOP memory and, if it attaches as a bank, looks up patches over a grid of
// programs, notes and velocities. The envelope and pan edits then work on the address and size
// alone, so they also run on bytes that did not attach.
void Run(std::span<const u8> input) {
  const InputInIop bank_bytes(input);
  const u32 address = InputInIop::kAddress, size = bank_bytes.size();
  if (const auto bank = rv::BankRef::Attach(address, 0x5010)) {
    // Goes past 127, the highest program in the seeds, to try numbers out of range.
    for (u32 number = 0; number < 130; ++number) {
      const rv::Entry<rv::Program> program = bank->FindProgram(number);
      if (!program) continue;
      for (const u8 note : {0, 60, 127}) {
        for (const u8 velocity : {1, 100, 127}) {
          u32 patches = 0;
          bank->ForEachPatch(program, note, velocity, [&](const rv::Patch& patch) {
            Require(patch.tone && patch.sample);
            // Turns false at the 64th patch; the count starts afresh for each note and velocity.
            return ++patches < 64;
          });
        }
      }
    }
  }
  for (u32 program = 0; program < 4; ++program) {
    // XOR with a nonzero constant makes the value written differ from the one read.
    rv::BankRef::SetEnvelope(address, size, program,
                             rv::BankRef::GetEnvelope(address, size, program) ^ 0x1234);
  }
  rv::BankRef::CentrePans(address, size);
}

std::vector<Bytes> Seeds() {
  using test::BankBuilder;
  return {BankBuilder().Add(0, {}).Build().header,
          BankBuilder()
              .Add(0, {.lowest_note = 0, .highest_note = 59})
              .Add(0, {.lowest_note = 60})
              .Add(3, {.lowest_velocity = 64})
              .Build()
              .header,
          BankBuilder().Add(127, {.root_note = 48, .pan = 0}).Build().header};
}

}  // namespace
}  // namespace gv2::fuzz

GV2_FUZZ_TARGET(sound_bank, gv2::fuzz::Run, gv2::fuzz::Seeds);
