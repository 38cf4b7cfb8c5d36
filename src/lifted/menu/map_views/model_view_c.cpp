// Model view C: up to 25 views, view n in slot n + 30, each a model on a spot drawn twice: in the
// spot's own colour and blend, and again at a fixed depth in an additive tint.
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

// View 0 takes slot 30 and view 24 takes slot 54.
constexpr i32 kFirstViewCSlot = 30;
constexpr i32 kViewCMesh = 21;
constexpr i32 kMostFrames = 99999;
constexpr i32 kExitFrames = 30;
constexpr F32 kFadeFrames = 30.0f;
constexpr F32 kTintLimit = 128.0f;
constexpr u32 kTest1 = 0x47;
constexpr u64 kDepthGreaterEqual = 0x50000;
constexpr u32 kCountTag = 1;
constexpr i8 kAdditive = 1;

// The handlers are given only a slot number, so the record is found by the slot word that the
// creator stored.
Ptr<ModelViewCRecord> FindRecord(i32 slot) {
  return FindRecordOfSlot(&ModelViewCTable[0], kModelViewsC, slot);
}

// Chooses the tint's x, y and z; its w is the intensity, which the creator and the update drive
// separately. The update calls this on each frame that is not part of leaving, so a change of the
// navigation flag shows at once, while a leaving view keeps its last tint.
void SetTint(Ptr<ModelViewCRecord> view) {
  if (SpotNav->model_view_flag != 0) {
    if (view->second_tint != 0) {
      view->tint->Set(100.0f, 40.0f, 250.0f);
    } else {
      view->tint->Set(40.0f, 250.0f, 100.0f);
    }
  } else {
    view->tint->Set(144.0f, 112.0f, 80.0f);
  }
}

// Row 3 is left alone, so the model grows about its own place.
void ScaleAxes(Ptr<Matrix4> model, Ptr<ModelViewCRecord> view) {
  for (i32 axis = 0; axis < 3; ++axis) {
    const F32 scale = view->scale;
    VectorScale(&model->rows[axis], &model->rows[axis], scale);
  }
}

}  // namespace

// A number outside the table has no record, and with slot n + 30 taken the search answers -1:
// neither view is created, and nothing is registered.
void CreateModelViewC::Body(i32 number, Ptr<Spot> spot, u32 second_tint, F32 scale) {
  Local<Matrix4> direction;
  Local<Matrix4> second;
  if (number < 0 || number >= kModelViewsC) return;
  const Ptr<ModelViewCRecord> view = &ModelViewCTable[number];
  MemoryFill(direction, 0, SizeOf<Matrix4>());
  direction->rows[2]->x = -1.0f;
  MoveRecord<Matrix4>(second, ModelViewMatrixTemplate);
  // The search comes before any write to the record, so a failed creation leaves the record as it
  // was.
  const i32 slot = FindFreeMenuSlot(number + kFirstViewCSlot);
  if (slot < 0) return;
  MenuSlotTables->updates[slot] = UpdateModelViewC;
  MenuSlotTables->draws[slot] = DrawModelViewC;
  MenuSlotTables->finals[slot] = ReleaseModelViewCSlot;
  view->slot = slot;
  CopyMatrix((&view->direction).As<Quadword>(), direction.As<Quadword>());
  CopyMatrix((&view->second).As<Quadword>(), second.As<Quadword>());
  view->scale = Cleaned(scale);  // kept through a float move
  const Ptr<Vec4> colour = &spot->points[2];
  // The spot's own w is the full intensity and must be read before it is cleared below, because
  // the fade works in the spot itself. A level of 120 gives a step of 4 and a limit of 120,
  // reached after 30 frames. A spot that comes in with w at 0 gets a step and limit of 0 and never
  // brightens.
  const F32 level = colour->w;
  view->number = number;
  view->spot = spot;
  view->exit_frames = 0;
  view->frames = 0;
  view->colour_step = level / kFadeFrames;
  view->tint_step = ModelViewCTintStep;
  view->unkC4 = 5.0f;
  view->colour_limit = level;
  colour->w = 0.0f;
  view->second_tint = static_cast<u8>(second_tint);
  view->finished = 0;
  view->mesh = PackEntryAddress(MenuHeapData3105.Load().As<DataPack>(), kViewCMesh).As<MenuModel>();
  SetModelBlend(&view->alpha, spot->draw_kind);
  SetTint(view);
  view->tint->w = 0.0f;
  view->tint_limit = kTintLimit;
  SetModelBlend(&view->tint_alpha, kAdditive);
}

