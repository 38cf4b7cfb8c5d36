// Field pictures, 16 x 8 prediction and dual prime, which ffmpeg's encoder does not make: streams
// written here macroblock by macroblock, with random choices, and decoded by ffmpeg for comparison.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "support/video/streams.h"

namespace test {
namespace {

// Builds small MPEG-2 streams bit by bit and checks the decoder on them against recorded checksums
// and against ffmpeg. The writer is called in stream order: sequence header, pictures in coded
// order, sequence end, then the bytes are taken. Each picture writes its slices, and each slice
// its macroblocks, with choices drawn from one seeded generator. Along the way the writer keeps
// the motion vector predictors just as a decoder would, since vectors are sent as differences from
// them; if the two fell out of step, all later vectors of the slice would be wrong.
constexpr u32 kWidth = 128, kHeight = 128;
// Eight by eight macroblocks. The row count is even, so a field picture covers exactly half of
// them, four rows.
constexpr u32 kColumns = kWidth / 16, kRows = kHeight / 16;
// Gives one residual bit for each nonzero vector difference, see MotionComponent.
constexpr u32 kFCode = 2;

// The values go into the stream as they are: these are the picture structure codes, and those of
// Type the picture coding types.
enum Structure : u32 { kTop = 1, kBottom = 2, kFrame = 3 };
enum Type : u32 { kI = 1, kP = 2, kB = 3 };

// Indexed by the magnitude of the motion code, 0 to 16. The sign is a separate bit, which code 0
// does not have. The spaces merely group the digits.
const char* const kMotionCodes[17] = {"1",
                                      "01",
                                      "001",
                                      "0001",
                                      "0000 11",
                                      "0000 101",
                                      "0000 100",
                                      "0000 011",
                                      "0000 0101 1",
                                      "0000 0101 0",
                                      "0000 0100 1",
                                      "0000 0100 01",
                                      "0000 0100 00",
                                      "0000 0011 11",
                                      "0000 0011 10",
                                      "0000 0011 01",
                                      "0000 0011 00"};
// Indexed by the number of bits in the DC difference that follows. IntraBlock draws at most 30
// either way, so sizes 0 to 5 are used, here and in the chroma table.
const char* const kLumaDcSizes[12] = {"100",      "00",        "01",          "101",
                                      "110",      "1110",      "1111 0",      "1111 10",
                                      "1111 110", "1111 1110", "1111 1111 0", "1111 1111 1"};
const char* const kChromaDcSizes[12] = {"00",        "01",          "10",           "110",
                                        "1110",      "1111 0",      "1111 10",      "1111 110",
                                        "1111 1110", "1111 1111 0", "1111 1111 10", "1111 1111 11"};

// Carries the state of the current picture, slice and macroblock between its methods. Picture sets
// type, structure and concealment, Slice sets the position, and the macroblock methods read them.
// The order of random draws is part of the result: adding, dropping or moving one changes the rest
// of the stream and so its recorded checksums.
class StreamWriter {
 public:
  explicit StreamWriter(u32 seed) : random_(seed) {}

  void SequenceHeader() {
    bits_.StartCode(0xB3);
    bits_.Put(kWidth, 12);
    bits_.Put(kHeight, 12);
    bits_.Put(2, 4);  // 4:3
    bits_.Put(3, 4);  // 25 pictures a second
    bits_.Put(5000, 18);
    // A marker bit, as the syntax demands.
    bits_.Put(1, 1);
    bits_.Put(112, 10);
    bits_.Put(0, 3);                     // constrained parameters, no matrices
    PutSequenceExtension(bits_, false);  // interlaced
    bits_.StartCode(0xB8);
    // The time code has 25 bits with a marker bit in the middle: 12 bits of zero, the marker, then
    // 12 more.
    bits_.Put(0, 25 - 13);
    bits_.Put(1, 1);
    bits_.Put(0, 12);
    bits_.Put(1, 1);  // closed
    bits_.Put(0, 1);
  }

  void SequenceEnd() { bits_.StartCode(0xB7); }

