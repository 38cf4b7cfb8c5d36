// The menu's model view in menu slot 0: four models of the menu pack spinning in front of the
// camera. While the screen shows, the view grows from nothing and the models brighten for 65
// frames; while it closes, the view shrinks and flattens and the models darken (and, if asked,
// fade), and once models 0 and 2 are dark it is removed.
#include "lifted/kit/packet.h"
#include "lifted/library/math/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u32 kWorkAlignment = 16;
constexpr i32 kViewSlot = 0;
constexpr F32 kModelDistance = 300.0f;
constexpr F32 kFullAlpha = 128.0f;
constexpr F32 kFullDistance = 290.0f;
constexpr F32 kNearestDistance = 50.0f;
constexpr F32 kFadeStep = -7.0f;
constexpr i32 kBrighteningFrames = 64;
// The colours that the models settle to once brightened: models 0 and 1, then 2 and 3.
constexpr F32 kSettledColours[2] = {50.0f, 100.0f};
// The ALPHA selectors of the four models: blended, subtracted, added, added.
constexpr u8 kModelBlends[kViewModels] = {0x44, 0x42, 0x48, 0x48};
constexpr u64 kAlphaTest = 0x71001;  // never passes, keeps the frame; depth GREATER, no depth write
constexpr u32 kTest1 = static_cast<u32>(gs::Reg::kTest_1);
constexpr u32 kCountTag = static_cast<u32>(DmaTagId::kCnt);
constexpr u32 kCallTag = static_cast<u32>(DmaTagId::kCall);

bool ViewClosing() { return MenuInputLock != 0 || MenuModelViewClosing != 0; }

i32 PairOf(i32 model) { return model < 2 ? 0 : 1; }

// Both finishing and releasing empty the slot; they differ in the byte that allows it.
void RemoveView(bool allowed) {
  if (!allowed) return;
  MenuModelWorkPointer->registered = 0;
  const i32 slot = MenuModelWorkPointer->slot;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
}

// The view's projection, or the menu's own: the far depth at 65536 and the centre in the middle.
void Project(F32 distance, F32 vertical, F32 depth_max) {
  Menu3DProjection(MenuProjectionMatrix, distance, 1.0f, vertical, 2048.0f, 2048.0f, 1.0f,
                   depth_max, 1.0f, 65536.0f);
}

}  // namespace

i32 InitMenuModelWork::Body(Ptr<void> area) {
  MenuModelWorkPointer = Ptr<MenuModelWork>(RoundUpMultiple(area.address, kWorkAlignment));
  return SizeOf<MenuModelWork>();
}

// Everything that moves starts again. The game used slot 0 without a test: when it is taken,
// the view is not queued.
void QueueMenuModel::Body() {
  Local<Matrix4> direction;
  Local<Matrix4> constants;
  MemoryFill(direction, 0, SizeOf<Matrix4>());
  direction->rows[0]->z = -1.0f;
  MoveRecord<Matrix4>(constants, MenuModelViewConstants);
  direction->rows[0]->y = 1.0f;
  direction->rows[2]->x = -1.0f;
  const i32 slot = FindFreeMenuSlot(kViewSlot);
  if (slot < 0) return;
  MenuSlotTables->updates[slot] = UpdateMenuModelView;
  MenuSlotTables->draws[slot] = DrawMenuModelView;
  MenuSlotTables->finals[slot] = FinishMenuModelView;

  const Ptr<MenuModelWork> work = MenuModelWorkPointer;
  work->fade_requested = 0;
  work->slot = slot;
  work->vertical = ModelViewSteps->vertical;
  work->one = 1.0f;
  work->minus_one = -1.0f;
  for (i32 i = 0; i < kViewModels; ++i) work->spin_steps[i] = ModelViewSteps->spins[i];
  work->frames = 0;
  work->distance = 0.0f;
  MenuModelWorkPointer->registered = 1;
  MenuModelWorkPointer->finished = 0;
  CopyMatrix(MenuModelWorkPointer->direction.As<Quadword>(), direction.As<Quadword>());
  CopyMatrix(MenuModelWorkPointer->constants.As<Quadword>(), constants.As<Quadword>());
  for (i32 i = 0; i < kViewModels; ++i) {
    LoopHead();
    work->positions[i]->Set(0.0f, 0.0f, kModelDistance);
  }
  for (i32 i = 0; i < kViewModels; ++i) work->angles[i]->Set(0.0f, 0.0f, 0.0f, 1.0f);
  for (i32 i = 0; i < kViewModels; ++i) work->colours[i]->Set(0.0f, 0.0f, 0.0f, kFullAlpha);
  for (i32 i = 0; i < kViewModels; ++i) {
    work->blends[i] = (work->blends[i] & ~u64{0xFF}) | kModelBlends[i];
  }
  for (i32 i = 0; i < kViewModels; ++i) work->blends.As<u8>(8 * i + 4)[0] = 0;
  MenuUnk4685EC = 1;
  MenuModelViewClosing = 0;
}

