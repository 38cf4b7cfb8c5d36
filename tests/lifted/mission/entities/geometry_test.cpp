// Headings, line and cone tests, boxes, bands, the nearest waypoint, a basis and a shift.
#include "entity_fixture.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/collision/pass/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/collision.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::IsEmpty;

// The stub's x - z makes the argument order visible: differences of 3 and 2 give 1.0, and swapped
// they would give -1.0. The height difference of 6 is not passed on.
TEST_F(EntityFixture, BothCopiesOfTheHeadingBetweenPointsTakeTheGroundAngleOfTheDifference) {
  const auto& angles = Stub(FloatArcTangent2, [](F32 x, F32 z) { return x - z; });
  const Ptr<Vec4> from = NewVector(1, 2, 3), to = NewVector(4, 8, 5);
  EXPECT_EQ(HeadingPointToPoint(from, to), GuestFloat(1.0));
  EXPECT_EQ(HeadingPointToPointB(from, to), GuestFloat(1.0));
  EXPECT_THAT(angles, ElementsAre(FieldsAre(GuestFloat(3.0), GuestFloat(2.0)),
                                  FieldsAre(GuestFloat(3.0), GuestFloat(2.0))));
  EXPECT_EQ(stub_calls()[1].return_address, 0x17E3ECu);  // entered at the second copy
}

// Both routines add their turn and then wrap. The bearing also has the object's facing taken off,
// and it is lowered or raised by 6 once, not in a loop, so a result can stay out of range, as -10
// + 6 = -4 does.
TEST_F(EntityFixture, TheTurnedBearingIsCorrectedOnceAtMost) {
  Stub(GetObjectCenter,
       [](Ptr<Vec4> centre, Ptr<ObjectRecord>) { PlantFloats(centre, {0, 0, 1}); });
  double heading = 0;
  // The stub ignores its arguments, so the heading is whatever the test assigns and the positions
  // play no part.
  Stub(FloatArcTangent2, [&](F32, F32) { return GuestFloat(heading); });
  TargetHeadingTurn = GuestFloat(1.0);
  TargetHeadingTurnWrap = GuestFloat(6.0);
  TargetBearingTurn = GuestFloat(3.0);
  TargetBearingTurnWrap = GuestFloat(6.0);
  TargetBearingLower = GuestFloat(-3.0);
  TargetBearingRaise = GuestFloat(6.0);
  TargetBearingLowerStep = GuestFloat(6.0);
  EXPECT_EQ(EntityTargetHeadingTurned(Entity(0)), GuestFloat(1.0 - 6.0));  // equal: wrapped
  heading = -0.5;
  EXPECT_EQ(EntityTargetHeadingTurned(Entity(0)), GuestFloat(0.5));
  struct Case {
    double heading, facing, bearing;
  } cases[] = {
      {0.0, 0.0, 3.0 - 6.0},           // exactly the turn: lowered
      {-1.0, 0.0, 2.0},                // inside
      {-3.0, 3.0, -3.0},               // exactly the lower limit: left
      {-3.0, 10.0, 0.0 - 10.0 + 6.0},  // raised once, still below
  };
  for (const Case& c : cases) {
    heading = c.heading;
    Object(0)->angles->y = GuestFloat(c.facing);
    EXPECT_EQ(EntityTargetBearingTurned(Entity(0)), GuestFloat(c.bearing)) << c.heading;
  }
}

