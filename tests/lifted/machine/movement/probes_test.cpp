// The ground, standing and move probes over stubbed collision queries.

#include "lifted/collision/queries/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/records/machine.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using V = std::vector<float>;

// One call seen by a stubbed query, copied to host values when the call is made, so a later change
// to the guest vectors does not alter what the test compares. `who` holds an object's address or a
// player number, depending on the query that was called.
struct Query {
  u32 who;
  V probe;
  float height, radius;
};

// Gives the machine's radius and the tuning values different numbers, so that an expected result
// shows which values went into it. Y grows downward in these tests: adding to a height moves it
// below the point, and of two surfaces the one with the smaller y is higher.
class Probes : public GameTest {
 public:
  Probes() {
    machine->player = 2;
    machine->object = object;
    machine->radius = GuestFloat(3);
    PlantFloats(machine->position, {1, 50, 2, 1});
    PlantFloats(machine->rotation, {0, 0.5, 0, 0});
    GroundQueryHeight = GuestFloat(6);
    NoGroundDrop = GuestFloat(40);
    StandingRadiusMargin = GuestFloat(0.5);
    StandingQueryHeight = GuestFloat(10);
    MachineTopMargin = GuestFloat(0.25);
    MoveRadiusMargin = GuestFloat(1);
    MoveQueryHeight = GuestFloat(4);
    MoveMachineQueryHeight = GuestFloat(7);
    // Entries 0, 5, 10 and 15 form the diagonal and are the ones divisible by 5, so the comparison
    // gives 1 there and 0 elsewhere.
    for (i32 i = 0; i < 16; ++i) IdentityMatrix->rows[i / 4]->lanes[i % 4] = GuestFloat(i % 5 == 0);
  }

  // A query that answers `hit` and puts the result's y at `y`.
  template <class R>
  auto Answer(std::vector<Query>& log, R hit, double y) {
    // The log is captured by reference and must outlive the stub, while `hit` and `y` are copied.
    // The `auto` parameter lets one lambda replace queries that take an object and queries that
    // take a player number.
    return [&log, hit, y](auto who, Ptr<Vec4> probe, Ptr<Vec4> result, F32 height, F32 radius) {
      log.push_back(
          {static_cast<u32>(ToWord(who)), HostFloats(probe), HostFloat(height), HostFloat(radius)});
      // The whole probe is copied first, so x, z and w of the result stay the probe's and y alone
      // is replaced.
      MoveQuad(result, probe);
      result->y = GuestFloat(y);
      return hit;
    };
  }
  static u32 ToWord(i32 player) { return static_cast<u32>(player); }
  static u32 ToWord(Ptr<ObjectRecord> object) { return object.address; }

  Ptr<MachineRecord> machine = PlayerRecords[0];
  Ptr<ObjectRecord> object = New<ObjectRecord>();
  Ptr<Vec4> point = NewVector(4, 60, 8);
  std::vector<Query> area, others;
};

TEST_F(Probes, TheGroundIsWhatTheGroundQueryMeetsElseFarBelowThePoint) {
  Ptr<ObjectRecord> contact = object;
  Stub(ResolveGroundContact,
       [&](Ptr<ObjectRecord> o, Ptr<Vec4> probe, Ptr<Vec4> result, F32 h, F32 r) {
         area.push_back({o.address, HostFloats(probe), HostFloat(h), HostFloat(r)});
         result->y = GuestFloat(75);
         return contact;
       });
  // The offset is added before the query, so the point at 60 is probed at 60 - 8 = 52, with the
  // machine's full radius of 3.
  EXPECT_EQ(HostFloat(ProbeGroundHeight(machine, point, GuestFloat(-8))), 75.0f);
  EXPECT_THAT(area, ElementsAre(FieldsAre(object.address, V{4, 52, 8, 1}, 6.0f, 3.0f)));
  contact = nullptr;
  // The stub writes 75 on a miss too, so the returned object decides, not the result vector. The
  // fallback is 60 + 40 = 100, measured from the point without the offset.
  EXPECT_EQ(HostFloat(ProbeGroundHeight(machine, point, GuestFloat(-8))), 100.0f);
}