void UpdateMenuModelView::Body([[maybe_unused]] i32 slot) {
  const Ptr<MenuModelWork> work = MenuModelWorkPointer;
  const F32 high = ModelViewSteps->angle_high;
  const F32 period = ModelViewSteps->angle_period;
  const F32 low = ModelViewSteps->angle_low;
  for (i32 i = 0; i < kViewModels; ++i) {
    const F32 angle = work->angles[i]->y + work->spin_steps[i];
    work->angles[i]->y = angle;
    if (angle > high) {
      work->angles[i]->y = angle - period;
    } else if (angle < low) {
      work->angles[i]->y = angle + period;
    }
  }
  const F32 first = work->direction_01 + ModelViewSteps->direction_01_step;
  work->direction_01 = first > 0.0f ? first : F32(0.0f);
  const F32 second = work->direction_02 + ModelViewSteps->direction_02_step;
  work->direction_02 = second < 0.0f ? second : F32(0.0f);

  const F32 distance = work->distance;
  if (!ViewClosing()) {
    const F32 grown = distance + ModelViewSteps->distance_growth;
    work->distance = grown >= kFullDistance ? kFullDistance : grown;
  } else {
    const F32 shrunk = distance - ModelViewSteps->distance_shrink;
    if (shrunk <= kNearestDistance) {
      work->distance = kNearestDistance;
    } else {
      const F32 vertical = work->vertical - ModelViewSteps->vertical_shrink;
      work->distance = shrunk;
      work->vertical = vertical > 0.0f ? vertical : F32(0.0f);
    }
  }

  // The colours: x, y and z of each model together; the alpha only fades when asked.
  const F32 brightening_low = ModelViewSteps->brightening[0];
  const i32 closing_word = MenuInputLock;
  const F32 brightening_high = ModelViewSteps->brightening[1];
  for (i32 i = 0; i < kViewModels; ++i) {
    LoopHead();
    const Ptr<Vec4> colour = work->colours[i];
    if (closing_word == 0 && MenuModelViewClosing == 0) {
      const i32 frames = work->frames;
      if (frames <= kBrighteningFrames) {
        const F32 step = i < 2 ? brightening_low : brightening_high;
        const F32 x = colour->x + step, y = colour->y + step, z = colour->z + step;
        colour->Set(x, y, z);
      } else if (frames == kBrighteningFrames + 1) {
        const F32 settled = kSettledColours[PairOf(i)];
        colour->Set(settled, settled, settled);
      }
    } else {
      if (work->fade_requested != 0) {
        const F32 alpha = colour->w + kFadeStep;
        colour->w = alpha;
        if (alpha < 0.0f) colour->w = 0.0f;
      }
      const F32 step = ModelViewSteps->darkening[PairOf(i)];
      const F32 x = colour->x - step;
      if (x > 0.0f) {
        const F32 y = colour->y - step, z = colour->z - step;
        colour->Set(x, y, z);
      } else {
        colour->Set(0.0f, 0.0f, 0.0f);
      }
    }
  }
  if (ViewClosing() && MenuModelWorkPointer->colours[0]->x == 0.0f &&
      MenuModelWorkPointer->colours[2]->x == 0.0f) {
    MenuModelWorkPointer->finished = 1;
  }
  MenuModelWorkPointer->frames = MenuModelWorkPointer->frames + 1;
}

// Each model: its colour, its turn and place under the view's projection, its direction, then its
// batches from the menu pack in the call-target area. The menu's own projection is put back.
void DrawMenuModelView::Body([[maybe_unused]] i32 slot) {
  FloatTangent(ModelViewSteps->unused_tangent);  // its result goes unused
  Local<Matrix4> model;
  Local<Matrix4> direction;
  Local<u64[4]> cleared;
  Local<Matrix4> camera;
  Local<Vec4> origin;
  origin->Set(0.0f, 0.0f, 0.0f, 1.0f);
  MatrixIdentity(camera);
  RotateMatrixXYZ(camera, camera, origin);
  origin->Set(0.0f, 0.0f, 0.0f, 1.0f);
  MatrixApply(origin, camera, origin);
  Vu0MatrixTranslate(camera, camera, origin);
  ModelVu1UploadAt12(cleared);
  ModelGsRegisterPacket(kTest1, kAlphaTest, kCountTag, 0);
  Project(MenuModelWorkPointer->distance, MenuModelWorkPointer->vertical,
          ModelViewSteps->view_depth_max);
  MatrixMultiply(MenuViewProjectionMatrix, MenuProjectionMatrix, camera);
  ModelVu1UploadAt8(MenuModelWorkPointer->constants, kCountTag, 0);
  for (i32 i = 0; i < kViewModels; ++i) {
    LoopHead();
    ModelGsRegisterPacket(kTest1, kAlphaTest, kCountTag, 0);
    ModelVu1UploadAt7(MenuModelWorkPointer->colours[i], kCountTag, 0);
    MatrixIdentity(model);
    RotateMatrixXYZ(model, model, MenuModelWorkPointer->angles[i]);
    Vu0MatrixTranslate(model, model, MenuModelWorkPointer->positions[i]);
    MatrixMultiply(direction, MenuModelWorkPointer->direction, model);
    MatrixMultiply(model, MenuViewProjectionMatrix, model);
    ModelVu1UploadAt0(model, kCountTag, 0);
    ModelVu1UploadAt4(direction, kCallTag, 1);
    const Ptr<void> entry = PackEntryAddress(MenuDataPack, i);
    EmitModelMeshBatches(entry.As<MenuModel>(), MenuModelWorkPointer->blends[i]);
  }
  Project(512.0f, 0.5f, ModelViewSteps->menu_depth_max);
  MatrixMultiply(MenuViewProjectionMatrix, MenuProjectionMatrix, MenuViewMatrix);
}

void FinishMenuModelView::Body([[maybe_unused]] i32 slot) {
  RemoveView(MenuModelWorkPointer->finished == 1);
}

void ReleaseMenuModelViewSlot::Body() { RemoveView(MenuModelWorkPointer->registered == 1); }

void RequestMenuModelFade::Body() { MenuModelWorkPointer->fade_requested = 1; }

}  // namespace lifted
