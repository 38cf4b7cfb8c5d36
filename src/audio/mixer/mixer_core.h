// One of the host mixer's two cores: 24 voices, a PCM input and a reverb, mixed a block at a time.
// The steps of a block are public, in their order. EE thread.
#pragma once

#include <functional>

#include "audio/dsp/block_input.h"
#include "audio/mixer/core_reverb.h"
#include "audio/mixer/mixer_voice.h"

namespace gv2::sound::mixer {

inline constexpr u32 kBlockFrames = 64;

using Lane = std::array<i32, kBlockFrames>;
using TransferCallback = std::function<void(u32 core)>;

// A core's work on one block.
struct CoreBlock {
  u32 frames;
  std::array<Stereo<Lane>, 2> sums{};  // by Sum
  Stereo<Lane> reverb{};  // the reverb's return, where it is kept apart from the dry sum
};

// The host's own gain on a PCM input, which moves in 5 ms so that it does not click.
class InputGain {
 public:
  void SetPercent(i32 percent);
  void Advance() {
    if (steps_left_ > 0) current_ += (target_ - current_) / steps_left_--;
  }
  i32 Apply(i32 sample) const { return static_cast<i32>(i64{sample} * current_ >> 16); }

 private:
  static constexpr i32 kUnity = 0x10000;

  i32 current_ = kUnity;
  i32 target_ = kUnity;
  i32 steps_left_ = 0;
};

struct MixerCore : CoreOf<MixerVoice> {
  using CoreOf::CoreOf;

  // A block must end where the input's owner is told to refill.
  u32 LongestBlock() const;

  void MixVoices(CoreBlock& block);
  void AddExternal(CoreBlock& block, const CoreBlock& external) const;
  // True when the transfer callback ran.
  bool AddInput(CoreBlock& block);
  void AddReverb(const CoreBlock& block, u64 first_frame, Stereo<Lane>& target);
  // Leaves the core's output in the dry sum and in `reverb`.
  void ApplyMasterVolume(CoreBlock& block);

  BlockInput input;
  u32 input_address = 0;
  u32 input_size = 0;
  InputGain input_gain;
  TransferCallback transfer_callback;

  bool effect_enabled = false;
  CoreReverb reverb;

 private:
  void MixVoice(u32 index, CoreBlock& block);
};

}  // namespace gv2::sound::mixer
