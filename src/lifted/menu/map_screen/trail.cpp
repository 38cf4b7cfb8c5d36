// Screen F's trail model: four heads that fly from the layout's start points to their targets in
// 20 steps, each trailed by five copies that repeat its path a frame apart; the first arrival
// brings the saved location's model, and the trail ends once the first head has faded out.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/map_screen/model_creation.h"
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

using namespace screen_f;

namespace {

constexpr i32 kTrailSlot = 141;
// A data pack entry; the equal kStartType is an element type, and neither follows from the other.
constexpr i32 kTrailMesh = 26;
constexpr i8 kStartType = 26;
// The frame of each column's first step. Columns leave in the order 3, 1, 2, 0, so with 20 steps
// each, column 3 arrives first, at frame 49, and column 0 last, at frame 58.
constexpr i8 kStartFrames[kTrailColumns] = {39, 33, 36, 30};
constexpr i32 kCueLead = 20;
constexpr i32 kAgeLimit = 99999;

// The column whose target an element of this type gives, or -1.
i32 TargetColumn(i8 type) {
  // Targets are matched by type, but starts by their order among the elements, so the order of the
  // type 26 elements decides which start flies to which target.
  switch (type) {
    case 15: return 0;
    case 17: return 1;
    case 18: return 2;
    case 20: return 3;
    default: return -1;
  }
}

// Row 0 holds the heads, the rows after it their copies. A head's colour is kept in head_colours
// instead of its cell, hence HeadAlpha.
Ptr<TrailCell> Cell(i32 r, i32 j) { return &TrailModelWork.Load()->rows[r]->cells[j]; }
Ptr<F32> HeadAlpha(i32 j) { return &TrailModelWork.Load()->head_colours[j]->w; }

void RiseTo(Ptr<F32> alpha, F32 ceiling) {
  const F32 t = *alpha + 10.0f;
  *alpha = ceiling > t ? t : ceiling;
}

void Fall(Ptr<F32> alpha) {
  const F32 t = *alpha - 5.0f;
  *alpha = t > 0.0f ? t : F32(0.0f);
}

void AlphaPass(i32 c) {
  for (i32 j = 0; j < kTrailColumns; ++j) {
    LoopHead();
    // An arrived column fades as a whole, 5 a frame, even while its last copies are still closing
    // up.
    if (Cell(0, j)->arrived != 0) {
      Fall(HeadAlpha(j));
      for (i32 r = 1; r < kTrailRows; ++r) Fall(&Cell(r, j)->colour->w);
      // Column 0 leaves last, so its head is the last to fade and can end the trail for all.
      // Columns that arrive earlier run this test too, but heads brighten from frame 0, before
      // they move, so head 0 is visible by then.
      if (Trunc(*HeadAlpha(0)) == 0) TrailModelWork.Load()->finished = 1;
      continue;
    }
    RiseTo(HeadAlpha(j), TrailModelWork.Load()->alpha_ceiling);
    for (i32 r = 1; r < kTrailRows; ++r) {
      LoopHead();
      // Copy r waits r frames after its head's start: copy 2 of column 0 brightens from frame 41.
      // TrailPass first places it in frame 40, so it does not show at its placeholder position.
      if (c >= TrailModelWork.Load()->cell_flags[0][j] + r) {
        RiseTo(&Cell(r, j)->colour->w, TrailModelWork.Load()->alpha_ceiling);
      }
    }
  }
}

// From the farthest row, so that each copy takes the place its leader had a frame ago.
void TrailPass(i32 c) {
  for (i32 r = kTrailRows - 1; r >= 1; --r) {
    LoopHead();
    for (i32 j = 0; j < kTrailColumns; ++j) {
      LoopHead();
      const Ptr<TrailModel> trail = TrailModelWork;
      // Row 0 of cell_flags holds the start frames; in the other rows a 1 means that the copy has
      // come to rest.
      if (c < trail->cell_flags[0][j] + r - 1 || trail->cell_flags[r][j] != 0) continue;
      const Ptr<TrailCell> copy = Cell(r, j);
      const Ptr<TrailCell> leader = Cell(r - 1, j);
      // Matching integer parts are taken to mean that the leader has stopped. The head's step must
      // therefore change the integer part of x or y each frame, or a copy would rest too early.
      // The move below still runs in this frame, so the copy ends exactly on its leader.
      if (Trunc(copy->position->x) == Trunc(leader->position->x) &&
          Trunc(copy->position->y) == Trunc(leader->position->y)) {
        TrailModelWork.Load()->cell_flags[r][j] = 1;
      }
      MoveQuad(copy->position, leader->position);
    }
  }
}

// Each arrival sounds, but the flag lets the first one alone create the location's model.
void Arrive(i32 j) {
  Cell(0, j)->arrived = 1;
  PlaySoundEffect(kMenuTrailArrivalSound, 127);
  if (TrailModelWork.Load()->pair_model_created != 0) return;
  CreateModelViewA(0.0f);
  TrailModelWork.Load()->pair_model_created = 1;
}

// A head comes to its target x from above and its target y from below.
void HeadPass(i32 c) {
  for (i32 j = 0; j < kTrailColumns; ++j) {
    LoopHead();
    // Sounds once, at frame 39 - 20 = 19, ahead of the first column's start at frame 30.
    if (j == 0 && c == TrailModelWork.Load()->cell_flags[0][0] - kCueLead) {
      PlaySoundEffect(kMenuTrailCueSound, 127);
    }
    const Ptr<TrailCell> head = Cell(0, j);
    if (c < TrailModelWork.Load()->cell_flags[0][j] || head->arrived != 0) continue;
    const F32 x = head->position->x + head->step_x;
    const F32 y = head->position->y + head->step_y;
    head->position->x = x;
    head->position->y = y;
    // Both tests depend on the direction of flight: a head that started below its target x, or
    // above its target y, would be put on that target by its first step.
    if (Trunc(head->target_x) >= Trunc(head->position->x)) head->position->x = head->target_x;
    if (Trunc(head->position->y) >= Trunc(head->target_y)) head->position->y = head->target_y;
    if (Trunc(head->position->x) == Trunc(head->target_x) &&
        Trunc(head->position->y) == Trunc(head->target_y)) {
      Arrive(j);
    }
  }
}

}  // namespace

