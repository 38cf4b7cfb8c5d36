/*
 * Runs a core's reverb over a work area in sound memory that ends at End(). Process passes the wet
 * sum through the resampler, which calls Step for the network.
 */
#include "audio/spu2/spu2_reverb.h"

namespace ps2host::iop {

using namespace audio;

namespace {

struct WorkArea {
  i16 Load(u32 place) const { return memory.Sample(start + place); }
  void Store(u32 place, i32 value) { memory.SetSample(start + place, value); }

  SoundMemory& memory;
  u32 start;
};

}  // namespace

void Spu2Reverb::Select(const ReverbPreset& preset, SoundMemory& memory) {
  attributes_ = preset.reported;
  registers_ = preset.registers;
  // An empty network makes the next Step configure it, even if the new preset's area has the old
  // size.
  network_ = {};
  start_address = SoundMemory::Wrap(End() - preset.work_area_bytes + 2);
  if (preset.clear) memory.Clear(start_address, End());
}

Stereo<i32> Spu2Reverb::Process(u64 frame, Stereo<i32> wet, SoundMemory& memory) {
  return resampler_.Process(frame, wet, [&](Stereo<i32> input) {
    Step(input, memory);
    return output_;
  });
}

// Without a work area the latest output stands.
void Spu2Reverb::Step(Stereo<i32> input, SoundMemory& memory) {
  if (start_address > End()) return;
  const u32 size = End() + 1 - start_address;
  // Also catches a game that moves either end of the area by itself.
  if (size != network_.size()) network_.Configure(registers_, size, sizeof(i16));
  output_ = network_.StepReverb(input, WorkArea{memory, start_address});
}

}  // namespace ps2host::iop
