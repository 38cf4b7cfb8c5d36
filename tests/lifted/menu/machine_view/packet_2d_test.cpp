// The submenus' sprite vertex data in GS window coordinates, and the send that flips the halves of
// the 2D packet buffers.

#include "lifted/menu/machine_view/routines.h"
#include "lifted/render/primitives/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

class Packet2dTest : public GameTest {
 protected:
  // Longer than the 24 words of a textured sprite, so the word after the end can be checked for a
  // stray write.
  Ptr<u32> packet = New<u32>(32);
  Ptr<u32> colour = New<u32>(4);
  Ptr<u32> uv = New<u32>(8);

  Packet2dTest() {
    const u32 colours[] = {10, 20, 30, 128};
    const u32 texels[] = {0x10, 0x20, 0xAAAA, 0xBBBB, 0x1000, 0x800, 0xCCCC, 0xDDDD};
    for (u32 i = 0; i < 4; ++i) colour[i] = colours[i];
    for (u32 i = 0; i < 8; ++i) uv[i] = texels[i];
  }
  std::vector<u32> Words(u32 count) const {
    std::vector<u32> out;
    for (u32 i = 0; i < count; ++i) out.push_back(packet[i]);
    return out;
  }
};

TEST_F(Packet2dTest, AnUntexturedSpriteIsColourAndCornerTwiceInWindowCoordinates) {
  const Ptr<void> next =
      SubmenuEmitPrimitive(packet, Ptr<void>(), colour, 0.0f, 0.0f, 640.0f, 448.0f, 3.7f);
  EXPECT_EQ(next.address, packet.address + 64);
  // x has 1728 added and is scaled by 16: 0 gives 0x6C00 and 640 gives 0x9400. y is halved before
  // 1936 is added, so 448 becomes 2160, or 0x8700. The depth 3.7 is cut to 3.
  EXPECT_THAT(Words(17), ElementsAreArray<u32>({10, 20, 30, 128, 0x6C00, 0x7900, 3, 0,  //
                                                10, 20, 30, 128, 0x9400, 0x8700, 3, 0,  //
                                                0}));
}

TEST_F(Packet2dTest, ATexturedSpriteCarriesItsTexelQuadwordsBitForBit) {
  // The third and fourth floats are a size, not a far corner: 100.5 + 16 + 1728 is 1844.5, and (20
  // + 10) / 2 + 1936 is 1951. The depth is cut toward zero, from -3.7 to -3.
  const Ptr<void> next =
      SubmenuEmitPrimitive(packet, uv, colour, 100.5f, 20.0f, 16.0f, 10.0f, -3.7f);
  EXPECT_EQ(next.address, packet.address + 96);
  // x: 1828.5 and 1844.5; y: 1946 and 1951, at 16 to the unit.
  EXPECT_THAT(Words(25), ElementsAreArray<u32>({0x10,   0x20,   0xAAAA,  0xBBBB,  //
                                                10,     20,     30,      128,     //
                                                0x7248, 0x79A0, u32(-3), 0,       //
                                                0x1000, 0x800,  0xCCCC,  0xDDDD,  //
                                                10,     20,     30,      128,     //
                                                0x7348, 0x79F0, u32(-3), 0,      0}));
}

TEST_F(Packet2dTest, AHugeDepthSaturates) {
  // 3.0e9 is past the largest signed 32-bit value, and has to stop there in both corners instead
  // of wrapping to a negative depth.
  SubmenuEmitPrimitive(packet, Ptr<void>(), colour, 0.0f, 0.0f, 1.0f, 1.0f, 3.0e9f);
  EXPECT_EQ(u32{packet[6]}, 0x7FFFFFFFu);
  EXPECT_EQ(u32{packet[14]}, 0x7FFFFFFFu);
}

TEST_F(Packet2dTest, ASendKicksTheWholeQuadwordsOfTheCurrentHalfAndMakesTheOtherCurrent) {
  const auto& kicks = Stub(KickGifScratchpadPacket);
  const Ptr<void> half0(0x70000000);
  const Ptr<void> half1(0x70001000);
  Packet2dBuffers[0] = half0;
  Packet2dBuffers[1] = half1;
  Packet2dBufferIndex = 0;

  // An end at the start of the half gives no quadwords, and 15 bytes round down to none; neither
  // is sent, and the current half must not change.
  Submenu2DGifPath3(half0);
  Submenu2DGifPath3(Ptr<void>(half0.address + 15));  // less than a quadword
  EXPECT_THAT(kicks, IsEmpty());
  EXPECT_EQ(i32{Packet2dBufferIndex}, 0);

  // 40 bytes are two quadwords and 8 bytes over, which are not sent. The next end is measured from
  // half 1, now current, so 96 bytes there are six.
  Submenu2DGifPath3(Ptr<void>(half0.address + 40));
  EXPECT_EQ(i32{Packet2dBufferIndex}, 1);
  Submenu2DGifPath3(Ptr<void>(half1.address + 96));
  EXPECT_EQ(i32{Packet2dBufferIndex}, 0);
  EXPECT_THAT(kicks, ElementsAre(FieldsAre(half0, 2), FieldsAre(half1, 6)));
}

}  // namespace
}  // namespace lifted
