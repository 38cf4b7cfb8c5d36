// Each kind of this module started from its entity type's row and taken through one frame of the
// entity tick: its constructor installs its state and update, and the frame runs them without
// stopping the run.
#include "kinds_fixture.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/model.h"

namespace lifted {
namespace {

struct Kind {
  const char* name;
  u32 start;  // the constructor that the type's row names
  u16 model;
  u32 state;
  u32 update;
  const char* reached;  // a callee of its frame, or none to look for
};

// The steps of the walking machine's three tables that a first frame from rest reaches.
constexpr u32 kWalk = 0x18AAC4;
constexpr u32 kByClassEntry = 0x18B92C;
constexpr u32 kByClassMove = 0x18BC2C;

struct ByType : KindsFixture {
  ByType() {
    Stub(SetObjectState, [](Ptr<EntityRecord> e, EntityState handler) {
      if (e->state_handler == handler) return 0;
      e->state_handler = handler;
      e->state_timer = 0;
      return 1;
    });
    StubAllBut(TickMissionEntity, InitWalkingMachine, InitStrafeEntity, InitDrivenEntityKind,
               InitProximityMine, InitMountedTurret, InitMultiPartFlyer, StepEntityEngageState,
               UpdateWalkingMachine, UpdateStationaryWalkingMachine, StepEntityStrafe,
               StepProximityMine, StepMountedTurret, AimMountedTurret, MultiPartFlyerMainState,
               StepSequencedFlight, UpdateWeaponPartMotion, RunWeaponAimRoutine);
    for (u32 n = 0; n < 28; ++n) {
      WalkingStateCases[n] = kWalk;
      WalkingEntryCases[n] = kByClassEntry;
      WalkingMoveCases[n] = kByClassMove;
    }
    object->parts = New<ModelPart>(20);
    object->part_count = 20;
    entity->move_direction = 8;
  }
  const Ptr<EntityRecord> entity = Entity(0);
  const Ptr<ObjectRecord> object = Object(0);
};

TEST_F(ByType, EachKindStartsFromItsTypeAndRunsAFrame) {
  const Kind kinds[] = {
      {"walking machine", InitWalkingMachine.pc, 1, StepEntityEngageState.pc,
       UpdateWalkingMachine.pc, "StepMissionEntity"},
      {"stationary walking machine", InitWalkingMachine.pc, 69, StepEntityEngageState.pc,
       UpdateStationaryWalkingMachine.pc, "StepMissionEntity"},
      {"driven kind", InitDrivenEntityKind.pc, 1, StepEntityEngageState.pc, UpdateWalkingMachine.pc,
       "StepMissionEntity"},
      {"strafer", InitStrafeEntity.pc, 1, StepEntityEngageState.pc, StepEntityStrafe.pc,
       "StepMissionEntity"},
      {"mounted turret", InitMountedTurret.pc, 1, StepMountedTurret.pc, AimMountedTurret.pc,
       nullptr},
      {"proximity mine", InitProximityMine.pc, 1, StepProximityMine.pc, 0, "FindNearestCandidate"},
      {"multi-part flyer", InitMultiPartFlyer.pc, 1, MultiPartFlyerMainState.pc,
       StepSequencedFlight.pc, nullptr},
  };
  for (const Kind& kind : kinds) {
    ForgetStubCalls();
    entity->state_handler = nullptr;
    entity->drive_routine = nullptr;
    entity->action_mode = 0;
    object->model_id = kind.model;
    EntityTypeStateTable[3]->start = EntityState(kind.start);
    EntityTypeStateTable[3]->start.Load()(entity, object, 1);
    EXPECT_EQ(entity->state_handler.Load().pc, kind.state) << kind.name;
    if (kind.update != 0) EXPECT_EQ(entity->drive_routine.Load().pc, kind.update) << kind.name;
    entity->flag_bits = entity->flag_bits | kStateEnabled;
    entity->requests = 0x1234;
    entity->previous_requests = 0;
    EXPECT_EQ(StopTextOf([&] { TickMissionEntity(entity); }), "") << kind.name;
    EXPECT_EQ(entity->state_timer, 1) << kind.name;
    if (kind.reached) {
      EXPECT_THAT(StubCallNames(), testing::Contains(kind.reached)) << kind.name;
    }
    // Every state but the mine's latches the frame's requests at its end.
    if (kind.state != StepProximityMine.pc) {
      EXPECT_EQ(entity->previous_requests, 0x1234) << kind.name;
      EXPECT_EQ(entity->requests, 0) << kind.name;
    }
  }
}

}  // namespace
}  // namespace lifted
