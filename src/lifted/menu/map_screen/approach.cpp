// The approach motion of screen F's view: a step that grows by its increment each frame, both set
// from the distance to the target, a hundredth and a thousandth of it.
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"

namespace lifted {

namespace {

// The stores in the game's order: step x, y, its w, z; increment x, y, its w, z.
void StoreSteps(const F32 (&step)[3], const F32 (&increment)[3]) {
  const Ptr<ScreenFState> s = CurrentScreenF();
  s->approach_step->x = step[0];
  s->approach_step->y = step[1];
  s->approach_step->w = 1.0f;
  s->approach_step->z = step[2];
  s->approach_increment->x = increment[0];
  s->approach_increment->y = increment[1];
  s->approach_increment->w = 1.0f;
  s->approach_increment->z = increment[2];
}

}  // namespace

Ptr<SpotScreenWork> SetApproachSteps::Body(Ptr<Vec4> from, Ptr<Vec4> to) {
  const F32 step[3] = {(to->x - from->x) / 100.0f, (to->y - from->y) / 100.0f,
                       (to->z - from->z) / 100.0f};
  const F32 increment[3] = {(to->x - from->x) / 1000.0f, (to->y - from->y) / 1000.0f,
                            (to->z - from->z) / 1000.0f};
  StoreSteps(step, increment);
  return SpotScreenWorkPointer;
}

Ptr<SpotScreenWork> SetApproachStepsToNegated::Body(Ptr<Vec4> from, Ptr<Vec4> negated) {
  const F32 step[3] = {-(from->x + negated->x) / 100.0f, -(from->y + negated->y) / 100.0f,
                       -(from->z + negated->z) / 100.0f};
  const F32 increment[3] = {-(from->x + negated->x) / 1000.0f, -(from->y + negated->y) / 1000.0f,
                            -(from->z + negated->z) / 1000.0f};
  StoreSteps(step, increment);
  return SpotScreenWorkPointer;
}

}  // namespace lifted
