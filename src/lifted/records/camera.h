// The cameras of the players and of the replay. Each player has one; the last is the replay's.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct EntityRecord;

struct CameraRecord : Record {
  SIZE(0x100);
  FIELD(0x00, mode, u8);  // an index into CameraModeTable
  FIELD(0x01, previous_mode, u8);
  FIELD(0x02, player_index, u8);  // whose machine the chase modes follow
  FIELD(0x04, state_flags, u16);
  FIELD(0x06, hold_flags, u16);
  FIELD(0x08, frame_count, u32);  // updates since the record was set up
  FIELD(0x0C, follow_entity, Ptr<EntityRecord>);
  FIELD(0x10, position, Vec4);  // the last eye; also where the sound is heard from
  FIELD(0x20, pitch, F32);
  FIELD(0x24, yaw, F32);
  FIELD(0x30, target, Vec4);
  FIELD(0x40, pitch_offset, F32);
  FIELD(0x44, yaw_offset, F32);
  FIELD(0x50, follow_distance, F32);
  FIELD(0x54, eye_lift, F32);  // taken off the eye's height in the chase views
  FIELD(0x58, unk58, F32);
  FIELD(0x5C, unk5C, F32);
  FIELD(0x60, easing_step, F32);
  FIELD(0x64, lock_share, F32);
  FIELD(0x70, blend_vectors, Vec4[4]);  // start eye, end eye, start target, end target
  FIELD(0xB0, blend_count, u16);
  FIELD(0xB2, blend_length, u16);
  FIELD(0xB4, blend_flags, u16);

  enum StateFlags : u16 { kInitialised = 0x0001, kPlaceDirectly = 0x0002 };
  enum HoldFlags : u16 { kHoldEye = 0x0001 };
  enum BlendFlags : u16 { kSmoothStep = 0x0002 };
  enum Blend { kStartEye, kEndEye, kStartTarget, kEndTarget };
};
GLOBAL(0x2FC800, CameraRecords, CameraRecord[5]);
inline constexpr i32 kReplayCamera = 4;

// The camera's matrix of this frame, and the copies that the scene's passes take of it.
GLOBAL(0x2FC380, CameraMatrix, Matrix4);
GLOBAL(0x2FC500, CameraMatrixOfFrame, Matrix4);
GLOBAL(0x2FC180, SceneMatrix, Matrix4);
// From the camera's space to the screen's with the picture upside down; the main one is
// ProjectionMatrix.
GLOBAL(0x2FC000, FlippedViewScreenMatrix, Matrix4);
GLOBAL(0x2FC100, SceneMatrixOfPass, Matrix4);

// Player 0's matrices, kept while a versus battle draws player 1's half.
GLOBAL(0x2FC580, KeptMatrixOfFrame, Matrix4);
GLOBAL(0x2FC400, KeptCameraMatrix, Matrix4);
GLOBAL(0x2FC280, KeptInverseRotation, Matrix4);

// The fog of the view: a vertex's fog value is z + w / its depth.
GLOBAL(0x2FC7F0, FogParameters, Vec4);

}  // namespace lifted
