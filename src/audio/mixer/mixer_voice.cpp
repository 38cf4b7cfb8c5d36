/*
 * Plays a decoded sample by stepping a fixed-point position through its main part and then round
 * its loop, until the output is full or the envelope ends. KeyOn must come first, since Render
 * reads the sample that it fetched.
 */
#include "audio/mixer/mixer_voice.h"

#include "audio/dsp/gaussian.h"

namespace gv2::sound::mixer {
namespace {

u64 LengthOf(const std::vector<i16>& part) {
  return u64{part.size() - kInterpolationHistory} << kPitchFractionBits;
}

}  // namespace

void MixerVoice::KeyOn(SampleCache& samples) {
  sample_ = samples.Fetch(start_address);
  in_loop_ = false;
  position_ = 0;
  envelope.KeyOn();
}

bool MixerVoice::Render(std::span<i32> out) {
  bool passed_end = false;
  auto frame = out.begin();
  while (frame != out.end() && envelope.IsOn()) {
    const std::vector<i16>& part = in_loop_ ? sample_->loop : sample_->main;
    const i16* samples = part.data();
    const u64 length = LengthOf(part);
    const u32 step = pitch;
    u64 position = position_;
    for (; frame != out.end() && position < length && envelope.IsOn(); ++frame, position += step) {
      *frame = Scale(Interpolate(samples, position), envelope.level());
      envelope.AdvanceEnvelope();
    }
    position_ = position;
    if (position < length) break;

    passed_end = true;
    if (sample_->loop.empty()) {
      envelope.Stop();
    } else {
      in_loop_ = true;
      // The overshoot carries over, which keeps the pitch even across the seam. With a length of
      // 100, a position of 130 enters a loop of 20 at 30 % 20 = 10.
      position_ = (position - length) % LengthOf(sample_->loop);
    }
  }
  std::fill(frame, out.end(), 0);
  return passed_end;
}

}  // namespace gv2::sound::mixer