// The list of start points has room for four; a layout without one has no trail to fly, and a
// fifth would be written past the list.
i32 CreateTrailModel::Body(Ptr<Vec4> offset) {
  const Local<Vec4> entry_offset;
  const Local<Matrix4> a;
  const Local<Matrix4> b;
  FillStartMatrices(a, b);
  const i32 slot = FindFreeMenuSlot(kTrailSlot);
  Ptr<SpotScreenObject> starts[kTrailColumns] = {};
  i32 found = 0;
  for (i32 i = 0; i < SpotScreenWorkPointer->object_count; ++i) {
    LoopHead();
    const Ptr<SpotScreenObject> element = &SpotScreenWorkPointer->objects[i];
    if (element->kind == kStartType && found < kTrailColumns) starts[found++] = element;
  }
  // The result is 0 on every path, so it does not tell the caller whether a trail was made.
  if (found == 0) return 0;
  if (!RegisterModelSlot(slot, UpdateTrailModel.pc, DrawTrailModel.pc, DestroyTrailModel.pc)) {
    return 0;
  }
  const Ptr<TrailModel> t = TrailModelWork;
  t->slot = slot;
  CopyStartMatrices(t->matrix_a, t->matrix_b, a, b);
  for (i32 r = 1; r < kTrailRows; ++r) {
    for (i32 j = 0; j < kTrailColumns; ++j) t->cell_flags[r][j] = 0;
  }
  t->pair_model_created = 0;
  t->unk595 = 0;
  for (i32 j = 0; j < kTrailColumns; ++j) t->cell_flags[0][j] = kStartFrames[j];
  t->frames = 0;
  t->finished = 0;

  const Ptr<F32> pair = offset.As<F32>();
  for (i32 j = 0; j < found; ++j) {
    const Ptr<SpotScreenObject> e = starts[j];
    const Ptr<Vec4> head = Cell(0, j)->position;
    head->x = (e->position->x + pair[0]) + TrailStartX;
    head->y = (e->position->y + pair[1]) + -90.0f;
    head->w = 1.0f;
    head->z = e->position->z;
  }
  // The first start element gives the rotation, colour and head blend for the whole trail,
  // whatever the other starts hold.
  const Ptr<SpotScreenObject> first = starts[0];
  t->rotation->Set(first->angles->x, first->angles->y, first->angles->z, first->angles->w);
  for (i32 j = 0; j < kTrailColumns; ++j) {
    t->head_colours[j]->Set(first->colour->x, first->colour->y, first->colour->z, 0.0f);
    Cell(0, j)->arrived = 0;
  }
  t->alpha_ceiling = first->colour->z;  // the blue, not the alpha
  t->model = PackEntryAddress(MenuHeapData3105.Load().As<DataPack>(), kTrailMesh).As<MenuModel>();
  SetBlendMode(&t->head_blend_selectors, &t->head_blend_fix, first->blend);

  // Starts were placed with the caller's offset, but targets use the offset of the current
  // location. This must follow the placing of the heads, as the steps are measured from their
  // positions.
  ComputeSpotOffset(entry_offset, SpotNav->group, SpotNav->spot);
  for (i32 i = 0; i < SpotScreenWorkPointer->object_count; ++i) {
    LoopHead();
    const Ptr<SpotScreenObject> e = &SpotScreenWorkPointer->objects[i];
    const i32 j = TargetColumn(e->kind);
    if (j < 0) continue;
    const Ptr<TrailCell> head = Cell(0, j);
    head->target_x = (e->position->x + entry_offset->x) + TrailTargetX;
    // From 500 to a target of 100 the step is -400 / 20 = -20, which brings the head there on its
    // 20th step.
    head->step_x = (head->target_x - head->position->x) / 20.0f;
    head->target_y = (e->position->y + entry_offset->y) + -90.0f;
    head->step_y = (head->target_y - head->position->y) / 20.0f;
  }
  t->blend_selectors = 0x48;
  t->blend_fix = 0;
  for (i32 r = 1; r < kTrailRows; ++r) {
    LoopHead();
    for (i32 j = 0; j < kTrailColumns; ++j) {
      const Ptr<TrailCell> copy = Cell(r, j);
      const Ptr<Vec4> colour = &TrailModelWork.Load()->head_colours[0];
      copy->colour->Set(colour->x, colour->y, colour->z, 0.0f);
      // A placeholder, (2, 2, 2) for row 2, which stands until TrailPass first moves the copy to
      // its leader's place.
      const F32 place = ToFloat(r);
      copy->position->Set(place, place, place, 1.0f);
    }
  }
  return 0;
}

// The passes share one frame number, and their order matters. Copies move before the heads, so the
// first copy takes the place its head is about to leave; after HeadPass it would land on the head
// itself. Alpha goes first, so a column begins to fade in the frame after its arrival.
void UpdateTrailModel::Body(i32) {
  const i32 c = TrailModelWork.Load()->frames;
  AlphaPass(c);
  TrailPass(c);
  HeadPass(c);
  if (c <= kAgeLimit) TrailModelWork.Load()->frames = c + 1;
}

}  // namespace lifted
