// The line of sight between two objects, with its random aim asserted.
#include <cmath>
#include <vector>

#include "lifted/collision/pass/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/collision.h"
#include "lifted/records/mission.h"
#include "lifted/records/tables.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::IsEmpty;

struct LineOfSight : GameTest {
  LineOfSight() {
    CurrentMission = NewBytes(0x100).As<MissionHeader>();
    ObjectPools[2] = pool;
    CurrentMission.Load()->object_counts[2] = 3;
    shooter->position->Set(0.0f, 0.0f, 0.0f, 1.0f);
    target->position->Set(0.0f, 0.0f, 10.0f, 1.0f);
    for (i32 i = 0; i < 3; ++i) {
      pool[i]->radius = GuestFloat(i + 1);
      pool[i]->height = 5.0f;
    }
    // Steps 0x123 and 0x456, and a quarter turn on for their cosines.
    SineTable[0x123] = 0.5f;
    SineTable[0x123 + 1024] = 0.75f;
    SineTable[0x456] = 0.25f;
    SineTable[0x456 + 1024] = -1.0f;
    Stub(RandomNext, [this] { return draws[draw_count++]; });
    casts = &Stub(CastSegment, [this](Ptr<Vec4>, Ptr<Vec4> end, Ptr<Vec4>) {
      cast_end = HostFloats(end);
      QueryWork()->hit_object = mesh_hit;
      return mesh_hit ? 1 : 0;
    });
    tests = &Stub(TestSegmentAgainstObject,
                  [this](Ptr<Vec4> reference, Ptr<Vec4>, Ptr<Vec4>, F32, F32, F32) {
                    if (reference == pool[blocking]->position) QueryWork()->hit = 1;
                  });
  }
  const Ptr<ObjectRecord> pool = New<ObjectRecord>(3);
  const Ptr<ObjectRecord> shooter = New<ObjectRecord>();
  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  i32 draws[2] = {0x7000F123, 0x456};
  i32 draw_count = 0;
  Ptr<ObjectRecord> mesh_hit = nullptr;
  i32 blocking = -1;
  std::vector<float> cast_end;
  const Calls<Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>>* casts;
  const Calls<Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, F32, F32, F32>* tests;
};

// The displacement is one VU0 addition: a tiny offset from a magnitude far larger rounds toward
// zero in single precision, and a pattern that is no number counts as the largest float.
TEST_F(LineOfSight, TheDisplacementIsOneVectorUnitAddition) {
  Stub(GetObjectCenter, [this](Ptr<Vec4> centre, Ptr<ObjectRecord> o) {
    PlantFloats(centre, {o == target ? 0x1p40 : 0.0, 0, 3, 5});
    if (o == target) centre->y = F32::FromBits(0x7FC00000);
  });
  std::vector<u32> aimed_at;
  Stub(CastSegment, [&](Ptr<Vec4>, Ptr<Vec4> end, Ptr<Vec4>) {
    aimed_at = FloatBits(end);
    return 0;
  });
  CheckLineOfSight(shooter, target, GuestFloat(-0x1p-18));  // (0.1875, 0.5, -0.75) of it
  EXPECT_THAT(aimed_at, ElementsAre(0x537FFFFFu, 0x7F7FFFFEu, 0x4040000Cu, 0x40A00000u));
}

TEST_F(LineOfSight, TheAimIsDisplacedByTwoDrawsAndEveryPoolObjectIsTested) {
  EXPECT_EQ(CheckLineOfSight(shooter, target, 4.0f), 0);
  EXPECT_EQ(draw_count, 2);
  // 4 cos e sin a, 4 sin e, 4 cos e cos a with sin e 0.5, cos e 0.75, sin a 0.25, cos a -1.
  EXPECT_THAT(cast_end, ElementsAre(0.75f, 2.0f, 10.0f - 3.0f, 1.0f));
  ASSERT_EQ(tests->size(), 3u);
  // A unit direction, each radius grown by 1, and the segment's length.
  const auto& [reference, start, direction, radius, height, length] = tests->at(1);
  EXPECT_EQ(reference, pool[1]->position);
  EXPECT_EQ(HostFloat(radius), 3.0f);
  EXPECT_EQ(HostFloat(height), 5.0f);
  EXPECT_NEAR(HostFloat(length), std::sqrt(0.75 * 0.75 + 4 + 49), 1e-5);
  EXPECT_NEAR(HostFloat(direction->y), 2 / std::sqrt(0.75 * 0.75 + 4 + 49), 1e-6);
}

TEST_F(LineOfSight, AMeshInTheWayBlocksUnlessItIsOneOfTheTwo) {
  mesh_hit = pool[0];
  EXPECT_EQ(CheckLineOfSight(shooter, target, 0.0f), 1);
  EXPECT_THAT(*tests, IsEmpty());
  draw_count = 0;
  mesh_hit = target;
  blocking = 2;
  EXPECT_EQ(CheckLineOfSight(shooter, target, 0.0f), 2);
  EXPECT_EQ(draw_count, 2);  // a spread of 0 still draws
  EXPECT_THAT(cast_end, ElementsAre(0, 0, 10, 1));
}

TEST_F(LineOfSight, NoPairIsBlockedAndDrawsNothing) {
  EXPECT_EQ(CheckLineOfSight(nullptr, target, 1.0f), 1);
  EXPECT_EQ(CheckLineOfSight(shooter, nullptr, 1.0f), 1);
  EXPECT_EQ(draw_count, 0);
  EXPECT_THAT(*casts, IsEmpty());
}

TEST_F(LineOfSight, SwitchedOffAndLeftOutObjectsNeverBlock) {
  const Ptr<Vec4> point = NewVector(1, 2, 3);
  pool[0]->flags = 0x2;
  pool[2]->flags = 0x4;
  blocking = 0;
  EXPECT_EQ(SegmentBlockedByOthers(pool + 1, point, point, 0.0f), 0);
  EXPECT_THAT(*tests, IsEmpty());
  pool[0]->flags = 0;
  EXPECT_EQ(SegmentBlockedByOthers(nullptr, point, point, 0.5f), 1);
  // A segment of no length keeps a zero direction; the first hit ends the search.
  ASSERT_EQ(tests->size(), 1u);
  EXPECT_THAT(HostFloats(std::get<2>(tests->at(0)), 3), ElementsAre(0, 0, 0));
  EXPECT_EQ(HostFloat(std::get<3>(tests->at(0))), 1.5f);
  CurrentMission.Load()->object_counts[2] = 0;
  EXPECT_EQ(SegmentBlockedByObjects(point, point, nullptr, nullptr, 0.0f), 0);
}

}  // namespace
}  // namespace lifted
