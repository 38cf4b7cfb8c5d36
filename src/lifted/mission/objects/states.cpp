// The state of a mission entity, and the animation of all of an object's parts.
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/render/animation/routines.h"

namespace lifted {

// Without `run_now` a change to the current handler is no change. With it the state is always
// entered anew: the timer restarts and the handler runs, told the caller's flag.
i32 ChangeObjectState::Body(Ptr<EntityRecord> entity,
                            Fn<void(Ptr<EntityRecord>, Ptr<ObjectRecord>, i32)> handler,
                            i32 run_now) {
  if (run_now == 0 && entity->state_handler == handler) return 0;
  entity->state_handler = handler;
  entity->state_timer = 0;
  if (run_now != 0 && handler) handler(entity, entity->object, run_now);
  return 1;
}

void AnimateAllParts::Body(Ptr<ObjectRecord> object) { EvaluateAnimationAllParts(object); }

}  // namespace lifted
