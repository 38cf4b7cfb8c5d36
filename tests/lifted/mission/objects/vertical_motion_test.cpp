// An entity's vertical motion: the four probes and the contacts they choose, landing, stepping
// down, falling, the ceiling, the fit test, the damaging ground, gravity and the pin.
#include <optional>

#include "lifted/collision/queries/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/object.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

constexpr u64 kLandingBits = u64{3} << 56;

using Probe = Fn<Ptr<ObjectRecord>(Ptr<ObjectRecord>, Ptr<Vec4>, Ptr<Vec4>, F32, F32)>;

class VerticalMotion : public GameTest {
 protected:
  VerticalMotion() {
    // inset, no ceiling, ceiling clearance, the two floor probes' heights, fit clearance,
    // landing lift, no floor
    PlantFloats(Ptr<void>(0x4D7750), {1, -10000, 2, 50, 60, 4, 0.25, 9999});
    object->spawn_parameters = spawn;
    object->radius = 6.0f;
    object->height = 20.0f;
    PlantFloats(object->position, {3, 100, 5, 1});
    PlantFloats(entity->tick_position, {7, 80, 9, 1});
    entity->vertical_pull = 0.5f;
    entity->unk138 = 8.0f;
    spawn->step_height = 3.0f;
    for (const auto& [probe, which] :
         {std::pair{Probe(ProbeCeilingOnAreaObjects.pc), 0},
          std::pair{Probe(FindHitObjectAtB.pc), 1}, std::pair{Probe(FindHitObjectAt.pc), 2},
          std::pair{Probe(CollideWithAreaObjects.pc), 3}}) {
      Stub(probe, [this, which](Ptr<ObjectRecord> own, Ptr<Vec4> query, Ptr<Vec4> found, F32 height,
                                F32 radius) {
        EXPECT_EQ(own, object);
        probes.push_back({which, HostFloat(query->y), HostFloat(height), HostFloat(radius)});
        if (!surfaces[which]) return Ptr<ObjectRecord>();
        MoveQuad(found, query);
        found->y = GuestFloat(*surfaces[which]);
        return other;
      });
    }
  }

  void Speed(double v) { entity->velocity->y = GuestFloat(v); }
  float Y() const { return HostFloat(object->position->y); }
  u64 Landing() const { return (entity->flag_bits & kLandingBits) >> 56; }

  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<ObjectRecord> other = New<ObjectRecord>();
  const Ptr<SpawnParameters> spawn = NewBytes(0x40).As<SpawnParameters>();
  std::optional<double> surfaces[4];  // ceiling by mesh, ceiling by hit, floor by hit, by mesh
  struct ProbeCall {
    i32 which;
    float query_y, height, radius;
    bool operator==(const ProbeCall&) const = default;
  };
  std::vector<ProbeCall> probes;
};

TEST_F(VerticalMotion, WithTheProbesOffTheObjectOnlyMovesByItsSpeed) {
  for (const bool by_object : {true, false}) {
    object->flags = by_object ? ObjectRecord::kSwitchedOff : 0;
    entity->flag_bits = by_object ? kLandingBits : (u64{1} << 59 | kLandingBits);
    surfaces[2] = 101.0;
    PlantFloats(object->position, {3, 100, 5, 1});
    Speed(2);
    StepEntityVerticalMotion(entity, object);
    EXPECT_THAT(probes, IsEmpty());
    EXPECT_EQ(Y(), 102);
    EXPECT_EQ(entity->level_height, GuestFloat(9999));
    EXPECT_EQ(Landing(), 0u);
    EXPECT_EQ(object->flags & 0x80, 0x80);
    EXPECT_EQ(entity->velocity->y, GuestFloat(2.5));  // gravity still applies
  }
}

TEST_F(VerticalMotion, TheProbesLookFromAQuarterOfTheHeightUpWithTheInsetRadius) {
  StepEntityVerticalMotion(entity, object);
  EXPECT_THAT(probes, ElementsAre(ProbeCall{0, 95, 20, 5}, ProbeCall{1, 95, 20, 5},
                                  ProbeCall{2, 95, 50, 5}, ProbeCall{3, 95, 60, 5}));
}

