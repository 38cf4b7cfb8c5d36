// The machine model views' registration into the menu slot tables, the end-of-frame routines that
// take a finished view out again, and its removal at once.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/machine_models/model_views.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"

namespace lifted {
namespace {

constexpr i32 kScreenModelSlot = 12;
constexpr i32 kScreenModelSlotB = 13;
constexpr u64 kNormalBlend = 0x44;
constexpr i8 kPartsOfSecondRecord = 1;

void CopyLights(Ptr<ModelViewMatrices> work) {
  CopyMatrix(work->light_matrix.As<Quadword>(), GaragePreviewLighting.As<Quadword>());
  CopyMatrix(work->light_colour_matrix.As<Quadword>(), Ptr<Quadword>(GaragePreviewConstants));
}

void SetColour(Ptr<ModelViewMatrices> work, F32 alpha) {
  work->colour->x = 128.0f;
  work->colour->y = 128.0f;
  work->colour->z = 128.0f;
  work->colour->w = alpha;
}

void SetVector(Ptr<Vec4> vector, F32 x, F32 y, F32 z) {
  vector->x = x;
  vector->y = y;
  vector->z = z;
  vector->w = 1.0f;
}

// A new view of family A or B: visible, open, transparent, with the menu's lights.
void StartScreenModel(Ptr<ScreenModelWork> work, i32 slot, i8 part_source) {
  work->hidden = 0;
  work->slot = slot;
  work->part_source = part_source;
  work->closed = 0;
  work->update_count = 0;
  work->close_state = 0;
  work->node_index = 0;
  CopyLights(work);
  SetColour(work, 0.0f);
  work->alpha_blend = kNormalBlend;
}

// The model of the record's current entry, as its class picks it from the models' pack.
void ChooseModel(Ptr<PlayerDataRecord> record, Ptr<i32> entry) {
  record->row_class = static_cast<u8>(ComputeRecordClassCopy(entry));
  record->unkA378 = PackEntryAddress(MenuPack3000, record->row_class).address;
}

void ClearSlot(i32 slot) {
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
}

Ptr<ModelViewWork> ModelView() { return ModelViewWorkPointer.Load().As<ModelViewWork>(); }

}  // namespace

// Fades in from transparent. The game took the slot search's answer unchecked, and with slot 12
// taken stored the view's routines in front of the tables: then no view is registered.
void QueueScreenModel::Body(i32 part_source) {
  const i32 slot = FindFreeMenuSlot(kScreenModelSlot);
  if (slot < 0) return;
  const Ptr<PlayerDataRecord> record = SharedScreenRecordPointer;
  MenuSlotTables->updates[slot] = UpdateScreenModel;
  MenuSlotTables->draws[slot] = DrawScreenModel;
  record->model_slot = slot;
  MenuSlotTables->finals[slot] = ScreenModelFinal;

  StartScreenModel(ScreenModelWorkPointer, slot, static_cast<i8>(part_source));
  SetVector(record->preview_offset, 0.0f, -2.0f, 22.0f);
  SetVector(record->preview_angles, 0.0f, 0.0f, 0.0f);
  ChooseModel(record, CurrentEntryOf(record));
}

// The same for the second machine record, placed and turned where the caller says.
void QueueScreenModelB::Body(Ptr<F32> position, Ptr<F32> angles) {
  const i32 slot = FindFreeMenuSlot(kScreenModelSlotB);
  if (slot < 0) return;
  const Ptr<PlayerDataRecord> record = PlayerData[1];
  MenuSlotTables->updates[slot] = UpdateScreenModelB;
  MenuSlotTables->draws[slot] = DrawScreenModelB;
  record->model_slot = slot;
  MenuSlotTables->finals[slot] = ScreenModelFinalB;

  StartScreenModel(ScreenModelWorkPointerB, slot, kPartsOfSecondRecord);
  SetVector(record->preview_offset, position[0], position[1], position[2]);
  SetVector(record->preview_angles, angles[0], angles[1], angles[2]);
  ChooseModel(record, CurrentEntryOf(record));
}

// Takes over family A's slot, parking its routines in the record, and glides the model at once
// fully visible. The view shows the model the record already holds.
void QueueModelView::Body(i32 next_glide_rising, F32 glide_target, F32 glide_step,
                          F32 next_glide_target, F32 next_glide_step) {
  const Ptr<PlayerDataRecord> record = SharedScreenRecordPointer;
  const i32 slot = record->model_slot;
  record->parked_update = MenuSlotTables->updates[slot];
  record->parked_draw = MenuSlotTables->draws[slot];
  record->parked_final = MenuSlotTables->finals[slot];
  MenuSlotTables->updates[slot] = UpdateModelView;
  MenuSlotTables->draws[slot] = DrawModelView;
  MenuSlotTables->finals[slot] = ModelViewFinal;

  const Ptr<ModelViewWork> work = ModelView();
  work->end_request = 0;
  work->slot = slot;
  work->update_count = 0;
  work->next_glide_rising = static_cast<u8>(next_glide_rising);
  work->glide_target = glide_target;
  work->glide_step = glide_step;
  work->next_glide_target = next_glide_target;
  work->next_glide_step = next_glide_step;
  work->node_index = 0;
  work->glide_rising = glide_target > record->preview_offset->x ? 1 : 0;
  CopyLights(work);
  work->alpha_blend = kNormalBlend;
  SetColour(work, 128.0f);
  record->unkA378 = PackEntryAddress(MenuPack3000, record->row_class).address;
}

// A view whose close has faded out leaves its slot; its flag stays until it is registered again.
void ScreenModelFinal::Body(i32) {
  const Ptr<ScreenModelWork> work = ScreenModelWorkPointer;
  if (work->closed != 0) ClearSlot(work->slot);
}

void ScreenModelFinalB::Body(i32) {
  const Ptr<ScreenModelWork> work = ScreenModelWorkPointerB;
  if (work->closed != 0) ClearSlot(work->slot);
}

// Gives the slot back to the parked routines with the glide that is to follow. The request stays
// set, but the slot's final routine is family A's again.
void ModelViewFinal::Body(i32) {
  const Ptr<ModelViewWork> work = ModelView();
  if (work->end_request == 0) return;
  const Ptr<PlayerDataRecord> record = SharedScreenRecordPointer;
  const i32 slot = record->model_slot;
  MenuSlotTables->updates[slot] = record->parked_update;
  record->glide_target = work->next_glide_target;
  MenuSlotTables->draws[slot] = record->parked_draw;
  record->glide_step = work->next_glide_step;
  MenuSlotTables->finals[slot] = record->parked_final;
  record->glide_rising = work->next_glide_rising;
}

// Whatever the fade has reached.
void RemoveScreenModel::Body() { ClearSlot(ScreenModelWorkPointer.Load()->slot); }

void RemoveScreenModelB::Body() { ClearSlot(ScreenModelWorkPointerB.Load()->slot); }

}  // namespace lifted
