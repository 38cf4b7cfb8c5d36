// The reverb proper, at 24,000 Hz: on each side two damped reflections, four comb taps and two
// all-pass stages, all in one circular work area. The engines differ in where that area lies.
#pragma once

#include "audio/dsp/reverb_preset.h"

namespace ps2host::audio {

class ReverbNetwork {
 public:
  // The work area has `size` places, not 0, and a sample takes `stride` of them.
  void Configure(const ReverbRegisters& registers, u32 size, u32 stride);
  void Rewind() { cursor_ = 0; }
  u32 size() const { return size_; }

  // `area` has Load(place), and Store(place, value), which clamps.
  Stereo<i32> StepReverb(Stereo<i32> input, auto&& area) {
    const auto place = [this](u32 tap) {
      const u32 unwrapped = cursor_ + tap;
      return unwrapped < size_ ? unwrapped : unwrapped - size_;
    };
    const auto load = [&](u32 tap) -> i32 { return area.Load(place(tap)); };
    const auto store = [&](u32 tap, i32 value) { area.Store(place(tap), value); };

    std::array<i32, 4> reflected;
    for (size_t i = 0; i < reflections_.size(); ++i) {
      const Reflection& taps = reflections_[i];
      const i32 arriving = Scale(input[taps.side], levels_.input_level[taps.side]) +
                           Scale(load(taps.source), levels_.wall);
      const i32 previous = load(taps.previous);
      // The difference has 18 bits when the reverb is driven hard.
      reflected[i] = previous + static_cast<i32>(i64{arriving - previous} * levels_.damping >> 15);
    }
    for (size_t i = 0; i < reflections_.size(); ++i) store(reflections_[i].target, reflected[i]);

    Stereo<i32> signal{};
    for (const Side side : kSides) {
      for (size_t i = 0; i < combs_.size(); ++i) {
        signal[side] += Scale(load(combs_[i][side]), levels_.comb_level[i]);
      }
    }

    for (size_t stage = 0; stage < all_passes_.size(); ++stage) {
      const i32 level = levels_.all_pass_level[stage];
      for (const Side side : kSides) {
        const AllPass& taps = all_passes_[stage][side];
        const i32 fed = Clamp16(signal[side] - Scale(load(taps.delayed), level));
        store(taps.target, fed);
        signal[side] = load(taps.delayed) + Scale(fed, level);
      }
    }

    cursor_ = (cursor_ + stride_) % size_;
    return {Clamp16(signal[kLeft]), Clamp16(signal[kRight])};
  }

 private:
  // Taps are distances from the cursor, below the size.
  struct Reflection {
    Side side;
    u32 source, previous, target;
  };
  struct AllPass {
    u32 delayed, target;
  };

  ReverbRegisters levels_{};
  std::array<Reflection, 4> reflections_{};
  std::array<Stereo<u32>, 4> combs_{};
  std::array<Stereo<AllPass>, 2> all_passes_{};
  u32 size_ = 0;
  u32 stride_ = 0;
  u32 cursor_ = 0;
};

}  // namespace ps2host::audio
