// The battle logic of a versus frame, which the hold counter stops.
#include "lifted/effects/areas/routines.h"
#include "lifted/flow/match/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

i32 VersusWorldStep::Body() {
  if (WorldHoldCount == 0) {
    UpdateAreaEffects.From(0x109CD0);
    MissionFrameUpdate.From(0x109CD8);
    StepMissionEntities.From(0x109CE0);
    RunEntityCallbacks.From(0x109CE8);
  }
  return 0;
}

}  // namespace lifted
