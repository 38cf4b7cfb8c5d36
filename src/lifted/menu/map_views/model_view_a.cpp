// Model view A: the screen's four entries, each as three models, one per band, in menu slot 100.
// The entries grow one after another; their colours follow the state of each entry and fade out
// as the screen leaves.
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

constexpr i32 kViewASlot = 100;
constexpr i32 kFirstKind = 15;
constexpr i32 kBandSize = 4;
constexpr u32 kMostFrames = 100000;
constexpr i32 kExitFrames = 30;
constexpr F32 kStepFrames = 30.0f;
constexpr F32 kShiftY = -90.0f;
constexpr u32 kTest1 = 0x47;
constexpr u64 kDepthAlways = 0x30000;
constexpr u64 kDepthGreaterEqual = 0x50000;
constexpr u32 kCountTag = 1;

// Where the creator goes on for each kind of model: rows 0 to 3 alone, or the next row of band 1
// or band 2, which fill from their last row down.
constexpr u32 kRow0Handler = 0x21C60C;
constexpr u32 kRow1Handler = 0x21C644;
constexpr u32 kRow2Handler = 0x21C67C;
constexpr u32 kRow3Handler = 0x21C6B4;
constexpr u32 kBand1Handler = 0x21C6EC;
constexpr u32 kBand2Handler = 0x21C73C;

// Band b, state s: x, y, z, and the w up to which the colour's w grows.
constexpr i32 kPresets[kModelViewABands * kModelViewAStates][4] = {
    {211, 140, 44, 128}, {60, 140, 192, 128}, {40, 90, 130, 128},
    {40, 64, 120, 96},   {128, 64, 32, 80},   {128, 64, 32, 80},
    {160, 120, 64, 128}, {64, 104, 128, 100}, {64, 104, 128, 50},
};

i32 RowOf(i32 band, i32 entry) { return kBandSize * band + entry; }

Ptr<Vec4> PresetOf(i32 band, i32 state) {
  return &ModelViewA->presets[kModelViewAStates * band + state];
}

Ptr<F32> StepOf(i32 band, i32 state, i32 entry) {
  return &ModelViewA->steps[kModelViewAEntries * (kModelViewAStates * band + state) + entry];
}

Ptr<SpotScreenObject> ModelOf(i32 band, i32 entry) {
  return ModelViewA->rows[RowOf(band, entry)]->object;
}

// 2 for every entry while the navigation's flag is set; else 0 for the highlighted entry.
i32 StateOf(i32 entry) {
  if (SpotNav->model_view_flag != 0) return 2;
  return MenuUnk4685CC == entry ? 0 : 1;
}

void FillRow(i32 row, i32 object) {
  const Ptr<SpotScreenObject> model = &SpotScreenWorkPointer->objects[object];
  ModelViewA->rows[row]->object = model;
  ModelViewA->rows[row]->mesh =
      PackEntryAddress(MenuHeapData3105.Load().As<DataPack>(), model->kind).As<MenuModel>();
}

void WriteStartValues(F32 scale, i32 slot) {
  for (i32 preset = 0; preset < kModelViewABands * kModelViewAStates; ++preset) {
    const i32* const value = kPresets[preset];
    ModelViewA->presets[preset]->Set(ToFloat(value[0]), ToFloat(value[1]), ToFloat(value[2]),
                                     ToFloat(value[3]));
  }
  ModelViewA->slot = slot;
  ModelViewA->start_frames[0] = 9;
  ModelViewA->start_frames[1] = 3;
  ModelViewA->start_frames[2] = 6;
  ModelViewA->start_frames[3] = 0;
  ModelViewA->exit_frames = 0;
  ModelViewA->frames = 0;
  for (i32 entry = 0; entry < kModelViewAEntries; ++entry) ModelViewA->scales[entry] = scale;
  ModelViewA->finished = 0;
}

void SetBlendWords() {
  for (i32 entry = 0; entry < kModelViewAEntries; ++entry) {
    LoopHead();
    for (i32 band = 0; band < kModelViewABands; ++band) {
      const Ptr<ModelViewARow> row = &ModelViewA->rows[RowOf(band, entry)];
      SetModelBlend(&row->alpha, row->object->blend);
    }
  }
}

