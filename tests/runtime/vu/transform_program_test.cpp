// The transform program, as listed, on the interpreter: its rows' signatures, and the vertex
// packet that its batch builds behind the batch's tag, with the ADC bits of the outside vertices'
// triangles and of VI10, and its two kicks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "runtime/vu/assembler/assembler.h"
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native_harness.h"
#include "runtime/vu/transform_listing.h"
#include "support/vu/vu_fixture.h"

namespace ps2host {
namespace {

using test_native::Machine;

// The row started at 0x1000 is the set-up's listing, then the batch's up to the end at 0x1620;
// the row started at 0x1628 is the batch's listing with its second start.
TEST(TransformProgramRows, SignaturesAreTheListings) {
  const std::vector<u32> set_up = vu::Assemble(kTransformSetUpListing).segments.at(0).Words();
  const std::vector<u32> batch = vu::Assemble(kTransformBatchListing).segments.at(0).Words();
  ASSERT_EQ(set_up.size(), 184u);
  ASSERT_EQ(batch.size(), 214u);
  std::vector<u32> whole = set_up;
  whole.insert(whole.end(), batch.begin(), batch.end() - 4);

  const u32* from_set_up = test::NativeRow(1, 0x1000, 2).signature;
  EXPECT_EQ(from_set_up[1], 0x1000u);
  EXPECT_THAT(std::vector<u32>(from_set_up + 3, from_set_up + 3 + from_set_up[2]),
              testing::ElementsAreArray(whole));
  const u32* from_batch = test::NativeRow(1, 0x1628).signature;
  EXPECT_EQ(from_batch[1], 0x12E0u);
  EXPECT_THAT(std::vector<u32>(from_batch + 3, from_batch + 3 + from_batch[2]),
              testing::ElementsAreArray(batch));
}

struct Vertex {
  float x, y, z;  // w is 2
  u32 flags;
  bool outside;
};
// Beyond 2048 +- 2047 on the screen, or below z = 0, is outside.
constexpr Vertex kVertices[] = {
    {4000, 4000, 2, 0x1, false}, {4200, 4100, 4, 0x2, false},  {10000, 4000, 2, 0x4, true},
    {4000, 4000, -2, 0x8, true}, {4002, 8190, 0, 0x10, false}, {4002, 8192, 0, 0x20, true},
    {2, 6, 0, 0x40, false},      {4096, 4096, 2, 0x80, false},
};
constexpr u32 kTop = 0x80;

// The batch from the second start at 0x1628, with the identity in VF01-VF04 and the box that the
// set-up leaves.
void Load(Machine& machine, u32 count, u32 vi10, u32 first = 0) {
  Vu& unit = machine.unit;
  unit.accelerated_allowed = false;
  test::LoadProgram(unit, kTransformBatchListing);
  for (u32 column = 0; column < 4; ++column) {
    for (u32 lane = 0; lane < 4; ++lane)
      unit.regs.vf[1 + column][lane] = test_native::Bits(lane == column);
  }
  unit.regs.vf[18] = test::Floats(2048, 2048, 0, 2047);
  unit.regs.vf[24] = test::Floats(0, 0, 0, 0);
  unit.regs.vi[10] = vi10;
  unit.top = kTop;
  unit.Quadword(kTop) = {count | 0x8000, 3u << 28, 0x512, 0xABCD0000};
  for (u32 k = 0; k < count; ++k) {
    const Vertex& v = kVertices[(first + k) % std::size(kVertices)];
    unit.Quadword(kTop + 2 + 4 * k) = test::Floats(v.x, v.y, v.z, 2);
    unit.Quadword(kTop + 4 + 4 * k)[3] = 0x12340000 | v.flags;
  }
  unit.Quadword(kTop + 256) = test::KickTag(1, true);
  unit.Quadword(kTop + 257) = {1, 2, 3, 4};
}

TEST(TransformProgram, BuildsAndKicksTheVertexPacket) {
  const struct {
    u32 count, vi10;
  } cases[] = {{3, 0}, {5, 0}, {8, 0}, {4, 1}, {5, 0x8001}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " vertices, vi10 " << c.vi10);
    Machine machine;
    Load(machine, c.count, c.vi10);
    Vu& unit = machine.unit;
    EXPECT_EQ(unit.Run(0x1628), 2 + 27 + 21 * (c.count - 2) + 55 + 2);
    EXPECT_EQ(unit.Quadword(kTop + 0x10B), unit.Quadword(kTop));
    std::vector<u32> expected;
    const auto kick = [&](u32 from, u32 to) {
      for (u32 q = from; q < to; ++q) {
        for (u32 lane = 0; lane < 4; ++lane) expected.push_back(unit.Quadword(q)[lane]);
      }
    };
    kick(kTop + 256, kTop + 258);
    kick(kTop + 0x10B, kTop + 0x10C + 3 * c.count);
    EXPECT_EQ(machine.kicked, expected);

    u32 outside = 0;
    for (u32 k = 0; k < c.count; ++k) {
      SCOPED_TRACE(k);
      const Vertex& v = kVertices[k];
      outside += v.outside;
      EXPECT_EQ(unit.Quadword(kTop + 0x10D + 3 * k), (VuVector{0, 128, 0, 128}));
      bool window = false;
      for (u32 back = 0; back < 3 && back <= k; ++back) window |= kVertices[k - back].outside;
      const bool adc = c.vi10 == 0 ? window : c.vi10 <= 0x8000;
      const u32 word = 16 | (adc ? 0x8000 : 0) | (k + 1 < c.count ? v.flags : 0);
      const auto fixed = [](float value) { return static_cast<u32>(static_cast<i32>(value * 8)); };
      EXPECT_EQ(unit.Quadword(kTop + 0x10E + 3 * k),
                (VuVector{fixed(v.x), fixed(v.y), fixed(v.z), word}));
    }
    EXPECT_EQ(unit.regs.vi[6], (outside - c.count) & 0xFFFF);
    EXPECT_EQ(unit.regs.vi[13], c.count);
    EXPECT_EQ(unit.regs.vi[4], kTop + 0x10B);
    EXPECT_EQ(unit.end_address, 0x1628u);
  }
}

// With every vertex outside only the game's packet is kicked, and the last vertex's XYZ2 is left
// as it was: 7 pairs fewer.
TEST(TransformProgram, KicksOnlyTheGamesPacketWhenEveryVertexIsOutside) {
  Machine machine;
  Load(machine, 3, 0, /*first=*/2);  // vertices 2, 3 and 4 of the table: the last is inside
  machine.unit.Quadword(kTop + 2 + 4 * 2) = test::Floats(-5000, 4000, 2, 2);
  Vu& unit = machine.unit;
  const VuVector untouched = unit.Quadword(kTop + 0x10E + 3 * 2);
  EXPECT_EQ(unit.Run(0x1628), 2 + 27 + 21 + 48 + 2u);
  EXPECT_EQ(machine.kicked, (std::vector<u32>{1 | 1u << 15, 1u << 28, 0, 0, 1, 2, 3, 4}));
  EXPECT_EQ(unit.Quadword(kTop + 0x10E + 3 * 2), untouched);
  EXPECT_EQ(unit.Quadword(kTop + 0x10D + 3 * 2), (VuVector{0, 128, 0, 128}));
  EXPECT_EQ(unit.regs.vi[6], 0u);
}

}  // namespace
}  // namespace ps2host
