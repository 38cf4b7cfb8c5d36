// Distances, angles, the nearest-candidate searches, object motion and projection, against
// values worked out on the host.

#include "lifted/library/math/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/render/host_matrices.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using host::kPi;
using testing::FloatNear;
using testing::Pointwise;

class Geometry : public GameTest {};

TEST_F(Geometry, DistancesTakeTheSquaresInTheGamesOrderAndHeadingsTheArcTangent) {
  // The differences are 3, 12 and 4, so the full distance is the root of 9 + 144 + 16 = 169, which
  // is 13, and the XZ distance leaves out the 12 for 5. The w values 7 and 0 differ on purpose:
  // counted in, they would add 49 under the root.
  const Ptr<Vec4> a = NewVector(4, 12, 3, 7), b = NewVector(1, 0, -1, 0);
  EXPECT_EQ(HostFloat(Distance3(a, b)), 13.0f);
  EXPECT_EQ(HostFloat(DistanceXZ(a, b)), 5.0f);
  EXPECT_EQ(HostFloat(Distance3(a, a)), 0.0f);
  // The stub answers with the host's arc tangent and keeps the arguments of its calls, so the
  // inputs can be checked apart from the angles.
  const auto& angles = Stub(FloatArcTangent2, [](F32 y, F32 x) {
    return GuestFloat(std::atan2(HostFloat(y), HostFloat(x)));
  });
  EXPECT_NEAR(HostFloat(HeadingTo(a, b)), std::atan2(3.0, 4.0), 1e-6);
  EXPECT_NEAR(HostFloat(ElevationTo(a, b)), std::atan2(12.0, 5.0), 1e-6);
  // Both directions are first point minus second. The heading passes x over z, 3 and 4; the
  // elevation passes the height over the XZ distance, 12 and 5. Swapped arguments would give the
  // complementary angle.
  EXPECT_THAT(angles, ElementsAre(FieldsAre(GuestFloat(3), GuestFloat(4)),
                                  FieldsAre(GuestFloat(12), GuestFloat(5))));
  // Squares past the float range saturate, and so does their sum.
  const Ptr<Vec4> far = NewVector(1e30, 1e30, 0);
  // 1e30 squared does not fit a float. Host arithmetic would give infinity, but here the sum stops
  // at the largest float, whose root is about 1.8e19; 1e15 leaves room for rounding at that size.
  EXPECT_NEAR(HostFloat(Distance3(far, b)), std::sqrt(3.4028235e38), 1e15);
}

TEST_F(Geometry, AnglesAreMadePositiveOrShiftedByTheirReference) {
  PlantFloats(Ptr<void>(0x4D6D50), {2 * kPi, 0.25, 0.5});  // full turn, up, down
  PlantFloats(Ptr<void>(0x4D9470), {1.0});
  EXPECT_EQ(HostFloat(PositiveAngle(GuestFloat(0.5))), 0.5f);
  // Zero does not count as positive, so it comes back as a full turn.
  EXPECT_EQ(HostFloat(PositiveAngle(GuestFloat(0))), static_cast<float>(2 * kPi));
  EXPECT_EQ(HostFloat(PositiveAngle(GuestFloat(-1))), static_cast<float>(2 * kPi) - 1);
  const Ptr<F32> angle = New<F32>();
  // The gap between value and reference is held against the planted 1.0. A gap of 0.5 adds 0.25,
  // giving 3.25; gaps of 1 and 2 take off 0.5, giving 2.5, so a gap equal to the limit already
  // shifts down.
  for (const auto& [value, reference, shifted] :
       std::vector<std::array<double, 3>>{{3, 2.5, 3.25}, {3, 2, 2.5}, {3, 1, 2.5}}) {
    *angle = GuestFloat(value);
    EXPECT_EQ(HostFloat(ShiftAngleByReference(angle, GuestFloat(reference))), shifted);
    // The shifted angle is written back through the pointer as well as returned.
    EXPECT_EQ(HostFloat(*angle), shifted);
  }
}

