// The IPU's commands, and its macroblock decoding against the host decoder's.
#include <random>

#include "support/video/streams.h"
#include "video/ipu/ipu_fixture.h"
#include "video/mpeg2/decoder.h"
#include "video/mpeg2/vlc_tables.h"

namespace ps2host {
namespace {

using test::BitWriter;

// Drives the IPU through its command register and DMA channels and checks results, flags, tables
// and output samples. A test usually queues input, starts the output channel if the command
// produces data, writes the command and reads the result, where bit 63 means still busy. Bit
// strings are built by hand or from a seeded generator, so each run sees the same input. For BDEC
// one slice goes to both the IPU and the host decoder, which also needs the sequence and picture
// headers in front.
std::vector<u8> Bits(const char* bits) {
  BitWriter writer;
  writer.PutBits(bits);
  return writer.Take();
}

// The result holds the code length in its upper half and the decoded value in its lower half:
// "011" is 3 bits long and means -1, so 3 << 16 | 0xFFFF.
TEST_F(IpuTest, VdecDecodesOneCodeOfTheChosenTable) {
  struct Case {
    const char* bits;
    u32 table;
    u32 result;
  };
  const Case cases[] = {
      {"011 0000 0000 0000 0000", 2, 3u << 16 | 0xFFFF},   // motion code -1
      {"1000 0000 0000 0000 0000", 2, 1u << 16},           // motion code 0, no sign
      {"0000 0001 1110 0000 0000", 0, 11u << 16 | 34},     // stuffing
      {"0000 0001 0000 0000 0000", 0, 11u << 16 | 35},     // escape
      {"1100 0000 0000 0000 0000", 3, 2u << 16 | 0xFFFF},  // dmvector -1
  };
  for (const Case& c : cases) {
    // Drops the padding left over from the case before, which would otherwise be decoded first.
    Command(0);
    SendByDma(Bits(c.bits));
    Command(0x30000000 | c.table << 26);
    EXPECT_EQ(CommandResult(), c.result) << c.bits;
    EXPECT_EQ(Control() & kIpuEcd, 0u);
  }
  Command(0);
  SendByDma(std::vector<u8>(16, 0));
  Command(0x30000004);  // FB 4, no code begins with zeros
  EXPECT_EQ(CommandResult(), 0u);
  EXPECT_NE(Control() & kIpuEcd, 0u);
  // The 4 skipped bits stay consumed, but the failed code does not move the position.
  EXPECT_EQ(bus().Read(kIpuBp, 4) & 0x7F, 4u);
}

// Byte i is 3 * i + 1, so each expected value tells which byte was read. Entry 15 of the VQ table
// comes from bytes 30 and 31, 91 and 94, low byte first; the matrix starts at byte 32 with 97.
// Byte 95 would be 286 and wraps to 30.
TEST_F(IpuTest, SetvqAndSetiqLoadTheirTablesInStreamOrder) {
  std::vector<u8> bytes(32 + 64);
  for (u32 i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<u8>(3 * i + 1);
  SendByDma(bytes);
  Command(0x60000000);
  Command(0x58000000 | 0);  // SETIQ non-intra... after the 256 bits of SETVQ
  const IpuState& ipu = GetIpuState();
  EXPECT_EQ(ipu.vq_table[0], 1 | 4 << 8);
  EXPECT_EQ(ipu.vq_table[15], 91 | 94 << 8);
  EXPECT_EQ(ipu.non_intra_matrix[0], 97);
  EXPECT_EQ(ipu.non_intra_matrix[63], static_cast<u8>(3 * 95 + 1));
}

TEST_F(IpuTest, ACommandWaitsForItsDataAcrossTwoTransfers) {
  std::vector<u8> first(32, 7), second(32, 9);
  SendByDma(first);
  Command(0x50000000);  // SETIQ intra: 64 bytes
  EXPECT_EQ(CommandResult() >> 63, 1u);
  EXPECT_FALSE(GetIpuState().to_active);  // the first transfer was moved in and completed
  EXPECT_EQ(CommandResult() >> 63, 1u);   // nothing changed: no new attempt
  SendByDma(second, kSource + 0x1000);
  EXPECT_EQ(CommandResult() >> 63, 0u);
  // Bytes 31 and 32 lie on either side of the seam between the transfers.
  EXPECT_EQ(GetIpuState().intra_matrix[31], 7);
  EXPECT_EQ(GetIpuState().intra_matrix[32], 9);
}

// The quantiser code goes into both the slice header and the BDEC command; the two must agree or
// the decoders scale the coefficients differently.
constexpr u32 kMacroblocks = 4, kQuantiserCode = 5;

// A sequence of 4 x 1 macroblocks and the header of an MPEG-2 I frame picture.
std::vector<u8> PictureHeaders() {
  BitWriter bits;
  bits.StartCode(0xB3);
  bits.Put(16 * kMacroblocks, 12);
  bits.Put(16, 12);
  bits.Put(0x13, 8);
  bits.Put(1000, 18);
  bits.Put(1, 1);
  bits.Put(20, 10);
  // No matrices are sent, so the host decoder uses the default ones, and the test has to load the
  // same intra matrix into the IPU.
  bits.Put(0, 3);
  bits.StartCode(0xB5);
  bits.Put(1, 4);
  bits.Put(0x48, 8);
  bits.Put(1, 1);  // progressive
  bits.Put(1, 2);  // 4:2:0
  bits.Put(0, 4);
  bits.Put(0, 12);
  bits.Put(1, 1);
  bits.Put(0, 17);
  bits.StartCode(0x00);
  bits.Put(0, 10);
  bits.Put(1, 3);
  bits.Put(0xFFFF, 16);
  bits.Put(0, 1);
  bits.StartCode(0xB5);
  bits.Put(8, 4);
  bits.Put(0xFFFF, 16);
  bits.Put(0, 2);  // DC precision 8 bits
  bits.Put(3, 2);  // frame picture
  // Frame prediction and frame DCT are set, so a macroblock carries no DCT type bit; the zeros
  // choose the linear quantiser scale, the first coefficient table and the zigzag scan.
  bits.Put(0b110000, 6);
  bits.Put(0b001, 3);
  bits.Put(0, 1);
  return bits.Take();
}

// One slice of intra macroblocks with random DC steps and coefficients, then the end code.
std::vector<u8> IntraSlice(u32 seed) {
  std::mt19937 random(seed);
  BitWriter bits;
  bits.StartCode(0x01);
  bits.Put(kQuantiserCode, 5);
  bits.Put(0, 1);
  // Codes for DC sizes 0 to 6, indexed by size. Six bits are enough, as a differential is at most
  // 40 either way.
  static const char* const luma[] = {"100", "00", "01", "101", "110", "1110", "1111 0"};
  static const char* const chroma[] = {"00", "01", "10", "110", "1110", "1111 0", "1111 10"};
  for (u32 m = 0; m < kMacroblocks; ++m) {
    bits.PutBits("1 1");  // increment 1, intra
    for (int b = 0; b < 6; ++b) {
      const i32 differential = static_cast<i32>(random() % 81) - 40;
      const u32 magnitude = static_cast<u32>(differential < 0 ? -differential : differential);
      u32 size = 0;
      while ((1u << size) <= magnitude) ++size;
      bits.PutBits(b < 4 ? luma[size] : chroma[size]);
      // A negative differential is sent as its magnitude with the bits inverted: 5 has size 3 and
      // goes out as 101, -5 as 8 - 1 - 5 = 2, or 010.
      if (size) bits.Put(differential > 0 ? magnitude : (1u << size) - 1 - magnitude, size);
      // At most 7 coefficients with runs of up to 7 advance 7 * 8 = 56 places past the DC, so a
      // block cannot run over its 63.
      for (u32 i = random() % 8; i > 0; --i) {
        bits.PutBits("0000 01");
        bits.Put(random() % 8, 6);
        const i32 level = static_cast<i32>(random() % 41) - 20;
        // An escape may not carry level 0, so 1 takes its place. Negative levels are 12-bit two's
        // complement: -3 becomes 0xFFD.
        bits.Put(static_cast<u32>(level == 0 ? 1 : level) & 0xFFF, 12);
      }
      bits.PutBits("10");
    }
  }
  bits.StartCode(0xB7);
  return bits.Take();
}

TEST_F(IpuTest, BdecAgreesWithTheHostDecoderOnTheSameMacroblocks) {
  for (u32 seed = 1; seed <= 5; ++seed) {
    // Each seed needs a fresh queue and DC predictors back at 128.
    SetUp();
    const std::vector<u8> slice = IntraSlice(seed);
    std::vector<u8> stream = PictureHeaders();
    stream.insert(stream.end(), slice.begin(), slice.end());
    MpegVideoDecoder decoder;
    decoder.Append(stream.data(), stream.size());
    DecodedPicture picture;
    ASSERT_TRUE(decoder.NextPicture(picture, true));

    // The matrix in stream order, as the game's library loads it.
    std::vector<u8> matrix(64);
    for (u32 i = 0; i < 64; ++i) matrix[i] = kDefaultIntraMatrix[kZigzagScan[i]];
    SendByDma(matrix);
    Command(0x50000000);
    // The skip is 32 + 5 + 1 bits. The slice is sent afterwards because BCLR empties the input
    // queue.
    Command(38);  // BCLR: past the slice start code, the scale and the extra bit
    SendByDma(slice, kSource + 0x1000);
    for (u32 m = 0; m < kMacroblocks; ++m) {
      ReceiveByDma(48, kTarget);
      // Bit 26 is set for the first macroblock only, since the DC predictors carry on through a
      // slice. The final 2 skips the increment and type bits that IntraSlice wrote.
      Command(2u << 28 | 1u << 27 | (m == 0) << 26 | kQuantiserCode << 16 | 2);
      ASSERT_EQ(CommandResult() >> 63, 0u) << "macroblock " << m;
      EXPECT_FALSE(GetIpuState().from_active);
      // 48 qwords are 768 bytes: 256 luma samples, then 64 of Cb from index 256 and 64 of Cr from
      // 320, each 16 bits wide.
      const auto* samples = reinterpret_cast<const i16*>(Memory(kTarget, 768));
      int worst = 0;
      for (u32 row = 0; row < 16; ++row) {
        for (u32 column = 0; column < 16; ++column) {
          const int host = picture.y[row * picture.luma_pitch + 16 * m + column];
          worst = std::max(worst, std::abs(host - samples[16 * row + column]));
        }
      }
      for (u32 row = 0; row < 8; ++row) {
        for (u32 column = 0; column < 8; ++column) {
          const size_t at = row * picture.chroma_pitch + 8 * m + column;
          worst = std::max(worst, std::abs(picture.cb[at] - samples[256 + 8 * row + column]));
          worst = std::max(worst, std::abs(picture.cr[at] - samples[320 + 8 * row + column]));
        }
      }
      // One step of difference is allowed for the rounding of two separate inverse transforms.
      EXPECT_LE(worst, 1) << "seed " << seed << " macroblock " << m;
    }
    EXPECT_NE(Control() & kIpuScd, 0u);  // the end code follows the last macroblock
  }
}

TEST_F(IpuTest, BdecRoundsTheDoubleTransformAsItsBasisBitsSay) {
  struct Case {
    u32 control;
    i32 predictor;
    i16 sample;
  };
  // DC size 0 then end of block: 128 << 3 with mismatch control gives 128; 129 << 2 with MP1 is
  // 64.49999999999999 before rounding.
  const Case cases[] = {
      {0, 128, 128}, {kIpuMp1, 128, 128}, {kIpuMp1 | 1u << kIpuIdpShift, 129, 64}};
  for (const Case& c : cases) {
    SetUp();
    bus().Write(kIpuCtrl, c.control, 4);
    // Bit 26 stays clear in the command below, so this predictor survives. With a differential of
    // 0 it is the whole DC: 129 << 2 is 516, and an eighth of that is 64.5, which the double
    // arithmetic just misses, giving 64 and not 65.
    GetIpuState().dc_predictor[0] = c.predictor;
    std::vector<u8> matrix(64, 16);
    SendByDma(matrix);
    Command(0x50000000);
    Command(0);
    SendByDma(Bits("100 10  100 10  100 10  100 10  00 10  00 10  1"), kSource + 0x1000);
    ReceiveByDma(48);
    Command(2u << 28 | 1u << 27 | 1 << 16);
    ASSERT_EQ(CommandResult() >> 63, 0u);
    const auto* samples = reinterpret_cast<const i16*>(Memory(kTarget, 768));
    EXPECT_EQ(samples[0], c.sample);
    EXPECT_EQ(samples[255], c.sample);
  }
}

TEST_F(IpuTest, CscConvertsOneMacroblockPerStepWithAlphaFromTheThresholds) {
  // A macroblock is 256 luma bytes and twice 64 chroma bytes; chroma stays at the neutral 128, so
  // the colours are greys.
  std::vector<u8> raw(3 * 384, 128);
  for (u32 i = 0; i < 256; ++i) raw[i] = 235;       // white
  for (u32 i = 0; i < 256; ++i) raw[384 + i] = 16;  // black
  for (u32 i = 0; i < 256; ++i) raw[768 + i] = 128;
  Command(0x90000000 | 200u << 16 | 100);  // SETTH: TH0 100, TH1 200
  SendByDma(raw);
  ReceiveByDma(3 * 64);
  Command(0x70000003);  // three macroblocks of RGB32
  EXPECT_EQ(CommandResult() >> 63, 0u);
  const auto* pixels = reinterpret_cast<const u32*>(Memory(kTarget, 3 * 1024));
  EXPECT_EQ(pixels[0], 0x80FFFFFFu);
  EXPECT_EQ(pixels[256], 0x00000000u);
  // 112 * 149 is 16688, shifted right by 6 is 260, and (260 + 1) >> 1 is 130. It lies between 100
  // and 200, hence alpha 0x40, against 0x80 for white and 0 for black.
  const u32 grey = (((128 - 16) * 149 >> 6) + 1) >> 1;  // 130, between the thresholds
  EXPECT_EQ(pixels[512], 0x40000000u | grey << 16 | grey << 8 | grey);
  EXPECT_FALSE(GetIpuState().from_active);
}

TEST_F(IpuTest, PackFindsTheFirstNearestColour) {
  std::vector<u8> table(32, 0);
  const u16 red = 31, also_red = 31;
  // Entries are 2 bytes, so offsets 6 and 14 are entries 3 and 7. Red sits in the low 5 bits, and
  // 0xF8 >> 3 is 31, an exact match.
  std::memcpy(table.data() + 6, &red, 2);
  std::memcpy(table.data() + 14, &also_red, 2);
  std::vector<u8> rgba(1024, 0);
  for (u32 p = 0; p < 256; p += 2) rgba[4 * p] = 0xF8;  // even pixels red, odd black
  SendByDma(table);
  Command(0x60000000);
  SendByDma(rgba, kSource + 0x1000);
  // 256 pixels at 4 bits are 128 bytes, or 8 qwords; the first pixel takes the low half of its
  // byte.
  ReceiveByDma(8);
  Command(0x80000001);  // INDX4
  EXPECT_EQ(CommandResult() >> 63, 0u);
  EXPECT_EQ(*Memory(kTarget, 1), 0x03);  // entry 3 before the equal entry 7, then entry 0
}

}  // namespace
}  // namespace ps2host
