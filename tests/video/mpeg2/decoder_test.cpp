// The decoder's stream layer, tables and vectors on small made-up inputs, and damaged streams.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <random>

#include "support/video/streams.h"
#include "video/mpeg2/vlc_tables.h"

namespace ps2host {
namespace {

using test::BitWriter;

// Feeds hand-written bit streams to the MPEG video decoder and checks the order and time stamps of
// its pictures, its code tables, its motion vectors and its bit reader. The streams start from a
// header for 32 by 32 samples at 25 pictures a second, because a picture that comes before one is
// dropped. The end code, or a flushing call, lets out the pictures still held back. The damage
// tests compare with a clean decode, or count what comes out, using both made-up streams and short
// movies encoded by ffmpeg.
void SequenceHeader(BitWriter& bits) {
  bits.StartCode(0xB3);
  bits.Put(32, 12);
  bits.Put(32, 12);
  bits.Put(1, 4);
  bits.Put(3, 4);
  bits.Put(1000, 18);
  bits.Put(1, 1);
  bits.Put(20, 10);
  bits.Put(0, 3);
}

// A picture header without slices: decoded, delivered, and grey.
void PictureHeader(BitWriter& bits, u32 type) {
  bits.StartCode(0x00);
  // Every picture carries temporal reference 0, so the display order that the tests expect follows
  // from the coding types alone.
  bits.Put(0, 10);
  bits.Put(type, 3);
  bits.Put(0xFFFF, 16);
  // Predicted pictures carry a full-sample flag and a three-bit f_code for each direction; the
  // value 1 in four bits means half samples and f_code 1. Type 3 has a second such field for
  // backward vectors.
  if (type >= 2) bits.Put(1, 4);
  if (type == 3) bits.Put(1, 4);
  bits.Put(0, 1);
}

// Feeds each unit with its display number as time stamp, so that the order shows.
struct Reordering : testing::Test {
  void Add(const std::vector<u8>& bytes, u64 number) {
    decoder.Feed(bytes.data(), bytes.size(), number, true);
  }
  std::vector<std::pair<i64, u32>> Drain(bool flush, int at_most = 100) {
    std::vector<std::pair<i64, u32>> out;
    DecodedPicture picture;
    // The limit is tested first, so that no picture is taken from the decoder and lost once the
    // limit is reached.
    while (at_most-- > 0 && decoder.NextPicture(picture, flush)) {
      out.emplace_back(picture.time_stamp, picture.output_index);
    }
    return out;
  }
  void AddStream(bool end) {
    BitWriter head;
    SequenceHeader(head);
    // The header's chunk has a time stamp too. It is 0, like that of the first picture, so it
    // makes no difference which of the two that picture receives.
    Add(head.Take(), 0);
    // Coding order I0 P3 B1 B2 P6 B4 B5: a reference picture comes before the B pictures shown
    // ahead of it, and is held until the next reference picture or the end.
    const u32 types[] = {1, 2, 3, 3, 2, 3, 3};
    const u64 display[] = {0, 3, 1, 2, 6, 4, 5};
    for (int i = 0; i < 7; ++i) {
      BitWriter bits;
      PictureHeader(bits, types[i]);
      Add(bits.Take(), display[i]);
    }
    if (end) {
      BitWriter bits;
      bits.StartCode(0xB7);
      decoder.Append(bits.Take().data(), 4);
    }
  }
  MpegVideoDecoder decoder;
};

TEST_F(Reordering, DeliversInDisplayOrderAtTheEndCode) {
  AddStream(true);
  const auto out = Drain(false);
  ASSERT_EQ(out.size(), 7u);
  for (u32 i = 0; i < 7; ++i) EXPECT_EQ(out[i], (std::pair<i64, u32>{i, i}));
  EXPECT_TRUE(decoder.end_of_sequence());
}

TEST_F(Reordering, WithoutTheEndCodeFlushingHandsOutTheRestOneByOne) {
  AddStream(false);
  const auto waiting = Drain(false);
  // Out come 0, 1, 2, 3 and 4: P6 releases P3, and the start code of B5 completes B4. P6 itself is
  // still held as the newest reference picture.
  ASSERT_EQ(waiting.size(), 5u);  // B5 waits for a following start code
  EXPECT_EQ(waiting.back().first, 4);
  // Flushing first completes B5 and only then gives up the held P6, with the output index counting
  // on across the calls.
  EXPECT_EQ(Drain(true, 1), (std::vector<std::pair<i64, u32>>{{5, 5}}));
  EXPECT_EQ(Drain(true, 1), (std::vector<std::pair<i64, u32>>{{6, 6}}));
  EXPECT_TRUE(Drain(true).empty());
  EXPECT_FALSE(decoder.end_of_sequence());
}

TEST(DecoderTest, TimeStampsGoToTheFirstPictureThatStartsInOrAfterTheirChunk) {
  // Pictures at offsets 12, 3000 and 6000; chunks with time stamps at 0 and 5000.
  BitWriter bits;
  SequenceHeader(bits);
  std::vector<u8> stream = bits.Take();
  const auto pad_to = [&](size_t offset) {
    BitWriter user;
    user.StartCode(0xB2);
    std::vector<u8> bytes = user.Take();
    // The new size includes the start code's four bytes, so the next picture begins exactly at
    // `offset`. The 0xAA filling is user data and holds no start code.
    bytes.resize(offset - stream.size(), 0xAA);
    stream.insert(stream.end(), bytes.begin(), bytes.end());
  };
  const auto picture = [&] {
    BitWriter header;
    PictureHeader(header, 1);
    const std::vector<u8> bytes = header.Take();
    stream.insert(stream.end(), bytes.begin(), bytes.end());
  };
  picture();
  pad_to(3000);
  picture();
  pad_to(6000);
  picture();
  BitWriter end;
  end.StartCode(0xB7);
  const std::vector<u8> tail = end.Take();
  stream.insert(stream.end(), tail.begin(), tail.end());

  MpegVideoDecoder decoder;
  // The cut at 5000 falls into the padding between the second and the third picture. The picture
  // at 3000 starts in a chunk whose stamp the first one has already used, so it gets none.
  decoder.Feed(stream.data(), 5000, 100, true);
  decoder.Feed(stream.data() + 5000, stream.size() - 5000, 200, true);
  DecodedPicture out;
  std::vector<std::pair<u8, i64>> stamps;
  while (decoder.NextPicture(out, true)) stamps.emplace_back(out.has_time_stamp, out.time_stamp);
  EXPECT_EQ(stamps, (std::vector<std::pair<u8, i64>>{{1, 100}, {0, 0}, {1, 200}}));
}

TEST(DecoderTest, PicturesBeforeASequenceHeaderAreDroppedAndAFrameRateCodeOfZeroIsKept) {
  BitWriter bits;
  PictureHeader(bits, 1);
  SequenceHeader(bits);  // 25 pictures a second
  PictureHeader(bits, 1);
  bits.StartCode(0xB3);
  bits.Put(32, 12);
  bits.Put(32, 12);
  bits.Put(1, 4);
  bits.Put(0, 4);  // no frame rate: the previous one stays
  bits.Put(1000, 18);
  bits.Put(1, 1);
  bits.Put(20, 10);
  bits.Put(0, 3);
  PictureHeader(bits, 1);
  bits.StartCode(0xB7);
  const std::vector<u8> stream = bits.Take();
  MpegVideoDecoder decoder;
  decoder.Append(stream.data(), stream.size());
  DecodedPicture out;
  std::vector<double> rates;
  while (decoder.NextPicture(out, true)) rates.push_back(out.frame_rate);
  // Two rates for three pictures: the first picture had no sequence header before it. The second
  // 25 is the kept rate.
  EXPECT_EQ(rates, (std::vector<double>{25, 25}));
  EXPECT_EQ(out.width, 32u);
  EXPECT_EQ(out.y[0], 16);  // no slices: the initial fill
  EXPECT_EQ(out.cb[0], 128);
}

TEST(VlcTableTest, LooksCodesUpByTheirFirstSixteenBits) {
  struct Case {
    const VlcTable& table;
    // The next sixteen bits of the stream, the first one highest. What follows the code must not
    // matter: 0x8000 and 0xBFFF both begin with 10 and find the same two-bit code.
    u32 pattern;
    // The sign bit after a coefficient is not counted: 11 in table zero has length 2, although its
    // sign follows.
    u8 length;
    i32 value;
  };
  const Case cases[] = {
      {DctTableOne(), 0xFFFF, 8, 15},
      {DcSizeChrominanceTable(), 0xFFFF, 10, 11},
      {DcSizeLuminanceTable(), 0x0000, 2, 1},
      {DcSizeChrominanceTable(), 0x0000, 2, 0},
      {MacroblockAddressIncrementTable(), 0x0100, 11, kMbEscape},
      {MacroblockAddressIncrementTable(), 0x01E0, 11, kMbStuffing},
      {DctTableZero(), 0x8000, 2, kDctEndOfBlock},
      {DctTableZero(), 0xBFFF, 2, kDctEndOfBlock},
      {DctTableZero(), 0xC000, 2, 1},
      {DctTableOne(), 0x6000, 4, kDctEndOfBlock},
      {MacroblockTypeTable(1), 0x4000, 2, 17},
      {MacroblockTypeTable(2), 0x1000, 5, 26},
      {MacroblockTypeTable(3), 0x8000, 2, 12},
      {MacroblockTypeTable(3), 0x1000, 5, 30},
      {CodedBlockPatternTable(), 0x0080, 9, 0},
      {MotionCodeTable(), 0x0300, 10, 16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.table.Length(c.pattern), c.length) << std::hex << c.pattern;
    EXPECT_EQ(c.table.Value(c.pattern), c.value) << std::hex << c.pattern;
  }
  for (const VlcTable* table : {&MacroblockAddressIncrementTable(), &CodedBlockPatternTable(),
                                &MotionCodeTable(), &DctTableZero(), &DctTableOne()}) {
    // Length 0 says that no code begins with these bits.
    EXPECT_EQ(table->Length(0), 0);
  }
  // Types without a table of their own share the one for type 1, so a lookup with a type from a
  // damaged header still has a table.
  for (const i32 type : {0, 1, 5, 6, 7})
    EXPECT_EQ(&MacroblockTypeTable(type), &MacroblockTypeTable(1));
  EXPECT_EQ(&MacroblockTypeTable(4), &MacroblockTypeTable(4));
  EXPECT_EQ(MacroblockTypeTable(4).Length(0x8000), 1);
}

TEST(VlcTableTest, TheShortFormOfTheCoefficientTablesSaysWhatTheLongFormSays) {
  for (const VlcTable* table : {&DctTableZero(), &DctTableOne()}) {
    for (u32 pattern = 0; pattern < VlcTable::kPatterns; ++pattern) {
      // An entry packs the length into 5 bits, the level into the next 6 and the run above them.
      // Run 0 with level 1 and length 2 is 1 << 5 | 2 = 34.
      const u32 entry = table->Coefficient(pattern);
      ASSERT_EQ(entry & 31, table->Length(pattern));
      if (table->Length(pattern) == 0) continue;
      const i32 value = table->Value(pattern);
      const u32 level = entry >> 5 & 63, run = entry >> 11;
      // No coefficient has level 0, so that level marks the two special codes, told apart by the
      // run: nonzero for the escape, zero for the end of the block.
      const i32 decoded = level ? static_cast<i32>(run << 8 | level)
                          : run ? kDctEscape
                                : kDctEndOfBlock;
      ASSERT_EQ(decoded, value) << std::hex << pattern;
    }
  }
}

TEST(VlcTableTest, TheCompactFormSaysWhatTheDirectLookupSaysForEveryPattern) {
  for (const VlcTable* table :
       {&MacroblockAddressIncrementTable(), &MacroblockTypeTable(1), &MacroblockTypeTable(2),
        &MacroblockTypeTable(3), &MacroblockTypeTable(4), &CodedBlockPatternTable(),
        &MotionCodeTable(), &DcSizeLuminanceTable(), &DcSizeChrominanceTable(), &DctTableZero(),
        &DctTableOne()}) {
    const bool coefficients = table == &DctTableZero() || table == &DctTableOne();
    for (u32 pattern = 0; pattern < VlcTable::kPatterns; ++pattern) {
      ASSERT_EQ(table->FastPacked(pattern), table->Packed(pattern)) << std::hex << pattern;
      if (coefficients) {
        // The same code, whose length counts the sign bit after a level.
        const u32 entry = table->Coefficient(pattern), level = entry >> 5 & 63;
        const u32 code = table->Codes()(pattern);
        if ((entry & 31) == 0) {
          ASSERT_EQ(code, 0u) << std::hex << pattern;
          continue;
        }
        // The end of a block and the escape have level 0 and no sign bit here, so their length is
        // unchanged, while 11 in table zero grows from 2 to 3.
        ASSERT_EQ(code & 63, (entry & 31) + (level != 0)) << std::hex << pattern;
        ASSERT_EQ(code >> VlcTable::kCodeRunShift & 31, entry >> 11) << std::hex << pattern;
        // The level is the topmost field and needs no mask, so this also shows that nothing is
        // left above it.
        ASSERT_EQ(code >> VlcTable::kCodeLevelShift, level) << std::hex << pattern;
      }
    }
  }
}

TEST(VlcTableTest, TheTransformBasisHasItsExactBits) {
  const IdctBasis& basis = SharedIdctBasis();
  // Compared bit for bit, as a difference in the last place could change a rounded sample.
  EXPECT_EQ(std::bit_cast<u64>(basis.by_sample[3][0]), 0x3FD6A09E667F3BCCu);
  EXPECT_NEAR(basis.by_sample[0][1], 0.490393, 1e-6);
  for (int x = 0; x < 8; ++x) {
    // The two arrays hold the same numbers, one transposed, and have to be changed together.
    for (int u = 0; u < 8; ++u) EXPECT_EQ(basis.by_sample[x][u], basis.by_frequency[u][x]);
  }
}

TEST(MotionVectorTest, DecodesComponentsWithWrapResidualsFieldsAndFullSamples) {
  struct Case {
    const char* bits;
    i32 predictor;
    // Sets the range and the number of residual bits. With 1 the range is -16 to 15 and there is
    // no residual; with 3 two residual bits follow the sign.
    u32 f_code;
    bool full_pel, field_vertical;
    // The result and the stored predictor can differ. A vertical field vector halves 10 to 5, adds
    // 1 and returns 6, but stores 12; a whole-sample vector returns 6 and stores 3.
    i32 result, new_predictor;
  };
  const Case cases[] = {
      {"010", 15, 1, false, false, -16, -16},  // +1 past 15 wraps
      {"0110", -16, 1, false, false, 15, 15},  // -1 below -16 wraps
      {"001 0 11", 0, 3, false, false, 8, 8},  // ((2 - 1) << 2) + 3 + 1
      {"1", 10, 1, false, true, 5, 10},        // a field vector predicts half the frame value
      {"010", 10, 1, false, true, 6, 12},
      {"0001 0", 0, 1, true, false, 6, 3},                // whole samples
      {"0000 0000 0000 0000", 7, 1, false, false, 7, 7},  // no code
  };
  for (const Case& c : cases) {
    BitWriter writer;
    writer.PutBits(c.bits);
    const std::vector<u8> bytes = writer.Take();
    MpegBitReader bits(bytes.data(), bytes.size());
    i32 predictor = c.predictor;
    EXPECT_EQ(DecodeMotionComponent(bits, predictor, c.f_code, c.full_pel, c.field_vertical),
              c.result)
        << c.bits;
    EXPECT_EQ(predictor, c.new_predictor) << c.bits;
  }
}

TEST(BitReaderTest, ReadsPastTheEndAsZerosAndSaysSo) {
  const u8 bytes[] = {0xA5, 0xFF};
  MpegBitReader bits(bytes, sizeof bytes);
  EXPECT_EQ(bits.Read(4), 0xAu);
  // Only twelve bits are left, 0x5FF, and four zeros fill up the rest. The count of bits left then
  // stops at 0 and does not wrap.
  EXPECT_EQ(bits.Read(16), 0x5FF0u);
  EXPECT_TRUE(bits.overrun());
  EXPECT_EQ(bits.BitsLeft(), 0u);
  EXPECT_EQ(bits.Read(8), 0u);
}

// A damaged slice costs that slice alone: the rest of the picture decodes as if nothing happened.
TEST(DamagedStreamTest, DecodingGoesOnAtTheNextSlice) {
  test::ScratchDirectory scratch;
  const std::vector<u8> clean =
      test::EncodeWithFfmpeg(scratch, 176, 144, 2, {"-c:v", "mpeg2video", "-g", "1", "-q:v", "2"});
  const std::vector<test::Picture> expected = test::DecodeInChunks(clean, {clean.size()});
  ASSERT_EQ(expected.size(), 2u);

  const u8 third_slice[] = {0, 0, 1, 3};
  const auto at = std::search(clean.begin(), clean.end(), third_slice, third_slice + 4);
  ASSERT_NE(at, clean.end());
  for (u8 damage : {0x00, 0xFF, 0x55}) {
    std::vector<u8> damaged = clean;
    // Skips the start code and four bytes of the slice, so the slice is found and begins normally
    // before the damage.
    const size_t offset = static_cast<size_t>(at - clean.begin()) + 8;
    std::fill(damaged.begin() + offset, damaged.begin() + offset + 6, damage);
    const std::vector<test::Picture> decoded = test::DecodeInChunks(damaged, {damaged.size()});
    ASSERT_EQ(decoded.size(), 2u);
    // Compares luma rows [first, end). Slice 3 covers rows 32 to 47, about which nothing is
    // claimed.
    const auto rows_match = [&](u32 first, u32 end) {
      return std::equal(decoded[0].y.begin() + first * 176, decoded[0].y.begin() + end * 176,
                        expected[0].y.begin() + first * 176);
    };
    EXPECT_TRUE(rows_match(0, 32));    // macroblock rows 0 and 1
    EXPECT_TRUE(rows_match(48, 144));  // from row 3 on
    EXPECT_EQ(test::Psnr(decoded[1], expected[1]), 99);
  }
}

// The pictures of a stream, cropped.
std::vector<test::Picture> Decode(const std::vector<u8>& stream) {
  return test::DecodeInChunks(stream, {stream.size()});
}

// An MPEG-1 intra picture of one macroblock whose first block has a coefficient at zigzag
// position 41, so that it shows the intra matrix's weight there; `extension` is written between
// the picture header and the slice.
void IntraPicture(BitWriter& bits, const std::function<void(BitWriter&)>& extension) {
  PictureHeader(bits, 1);
  extension(bits);
  bits.StartCode(0x01);
  bits.Put(8, 5);  // quantiser_scale_code
  bits.Put(0, 1);
  bits.PutBits("1 1");          // address increment 1, intra
  bits.PutBits("100 0000 01");  // DC size 0, escape
  // The DC coefficient is position 0, so a run of 40 zeros puts this one at 0 + 40 + 1 = 41.
  bits.Put(40, 6);              // run 40
  bits.Put(20, 8);              // level 20
  bits.PutBits("10");           // end of block
  // The other three luminance blocks and the two chrominance blocks have DC size 0 and end at
  // once; the code for size 0 is 100 for luminance but 00 for chrominance.
  for (int n = 1; n < 4; ++n) bits.PutBits("100 10");
  for (int n = 4; n < 6; ++n) bits.PutBits("00 10");
}

TEST(DamagedStreamTest, AQuantiserMatrixThatRunsPastItsHeaderRefusesTheHeader) {
  const auto no_extension = [](BitWriter&) {};
  // A sequence header of another size and rate whose intra matrix stops after four values.
  const auto short_sequence_header = [](BitWriter& bits) {
    bits.StartCode(0xB3);
    bits.Put(48, 12);
    bits.Put(48, 12);
    bits.Put(1, 4);
    bits.Put(1, 4);
    bits.Put(1000, 18);
    bits.Put(1, 1);
    bits.Put(20, 10);
    bits.Put(0, 1);
    bits.Put(1, 1);  // an intra matrix follows
    // Four of 64 weights, then the next start code. Position 41 lies beyond them, so a matrix
    // filled from whatever follows would change the picture.
    for (int k = 0; k < 4; ++k) bits.Put(16, 8);
  };
  const auto short_matrix_extension = [](BitWriter& bits) {
    bits.StartCode(0xB5);
    bits.Put(3, 4);
    bits.Put(1, 1);
    for (int k = 0; k < 4; ++k) bits.Put(16, 8);
  };

  BitWriter clean;
  SequenceHeader(clean);
  IntraPicture(clean, no_extension);
  clean.StartCode(0xB7);
  const std::vector<test::Picture> expected = Decode(clean.Take());
  ASSERT_EQ(expected.size(), 1u);
  // Without this difference the comparisons below would pass with any matrix.
  ASSERT_NE(expected[0].y[0], expected[0].y[1]);  // the coefficient shows

  BitWriter after_sequence;
  SequenceHeader(after_sequence);
  short_sequence_header(after_sequence);
  IntraPicture(after_sequence, no_extension);
  after_sequence.StartCode(0xB7);
  BitWriter in_picture;
  SequenceHeader(in_picture);
  IntraPicture(in_picture, short_matrix_extension);
  in_picture.StartCode(0xB7);
  for (const std::vector<u8>& stream : {after_sequence.Take(), in_picture.Take()}) {
    const std::vector<test::Picture> decoded = Decode(stream);
    ASSERT_EQ(decoded.size(), 1u);
    // The refused header named 48 by 48; its size must be dropped along with its matrix.
    ASSERT_EQ(decoded[0].width, 32u);
    EXPECT_EQ(test::Psnr(decoded[0], expected[0]), 99);
  }
}

// Coding types 0 and 5 to 7 are not defined, and 4 (D pictures) only in MPEG-1: such a picture is
// damaged and neither decoded nor shown, while the pictures around it are.
TEST(DamagedStreamTest, PicturesOfNoKnownCodingTypeAreSkipped) {
  struct Case {
    bool mpeg2;
    u32 type;
    // Two if the middle picture is skipped, three if it is shown.
    size_t pictures;
  };
  const Case cases[] = {{false, 0, 2}, {false, 5, 2}, {false, 7, 2}, {true, 0, 2},
                        {true, 4, 2},  {true, 6, 2},  {false, 4, 3}, {true, 3, 3}};
  for (const Case& c : cases) {
    BitWriter bits;
    SequenceHeader(bits);
    // The sequence extension is what makes the stream MPEG-2, and so decides whether type 4 is
    // known.
    if (c.mpeg2) {
      bits.StartCode(0xB5);
      bits.Put(1, 4);
      bits.Put(0x48, 8);
      bits.Put(1, 1);  // progressive
      bits.Put(1, 2);  // 4:2:0
      bits.Put(0, 4);
      bits.Put(0, 12);
      bits.Put(1, 1);
      bits.Put(0, 8 + 1 + 7);
    }
    PictureHeader(bits, 1);
    PictureHeader(bits, c.type);
    PictureHeader(bits, 2);
    bits.StartCode(0xB7);
    const std::vector<u8> stream = bits.Take();
    MpegVideoDecoder decoder;
    decoder.Append(stream.data(), stream.size());
    DecodedPicture out;
    std::vector<u32> indexes;
    while (decoder.NextPicture(out, true)) indexes.push_back(out.output_index);
    EXPECT_EQ(indexes.size(), c.pictures) << "type " << c.type << (c.mpeg2 ? " in MPEG-2" : "");
  }
}

TEST(DamagedStreamTest, RandomDamageNeverLeavesTheBuffers) {
  test::ScratchDirectory scratch;
  const std::vector<u8> clean = test::EncodeWithFfmpeg(
      scratch, 96, 64, 12,
      {"-c:v", "mpeg2video", "-flags", "+ilme+ildct", "-g", "6", "-bf", "2", "-q:v", "3"});
  // A fixed seed gives the same damage in each run, as long as the encoded stream is the same.
  std::mt19937 random(5);
  for (int round = 0; round < 150; ++round) {
    std::vector<u8> damaged = clean;
    const int hits = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < hits; ++i) damaged[random() % damaged.size()] = static_cast<u8>(random());
    // Some rounds also lose a run of bytes.
    if (round % 3 == 0) {
      const size_t from = random() % damaged.size();
      // Removes up to 299 bytes, cut short at the end of the stream, so headers and slices can run
      // into each other.
      damaged.erase(damaged.begin() + from,
                    damaged.begin() + std::min(damaged.size(), from + random() % 300));
    }
    // Pieces of 1 to 999 bytes also split start codes and headers between calls.
    const std::vector<test::Picture> decoded = test::DecodeInChunks(damaged, {1 + random() % 999});
    for (const test::Picture& picture : decoded) {
      // Damaged headers may name any size, so the limits are checked and the content is not.
      EXPECT_LE(picture.width, kMaxVideoWidth);
      EXPECT_LE(picture.height, kMaxVideoHeight);
    }
  }
}

}  // namespace
}  // namespace ps2host
