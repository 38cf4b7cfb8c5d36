// What screen F's six kinds of model object share: how the draw and release routines find the
// object of their slot, the release routines, and the draws, which send an object's matrices,
// colour and mesh through the menu's VU1 pipeline.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u32 kTest1 = 0x47;
constexpr u64 kDepthAlways = 0x30000;
constexpr u32 kCountTag = 1, kCallTag = 5;

// The first object of the table whose slot is `slot`; none when no entry holds it, which the
// creators never leave, and then the routine does nothing.
Ptr<SceneryModel> FindScenery(i32 slot) {
  for (i32 i = 0; i < kMenuModelWidgetsB; ++i) {
    LoopHead();
    const Ptr<SceneryModel> model = (&MenuModelWidgetsB[i]).As<SceneryModel>();
    if (model->slot == slot) return model;
  }
  return nullptr;
}

void EmptySlot(i32 slot) {
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
}

void ReleaseIfFinished(Ptr<ModelObject> object) {
  if (!object || object->finished == 0) return;
  EmptySlot(object->slot);
}

// The view-projection for this object: the projection with its near depth, then the view.
void SetUpProjection(F32 horizontal, F32 near_depth) {
  Menu3DProjection(MenuProjectionMatrix, 512.0f, horizontal, 0.5f, 2048.0f, 2048.0f, 1.0f,
                   near_depth, 1.0f, 65536.0f);
  MatrixMultiply(MenuViewProjectionMatrix, MenuProjectionMatrix, MenuViewMatrix);
}

void ScaleRows(Ptr<Matrix4> matrix, F32 x, F32 y, F32 z) {
  VectorScale(&matrix->rows[0], &matrix->rows[0], x);
  VectorScale(&matrix->rows[1], &matrix->rows[1], y);
  VectorScale(&matrix->rows[2], &matrix->rows[2], z);
}

// Model to screen at VU1 0-3, model then matrix A at 4-6, then the mesh.
void SendMesh(Ptr<Matrix4> model, Ptr<Matrix4> product, Ptr<Matrix4> matrix_a, Ptr<MenuModel> mesh,
              u64 blend) {
  MatrixMultiply(product, matrix_a, model);
  MatrixMultiply(model, MenuViewProjectionMatrix, model);
  Vu1UploadAt0(model, kCountTag, 0);
  Vu1UploadAt4(product, kCallTag, 1);
  DrawMenuModelMeshDirect(mesh, blend);
}

// The sweep, burst and intro models: one mesh, with the kind's scale of the model's axes.
enum class Scaled { kNone, kUniform, kXAndZ };

void DrawObject(Ptr<ModelObject> object, F32 near_depth, Scaled scaled, F32 x_scale = 1.0f,
                F32 z_scale = 1.0f) {
  const Local<Matrix4> model;
  const Local<Matrix4> product;
  Vu1UploadAt7(object->colour, kCountTag, 0);
  EmitGsRegisterPacket(kTest1, kDepthAlways, kCountTag, 0);
  Vu1UploadAt8(object->matrix_b, kCountTag, 0);
  SetUpProjection(1.0f, near_depth);
  Vu0MatrixIdentity(model);
  Vu0MatrixRotateZyx(model, model, object->rotation);
  Vu0MatrixTranslate(model, model, object->position);
  if (scaled == Scaled::kUniform) {
    ScaleRows(model, x_scale, x_scale, x_scale);
  } else if (scaled == Scaled::kXAndZ) {
    VectorScale(&model->rows[0], &model->rows[0], x_scale);
    VectorScale(&model->rows[2], &model->rows[2], z_scale);
  }
  SendMesh(model, product, object->matrix_a, object->model, object->blend);
}

// One cell of the trail: its position with the trail's rotation.
void DrawTrailCell(Ptr<Matrix4> rotation, Ptr<TrailCell> cell, Ptr<Vec4> colour, u64 blend) {
  const Local<Matrix4> model;
  const Local<Matrix4> product;
  const Ptr<TrailModel> trail = TrailModelWork;
  Vu1UploadAt7(colour, kCountTag, 0);
  Vu0MatrixTranslate(model, rotation, cell->position);
  SendMesh(model, product, trail->matrix_a, trail->model, blend);
}

}  // namespace

void DestroySceneryModel::Body(i32 slot) {
  const Ptr<SceneryModel> model = FindScenery(slot);
  if (!model || model->finished == 0) return;
  EmptySlot(model->slot);
}

void DestroySweepModel::Body(i32 slot) {
  ReleaseIfFinished(FindModelObject<SweepModel>(SweepModels, kScreenFBuffersB, slot));
}

void DestroyBurstModel::Body(i32 slot) {
  ReleaseIfFinished(FindModelObject<BurstModel>(BurstModels, kScreenFBuffersC, slot));
}

void DestroyGlowModel::Body(i32 slot) {
  ReleaseIfFinished(FindModelObject<GlowModel>(GlowModels, kScreenFBuffersD, slot));
}

