// The one-store controls of the machine model views, which find their record through its
// pointer word at the time of the call.
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/records/menu.h"

namespace lifted {

void SetScreenModelPartSource::Body(i32 source) {
  ScreenModelWorkPointer.Load()->part_source = static_cast<i8>(source);
}

void CloseScreenModel::Body() { ScreenModelWorkPointer.Load()->close_state = 1; }

void CloseScreenModelB::Body() { ScreenModelWorkPointerB.Load()->close_state = 1; }

void FadeOutScreenModel::Body() { ScreenModelWorkPointer.Load()->close_state = 2; }

// Fades in again from the level given.
void FadeInScreenModel::Body(F32 level) {
  ScreenModelWorkPointer.Load()->alpha = level;
  ScreenModelWorkPointer.Load()->close_state = 0;
}

void HideScreenModel::Body() { ScreenModelWorkPointer.Load()->hidden = 1; }

void ShowScreenModel::Body() { ScreenModelWorkPointer.Load()->hidden = 0; }

void EndModelView::Body() { ModelViewWorkPointer.Load().As<ModelViewWork>()->end_request = 1; }

// Whether or not the task has finished.
void EndScreenModelTask::Body() {
  const i32 task = ScreenModelTaskA->task;
  MenuSlotTables->screen_tasks[task] = nullptr;
  MenuSlotTables->screen_post_tasks[task] = nullptr;
}

}  // namespace lifted
