// The locked target's movement over a frame, as each kind that keeps a lock forms it.
#include <functional>

#include "entity_fixture.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// The entity has kept Object(1) locked; it is found again, its centre having moved from
// (2^-20, 0, 1) to (2^40, a pattern that is no number, 3).
struct TargetMovement : EntityFixture {
  TargetMovement() {
    StubPending();
    Stub(DispatchObjectKind);
    Stub(RandomNext);
    Stub(ResolveTargetRef);
    Stub(SpawnEntityEffectId);
    Stub(PlaySoundEffectAtHeld);
    Stub(GetObjectCenter, [this](Ptr<Vec4> centre, Ptr<ObjectRecord> o) {
      PlantFloats(centre, {0x1p40, 0, 3, 5});
      if (o == Object(1)) centre->y = F32::FromBits(0x7FC00000);
    });
    Stub(FindBestObjectByScore,
         [this](Ptr<Vec4>, Ptr<F32>, Ptr<ObjectRecord>, u32, Ptr<ObjectRecord>, Ptr<ObjectRecord>,
                u32, F32, F32, F32) { return Object(1); });
    Stub(MoveHoverEntity);
    Stub(UpdateHoverFeedback);
    Stub(UpdateWeaponPartMotion);
    Stub(PredictIntercept);
    Stub(DirectionToPitchYaw);
    Stub(WrapAngleDifference);
    Stub(FloatArcTangent2);
    Stub(CheckFireEnvelope);
    Stub(CheckLineOfSight);
    Stub(RequestTurretTurn);
    entity->chosen_target = Object(1);
    entity->locked_target = Object(1);
    PlantFloats(entity->last_target_centre, {0x1p-20, 0, 1, 0});
  }
  const Ptr<EntityRecord> entity = Entity(0);
};

// One VU0 subtraction rounds 2^40 - 2^-20 toward zero in single precision and takes the pattern
// for the largest float; three FPU subtractions round it from the exact result and take it for 0.
TEST_F(TargetMovement, EachKindSubtractsAsItsOwnCodeDoes) {
  const u32 vu0[] = {0x537FFFFF, 0x7F7FFFFF, 0x40000000, 0x40A00000};
  const u32 fpu[] = {0x53800000, 0x00000000, 0x40000000, 0x40A00000};
  struct Case {
    const char* kind;
    std::function<void()> step;
    const u32* movement;
  } cases[] = {
      {"turret", [&] { TrackTurretTarget(entity, Object(0)); }, vu0},
      {"gun pod", [&] { StepGunPodDecision(entity, Object(0)); }, vu0},
      {"hunter", [&] { StepHunterDecision(entity, Object(0)); }, vu0},
      {"hover", [&] { StepHoverDecision(entity, Object(0)); }, fpu},
      {"two-stage hunter", [&] { StepTwoStageHunterDecision(entity, Object(0)); }, fpu},
  };
  for (const Case& c : cases) {
    PlantFloats(entity->last_target_centre, {0x1p-20, 0, 1, 0});
    c.step();
    const u32* m = c.movement;
    EXPECT_THAT(FloatBits(entity->target_displacement), ElementsAre(m[0], m[1], m[2], m[3]))
        << c.kind;
    EXPECT_EQ(entity->locked_target, Object(1)) << c.kind;
  }
}

}  // namespace
}  // namespace lifted
