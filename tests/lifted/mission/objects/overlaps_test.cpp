// The out-of-action test by kind, and cylinders that overlap.
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct OutOfAction : GameTest {
  OutOfAction() {
    const u32 table[] = {0x177BC8, 0x177BE0, 0x177BF8, 0x177C1C, 0x190000};
    for (i32 i = 0; i < 5; ++i) ObjectKindTests[i] = table[i];
  }
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
};

TEST_F(OutOfAction, EachKindHasItsOwnTest) {
  EXPECT_EQ(DispatchObjectKind(nullptr), 0);
  object->kind = 0;
  EXPECT_EQ(DispatchObjectKind(object), 0);
  object->flags = 0x4;
  EXPECT_EQ(DispatchObjectKind(object), 1);

  object->kind = 1;
  const Ptr<EntityRecord> entity = New<EntityRecord>();
  object->entity = entity;
  EXPECT_EQ(DispatchObjectKind(object), 1);  // no hit points left
  entity->hit_points = 3;
  EXPECT_EQ(DispatchObjectKind(object), 0);

  object->kind = 2;
  object->player = 1;
  PlayerRecords[1]->ap = 0;
  EXPECT_EQ(DispatchObjectKind(object), 1);
  PlayerRecords[1]->ap = 5;
  EXPECT_EQ(DispatchObjectKind(object), 0);

  object->kind = 3;
  EXPECT_EQ(DispatchObjectKind(object), 0);
  for (const i8 kind : {5, -1, -128}) {
    object->kind = kind;
    EXPECT_EQ(DispatchObjectKind(object), 0);
  }
}

TEST_F(OutOfAction, ATableWordOutsideTheRoutineIsARoutineOfItsOwn) {
  const auto& others =
      Stub(Fn<i32(Ptr<ObjectRecord>)>(0x190000), [](Ptr<ObjectRecord>) { return 7; });
  object->kind = 4;
  EXPECT_EQ(DispatchObjectKind(object), 7);
  EXPECT_EQ(others.size(), 1u);
  ObjectKindTests[4] = 0x177BD0;  // inside, but no known case
  EXPECT_NE(StopTextOf([&] { DispatchObjectKind(object); }), "");
}

struct Cylinders : GameTest {
  Cylinders() {
    CurrentMission = NewBytes(0x100).As<MissionHeader>();
    ObjectPools[2] = pool;
    CurrentMission.Load()->object_counts[2] = 4;
    for (i32 i = 0; i < 4; ++i) {
      pool[i]->radius = 1.0f;
      pool[i]->height = 2.0f;
    }
  }
  const Ptr<ObjectRecord> pool = New<ObjectRecord>(4);
};

TEST_F(Cylinders, TouchingCylindersOverlap) {
  struct Case {
    double bx, by, bz;
    i32 overlap;
  } cases[] = {
      {3, 0, 4, 1},                    // 5 apart, radii 2 and 3
      {3, 0, 4.01, 0}, {0, 10, 0, 1},  // B's top at A's base: 10 - 10
      {0, 10.5, 0, 0},                 // B's top below A's base
      {0, -4, 0, 1},                   // A's top at B's base: 0 - 4
      {0, -4.5, 0, 0},
  };
  const Ptr<Vec4> a = NewVector(0, 0, 0);
  for (const Case& c : cases) {
    const Ptr<Vec4> b = NewVector(c.bx, c.by, c.bz);
    EXPECT_EQ(CylindersOverlap(a, b, 2.0f, 4.0f, 3.0f, 10.0f), c.overlap)
        << c.bx << ", " << c.by << ", " << c.bz;
  }
}

// The horizontal offset is one VU0 subtraction, so a far-apart difference rounds toward zero
// and a pattern that is no number lies as far away as a float can.
TEST_F(Cylinders, TheOffsetIsOneVectorUnitSubtraction) {
  struct Case {
    u32 ax, bx, radius;
    i32 overlap;
  } cases[] = {
      {0x53800000, 0x35800000, 0x537FFFFF, 1},  // 2^40 - 2^-20 is just below 2^40
      {0x7FC00000, 0x00000000, 0x40000000, 0},
  };
  for (const Case& c : cases) {
    const Ptr<Vec4> a = NewVector(0, 0, 0), b = NewVector(0, 0, 0);
    a->x = F32::FromBits(c.ax);
    b->x = F32::FromBits(c.bx);
    EXPECT_EQ(CylindersOverlap(a, b, F32::FromBits(c.radius), 1.0f, 0.0f, 1.0f), c.overlap)
        << std::hex << c.ax;
  }
}

TEST_F(Cylinders, CountingLeavesOutTheGivenSwitchedOffAndOutOfActionOnes) {
  const Ptr<Vec4> base = NewVector(0, 0, 0);
  EXPECT_EQ(CountObjectsInCylinder(base, pool, 1.0f, 1.0f), 3);
  pool[1]->flags = 0x2;
  pool[2]->flags = 0x4;
  pool[3]->position->x = 2.5f;  // 2.5 apart, radii 1 and 1
  EXPECT_EQ(CountObjectsInCylinder(base, nullptr, 1.0f, 1.0f), 1);

  MachineCount = 2;
  PlayerRecords[0]->object = New<ObjectRecord>();
  PlayerRecords[0]->object.Load()->flags = 0x6;  // a machine's flags are not tested
  PlayerRecords[0]->ap = 1;
  PlayerRecords[1]->object = New<ObjectRecord>();
  PlayerRecords[1]->ap = 0;
  EXPECT_EQ(CountObjectsInCylinder(base, nullptr, 1.0f, 1.0f), 2);
  EXPECT_EQ(CountObjectsInCylinder(base, PlayerRecords[0]->object, 1.0f, 1.0f), 1);
  CurrentMission.Load()->object_counts[2] = 0;
  MachineCount = 0;
  EXPECT_EQ(CountObjectsInCylinder(base, nullptr, 1.0f, 1.0f), 0);
}

}  // namespace
}  // namespace lifted
