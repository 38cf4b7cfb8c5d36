/*
 * Checks that VIF unpack codes put the right quadwords into VU memory, on both the scalar-only
 * path and the one used when that switch is off. A table of results worked out by hand pins down
 * both paths. Random packets then compare the two, with the scalar result as the reference and the
 * other stream's input split at each word. A rig pairs one unit with one stream and has to be
 * reset before each packet, since memory and registers carry over from one feed to the next.
 */
#include <gtest/gtest.h>

#include <random>

#include "base/text.h"
#include "support/vu/vu_fixture.h"

namespace ps2host {
namespace {

using enum UnpackFormat;

constexpr u32 U = 0xDEAD;  // untouched
constexpr VuVector kUntouched = {U, U, U, U};
constexpr VuVector kRow = {0x100, 0x200, 0x300, 0x400};

class Rig {
 public:
  explicit Rig(bool scalar) {
    // The stream keeps the address of this rig's own unit, so a rig must not be copied or moved.
    stream.vu = &unit;
    stream.unpack.scalar_only = scalar;
  }

  void Reset() {
    std::ranges::fill(unit.Data(), kUntouched);
    // Assigning the whole register set also drops the mask, mode and ITOPS that an earlier packet
    // left.
    stream.regs = {.row = kRow, .col = {0xC0, 0xC1, 0xC2, 0xC3}, .cl = 1, .wl = 1};
  }
  // From a buffer of its own, so that a sanitizer sees any read past it.
  void Feed(std::span<const u32> words) {
    const std::vector<u32> copy(words.begin(), words.end());
    stream.FeedSegment(copy.data(), static_cast<u32>(copy.size()), 0);
  }

