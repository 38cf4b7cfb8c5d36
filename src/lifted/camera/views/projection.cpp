// The scene's projections, and the camera's start between the two machines.
#include "lifted/camera/views/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/object.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/debug/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D6DA4, MissionNearDepth, F32);
GLOBAL(0x4D6DA8, WideNearDepth, F32);

// Depth runs from the near constant at distance 1 to 0 at 65536; the second matrix turns y over.
void SetProjection(F32 screen_distance, F32 near_depth) {
  BuildViewScreenMatrix(ProjectionMatrix, screen_distance, 1.0f, 0.5f, 2048.0f, 2048.0f, 0.0f,
                        near_depth, 1.0f, 65536.0f);
  BuildViewScreenMatrix(FlippedViewScreenMatrix, screen_distance, 1.0f, -1.0f, 2048.0f, 2048.0f,
                        0.0f, near_depth, 1.0f, 65536.0f);
}

constexpr u32 kCameraWords = 5;  // from the shot counter to the last view

}  // namespace

void SetMissionProjection::Body() { SetProjection(640.0f, MissionNearDepth); }

void SetWideProjection::Body() { SetProjection(480.0f, WideNearDepth); }

// Every focus point starts half way between the first two machines.
void InitViewMidpoint::Body() {
  const Ptr<Vec4> eye = MissionCamera->eye;
  VectorCopy(eye, MachineObjects[0]->position);
  VectorAdd(eye, eye, MachineObjects[1]->position);
  VectorScale(eye, eye, 0.5f);
  VectorCopy(MissionCamera->anchor, eye);
  VectorCopy(MissionCamera->target, eye);
  VectorCopy(MissionCamera->previous_target, eye);
  CameraResetFlag = 1;
  ClearWords(&MissionCamera->shot_counter, kCameraWords);
  MissionCamera->last_view = GameModeFlags->view;
}

}  // namespace lifted
