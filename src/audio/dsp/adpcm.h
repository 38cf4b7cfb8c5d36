// The console's sample format: 28 samples of four bits in a block of 16 bytes.
#pragma once

#include <span>

#include "audio/dsp/sample.h"

namespace ps2host::audio {

struct AdpcmBlock {
  static constexpr u32 kSize = 16;
  static constexpr u32 kSamples = 28;
  static constexpr u32 kLastFilter = 4;

  u32 shift() const { return (header & 15) > 12 ? 9 : header & 15; }
  u32 filter() const { return std::min<u32>(header >> 4 & 7, kLastFilter); }
  bool ends() const { return flags & 1; }
  bool repeats() const { return flags & 2; }  // at its end, the sample goes on at the loop's start
  bool starts_loop() const { return flags & 4; }

  u8 header;
  u8 flags;
  std::array<u8, 14> nibbles;  // the low one of each byte first
};
static_assert(sizeof(AdpcmBlock) == AdpcmBlock::kSize);

// Carries the prediction from one block to the next.
class AdpcmDecoder {
 public:
  using Samples = std::span<i16, AdpcmBlock::kSamples>;

  void Decode(const AdpcmBlock& block, Samples out);

  // Decodes to the end of a vector.
  void Append(const AdpcmBlock& block, auto& samples) {
    samples.resize(samples.size() + AdpcmBlock::kSamples);
    Decode(block, std::span(samples).template last<AdpcmBlock::kSamples>());
  }

 private:
  i32 newer_ = 0;
  i32 older_ = 0;
};

}  // namespace ps2host::audio