  Vu unit{false};
  VifStream stream;
};

// Unsigned wrap-around gives the sign-extended word: Minus(2) is 0xFFFFFFFE.
constexpr u32 Minus(u32 value) { return 0 - value; }
VifCode Unpack(UnpackFormat format, u32 vectors, UnpackOptions options = {}) {
  return VifCode::Unpack(format, 0, vectors, options);
}

TEST(Unpack, GivesTheValuesWorkedOutByHand) {
  constexpr UnpackOptions kUnsigned{.zero_extend = true}, kMasked{.masked = true};
  const VifCode offset = VifCode::Stmod(UnpackMode::kOffset);
  // Difference mode stores each sum back in ROW: 0x100 + 1 gives 0x101, then + 2 gives 0x103, and
  // the fill that follows writes that updated ROW.
  const VifCode difference = VifCode::Stmod(UnpackMode::kDifference);
  // Memory is listed from quadword 0. In the case with a mask for each position, every two bits
  // choose a field's source: 0 data, 1 ROW, 2 COL, 3 leave alone. Byte 0xE4 therefore gives X
  // data, Y ROW, Z COL and W untouched. The fifth vector uses the fourth mask byte and C3 again,
  // and the sixth starts a new cycle at the first byte. Its value is 6 because masked vectors
  // still consume their data.
  const struct {
    const char* name;
    std::vector<u32> packet;
    std::vector<VuVector> memory;
  } cases[] = {
      {"S-32", {Unpack(kS_32, 1), 7}, {{7, 7, 7, 7}}},
      {"S-16", {Unpack(kS_16, 1), 0x1234FFFF}, {{~0u, ~0u, ~0u, ~0u}}},
      {"S-8", {Unpack(kS_8, 2, kUnsigned), 0x8001}, {{1, 1, 1, 1}, {0x80, 0x80, 0x80, 0x80}}},
      {"V2-32", {Unpack(kV2_32, 1), 1, 2}, {{1, 2, 1, 2}}},
      {"V2-16", {Unpack(kV2_16, 1), 0xFFFE0001}, {{1, Minus(2), 1, Minus(2)}}},
      {"V2-16 unsigned", {Unpack(kV2_16, 1, kUnsigned), 0xFFFE0001}, {{1, 0xFFFE, 1, 0xFFFE}}},
      {"V2-8", {Unpack(kV2_8, 1), 0x5555FF02}, {{2, Minus(1), 2, Minus(1)}}},
      {"V3-32", {Unpack(kV3_32, 1), 1, 2, 3}, {{1, 2, 3, U}}},
      {"V3-16",
       {Unpack(kV3_16, 2), 0x00020001, 0x0004FFFD, 0x00060005},
       {{1, 2, Minus(3), U}, {4, 5, 6, U}}},
      {"V3-8 with padding",
       {Unpack(kV3_8, 3), 0x04030201, 0x08070605, 0x777777F7},
       {{1, 2, 3, U}, {4, 5, 6, U}, {7, 8, Minus(9), U}}},
      {"V4-32", {Unpack(kV4_32, 1), 1, 2, 3, 4}, {{1, 2, 3, 4}}},
      {"V4-16", {Unpack(kV4_16, 1), 0x00020001, 0x80000003}, {{1, 2, 3, 0xFFFF8000}}},
      {"V4-8", {Unpack(kV4_8, 1, kUnsigned), 0xFF030201}, {{1, 2, 3, 0xFF}}},
      {"V4-5", {Unpack(kV4_5, 2), 0x0C41FFFF}, {{0xF8, 0xF8, 0xF8, 0x80}, {0x08, 0x10, 0x18, 0}}},
      {"no such format", {Unpack(UnpackFormat{0xB}, 3), 1, 2, Unpack(kS_32, 1), 7}, {{7, 7, 7, 7}}},
      {"skipping",
       {VifCode::Stcycl(3, 2), Unpack(kS_8, 3), 0x030201},
       {{1, 1, 1, 1}, {2, 2, 2, 2}, kUntouched, {3, 3, 3, 3}}},
      {"no write length",
       {VifCode::Stcycl(2, 0), Unpack(kS_8, 2), 0x0201},
       {{1, 1, 1, 1}, kUntouched, {2, 2, 2, 2}}},
      {"filling",
       {VifCode::Stcycl(1, 3), Unpack(kV3_8, 5), 0x04030201, 0x0605},
       {{1, 2, 3, U}, kRow, kRow, {4, 5, 6, U}, kRow}},
      {"only filling", {VifCode::Stcycl(0, 1), Unpack(kV4_32, 2)}, {kRow, kRow}},
      {"offset", {offset, Unpack(kV3_8, 1), 0xFF0201}, {{0x101, 0x202, 0x2FF, U}}},
      {"difference",
       {difference, Unpack(kS_8, 2), 0x0201, VifCode::Stcycl(0, 1), VifCode::Unpack(kS_8, 2, 1)},
       {{0x101, 0x201, 0x301, 0x401}, {0x103, 0x203, 0x303, 0x403}, {0x103, 0x203, 0x303, 0x403}}},
      {"W from ROW",
       {VifCode::Stmask(), 0x40404040, offset, Unpack(kV3_8, 1, kMasked), 0x030201},
       {{0x101, 0x202, 0x303, 0x400}}},
      {"a mask for each position",
       {VifCode::Stmask(), 0xAA'FF'1B'E4, VifCode::Stcycl(5, 5), Unpack(kS_8, 6, kMasked),
        0x04030201, 0x0605},
       {{1, 0x200, 0xC0, U},
        {U, 0xC1, 0x300, 2},
        kUntouched,
        {0xC3, 0xC3, 0xC3, 0xC3},
        {0xC3, 0xC3, 0xC3, 0xC3},
        {6, 0x200, 0xC0, U}}},
      {"the mask needs its flag", {VifCode::Stmask(), ~0u, Unpack(kS_8, 1), 1}, {{1, 1, 1, 1}}},
  };
  for (const bool scalar : {true, false}) {
    Rig rig(scalar);
    for (const auto& c : cases) {
      rig.Reset();
      rig.Feed(c.packet);
      std::vector<VuVector> expected = c.memory;
      // The padding makes the comparison also catch writes beyond the listed quadwords.
      expected.resize(8, kUntouched);
      EXPECT_EQ(std::vector(rig.unit.data, rig.unit.data + 8), expected)
          << c.name << (scalar ? ", scalar" : "");
    }
  }
}

TEST(Unpack, ACountOfZeroWrites256AndWraps) {
  Vu unit(true);
  VifStream stream;
  stream.vu = &unit;
  std::vector<VuVector> quadwords;
  for (u32 i = 1; i <= 256; ++i) quadwords.push_back({i});
  test::VifPacket().Add({VifCode::Stcycl(4, 4)}).Unpack(1000, quadwords).FeedTo(stream);
  // Vector i lands at (1000 + i - 1) mod 1024: the 24th at 1023, the 25th at 0 and the 256th at
  // 231.
  EXPECT_EQ(unit.data[1023][0], 24u);
  EXPECT_EQ(unit.data[231][0], 256u);
  EXPECT_EQ(unit.data[232][0], 0u);
}

// The scalar stream gets single words once; the other is rerun from a reset for each cut, the
// first of which feeds an empty span.
void ExpectAgreementAtEveryCut(Rig& scalar, Rig& simd, std::span<const u32> packet) {
  scalar.Reset();
  for (const u32 word : packet) scalar.stream.Word(word);
  for (size_t cut = 0; cut < packet.size(); ++cut) {
    simd.Reset();
    simd.Feed(packet.first(cut));
    simd.Feed(packet.subspan(cut));
    ASSERT_TRUE(std::ranges::equal(scalar.unit.Data(), simd.unit.Data())) << "cut at " << cut;
    ASSERT_EQ(scalar.stream.regs.row, simd.stream.regs.row) << "cut at " << cut;
    // ITOP is the packet's last word, so it takes effect only if the unpack consumed exactly its
    // own data.
    ASSERT_EQ(simd.stream.regs.itops, 0x55u) << "the code after the data; cut at " << cut;
  }
}

TEST(Unpack, SimdAgreesWithScalarWhereverTheStreamIsCut) {
  // Pairs of CL and WL: writing without gaps, skipping (CL above WL), filling (WL above CL), and a
  // write length of zero.
  constexpr std::pair<u32, u32> kCycles[] = {{1, 1}, {4, 4}, {3, 1}, {4, 2}, {7, 6},
                                             {2, 5}, {0, 2}, {2, 0}, {0, 0}};
  Rig scalar(true), simd(false);
  // The fixed seed repeats the same packets on every run.
  std::mt19937 engine(1);
  const auto random = [&] { return static_cast<u32>(engine()); };

  // The format, its sign and the mode.
  for (u32 variant = 0; variant < 16 * 2 * 4; ++variant) {
    // Variant bits 0 to 3 are the format, bit 4 zero extension and bits 5 and 6 the mode: 53 is
    // format 5, zero-extended, mode 1.
    for (const auto& [cl, wl] : kCycles) {
      // A zero mask also turns the masked flag off. A byte of 0x40 takes W from ROW and the rest
      // from data.
      for (const u32 mask : {0u, 0x40404040u, (random() & ~0xFFu) | 0x40, random(), random()}) {
        // Near the end of memory, so that many wrap.
        const u32 address = 240 + random() % 16;
        const VifCode code =
            VifCode::Unpack(static_cast<UnpackFormat>(variant % 16), address, 1 + random() % 14,
                            {.masked = mask != 0, .zero_extend = (variant & 16) != 0});
        std::vector<u32> packet = {VifCode::Stcycl(cl, wl),
                                   VifCode::Stmod(static_cast<UnpackMode>(variant / 32)),
                                   VifCode::Stmask(), mask, code};
        // The number of data words depends on the cycle, as filled quadwords take none; a wrong
        // count would misplace the ITOP code.
        for (u32 i = 0; i < code.DataWords(cl, wl); ++i) packet.push_back(random());
        packet.push_back(VifCode::Itop(0x55));
        // A fatal assertion only leaves the helper, so this check is what stops the loops and
        // reports the packet.
        ASSERT_NO_FATAL_FAILURE(ExpectAgreementAtEveryCut(scalar, simd, packet)) << Format(
            "code %08X, mode %u, mask %08X, cl %u, wl %u", code.word, variant / 32, mask, cl, wl);
      }
    }
  }
}

}  // namespace
}  // namespace ps2host
