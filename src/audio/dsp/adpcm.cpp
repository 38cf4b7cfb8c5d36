/*
 * Rebuilds each sample from a scaled four-bit residual and a prediction from the two samples
 * before it.
 */
#include "audio/dsp/adpcm.h"

namespace ps2host::audio {
namespace {

struct Filter {
  i32 newer, older;  // in 1/64
};

constexpr Filter kFilters[] = {{0, 0}, {60, 0}, {115, -52}, {98, -55}, {122, -60}};

}  // namespace

void AdpcmDecoder::Decode(const AdpcmBlock& block, Samples out) {
  const Filter filter = kFilters[block.filter()];
  const u32 shift = block.shift();
  for (u32 i = 0; i < AdpcmBlock::kSamples; ++i) {
    const u32 nibble = block.nibbles[i / 2] >> (i % 2 * 4);
    // The cast drops the byte's other nibble and extends the sign: 0xF becomes -4096, and a shift
    // of 4 makes it -256.
    const i32 residual = static_cast<i16>(nibble << 12) >> shift;
    const i32 prediction = (newer_ * filter.newer + older_ * filter.older + 32) >> 6;
    older_ = newer_;
    newer_ = Clamp16(residual + prediction);
    out[i] = static_cast<i16>(newer_);
  }
}

}  // namespace ps2host::audio
