/*
 * Gathers a core's output into periods and turns each full one into speaker samples: the dry sound
 * in front, the return spread over the pairs, a low-passed sum for the subwoofer, then a soft
 * clip. Add fills the beds without a bounds check, so a block must not exceed FramesLeftInPeriod.
 * Frames are spread in order, because the filter carries its state from one to the next.
 */
#include "audio/mixer/spatializer.h"

#include <cmath>
#include <utility>

namespace gv2::sound::mixer {
namespace {

// How much of the reverb's return each pair of speakers gets.
struct ReverbSpread {
  float front, back, side;
};

constexpr ReverbSpread SpreadOver(u32 channels) {
  // The squares of the shares add up to about 0.95 here and 0.91 below, so the return keeps nearly
  // the power that it has in two channels.
  if (channels == 8) return {0.74f, 0.45f, 0.45f};
  if (channels == 6) return {0.78f, 0.55f, 0};
  return {1, 0, 0};
}

float SoftClip(float value) {
  constexpr float kKnee = 0.95f;
  const float excess = std::abs(value) - kKnee;
  // The curve leaves the knee with a slope of 0.05 * 20 = 1, so there is no corner, and it levels
  // off at 1. An input of 1.0 gives about 0.988.
  return excess <= 0 ? value : std::copysign(kKnee + 0.05f * std::tanh(excess * 20), value);
}

}  // namespace

float VoiceSpatializer::LowPass::Filter(double x) {
  constexpr double kB0 = 3.8322764778365186e-05, kB1 = 7.6645529556730371e-05, kB2 = kB0;
  constexpr double kA1 = -1.9824140357032889, kA2 = 0.98256732676240233;
  const double y = kB0 * x + s1_;
  // This needs the old s2_, so it comes before the line that replaces it.
  s1_ = s2_ + kB1 * x - kA1 * y;
  s2_ = kB2 * x - kA2 * y;
  return static_cast<float>(y);
}

void VoiceSpatializer::LowPass::FlushToZero() {
  for (double* state : {&s1_, &s2_}) {
    if (std::abs(*state) < 1e-24) *state = 0;
  }
}

void VoiceSpatializer::SetMode(AudioMode mode) {
  if (std::exchange(mode_, mode) == mode) return;
  filled_ = 0;
  if (mode == AudioMode::kStereo) return;
  // A detour through stereo leaves filter_mode_ alone, so coming back to the same mode keeps the
  // filter's state. Another mode starts it from silence.
  if (std::exchange(filter_mode_, mode) != mode) low_pass_ = {};
  steam_audio_.PrepareSpatialEffects(mode);
}

void VoiceSpatializer::Add(const CoreBlock& block, const ps2host::iop::FloatFrameSink& float_sink,
                           const ps2host::iop::FrameSink& sink) {
  for (u32 i = 0; i < block.frames; ++i) {
    BedFrame& bed = beds_[filled_++];
    for (const Side side : kSides) {
      bed.dry[side] = FromPcm16(block.sums[kDry][side][i]);
      bed.reverb[side] = FromPcm16(block.reverb[side][i]);
    }
  }
  if (filled_ < kPeriodFrames) return;
  filled_ = 0;
  EmitPeriod(float_sink, sink);
}

SpeakerFrame VoiceSpatializer::Spread(const BedFrame& bed) {
  constexpr float kBassSend = 0.25f, kBassLevel = 0.45f;
  const u32 channels = ChannelsOf(mode_);
  const ReverbSpread spread = SpreadOver(channels);
  SpeakerFrame frame{};
  frame[kFrontLeft] = bed.dry[kLeft] + spread.front * bed.reverb[kLeft];
  frame[kFrontRight] = bed.dry[kRight] + spread.front * bed.reverb[kRight];
  if (channels == 2) return frame;

  // A two-channel mode has returned by now and never runs the filter. For equal sides at x, low
  // bass comes out at 2x * 0.25 * 0.45 = 0.225x.
  frame[kLowFrequency] =
      kBassLevel * low_pass_.Filter((bed.dry[kLeft] + bed.dry[kRight]) * kBassSend);
  // The back pair is crossed, so that it differs from its neighbours.
  frame[kBackLeft] = spread.back * bed.reverb[kRight];
  frame[kBackRight] = spread.back * bed.reverb[kLeft];
  frame[kSideLeft] = spread.side * bed.reverb[kLeft];
  frame[kSideRight] = spread.side * bed.reverb[kRight];
  return frame;
}

void VoiceSpatializer::EmitPeriod(const ps2host::iop::FloatFrameSink& float_sink,
                                  const ps2host::iop::FrameSink& sink) {
  const u32 channels = ChannelsOf(mode_);
  // The stereo sink takes two channels whatever the mode, so without a float sink each frame is
  // folded down before the clip, which then also catches the peaks of the fold.
  const u32 delivered = float_sink ? channels : 2;
  std::array<float, kPeriodFrames * kMostChannels> samples;
  auto sample = samples.begin();
  for (const BedFrame& bed : beds_) {
    const SpeakerFrame frame = FoldDown(Spread(bed), channels, delivered);
    sample = std::transform(frame.begin(), frame.begin() + delivered, sample, SoftClip);
  }
  low_pass_.FlushToZero();

  if (float_sink) {
    float_sink(samples.data(), kPeriodFrames, channels);
  } else if (sink) {
    std::array<i16, kPeriodFrames * 2> pcm;
    // `sample` stands behind the last value written. Two channels were delivered on this path, so
    // that is exactly the size of `pcm`.
    std::transform(samples.begin(), sample, pcm.begin(), ToPcm16);
    sink(pcm.data(), kPeriodFrames);
  }
}

}  // namespace gv2::sound::mixer
