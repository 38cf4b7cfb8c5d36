// Screen F's scenery models: one for each element of the scenery types, in the element's record
// of the widget array, with the mesh of its type. Each widens from nothing, runs the animation of
// its type on its age, and fades out and finishes in the 31st frame of the screen's closing.
#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/map_screen/model_creation.h"
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

using namespace screen_f;

namespace {

constexpr i32 kFirstScenerySlot = 20;
constexpr i8 kMarkerType = 3, kCompanionType = 1, kTrailStartType = 27, kTrailStartType2 = 29;
constexpr i32 kClosingFrames = 31;
constexpr i32 kAgeLimit = 99999;

// The animations' entries in the update, as the element types' table names them.
constexpr u32 kLateFade = 0x223888;
constexpr u32 kFlash = 0x223900;
constexpr u32 kDelayedWalk = 0x223964;
constexpr u32 kWalk = 0x223A1C;
constexpr u32 kNoAnimation = 0x223AF4;

Ptr<SceneryModel> SceneryRecord(i32 index) {
  return (&MenuModelWidgetsB[index]).As<SceneryModel>();
}

// The record whose element is the marker's companion. Without one the search would end past the
// array: then no record is answered.
Ptr<SceneryModel> FindCompanion() {
  for (i32 i = 0; i < kMenuModelWidgetsB; ++i) {
    LoopHead();
    const Ptr<SpotScreenObject> element = SceneryRecord(i)->element;
    if (element->kind == kCompanionType) return SceneryRecord(i);
  }
  return nullptr;
}

// The marker stands at the saved location, and its companion with it.
void PlaceMarker(Ptr<SceneryModel> model, Ptr<SpotScreenObject> element) {
  const Ptr<Vec4> at = &SpotTable[SpotNav->group]->spots[SpotNav->spot]->position;
  const Ptr<Vec4> origin = &SpotTable[0]->spots[0]->position;
  const F32 dx = at->x - origin->x;
  const F32 dy = at->y - origin->y;
  const F32 dz = at->z - origin->z;
  element->position->x = element->position->x + (dx + MarkerPlacementX);
  element->position->y = element->position->y + (dy + -90.0f);
  element->position->z = element->position->z + dz;
  model->target->Set(element->position->x, element->position->y, element->position->z);
  const Ptr<SceneryModel> companion = FindCompanion();
  if (!companion) return;
  const Ptr<SpotScreenObject> follower = companion->element;
  follower->position->x = model->target->x;
  follower->position->z = CompanionPlacementZ;
  follower->position->y = model->target->y;
}

void FadeIn(Ptr<F32> alpha, F32 by, F32 cap) {
  const F32 t = *alpha + by;
  *alpha = t < cap ? t : cap;
}

void FadeOut(Ptr<F32> alpha, F32 by) {
  const F32 t = *alpha - by;
  *alpha = 0.0f < t ? t : F32(0.0f);
}

// Red decides: the colour walks by its step until red would reach the target, then is the target.
void ColourWalk(Ptr<SceneryModel> model) {
  const Ptr<Vec4> c = model->colour;
  const F32 red = c->x + model->colour_step->x;
  if (red < model->target_colour->x) {
    c->x = red;
    c->y = c->y + model->colour_step->y;
    c->z = c->z + model->colour_step->z;
    c->w = c->w + model->colour_step->w;
  } else {
    c->Set(model->target_colour->x, model->target_colour->y, model->target_colour->z,
           model->target_colour->w);
  }
}

// False when the table's word leads out of the update, which then goes on there.
bool Animate(Ptr<SceneryModel> model, u32 animation, i32 age) {
  const Ptr<F32> alpha = &model->colour->w;
  switch (animation) {
    case kLateFade:
      if (static_cast<u32>(age - 101) < 149u) {
        FadeIn(alpha, 3.0f, model->target_colour->w);
      } else if (age >= 250) {
        FadeOut(alpha, 5.0f);
      }
      break;
    case kFlash:
      if (age < 16) {
        FadeIn(alpha, 4.0f, model->start_colour->w);
      } else {
        FadeOut(alpha, 4.0f);
      }
      break;
    case kDelayedWalk:
      if (static_cast<u32>(age - 15) < 266u) {
        FadeIn(alpha, 4.0f, model->start_colour->w);
      } else if (age >= 281) {
        ColourWalk(model);
      }
      break;
    case kWalk:
      if (age < 281) {
        FadeIn(alpha, 4.0f, model->start_colour->w);
      } else {
        ColourWalk(model);
      }
      break;
    case kNoAnimation: break;
    default: UpdateSceneryModel.JumpTo(animation, model->slot); return false;
  }
  return true;
}

// The widening step shrinks by its factor; the last step that would reach 1.0 sets it.
void Widen(Ptr<SceneryModel> model) {
  const F32 w = model->widening_step * SceneryWideningFactor;
  model->widening_step = w;
  if (model->x_scale < 1.0f - w) {
    model->x_scale = model->x_scale + w;
  } else {
    model->x_scale = 1.0f;
  }
}

}  // namespace

