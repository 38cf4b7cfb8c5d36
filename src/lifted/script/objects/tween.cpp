// An object's position, angles and scale carried over frames toward targets or by offsets, along a
// straight line or an eased curve, with its matrices rebuilt after each step.
#include "lifted/library/math/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"
#include "lifted/script/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kStep = 0, kStartScale = 1, kStartPosition = 7, kStartAngles = 10;  // state words
constexpr i32 kFirstValue = 5, kComponents = 9;
constexpr i32 kEntityPool = 2;

// Component k is position, angles or scale by k / 3, and its axis by k % 3.
Ptr<F32> Component(Ptr<ObjectRecord> object, i32 k) {
  const Ptr<Vec4> vectors[] = {&object->position, &object->angles, &object->scale};
  return &vectors[k / 3]->lanes[k % 3];
}
i32 StartWord(i32 k) {
  const i32 starts[] = {kStartPosition, kStartAngles, kStartScale};
  return starts[k / 3] + k % 3;
}

// The object's matrix, then every part's local matrix times it; the part array is read again for
// each part.
void RebuildMatrices(Ptr<ObjectRecord> object) {
  MakeScaleRotationMatrix(object, &object->position, &object->angles, &object->scale);
  for (i32 i = 0; i < object->part_count; ++i) {
    const Ptr<ModelPart> part = object->parts.Load() + i;
    BuildNodeLocalMatrix(object, part, &part->node_matrix);
    MatrixMultiply(&part->node_matrix, &object->matrix, &part->node_matrix);
  }
}

}  // namespace

// The start values are taken on the first frame and the targets become deltas; each frame sets
// the moving components from their start. A reference that names no object ends the command.
void ScriptCmdTweenObjectTransform::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> object = ResolveObjectRef(slot->Int(0), slot->Int(1));
  if (!object) return slot->Finish();
  i32 n;
  if (slot->state[kStep] == 0) {
    const u32 relative = u32(slot->Int(4)) >> 16 & 0xFFFF;
    for (i32 i = 0; i < 3; ++i) {
      slot->SetStateFloat(kStartPosition + i, object->position->lanes[i]);
      slot->SetStateFloat(kStartAngles + i, object->angles->lanes[i]);
      slot->SetStateFloat(kStartScale + i, object->scale->lanes[i]);
      for (i32 k = i; k < kComponents; k += 3) {
        if (relative & 1u << k) continue;
        slot->operands[kFirstValue + k]->value =
            (slot->Float(kFirstValue + k) - *Component(object, k)).bits;
      }
    }
    n = 1;
    if (slot->Int(2) < 1) slot->operands[2]->value = 1;
  } else {
    n = i32(slot->state[kStep].Load()) + 1;
  }
  slot->state[kStep] = u32(n);
  const i32 frames = slot->Int(2);
  F32 f;
  if (slot->Int(3) != 0) {
    f = ToFloat(n) / ToFloat(frames);
  } else {
    const F32 s = FloatSine((TweenEaseAngle * ToFloat(n)) / ToFloat(frames));
    f = s * s;
  }
  for (i32 k = 0; k < kComponents; ++k) {
    if (!(u32(slot->Int(4)) & 1u << k)) continue;
    *Component(object, k) = slot->StateFloat(StartWord(k)) + slot->Float(kFirstValue + k) * f;
  }
  RefreshObjectPose(slot->Int(0), object, slot->Int(14));
  if (!(n < frames)) slot->Finish();
}

// The entities' objects are animated, if asked; the scenery's and the others' get their matrices.
void RefreshObjectPose::Body(i32 kind, Ptr<ObjectRecord> object, i32 animate) {
  if (kind == kEntityPool) {
    if (animate != 0) AnimateAllParts(object);
    return;
  }
  if (kind < 0 || kind > 3) return;
  RebuildMatrices(object);
}

i32 RebuildObjectMatrices::Body(Ptr<ObjectRecord> object) {
  RebuildMatrices(object);
  return 0;
}

}  // namespace lifted