  // One picture with its slices; frame pictures use field DCT and frame motion types by choice.
  void Picture(Type type, Structure structure, u32 temporal_reference, bool concealment) {
    type_ = type;
    structure_ = structure;
    concealment_ = concealment;
    bits_.StartCode(0x00);
    bits_.Put(temporal_reference, 10);
    bits_.Put(type, 3);
    bits_.Put(0xFFFF, 16);
    // MPEG-2 fixes these old MPEG-1 vector fields to a zero flag and the value 7; the f codes that
    // count are in the extension below.
    if (type != kI) bits_.Put(0x7, 4);
    if (type == kB) bits_.Put(0x7, 4);
    bits_.Put(0, 1);
    bits_.StartCode(0xB5);
    bits_.Put(8, 4);
    bits_.Put(type != kI || concealment ? kFCode : 15, 4);
    bits_.Put(type != kI || concealment ? kFCode : 15, 4);
    bits_.Put(type == kB ? kFCode : 15, 4);
    bits_.Put(type == kB ? kFCode : 15, 4);
    bits_.Put(1, 2);  // DC precision of 9 bits
    bits_.Put(structure, 2);
    bits_.Put(structure == kFrame ? 1 : 0, 1);  // top field first
    // With this at 0, frame pictures send a motion type and a DCT type in their macroblocks.
    // Macroblock writes those bits unconditionally for frame pictures, so the two must change
    // together.
    bits_.Put(0, 1);                            // frame_pred_frame_dct
    bits_.Put(concealment, 1);
    // Zero for all three keeps the blocks on coefficient table zero, whose end of block is the 10
    // that Coefficients writes.
    bits_.Put(0, 3);  // q_scale_type, intra_vlc_format, alternate_scan
    bits_.Put(0, 2);
    bits_.Put(0, 1);  // progressive_frame
    bits_.Put(0, 1);

    const u32 rows = structure == kFrame ? kRows : kRows / 2;
    for (u32 row = 0; row < rows; ++row) Slice(row);
  }

  std::vector<u8> Take() { return bits_.Take(); }

 private:
  // The mt19937 sequence is fixed by the C++ standard, and a plain remainder avoids the library's
  // distributions, whose results may differ between implementations. A seed therefore gives the
  // same stream everywhere.
  u32 Random(u32 count) { return random_() % count; }

  void Slice(u32 row) {
    // Slice start codes count rows from 1.
    bits_.StartCode(static_cast<u8>(row + 1));
    bits_.Put(4 + Random(8), 5);
    bits_.Put(0, 1);
    ResetPredictors();
    row_ = row;
    u32 column = 0;
    bool first = true;
    while (column < kColumns) {
      // The first macroblock of a slice cannot be skipped, nor can the last.
      u32 increment = 1;
      // A skipped B macroblock repeats the prediction of the one before it, so it cannot follow an
      // intra one, which has none. The column test leaves room for a coded macroblock after the
      // skipped one: at column 6 of 8 a skip lands on 7, and at 7 none is possible.
      if (!first && type_ != kI && column + 1 < kColumns && !(type_ == kB && last_intra_) &&
          Random(4) == 0) {
        increment = 2;
        // A skipped P macroblock resets the predictors in the decoder too. A skipped B macroblock
        // leaves them as they were.
        if (type_ == kP) ResetPredictors();
      }
      bits_.PutBits(increment == 1 ? "1" : "011");
      column += increment - 1;
      // Interior reads this, so it must be the coded macroblock's column, past any skipped one,
      // before Macroblock runs.
      column_ = column;
      Macroblock();
      first = false;
      ++column;
    }
  }

  void Macroblock() {
    const bool intra = type_ == kI || Random(6) == 0;
    last_intra_ = intra;
    if (intra) {
      bits_.PutBits(type_ == kI ? "1" : type_ == kP ? "0001 1" : "0001 1");
      if (structure_ == kFrame) bits_.Put(Random(2), 1);  // dct_type
      if (concealment_) {
        // In a field picture each vector is preceded by a bit choosing the reference field; a
        // frame picture's concealment vector has none.
        if (structure_ != kFrame) bits_.Put(Random(2), 1);
        MotionComponent(0, 0, 0, false);
        MotionComponent(0, 0, 1, false);
        // Concealment vectors do not predict an intra macroblock, but they do update the
        // predictors. Without them an intra macroblock resets the predictors instead.
        CopyFirstVector(0);
        bits_.Put(1, 1);
      } else {
        ResetPredictors();
      }
      for (int n = 0; n < 6; ++n) IntraBlock(n);
      return;
    }
    bool forward = true, backward = false;
    const bool coded = Random(3) != 0;
    if (type_ == kP) {
      bits_.PutBits(coded ? "1" : "001");
    } else {
      // 0 is forward, 1 backward, 2 both. The last bit of each code below says whether
      // coefficients follow.
      const u32 direction = Random(3);
      forward = direction != 1;
      backward = direction != 0;
      if (direction == 2) bits_.PutBits(coded ? "11" : "10");
      if (direction == 1) bits_.PutBits(coded ? "011" : "010");
      if (direction == 0) bits_.PutBits(coded ? "0011" : "0010");
    }
    // Motion type: field, 16 x 8 (field pictures) or frame (frame pictures), dual prime (P only).
    // Dual prime's second vectors could leave the picture at its edges.
    u32 motion_type = 1 + Random(type_ == kP && Interior() ? 3 : 2);
    bits_.Put(motion_type, 2);
    // Without coefficients there is no transform to choose, so the bit is absent.
    if (structure_ == kFrame && coded) bits_.Put(Random(2), 1);  // dct_type
    for (int s = 0; s < 2; ++s) {
      if (!(s == 0 ? forward : backward)) continue;
      const bool frame = structure_ == kFrame;
      // Dual prime sends one vector, each component followed by a small correction. In a frame
      // picture it is a field vector, hence the halved vertical prediction. It occurs in P
      // pictures alone, so index 0 for the direction is right.
      if (motion_type == 3) {
        MotionComponent(0, 0, 0, false);
        bits_.PutBits(Dmvector());
        MotionComponent(0, 0, 1, frame);
        bits_.PutBits(Dmvector());
        CopyFirstVector(0);
        continue;
      }
      // Field motion in a frame picture and 16 x 8 in a field picture send two vectors; the other
      // types send one, which then stands for both predictors.
      const bool two = frame ? motion_type == 1 : motion_type == 2;
      for (int r = 0; r < (two ? 2 : 1); ++r) {
        if (!frame || motion_type == 1) bits_.Put(Random(2), 1);  // field select
        MotionComponent(r, s, 0, false);
        MotionComponent(r, s, 1, frame && motion_type == 1);
      }
      if (!two) CopyFirstVector(s);
    }
    if (!coded) return;
    bits_.PutBits("111");  // blocks 0 to 3
    for (int n = 0; n < 4; ++n) NonIntraBlock();
  }

