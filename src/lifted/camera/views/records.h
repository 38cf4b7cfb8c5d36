// The mission camera's own state and the matrices of the view.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct MissionCameraState : Record {
  FIELD(0x000, eye, Vec4);
  FIELD(0x080, anchor, Vec4);  // the camera point that the eye follows
  FIELD(0x100, target, Vec4);
  FIELD(0x180, previous_target, Vec4);
  FIELD(0x190, shot_counter, i32);
  FIELD(0x194, shot_length, i32);
  FIELD(0x198, shot_kind, i32);  // 0 fixed, 1 fly-by
  FIELD(0x19C, last_point, i32);
  FIELD(0x1A0, last_view, i32);
};
GLOBAL(0x1C1AF80, MissionCamera, MissionCameraState);
GLOBAL(0x4D9F34, CameraResetFlag, i32);  // the next update places the camera afresh

}  // namespace lifted