TEST_F(VerticalMotion, AFloorLandsSteppedOntoOrReachedObjectsAndLetsOthersFall) {
  struct Case {
    double speed, floor;
    float y;
    u64 landing;
    double speed_after;
  };
  const Case cases[] = {
      {-1, 99, 98.75f, 1, 0.5},       // at or above the base: lands even while rising
      {0, 102, 101.75f, 1, 0.5},      // within the step height
      {-0.25, 102, 99.75f, 0, 0.25},  // rising: the step height counts as 0
      {5, 103, 102.75f, 2, 0.5},      // reached this frame, faster than half a unit
      {0.5, 100.5, 100.25f, 1, 0.5}, {1, 110, 101, 0, 1.5},  // falls
      {7.75, 120, 107.75f, 0, 8},  // and gravity stops at the largest speed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floor);
    PlantFloats(object->position, {3, 100, 5, 1});
    entity->flag_bits = kLandingBits;
    Speed(c.speed);
    surfaces[3] = c.floor;
    StepEntityVerticalMotion(entity, object);
    EXPECT_EQ(Y(), c.y);
    EXPECT_EQ(Landing(), c.landing);
    EXPECT_EQ(entity->velocity->y, GuestFloat(c.speed_after));
    EXPECT_EQ(entity->level_height, GuestFloat(c.floor));
    EXPECT_EQ(object->flags & 0x80, 0x80);
  }
  entity->flag_bits = u64{1} << 58;  // the floor clears the mark instead
  object->flags = 0x80;
  StepEntityVerticalMotion(entity, object);
  EXPECT_EQ(object->flags & 0x80, 0);
}

TEST_F(VerticalMotion, OfTwoContactsTheHigherFloorAndTheLowerCeilingCount) {
  surfaces[2] = 130.0;  // by hit
  surfaces[3] = 125.0;  // by mesh: higher
  StepEntityVerticalMotion(entity, object);
  EXPECT_EQ(entity->level_height, GuestFloat(125));
  surfaces[2] = 125.0;  // equal: the hit's
  surfaces[3] = 125.0;
  StepEntityVerticalMotion(entity, object);
  EXPECT_EQ(entity->level_height, GuestFloat(125));

  // Ceiling limits: by mesh 70 and by hit 75 give 77; the top at 80 - 20 = 60 passes it.
  PlantFloats(object->position, {3, 80, 5, 1});
  surfaces[0] = 70.0;
  surfaces[1] = 75.0;
  surfaces[3] = 200.0;
  surfaces[2].reset();
  Speed(-3);
  StepEntityVerticalMotion(entity, object);
  EXPECT_EQ(Y(), 97);  // held at 77 + 20, its rise stopped
  EXPECT_EQ(entity->velocity->y, GuestFloat(0.5));
  surfaces[1].reset();  // only the mesh's: 72
  PlantFloats(object->position, {3, 80, 5, 1});
  Speed(-3);
  StepEntityVerticalMotion(entity, object);
  EXPECT_EQ(Y(), 92);
}

TEST_F(VerticalMotion, AnObjectThatDoesNotFitGoesBackToWhereTheFrameBegan) {
  entity->flag_bits = u64{1} << 56;
  surfaces[0] = 76.0;   // limit 78
  surfaces[3] = 102.0;  // 24 apart: not more than the height and the clearance
  Speed(1);
  StepEntityVerticalMotion(entity, object);
  EXPECT_EQ(HostFloats(object->position), (std::vector<float>{7, 80, 9, 1}));
  EXPECT_EQ(Landing(), 1u);
  EXPECT_EQ(entity->velocity->y, GuestFloat(1.5));
  surfaces[3] = 102.5;  // 24.5 apart: fits, and steps down onto it
  PlantFloats(object->position, {3, 100, 5, 1});
  StepEntityVerticalMotion(entity, object);
  EXPECT_EQ(Y(), 102.25);
}

TEST_F(VerticalMotion, ADamagingGroundHurtsWhileTheObjectIsBelowItAndOnlyWithTheGroundProbe) {
  const Ptr<DamageRecord> hit(0x4D95B8);
  const auto& hits = Stub(ApplyObjectHit);
  F32 ground = 90.0f;
  const auto& grounds = Stub(FindGroundHeight, [&](Ptr<ObjectRecord>, Ptr<Vec4>, F32) {
    object->contact_ground_type = 5;
    return ground;
  });
  StepEntityVerticalMotion(entity, object);
  EXPECT_THAT(grounds, IsEmpty());

  entity->flag_bits = u64{1} << 60;
  StepEntityVerticalMotion(entity, object);
  EXPECT_THAT(grounds,
              ElementsAre(FieldsAre(object, Ptr<Vec4>(&object->position), GuestFloat(-20))));
  EXPECT_THAT(hits, ElementsAre(FieldsAre(entity, hit, Ptr<Vec4>(0x4CA2F0),
                                          Ptr<Vec4>(&object->position), 0, 0)));
  EXPECT_EQ(entity->ground_height, GuestFloat(90));
  ground = 150.0f;  // not below it
  StepEntityVerticalMotion(entity, object);
  EXPECT_EQ(hits.size(), 1u);
  EXPECT_EQ(entity->ground_height, GuestFloat(150));
}

TEST_F(VerticalMotion, ThePinWinsOverEverything) {
  entity->more_flag_bits = u64{1} << 37;
  entity->reference_point->y = 42.0f;
  surfaces[3] = 101.0;
  Speed(5);
  StepEntityVerticalMotion(entity, object);
  EXPECT_EQ(Y(), 42);
  EXPECT_EQ(entity->velocity->y, GuestFloat(0));
}

}  // namespace
}  // namespace lifted
