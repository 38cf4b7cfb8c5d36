// The two halves of a versus battle: each player's fire-control display, and the scene entries
// drawn with each player's matrices.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/entries/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/vu0/routines.h"

namespace lifted {

namespace {

// The save slots of player 1's three camera matrices.
GLOBAL(0x2FC300, SavedCameraRotation, Matrix4);
GLOBAL(0x2FC480, SavedCameraMatrix, Matrix4);
GLOBAL(0x2FC600, SavedMatrixOfFrame, Matrix4);

void WaitForVif1() {
  while (hw::Vif1Channel->Busy()) LoopHead();
}

}  // namespace

void DrawVersusFcsReticles::Body(i32, i32 player) {
  WaitForVif1();
  sceGsSyncPath(0, 0);
  if (GameModeFlags->match_state != 0) return;
  if (GameModeFlags->pause_stage != 0) return;
  if (GameModeFlags->view > 1) return;
  DrawFcsReticles(player);
}

// The left half with player 0's matrices, which the entries already hold; then the right half with
// player 1's.
void RenderVersusSceneEntries::Body() {
  SetSplitScreenGsState(0);
  KickVif1Chain(SceneChainTail);
  SortSceneEntriesByDepth();
  WaitForVif1();
  sceGsSyncPath(0, 0);
  DrawSceneEntries();
  SetSplitScreenGsState(1);
  Vu0MatrixCopy(InverseCameraRotation, SavedCameraRotation);
  UpdateSceneEntryMatrices();
  SortSceneEntriesByDepth();
  DrawSceneEntries();
  KickVif1Chain(GsImageSetChain1);
}

// Player 1's matrices are current: they are saved, player 0's put in their place for the entries,
// and the two that the frame still needs put back. The camera rotation stays player 0's.
void UpdateVersusSceneEntryMatrices::Body() {
  Vu0MatrixCopy(SavedCameraMatrix, CameraMatrix);
  Vu0MatrixCopy(SavedMatrixOfFrame, CameraMatrixOfFrame);
  Vu0MatrixCopy(SavedCameraRotation, InverseCameraRotation);
  Vu0MatrixCopy(CameraMatrixOfFrame, KeptMatrixOfFrame);
  Vu0MatrixCopy(CameraMatrix, KeptCameraMatrix);
  Vu0MatrixCopy(InverseCameraRotation, KeptInverseRotation);
  UpdateSceneEntryMatrices();
  Vu0MatrixCopy(CameraMatrix, SavedCameraMatrix);
  Vu0MatrixCopy(CameraMatrixOfFrame, SavedMatrixOfFrame);
}

}  // namespace lifted