// A missing object counts as a blocked line and is answered before any other routine is called.
TEST_F(EntityFixture, TheLineBetweenTwoObjectsAsksTheMeshesThenThePoolsCylinders) {
  EXPECT_EQ(IsLineBetweenObjectsBlocked(nullptr, Object(1)), 1);
  EXPECT_EQ(IsLineBetweenObjectsBlocked(Object(0), nullptr), 1);
  EXPECT_THAT(StubCallNames(), IsEmpty());
  Stub(GetObjectPointAtHeight, [this](Ptr<Vec4> point, Ptr<ObjectRecord> o, F32 fraction) {
    EXPECT_EQ(fraction, GuestFloat(0.75));
    // The ends are (0, 0, 0) and (3, 0, 4), so the length is 5 and the direction is (0.6, 0, 0.8).
    PlantFloats(point, {o == Object(0) ? 0.0 : 3.0, 0, o == Object(0) ? 0.0 : 4.0});
    return point;
  });
  i32 mesh_hit = 1;
  Stub(CastSegment, [&](Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>) { return mesh_hit; });
  std::vector<u32> tested;
  // No object's position has address 0, so nothing blocks until the test names one.
  u32 blocking = 0;
  Stub(TestSegmentAgainstObject,
       [&](Ptr<Vec4> at, Ptr<Vec4>, Ptr<Vec4> direction, F32 radius, F32, F32 length) {
         tested.push_back(at.address);
         EXPECT_THAT(HostFloats(direction),
                     ElementsAre(FloatNear(0.6f, 1e-6), 0.0f, FloatNear(0.8f, 1e-6), 0.0f));
         EXPECT_EQ(length, GuestFloat(5.0));
         EXPECT_EQ(radius, GuestFloat(1.5));
         // The cylinder test returns nothing; it reports through the shared query work record,
         // which the caller then reads.
         if (at.address == blocking) QueryWork()->hit = 1;
       });
  EXPECT_EQ(IsLineBetweenObjectsBlocked(Object(0), Object(1)), 1);
  // A mesh hit settles the answer, so the pool is not searched.
  EXPECT_THAT(tested, IsEmpty());
  mesh_hit = 0;
  mission->object_counts[2] = kRows;
  for (i32 i = 0; i < kRows; ++i) Object(i)->radius = GuestFloat(0.5);
  EXPECT_EQ(IsLineBetweenObjectsBlocked(Object(0), Object(1)), 0);
  // The two objects at the ends of the line are left out, or they would block their own line.
  EXPECT_THAT(tested, ElementsAre(Ptr<Vec4>(Object(2)->position).address));
  // An object with this flag is passed over: it is set to block from here on, yet the line stays
  // free until the flag is cleared.
  Object(2)->flags = 0x2;
  tested.clear();
  blocking = Ptr<Vec4>(Object(2)->position).address;
  EXPECT_EQ(IsLineBetweenObjectsBlocked(Object(0), Object(1)), 0);
  EXPECT_THAT(tested, IsEmpty());
  Object(2)->flags = 0;
  EXPECT_EQ(IsLineBetweenObjectsBlocked(Object(0), Object(1)), 1);
}

// Points on a face are inside. Where several axes are out, the first in the order decides: (2, 9,
// 9) gives the x code, and (0, 9, -4) gives the z code although y is out too.
TEST_F(EntityFixture, APointLeavesABoxByTheFirstFaceInTheOrderXZY) {
  const Ptr<Vec4> lower = NewVector(-1, -2, -3);
  const Ptr<Vec4> upper = NewVector(1, 2, 3);
  struct Case {
    double x, y, z;
    i32 code;
  } cases[] = {{1, 2, 3, 0},      {-1, -2, -3, 0},  {-2, 0, 0, 0x001}, {2, 9, 9, 0x002},
               {0, 9, -4, 0x100}, {0, 9, 4, 0x200}, {0, -3, 0, 0x010}, {0, 3, 0, 0x020}};
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyPointOutsideBox(NewVector(c.x, c.y, c.z), lower, upper), c.code);
  }
}

