// The decoder's fast paths give what their plain forms give, on random inputs that reach every
// case of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "video/mpeg2/idct.h"
#include "video/mpeg2/picture_buffer.h"

namespace ps2host {
namespace {

TEST(PredictionTest, TheWholeRowPathGivesWhatTheClampedPathGives) {
  std::mt19937 random(11);
  const u32 width = 64, height = 48;
  std::vector<u8> source(width * height);
  for (u8& sample : source) sample = static_cast<u8>(random());
  const PlaneView from{source.data(), width, height, width};
  for (int round = 0; round < 20000; ++round) {
    std::vector<u8> fast(width * height), plain;
    for (u8& sample : fast) sample = static_cast<u8>(random());
    plain = fast;
    const u32 block = random() % 2 ? 16 : 8, rows = block == 16 ? (random() % 2 ? 16 : 8) : 8;
    const RowPattern source_rows =
        random() % 2 ? RowPattern{1, 0} : RowPattern{2, static_cast<u32>(random() % 2)};
    const RowPattern destination_rows =
        random() % 2 ? RowPattern{1, 0} : RowPattern{2, static_cast<u32>(random() % 2)};
    const i32 x0 = static_cast<i32>(random() % (width - block + 1));
    const i32 y0 = static_cast<i32>(random() % (height / destination_rows.step));
    // Mostly inside, sometimes past an edge by a few samples.
    const i32 mvx = static_cast<i32>(random() % 41) - 20,
              mvy = static_cast<i32>(random() % 41) - 20;
    const bool average = random() % 2;
    PredictPlaneBlock(from, {fast.data(), width, height, width}, x0, y0, block, rows, mvx, mvy,
                      source_rows, destination_rows, average);
    PredictPlaneBlockReference(from, {plain.data(), width, height, width}, x0, y0, block, rows, mvx,
                               mvy, source_rows, destination_rows, average);
    ASSERT_EQ(fast, plain) << "round " << round << ": " << block << " x " << rows << " at " << x0
                           << ", " << y0 << " by " << mvx << ", " << mvy;
  }
}

// Sparse blocks (a DC alone, a few coefficients, coefficient 63 set by mismatch control) and
// dense saturated ones, written onto random samples and added to them.
TEST(IdctPlaceTest, TheFusedTransformPlacesWhatThePlainTransformAndClampPlace) {
  std::mt19937 random(12);
  for (int round = 0; round < 50000; ++round) {
    alignas(32) i32 block[64] = {}, copy[64];
    const int kind = round % 4;
    const i32 range = kind == 3 ? 2048 : 1 << (random() % 12);
    const int count = kind == 0 ? 1 : kind == 3 ? 64 : 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < count; ++i) {
      const u32 at = kind == 0 ? 0 : random() % 64;
      block[at] = std::clamp(static_cast<i32>(random() % (2 * range + 1)) - range, -2048, 2047);
    }
    if (random() % 2) block[63] ^= 1;
    std::copy(block, block + 64, copy);
    const size_t stride = 8 + random() % 3 * 8;
    std::vector<u8> fast(stride * 8), plain;
    for (u8& sample : fast) sample = static_cast<u8>(random());
    plain = fast;
    const u32 rows = 1 + random() % 8;
    const bool intra = random() % 2;
    // The caller's word on a block of a known shape, and none on the others.
    const bool rest_zero = std::all_of(block + 1, block + 63, [](i32 value) { return value == 0; });
    IdctShape shape = IdctShape::kAny;
    if (rest_zero && block[63] == 0 && random() % 2) shape = IdctShape::kDcOnly;
    if (rest_zero && block[63] == 1 && random() % 2) shape = IdctShape::kDcAndLast;
    IdctPlace(block, fast.data(), stride, rows, intra, shape);
    IdctPlaceReference(copy, plain.data(), stride, rows, intra);
    ASSERT_EQ(fast, plain) << "round " << round;
  }
}

// Every DC, alone and with the coefficient 63 that mismatch control sets, in both short forms.
TEST(IdctPlaceTest, TheShortFormsOfADcGiveWhatThePlainTransformGives) {
  for (i32 dc = -2048; dc <= 2047; ++dc) {
    for (const IdctShape shape : {IdctShape::kDcOnly, IdctShape::kDcAndLast}) {
      for (const bool intra : {false, true}) {
        alignas(32) i32 block[64] = {}, copy[64] = {};
        block[0] = copy[0] = dc;
        if (shape == IdctShape::kDcAndLast) block[63] = copy[63] = 1;
        u8 fast[64], plain[64];
        for (int i = 0; i < 64; ++i) fast[i] = plain[i] = static_cast<u8>(i * 37 + dc);
        IdctPlace(block, fast, 8, 8, intra, shape);
        IdctPlaceReference(copy, plain, 8, 8, intra);
        ASSERT_TRUE(std::equal(fast, fast + 64, plain)) << "DC " << dc;
      }
    }
  }
}

}  // namespace
}  // namespace ps2host
