// Takes the wet sums down to the reverb's 24,000 Hz and its output back up, through the same
// half-band filter of 39 taps.
#pragma once

#include "audio/dsp/sample.h"

namespace ps2host::audio {

class ReverbResampler {
 public:
  // One frame at 48,000 Hz. On odd frames `step` turns a reverb input into an output.
  Stereo<i32> Process(u64 frame, Stereo<i32> wet, auto&& step) {
    newest_ = (newest_ + 1) % kLength;
    Put(input_, {Clamp16(wet[kLeft]), Clamp16(wet[kRight])});
    Put(output_, frame % 2 == 1 ? step(ReverbFir(input_, 15)) : Stereo<i32>{});
    // Every other sample is zero, which one bit less of shift makes up for.
    return ReverbFir(output_, 14, ~1);
  }

 private:
  static constexpr u32 kLength = 40;

  // The newest sample is at the end; the place before the oldest is padding.
  static constexpr std::array<i16, kLength> kTaps = {
      0, -1,   0, 2,     0, -10,   0,     35,    0, -103,  0, 266,  0, -616,
      0, 1332, 0, -2960, 0, 10246, 16384, 10246, 0, -2960, 0, 1332, 0, -616,
      0, 266,  0, -103,  0, 35,    0,     -10,   0, 2,     0, -1};

  // Each sample is stored twice, so that the latest ones always lie in one piece.
  using History = Stereo<std::array<i16, 2 * kLength>>;

  void Put(History& history, Stereo<i32> frame) const {
    for (const Side side : kSides) {
      history[side][newest_] = history[side][newest_ + kLength] = static_cast<i16>(frame[side]);
    }
  }

  Stereo<i32> ReverbFir(const History& history, int shift, i32 mask = ~0) const {
    Stereo<i32> result;
    for (const Side side : kSides) {
      const i16* window = &history[side][newest_ + 1];
      i32 sum = 0;
      for (u32 i = 0; i < kLength; ++i) sum += window[i] * kTaps[i];
      result[side] = Clamp16(sum >> shift & mask);
    }
    return result;
  }

  History input_{};
  History output_{};
  u32 newest_ = 0;
};

}  // namespace ps2host::audio