// Three cases: leaving fades both intensities, a leave that was begun and then withdrawn holds
// them, and otherwise both rise to their limits. The scale and the frame count go on in all three.
void UpdateModelViewC::Body(i32 slot) {
  const Ptr<ModelViewCRecord> view = FindRecord(slot);
  if (!view) return;
  const Ptr<Vec4> colour = &view->spot->points[2];
  i32 exit_frames = 0;
  if (MenuLeaveRequest != 0) {
    colour->w -= view->colour_step;
    view->exit_frames += 1;
    view->tint->w -= view->tint_step;
    if (colour->w < 0.0f) colour->w = 0.0f;
    exit_frames = view->exit_frames;
    if (view->tint->w < 0.0f) view->tint->w = 0.0f;
  } else if (view->exit_frames != 0) {
    exit_frames = view->exit_frames;  // held: nothing fades
  } else {
    colour->w += view->colour_step;
    view->tint->w += view->tint_step;
    const F32 colour_limit = view->colour_limit;
    if (colour_limit < colour->w) colour->w = colour_limit;
    const F32 tint_limit = view->tint_limit;
    if (tint_limit < view->tint->w) view->tint->w = tint_limit;
    SetTint(view);
  }
  const F32 grown = view->scale + ModelViewCScaleStep;
  view->scale = grown < 1.0f ? grown : F32(1.0f);
  // A full colour needs 30 steps to reach 0, so the 31st frame of leaving comes after the fade is
  // done.
  if (exit_frames > kExitFrames) view->finished = 1;
  // The comparison includes the constant, so the count stops at 100000.
  if (view->frames <= kMostFrames) view->frames += 1;
}

// Pass 2 scales the axes before it moves the model, pass 1 after: scaling touches rows 0 to 2
// alone and moving row 3 alone, so both give the same matrix.
void DrawModelViewC::Body(i32 slot) {
  Local<Matrix4> model;
  Local<Matrix4> direction;
  Local<Vec4> raised;
  const Ptr<ModelViewCRecord> view = FindRecord(slot);
  if (!view) return;
  const Ptr<Spot> spot = view->spot;
  Vu1UploadAt7(&spot->points[2], kCountTag, 0);
  EmitGsRegisterPacket(kTest1, kDepthGreaterEqual, kCountTag, 0);
  Vu1UploadAt8(&view->second, kCountTag, 0);
  ProjectMenuModel(ModelViewCNearDepth);
  Vu0MatrixIdentity(model);
  Vu0MatrixRotateZyx(model, model, &spot->points[1]);
  Vu0MatrixTranslate(model, model, &spot->points[0]);
  ScaleAxes(model, view);
  // This call overwrites the model matrix with the full transform and the direction matrix with
  // the product, which is why the second pass builds its model again from the identity.
  SendMenuModel(&view->direction, model, direction, view->mesh, view->alpha);

  raised->x = spot->points[0]->x;
  raised->y = spot->points[0]->y;
  // Only z differs from the spot's position: the tinted copy keeps x, y and w but lies at one
  // depth for every view.
  raised->z = ModelViewCTintZ;
  raised->w = spot->points[0]->w;
  Vu1UploadAt7(&view->tint, kCountTag, 0);
  ProjectMenuModel(ModelViewCNearDepth);
  Vu0MatrixIdentity(model);
  Vu0MatrixRotateZyx(model, model, &spot->points[1]);
  ScaleAxes(model, view);
  Vu0MatrixTranslate(model, model, raised);
  SendMenuModel(&view->direction, model, direction, view->mesh, view->tint_alpha);
}

void ReleaseModelViewCSlot::Body(i32 slot) {
  const Ptr<ModelViewCRecord> view = FindRecord(slot);
  // Until the update sets the finished flag the handlers stay registered, so the fade is still
  // drawn.
  if (!view || view->finished == 0) return;
  EmptyMenuSlot(view->slot);
}

}  // namespace lifted
