// Model view B: one model at a spot, its intensity pulsing while shown and fading as the screen
// leaves, in menu slot 101.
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

constexpr i32 kViewBSlot = 101;
constexpr i32 kViewBMesh = 19;
// Update adds one only while the count is below this, so the count stops at 100000.
constexpr i32 kMostFrames = 100000;
constexpr i32 kExitFrames = 30;
constexpr u32 kTest1 = 0x47;
constexpr u64 kDepthGreaterEqual = 0x50000;
constexpr u32 kCountTag = 1;
constexpr u32 kCallTag = 5;

}  // namespace

// With slot 101 still taken the search answers -1: nothing is registered then, and the record's
// slot word says so.
void CreateModelViewB::Body(Ptr<Vec4> position, Ptr<Vec4> angles) {
  Local<Matrix4> first;
  Local<Matrix4> second;
  MemoryFill(first, 0, SizeOf<Matrix4>());
  // This is the one entry that is not zero. Draw multiplies the matrix with the model matrix and
  // uploads the product at VU1 4.
  first->rows[2]->x = -1.0f;
  MoveRecord<Matrix4>(second, ModelViewMatrixTemplate);
  const i32 slot = FindFreeMenuSlot(kViewBSlot);
  if (slot >= 0) {
    MenuSlotTables->updates[slot] = UpdateModelViewB;
    MenuSlotTables->draws[slot] = DrawModelViewB;
    MenuSlotTables->finals[slot] = ReleaseModelViewBSlot;
  }
  ModelViewBPointer->slot = slot;
  CopyMatrix(ModelViewBPointer->first.As<Quadword>(), first.As<Quadword>());
  CopyMatrix(ModelViewBPointer->second.As<Quadword>(), second.As<Quadword>());
  const Ptr<ModelViewBRecord> view = ModelViewBPointer;
  view->direction = 0;
  view->frames = 0;
  view->exit_frames = 0;
  view->finished = 0;
  // The mesh address is looked up once here and then reused by every draw, so the pack has to stay
  // in place while the view is shown.
  view->mesh = PackEntryAddress(MenuHeapData3105.Load().As<DataPack>(), kViewBMesh).As<MenuModel>();
  view->position->lanes.As<u32>()[0] = position.As<u32>()[0];
  view->position->lanes.As<u32>()[1] = position.As<u32>()[1];
  view->position->lanes.As<u32>()[2] = position.As<u32>()[2];
  // x, y and z are copied as raw words; w alone goes through float arithmetic, so a w of 0 arrives
  // as 1.
  view->position->w = position->w + 1.0f;
  for (i32 i = 0; i < 4; ++i) view->angles->lanes.As<u32>()[i] = angles.As<u32>()[i];
  const Ptr<SpotScreenWork> work = SpotScreenWorkPointer;
  // The colour is chosen once, at creation: later changes to either count do not reach it, since
  // the update touches only w.
  if (work->available_entries == work->marked_rows) {
    view->colour->Set(100.0f, 80.0f, 200.0f);
  } else {
    view->colour->Set(80.0f, 200.0f, 100.0f);
  }
  view->alpha = (view->alpha & ~u64{0xFF}) | 0x48;  // additive: source colour over the destination
  view->pulse_limit = 80.0f;
  view->fade_step = ModelViewBFadeStep;
  view->pulse_step = ModelViewBPulseStep;
  // With direction 0 this makes the pulse start dark and rise.
  view->colour->w = 0.0f;
  (&view->alpha).As<u8>(4)[0] = 0;  // the FIX byte
}

void UpdateModelViewB::Body([[maybe_unused]] i32 slot) {
  const Ptr<ModelViewBRecord> view = ModelViewBPointer;
  if (view->frames < kMostFrames) view->frames += 1;
  if (MenuLeaveRequest != 0) {
    // Leaving fades from whatever level the pulse had reached. If the request is withdrawn, the
    // pulse resumes but the exit count keeps its value.
    const F32 faded = view->colour->w - view->fade_step;
    view->exit_frames += 1;
    view->colour->w = faded;
    if (faded < 0.0f) view->colour->w = 0.0f;
  } else {
    const F32 step = view->pulse_step;
    const F32 pulsed = view->direction != 0 ? view->colour->w - step : view->colour->w + step;
    view->colour->w = pulsed;
    const F32 level = view->colour->w;
    const F32 limit = view->pulse_limit;
    // The level swings between 0 and the limit and turns only once it has passed an end. With
    // limit 80 and a step of 2, 79 goes to 81, is cut to 80 and the direction flips; the next
    // frame gives 78. A level of exactly 0 turns one frame later.
    if (level > limit) {
      view->colour->w = limit;
      view->direction = 1;
    } else if (level < 0.0f) {
      view->colour->w = 0.0f;
      view->direction = 0;
    }
  }
  // The 31st frame of leaving sets this; the final handler then empties the slot.
  if (ToFloat(view->exit_frames) > ToFloat(kExitFrames)) view->finished = 1;
}

void DrawModelViewB::Body([[maybe_unused]] i32 slot) {
  Local<Matrix4> model;
  Local<Matrix4> product;
  Vu1UploadAt7(ModelViewBPointer->colour, kCountTag, 0);
  EmitGsRegisterPacket(kTest1, kDepthGreaterEqual, kCountTag, 0);
  Vu1UploadAt8(ModelViewBPointer->second, kCountTag, 0);
  Menu3DProjection(MenuProjectionMatrix, 512.0f, 1.0f, 0.5f, 2048.0f, 2048.0f, 1.0f,
                   ModelViewBNearDepth, 1.0f, 65536.0f);
  MatrixMultiply(MenuViewProjectionMatrix, MenuProjectionMatrix, MenuViewMatrix);
  Vu0MatrixIdentity(model);
  // Rotation comes before translation, so the position itself is not turned about the origin.
  Vu0MatrixRotateZyx(model, model, ModelViewBPointer->angles);
  Vu0MatrixTranslate(model, model, ModelViewBPointer->position);
  // The product needs the plain model matrix, so it is taken before the next line overwrites that
  // with the full transform.
  MatrixMultiply(product, ModelViewBPointer->first, model);
  MatrixMultiply(model, MenuViewProjectionMatrix, model);
  Vu1UploadAt0(model, kCountTag, 0);
  Vu1UploadAt4(product, kCallTag, 1);
  const Ptr<MenuModel> mesh = ModelViewBPointer->mesh;
  DrawMenuModelMeshDirect(mesh, ModelViewBPointer->alpha);
}

void ReleaseModelViewBSlot::Body([[maybe_unused]] i32 slot) {
  if (ModelViewBPointer->finished != 0) EmptyMenuSlot(ModelViewBPointer->slot);
}

// Unlike the final handler, this does not wait for the fade to finish. A slot word of -1 is passed
// over.
void RemoveModelViewB::Body() { EmptyMenuSlot(ModelViewBPointer->slot); }

}  // namespace lifted