// Every model moves by the current spot's offset from the first spot, and its place is the
// target of the group moves: row i's is target i, row 4 + i's 8 + i and row 8 + i's 4 + i.
void MoveToCurrentSpot(Ptr<Vec4> offset) {
  constexpr i32 kTargetShift[kModelViewABands] = {0, 4, -4};
  const i32 group = SpotNav->group;
  const i32 spot = SpotNav->spot;
  const F32 shift_x = ModelViewAShiftX;
  for (i32 entry = 0; entry < kModelViewAEntries; ++entry) {
    LoopHead();
    ComputeSpotOffset(offset, group, spot);
    for (i32 band = 0; band < kModelViewABands; ++band) {
      const i32 row = RowOf(band, entry);
      const Ptr<Vec4> position = &ModelViewA->rows[row]->object->position;
      const Ptr<Vec4> target = &ModelViewA->targets[row + kTargetShift[band]];
      const F32 x = position->x + (offset->x + shift_x);
      position->x = x;
      target->x = x;
      const F32 y = position->y + (offset->y + kShiftY);
      position->y = y;
      target->y = y;
      const F32 z = position->z + offset->z;
      position->z = z;
      target->z = z;
    }
  }
}

void WriteSteps() {
  for (i32 entry = 0; entry < kModelViewAEntries; ++entry) {
    LoopHead();
    for (i32 band = 0; band < kModelViewABands; ++band) {
      for (i32 state = 0; state < kModelViewAStates; ++state) {
        *StepOf(band, state, entry) = PresetOf(band, state)->w / kStepFrames;
      }
    }
  }
}

void GrowEntries() {
  const F32 step = ModelViewAGrowthStep;
  const u32 frames = ModelViewA->frames;
  for (i32 entry = 0; entry < kModelViewAEntries; ++entry) {
    LoopHead();
    if (frames < ModelViewA->start_frames[entry]) continue;
    const F32 grown = ModelViewA->scales[entry] + step;
    ModelViewA->scales[entry] = grown < 1.0f ? grown : F32(1.0f);
  }
}

void FadeOut() {
  ModelViewA->exit_frames += 1;
  for (i32 entry = 0; entry < kModelViewAEntries; ++entry) {
    LoopHead();
    if (SpotNav->model_view_flag != 0) {
      for (i32 band = 0; band < kModelViewABands; ++band) {
        ModelOf(band, entry)->colour->w -= *StepOf(band, 2, entry);
      }
      for (i32 band = 0; band < kModelViewABands; ++band) {
        const Ptr<Vec4> colour = &ModelOf(band, entry)->colour;
        if (colour->w < 0.0f) colour->w = 0.0f;
      }
    } else {
      // Nothing stops these at 0: the colours of states 0 and 1 fall below it.
      const i32 state = MenuUnk4685CC == entry ? 0 : 1;
      for (i32 band = 0; band < kModelViewABands; ++band) {
        ModelOf(band, entry)->colour->w -= *StepOf(band, state, entry);
      }
    }
  }
}

void FollowStates() {
  const Ptr<SpotScreenWork> work = SpotScreenWorkPointer;
  for (i32 entry = 0; entry < kModelViewAEntries; ++entry) {
    LoopHead();
    const i32 state = StateOf(entry);
    if (work->counting != 0) {
      for (i32 band = 0; band < kModelViewABands; ++band) {
        ModelOf(band, entry)->colour->w += *StepOf(band, state, entry);
      }
      for (i32 band = 0; band < kModelViewABands; ++band) {
        const F32 limit = PresetOf(band, state)->w;
        const Ptr<Vec4> colour = &ModelOf(band, entry)->colour;
        if (limit < colour->w) colour->w = limit;
      }
    } else {
      for (i32 band = 0; band < kModelViewABands; ++band) {
        ModelOf(band, entry)->colour->w = PresetOf(band, state)->w;
      }
    }
    for (i32 band = 0; band < kModelViewABands; ++band) {
      const Ptr<Vec4> preset = PresetOf(band, state);
      const Ptr<Vec4> colour = &ModelOf(band, entry)->colour;
      colour->x = preset->x;
      colour->y = preset->y;
      colour->z = preset->z;
    }
  }
}

}  // namespace

