// The projected line's packet: its tag, its two vertices, the depth offset and the buffer flip.

#include "lifted/effects/flares/routines.h"
#include "lifted/records/camera.h"
#include "lifted/render/primitives/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

// Checks the packet that DrawProjectedLineWithDepth builds, word by word. The constructor plants
// two packet buffers, the current index and a camera matrix; each call writes into the buffer at
// the index, kicks it and switches to the other one. The second line therefore has to be read from
// the first buffer.
class Lines : public GameTest {
 protected:
  Lines() {
    Packet2dBuffers[0] = Ptr<void>(0x70001000);
    Packet2dBuffers[1] = Ptr<void>(0x70002000);
    // Starting at 1 sends the first packet to 0x70002000 and the next to 0x70001000.
    Packet2dBufferIndex = 1;
    // Scales by 1 and puts w = 2 for every point.
    PlantFloats(CameraMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2});
  }

  static std::vector<u32> Words(Ptr<void> at, u32 count) {
    std::vector<u32> words;
    for (u32 i = 0; i < count; ++i) words.push_back(at.As<u32>()[static_cast<i32>(i)]);
    return words;
  }

  // A reference to the stub's running log, so each kick shows up here as it happens.
  const Calls<Ptr<void>, i32>& kicks = Stub(KickGifScratchpadPacket);
  const Ptr<IntVec4> red = New<IntVec4>(), blue = New<IntVec4>();
};

TEST_F(Lines, ALineIsOneFlatPacketOfTwoVerticesWithTheDepthOffset) {
  red->Set(255, 0, 0, 128);
  blue->Set(0, 0, 255, 64);
  // The division by w = 2 turns (100, 200, 8) into (50, 100, 4), and each coordinate is then
  // stored in sixteenths. The last argument, -1, makes the depth offset 400000.
  DrawProjectedLineWithDepth(NewVector(100, 200, 8, 1), NewVector(-4, 6, 2, 1), red, blue, -1);
  // Five quadwords: the tag, then a colour and a position for each of the two vertices, which
  // makes the 20 words compared below.
  EXPECT_THAT(kicks, ElementsAre(FieldsAre(Ptr<void>(0x70002000), 5)));
  EXPECT_EQ(Packet2dBufferIndex, 0);
  const u32 offset = 400000;
  // Four words per row of the packet: tag, red, first point, blue, second point. The x of -4
  // becomes -2 * 16, which wraps to 0xFFFFFFE0 as an unsigned word, and w ends as 1 in sixteenths,
  // 16.
  EXPECT_THAT(Words(Ptr<void>(0x70002000), 20), ElementsAreArray<u32>({0x8002,
                                                                       0x2000C000,
                                                                       0x41,
                                                                       0,
                                                                       255,
                                                                       0,
                                                                       0,
                                                                       128,
                                                                       50 * 16,
                                                                       100 * 16,
                                                                       4 * 16 + offset,
                                                                       16,
                                                                       0,
                                                                       0,
                                                                       255,
                                                                       64,
                                                                       static_cast<u32>(-2 * 16),
                                                                       3 * 16,
                                                                       1 * 16 + offset,
                                                                       16}));
  // Any depth from the points themselves is 0 here, so word 10, the first vertex's z, shows the
  // offset alone: 7 is added as it stands, unlike -1.
  DrawProjectedLineWithDepth(NewVector(0, 0, 0, 1), NewVector(0, 0, 0, 1), red, blue, 7);
  EXPECT_EQ(Words(Ptr<void>(0x70001000), 12)[10], 7u);
  // Two lines bring the index back to where it began.
  EXPECT_EQ(Packet2dBufferIndex, 1);
}

}  // namespace
}  // namespace lifted
