// The cameras of the players and of the replay. Each player has one; the last is the replay's.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct CameraRecord : Record {
  SIZE(0x100);
  FIELD(0x00, mode, u8);
  FIELD(0x10, position, Vec4);  // also where the sound is heard from
};
GLOBAL(0x2FC800, CameraRecords, CameraRecord[5]);
inline constexpr i32 kReplayCamera = 4;

// The camera's matrix of this frame, and the copies that the scene's passes take of it.
GLOBAL(0x2FC380, CameraMatrix, Matrix4);
GLOBAL(0x2FC500, CameraMatrixOfFrame, Matrix4);
GLOBAL(0x2FC180, SceneMatrix, Matrix4);
GLOBAL(0x2FC100, SceneMatrixOfPass, Matrix4);

}  // namespace lifted
