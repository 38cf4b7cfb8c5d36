/*
 * Checks the routines that relate mission objects to a machine or a camera: range tests, the
 * object in front, the marks for objects out of view, the probe's bitmap, the bearing sine and the
 * culling of fixed objects. The routines read their limits from fixed guest addresses, so the
 * tests plant small round numbers there and work out the results by hand. The turn about y is
 * replaced by an identity, which keeps directions on the axes while the angle asked for is still
 * recorded. Results are read from object flags, bitmaps and the player's record.
 */
#include <vector>

#include "lifted/hud/message_box/records.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/proximity/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/tables.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

// Each of these three blocks holds four floats: an upper limit, the amount taken off above it, a
// lower limit and the amount added below it.
constexpr u32 kFrontWrap = 0x4D7534;
constexpr u32 kProbeWrap = 0x4D7568;
constexpr u32 kCullWrap = 0x4D75BC;
constexpr u32 kSightDirection = 0x4C9FF0;
constexpr u32 kCullDirection = 0x4CA020;

class ProximityTest : public GameTest {
 protected:
  ProximityTest() {
    StubPending();
    CurrentMission = NewBytes(0x200).As<MissionHeader>();
    for (i32 pool = 0; pool < 2; ++pool) {
      // The culling test goes by fixed indices up to 45, so four objects a pool would not do here.
      ObjectPools[pool] = New<ObjectRecord>(48);
      for (i32 k = 0; k < 48; ++k) {
        const Ptr<ObjectRecord> object = ObjectPools[pool] + k;
        object->info = NewBytes(0x80).As<ObjectInfoRecord>();
        object->draw_record = New<ObjectDrawRecord>();
      }
    }
    // Every wrap: above 3 less 6, below -3 plus 6. The turn is stubbed to give no turn at all.
    for (const u32 block : {kFrontWrap, kProbeWrap, kCullWrap}) {
      PlantFloats(Ptr<void>(block), {3, 6, -3, 6});
    }
    // This wrap has a foreign float between its upper limit and its step. The 0 at 0x4D7548 is the
    // squared radius of the view circle, which a later test sets to 100.
    PlantFloats(Ptr<void>(0x4D7544), {3, 0, 6, -3, 6});
    // As nothing is turned, the sight runs along z and the cull point lies along x.
    PlantFloats(Ptr<void>(kSightDirection), {0, 0, 1, 0});
    PlantFloats(Ptr<void>(kCullDirection), {1, 0, 0, 0});
  }

  static Ptr<ObjectRecord> Object(i32 pool, i32 k) { return ObjectPools[pool] + k; }

  static void Place(Ptr<ObjectRecord> object, double x, double y, double z, double radius = 0) {
    PlantFloats(&object->draw_record.Load()->position, {x, y, z, 1});
    object->draw_record.Load()->radius = GuestFloat(radius);
  }

  std::vector<float> Turns() const {
    std::vector<float> angles;
    for (const auto& turn : turns) angles.push_back(HostFloat(std::get<2>(turn)));
    return angles;
  }