  // The codes for 0, 1 and -1.
  const char* Dmvector() {
    const u32 choice = Random(3);
    return choice == 0 ? "0" : choice == 1 ? "10" : "11";
  }

  // Rows are counted in the current picture, so a field picture has just rows 1 and 2 inside.
  bool Interior() const {
    const u32 rows = structure_ == kFrame ? kRows : kRows / 2;
    return column_ > 0 && column_ + 1 < kColumns && row_ > 0 && row_ + 1 < rows;
  }

  void ResetPredictors() {
    for (auto& vector : pmv_)
      for (auto& direction : vector) direction[0] = direction[1] = 0;
  }

  void CopyFirstVector(int s) {
    pmv_[1][s][0] = pmv_[0][s][0];
    pmv_[1][s][1] = pmv_[0][s][1];
  }

  // Writes a component that keeps the prediction inside the picture: small vectors, and none at
  // the edges, where ffmpeg does not predict from outside.
  void MotionComponent(int r, int s, int t, bool field_vertical) {
    i32& predictor = pmv_[r][s][t];
    // In a frame picture, predictors are kept in frame units and field vectors are half as tall.
    // With a predictor of 6 the prediction is 3; a target of -2 then gives a difference of -5, and
    // the predictor becomes -4.
    const i32 prediction = field_vertical ? predictor >> 1 : predictor;
    const i32 target = Interior() ? static_cast<i32>(Random(9)) - 4 : 0;
    const i32 delta = target - prediction;
    predictor = field_vertical ? target * 2 : target;
    if (delta == 0) {
      bits_.PutBits("1");
      return;
    }
    const u32 magnitude = static_cast<u32>(delta < 0 ? -delta : delta);
    const u32 r_size = kFCode - 1;
    // A difference of -5 with one residual bit: (4 >> 1) + 1 = 3 is the code, then sign 1, then
    // residual 4 & 1 = 0. The decoder gets back (2 << 1) + 0 + 1 = 5.
    const u32 code = ((magnitude - 1) >> r_size) + 1;
    bits_.PutBits(kMotionCodes[code]);
    bits_.Put(delta < 0, 1);
    bits_.Put((magnitude - 1) & ((1u << r_size) - 1), r_size);
  }

  void IntraBlock(int n) {
    const i32 differential = static_cast<i32>(Random(61)) - 30;
    const u32 magnitude = static_cast<u32>(differential < 0 ? -differential : differential);
    u32 size = 0;
    while ((1u << size) <= magnitude) ++size;
    bits_.PutBits(n < 4 ? kLumaDcSizes[size] : kChromaDcSizes[size]);
    // Negative differences are sent offset, so that their top bit is 0: -5 has size 3 and is sent
    // as 7 - 5 = 2, or 010. A difference of 0 has size 0 and no further bits.
    if (size) bits_.Put(differential > 0 ? magnitude : (1u << size) - 1 - magnitude, size);
    Coefficients(Random(4));
  }

  void NonIntraBlock() {
    // The first coefficient in its short form, then more by escape.
    bits_.PutBits("1");
    // A lone 1 and a sign mean level 1 with run 0 just for the first coefficient; later, 10 would
    // end the block.
    bits_.Put(Random(2), 1);
    Coefficients(Random(3));
  }

