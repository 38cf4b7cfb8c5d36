// The decoder's fast paths give what their plain forms give, on random inputs that reach every
// case of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/video/streams.h"
#include "video/mpeg2/bit_reader.h"
#include "video/mpeg2/coefficients.h"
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

// Buffers of every length up to 80 whose bytes are mostly 0 and 1, so that prefixes, near misses
// and prefixes without a value byte fall at every place, searched from every offset.
TEST(StartCodeTest, TheWideSearchFindsWhatThePlainSearchFinds) {
  std::mt19937 random(15);
  for (int round = 0; round < 20000; ++round) {
    std::vector<u8> data(random() % 81);
    const u32 spread = 2 + random() % 8;
    for (u8& byte : data) byte = static_cast<u8>(random() % spread);
    for (u64 from = 0; from <= data.size() + 1; ++from) {
      ASSERT_EQ(FindStartCodePrefix(data.data(), data.size(), from),
                FindStartCodePrefixReference(data.data(), data.size(), from))
          << "round " << round << " from " << from;
    }
  }
  const u8 prefix_at_end[] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 0, 0, 1};
  EXPECT_EQ(FindStartCodePrefixReference(prefix_at_end, sizeof prefix_at_end, 0), -1);
  EXPECT_EQ(FindStartCodePrefixReference(prefix_at_end, sizeof prefix_at_end - 1, 0), -1);
  const u8 prefix[] = {7, 0, 0, 0, 1, 0xB3};
  EXPECT_EQ(FindStartCodePrefixReference(prefix, sizeof prefix, 0), 2);
}

// Macroblocks at every column of a small picture and at rows that reach past its foot, mostly
// by frame prediction, which the macroblock path takes for all three planes at once.
TEST(PredictionTest, TheMacroblockPathGivesWhatThePlainPathGivesPlaneByPlane) {
  std::mt19937 random(14);
  const u32 width = 64, height = 48;
  std::vector<u8> source[3];
  PlaneView from[3];
  for (int plane = 0; plane < 3; ++plane) {
    const u32 w = plane ? width / 2 : width, h = plane ? height / 2 : height;
    source[plane].resize(w * h);
    for (u8& sample : source[plane]) sample = static_cast<u8>(random());
    from[plane] = {source[plane].data(), w, h, w};
  }
  for (int round = 0; round < 20000; ++round) {
    std::vector<u8> fast[3], plain[3];
    PlaneView fast_to[3], plain_to[3];
    for (int plane = 0; plane < 3; ++plane) {
      fast[plane].resize(source[plane].size());
      for (u8& sample : fast[plane]) sample = static_cast<u8>(random());
      plain[plane] = fast[plane];
      fast_to[plane] = {fast[plane].data(), from[plane].width, from[plane].height,
                        from[plane].pitch};
      plain_to[plane] = {plain[plane].data(), from[plane].width, from[plane].height,
                         from[plane].pitch};
    }
    const bool frame = random() % 4 != 0;
    const RowPattern source_rows =
        frame ? RowPattern{1, 0} : RowPattern{2, static_cast<u32>(random() % 2)};
    const RowPattern destination_rows =
        frame ? RowPattern{1, 0} : RowPattern{2, static_cast<u32>(random() % 2)};
    const u32 rows = random() % 2 ? 16 : 8;
    const i32 x0 = 16 * static_cast<i32>(random() % (width / 16));
    const i32 y0 = static_cast<i32>(random() % (height / destination_rows.step));
    const i32 mvx = static_cast<i32>(random() % 61) - 30,
              mvy = static_cast<i32>(random() % 61) - 30;
    const bool average = random() % 2;
    PredictMacroblockPlanes(from, fast_to, x0, y0, rows, mvx, mvy, source_rows, destination_rows,
                            average);
    PredictPlaneBlockReference(from[0], plain_to[0], x0, y0, 16, rows, mvx, mvy, source_rows,
                               destination_rows, average);
    for (int plane = 1; plane < 3; ++plane) {
      PredictPlaneBlockReference(from[plane], plain_to[plane], x0 / 2, y0 / 2, 8, rows / 2, mvx / 2,
                                 mvy / 2, source_rows, destination_rows, average);
    }
    for (int plane = 0; plane < 3; ++plane) {
      ASSERT_EQ(fast[plane], plain[plane])
          << "round " << round << ", plane " << plane << ": " << rows << " rows at " << x0 << ", "
          << y0 << " by " << mvx << ", " << mvy;
    }
  }
}

