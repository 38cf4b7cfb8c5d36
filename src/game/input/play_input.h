// Keyboard and mouse play, the twin-stick controller layout and the raw mouse camera: the
// overrides of the game's pause menu, map overlay, per-player control step and aim pitch, and the
// two hooks of the pad server. All of it runs on the EE thread inside the game's frame loop.
#pragma once

#include <array>

#include "runtime/core/context.h"
#include "runtime/services/pad/input_hooks.h"

namespace gv2 {

// The game's action masks of one player, in the order of its machine record.
struct ControlMasks {
  enum Action : int {
    kForward,
    kBack,
    kTurnLeft,
    kTurnRight,
    kChangeWeapon,
    kBoost,
    kFire,
    kBlade,
    kStrafeLeft,
    kStrafeRight,
    kLookUp,
    kLookDown,
    kExtension,
    kOverBoost,
    kCount
  };
  std::array<u16, kCount> mask{};
  u16 operator[](Action action) const { return mask[action]; }
};

struct InputLayerState {
  bool pause_menu_active = false;
  bool map_overlay_active = false;
  bool captured = false;
  i32 skip_samples = 0;
  u32 held_at_capture = 0;
  float look_dx = 0;
  float look_dy = 0;
  float wheel_residue = 0;
  i32 wheel_pulses = 0;
  bool pulse_phase = false;
  bool last_focus = false;
  u16 last_key_bits = 0;
  u64 last_key_frame = 0;
  bool mouse_play = false;
  u64 mouse_play_frame = 0;
  bool mission_control = false;
  u64 mission_control_frame = 0;
  bool camera_armed = false;
};

InputLayerState& GetInputLayerState();
void ResetInputLayerForTest();

u16 KeyboardPadHookImpl();
void ControllerSnapshotHook(ps2host::ControllerState* state);

void PauseMenuInputOverride(lifted::Context& ctx);
void MapOverlayInputOverride(lifted::Context& ctx);
void MapPlayerInputOverride(lifted::Context& ctx);
void UpdateAimPitchOverride(lifted::Context& ctx);
// What the override does after the game's routine: turns the machine record at `machine` and
// orbits the camera by the step's mouse motion, when the control step armed the camera.
void ApplyMouseCamera(u32 machine);

void ReleaseMouseCapture();
void UpdateMouseCapture();

ControlMasks ReadControlMasks(u32 player);
u16 PlayKeysToActions(const ControlMasks& masks);
u16 MouseButtonsToActions(u32 buttons, float wheel, const ControlMasks& masks);
u16 ApplyModernLayout(u16 word, u32 player, u64 frame, const ControlMasks& masks);
u16 ModernLayoutRemap(const ps2host::ControllerState& s, const ControlMasks& masks, bool invert);

// Registers the four overrides and the two pad hooks.
void RegisterPlayInputOverrides();

}  // namespace gv2
