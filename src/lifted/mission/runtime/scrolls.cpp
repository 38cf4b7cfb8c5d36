// Draw routines of particular missions that scroll 8-bit textures in GS memory with wrap-around,
// and that draw the mission's light flare once or in both halves of a split screen.
#include "lifted/effects/flares/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/vu0/routines.h"

namespace lifted {

namespace {

inline constexpr i32 kIndexed8 = 0x13;  // PSMT8
inline constexpr i32 kLeftHalf = 0;
inline constexpr i32 kRightHalf = 1;

// The four textures that scroll down together, each at its own rate.
void ScrollFourTexturesDown() {
  if (BattleFrameCounter % 3 == 0) TransferGsRect(0x2E60, 64, 64, kIndexed8, 1);
  TransferGsRect(0x3240, 256, 256, kIndexed8, 1);
  TransferGsRect(0x3340, 256, 256, kIndexed8, 1);
  if ((BattleFrameCounter & 1) == 0) TransferGsRect(0x3640, 128, 128, kIndexed8, 1);
}

// The flare in the current half (the right one), then in the left with its matrix and state.
void DrawSplitFlare() {
  const Ptr<Vec4> flare = &CurrentMission->flare_point;
  DrawLightFlare(flare);
  Local<Matrix4> saved;
  Vu0MatrixCopy(saved, &CameraMatrixOfFrame);
  Vu0MatrixCopy(&CameraMatrixOfFrame, &KeptMatrixOfFrame);
  SetSplitScreenGsState(kLeftHalf);
  DrawLightFlare(flare);
  SetSplitScreenGsState(kRightHalf);
  Vu0MatrixCopy(&CameraMatrixOfFrame, saved);
}

}  // namespace

void ScrollTextureStepwise::Body() {
  const u32 counter = BattleFrameCounter;
  // Frames 0, 2, ... 12 of every 32.
  if ((counter & 0x1E) < 14 && (counter & 1) == 0) RotateGsRectLeft(0x3700, 256, 64, kIndexed8, 32);
}

void ScrollTexturesAndDrawSplitFlare::Body() {
  ScrollFourTexturesDown();
  DrawSplitFlare();
}

void ScrollTextureDown128::Body() { TransferGsRect(0x3640, 128, 128, kIndexed8, 1); }

void ScrollTextureLeft256::Body() { RotateGsRectLeft(0x3660, 256, 64, kIndexed8, 1); }

void DrawSplitFlareA::Body() { DrawSplitFlare(); }

// The same code as DrawSplitFlareA at an entry of its own.
void DrawSplitFlareB::Body() { DrawSplitFlare(); }

void ScrollTextureUp256::Body() { RotateGsRectUp(0x3240, 256, 256, kIndexed8, 1); }

void ScrollTexturesAndDrawFlare::Body() {
  ScrollFourTexturesDown();
  DrawLightFlare(&CurrentMission->flare_point);
}

}  // namespace lifted
