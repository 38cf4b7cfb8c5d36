// Moving the map's models from spot to spot: model view A's twelve models together, the marker
// and its companion, and the choice of the next marked slot of the current spot.
#include "lifted/menu/map_views/model_draw.h"
#include "lifted/menu/map_views/routines.h"

namespace lifted {

namespace {

constexpr F32 kStep = 10.0f;

// Row i's target is i, row 4 + i's is 8 + i and row 8 + i's is 4 + i.
Ptr<Vec4> TargetOfRow(i32 row) {
  const i32 band = row / 4;
  const i32 target = band == 0 ? row : band == 1 ? row + 4 : row - 4;
  return &ModelViewA->targets[target];
}

// Every routine takes the rows in four passes, pass i handling rows i, 4 + i and 8 + i.
template <class Action>
void ForEachRowInPassOrder(Action action) {
  for (i32 pass = 0; pass < 4; ++pass) {
    for (i32 band = 0; band < 3; ++band) action(4 * band + pass);
  }
}

Ptr<Vec4> ModelPositionOfRow(i32 row) { return &ModelViewA->rows[row]->object->position; }

}  // namespace

void SnapModelViewA::Body() {
  ForEachRowInPassOrder([](i32 row) {
    const Ptr<Vec4> target = TargetOfRow(row);
    const Ptr<Vec4> position = ModelPositionOfRow(row);
    position->x = target->x;
    position->y = target->y;
    position->z = target->z;
  });
}

void SetModelViewATargets::Body(Ptr<Vec4> move) {
  ForEachRowInPassOrder([move](i32 row) {
    const Ptr<Vec4> target = TargetOfRow(row);
    const Ptr<Vec4> position = ModelPositionOfRow(row);
    target->x = position->x - move->x;
    target->y = position->y - move->y;
    target->z = position->z - move->z;
  });
}

// Row 0 and target 0 alone decide each axis; the other models move by the same step and land on
// their own targets only when the step would reach or pass target 0.
void StepModelViewA::Body() {
  for (i32 axis = 0; axis < 3; ++axis) {
    const F32 target = ModelViewA->targets[0]->lanes[axis];
    const F32 position = ModelPositionOfRow(0)->lanes[axis];
    const i32 whole_target = Trunc(target);
    const i32 whole_position = Trunc(position);
    if (whole_target < whole_position) {
      const F32 limit = position - kStep;
      if (target < limit) {
        ForEachRowInPassOrder([axis](i32 row) { ModelPositionOfRow(row)->lanes[axis] -= kStep; });
      } else {
        ForEachRowInPassOrder([axis](i32 row) {
          ModelPositionOfRow(row)->lanes[axis] = TargetOfRow(row)->lanes[axis];
        });
      }
    }
    if (whole_position < whole_target) {
      const F32 limit = position + kStep;
      if (target > limit) {
        ForEachRowInPassOrder([axis](i32 row) { ModelPositionOfRow(row)->lanes[axis] += kStep; });
      } else {
        ForEachRowInPassOrder([axis](i32 row) {
          ModelPositionOfRow(row)->lanes[axis] = TargetOfRow(row)->lanes[axis];
        });
      }
    }
  }
}

i32 SelectNextSlotPoint::Body(u32 kind_word) {
  const i32 group = SpotNav->group;
  const i32 spot_index = SpotNav->spot;
  const Ptr<Spot> spot = &SpotTable[group]->spots[spot_index];
  const i32 kind = static_cast<i32>(kind_word & 0xFF);
  if (kind == 0) return 1;
  if (kind > 4) return 4;
  const i32 start = SpotNav->slot_index;
  if (start > 2) return 0;
  // A start index of 0x80 or more is negative and reads the flags just below the kind's own.
  i32 slot = start;
  while (slot <= 2 && spot->slot_flags[kSlotsPerKind * (kind - 1) + slot] == 0) ++slot;
  if (slot > 2) return 0;

  const i32 point = kSlotsPerKind * kind + slot;
  const Ptr<Vec4> a = &spot->points[point];
  const Ptr<Vec4> b = &spot->points[point - 1];
  const Ptr<Vec4> v = MenuCameraVector;
  const Ptr<Vec4> d = &SpotNav->reference_vector;
  const F32 offset_x = (v->x + d->x) - a->x;
  const F32 offset_y = (v->y + d->y) - a->y;
  const F32 offset_z = (v->z + d->z) - a->z;
  const F32 move_x = b->x - a->x;
  const F32 move_y = b->y - a->y;
  const F32 move_z = b->z - a->z;
  SpotNav->slot_index = static_cast<i8>(slot + 1);
  SpotNav->scene_offset->x = offset_x;
  SpotNav->scene_offset->y = offset_y;
  SpotNav->move_vector->x = move_x;
  SpotNav->move_vector->y = move_y;
  SpotNav->scene_offset->z = offset_z;
  SpotNav->move_vector->z = move_z;
  SetModelViewATargets(&SpotNav->move_vector);
  SetMarkerModelTarget(&SpotNav->move_vector);
  return 1;
}

Ptr<MenuModelWidgetB> FindWidgetOfType(i8 type) {
  for (i32 i = 0; i < kMenuModelWidgetsB; ++i) {
    const Ptr<MenuModelWidgetB> widget = &MenuModelWidgetsB[i];
    const Ptr<SpotScreenObject> element = widget->element;
    if (element && element->kind == type) return widget;
  }
  return nullptr;
}

namespace {

constexpr i8 kMarkerType = 3;
constexpr i8 kCompanionType = 1;

}  // namespace

Ptr<MenuModelWidgetB> SetMarkerModelTarget::Body(Ptr<Vec4> offset) {
  const Ptr<MenuModelWidgetB> marker = FindWidgetOfType(kMarkerType);
  if (!marker) return nullptr;
  const Ptr<Vec4> position = &marker->element->position;
  marker->target->x = position->x - offset->lanes[0];
  marker->target->y = position->y - offset->lanes[1];
  marker->target->z = position->z - offset->lanes[2];
  return marker;
}

void StepMarkerModels::Body() {
  const Ptr<MenuModelWidgetB> marker = FindWidgetOfType(kMarkerType);
  const Ptr<MenuModelWidgetB> companion = FindWidgetOfType(kCompanionType);
  if (!marker || !companion) return;
  const Ptr<Vec4> target = &marker->target;
  for (i32 axis = 0; axis < 3; ++axis) {
    const Ptr<F32> a = &marker->element->position->lanes[axis];
    const Ptr<F32> b = &companion->element->position->lanes[axis];
    const F32 t = target->lanes[axis];
    const i32 whole_target = Trunc(t);
    const i32 whole_position = Trunc(*a);
    if (whole_target > whole_position) {
      const F32 step = *a + kStep;
      if (t > step) {
        *a = step;
        *b = *b + kStep;
      } else {
        *b = t;
        *a = t;
      }
    }
    if (whole_target < whole_position) {
      const F32 step = *a - kStep;
      if (t < step) {
        *a = step;
        *b = *b - kStep;
      } else {
        *b = t;
        *a = t;
      }
    }
  }
}

}  // namespace lifted
