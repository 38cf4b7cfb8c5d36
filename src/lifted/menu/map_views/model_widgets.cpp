// The screen's two families of model widgets. Family A shows the map's models, widget n in slot
// 55 + n, in their own colour and again as an additive tint at a fixed depth; family B shows the
// screen's objects, widget n in slot 20 + n, and places the marker and its companion at the
// current spot.
#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/map_views/model_draw.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kFirstWidgetASlot = 55;
constexpr i32 kFirstWidgetBSlot = 20;
constexpr i32 kMostFrames = 100000;
constexpr i32 kEndingFrames = 31;
constexpr F32 kFadeFrames = 30.0f;
constexpr F32 kShiftY = -90.0f;
constexpr i8 kAdditive = 1;
constexpr i8 kMarkerType = 3;
constexpr i8 kCompanionType = 1;
constexpr u32 kTest1 = 0x47;
constexpr u64 kDepthGreaterEqual = 0x50000;
constexpr u32 kCountTag = 1;

// The direction matrix, all 0 but -1.0 at the third row's x, and the block that VU1 gets as it
// is, both into the record's first 128 bytes.
template <class Widget>
void WriteMatrices(Ptr<Widget> widget, Ptr<Matrix4> direction, Ptr<Matrix4> second) {
  CopyMatrix((&widget->direction).template As<Quadword>(), direction.As<Quadword>());
  CopyMatrix((&widget->second).template As<Quadword>(), second.As<Quadword>());
}

void PrepareMatrices(Ptr<Matrix4> direction, Ptr<Matrix4> second) {
  MemoryFill(direction, 0, SizeOf<Matrix4>());
  direction->rows[2]->x = -1.0f;
  MoveRecord<Matrix4>(second, ModelViewMatrixTemplate);
}

void Register(i32 slot, MenuSlotRoutine update, MenuSlotRoutine draw, MenuSlotRoutine final) {
  MenuSlotTables->updates[slot] = update;
  MenuSlotTables->draws[slot] = draw;
  MenuSlotTables->finals[slot] = final;
}

void SetTintA(Ptr<MenuModelWidgetA> widget) {
  if (SpotNav->model_view_flag != 0) {
    widget->tint->Set(80.0f, 128.0f, 180.0f);
  } else {
    widget->tint->Set(136.0f, 96.0f, 64.0f);
  }
}

Ptr<MenuModelWidgetA> FindWidgetA(i32 slot) {
  return FindRecordOfSlot(&MenuModelWidgetsA[0], kMenuModelWidgetsA, slot);
}

Ptr<MenuModelWidgetB> FindWidgetB(i32 slot) {
  return FindRecordOfSlot(&MenuModelWidgetsB[0], kMenuModelWidgetsB, slot);
}

void BuildModelMatrix(Ptr<Matrix4> model, Ptr<Vec4> angles, Ptr<Vec4> position) {
  Vu0MatrixIdentity(model);
  Vu0MatrixRotateZyx(model, model, angles);
  Vu0MatrixTranslate(model, model, position);
}

// The marker moves by the current spot's offset from the first spot, and its target with it, so
// that it does not travel; the companion stands at its x and y. With no companion in the pool
// only the marker moves.
void PlaceMarker(Ptr<MenuModelWidgetB> widget, Ptr<SpotScreenObject> element) {
  const i32 group = SpotNav->group;
  const i32 spot = SpotNav->spot;
  const Ptr<Vec4> point = &SpotTable[group]->spots[spot]->position;
  const Ptr<Vec4> first = &SpotTable[0]->spots[0]->position;
  const F32 dx = point->x - first->x;
  const F32 dy = point->y - first->y;
  const F32 dz = point->z - first->z;
  const Ptr<Vec4> position = &element->position;
  const F32 x = position->x + (dx + MarkerShiftX);
  position->x = x;
  widget->target->x = x;
  const F32 y = position->y + (dy + kShiftY);
  position->y = y;
  widget->target->y = y;
  const F32 z = position->z + dz;
  position->z = z;
  widget->target->z = z;
  const Ptr<MenuModelWidgetB> companion = FindWidgetOfType(kCompanionType);
  if (!companion) return;
  const Ptr<Vec4> beside = &companion->element->position;
  beside->x = widget->target->x;
  beside->z = MarkerCompanionZ;
  beside->y = widget->target->y;
}

}  // namespace

