/*
 * Checks how the radar turns world offsets into screen sprites and lines. The fixture plants the
 * radar's position, scale, colours and icons, and its stubs collect what is drawn as Blip and Line
 * values that compare as a whole. The tests go from the blip list through the clipping of box
 * edges against the radar circle to the whole pass, and end with a line turned by the heading.
 * Screen coordinates are in sixteenths of a pixel, and vertical distances are halved, so one radar
 * pixel is 16 units across but 8 down.
 */
#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/radar/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

// Holds one sprite as drawn: two opposite corners as x, y pairs, the colour, and the texture
// coordinates in memory order. The floats are compared exactly, which works because the expected
// ones are plain copies of planted values.
struct Blip {
  std::vector<i32> corners, colour;
  std::vector<float> st;
  friend bool operator==(const Blip&, const Blip&) = default;
};
// Keeps all four words of both vertices, so the tests also require z and w to be 0.
struct Line {
  std::vector<i32> words, colour;
  friend bool operator==(const Line&, const Line&) = default;
};

class RadarTest : public GameTest {
 protected:
  RadarTest() {
    HudRadarX = 567;
    HudRadarY = 71;
    // The first value is the range and the third the height at which a blip reaches its full up or
    // down colour.
    PlantFloats(HudRadarSlots[0], {1000, 0, 10, 0});
    PlantFloats(&RadarBlipColorLevel, {100, 100, 100, 50});
    PlantFloats(&RadarBlipColorDown, {0, 0, 200, 70});
    PlantFloats(&RadarBlipColorUp, {255, 0, 0, 90});
    // Three values fill four texture coordinates: 0.5 is used for both the second and the third,
    // giving 0.25, 0.5, 0.5, 0.75. The other icon's four values are used as they stand.
    PlantFloats(RadarBlipIconA, {0.5, 0.25, 0.75});
    PlantFloats(&RadarBlipIconB, {0.1, 0.2, 0.3, 0.4});
    PlantFloats(&RadarAngleOffset, {0});
    PlantFloats(&RadarAnglePeriod, {6.2831855});
    // The bias is added before truncation, so opposite offsets do not mirror: 22 + 0.5 becomes 22,
    // but -22 + 0.5 becomes -21.
    PlantFloats(&RadarLineBias, {0.5});
    PlantFloats(&IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    HudTextureWords[0] = 0xABC;
    Stub(SetAlphaBlend);
  }

  // Appends to player 0's list at the current count and then raises the count, so a test that sets
  // the count itself must do so after adding its entries.
  void AddBlip(std::vector<double> offset, i32 kind) {
    const i32 i = RadarBlipCounts[0];
    const Ptr<RadarBlipEntry> entry = RadarBlipLists[0]->entries[i];
    PlantFloats(entry->offset, offset);
    entry->kind = kind;
    RadarBlipCounts[0] = i + 1;
  }

  std::vector<Blip> blips;
  const Calls<Ptr<FlatColourWords>, Ptr<FlatVertexPair>, u64, Ptr<TexCoordPair>>& sprites =
      Stub(HudDrawSpriteDepthFFFD,
           [this](Ptr<FlatColourWords> c, Ptr<FlatVertexPair> v, u64 tex0, Ptr<TexCoordPair> st) {
             EXPECT_EQ(tex0, 0xABCu);
             blips.push_back({{v->first->x, v->first->y, v->second->x, v->second->y},
                              {c->r, c->g, c->b, c->a},
                              HostFloats(st)});
           });
  std::vector<Line> lines;
  const Calls<Ptr<FlatColourWords>, Ptr<FlatVertexPair>>& line_calls =
      Stub(HudDrawFlatLine, [this](Ptr<FlatColourWords> c, Ptr<FlatVertexPair> v) {
        lines.push_back({{v->first->x, v->first->y, v->first->z, v->first->w, v->second->x,
                          v->second->y, v->second->z, v->second->w},
                         {c->r, c->g, c->b, c->a}});
      });
};

// An offset becomes offset / range * 44 pixels: 500 of 1000 gives 22, or 0x160 units, which moves
// the left corner from 0x8F40 to 0x8DE0. Height 20 is beyond the scale of 10 and is held at the
// full up colour; -5 gives the midpoint of level and down, 50/50/150. Alpha is not blended: it is
// 70 from the down colour at or below level, and 90 from the up colour above it.
TEST_F(RadarTest, BlipsAreScaledToTheRangeTruncatedAndColouredByTheirHeight) {
  AddBlip({0, 0, 0, 0}, 0);       // at the centre, level: the first icon
  AddBlip({500, 20, -10, 0}, 2);  // 22 pixels to the left, -0.44 truncates to 0; above the scale
  AddBlip({10, -5, 0, 0}, -1);    // -0.44 again; halfway down
  DrawRadarBlipList(GuestFloat(1000));

  EXPECT_THAT(
      blips,
      ElementsAre(
          Blip{{0x8F40, 0x7B20, 0x8FC0, 0x7B60}, {100, 100, 100, 70}, {0.25, 0.5, 0.5, 0.75}},
          Blip{{0x8DE0, 0x7B20, 0x8E60, 0x7B60}, {255, 0, 0, 90}, {0.1, 0.2, 0.3, 0.4}},
          Blip{{0x8F40, 0x7B20, 0x8FC0, 0x7B60}, {50, 50, 150, 70}, {0.1, 0.2, 0.3, 0.4}}));
}

TEST_F(RadarTest, TheBlendIsSetEvenWithoutBlipsAndTheCountIsReadAfterEveryBlip) {
  DrawRadarBlipList(GuestFloat(1000));
  EXPECT_THAT(StubCallNames(), ElementsAre("SetAlphaBlend"));
  EXPECT_TRUE(blips.empty());

  // All three entries are filled before the count is cut to 1, so the loop finds real entries as
  // the stub raises the count to 3 while drawing.
  for (i32 i = 0; i < 3; ++i) AddBlip({0, 0, 0, 0}, 1);
  RadarBlipCounts[0] = 1;
  Stub(HudDrawSpriteDepthFFFD,
       [](Ptr<FlatColourWords>, Ptr<FlatVertexPair>, u64, Ptr<TexCoordPair>) {
         if (RadarBlipCounts[0] < 3) RadarBlipCounts[0] = RadarBlipCounts[0] + 1;
       });
  ForgetStubCalls();
  DrawRadarBlipList(GuestFloat(1000));
  EXPECT_THAT(StubCallNames(), ElementsAre("SetAlphaBlend", "HudDrawSpriteDepthFFFD",
                                           "HudDrawSpriteDepthFFFD", "HudDrawSpriteDepthFFFD"));
}

// The chord is what the circle covers at the line's distance from the player: its half length is
// the root of r² - dz². A result of 1 means the line lies outside the circle, and its ends are
// left untouched; 0 means it is to be drawn, with the lower end moved to p and the upper to q.
// With the player at 200 and r 100 the chord runs from 100 to 300, so p rises from -50 to 100
// while q stays at 50.
TEST_F(RadarTest, EdgeClipsKeepTheInsideEndAndClampTheOtherToTheChord) {
  struct Case {
    double px, r, z, x0, x1;
    i32 result;
    float p, q;
  };
  const Case cases[] = {
      {0, 100, 100, -50, 50, 0, 0, 0},  // on the band's edge: no chord left
      {0, 100, 100.01, -50, 50, 1, -50, 50}, {0, 100, -100.01, -50, 50, 1, -50, 50},
      {0, 100, 0, -50, 50, 0, -50, 50},    // within the chord
      {0, 30, 0, -50, 50, 0, -30, 30},     // beyond it on both sides
      {0, 30, 0, 50, -50, 0, -30, 30},     // the ends in the other order
      {200, 100, 0, -50, 50, 0, 100, 50},  // beside the chord: kept, and drawn backwards
  };
  for (const Case& c : cases) {
    PlantFloats(PlayerRecords[0]->position, {c.px, 0, 0, 1});
    const Ptr<Vec4> p = NewVector(c.x0, 0, c.z), q = NewVector(c.x1, 0, c.z);
    EXPECT_EQ(ClipRadarEdgeX(p, q, GuestFloat(c.r)), c.result) << c.px << " " << c.z;
    EXPECT_THAT(HostFloats(p, 1), ElementsAre(c.p));
    EXPECT_THAT(HostFloats(q, 1), ElementsAre(c.q));

    // The same along z.
    PlantFloats(PlayerRecords[0]->position, {0, 0, c.px, 1});
    const Ptr<Vec4> pz = NewVector(c.z, 0, c.x0), qz = NewVector(c.z, 0, c.x1);
    EXPECT_EQ(ClipRadarEdgeZ(pz, qz, GuestFloat(c.r)), c.result);
    EXPECT_EQ(HostFloats(pz, 3)[2], c.p);
    EXPECT_EQ(HostFloats(qz, 3)[2], c.q);
  }
}

TEST_F(RadarTest, TheWholePassDrawsTheBlipsThenBothAreaBoxesInTheirColours) {
  CurrentMission = NewBytes(0x200).As<MissionHeader>();
  PlantFloats(CurrentMission.Load()->area_boxes[0]->upper, {-50, 0, -50, 1});
  PlantFloats(CurrentMission.Load()->area_boxes[0]->lower, {50, 0, 50, 1});
  // At 500 from the player and a range of 100, all four sides miss the circle, so only the first
  // box yields lines.
  PlantFloats(CurrentMission.Load()->bounds_max, {500, 0, 500, 1});  // around the circle
  PlantFloats(CurrentMission.Load()->bounds_min, {-500, 0, -500, 1});
  PlantFloats(HudRadarSlots[0], {100, 0, 10, 0});
  AddBlip({0, 0, 0, 0}, 1);
  HudRadarBlips();

  EXPECT_THAT(StubCallNames(),
              ElementsAre("SetAlphaBlend", "HudDrawSpriteDepthFFFD", "HudDrawFlatLine",
                          "HudDrawFlatLine", "HudDrawFlatLine", "HudDrawFlatLine"));
  const std::vector<i32> yellow{255, 255, 128, 96};
  // The first box's corners are about 70.7 away, inside the range of 100, so its sides are not
  // shortened. From the centre at 0x8F80, 22 pixels one way give 0x90E0 and 21 the other way give
  // 0x8E30, the uneven pair left by the bias.
  EXPECT_THAT(lines, ElementsAre(Line{{0x90E0, 0x7A88, 0, 0, 0x8E30, 0x7A88, 0, 0}, yellow},
                                 Line{{0x90E0, 0x7BE0, 0, 0, 0x8E30, 0x7BE0, 0, 0}, yellow},
                                 Line{{0x90E0, 0x7A88, 0, 0, 0x90E0, 0x7BE0, 0, 0}, yellow},
                                 Line{{0x8E30, 0x7A88, 0, 0, 0x8E30, 0x7BE0, 0, 0}, yellow}));

  // The second box in its own colour.
  PlantFloats(CurrentMission.Load()->bounds_max, {-10, 0, -50, 1});
  // The side at z = 500 is still out of range, but the other three cross the circle, so the last
  // line drawn belongs to this box.
  PlantFloats(CurrentMission.Load()->bounds_min, {10, 0, 500, 1});
  lines.clear();
  HudRadarBlips();
  ASSERT_FALSE(lines.empty());
  EXPECT_THAT(lines.back().colour, ElementsAre(255, 128, 128, 96));
}

TEST_F(RadarTest, BoundLinesAreTurnedIntoThePlayersHeading) {
  // A quarter turn: what lies ahead at -z is drawn to the left of the centre.
  PlantFloats(PlayerRecords[0]->rotation, {0, -1.5707964, 0, 0});
  const Ptr<FlatColourWords> colour = New<FlatColourWords>();
  // The scale comes from the range argument, 100, and not from the 1000 in the slot: 50 gives 22
  // pixels, hence x 0x90E0 at both ends. The ends at -10 and 10 become 4.4 and -4.4, then 4 and -3
  // after bias and truncation: 7 pixels of 8 units, the distance from 0x7B50 to 0x7B18.
  DrawRadarBoundLine(colour, NewVector(-10, 0, -50), NewVector(10, 0, -50), GuestFloat(100));
  EXPECT_THAT(lines, ElementsAre(Line{{0x90E0, 0x7B50, 0, 0, 0x90E0, 0x7B18, 0, 0}, {0, 0, 0, 0}}));
}

}  // namespace
}  // namespace lifted