  // Writes an identity whatever the angle, so a wrong angle cannot show in positions; Turns reads
  // it from the third argument instead.
  const Calls<Ptr<Matrix4>, Ptr<Matrix4>, F32>& turns =
      Stub(Vu0MatrixRotateY, [](Ptr<Matrix4> result, Ptr<Matrix4>, F32) {
        PlantFloats(result, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
      });
};

// Outside means that the term is above the range and inside that it is below, so at equality both
// answer 0. With a radius of 6 the term is 25 - 36 = -11: inside for -10, outside for -12.
TEST_F(ProximityTest, TheRangeTestsCountNeitherTheBoundaryNorTheHeights) {
  struct Case {
    double radius;
    double range;
    i32 outside;
    i32 inside;
  };
  // The horizontal distance is 5: the term is 25 less the radius squared.
  const Case cases[] = {{0, 25, 0, 0}, {0, 24, 1, 0},  {0, 26, 0, 1},
                        {6, 0, 0, 1},  {6, -10, 0, 1}, {6, -12, 1, 0}};
  const Ptr<ObjectRecord> object = Object(0, 0);
  const Ptr<Vec4> point = NewVector(0, -70, 0);
  // InsideObjectRangeXZ takes no point and reads it from here. The height of 300 differs from the
  // object's 100 to show that y plays no part.
  PlantFloats(Ptr<void>(0x70000010), {0, 300, 0, 1});
  for (const Case& c : cases) {
    Place(object, 3, 100, 4, c.radius);
    EXPECT_EQ(OutsideObjectRangeXZ(object, point, GuestFloat(c.range)), c.outside);
    EXPECT_EQ(context.Word(reg::v1), u32(c.outside));
    EXPECT_EQ(InsideObjectRangeXZ(object, GuestFloat(c.range)), c.inside);
  }
}

TEST_F(ProximityTest, TheSightAngleIsWrappedOnceEachWayAndTurnedBackWhenOffset) {
  // Offset: 3 less the heading; direct: the heading itself.
  for (const double heading : {1.0, -1.0, -7.0}) {
    MachineObjects[0]->angles->y = GuestFloat(heading);
    FindObjectInFront(0);
  }
  for (const double yaw : {4.0, -4.0, 10.0}) {
    CameraRecords[1]->yaw = GuestFloat(yaw);
    MarkObjectsOutsideViewCircle(1);
  }
  // Headings 1, -1 and -7 give 2, 4 and 10, wrapped to 2, -2 and 4 and then negated. Yaws 4, -4
  // and 10 wrap to -2, 2 and 4 and keep their sign. The 4 is still above 3, which shows that the
  // step is taken once and not repeated.
  EXPECT_THAT(Turns(), ElementsAre(-2, 2, -4, -2, 2, 4));
  for (const auto& turn : turns) EXPECT_EQ(std::get<1>(turn).address, 0x2E9B80u);
}

TEST_F(ProximityTest, TheObjectInFrontIsTheNearestMarkedOneWithinTheBandAndFifteenUnits) {
  const Ptr<ObjectRecord> machine = MachineObjects[1];
  PlantFloats(&machine->position, {100, 50, 200, 1});  // the sight point is 10 further along z
  // A stale object is planted so that the test sees it replaced, and later sees the field cleared
  // when nothing qualifies.
  PlayerRecords[1]->object_in_front = Object(0, 9);
  CurrentMission->object_counts[0] = 5;
  CurrentMission->object_counts[1] = 3;
  struct Setup {
    i32 pool, k;
    i16 marked_word;
    u8 marked_byte;
    u16 flags;
    double x, y, z;
  };
  // A nonzero script or emitter marks an object, and flag 2 switches it off. The band runs from 5
  // above the machine to 30 below it, here 55 to 20, both ends included, while a distance of
  // exactly 15 is already too far.
  const Setup setups[] = {
      {0, 0, 0, 0, 0, 100, 50, 210},    // not marked
      {0, 1, 1, 0, 2, 100, 50, 210},    // switched off
      {0, 2, 0, 1, 0, 100, 55.5, 210},  // above the band
      {0, 3, 5, 0, 0, 100, 19.5, 210},  // below it
      {0, 4, 0, 1, 0, 115, 50, 210},    // exactly 15 away
      {1, 0, 0, 9, 0, 103, 55, 214},    // at the top of the band, 5 away
      {1, 1, 7, 0, 0, 96, 20, 207},     // at the bottom, 5 away too: the first keeps it
      {1, 2, 0, 0, 0, 100, 50, 210},    // not marked, though nearest
  };
  for (const Setup& s : setups) {
    const Ptr<ObjectRecord> object = Object(s.pool, s.k);
    object->info.Load()->interaction_script = s.marked_word;
    object->info.Load()->emitter = s.marked_byte;
    object->flags = s.flags;
    Place(object, s.x, s.y, s.z);
  }
  FindObjectInFront(1);
  EXPECT_EQ(PlayerRecords[1]->object_in_front, Object(1, 0));

  Object(1, 0)->flags = 2;
  Object(1, 1)->flags = 2;
  FindObjectInFront(1);
  EXPECT_EQ(PlayerRecords[1]->object_in_front, nullptr);
}

// Two marks are kept apart: 0x0400 for outside the view circle and 0x1000 for beyond the camera's
// range. Each routine clears or sets its own bit and leaves the other's, so the calls may build on
// one another.
TEST_F(ProximityTest, ObjectsOutsideTheViewCircleAndBeyondTheCameraRangeAreMarked) {
  const Ptr<CameraRecord> camera = CameraRecords[0];
  PlantFloats(&camera->position, {0, 0, -1600, 1});  // the circle's centre is the origin
  PlantFloats(Ptr<void>(0x4D7548), {100});
  CurrentMission->object_counts[0] = 4;
  CurrentMission->object_counts[1] = 2;
  CurrentMission->far_objects_marked = 1;
  CurrentMission->far_object_range = 10.0f;
  // From the origin and from the camera: 6, 10 (the boundary), 15 away, and excluded.
  Place(Object(0, 0), 6, 9, 0);
  Place(Object(0, 1), 6, 9, 8);
  Place(Object(0, 2), 9, 9, 12);
  Place(Object(0, 3), 90, 9, 0);
  Object(0, 3)->flags = 0x1400 | 0x0020;
  Object(0, 0)->flags = 0x1400;
  MarkObjectsOutsideViewCircle(0);
  EXPECT_EQ(Object(0, 0)->flags, 0x1000);
  // Exactly 10 from the centre, with a squared radius of 100, already counts as outside.
  EXPECT_EQ(Object(0, 1)->flags, 0x0400);
  EXPECT_EQ(Object(0, 2)->flags, 0x0400);
  // Flag 0x0020 excludes the object: its old 0x0400 is cleared and not set again, though it lies
  // 90 away.
  EXPECT_EQ(Object(0, 3)->flags, 0x1020);

  Place(Object(0, 0), 6, 9, -1600);
  Place(Object(0, 1), 0, 0, -1590);
  Place(Object(1, 0), 0, 0, -1615);
  Place(Object(1, 1), 3, 0, -1596, 4);  // the radius term brings it in
  Object(1, 0)->flags = 0x0001;
  MarkObjectsBeyondCameraRange(camera);
  EXPECT_EQ(Object(0, 0)->flags, 0x0000);
  EXPECT_EQ(Object(0, 1)->flags, 0x1400);
  EXPECT_EQ(Object(0, 2)->flags, 0x1400);
  EXPECT_EQ(Object(0, 3)->flags, 0x0020);
  // Flag 0x0001 excludes an object too: it lies 15 from the camera and gets no mark.
  EXPECT_EQ(Object(1, 0)->flags, 0x0001);
  EXPECT_EQ(Object(1, 1)->flags, 0x0000);
  EXPECT_THAT(HostFloats(Ptr<void>(0x70000010)), ElementsAre(0, 0, -1600, 1));

  // With the switch off the routine must leave at once: the marks stay, and the scratchpad still
  // holds the first camera's position instead of the fives.
  CurrentMission->far_objects_marked = 0;
  PlantFloats(&CameraRecords[1]->position, {5, 5, 5, 5});
  MarkObjectsBeyondCameraRange(CameraRecords[1]);
  EXPECT_EQ(Object(0, 1)->flags, 0x1400);
  EXPECT_THAT(HostFloats(Ptr<void>(0x70000010)), ElementsAre(0, 0, -1600, 1));
}

// A set bit means that the probe point is inside the object's zone. The point lies 35 ahead of the
// machine along z, so z = 3 becomes 38.
TEST_F(ProximityTest, TheProbeMarksFollowThePointUnlessTheMachineKeepsThem) {
  PlantFloats(&MachineObjects[0]->position, {1, 2, 3, 1});
  CurrentMission->object_counts[0] = 10;
  CurrentMission->object_counts[1] = 2;
  std::vector<i32> outside = {0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1};
  std::vector<Ptr<ObjectRecord>> tested;
  Stub(TestObjectProximityZone, [&](Ptr<ObjectRecord> object, Ptr<Vec4> point) {
    EXPECT_THAT(HostFloats(point), ElementsAre(1, 2, 38, 1));
    tested.push_back(object);
    // Records are 0x180 bytes long, so the address gives the index. The second pool's answers
    // follow the first pool's ten in the list.
    const u32 index = (object.address - ObjectPools[0].Load().address) / 0x180;
    return outside.at(index < 48 ? index
                                 : 10 + (object.address - ObjectPools[1].Load().address) / 0x180);
  });
  Object(0, 2)->flags = 0x0400;
  Object(0, 3)->flags = 0x0001;
  MapObjectBits0[0] = 0x0E;  // bits 1, 2 and 3 set before
  MapObjectBits0[1] = 0x02;  // bit of object 9
  MapObjectBits1[0] = 0x02;
  MarkObjectsAtProbePoint(0);
  EXPECT_EQ(MapObjectBits0[0], 0xFD);  // 0 in, 1 out, 2 and 3 skipped and kept, 4 to 7 in
  EXPECT_EQ(MapObjectBits0[1], 0x01);
  EXPECT_EQ(MapObjectBits1[0], 0x01);
  // Twelve objects less the two skipped for flags 0x0400 and 0x0001.
  EXPECT_EQ(tested.size(), 10u);

  // With this flag the bitmaps are kept: every answer is now outside, which would otherwise clear
  // bits.
  PlayerRecords[0]->spec->map_label_flags = 1;
  outside.assign(12, 1);
  MarkObjectsAtProbePoint(0);
  EXPECT_EQ(MapObjectBits0[0], 0xFD);
  EXPECT_EQ(MapObjectBits1[0], 0x01);
}

// 1024 bits fill bytes 0 to 127. The stub answers 0, inside, so objects 1024 to 1029 would set
// bits past the end if they were not left out.
TEST_F(ProximityTest, ThePoolsBitmapEndsAtItsThousandAndTwentyFourthObject) {
  ObjectPools[0] = New<ObjectRecord>(1030);
  CurrentMission->object_counts[0] = 1030;
  Stub(TestObjectProximityZone);  // every point inside
  MarkObjectsAtProbePoint(0);
  EXPECT_EQ(MapObjectBits0[127], 0xFF);
  EXPECT_EQ(MapObjectBits1[0], 0x00);  // the next pool's bitmap is left alone
}

TEST_F(ProximityTest, TheBearingSineIsReadFromTheTableAtTheWrappedPositiveAngle) {
  PlantFloats(Ptr<void>(0x4D75A8), {3, 6, -3, 6});
  PlantFloats(Ptr<void>(0x4D75B8), {8});
  PlantFloats(Ptr<void>(0x4D6D50), {8});
  // The table holds its own indices, so the result shows which entry was read. The sign is turned
  // round: entry 512 gives -512.
  for (i32 i = 0; i < 5120; ++i) SineTable[i] = ToFloat(i);
  struct Case {
    double heading_to, own_heading;
    double expected;
  };
  // The angle, wrapped and made positive, times 4096 / 8; 0 is not above 0 and takes a turn.
  const Case cases[] = {
      {1, 0, -512}, {0, 0, -4096}, {2, -2, -3072}, {-2, 2, -1024}, {0.5, 1, -3840}};
  Stub(PositiveAngle, [](F32 angle) { return angle > F32(0.0f) ? angle : angle + F32(8.0f); });
  double heading = 0;
  Stub(HeadingTo, [&](Ptr<Vec4> seen, Ptr<Vec4>) {
    EXPECT_EQ(seen.address, 0x2FC810u);
    return GuestFloat(heading);
  });
  const Ptr<ObjectRecord> object = Object(0, 0);
  for (const Case& c : cases) {
    heading = c.heading_to;
    object->angles->y = GuestFloat(c.own_heading);
    EXPECT_EQ(HostFloat(CameraBearingSine(object)), c.expected);
  }
}

// The objects are picked by index from the first pool. The view point is the camera's position
// moved 1000 along the cull direction.
TEST_F(ProximityTest, TwelveFixedObjectsAreCulledAndSixFaceTheCamera) {
  PlantFloats(&CameraRecords[0]->position, {0, 0, 0, 1});
  PlantFloats(Ptr<void>(0x4D75CC), {2, 49, 3});  // first factor, squared range, second factor
  // Returning the object's index as its sine makes the phase a plain product of index and factor.
  Stub(CameraBearingSine, [](Ptr<ObjectRecord> object) {
    return ToFloat(i32((object.address - ObjectPools[0].Load().address) / 0x180));
  });
  std::vector<i32> order;
  Stub(OutsideObjectRangeXZ, [&](Ptr<ObjectRecord> object, Ptr<Vec4> point, F32 range) {
    EXPECT_THAT(HostFloats(point), ElementsAre(1000, 0, 0, 1));
    EXPECT_EQ(range, F32(49.0f));
    const i32 index = i32((object.address - ObjectPools[0].Load().address) / 0x180);
    order.push_back(index);
    // Odd indices answer outside, which must show as bit 0 of their flags.
    return index % 2;
  });
  for (i32 k = 0; k < 48; ++k) Object(0, k)->flags = 0x0102;
  Object(0, 7)->flags = 0x0103;
  CullFixedObjectsByViewPoint();
  EXPECT_THAT(order, ElementsAre(32, 38, 37, 42, 43, 45, 7, 11, 12, 13, 14, 15));
  for (const i32 k : order) EXPECT_EQ(Object(0, k)->flags, 0x0102 | (k % 2)) << k;
  EXPECT_EQ(Object(0, 8)->flags, 0x0102);
  // Objects 32 and 38 use the first factor: 32 * 2 = 64 and 38 * 2 = 76. Object 45 uses the
  // second: 45 * 3 = 135. Object 7 is culled but not turned to the camera, so its phase stays 0.
  EXPECT_EQ(Object(0, 32)->phase, F32(64.0f));
  EXPECT_EQ(Object(0, 38)->phase, F32(76.0f));
  EXPECT_EQ(Object(0, 45)->phase, F32(135.0f));
  EXPECT_EQ(Object(0, 7)->phase, F32(0.0f));
}

}  // namespace
}  // namespace lifted
