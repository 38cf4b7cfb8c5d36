/*
 * Turns the reverb registers into sample offsets within a work area of `size` samples, which must
 * not be 0. The offsets are worked out here once, so a change of registers, size or stride needs
 * another call.
 */
#include "audio/dsp/reverb_network.h"

namespace ps2host::audio {

void ReverbNetwork::Configure(const ReverbRegisters& registers, u32 size, u32 stride) {
  constexpr u32 kSamplesPerUnit = 4;
  // Position 10 at stride 2 lies at sample 80, wrapped to the area.
  const auto tap = [&](u16 position) { return position * kSamplesPerUnit * stride % size; };
  const auto before = [&](u32 place, u32 distance) {
    // Adding the size first keeps the unsigned difference from going below zero: 5 before place 2
    // in 100 is 97.
    return (place + size - distance % size) % size;
  };
  const auto reflection = [&](Side side, u16 source, u16 target) {
    return Reflection{side, tap(source), before(tap(target), stride), tap(target)};
  };

  const ReverbRegisters& r = levels_ = registers;
  size_ = size;
  stride_ = stride;
  // The cursor keeps its place, but has to fit a smaller area.
  cursor_ %= size;
  reflections_ = {reflection(kLeft, r.same_source[kLeft], r.same[kLeft]),
                  reflection(kRight, r.same_source[kRight], r.same[kRight]),
                  reflection(kLeft, r.cross_source[kRight], r.cross[kLeft]),
                  reflection(kRight, r.cross_source[kLeft], r.cross[kRight])};
  for (const Side side : kSides) {
    const std::array combs{r.comb1[side], r.comb2[side], r.comb3[side], r.comb4[side]};
    for (size_t i = 0; i < combs.size(); ++i) combs_[i][side] = tap(combs[i]);
    for (size_t stage = 0; stage < all_passes_.size(); ++stage) {
      const u32 target = tap(r.all_pass[stage][side]);
      all_passes_[stage][side] = {before(target, tap(r.all_pass_distance[stage])), target};
    }
  }
}

}  // namespace ps2host::audio
