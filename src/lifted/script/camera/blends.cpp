// Player 0's camera placed at once, or blended over frames to a new eye and target, fixed or
// following an object; and its previous mode given back.
#include "lifted/camera/control/routines.h"
#include "lifted/records/object.h"
#include "lifted/script/camera/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kScriptedCamera = 3, kPreviousMode = -1;
constexpr i32 kPlayer = 0;
constexpr i32 kLinear = 0, kSmooth = 1;

// The first call sets up the blend; every later call feeds it once and ends the command with it.
void BlendTo(Ptr<ScriptCommandSlot> slot, i32 smooth) {
  if (slot->state[0] == 0) {
    slot->state[0] = 1;
    SetCameraFlags(kPlayer, smooth);
    SetCameraMode(kPlayer, kScriptedCamera);
    SetCameraEyeTarget(kPlayer, slot->Float(0), slot->Float(1), slot->Float(2), slot->Float(3),
                       slot->Float(4), slot->Float(5));
    SetCameraBlendFrames(kPlayer, slot->Int(6));
    return;
  }
  if (FeedCameraTarget(kPlayer, nullptr) != 0) slot->Finish();
}

}  // namespace

void ScriptCmdPlaceCamera::Body(Ptr<ScriptCommandSlot> slot) {
  SetCameraMode(kPlayer, kScriptedCamera);
  SetCameraStartPose(kPlayer, slot->Float(0), slot->Float(1), slot->Float(2), slot->Float(3),
                     slot->Float(4), slot->Float(5));
  slot->Finish();
}

void ScriptCmdBlendCameraLinear::Body(Ptr<ScriptCommandSlot> slot) { BlendTo(slot, kLinear); }
void ScriptCmdBlendCameraSmooth::Body(Ptr<ScriptCommandSlot> slot) { BlendTo(slot, kSmooth); }

// The smooth-blend flag is left as it was.
void ScriptCmdBlendCamera::Body(Ptr<ScriptCommandSlot> slot) {
  if (slot->state[0] == 0) {
    slot->state[0] = 1;
    SetCameraMode(kPlayer, kScriptedCamera);
    SetCameraEyeTarget(kPlayer, slot->Float(0), slot->Float(1), slot->Float(2), slot->Float(3),
                       slot->Float(4), slot->Float(5));
    SetCameraBlendFrames(kPlayer, slot->Int(6));
    return;
  }
  if (FeedCameraTarget(kPlayer, nullptr) != 0) slot->Finish();
}

// From the second frame on the target follows the object, with the offset.
void ScriptCmdBlendCameraToObject::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> object = ResolveObjectRef(slot->Int(3), slot->Int(4));
  Local<Vec4> target;
  target->Set(slot->Float(5), slot->Float(6), slot->Float(7), 1.0f);
  VectorAdd(target, target,
            object ? Ptr<Vec4>(&object->position) : Ptr<Vec4>(&DefaultEffectVector));
  if (slot->state[0] == 0) {
    slot->state[0] = 1;
    SetCameraFlags(kPlayer, slot->Int(9));
    SetCameraMode(kPlayer, kScriptedCamera);
    SetCameraEyeTarget(kPlayer, slot->Float(0), slot->Float(1), slot->Float(2), target->x,
                       target->y, target->z);
    SetCameraBlendFrames(kPlayer, slot->Int(8));
    return;
  }
  if (FeedCameraTarget(kPlayer, target) != 0) slot->Finish();
}

void ScriptCmdRestoreCameraMode::Body(Ptr<ScriptCommandSlot> slot) {
  SetCameraMode(kPlayer, kPreviousMode);
  if (slot->Int(0) != 0) RequestCameraCut(kPlayer);
  slot->Finish();
}

}  // namespace lifted