  void Coefficients(u32 count) {
    for (u32 i = 0; i < count; ++i) {
      bits_.PutBits("0000 01");
      // With runs up to 5 and at most three escapes, a block advances by 18 positions at most,
      // well inside its 64.
      bits_.Put(Random(6), 6);
      const i32 level = static_cast<i32>(Random(41)) - 20;
      // The level is 12-bit two's complement, so -20 is sent as 0xFEC. An escaped level of 0 is
      // forbidden, so 3 takes its place.
      bits_.Put(static_cast<u32>(level == 0 ? 3 : level) & 0xFFF, 12);
    }
    bits_.PutBits("10");
  }

  BitWriter bits_;
  std::mt19937 random_;
  Type type_ = kI;
  Structure structure_ = kFrame;
  bool concealment_ = false;
  bool last_intra_ = false;  // a B picture skips no macroblock right after an intra one
  u32 column_ = 0, row_ = 0;
  // Indexed by first or second vector, forward or backward, horizontal or vertical.
  i32 pmv_[2][2][2] = {};
};

struct HandBuiltCase {
  const char* name;
  u32 seed;
  bool field_pictures;
  bool concealment;
};

// What the decoder gave for each picture of each stream before its fast paths (checksums of
// PictureChecksums), which it must go on giving.
const std::vector<u32>& RecordedChecksums(const std::string& name) {
  // Seven checksums for each stream, also for field pictures, where two coded fields make one
  // picture.
  static const std::map<std::string, std::vector<u32>> recorded{
      {"field_pictures",
       {
           0xdeac9b3b,
           0xccd77c59,
           0x50a5960b,
           0x641148f7,
           0x4f27f054,
           0xbc581177,
           0x5569c62d,
       }},
      {"field_pictures_again",
       {
           0x943f56fc,
           0x30199586,
           0xf70ef61b,
           0xf23b0e60,
           0xc8fae157,
           0x6c508558,
           0xd1ed1fa5,
       }},
      {"field_pictures_concealment",
       {
           0x26370a94,
           0x0fd79c5f,
           0x7fa55ba9,
           0xf9ffd565,
           0x35eb243b,
           0x91ac2c3c,
           0x0193039a,
       }},
      {"frame_pictures_field_motion",
       {
           0x1741a280,
           0x4df8b6d6,
           0x31658436,
           0x032f9100,
           0xaece124b,
           0xb8d8d875,
           0x69edf6ba,
       }},
      {"frame_pictures_concealment",
       {
           0xd9468ab3,
           0x06a157a4,
           0xb0d5fc57,
           0x594602b0,
           0xb13a7210,
           0x36666ae3,
           0xddf21751,
       }},
  };
  return recorded.at(name);
}

class HandBuiltStreamTest : public testing::TestWithParam<HandBuiltCase> {};

TEST_P(HandBuiltStreamTest, MatchesFfmpegInEveryFrame) {
  const HandBuiltCase& c = GetParam();
  StreamWriter writer(c.seed);
  writer.SequenceHeader();
  u32 frames = 0;
  // Coded order I P B B P B B, in display order I B B P B B P.
  const Type types[] = {kI, kP, kB, kB, kP, kB, kB};
  // Display positions in coded order: the P shown at 3 is sent before the B pictures at 1 and 2
  // that predict from it.
  const u32 temporal[] = {0, 3, 1, 2, 6, 4, 5};
  for (int i = 0; i < 7; ++i) {
    if (c.field_pictures) {
      writer.Picture(types[i], kTop, temporal[i], c.concealment);
      // Both fields of a frame share type and temporal reference, and the pair counts as one frame
      // below.
      writer.Picture(types[i], kBottom, temporal[i], c.concealment);
    } else {
      writer.Picture(types[i], kFrame, temporal[i], c.concealment);
    }
    ++frames;
  }
  writer.SequenceEnd();
  const std::vector<u8> stream = writer.Take();
  EXPECT_EQ(PictureChecksums(stream), RecordedChecksums(c.name));

  ScratchDirectory scratch;
  const std::vector<Picture> expected = DecodeWithFfmpeg(scratch, stream, kWidth, kHeight);
  ASSERT_EQ(expected.size(), frames);
  for (const std::vector<size_t>& cutting : {std::vector<size_t>{stream.size()}, {1, 5, 64}}) {
    const std::vector<Picture> decoded = DecodeInChunks(stream, cutting);
    ASSERT_EQ(decoded.size(), expected.size());
    for (size_t i = 0; i < decoded.size(); ++i) {
      EXPECT_GE(Psnr(decoded[i], expected[i]), 50) << "picture " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, HandBuiltStreamTest,
    testing::Values(HandBuiltCase{"field_pictures", 1, true, false},
                    HandBuiltCase{"field_pictures_again", 2, true, false},
                    HandBuiltCase{"field_pictures_concealment", 3, true, true},
                    HandBuiltCase{"frame_pictures_field_motion", 4, false, false},
                    HandBuiltCase{"frame_pictures_concealment", 5, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