// A number beyond the pool has no record, and with its slot taken the search answers -1: the
// widget is not created then, and nothing is registered.
void CreateMenuModelWidgetA::Body(i32 number, Ptr<MenuModelEntryA> entry) {
  Local<Matrix4> direction;
  Local<Matrix4> second;
  if (number < 0 || number >= kMenuModelWidgetsA) return;
  PrepareMatrices(direction, second);
  const i32 slot = FindFreeMenuSlot(number + kFirstWidgetASlot);
  if (slot < 0) return;
  // Its v0 of 1 is one that the slot pass ignores.
  Register(slot, MenuSlotRoutine(UpdateMenuModelWidgetA.pc), DrawMenuModelWidgetA,
           FinishMenuModelWidgetA);
  const Ptr<MenuModelWidgetA> widget = &MenuModelWidgetsA[number];
  widget->slot = slot;
  WriteMatrices(widget, direction, second);
  const F32 alpha = entry->colour->w;
  widget->tint_step = MenuModelWidgetATintStep;
  widget->number = number;
  widget->entry = entry;
  widget->exit_frames = 0;
  widget->alpha_step = alpha / kFadeFrames;
  widget->frames = 0;
  widget->unkB8 = 5.0f;
  widget->alpha_target = alpha;
  entry->colour->w = 0.0f;
  widget->finished = 0;
  widget->mesh =
      PackEntryAddress(MenuHeapData3105.Load().As<DataPack>(), entry->model).As<MenuModel>();
  SetModelBlend(&widget->alpha, entry->blend);
  widget->tint_limit = 100.0f;
  SetTintA(widget);
  widget->tint->w = 0.0f;
  SetModelBlend(&widget->tint_alpha, kAdditive);
}

i32 UpdateMenuModelWidgetA::Body(i32 slot) {
  const Ptr<MenuModelWidgetA> widget = FindWidgetA(slot);
  if (!widget) return 1;
  const Ptr<Vec4> colour = &widget->entry->colour;
  if (MenuLeaveRequest != 0) {
    colour->w -= widget->alpha_step;
    widget->exit_frames += 1;
    widget->tint->w -= widget->tint_step;
    if (colour->w < 0.0f) colour->w = 0.0f;
    if (widget->tint->w < 0.0f) widget->tint->w = 0.0f;
  } else if (widget->exit_frames == 0) {
    colour->w += widget->alpha_step;
    widget->tint->w += widget->tint_step;
    const F32 target = widget->alpha_target;
    if (target < colour->w) colour->w = target;
    const F32 limit = widget->tint_limit;
    if (limit < widget->tint->w) widget->tint->w = limit;
    SetTintA(widget);
  }
  if (widget->frames < kMostFrames) widget->frames += 1;
  if (widget->exit_frames >= kEndingFrames) widget->finished = 1;
  return 1;
}

// The constant block goes to VU1 once, before the first pass; the second pass draws the model at
// the entry's x and y and the tint's depth.
void DrawMenuModelWidgetA::Body(i32 slot) {
  Local<Matrix4> model;
  Local<Matrix4> product;
  Local<Vec4> raised;
  const Ptr<MenuModelWidgetA> widget = FindWidgetA(slot);
  if (!widget) return;
  const Ptr<MenuModelEntryA> entry = widget->entry;
  Vu1UploadAt7(&entry->colour, kCountTag, 0);
  EmitGsRegisterPacket(kTest1, kDepthGreaterEqual, kCountTag, 0);
  Vu1UploadAt8(&widget->second, kCountTag, 0);
  ProjectMenuModel(MenuModelWidgetANearDepth);
  BuildModelMatrix(model, &entry->angles, &entry->position);
  SendMenuModel(&widget->direction, model, product, widget->mesh, widget->alpha);

  raised->x = entry->position->x;
  raised->y = entry->position->y;
  raised->z = MenuModelWidgetATintZ;
  raised->w = entry->position->w;
  Vu1UploadAt7(&widget->tint, kCountTag, 0);
  ProjectMenuModel(MenuModelWidgetANearDepth);
  BuildModelMatrix(model, &entry->angles, raised);
  SendMenuModel(&widget->direction, model, product, widget->mesh, widget->tint_alpha);
}