TEST_F(Geometry, ASquashedSpriteKeepsItsCentre) {
  const Ptr<IntVec4> sprite = New<IntVec4>(2);
  sprite[0]->Set(1000, 2000, 5, 5);
  sprite[1]->Set(3000, 4000, 5, 5);
  const std::vector<u8> before = HostBytes(sprite, 32);
  SquashSpriteAboutCenter(sprite.As<SpriteCorners>(), 100, 50, GuestFloat(1));
  EXPECT_EQ(HostBytes(sprite, 32), before);
  // A factor of 1 left both corners as they were. At 0.5 the sprite widens in x while it flattens
  // in y. Opposite corners move by equal amounts, so the x sum stays 4000 and the y sum 6000,
  // which keeps the centre at (2000, 3000).
  SquashSpriteAboutCenter(sprite.As<SpriteCorners>(), 100, 50, GuestFloat(0.5));
  EXPECT_EQ(sprite[0]->x, 1000 - 400);
  EXPECT_EQ(sprite[0]->y, 2000 + 104);
  EXPECT_EQ(sprite[1]->x, 3000 + 400);
  EXPECT_EQ(sprite[1]->y, 4000 - 104);
  EXPECT_EQ(sprite[0]->z, 5);
}

class Nearest : public GameTest {
 protected:
  // From the origin the machines lie at 10 and 5 and the entities' objects at 3, 2 and 1. The two
  // nearest objects are ruled out, so the right answer is object 0 at 3, and a missed filter shows
  // up as a smaller distance.
  Nearest() {
    MachineCount = 2;
    PlantFloats(MachineObjects[0]->position, {10, 0, 0, 1});
    PlantFloats(MachineObjects[1]->position, {0, 0, 5, 1});
    const Ptr<MissionHeader> mission = NewBytes(0x200).As<MissionHeader>();
    mission->entity_count = 3;
    CurrentMission = mission;
    MissionEntities = entities;
    for (i32 i = 0; i < 3; ++i) {
      entities[i]->object = objects + i;
      entities[i]->hit_points = 1;
    }
    PlantFloats(objects[0]->position, {0, 3, 0, 1});
    PlantFloats(objects[1]->position, {0, 2, 0, 1});  // nearer, but finished
    objects[1]->flags = ObjectRecord::kFinished;
    PlantFloats(objects[2]->position, {1, 0, 0, 1});  // nearest, but out of the search
    entities[2]->hit_points = 0;
    *distance = 99.0f;
  }

  const Ptr<EntityRecord> entities = New<EntityRecord>(3);
  const Ptr<ObjectRecord> objects = New<ObjectRecord>(3);
  const Ptr<Vec4> origin = NewVector(0, 0, 0);
  const Ptr<F32> distance = New<F32>();
};

TEST_F(Nearest, TheNearestObjectInsideTheRadiusIsFoundWithItsDistance) {
  EXPECT_EQ(FindNearestObject(origin, distance, -1, GuestFloat(20)), objects + 0);
  EXPECT_EQ(HostFloat(*distance), 3);
  // The distance is also left in the guest's float register 0 on return, beside the stored copy.
  EXPECT_EQ(HostFloat(F32::FromBits(context.fpr[0])), 3);
  EXPECT_EQ(FindNearestObject(origin, distance, -1, GuestFloat(3)), nullptr);  // strictly inside
  EXPECT_EQ(HostFloat(*distance), 3);
  PlantFloats(MachineObjects[1]->position, {0, 0, 3, 1});  // ties go to the machines
  EXPECT_EQ(FindNearestObject(origin, distance, -1, GuestFloat(20)), &MachineObjects[1]);
  // The third argument leaves out the machine of that index. Without machine 1, object 0 at 3
  // beats machine 0 at 10.
  EXPECT_EQ(FindNearestObject(origin, distance, 1, GuestFloat(20)), objects + 0);
  PlantFloats(objects[0]->position, {0, 5000, 0, 1});
  // With no machines counted and the other two objects ruled out, object 0 at 5000 is the sole
  // candidate, so the null comes from the search's own limit and not from the radius of 1e6.
  MachineCount = 0;
  EXPECT_EQ(FindNearestObject(origin, distance, -1, GuestFloat(1e6)), nullptr);  // past 4096
}

TEST_F(Nearest, TheNearestTaskLeavesOutNonCollidersAndTheOwnersOwnShots) {
  const Ptr<TaskRecord> tasks = New<TaskRecord>(3);
  // The tasks lie at 3, 2 and 1 from the origin, so a later index is nearer.
  for (i32 i = 0; i < 3; ++i) {
    activeTaskList[i] = tasks + i;
    tasks[i]->collision_mode = 1;
    PlantFloats(tasks[i]->position, {0, 0, 3.0 - i, 1});
  }
  activeTaskCount = 3;
  tasks[2]->collision_mode = 2;             // nearest, but bit 0 is clear
  tasks[1]->side = 2, tasks[1]->owner = 1;  // fired by player 1
  // Asked for player 1, the search passes over that player's task at 2 and settles for the one at
  // 3; asked for player 0, it takes the one at 2.
  EXPECT_EQ(FindNearestTask(origin, distance, 1, GuestFloat(10)), tasks + 0);
  EXPECT_EQ(FindNearestTask(origin, distance, 0, GuestFloat(10)), tasks + 1);
  EXPECT_EQ(HostFloat(*distance), 2);
}