// Pictures of several sizes into one that held a larger picture and then a smaller one.
TEST(PictureBufferTest, CopiesEveryPlaneWhole) {
  std::mt19937 random(16);
  DecodedPicture out;
  for (const auto& [width, height] : {std::pair{720u, 576u}, {40u, 24u}, {640u, 448u}}) {
    MpegPictureBuffer buffer;
    buffer.Allocate(width, height);
    for (std::vector<u8>* plane : {&buffer.y, &buffer.cb, &buffer.cr}) {
      for (u8& sample : *plane) sample = static_cast<u8>(random());
    }
    buffer.CopyTo(out, 3, 25);
    EXPECT_EQ(out.y, buffer.y);
    EXPECT_EQ(out.cb, buffer.cb);
    EXPECT_EQ(out.cr, buffer.cr);
    EXPECT_EQ(out.width, width);
    EXPECT_EQ(out.output_index, 3u);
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

// Blocks of codes drawn by the first sixteen bits that each begins with, so that short codes come
// often and the longest now and then, with escapes of any run and level, codes that are none and
// runs past the end, then either 256 bytes more or the end of the span at a random bit.
TEST(CoefficientTest, TheDecoderDecodesWhatThePlainFormDecodes) {
  std::mt19937 random(13);
  for (int round = 0; round < 40000; ++round) {
    const bool intra = random() % 2, mpeg2 = random() % 2, table_one = random() % 2;
    const VlcTable& table = table_one ? DctTableOne() : DctTableZero();
    const u8* scan = random() % 2 ? kAlternateScan.data() : kZigzagScan.data();
    std::array<u8, 64> matrix;
    for (u8& entry : matrix) entry = static_cast<u8>(1 + random() % 255);
    const i32 quantiser_scale = 2 + static_cast<i32>(random() % 111);

    test::BitWriter writer;
    const u32 codes = random() % 40;
    for (u32 i = 0; i < codes; ++i) {
      const u32 pattern = random() & 0xFFFF;
      const u16 entry = table.Coefficient(pattern);
      const u32 length = entry & 31;
      if (length == 0) {
        if (random() % 8 == 0) writer.Put(pattern, 16);  // no code: the block stops there
        continue;
      }
      const bool end_of_block = (entry >> 5 & 63) == 0 && entry >> 11 == 0;
      if (end_of_block && random() % 4 != 0) continue;
      writer.Put(pattern >> (16 - length), length);
      if ((entry >> 5 & 63) == 0 && entry >> 11 == 1) {  // escape
        writer.Put(random() % 64, 6);
        writer.Put(random(), mpeg2 ? 12 : random() % 2 ? 8 : 16);
      } else if (!end_of_block) {
        writer.Put(random() % 2, 1);
      }
    }
    writer.Put(0b10, 2);  // an end of block in table zero; in table one a code with more bits
    const bool near_end = random() % 2;
    if (!near_end) {
      for (int i = 0; i < 256; ++i) writer.Put(random() & 0xFF, 8);
    }
    std::vector<u8> stream = writer.Take();
    if (near_end && !stream.empty()) stream.resize(random() % (stream.size() + 1));

    CoefficientWeights steps;
    BuildCoefficientWeights(scan, matrix.data(), quantiser_scale, steps);
    const u32 start = random() % 2;
    i32 fast_values[64] = {}, plain_values[64] = {};
    CoefficientBlock fast{fast_values}, plain{plain_values};
    MpegBitReader fast_bits(stream.data(), stream.size()), plain_bits(stream.data(), stream.size());
    u32 fast_end;
    if (intra) {
      fast_end = mpeg2 ? DecodeCoefficients<true, true>(fast_bits, table, start, steps, fast)
                       : DecodeCoefficients<true, false>(fast_bits, table, start, steps, fast);
    } else {
      fast_end = mpeg2 ? DecodeCoefficients<false, true>(fast_bits, table, start, steps, fast)
                       : DecodeCoefficients<false, false>(fast_bits, table, start, steps, fast);
    }
    const u32 plain_end = DecodeCoefficientsReference(plain_bits, table, start, scan, matrix.data(),
                                                      quantiser_scale, intra, mpeg2, plain);
    ASSERT_EQ(fast_end, plain_end) << "round " << round;
    ASSERT_TRUE(std::equal(fast_values, fast_values + 64, plain_values)) << "round " << round;
    ASSERT_EQ(fast.sum, plain.sum) << "round " << round;
    ASSERT_EQ(fast_bits.position(), plain_bits.position()) << "round " << round;
    ASSERT_EQ(fast_bits.overrun(), plain_bits.overrun()) << "round " << round;
  }
}

// The plain form on codes written out: weights from the matrix at the raster index of each scan
// position, the odd values of MPEG-1, the saturation on either side and the run past the end.
TEST(CoefficientTest, ThePlainFormWeightsSaturatesAndStops) {
  std::array<u8, 64> matrix;
  for (u32 k = 0; k < 64; ++k) matrix[k] = static_cast<u8>(16 + k);
  struct Case {
    const char* bits;
    bool intra, mpeg2;
    u32 end;
    std::vector<std::pair<u32, i32>> values;  // raster index, value
  };
  const Case cases[] = {
      // Run 0 level 1 (11 and sign 0, then sign 1), run 1 level 1 (011 0), end of block: scan
      // positions 0, 1 and 3, at raster indices 0, 1 and 16, of weights 256, 272 and 512.
      {"110 111 0110 10", false, true, 4, {{0, 24}, {1, -25}, {16, 48}}},
      {"110 111 0110 10", true, true, 4, {{0, 16}, {1, -17}, {16, 32}}},
      // MPEG-1 makes even values odd: 24 -> 23, 48 -> 47.
      {"110 111 0110 10", false, false, 4, {{0, 23}, {1, -25}, {16, 47}}},
      // Escapes of level 2047 and -2048 saturate; a run that leaves the block stops it.
      {"0000 01 000000 0111 1111 1111 0000 01 000000 1000 0000 0000 0000 01 111111 0000 0000 0001",
       true,
       true,
       2,
       {{0, 2047}, {1, -2048}}},
  };
  for (const Case& c : cases) {
    test::BitWriter writer;
    writer.PutBits(c.bits);
    const std::vector<u8> stream = writer.Take();
    MpegBitReader bits(stream.data(), stream.size());
    i32 values[64] = {};
    CoefficientBlock block{values};
    const i32 scale = 16;
    const u32 end = DecodeCoefficientsReference(bits, DctTableZero(), 0, kZigzagScan.data(),
                                                matrix.data(), scale, c.intra, c.mpeg2, block);
    EXPECT_EQ(end, c.end) << c.bits;
    i32 expected[64] = {};
    for (const auto& [k, value] : c.values) expected[k] = value;
    EXPECT_TRUE(std::equal(values, values + 64, expected)) << c.bits;
  }
}

}  // namespace
}  // namespace ps2host