// Slot 100 taken: the search answers -1, nothing is registered and the record's slot word says so.
// A band takes four models; a fifth of its kind would fill a row of band 0 and an eighth a row
// before the record, so those beyond the fourth are passed over.
void CreateModelViewA::Body(F32 scale) {
  Local<Matrix4> first;
  Local<Matrix4> second;
  Local<Vec4> offset;
  i32 band1_rows = 0;
  i32 band2_rows = 0;
  MemoryFill(first, 0, SizeOf<Matrix4>());
  const F32 axis_scale = ModelViewAAxisScale;
  const F32 depth_scale = ModelViewADepthScale;
  MoveRecord<Matrix4>(second, ModelViewMatrixTemplate);
  first->rows[1]->x = axis_scale;
  first->rows[2]->x = depth_scale;
  first->rows[0]->x = axis_scale;
  const i32 slot = FindFreeMenuSlot(kViewASlot);
  if (slot >= 0) {
    MenuSlotTables->updates[slot] = UpdateModelViewA;
    MenuSlotTables->draws[slot] = DrawModelViewA;
    MenuSlotTables->finals[slot] = ReleaseModelViewASlot;
  }
  WriteStartValues(Cleaned(scale), slot);  // kept through a float move
  CopyMatrix((&ModelViewA->first).As<Quadword>(), first.As<Quadword>());
  CopyMatrix((&ModelViewA->second).As<Quadword>(), second.As<Quadword>());
  for (i32 n = 0; n < SpotScreenWorkPointer->object_count; ++n) {
    LoopHead();
    const i8 kind = SpotScreenWorkPointer->objects[n]->kind;
    const i8 k = static_cast<i8>(kind - kFirstKind);
    if (k < 0 || k >= 6) continue;
    const u32 handler = ModelViewAKindHandlers[k];
    switch (handler) {
      case kRow0Handler: FillRow(0, n); break;
      case kRow1Handler: FillRow(1, n); break;
      case kRow2Handler: FillRow(2, n); break;
      case kRow3Handler: FillRow(3, n); break;
      case kBand1Handler:
        if (band1_rows < kBandSize) FillRow(RowOf(1, kBandSize - 1 - band1_rows), n);
        band1_rows += 1;
        break;
      case kBand2Handler:
        if (band2_rows < kBandSize) FillRow(RowOf(2, kBandSize - 1 - band2_rows), n);
        band2_rows += 1;
        break;
      default: return Self.JumpTo(handler, scale);
    }
  }
  SetBlendWords();
  MoveToCurrentSpot(offset);
  WriteSteps();
  if (SpotScreenWorkPointer->counting != 0) {
    for (i32 entry = 0; entry < kModelViewAEntries; ++entry) {
      LoopHead();
      for (i32 band = 0; band < kModelViewABands; ++band) {
        ModelOf(band, entry)->colour->w = F32::FromBits(0);
      }
    }
  }
}

void UpdateModelViewA::Body([[maybe_unused]] i32 slot) {
  GrowEntries();
  if (MenuLeaveRequest != 0) {
    FadeOut();
  } else if (ModelViewA->exit_frames == 0) {
    FollowStates();
  }
  if (ModelViewA->exit_frames > kExitFrames) ModelViewA->finished = 1;
  if (ModelViewA->frames < kMostFrames) ModelViewA->frames += 1;
}

// Bands are drawn 2, 0, 1, the first with every pixel passing the depth test.
void DrawModelViewA::Body([[maybe_unused]] i32 slot) {
  struct Pass {
    i32 band;
    u64 depth_test;
  };
  constexpr Pass kPasses[kModelViewABands] = {
      {2, kDepthAlways}, {0, kDepthGreaterEqual}, {1, kDepthGreaterEqual}};
  Local<Matrix4> model;
  Local<Matrix4> axes;
  for (i32 pass = 0; pass < kModelViewABands; ++pass) {
    const i32 band = kPasses[pass].band;
    const F32 near_depth = ModelViewANearDepths[pass];
    for (i32 entry = 0; entry < kModelViewAEntries; ++entry) {
      LoopHead();
      const Ptr<ModelViewARow> row = &ModelViewA->rows[RowOf(band, entry)];
      const Ptr<SpotScreenObject> object = row->object;
      Vu1UploadAt7(&object->colour, kCountTag, 0);
      EmitGsRegisterPacket(kTest1, kPasses[pass].depth_test, kCountTag, 0);
      Vu1UploadAt8(&ModelViewA->second, kCountTag, 0);
      Menu3DProjection(MenuProjectionMatrix, 512.0f, 1.0f, 0.5f, 2048.0f, 2048.0f, 1.0f, near_depth,
                       1.0f, 65536.0f);
      MatrixMultiply(MenuViewProjectionMatrix, MenuProjectionMatrix, MenuViewMatrix);
      Vu0MatrixIdentity(model);
      Vu0MatrixRotateZyx(model, model, &object->angles);
      Vu0MatrixTranslate(model, model, &object->position);
      for (i32 axis = 0; axis < 3; ++axis) {
        const F32 scale = ModelViewA->scales[entry];
        VectorScale(&model->rows[axis], &model->rows[axis], scale);
      }
      SendMenuModel(&ModelViewA->first, model, axes, row->mesh, row->alpha);
    }
  }
}

void ReleaseModelViewASlot::Body([[maybe_unused]] i32 slot) {
  if (ModelViewA->finished != 0) EmptyMenuSlot(ModelViewA->slot);
}

}  // namespace lifted
