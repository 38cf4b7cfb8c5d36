// The mission loop's pacing at high frame rates: at each flip of the loop, whether the next pass
// steps the game or only draws it again, and the overrides that keep the game's logic, pads, sound
// and timers still on the passes that only draw. Every override runs on the EE thread.
#pragma once

#include <string_view>

#include "base/types.h"
#include "runtime/core/context.h"

namespace gv2 {

// The pacing's per-run state.
struct HighFpsLoopState {
  bool loop_active = false;   // The mission loop's flip has been seen since the last leave.
  bool non_step = false;      // The pass now running only draws.
  bool held = false;          // A settings menu holds the game.
  bool step_picture = false;  // The scene render of this pass followed a step.
  bool camera_upload_deferred = false;
  bool sort_deferred = false;
  bool build_deferred = false;
  u64 build_a0 = 0;  // The held-back build's arguments, whole registers.
  u64 build_a1 = 0;
  bool hold_word_saved = false;
  u32 saved_hold_word = 0;
  bool loop_counter_saved = false;
  u32 saved_loop_counter = 0;
  u32 gp = 0;
  u32 step_count = 0;  // Steps that the scene render has seen follow a flip.
  float t = 1.0f;
};

HighFpsLoopState& GetHighFpsLoopState();

// Configures the driver, names the blank wait's polling loops as idle and registers the overrides.
void RegisterHighFpsOverrides();

// Ends the pacing and tells the driver to leave the high rate.
void LeaveMissionLoopPacing(std::string_view reason);

void UpdatePadsOverride(lifted::Context& ctx);
void KickVif1ChainOverride(lifted::Context& ctx);
void SortDynamicObjectsOverride(lifted::Context& ctx);
void DrawWorldMarkersOverride(lifted::Context& ctx);
void UpdateScreenFadeOverride(lifted::Context& ctx);
void DrawFcsReticlesOverride(lifted::Context& ctx);
void VblankWaitOverride(lifted::Context& ctx);
void FlipFramePacedOverride(lifted::Context& ctx);
void BuildScene3dPacketsOverride(lifted::Context& ctx);
void PadPollOverride(lifted::Context& ctx);
void PauseCheckOverride(lifted::Context& ctx);
void SoundTickOverride(lifted::Context& ctx);
void BgmPollOverride(lifted::Context& ctx);
void SceneRenderInterpolateOverride(lifted::Context& ctx);
void HudDrawMissionOverride(lifted::Context& ctx);
void MessageBoxUpdateOverride(lifted::Context& ctx);

// Forgets the pacing state; for tests.
void ResetHighFpsLoopStateForTest();

}  // namespace gv2