TEST_F(Probes, StandingOnNothingLeavesTheMachineUncarried) {
  Stub(CollideWithAreaObjects, Answer(area, Ptr<ObjectRecord>(nullptr), 33));
  Stub(FindHitObjectAtForPlayer, Answer(others, Ptr<ObjectRecord>(nullptr), 44));
  // A carrier left from before has to be cleared. Without one, the carrier vectors take the
  // machine's own position and rotation, and the matrix becomes the identity.
  machine->carrier = New<ObjectRecord>();
  // Both queries miss, so their 33 and 44 are ignored and the answer is the probed height plus the
  // query height: 60 + 1 + 10 = 71. The margin shrinks the radius from 3 to 2.5.
  EXPECT_EQ(HostFloat(ProbeStandingSurface(machine, point, GuestFloat(1))), 71.0f);
  EXPECT_THAT(area, ElementsAre(FieldsAre(object.address, V{4, 61, 8, 1}, 10.0f, 2.5f)));
  EXPECT_THAT(others, ElementsAre(FieldsAre(2u, V{4, 61, 8, 1}, 10.0f, 2.5f)));
  EXPECT_EQ(machine->carrier, nullptr);
  EXPECT_THAT(HostFloats(machine->carrier_position), ElementsAre(1, 50, 2, 1));
  EXPECT_THAT(HostFloats(machine->carrier_rotation), ElementsAre(0, 0.5, 0, 0));
  EXPECT_THAT(HostFloats(machine->carrier_matrix, 16),
              ElementsAre(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
}

TEST_F(Probes, AnAreaObjectCarriesTheMachineUnlessAnotherMachineIsHigher) {
  const Ptr<ObjectRecord> ground = New<ObjectRecord>();
  object->ground = ground;
  PlantFloats(ground->position, {7, 8, 9, 1});
  PlantFloats(ground->angles, {0.25, 0, 0, 0});
  for (i32 i = 0; i < 16; ++i) ground->matrix->rows[i / 4]->lanes[i % 4] = GuestFloat(i + 1);
  const Ptr<ObjectRecord> other = New<ObjectRecord>();
  // Less the margin this is 69.75, a larger y than the area's 66, so the area wins the first
  // round.
  double machine_y = 70;
  Stub(CollideWithAreaObjects, Answer(area, object, 66));
  Stub(FindHitObjectAtForPlayer, [&](i32, Ptr<Vec4>, Ptr<Vec4> result, F32, F32) {
    result->y = GuestFloat(machine_y);
    return other;
  });

  // The other machine's top, less the margin, lies below the area's surface.
  EXPECT_EQ(HostFloat(ProbeStandingSurface(machine, point, GuestFloat(0))), 66.0f);
  // The carrier is the `ground` of the object that was hit, not that object itself, and the
  // carrier's position, angles and matrix are copied from it.
  EXPECT_EQ(machine->carrier, ground);
  EXPECT_THAT(HostFloats(machine->carrier_position), ElementsAre(7, 8, 9, 1));
  EXPECT_THAT(HostFloats(machine->carrier_rotation), ElementsAre(0.25, 0, 0, 0));
  EXPECT_EQ(HostFloats(machine->carrier_matrix, 16), HostFloats(ground->matrix, 16));
  EXPECT_EQ(object->ground_type, 0);

  // Now it is higher: the machine stands on it, carried by nothing.
  machine_y = 65;
  // 65 - 0.25 = 64.75 is now the smaller y. The type 11 is written to the machine's own object,
  // and the carrier fields go back to the machine's own values.
  EXPECT_EQ(HostFloat(ProbeStandingSurface(machine, point, GuestFloat(0))), 64.75f);
  EXPECT_EQ(object->ground_type, 11);
  EXPECT_EQ(machine->carrier, nullptr);
  EXPECT_THAT(HostFloats(machine->carrier_position), ElementsAre(1, 50, 2, 1));

  // Never above the probe.
  machine_y = 50;
  // 50 - 0.25 = 49.75 would be above the probe at 60, so the result is held at 60.
  EXPECT_EQ(HostFloat(ProbeStandingSurface(machine, point, GuestFloat(0))), 60.0f);

  // An area hit for an object in no area.
  object->ground = nullptr;
  machine_y = 90;
  // The surface height still counts without a `ground`; only the carrying is dropped.
  EXPECT_EQ(HostFloat(ProbeStandingSurface(machine, point, GuestFloat(0))), 66.0f);
  EXPECT_EQ(machine->carrier, nullptr);
}

TEST_F(Probes, TheMovePointComesBackNoLowerThanItWentIn) {
  Ptr<ObjectRecord> area_hit = nullptr, other = nullptr;
  double area_y = 55, other_y = 58;
  Stub(ProbeCeilingOnAreaObjects,
       [&](Ptr<ObjectRecord> o, Ptr<Vec4> p, Ptr<Vec4> result, F32 h, F32 r) {
         area.push_back({o.address, HostFloats(p), HostFloat(h), HostFloat(r)});
         result->Set(GuestFloat(5), GuestFloat(area_y), GuestFloat(9), GuestFloat(1));
         return area_hit;
       });
  Stub(FindHitObjectAtBForPlayer, [&](i32 who, Ptr<Vec4> p, Ptr<Vec4> result, F32 h, F32 r) {
    others.push_back({static_cast<u32>(who), HostFloats(p), HostFloat(h), HostFloat(r)});
    result->y = GuestFloat(other_y);
    return other;
  });
  const Ptr<Vec4> corrected = New<Vec4>();

  // Nothing met: the point, raised by the machine query's height.
  EXPECT_EQ(HostFloat(ResolveMovePosition(corrected, machine, point)), -3.0f);
  // Both hits are null, so x and z stay the point's and y is 60 - 7 = 53. The return value is the
  // machine's y minus the corrected y: 50 - 53 = -3.
  EXPECT_THAT(HostFloats(corrected), ElementsAre(4, 53, 8, 1));
  EXPECT_THAT(area, ElementsAre(FieldsAre(object.address, V{4, 60, 8, 1}, 4.0f, 2.0f)));
  // The second query starts from the vector the first one wrote, even though the first returned
  // null.
  EXPECT_THAT(others, ElementsAre(FieldsAre(2u, V{5, 55, 9, 1}, 7.0f, 2.0f)));

  // An area object, and another machine's point lower down.
  area_hit = object;
  other = New<ObjectRecord>();
  EXPECT_EQ(HostFloat(ResolveMovePosition(corrected, machine, point)), -8.0f);
  // X and z come from the area query and y is the larger of 55 and 58, so the lower point wins.
  EXPECT_THAT(HostFloats(corrected), ElementsAre(5, 58, 9, 1));

  // Limited to the point's own y.
  area_y = 62;
  other_y = 64;
  EXPECT_EQ(HostFloat(ResolveMovePosition(corrected, machine, point)), -10.0f);
  EXPECT_THAT(HostFloats(corrected), ElementsAre(5, 60, 9, 1));
}

}  // namespace
}  // namespace lifted