class Motion : public GameTest {
 protected:
  Motion() {
    PlantFloats(ObjectAngleWrap, {kPi, 2 * kPi});
    PlantFloats(Ptr<void>(0x4D6D5C), {kPi, 2 * kPi, -kPi});
    PlantFloats(IdentityMatrix, host::Flat(host::Identity()));
    PlantFloats(ScaleStartMatrix, host::Flat(host::Identity()));
    PlantFloats(object->scale, {1, 1, 1, 1});
    PlantFloats(object->position, {1, 2, 3, 1});
    // The carried record starts at an offset of (0, 0, 10) from the object, which the move and
    // turn tests rely on.
    object->draw_record = carried;
    PlantFloats(carried->position, {1, 2, 13, 1});
    object->kind = 1;
    object->part_count = 2;
    object->parts = New<ModelPart>(2);
    // A part's local matrix becomes a plain shift along X, so the part matrices expected below can
    // be added up by hand.
    Stub(BuildNodeLocalMatrix, [](Ptr<ModelRecord>, Ptr<ModelPart> part, Ptr<Matrix4> matrix) {
      PlantFloats(matrix, host::Flat(host::Moved(HostFloats(part->translation)[0], 0, 0)));
    });
    PlantFloats(object->parts[1]->translation, {5, 0, 0, 1});
  }

  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<ObjectDrawRecord> carried = New<ObjectDrawRecord>();
};

TEST_F(Motion, AMoveTakesTheCarriedRecordAlongAndRebuildsEveryPartUnderTheObject) {
  object->lowest_y = 1.0f;
  // The move's w of 5 must not reach the positions, whose w stays 1.
  MoveObject(object, NewVector(1, 1, 1, 5));
  EXPECT_THAT(HostFloats(object->position), ElementsAre(2, 3, 4, 1));
  EXPECT_THAT(HostFloats(carried->position), ElementsAre(2, 3, 14, 1));
  EXPECT_EQ(HostFloat(object->lowest_y), 2);
  EXPECT_THAT(HostFloats(object->matrix, 16), host::Is(host::Moved(2, 3, 4)));
  // The part's own shift of 5 is added to the object's new x of 2, giving 7.
  EXPECT_THAT(HostFloats(object->parts[1]->node_matrix, 16), host::Is(host::Moved(7, 3, 4)));
}

TEST_F(Motion, ALocalMoveGoesAlongTheObjectsOwnAxes) {
  PlantFloats(object->angles, {0, kPi / 2, 0, 0});
  // Brings the object's matrix in line with the planted angles before the move along its axes.
  UpdateObjectMatrices(object);
  // With kind 0 the carried record stays at (1, 2, 13) while the object moves; with kind 1 it went
  // along.
  object->kind = 0;
  MoveObjectLocal(object, NewVector(0, 0, 2, 0));  // a quarter about Y takes z to x
  EXPECT_THAT(HostFloats(object->position), Pointwise(FloatNear(1e-5f), {3.0f, 2.0f, 3.0f, 1.0f}));
  EXPECT_THAT(HostFloats(carried->position), ElementsAre(1, 2, 13, 1));
}

TEST_F(Motion, ATurnSwingsTheCarriedRecordAboutTheObjectAndBringsAnglesBackOnce) {
  PlantFloats(object->angles, {3.0, 0, -3.0, 0});
  // The first angle reaches 3.5, past half a turn, and comes back as about -2.78; the third
  // mirrors it. The second stays in range and is kept.
  RotateObject(object, NewVector(0.5, kPi / 2, -0.5, 0));
  const std::vector<float> angles = HostFloats(object->angles);
  EXPECT_NEAR(angles[0], 3.5 - 2 * kPi, 1e-5);
  EXPECT_NEAR(angles[1], kPi / 2, 1e-6);
  EXPECT_NEAR(angles[2], -3.5 + 2 * kPi, 1e-5);
  // The offset (0, 0, 10) turned by Rx(0.5) Ry(pi/2) Rz(-0.5).
  const host::Rows turn =
      host::Product(host::Product(host::Turn(0, 0.5), host::Turn(1, kPi / 2)), host::Turn(2, -0.5));
  // A row vector (0, 0, 10) times the turn is ten times row 2. The turn is built from the angles
  // added in this call, not from the object's resulting angles.
  const std::vector<double> offset{turn[2][0] * 10, turn[2][1] * 10, turn[2][2] * 10};
  EXPECT_THAT(
      HostFloats(carried->position),
      Pointwise(FloatNear(1e-4f), std::vector<float>{static_cast<float>(1 + offset[0]),
                                                     static_cast<float>(2 + offset[1]),
                                                     static_cast<float>(3 + offset[2]), 1}));
}

