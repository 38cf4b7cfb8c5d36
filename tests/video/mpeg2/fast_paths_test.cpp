// The decoder's fast paths give what their plain forms give, on random inputs that reach every
// case of each.
#include <gtest/gtest.h>

#include <random>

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

}  // namespace
}  // namespace ps2host
