// Scenery objects of pool 1 that give off tasks, and once a burst of effects, while player 0 is
// near them.
#include "lifted/effects/mini/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/records/task.h"

namespace lifted {

namespace {

constexpr i32 kGroupLength = 6;
constexpr u32 kEmitFrameStep = 10;
constexpr i32 kEmittedTaskKind = 13;
constexpr i32 kBurstEffect = 15;

}  // namespace

GLOBAL(0x4CA168, EmitterObjectListA, u8[4 * kGroupLength]);  // of pool 1
GLOBAL(0x4CA1B0, EmitterObjectListB, u8[2 * kGroupLength]);
GLOBAL(0x4D9570, EmitterObjectListC, u8[kGroupLength]);
GLOBAL(0x4CA180, EmitterOffsetsX, F32[kGroupLength]);  // by place in the group
GLOBAL(0x4CA198, EmitterOffsetsZ, F32[kGroupLength]);
GLOBAL(0x44BDA0, EmitterRotationA, Vec4);
GLOBAL(0x44BE70, EmitterRotationB, Vec4);
GLOBAL(0x44BEF0, EmitterRotationC, Vec4);
GLOBAL(0x44BE10, Kind13TaskParams, u32[]);

namespace {

// A draw in (-10, 10].
F32 Jitter() {
  const i32 drawn = RandomNext();
  const F32 t = ToFloat(drawn) * 10.0f;
  return 10.0f - t * F32::FromBits(0x30800000);  // 2 to the -30
}

enum class Burst { kThreeScattered, kOneBelow };

struct EmitterSet {
  Ptr<u8> objects;  // groups of six
  i32 groups;
  Ptr<Vec4> rotation;
  Burst burst;
  bool slot_by_place;  // else by the product of group and place
};

void SpawnBurstEffect(Ptr<Vec4> at) {
  SpawnEffect(kBurstEffect, 0, 0, nullptr, at, nullptr, nullptr, nullptr, 0);
}

// The three spawns of a scattered burst carry their jitter from one to the next.
void ScatterAndSpawn(Ptr<Vec4> at) {
  for (i32 n = 0; n < 3; ++n) {
    at->x = at->x - Jitter();
    const F32 y = at->y;
    if (Jitter() >= 0.0f) {
      at->y = y - Jitter();
    } else {
      at->y = y + Jitter();
    }
    at->z = at->z - Jitter();
    SpawnBurstEffect(at);
  }
}

// The burst slots are shared: in sets that key them by the product of group and place, slot 0
// serves the whole first group and the first place of every group.
void EmitFromObjects(const EmitterSet& set) {
  Local<Vec4> at;
  for (i32 g = 0; g < set.groups; ++g) {
    for (i32 i = 0; i < kGroupLength; ++i) {
      LoopHead();
      const Ptr<ObjectRecord> seen = ObjectPools[1] + set.objects[g * kGroupLength + i];
      const Ptr<Vec4> player = PlayerRecords[0]->position;
      const F32 dx = player->x - seen->position->x;
      const F32 dy = player->y - seen->position->y;
      const F32 dz = player->z - seen->position->z;
      const F32 distance = RootOfSquares((dx * dx + dy * dy) + dz * dz);
      if (distance > 1000.0f) continue;
      const Ptr<ObjectRecord> object = ObjectPools[1] + set.objects[g * kGroupLength + i];
      if ((object->flags & ObjectRecord::kFinished) == 0) continue;
      MenuCopyWords(at.As<u32>(), object->position.As<u32>(), 4);
      const F32 jitter_x = Jitter();
      at->y = at->y - 40.0f;
      at->x = at->x + (EmitterOffsetsX[i] + jitter_x);
      const F32 jitter_z = Jitter();
      at->w = 1.0f;
      at->z = at->z + (EmitterOffsetsZ[i] + jitter_z);
      SpawnTaskKind13At(at, set.rotation);
      const i32 slot = set.slot_by_place ? i : g * i;
      const Ptr<u8> burst = &EffectScratch->bytes[slot];
      if (*burst != 0) continue;
      if (set.burst == Burst::kThreeScattered) {
        ScatterAndSpawn(at);
      } else {
        at->y = at->y - 5.0f;
        SpawnBurstEffect(at);
      }
      *burst = 1;
    }
  }
}

i32 Word(Ptr<void> pointer) { return static_cast<i32>(pointer.address); }

bool IsEmitFrame() { return BattleFrameCounter % kEmitFrameStep == 0; }

}  // namespace

void UpdateObjectEmittersA::Body() {
  if (!IsEmitFrame()) return;
  EmitFromObjects({EmitterObjectListA, 4, EmitterRotationA, Burst::kThreeScattered, false});
}

void UpdateObjectEmittersB::Body() {
  if (IsEmitFrame()) {
    EmitFromObjects({EmitterObjectListB, 2, EmitterRotationB, Burst::kOneBelow, false});
  }
  ScrollWrapObjects(44);
}

void UpdateObjectEmittersC::Body() {
  if (IsEmitFrame()) {
    EmitFromObjects({EmitterObjectListC, 1, EmitterRotationC, Burst::kOneBelow, true});
  }
  ScrollWrapObjects(43);
}

Ptr<TaskRecord> SpawnTaskKind13At::Body(Ptr<Vec4> position, Ptr<Vec4> rotation) {
  const Ptr<TaskRecord> task = SpawnTask(kEmittedTaskKind, Word(Kind13TaskParams), 0,
                                         Word(position), Word(rotation), 0, 0, 0, 0, 0);
  if (task) task->scale_factor = 3.0f;
  return task;
}

}  // namespace lifted
