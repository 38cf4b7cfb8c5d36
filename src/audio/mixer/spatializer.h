// The output of the modes other than stereo. The dry sound stays in front, the reverb's return is
// spread around the listener and the bass also goes to the subwoofer. EE thread.
#pragma once

#include "audio/mixer/mixer_core.h"
#include "audio/mixer/steam_audio.h"
#include "audio/output/channels.h"

namespace gv2::sound::mixer {

class VoiceSpatializer {
 public:
  static constexpr u32 kPeriodFrames = 256;

  // A change of mode drops the period that has been begun.
  void SetMode(AudioMode mode);

  u32 FramesLeftInPeriod() const { return kPeriodFrames - filled_; }

  // Takes core 1's output. A period that this completes goes to the float sink or, when there is
  // none, folded to the stereo one.
  void Add(const CoreBlock& block, const ps2host::iop::FloatFrameSink& float_sink,
           const ps2host::iop::FrameSink& sink);

 private:
  // Second-order Butterworth at 95 Hz, in transposed direct form II.
  class LowPass {
   public:
    float Filter(double x);
    // A decaying state would end as denormals, which are slow.
    void FlushToZero();

   private:
    double s1_ = 0;
    double s2_ = 0;
  };

  struct BedFrame {
    Stereo<float> dry;
    Stereo<float> reverb;
  };

  SpeakerFrame Spread(const BedFrame& bed);
  void EmitPeriod(const ps2host::iop::FloatFrameSink& float_sink,
                  const ps2host::iop::FrameSink& sink);

  SteamAudioState steam_audio_;
  AudioMode mode_ = AudioMode::kStereo;
  AudioMode filter_mode_ = AudioMode::kStereo;  // the latest mode other than stereo
  LowPass low_pass_;
  std::array<BedFrame, kPeriodFrames> beds_{};
  u32 filled_ = 0;
};

}  // namespace gv2::sound::mixer
