// The state of one of the SPU2 model's two cores. EE thread.
#pragma once

#include "audio/dsp/block_input.h"
#include "audio/spu2/spu2_reverb.h"
#include "audio/spu2/spu2_voice.h"

namespace ps2host::iop {

struct Spu2Core : audio::CoreOf<Spu2Voice> {
  // For PS2HOST_SPU_LOG, since its latest line. Peaks are absolute values.
  struct Statistics {
    u32 halves = 0;
    u32 stale_halves = 0;  // played again without having been rewritten
    i32 voices_peak = 0;
    i32 input_peak = 0;
    i32 reverb_peak = 0;
    std::array<i32, audio::kVoicesPerCore> voice_peaks{};
  };

  explicit Spu2Core(u32 core) : CoreOf(core), reverb(core) {}

  void SetAddress(audio::RegisterCode code, u32 address);
  void SetAttribute(audio::AttributeCode code, bool on);
  bool IsEffectEnabled() const;

  void StartInput(std::span<const u8> buffer);
  // The input has just entered a half.
  void CountHalf();
  // Prints the statistics and starts them afresh.
  void LogStatistics();

  u32 attributes = 0;  // attribute n is bit 2n
  u32 transfer_address = 0;
  u32 interrupt_address = 0;
  bool interrupt_armed = false;  // an interrupt fires once for each arming
  audio::BlockInput input;
  Spu2Reverb reverb;
  Statistics statistics;

 private:
  std::array<u64, 2> half_hashes_{};
};

}  // namespace ps2host::iop