// The codes follow the order of the tests: a height of 10.5 over the limit of 10 gives 1, a ground
// distance of about 11.3 gives 2, a heading of about 2.36 over 2.0 gives 4, and a pitch of about
// 1.46 over 1.0 gives 8.
TEST_F(EntityFixture, TheAimConeNamesTheFirstLimitThatFailsAndFillsOnlyOnSuccess) {
  Stub(FloatArcTangent2,
       [](F32 y, F32 x) { return GuestFloat(std::atan2(HostFloat(y), HostFloat(x))); });
  Stub(WrapAngleFcs, [](F32 a, F32 b) { return a - b; });
  const Ptr<F32> reference = New<F32>(2);
  // The nines are markers that show which components a call has written.
  const Ptr<Vec4> found = NewVector(9, 9, 9, 9);
  const Ptr<Vec4> b = NewVector(0, 0, 0);
  struct Case {
    double x, y, z;
    i32 code;
  } cases[] = {{10, 0, 0, 0}, {0, 10.5, 0, 1}, {0, -10.5, 0, 1},
               {8, 0, 8, 2},  {5, 0, -5, 4},   {0, -9, 1, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(TestTargetInAimCone(NewVector(c.x, c.y, c.z), b, reference, nullptr, GuestFloat(10.0),
                                  GuestFloat(1.0), GuestFloat(2.0)),
              c.code)
        << c.x << " " << c.y << " " << c.z;
  }
  EXPECT_EQ(TestTargetInAimCone(NewVector(0, -9, 1), b, reference, found, GuestFloat(10.0),
                                GuestFloat(1.0), GuestFloat(2.0)),
            8);
  EXPECT_THAT(HostFloats(found), ElementsAre(9, 9, 9, 9));
  EXPECT_EQ(TestTargetInAimCone(NewVector(0, -3, 4), b, reference, found, GuestFloat(10.0),
                                GuestFloat(1.0), GuestFloat(2.0)),
            0);
  // On success the ground distance 4, the pitch and the heading are stored from the second
  // component on, and the first keeps its marker.
  EXPECT_THAT(HostFloats(found), ElementsAre(9, 4, std::atan2(3.0f, 4.0f), 0));
}

// With a distance of 5 the limits 2, 5, 9 give index 1. When every limit is below the distance,
// the result is the count itself, so a caller has to expect an index one past the last limit.
TEST_F(EntityFixture, TheBandIsTheFirstLimitNotBelowTheDistance) {
  Stub(Distance3, [](Ptr<Vec4>, Ptr<Vec4>) { return GuestFloat(5.0); });
  const Ptr<F32> limits = New<F32>(3);
  PlantFloats(limits, {2, 5, 9});
  EXPECT_EQ(FindDistanceBandIndex(nullptr, nullptr, limits, 3), 1);  // equal counts
  PlantFloats(limits, {1, 2, 3});
  EXPECT_EQ(FindDistanceBandIndex(nullptr, nullptr, limits, 3), 3);
  EXPECT_EQ(FindDistanceBandIndex(nullptr, nullptr, limits, 0), 0);
  // Zero and negative counts both give 0, which looks the same as a hit in the first band.
  EXPECT_EQ(FindDistanceBandIndex(nullptr, nullptr, limits, -1), 0);
}

// On the ground the distances are 10, 3 and 3. A later waypoint has to be strictly nearer to
// replace the one found, so the second of the route is returned.
TEST_F(EntityFixture, TheNearestWaypointIsMeasuredAcrossTheGround) {
  const Ptr<WaypointRecord> route = New<WaypointRecord>(3);
  PlantFloats(route[0]->position, {10, 0, 0});
  PlantFloats(route[1]->position, {0, -50, 3});  // straight above counts only 3
  PlantFloats(route[2]->position, {0, 0, -3});   // as near: the first wins
  Waypoints = route;
  WaypointCount = 3;
  WaypointSearchLimit = GuestFloat(100.0);
  const Ptr<F32> distance = New<F32>();
  EXPECT_EQ(FindNearestWaypointXZ(NewVector(0, 0, 0), distance), route + 1);
  EXPECT_EQ(*distance, GuestFloat(3.0));
  WaypointSearchLimit = GuestFloat(2.0);
  EXPECT_EQ(FindNearestWaypointXZ(NewVector(0, 0, 0), distance), nullptr);
  // With nothing inside the search limit, the distance written is the limit itself, so a caller
  // has to tell a failure by the null result.
  EXPECT_EQ(*distance, GuestFloat(2.0));
  // The distance is optional: a null pointer for it is accepted.
  EXPECT_EQ(FindNearestWaypointXZ(NewVector(0, 0, 0), nullptr), nullptr);
}

// Row 2 is the direction made one unit long with its fourth component cleared. Row 0 is the cross
// product of the reference and row 2, and row 1 completes the basis. Along the reference that
// product vanishes, so row 0 has to come from the fallback.
TEST_F(EntityFixture, ADirectionAlongTheReferenceTakesTheFallbackRow) {
  PlantFloats(LookReference, {0, 1, 0, 0});
  PlantFloats(LookFallback, {1, 0, 0, 0});
  const Ptr<Matrix4> basis = New<Matrix4>();
  BuildLookBasisFromDirection(basis, NewVector(0, 0, 2, 5));
  EXPECT_THAT(HostFloats(basis->rows[2]), ElementsAre(0, 0, 1, 0));
  EXPECT_THAT(HostFloats(basis->rows[0]), ElementsAre(1, 0, 0, 0));
  EXPECT_THAT(HostFloats(basis->rows[1]), ElementsAre(0, 1, 0, 0));
  BuildLookBasisFromDirection(basis, NewVector(0, -3, 0, 5));
  EXPECT_THAT(HostFloats(basis->rows[0]), ElementsAre(1, 0, 0, 0));
  EXPECT_THAT(HostFloats(basis->rows[2]), ElementsAre(0, FloatNear(-1, 1e-6), 0, 0));
}

// Four units along (0, 0.5, 1) move the position by (0, 2, 4) and leave its fourth component at 7.
// The entity's velocity is used for the turned vector and ends up holding the shift with its sign
// reversed, so an earlier velocity is lost.
TEST_F(EntityFixture, AShiftAlongLocalZMovesThePositionAndLeavesTheTurnedVector) {
  const auto& rebuilds = Stub(UpdateChildNodeMatrix);
  const Ptr<ObjectRecord> node = Object(1);
  // The matrix rebuild is a stub, so this planted row is still there when the shift reads it.
  PlantFloats(node->matrix->rows[2], {0, 0.5, 1, 0});  // local z
  PlantFloats(node->position, {1, 2, 3, 7});
  ShiftNodeAlongLocalZ(Entity(0), node, nullptr, GuestFloat(4.0));
  EXPECT_THAT(rebuilds, ElementsAre(FieldsAre(node)));
  EXPECT_THAT(HostFloats(Entity(0)->velocity), ElementsAre(0, -2, -4, 0));
  EXPECT_THAT(HostFloats(node->position), ElementsAre(1, 4, 7, 7));
}

}  // namespace
}  // namespace lifted