// A record past the array, or a slot that is taken, is left alone: the game would write past the
// array or in front of the slot tables.
void CreateSceneryModel::Body(i32 element_index, Ptr<SpotScreenObject> element, i32 number,
                              Ptr<Vec4> offset) {
  if (element_index < 0 || element_index >= kMenuModelWidgetsB) return;
  const Ptr<SceneryModel> r = SceneryRecord(element_index);
  const Local<Matrix4> matrix_a;
  const Local<Matrix4> matrix_b;
  FillStartMatrices(matrix_a, matrix_b);
  const i32 slot = FindFreeMenuSlot(kFirstScenerySlot + number);
  if (slot < 0) return;
  MenuSlotTables->updates[slot] = UpdateSceneryModel;
  MenuSlotTables->draws[slot] = DrawSceneryModel;
  MenuSlotTables->finals[slot] = DestroySceneryModel;
  r->slot = slot;
  CopyStartMatrices(r->direction, r->second, matrix_a, matrix_b);
  r->finished = 0;
  r->target_colour->Set(element->colour->x, element->colour->y, element->colour->z,
                        element->colour->w);
  r->frames = 0;
  r->exit_frames = 0;
  r->element = element;
  const Ptr<Vec4> start = r->start_colour;
  r->colour_step->x = (element->colour->x - start->x) / 100.0f;
  r->colour_step->y = (element->colour->y - start->y) / 100.0f;
  r->colour_step->z = (element->colour->z - start->z) / 100.0f;
  r->colour_step->w = (element->colour->w - start->w) / 100.0f;
  r->colour->Set(start->x, start->y, start->z);
  r->alpha_step = element->colour->w / 30.0f;
  r->widening_step = SceneryFirstWideningStep;
  r->x_scale = 0.0f;
  r->mesh = PackEntryAddress(MenuHeapData3105.Load().As<DataPack>(), element->kind).As<MenuModel>();
  SetBlendMode(&r->blend_selectors, &r->blend_fix, element->blend);
  r->colour->w = 0.0f;

  const i8 kind = element->kind;
  if (kind == kMarkerType) {
    PlaceMarker(r, element);
  } else if (kind == kTrailStartType || kind == kTrailStartType2) {
    const Ptr<F32> pair = offset.As<F32>();
    element->position->x = element->position->x + (pair[0] + TrailStartPlacementX);
    element->position->y = element->position->y + (pair[1] + -90.0f);
  }
}

void UpdateSceneryModel::Body(i32 slot) {
  Ptr<SceneryModel> model = nullptr;
  for (i32 i = 0; i < kMenuModelWidgetsB && !model; ++i) {
    LoopHead();
    if (SceneryRecord(i)->slot == slot) model = SceneryRecord(i);
  }
  if (!model) return;
  const i32 age = model->frames;
  if (MenuLeaveRequest != 0) {
    model->exit_frames += 1;
    FadeOut(&model->colour->w, model->alpha_step);
  } else {
    const i8 kind = model->element.Load()->kind;
    if (static_cast<u32>(kind) < static_cast<u32>(kElementTypes)) {
      if (!Animate(model, SceneryAnimationCases[kind], age)) return;
    }
  }
  Widen(model);
  if (model->exit_frames >= kClosingFrames) model->finished = 1;
  if (model->frames <= kAgeLimit) model->frames += 1;
}

}  // namespace lifted
