// The animation of an object from scripts: chosen, played for frames or to its end, fast-forwarded
// within one frame, blended into another, and a part hidden or shown. A reference that names no
// object animates nothing; a command that counts frames still counts them.
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/models/routines.h"
#include "lifted/script/objects/routines.h"

namespace lifted {

namespace {

constexpr i32 kToTheEnd = -1;
constexpr i32 kBlendDone = 1;

Ptr<ObjectRecord> ObjectOf(Ptr<ScriptCommandSlot> slot) {
  return ResolveObjectRef(slot->Int(0), slot->Int(1));
}

}  // namespace

void ScriptCmdSetObjectAnimation::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> object = ObjectOf(slot);
  if (object) SetAnimation(object, slot->Int(2));
  slot->Finish();
}

void ScriptCmdPlayObjectAnimationFrames::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> object = ObjectOf(slot);
  if (object) AdvanceAnimationAndPose(object);
  if (slot->CountDown(2)) slot->Finish();
}

// Without an object there is no end to wait for, and the command ends.
void ScriptCmdPlayObjectAnimationToEnd::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> object = ObjectOf(slot);
  if (!object) return slot->Finish();
  AdvanceAnimationAndPose(object);
  if (IsAnimationDone(object) != 0) slot->Finish();
}

// The game writes the byte of whatever part the index names; one outside the model's parts is
// left alone.
void ScriptCmdSetObjectPartHidden::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> object = ObjectOf(slot);
  if (object) {
    const i32 n = FindPartByNodeId(object, slot->Int(2));
    if (u32(n) < u32(object->part_count)) (object->parts.Load() + n)->left_out = u8(slot->Int(3));
  }
  slot->Finish();
}

void ScriptCmdBlendObjectToAnimation::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> object = ObjectOf(slot);
  if (!object) return slot->Finish();
  if (BlendIntoAnimation(object, u8(slot->Int(2)), slot->Float(3)) == kBlendDone) slot->Finish();
}

// All within one frame. The game counts a count of 0 or below -1 down through the whole range of
// a word; here such a count advances once.
void ScriptCmdFastForwardObjectAnimation::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> object = ObjectOf(slot);
  if (!object) return slot->Finish();
  AdvanceAnimation(object);
  if (slot->Int(2) != kToTheEnd) {
    slot->operands[2]->value = u32(slot->Int(2) - 1);
    while (slot->Int(2) > 0) {
      AdvanceAnimation(object);
      slot->operands[2]->value = u32(slot->Int(2) - 1);
      LoopHead();
    }
    return slot->Finish();
  }
  while (IsAnimationDone(object) == 0) {
    AdvanceAnimation(object);
    LoopHead();
  }
  slot->Finish();
}

}  // namespace lifted
