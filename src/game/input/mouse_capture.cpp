// The mouse is held by the game's window while the player steers with it, and let go in menus,
// the pause screen, the map and whenever the window loses the focus.
#include "game/input/input_settings.h"
#include "game/input/play_parts.h"
#include "gpu/display/window/window.h"

namespace gv2 {

using namespace play;

namespace {

void ResetMouseState() {
  InputLayerState& state = GetInputLayerState();
  state.skip_samples = 0;
  state.held_at_capture = 0;
  state.look_dx = state.look_dy = 0;
  state.wheel_residue = 0;
  state.wheel_pulses = 0;
  state.pulse_phase = false;
}

void SetDisplayCapture(bool on) {
  if (ps2gpu::Display* display = ps2host::CurrentDisplay()) display->SetMouseCapture(on);
}

void DropPendingMouse() {
  ps2gpu::MouseLook look;
  ps2host::ReadMouseLook(look);
}

void CaptureStart() {
  InputLayerState& state = GetInputLayerState();
  state.skip_samples = 2;
  ps2gpu::MouseLook look;
  if (ps2host::ReadMouseLook(look)) state.held_at_capture = look.held;
}

}  // namespace

void ReleaseMouseCapture() {
  InputLayerState& state = GetInputLayerState();
  const bool focus = WindowHasFocus();
  if (state.captured) {
    state.captured = false;
    SetDisplayCapture(false);
    ResetMouseState();
  }
  DropPendingMouse();
  state.last_focus = focus;
}

void UpdateMouseCapture() {
  InputLayerState& state = GetInputLayerState();
  const bool focus = WindowHasFocus();
  const bool want = MouseLookOn() && focus && !SettingsHoldGame() && !state.pause_menu_active &&
                    !state.map_overlay_active;
  if (want != state.captured) {
    state.captured = want;
    SetDisplayCapture(want);
    if (want) {
      CaptureStart();
    } else {
      ResetMouseState();
    }
  } else if (want && focus && !state.last_focus) {
    // The window has just got the focus back.
    CaptureStart();
  }
  if (!state.captured) DropPendingMouse();
  state.last_focus = focus;
}

}  // namespace gv2
