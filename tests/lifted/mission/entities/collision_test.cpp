// An entity's object placed against objects and the area, or moved with push-out.
#include "entity_fixture.h"
#include "lifted/collision/queries/routines.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Four stubbed queries stand in for the collision code. The object queries write x and z as 1 and
// the area queries as 2, so a placed point shows which kind of query supplied it. The stubs read
// the hits and heights from the members at call time, so a test can change the answers between two
// calls.
struct Probes : EntityFixture {
  Probes() {
    Stub(FindHitObjectAt, [this](Ptr<ObjectRecord>, Ptr<Vec4>, Ptr<Vec4> out, F32, F32) {
      PlantFloats(out, {1, object_y, 1, 1});
      return object_hit;
    });
    Stub(FindHitObjectAtB, [this](Ptr<ObjectRecord>, Ptr<Vec4>, Ptr<Vec4> out, F32, F32) {
      PlantFloats(out, {1, object_y, 1, 1});
      return object_hit;
    });
    Stub(CollideWithAreaObjects, [this](Ptr<ObjectRecord>, Ptr<Vec4>, Ptr<Vec4> out, F32, F32) {
      PlantFloats(out, {2, area_y, 2, 1});
      return area_hit;
    });
    Stub(ProbeCeilingOnAreaObjects, [this](Ptr<ObjectRecord>, Ptr<Vec4>, Ptr<Vec4> out, F32, F32) {
      PlantFloats(out, {2, area_y, 2, 1});
      return area_hit;
    });
  }
  // Runs one of the two placements on the proposed point (5, 6, 7), returns the placed point and
  // leaves the returned object in result. The level reaches only the second placement.
  std::vector<float> Place(bool second, double level = 100) {
    const Ptr<Vec4> placed = NewVector(0, 0, 0, 0);
    result = second ? CollideEntityAtPositionB(Entity(0), Object(0), proposed, placed,
                                               GuestFloat(4.0), GuestFloat(1.0), GuestFloat(level))
                    : CollideEntityAtPosition(Entity(0), Object(0), proposed, placed,
                                              GuestFloat(4.0), GuestFloat(1.0));
    return HostFloats(placed);
  }
  const Ptr<Vec4> proposed = NewVector(5, 6, 7, 1);
  Ptr<ObjectRecord> object_hit = nullptr, area_hit = nullptr, result = nullptr;
  double object_y = 0, area_y = 0;
};

TEST_F(Probes, TheFirstKeepsTheLowerAnswerAndTheSecondTheHigher) {
  object_hit = Object(1);
  area_hit = Object(2);
  object_y = 3;
  area_y = 2;
  // Object height 3 against area height 2: the first placement takes 2 and returns the area's
  // object, the second takes 3 and returns the other.
  EXPECT_THAT(Place(false), ElementsAre(2, 2, 2, 1));
  EXPECT_EQ(result, Object(2));
  EXPECT_THAT(Place(true), ElementsAre(1, 3, 1, 1));
  EXPECT_EQ(result, Object(1));
  area_y = 3;  // a tie: the object's for the first, the area's for the second
  EXPECT_THAT(Place(false), ElementsAre(1, 3, 1, 1));
  EXPECT_EQ(result, Object(1));
  EXPECT_THAT(Place(true), ElementsAre(2, 3, 2, 1));
  EXPECT_EQ(result, Object(2));
}

TEST_F(Probes, WithoutContactTheFirstKeepsThePointAndTheSecondLowersIt) {
  EXPECT_THAT(Place(false), ElementsAre(5, 6, 7, 1));
  EXPECT_EQ(result, nullptr);
  // The y of 2 is the proposed 6 less the 4.0 that Place passes; x and z stay as proposed.
  EXPECT_THAT(Place(true), ElementsAre(5, 2, 7, 1));
  area_hit = Object(2);
  Object(0)->position->y = GuestFloat(50.0);
  EXPECT_THAT(Place(true, 10), ElementsAre(5, 2, 7, 1));  // level above the object: no area test
  EXPECT_EQ(result, nullptr);
}

TEST_F(Probes, AnExemptObjectAsksNothing) {
  object_hit = Object(1);
  // The exemptions are set one at a time, so each must be enough alone: flag 0x2 on the object, or
  // kMovesWithoutCollision on its entity.
  for (const bool by_flag : {true, false}) {
    Object(0)->flags = by_flag ? 0x2 : 0;
    Entity(0)->flag_bits = by_flag ? 0 : kMovesWithoutCollision;
    ForgetStubCalls();
    EXPECT_THAT(Place(false), ElementsAre(5, 6, 7, 1));
    EXPECT_THAT(Place(true), ElementsAre(5, 2, 7, 1));
    EXPECT_THAT(StubCallNames(), IsEmpty());
  }
  // The last pass of the loop leaves the entity's exemption set, and the move below relies on it.
  // The exempt move flattens the step in place, y 9 to 0 and w 5 to 1, then adds it: 5 + 1, 6 + 0,
  // 7 + 2.
  const Ptr<Vec4> step = NewVector(1, 9, 2, 5);
  const Ptr<Vec4> moved = NewVector(0, 0, 0, 0);
  EXPECT_EQ(
      MoveEntityObjectPushOut(Object(0), proposed, step, moved, GuestFloat(1.0), GuestFloat(4.0)),
      0);
  EXPECT_THAT(HostFloats(step), ElementsAre(1, 0, 2, 1));
  EXPECT_THAT(HostFloats(moved), ElementsAre(6, 6, 9, 1));
  EXPECT_THAT(StubCallNames(), IsEmpty());
}

TEST_F(Probes, APushOutReportsOnlyWhetherItMetAnObject) {
  Ptr<ObjectRecord> met = Object(2);
  // The stub captures met by reference, so setting it to null later changes the answer without a
  // new stub.
  Stub(FindHitObjectPushOut,
       [&](Ptr<ObjectRecord>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, F32, F32) { return met; });
  const Ptr<Vec4> step = NewVector(1, 9, 2, 5);
  EXPECT_EQ(
      MoveEntityObjectPushOut(Object(0), proposed, step, step, GuestFloat(1.0), GuestFloat(4.0)),
      1);
  met = nullptr;
  EXPECT_EQ(
      MoveEntityObjectPushOut(Object(0), proposed, step, step, GuestFloat(1.0), GuestFloat(4.0)),
      0);
  // The stub writes nothing, and step was passed as both the step and the output. Its unchanged
  // values show that the routine itself does not flatten the step on this path, unlike the exempt
  // one.
  EXPECT_THAT(HostFloats(step), ElementsAre(1, 9, 2, 5));
}

}  // namespace
}  // namespace lifted