void FinishMenuModelWidgetA::Body(i32 slot) {
  const Ptr<MenuModelWidgetA> widget = FindWidgetA(slot);
  if (widget && widget->finished != 0) EmptyMenuSlot(widget->slot);
}

// As in family A, a number beyond the pool or a taken slot creates nothing.
void CreateMenuModelWidgetB::Body(i32 number, Ptr<SpotScreenObject> element) {
  Local<Matrix4> direction;
  Local<Matrix4> second;
  if (number < 0 || number >= kMenuModelWidgetsB) return;
  PrepareMatrices(direction, second);
  const i32 slot = FindFreeMenuSlot(number + kFirstWidgetBSlot);
  if (slot < 0) return;
  Register(slot, UpdateMenuModelWidgetB, DrawMenuModelWidgetB, FinishMenuModelWidgetB);
  const Ptr<MenuModelWidgetB> widget = &MenuModelWidgetsB[number];
  widget->slot = slot;
  WriteMatrices(widget, direction, second);
  const Ptr<Vec4> colour = &element->colour;
  widget->alpha_target = colour->w;
  widget->alpha_step = colour->w / kFadeFrames;
  widget->colour->x = colour->x;
  widget->number = number;
  widget->frames = 0;
  widget->colour->y = colour->y;
  widget->exit_frames = 0;
  widget->element = element;
  widget->colour->z = colour->z;
  widget->colour->w = 0.0f;
  widget->finished = 0;
  widget->mesh =
      PackEntryAddress(MenuHeapData3105.Load().As<DataPack>(), element->kind).As<MenuModel>();
  SetModelBlend(&widget->alpha, element->blend);
  if (element->kind == kMarkerType) PlaceMarker(widget, element);
}

void UpdateMenuModelWidgetB::Body(i32 slot) {
  const Ptr<MenuModelWidgetB> widget = FindWidgetB(slot);
  if (!widget) return;
  if (MenuLeaveRequest != 0) {
    const F32 alpha = widget->colour->w - widget->alpha_step;
    widget->exit_frames += 1;
    widget->colour->w = alpha;
    if (alpha < 0.0f) widget->colour->w = 0.0f;
  } else {
    const F32 alpha = widget->colour->w + widget->alpha_step;
    widget->colour->w = alpha;
    const F32 target = widget->alpha_target;
    if (target < alpha) widget->colour->w = target;
  }
  if (widget->frames < kMostFrames) widget->frames += 1;
  if (SpotScreenWorkPointer->leaving != 0) widget->finished = 1;
}

void DrawMenuModelWidgetB::Body(i32 slot) {
  Local<Matrix4> model;
  Local<Matrix4> product;
  const Ptr<MenuModelWidgetB> widget = FindWidgetB(slot);
  if (!widget) return;
  const Ptr<SpotScreenObject> element = widget->element;
  Vu1UploadAt7(&widget->colour, kCountTag, 0);
  EmitGsRegisterPacket(kTest1, kDepthGreaterEqual, kCountTag, 0);
  Vu1UploadAt8(&widget->second, kCountTag, 0);
  ProjectMenuModel(MenuModelWidgetBNearDepth);
  BuildModelMatrix(model, &element->angles, &element->position);
  SendMenuModel(&widget->direction, model, product, widget->mesh, widget->alpha);
}

void FinishMenuModelWidgetB::Body(i32 slot) {
  const Ptr<MenuModelWidgetB> widget = FindWidgetB(slot);
  if (widget && widget->finished != 0) EmptyMenuSlot(widget->slot);
}

}  // namespace lifted