TEST_F(Geometry, PointsGoToTheScreenThroughTheFramesMatrix) {
  // x and y scaled and moved to the GS centre, w the depth.
  PlantFloats(CameraMatrixOfFrame, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 1, 2048, 2048, 0, 0});
  const Ptr<Vec4> point = NewVector(10, -5, 4, 1);
  const Ptr<Vec4> screen = New<Vec4>();
  // The matrix takes the point to (2068, 2038, 4) with w 4. Dividing by w gives 517, 509.5 and 1,
  // and the last element receives 1/w.
  ProjectToScreenFloat(point, screen);
  EXPECT_THAT(HostFloats(screen),
              Pointwise(FloatNear(1e-3f), {(20 + 2048) / 4.0f, (-10 + 2048) / 4.0f, 1.0f, 0.25f}));
  const Ptr<IntVec4> fixed = New<IntVec4>();
  ProjectToScreen(point, fixed);
  // The integer form holds sixteenths: 517 becomes 8272, 509.5 becomes 8152 and a depth of 1
  // becomes 16.
  EXPECT_EQ(fixed->x, (20 + 2048) * 16 / 4);
  EXPECT_EQ(fixed->y, (-10 + 2048) * 16 / 4);
  EXPECT_EQ(fixed->z, 16);
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

TEST_F(Geometry, TheZoneLevelAddsEachZonesShareAndFiltersWithThePrevious) {
  PlantFloats(Ptr<void>(0x4D6D70), {0.5, 0.25});  // keep, take
  const Ptr<MissionHeader> mission = NewBytes(0x80000).As<MissionHeader>();
  CurrentMission = mission;
  // The base level is picked by the zone_base of the ground's draw record, here entry 3.
  mission->zone_base_levels[3] = 2.0f;
  const Ptr<ObjectRecord> object = New<ObjectRecord>(), ground = New<ObjectRecord>();
  object->ground = ground;
  ground->draw_record = New<ObjectDrawRecord>();
  ground->draw_record->zone_base = 3;
  PlantFloats(object->position, {3, 0, 4, 1});
  object->zone_filter = 8.0f;
  // Zone 1 holds the object at distance 5 of radius 10: a share of 0.75. Zone 2 is too far, zone 3
  // off, and entry 0 is never read.
  const Ptr<u8> zones(0x3C9180);
  // Entries are 0x40 bytes apart, with the centre at 0, the active byte at 0x10, the radius at
  // 0x14 and the strength at 0x18.
  const auto zone = [&](i32 i, std::vector<double> centre, u8 active, double radius,
                        double strength) {
    PlantFloats(zones.As<void>(0x40 * i), centre);
    zones[0x40 * i + 0x10] = active;
    PlantFloats(zones.As<void>(0x40 * i + 0x14), {radius, strength});
  };
  // The entries that must not count have strength 100. This one is active and centred on the
  // object, so reading it would raise the result by 25.
  zone(0, {3, 0, 4, 1}, 1, 10, 100);
  zone(1, {0, 0, 0, 1}, 1, 10, 4);
  zone(2, {100, 0, 0, 1}, 1, 10, 100);
  zone(3, {3, 0, 4, 1}, 0, 10, 100);
  UpdateObjectZoneLevel(object);
  // The share of 0.75 is 1 - (5 / 10) squared, not the 0.5 of a linear falloff. The sum is 4 + 5 *
  // 0.25 = 5.25.
  const float expected = 8 * 0.5f + (2 + 0.75f * 4) * 0.25f;
  EXPECT_EQ(HostFloat(object->zone_level), expected);
  // The result is stored as the filter's state too, so a further call would start from 5.25
  // instead of 8.
  EXPECT_EQ(HostFloat(object->zone_filter), expected);
}

}  // namespace
}  // namespace lifted