void DestroyIntroModel::Body(i32) { ReleaseIfFinished(IntroModelWork); }

void DestroyTrailModel::Body(i32) {
  const Ptr<TrailModel> trail = TrailModelWork;
  if (trail->finished == 0) return;
  EmptySlot(trail->slot);
}

// Nothing is sent while the alpha's whole part is 0.
void DrawSceneryModel::Body(i32 slot) {
  const Ptr<SceneryModel> scenery = FindScenery(slot);
  if (!scenery || Trunc(scenery->colour->w) == 0) return;
  const Local<Matrix4> model;
  const Local<Matrix4> product;
  Vu1UploadAt7(scenery->colour, kCountTag, 0);
  EmitGsRegisterPacket(kTest1, kDepthAlways, kCountTag, 0);
  Vu1UploadAt8(scenery->second, kCountTag, 0);
  SetUpProjection(scenery->x_scale, SceneryNearDepth);
  const Ptr<SpotScreenObject> element = scenery->element;
  Vu0MatrixIdentity(model);
  Vu0MatrixRotateZyx(model, model, element->angles);
  Vu0MatrixTranslate(model, model, element->position);
  SendMesh(model, product, scenery->direction, scenery->mesh, scenery->alpha);
}

void DrawSweepModel::Body(i32 slot) {
  const Ptr<SweepModel> sweep = FindModelObject<SweepModel>(SweepModels, kScreenFBuffersB, slot);
  if (sweep) DrawObject(sweep, SweepNearDepth, Scaled::kNone);
}

// None of the calls before the scaling changes the record, so the scale may be read first.
void DrawBurstModel::Body(i32 slot) {
  const Ptr<BurstModel> burst = FindModelObject<BurstModel>(BurstModels, kScreenFBuffersC, slot);
  if (burst) DrawObject(burst, BurstNearDepth, Scaled::kUniform, burst->scale);
}

void DrawIntroModel::Body(i32) {
  const Ptr<IntroModel> intro = IntroModelWork;
  DrawObject(intro, IntroNearDepth, Scaled::kXAndZ, intro->x_scale, intro->z_scale);
}

// A dark copy at its own place, then the main copy, both turned and scaled alike.
void DrawGlowModel::Body(i32 slot) {
  const Ptr<GlowModel> glow = FindModelObject<GlowModel>(GlowModels, kScreenFBuffersD, slot);
  if (!glow) return;
  const Local<Matrix4> rotation;
  const Local<Matrix4> dark;
  const Local<Matrix4> product;
  EmitGsRegisterPacket(kTest1, kDepthAlways, kCountTag, 0);
  Vu1UploadAt8(glow->matrix_b, kCountTag, 0);
  SetUpProjection(1.0f, GlowNearDepth);
  Vu0MatrixIdentity(rotation);
  Vu0MatrixRotateZyx(rotation, rotation, glow->rotation);

  Vu1UploadAt7(glow->dark_colour, kCountTag, 0);
  Vu0MatrixTranslate(dark, rotation, glow->dark_position);
  ScaleRows(dark, glow->scale, glow->scale, glow->scale);
  SendMesh(dark, product, glow->matrix_a, glow->dark_model, glow->dark_blend);

  Vu1UploadAt7(glow->colour, kCountTag, 0);
  Vu0MatrixTranslate(rotation, rotation, glow->position);
  ScaleRows(rotation, glow->scale, glow->scale, glow->scale);
  SendMesh(rotation, product, glow->matrix_a, glow->model, glow->blend);
}

// The trailing rows from the farthest, each cell once its column has started r frames ago and
// while it has not settled; then the four heads.
void DrawTrailModel::Body(i32) {
  const Local<Matrix4> rotation;
  EmitGsRegisterPacket(kTest1, kDepthAlways, kCountTag, 0);
  Vu1UploadAt8(TrailModelWork.Load()->matrix_b, kCountTag, 0);
  SetUpProjection(1.0f, TrailNearDepth);
  Vu0MatrixIdentity(rotation);
  Vu0MatrixRotateZyx(rotation, rotation, TrailModelWork.Load()->rotation);
  for (i32 r = kTrailRows - 1; r >= 1; --r) {
    LoopHead();
    for (i32 j = 0; j < kTrailColumns; ++j) {
      LoopHead();
      const Ptr<TrailModel> trail = TrailModelWork;
      if (trail->frames < trail->cell_flags[0][j] + r) continue;
      if (trail->cell_flags[r][j] != 0) continue;
      const Ptr<TrailCell> cell = &trail->rows[r]->cells[j];
      DrawTrailCell(rotation, cell, cell->colour, trail->blend);
    }
  }
  for (i32 j = 0; j < kTrailColumns; ++j) {
    LoopHead();
    const Ptr<TrailModel> trail = TrailModelWork;
    DrawTrailCell(rotation, &trail->rows[0]->cells[j], &trail->head_colours[j], trail->head_blend);
  }
}

}  // namespace lifted
