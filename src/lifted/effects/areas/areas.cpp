// Starting area effects, running them every frame through the routines of their type, and the
// routines of type 0, which enter their id in the lists of the objects they reach.
#include "lifted/effects/areas/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D6DAC, AreaEffectMinimumRadius, F32);
GLOBAL(0x4D6DB0, AreaEffectFalloffFactor, F32);

constexpr i32 kListLength = 4;
constexpr u16 kTakesNoAreaEffects = 0x0002;  // of an object's placement flags
constexpr F32 kMachineReach = 18.0f;

// When the list is full the oldest id drops out.
void AppendId(Ptr<ObjectRecord> object, u8 id) {
  const Ptr<u8> ids = object->area_effects;
  if (object->area_effect_count == kListLength) {
    ids[0] = ids[1];
    ids[1] = ids[2];
    ids[2] = ids[3];
    ids[3] = id;
    return;
  }
  for (i32 k = 0; k < kListLength; ++k) {
    if (ids[k] == 0) {
      ids[k] = id;
      break;
    }
  }
  ++object->area_effect_count;
}

// Only the first entry of the id goes; the rest close up behind it.
void RemoveId(Ptr<ObjectRecord> object, u8 id) {
  const Ptr<u8> ids = object->area_effects;
  const i32 count = static_cast<i32>(object->area_effect_count.Load());
  if (count < 1) return;
  for (i32 k = 0; k < count; ++k) {
    if (ids[k] != id) continue;
    for (i32 j = k; j < kListLength - 1; ++j) ids[j] = ids[j + 1];
    ids[kListLength - 1] = 0;
    object->area_effect_count = static_cast<u32>(count - 1);
    return;
  }
}

bool Outside(F32 d, F32 reach) { return d > reach || d < -reach; }

}  // namespace

i32 StartAreaEffect::Body(i32 targets, i32 type, Ptr<Vec4> position, i32 life, F32 radius, F32 red,
                          F32 green, F32 blue) {
  if (radius <= AreaEffectMinimumRadius) return -1;
  i32 id = 1;
  while (id < AreaEffectSlots.kCount && AreaEffectSlots[id]->id != 0) {
    LoopHead();
    ++id;
  }
  if (id == AreaEffectSlots.kCount) return -1;
  const Ptr<AreaEffect> effect = &AreaEffectSlots[id];
  effect->targets = static_cast<u8>(targets);
  effect->frames_left = life;
  effect->id = static_cast<u8>(id);
  effect->type = static_cast<u8>(type);
  VectorCopy(effect, position);
  effect->colour->x = red;
  effect->colour->y = green;
  effect->colour->z = blue;
  effect->radius = radius;
  effect->inverse_square_radius = 1.0f / (radius * radius);
  AreaEffectStartRoutines[type](effect);
  return id;
}

// An effect's last frame has its update and then its end, in the same pass.
void UpdateAreaEffects::Body() {
  for (i32 id = 1; id < AreaEffectSlots.kCount; ++id) {
    LoopHead();
    const Ptr<AreaEffect> effect = &AreaEffectSlots[id];
    if (effect->id == 0) continue;
    AreaEffectUpdateRoutines[effect->type](effect);
    const i32 left = effect->frames_left;
    effect->frames_left = left - 1;
    if (left == 1) {
      AreaEffectEndRoutines[effect->type](effect);
      effect->id = 0;
    }
  }
}

void MarkAreaEffectTargets::Body(Ptr<AreaEffect> effect) {
  if ((effect->targets & AreaEffect::kObjects) != 0) MarkObjectsInAreaEffect(effect);
  if ((effect->targets & AreaEffect::kMachines) != 0) MarkMachinesInAreaEffect(effect);
}

void UnmarkAreaEffectTargets::Body(Ptr<AreaEffect> effect) {
  if ((effect->targets & AreaEffect::kObjects) != 0) UnmarkObjectsFromAreaEffect(effect);
  if ((effect->targets & AreaEffect::kMachines) != 0) UnmarkMachinesFromAreaEffect(effect);
}

// The light fades by a constant factor each frame; its reach stays.
void ScaleAreaEffectFalloff::Body(Ptr<AreaEffect> effect) {
  effect->inverse_square_radius = effect->inverse_square_radius * AreaEffectFalloffFactor;
}

// A box around the object's footprint and its band of heights; the border counts as inside.
void MarkObjectsInAreaEffect::Body(Ptr<AreaEffect> effect) {
  const F32 radius = effect->radius;
  Local<Vec4> centre;
  VectorCopy(centre, effect->position);
  const F32 x = centre->x, y = centre->y, z = centre->z;
  const u16 count = CurrentMission->object_counts[0];
  const Ptr<ObjectRecord> objects = ObjectPools[0];
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    const Ptr<ObjectRecord> object = objects + i;
    if ((object->placement_flags & kTakesNoAreaEffects) != 0) continue;
    const Ptr<ObjectDrawRecord> footprint = object->draw_record;
    const F32 reach = radius + footprint->radius;
    const F32 dx = x - footprint->position->x, dz = z - footprint->position->z;
    if (Outside(dx, reach) || Outside(dz, reach)) continue;
    if (y > object->highest_y + radius || y < object->lowest_y - radius) continue;
    AppendId(object, effect->id);
  }
}

// A sphere 18 units larger than the effect's.
void MarkMachinesInAreaEffect::Body(Ptr<AreaEffect> effect) {
  const F32 radius = effect->radius;
  Local<Vec4> centre;
  VectorCopy(centre, effect->position);
  const F32 x = centre->x, y = centre->y, z = centre->z;
  if (MachineCount < 1) return;
  const F32 reach = radius + kMachineReach;
  for (i32 i = 0; i < MachineCount; ++i) {
    LoopHead();
    const Ptr<ObjectRecord> machine = &MachineObjects[i];
    const F32 dx = x - machine->position->x, dy = y - machine->position->y,
              dz = z - machine->position->z;
    if (Outside(dx, reach) || Outside(dz, reach) || Outside(dy, reach)) continue;
    if ((dy * dy + dx * dx) + dz * dz > reach * reach) continue;
    AppendId(machine, effect->id);
  }
}

void UnmarkObjectsFromAreaEffect::Body(Ptr<AreaEffect> effect) {
  const u16 count = CurrentMission->object_counts[0];
  const Ptr<ObjectRecord> objects = ObjectPools[0];
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    RemoveId(objects + i, effect->id);
  }
}

void UnmarkMachinesFromAreaEffect::Body(Ptr<AreaEffect> effect) {
  for (i32 i = 0; i < MachineCount; ++i) {
    LoopHead();
    RemoveId(&MachineObjects[i], effect->id);
  }
}

}  // namespace lifted
