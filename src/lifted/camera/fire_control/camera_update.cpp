// The per-frame update of the current player's camera.
#include "lifted/camera/control/routines.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/records/machine.h"

namespace lifted {

i32 UpdatePlayerCamera::Body(i32 player, Ptr<Matrix4> view) {
  const i32 current = CurrentPlayer;
  if (current != player) return current;
  InitPlayerCamera(player, 0);
  const Ptr<CameraRecord> camera = &CameraRecords[player];
  const CameraModeRoutine routine = CameraModeTable[camera->mode];
  // The mode routine writes the first 16 bytes of each area; the rest is the routine's to use.
  Local<Vec4[4]> eye;
  Local<Vec4[3]> target;
  if (routine) routine(eye, target, camera);
  ApplyCameraView(camera, eye, target, view);
  return camera->frame_count += 1;
}

}  // namespace lifted
