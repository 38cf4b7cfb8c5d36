// The model views' frame update: the fade, the glide of the model's x to its target, the spin about
// its y axis, the model of the current entry, and the node matrices of its body and its parts.
#include "lifted/menu/machine_models/model_views.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/sdk/vu0/routines.h"

namespace lifted {
namespace {

constexpr u64 kCloseInput = u64{1} << 30;
constexpr u32 kLastCountedUpdate = 99999;
constexpr i8 kReportedClose = 1;

// The close input counts from the second update on, and while no blocking screen state is set.
bool CloseInputPressed(Ptr<ScreenModelWork> work, bool blocked) {
  return work->update_count != 0 && (MenuInputBlock[0]->all & kCloseInput) != 0 && !blocked;
}

// Family A's end of a fade-out is reported only for a close of state 1; family B's for every close.
void Fade(Ptr<ScreenModelWork> work, Ptr<ModelFadeTuning> tuning, bool any_close_reports) {
  const i8 state = work->close_state;
  const F32 alpha = work->alpha;
  if (state != 0) {
    const F32 lowered = alpha - tuning->out;
    if (lowered > 0.0f) {
      work->alpha = lowered;
    } else {
      work->alpha = 0.0f;
      if (any_close_reports || state == kReportedClose) work->closed = 1;
    }
  } else {
    const F32 raised = alpha + tuning->in;
    work->alpha = raised < 128.0f ? raised : F32(128.0f);
  }
}

// The glide never passes its target. Family C adds its step whichever way it goes, and so says
// `falling_adds`.
void Glide(Ptr<F32> x, F32 target, F32 step, bool rising, bool falling_adds) {
  const F32 now = *x;
  if (rising) {
    const F32 next = now + step;
    *x = target > next ? next : target;
  } else {
    const F32 next = falling_adds ? now + step : now - step;
    *x = next > target ? next : target;
  }
}

// One step, then at most one correction of a bound passed.
void Spin(Ptr<F32> angle, Ptr<ModelSpinTuning> tuning) {
  const F32 turned = *angle - tuning->step;
  *angle = turned;
  if (tuning->upper < turned) {
    *angle = turned - tuning->taken_off;
  } else if (tuning->lower > turned) {
    *angle = turned + tuning->added;
  }
}

// The model at its position, turned by its three angles.
void PlaceModel(Ptr<Matrix4> placement, Ptr<PlayerDataRecord> record) {
  Vu0MatrixIdentity(placement);
  Vu0MatrixRotateZyx(placement, placement, record->preview_angles);
  Vu0MatrixTranslate(placement, placement, record->preview_offset);
}

void CountUpdate(Ptr<u32> count) {
  const u32 now = *count;
  if (now <= kLastCountedUpdate) *count = now + 1;
}

// Families A and B: the eleven steps, over the record and entry each names. Family A reads its
// entry's word anew for each call; none of the calls writes it, so one read serves.
void UpdateScreenModelOf(Ptr<ScreenModelWork> work, Ptr<PlayerDataRecord> record, Ptr<i32> entry,
                         bool close_blocked, Ptr<ModelFadeTuning> fade, bool any_close_reports,
                         Ptr<ModelSpinTuning> spin) {
  if (CloseInputPressed(work, close_blocked)) work->close_state = 1;
  Fade(work, fade, any_close_reports);
  Glide(&record->preview_offset->x, record->glide_target, record->glide_step,
        record->glide_rising != 0, false);
  Spin(&record->preview_angles->y, spin);
  const Local<Matrix4> placement;
  PlaceModel(placement, record);
  record->row_class = static_cast<u8>(ComputeRecordClassCopy(entry));
  const Ptr<u8> model = PackEntryAddress(MenuPack3000, record->row_class).As<u8>();
  record->unkA378 = model.address;
  work->node_index = 0;
  BuildScreenModelNodeMatrices((model + kModelFirstNode).As<MenuModelNode>(), placement, record,
                               entry, work);
  work->node_index = 0;
  BuildScreenModelPartMatrices(record, entry, work);
  CountUpdate(&work->update_count);
}

}  // namespace

// The first player's model, closed by the close input unless one of three screen states holds.
void UpdateScreenModel::Body(i32) {
  const Ptr<ScreenModelWork> work = ScreenModelWorkPointer;
  const Ptr<MenuScreenStateBlock> states = MenuScreenStates;
  const bool blocked = states->unk01[0] != 0 || states->unk09[2] != 0 || states->unk09[4] != 0;
  UpdateScreenModelOf(work, SharedScreenRecordPointer, CurrentClassFileRow, blocked,
                      ScreenModelFade, false, ScreenModelSpin);
}

// The second machine record's, which only the last of those states keeps open.
void UpdateScreenModelB::Body(i32) {
  const Ptr<ScreenModelWork> work = ScreenModelWorkPointerB;
  const bool blocked = MenuScreenStates->unk09[4] != 0;
  UpdateScreenModelOf(work, PlayerData[1], CurrentEntryOf(PlayerData[1]), blocked, ScreenModelFadeB,
                      true, ScreenModelSpinB);
}

// Family C neither fades nor closes, and keeps the model that its record holds.
void UpdateModelView::Body(i32) {
  const Ptr<ModelViewWork> work = ModelViewWorkPointer.Load().As<ModelViewWork>();
  const Ptr<PlayerDataRecord> record = SharedScreenRecordPointer;
  Glide(&record->preview_offset->x, work->glide_target, work->glide_step, work->glide_rising != 0,
        true);
  Spin(&record->preview_angles->y, ModelViewSpin);
  const Local<Matrix4> placement;
  PlaceModel(placement, SharedScreenRecordPointer);
  work->node_index = 0;
  const Ptr<u8> model = ModelData(SharedScreenRecordPointer);
  BuildModelViewNodeMatrices((model + kModelFirstNode).As<MenuModelNode>(), placement);
  ModelViewWorkPointer.Load().As<ModelViewWork>()->node_index = 0;
  BuildModelViewPartMatrices();
  CountUpdate(&ModelViewWorkPointer.Load().As<ModelViewWork>()->update_count);
}

}  // namespace lifted
