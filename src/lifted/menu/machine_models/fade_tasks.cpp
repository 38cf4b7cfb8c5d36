// The screen tasks that hide and show a machine model view: a hide fades the model out and then
// parks its slot's routines in the screen's record, a show puts them back and starts the fade in,
// which the view's own update carries on.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

// Families A and B run the same steps, each over its own state, model record, screen record,
// fade steps and task routines.
struct Family {
  Ptr<ScreenModelTask> state;
  Ptr<ScreenModelWork> (*model)();
  Ptr<SharedScreenRecord> (*screen)();
  F32 (*fade_in)();
  F32 (*fade_out)();
  MenuSlotRoutine step, finish;
};

Family FamilyA() {
  return {ScreenModelTaskA,
          [] { return ScreenModelWorkPointer.Load(); },
          [] { return SharedScreenRecordPointer.Load(); },
          [] { return ScreenModelFadeInStep.Load(); },
          [] { return ScreenModelFadeOutStep.Load(); },
          StepScreenModelFade,
          FinishScreenModelFade};
}

Family FamilyB() {
  return {ScreenModelTaskB,
          [] { return ScreenModelWorkPointerB.Load(); },
          [] { return Ptr<SharedScreenRecord>(PlayerData[1]); },
          [] { return ScreenModelFadeInStepB.Load(); },
          [] { return ScreenModelFadeOutStepB.Load(); },
          StepScreenModelFadeB,
          FinishScreenModelFadeB};
}

// With all ten entries taken the game would store its routines one entry before each table and
// leave its post routine to free entry -1; then the request is dropped and the family's state kept.
i32 Begin(const Family& family, i32 show) {
  const i32 task = FindFreeScreenTask();
  if (task < 0) return task;
  MenuSlotTables->screen_tasks[task] = family.step;
  MenuSlotTables->screen_post_tasks[task] = family.finish;
  family.state->task = task;
  family.state->show = static_cast<u8>(show);
  family.state->restore_pending = 1;
  family.state->finished = 0;
  return task;
}

void Step(const Family& family) {
  const Ptr<ScreenModelTask> state = family.state;
  if (state->show != 0) {
    if (state->restore_pending != 0) {
      state->restore_pending = 0;
      const Ptr<SharedScreenRecord> screen = family.screen();
      const i32 slot = screen->model_slot;
      MenuSlotTables->updates[slot] = screen->parked_update;
      MenuSlotTables->draws[slot] = screen->parked_draw;
      MenuSlotTables->finals[slot] = screen->parked_final;
      state->finished = 1;
    }
    const Ptr<ScreenModelWork> model = family.model();
    const F32 alpha = model->alpha + family.fade_in();
    if (alpha < 128.0f) {
      model->alpha = alpha;
    } else {
      model->alpha = 128.0f;
      state->finished = 1;
    }
    return;
  }
  const Ptr<ScreenModelWork> model = family.model();
  const F32 alpha = model->alpha - family.fade_out();
  if (alpha > 0.0f) {
    model->alpha = alpha;
    return;
  }
  model->alpha = 0.0f;
  const Ptr<SharedScreenRecord> screen = family.screen();
  const i32 slot = screen->model_slot;
  screen->parked_update = MenuSlotTables->updates[slot];
  screen->parked_draw = MenuSlotTables->draws[slot];
  screen->parked_final = MenuSlotTables->finals[slot];
  state->finished = 1;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
}

// Frees the entry of the family's last Begin, not the one it was called for.
void Finish(const Family& family) {
  if (family.state->finished == 0) return;
  const i32 task = family.state->task;
  MenuSlotTables->screen_tasks[task] = nullptr;
  MenuSlotTables->screen_post_tasks[task] = nullptr;
}

}  // namespace

i32 BeginScreenTask::Body(i32 show) { return Begin(FamilyA(), show); }
void StepScreenModelFade::Body(i32 /*task*/) { Step(FamilyA()); }
void FinishScreenModelFade::Body(i32 /*task*/) { Finish(FamilyA()); }

i32 BeginScreenTaskB::Body(i32 show) { return Begin(FamilyB(), show); }
void StepScreenModelFadeB::Body(i32 /*task*/) { Step(FamilyB()); }
void FinishScreenModelFadeB::Body(i32 /*task*/) { Finish(FamilyB()); }

}  // namespace lifted
