/*
 * Checks which world markers DrawWorldMarkers passes on to DrawProjectedSprite, and with what
 * position, colour and label. The fixture replaces the blend, sprite and GS path calls with
 * recording stubs, so nothing is rendered. Tests fill WorldMarkerTable through Add, which also
 * raises WorldMarkerCount, then run the routine and compare the sprites collected in drawn or the
 * names of the stub calls.
 */
#include "lifted/flow/results/routines.h"
#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/message_box/records.h"
#include "lifted/records/camera.h"
#include "lifted/records/object.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct Drawn {
  std::vector<float> position;
  u32 colour, label;
  friend bool operator==(const Drawn&, const Drawn&) = default;
};

class WorldMarkersTest : public GameTest {
 protected:
  WorldMarkersTest() {
    Stub(sceGsSyncPath);
    // The camera stands off the origin so that a distance taken from (0, 0, 0) would show up: (13,
    // 4, 0) is 25 away squared from here, but 185 from the origin.
    PlantFloats(CameraRecords[0]->position, {10, 0, 0, 1});
    PlantFloats(&MarkerRangeFloor, {1.0});
  }

  Ptr<WorldMarker> Add(i8 kind, std::vector<double> position, double range,
                       Ptr<ObjectRecord> object = {}) {
    // The slot is the one at the current count, so a test that lowers the count afterwards leaves
    // the marker outside the loop. The entry is returned for further changes, such as clearing
    // visible.
    const Ptr<WorldMarker> marker = WorldMarkerTable[WorldMarkerCount];
    marker->kind = kind;
    marker->visible = 1;
    marker->object = object;
    marker->range = GuestFloat(range);
    PlantFloats(marker->position, position);
    WorldMarkerCount = WorldMarkerCount + 1;
    return marker;
  }

  Ptr<ObjectRecord> Object(i8 kind, u16 flags) {
    const Ptr<ObjectRecord> object = New<ObjectRecord>();
    object->kind = kind;
    object->flags = flags;
    PlantFloats(object->position, {1, 2, 3, 1});
    // A quarter turn about y, moved to (100, 0, 0).
    PlantFloats(object->matrix, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 100, 0, 0, 1});
    // With row vectors this point lands on 5 x (0, 0, -1) + 6 x (0, 1, 0) + (100, 0, 0) = (100, 6,
    // -5), far from position, so a result shows which of the two was used.
    PlantFloats(object->local_point, {5, 6, 0, 1});
    return object;
  }

  std::vector<Drawn> drawn;
  const Calls<gs::BlendColour, gs::BlendColour, gs::BlendFactor, gs::BlendColour, u32, i32>&
      blends = Stub(SetAlphaBlend);
  const Calls<Ptr<Vec4>, Ptr<FlatColourWords>, Ptr<char>>& sprites =
      Stub(DrawProjectedSprite, [this](Ptr<Vec4> point, Ptr<FlatColourWords> c, Ptr<char> label) {
        drawn.push_back({HostFloats(point), c.address, label.address});
      });
};

TEST_F(WorldMarkersTest, WithNoMarkersTheBlendIsSetAndTheGsPathsAreWaitedForTwice) {
  for (const i32 count : {0, -3}) {
    WorldMarkerCount = count;
    Add(0, {0, 0, 0, 1}, 0);  // beyond the count
    WorldMarkerCount = count;
    // Drops the calls of the previous pass, so the names compared below belong to this count
    // alone.
    ForgetStubCalls();
    DrawWorldMarkers();
    EXPECT_THAT(StubCallNames(), ElementsAre("SetAlphaBlend", "sceGsSyncPath", "sceGsSyncPath"));
  }
  using enum gs::BlendColour;
  EXPECT_THAT(blends[0],
              FieldsAre(kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination, 0u, 1));
}

TEST_F(WorldMarkersTest, EachShownMarkerIsDrawnWithItsKindsColourAndLabel) {
  const Ptr<char> gate = NewString("GATE");
  MapMarkerLabels[7] = gate;
  // Camera at (10, 0, 0): squared distances are those from there.
  Add(7, {13, 4, 0, 1}, 25);                   // 9 + 16 = 25: on the range, shown
  Add(2, {13, 4, 0.01, 1}, 25);                // a little beyond
  Add(3, {1000, 0, 0, 1}, 1.0);                // on the floor: no distance limit
  Add(3, {1000, 0, 0, 1}, 1.01);               // above it, and far away
  Add(4, {10, 0, 0, 1}, 0)->visible = 0;       // hidden
  // A range of 0 lies under the planted floor of 1.0, so distance cannot hide this marker or those
  // after it; the object's kind and flags decide.
  Add(5, {0, 0, 0, 0}, 0, Object(1, 0));       // on the object's matrix
  Add(6, {0, 0, 0, 0}, 0, Object(4, 0));       // at the object's position
  Add(6, {0, 0, 0, 0}, 0, Object(3, 0x0004));  // finished: hidden for kinds 3 and 4
  Add(8, {0, 0, 0, 0}, 0, Object(2, 0x0004));  // but not for 1 and 2
  Add(6, {0, 0, 0, 0}, 0, Object(1, 0x0001));  // not drawn
  Add(6, {0, 0, 0, 0}, 0, Object(4, 0x0020));  // hidden by its area
  Add(6, {0, 0, 0, 0}, 0, Object(0, 0));       // a kind that has no place

  DrawWorldMarkers();
  // Colour entries are 16 bytes apart and indexed by kind: kind 7 gives 0x45A0C0 + 0x70 =
  // 0x45A130. Kind 7 alone had a label planted, so the others expect address 0.
  const u32 colours = 0x45A0C0;
  EXPECT_THAT(drawn, ElementsAre(Drawn{{13, 4, 0, 1}, colours + 7 * 16, gate.address},
                                 Drawn{{1000, 0, 0, 1}, colours + 3 * 16, 0},
                                 Drawn{{100, 6, -5, 1}, colours + 5 * 16, 0},
                                 Drawn{{1, 2, 3, 1}, colours + 6 * 16, 0},
                                 Drawn{{100, 6, -5, 1}, colours + 8 * 16, 0}));
  EXPECT_EQ(StubCallNames().back(), "sceGsSyncPath");
}

TEST_F(WorldMarkersTest, TheCountIsReadAgainAfterEveryMarker) {
  Add(1, {10, 0, 0, 1}, 0);
  Add(2, {10, 0, 0, 1}, 0);
  Add(3, {10, 0, 0, 1}, 0);
  WorldMarkerCount = 1;
  // Replaces the fixture's sprite stub with one that grows the count from 1 to 3 while drawing. A
  // loop that read the count once would stop after the first marker.
  Stub(DrawProjectedSprite, [](Ptr<Vec4>, Ptr<FlatColourWords>, Ptr<char>) {
    if (WorldMarkerCount < 3) WorldMarkerCount = WorldMarkerCount + 1;
  });
  DrawWorldMarkers();
  // Three sprites, plus the one blend and two path waits that are made even with no markers.
  EXPECT_EQ(StubCallNames().size(), 3u + 3u);
}

}  // namespace
}  // namespace lifted
