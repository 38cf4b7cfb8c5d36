// Visual effects spawned at points, on objects or scaled, ended and given a parameter; area
// effects started; tasks spawned, attached and killed.
#include "lifted/effects/areas/routines.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/object.h"
#include "lifted/records/task.h"
#include "lifted/script/effects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u16 kParameterEffectType = 28;
constexpr i32 kScriptOwner = 3, kPlainAreaEffect = 0;
constexpr i32 kTasks = 512;

// The visual effect's id is the low halfword of operand 0.
i32 EffectIdOf(Ptr<ScriptCommandSlot> slot) { return *(&slot->operands[0]->value).As<i16>(); }

// Effect n, or none past the 512 that there are.
Ptr<EffectRecord> EffectNumbered(i32 n) {
  if (n < 1 || n > kEffectTags) return nullptr;
  return &EffectRecordsByTag[n];
}

void SpawnAtPoint(Ptr<ScriptCommandSlot> slot) {
  Local<Vec4> p;
  p->Set(slot->Float(1), slot->Float(2), slot->Float(3), 1.0f);
  SpawnEffect(EffectIdOf(slot), 0, 0, nullptr, p, nullptr, nullptr, nullptr, 0);
}

}  // namespace

void ScriptCmdSpawnEffectAtA::Body(Ptr<ScriptCommandSlot> slot) {
  SpawnAtPoint(slot);
  slot->Finish();
}

void ScriptCmdSpawnEffectAtB::Body(Ptr<ScriptCommandSlot> slot) {
  SpawnAtPoint(slot);
  slot->Finish();
}

// On an object the transform is its own, turned half a turn about y; without one, the point and
// angles are the world's and the scale is not used.
void ScriptCmdSpawnEffectOnObject::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> object = ResolveObjectRef(slot->Int(1), slot->Int(2));
  if (object) {
    const F32 k = ObjectEffectAngleFactor;
    Local<Vec4> t, a, s;
    t->Set(-slot->Float(3), slot->Float(4), -slot->Float(5), 1.0f);
    a->Set(slot->Float(6) * k, slot->Float(7) * k, slot->Float(8) * k, 1.0f);
    s->Set(slot->Float(9), slot->Float(10), slot->Float(11), 1.0f);
    Local<Matrix4> local;
    BuildTransformMatrix(local, t, a, s);
    MatrixMultiply(local, &object->matrix, local);
    SpawnEffectAtMatrix(EffectIdOf(slot), 0, 0, nullptr, local, nullptr, nullptr);
  } else {
    const F32 k = WorldEffectAngleFactor;
    Local<Vec4> p, a;
    p->Set(slot->Float(3), slot->Float(4), slot->Float(5), 1.0f);
    a->Set(slot->Float(6) * k, slot->Float(7) * k, slot->Float(8) * k, 1.0f);
    SpawnEffect(EffectIdOf(slot), 0, 0, nullptr, p, a, nullptr, nullptr, 0);
  }
  slot->Finish();
}

// The new effect's number goes to the script, or 0 when none was spawned.
void ScriptCmdSpawnScaledEffect::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> object = ResolveObjectRef(slot->Int(1), slot->Int(2));
  Local<Vec4> p, s;
  if (object) {
    p->Set(-slot->Float(3), slot->Float(4), -slot->Float(5), 1.0f);
    MatrixApply(p, &object->matrix, p);
  } else {
    p->Set(slot->Float(3), slot->Float(4), slot->Float(5), 1.0f);
  }
  s->Set(slot->Float(9), slot->Float(10), slot->Float(11), 1.0f);
  const Ptr<EffectRecord> effect =
      SpawnEffect(EffectIdOf(slot), 0, 0, nullptr, p, nullptr, s, nullptr, 0).As<EffectRecord>();
  ScriptStoreInt(&slot->operands[12], effect ? i32(effect->tag) : 0);
  slot->Finish();
}

// The game reaches past the 512 effects for a larger number; such a number ends nothing.
void ScriptCmdEndEffect::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<EffectRecord> effect = EffectNumbered(slot->Int(0));
  if (effect) InitEffectStateOnce(effect);
  slot->Finish();
}

void ScriptCmdSetEffectParameter::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<EffectRecord> effect = EffectNumbered(slot->Int(0));
  if (effect) {
    const Ptr<u16> definition = effect->definition;
    if (definition && *definition == kParameterEffectType) effect->type_word = slot->Int(1);
  }
  slot->Finish();
}

// Nothing starts without strength or time; whether it starts at all is the area effects' choice.
void ScriptCmdStartAreaEffect::Body(Ptr<ScriptCommandSlot> slot) {
  const F32 strength = slot->Float(6);
  const i32 frames = slot->Int(7);
  if (strength > 0.0f || frames >= 1) {
    Local<Vec4> p;
    p->Set(slot->Float(0), slot->Float(1), slot->Float(2), 1.0f);
    StartAreaEffect(kScriptOwner, kPlainAreaEffect, p, frames, strength, slot->Float(3),
                    slot->Float(4), slot->Float(5));
  }
  slot->Finish();
}

// The scale is for an attached task only; the task's number goes to the script, or 0.
void ScriptCmdSpawnTask::Body(Ptr<ScriptCommandSlot> slot) {
  const F32 k = TaskAngleFactor;
  Local<Vec4> p, a;
  p->Set(slot->Float(3), slot->Float(4), slot->Float(5), 1.0f);
  a->Set(slot->Float(6) * k, slot->Float(7) * k, slot->Float(8) * k, 1.0f);
  const Ptr<TaskRecord> task =
      SpawnTask(slot->Int(2), 0, 0, i32(p.address), i32(a.address), 0, 0, 0, 0, 0);
  if (slot->Int(2) != 0) {
    const Ptr<ObjectRecord> object = ResolveObjectRef(slot->Int(0), slot->Int(1));
    if (object) {
      AttachTaskObject(task, &object->matrix);
      SetTaskScale(task, slot->Float(9));
    }
  }
  ScriptStoreInt(&slot->operands[10], task ? i32(task->slot_number) : 0);
  slot->Finish();
}

// The game reaches past the 512 tasks for a larger number; such a number kills nothing.
void ScriptCmdKillTask::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 n = slot->Int(0);
  if (n >= 1 && n <= kTasks) KillTask(&TaskPool[n - 1], 0);
  slot->Finish();
}

}  // namespace lifted
