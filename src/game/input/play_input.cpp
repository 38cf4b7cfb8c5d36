#include "game/input/play_input.h"

#include <bit>
#include <cmath>

#include "base/settings.h"
#include "base/timing.h"
#include "game/high_fps/driver.h"
#include "game/input/input_settings.h"
#include "gpu/display/window/input.h"
#include "gpu/display/window/window.h"
#include "runtime/core/bus.h"
#include "runtime/core/function_table.h"
#include "runtime/services/pad/input_script.h"
#include "ui/prompts/game_prompts.h"
#include "ui/prompts/selection.h"
#include "ui/settings/pc_menu/hooks.h"

namespace gv2 {
namespace {

using lifted::Context;
namespace reg = lifted::reg;
using A = ControlMasks;

constexpr u32 kPauseMenu = 0x00103ED8;
constexpr u32 kMapOverlay = 0x00103830;
constexpr u32 kMapPlayerInput = 0x0013E6D8;
constexpr u32 kUpdateAimPitch = 0x001448E8;
// The per-player updates of the mission loop and of the versus loop.
constexpr u32 kFromMissionPlayer = 0x00109E08;
constexpr u32 kFromVersusPlayer = 0x00109F90;

constexpr u32 kModeFlagOff = 0x002FD40C;
constexpr u32 kModeFlagScene = 0x002FD40D;
constexpr u32 kGameMode = 0x002FD422;
constexpr u32 kMachineRecords = 0x00306F40;
constexpr u32 kMachineStride = 0x3CA0;
constexpr u32 kCameraRecords = 0x002FC800;
constexpr u32 kCameraStride = 0x100;
constexpr u32 kPadBuffers = 0x002EB780;
constexpr u32 kPadBufferStride = 36;

constexpr u16 kSelect = 0x0001, kStart = 0x0008, kUp = 0x0010, kRight = 0x0020, kDown = 0x0040,
              kLeft = 0x0080, kCross = 0x4000, kCircle = 0x2000;
constexpr i32 kEsc = 27;
enum PadBit : int {
  kBitSelect,
  kBitL3,
  kBitR3,
  kBitStart,
  kBitUp,
  kBitRight,
  kBitDown,
  kBitLeft,
  kBitL2,
  kBitR2,
  kBitL1,
  kBitR1,
  kBitTriangle,
  kBitCircle,
  kBitCross,
  kBitSquare
};

InputLayerState state;

struct ControllerSnapshot {
  ps2host::ControllerState state;
  u64 frame = 0;
  bool valid = false;
};
ControllerSnapshot snapshots[2];

ps2host::Bus& Guest() { return ps2host::GetBus(); }
u8 Byte(u32 address) { return static_cast<u8>(Guest().Read(address, 1)); }
u32 Word(u32 address) { return static_cast<u32>(Guest().Read(address, 4)); }
float Float(u32 address) { return std::bit_cast<float>(Word(address)); }
void SetWord(u32 address, u32 value) { Guest().Write(address, value, 4); }
void SetFloat(u32 address, float value) { SetWord(address, std::bit_cast<u32>(value)); }

u64 Frame() { return ps2host::VblankCount(); }

bool HudEditorOpen() { return false; }

// How many frame-counter ticks count as recent for a base of `base` game steps.
u64 Window(u64 base) {
  const HighFpsOutputs& driver = HighFpsPublished();
  if (driver.unlocked) return 32;
  if (driver.rate <= 0) return base;
  if (driver.rate <= 60) return base + 2;
  return static_cast<u64>(std::ceil(driver.rate / 60.0)) * base + 2;
}
bool Recent(u64 stamp, u64 frame, u64 base) {
  return frame >= stamp && frame - stamp <= Window(base);
}

bool WindowHasFocus() { return ps2host::GameWindowFocused(); }

bool FocusedKeyDown(i32 code) {
  if (code == 0) return false;
  if (WindowHasFocus() || ps2host::GetInputScript().HasKeys()) {
    return ps2host::KeyDown(static_cast<u32>(code));
  }
  return false;
}

bool InTable(const ps2host::BindingTable& table, i32 code) {
  for (const auto entry : table) {
    if (static_cast<i32>(entry) == code) return true;
  }
  return false;
}
bool TableKeyDown(const ps2host::BindingTable& table, int bit) {
  return FocusedKeyDown(static_cast<i32>(table[bit]));
}

void ResetMouseState() {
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
  state.skip_samples = 2;
  ps2gpu::MouseLook look;
  if (ps2host::ReadMouseLook(look)) state.held_at_capture = look.held;
}

bool SettingsHoldGame() { return ui::SettingsMenuOpen() || HudEditorOpen(); }

void RunGame(Context& ctx, u32 pc) { ps2host::CallTranslatedFunction(ctx, pc); }

}  // namespace

InputLayerState& GetInputLayerState() { return state; }

void ResetInputLayerForTest() {
  state = {};
  snapshots[0] = snapshots[1] = {};
}

void ReleaseMouseCapture() {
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

u16 KeyboardPadHookImpl() {
  EnsureKeyTables();
  // Key caps follow the family in use and the keys bound now.
  ui::RefreshButtonPrompts(PromptKeys());
  const ps2host::BindingTable& game = GameKeys();
  const ps2host::BindingTable& play = PlayKeys();
  const u64 frame = Frame();
  const bool screen = state.pause_menu_active || state.map_overlay_active;

  if (!(state.mouse_play && Recent(state.mouse_play_frame, frame, 3) && !screen)) {
    ReleaseMouseCapture();
  }

  u16 result = 0;
  if (SettingsHoldGame()) {
    result = 0;
  } else if (state.mission_control && Recent(state.mission_control_frame, frame, 4) && !screen) {
    // Movement and actions reach the game through the control step.
    if (FocusedKeyDown(kEsc) || TableKeyDown(play, kBitStart)) result |= kStart;
    if (TableKeyDown(play, kBitSelect)) result |= kSelect;
  } else {
    for (int bit = 0; bit < 16; ++bit) {
      if (game[bit] != 0 && FocusedKeyDown(static_cast<i32>(game[bit]))) result |= 1u << bit;
    }
    struct Fallback {
      i32 code;
      u16 bits;
    };
    static constexpr Fallback kFallbacks[] = {
        {87, kUp}, {83, kDown}, {65, kLeft}, {68, kRight}, {32, kCross}};
    for (const Fallback& fallback : kFallbacks) {
      if (!InTable(game, fallback.code) && FocusedKeyDown(fallback.code)) result |= fallback.bits;
    }
    if (FocusedKeyDown(kEsc)) {
      result |= state.pause_menu_active    ? kCircle | kStart
                : state.map_overlay_active ? kCircle | kSelect
                                           : kCircle;
    }
    if (state.pause_menu_active && TableKeyDown(play, kBitStart)) result |= kStart;
    if (screen && TableKeyDown(play, kBitSelect)) result |= kSelect;
  }

  if ((result & ~state.last_key_bits) != 0) ui::NoteKeyboardMouseActivity();
  state.last_key_bits = result;
  state.last_key_frame = frame;
  return result;
}

void PauseMenuInputOverride(Context& ctx) {
  state.pause_menu_active = true;
  ReleaseMouseCapture();
  RunGame(ctx, kPauseMenu);
  state.pause_menu_active = false;
}

void MapOverlayInputOverride(Context& ctx) {
  state.map_overlay_active = true;
  ReleaseMouseCapture();
  RunGame(ctx, kMapOverlay);
  state.map_overlay_active = false;
}

ControlMasks ReadControlMasks(u32 player) {
  ControlMasks masks;
  const u32 base = kMachineRecords + player * kMachineStride + 0x730;
  for (int i = 0; i < A::kCount; ++i) {
    masks.mask[i] = static_cast<u16>(Guest().Read(base + 2 * i, 2));
  }
  return masks;
}

u16 PlayKeysToActions(const ControlMasks& m) {
  const ps2host::BindingTable& play = PlayKeys();
  struct Row {
    int bit;
    u16 bits;
  };
  const Row rows[] = {
      {kBitUp, m[A::kForward]},
      {kBitDown, m[A::kBack]},
      {kBitLeft, m[A::kStrafeLeft]},
      {kBitRight, m[A::kStrafeRight]},
      {kBitCross, m[A::kBoost]},
      {kBitL3, m[A::kOverBoost]},
      {kBitR1, static_cast<u16>(m[A::kStrafeLeft] | m[A::kStrafeRight] | m[A::kLookUp] |
                                m[A::kLookDown] | m[A::kOverBoost])},
      {kBitSquare, m[A::kFire]},
      {kBitCircle, m[A::kBlade]},
      {kBitTriangle, m[A::kChangeWeapon]},
      {kBitL1, m[A::kExtension]},
      {kBitR3, static_cast<u16>(m[A::kLookUp] | m[A::kLookDown])},
      {kBitSelect, kSelect},
      {kBitStart, kStart},
  };
  u16 result = 0;
  for (const Row& row : rows) {
    if (TableKeyDown(play, row.bit)) result |= row.bits;
  }
  if (FocusedKeyDown(kEsc)) result |= kStart;
  const Row arrows[] = {
      {37, m[A::kTurnLeft]}, {39, m[A::kTurnRight]}, {38, m[A::kLookUp]}, {40, m[A::kLookDown]}};
  for (const Row& arrow : arrows) {
    if (!InTable(play, arrow.bit) && FocusedKeyDown(arrow.bit)) result |= arrow.bits;
  }
  return result;
}

u16 MouseButtonsToActions(u32 buttons, float wheel, const ControlMasks& m) {
  u16 result = 0;
  if (buttons & 1) result |= m[A::kFire];
  if (buttons & 4) result |= m[A::kBlade];
  if (buttons & 2) result |= m[A::kLookUp] | m[A::kLookDown];
  if (wheel != 0) {
    state.wheel_residue += wheel;
    while (state.wheel_residue >= 0.5f) {
      state.wheel_residue -= 1;
      state.wheel_pulses = std::min(state.wheel_pulses + 1, 2);
    }
    while (state.wheel_residue <= -0.5f) {
      state.wheel_residue += 1;
      state.wheel_pulses = std::min(state.wheel_pulses + 1, 2);
    }
  }
  if (!state.pulse_phase && state.wheel_pulses > 0) {
    result |= m[A::kChangeWeapon];
    state.wheel_pulses -= 1;
    state.pulse_phase = true;
  } else {
    state.pulse_phase = false;
  }
  return result;
}

void ControllerSnapshotHook(ps2host::ControllerState* pad) {
  if (pad == nullptr || pad->port > 1) return;
  const u64 frame = Frame();
  ControllerSnapshot& snap = snapshots[pad->port];
  if (ui::SettingsMenuOpen()) {
    snap = {};
    return;
  }
  ui::NotePadActivity(*pad);
  if (snap.valid && snap.frame == frame) {
    // A second controller on the same port in the same pad update.
    snap.state.buttons |= pad->buttons;
    snap.state.l2 = std::max(snap.state.l2, pad->l2);
    snap.state.r2 = std::max(snap.state.r2, pad->r2);
    bool centred = true;
    for (const u8 axis : snap.state.sticks) centred = centred && axis >= 0x70 && axis <= 0x90;
    if (centred) snap.state.sticks = pad->sticks;
    return;
  }
  snap.state = *pad;
  snap.frame = frame;
  snap.valid = true;
}

u16 ModernLayoutRemap(const ps2host::ControllerState& s, const ControlMasks& m, bool invert) {
  const u8 rx = s.sticks[0], ry = s.sticks[1], lx = s.sticks[2], ly = s.sticks[3];
  u16 result = 0;
  if (ly < 100) result |= m[A::kForward];
  if (ly >= 157) result |= m[A::kBack];
  if (lx < 100) result |= m[A::kStrafeLeft];
  if (lx >= 157) result |= m[A::kStrafeRight];
  if (rx < 100) result |= m[A::kTurnLeft];
  if (rx >= 157) result |= m[A::kTurnRight];
  if (ry < 100) result |= invert ? m[A::kLookDown] : m[A::kLookUp];
  if (ry >= 157) result |= invert ? m[A::kLookUp] : m[A::kLookDown];
  const bool r2 = (s.buttons & (1u << kBitR2)) != 0 || s.r2 > 64;
  const bool l2 = (s.buttons & (1u << kBitL2)) != 0 || s.l2 > 64;
  if (r2) result |= m[A::kFire];
  if (l2) result |= m[A::kBlade];
  const auto held = [&](int bit) { return (s.buttons & (1u << bit)) != 0; };
  if (held(kBitTriangle)) result |= m[A::kBlade];
  if (held(kBitR1)) result |= m[A::kChangeWeapon];
  if (held(kBitL1)) result |= m[A::kExtension];
  if (held(kBitCircle) || held(kBitCross)) result |= m[A::kBoost];
  if (held(kBitL3)) result |= m[A::kOverBoost];
  if (held(kBitR3)) result |= m[A::kLookUp] | m[A::kLookDown];
  result |= s.buttons & (kSelect | kStart);
  return result;
}

u16 ApplyModernLayout(u16 word, u32 player, u64 frame, const ControlMasks& masks) {
  const ControllerSnapshot& snap = snapshots[player & 1];
  if (!snap.valid || frame < snap.frame || frame - snap.frame >= 3) return word;
  ps2host::ControllerState s = snap.state;
  const u32 buffer = kPadBuffers + (player & 1) * kPadBufferStride;
  if (Byte(buffer) == 0 && (Byte(buffer + 1) >> 4) == 7) {
    for (u32 axis = 0; axis < 4; ++axis) {
      if (s.sticks[axis] == 0x80) s.sticks[axis] = Byte(buffer + 4 + axis);
    }
  }
  const u8 lx = s.sticks[2], ly = s.sticks[3];
  u16 dirs = 0;
  if (ly < 64) dirs |= kUp;
  if (ly >= 193) dirs |= kDown;
  if (lx < 64) dirs |= kLeft;
  if (lx >= 193) dirs |= kRight;
  return static_cast<u16>((word & ~(s.buttons | dirs)) |
                          ModernLayoutRemap(s, masks, InvertLookY()));
}

void MapPlayerInputOverride(Context& ctx) {
  EnsureKeyTables();
  const u32 player = ctx.Word(reg::a0);
  const u32 from = ctx.Word(reg::ra);
  if (player > 1 || (from != kFromMissionPlayer && from != kFromVersusPlayer)) {
    return RunGame(ctx, kMapPlayerInput);
  }
  u16 word = static_cast<u16>(ctx.Word(reg::a1));
  const u64 frame = Frame();
  const u8 mode = Byte(kGameMode);
  const u8 off = Byte(kModeFlagOff);
  const u8 scene = Byte(kModeFlagScene);
  const u32 machine = kMachineRecords + player * kMachineStride;
  const i32 ap = static_cast<i32>(Word(machine + 0x04));
  const u8 camera_mode = Byte(kCameraRecords + player * kCameraStride);

  const bool served = player == 0 ? (mode != 1 && mode != 5) : (mode == 3 || mode == 4);
  const bool scene_off = scene == 3 || scene == 4 || scene == 5;
  const bool enabled = served && off == 0 && !scene_off;
  const bool mouse_ok = enabled && ap > 0 && camera_mode <= 1;

  if (player == 0) {
    state.mission_control = !scene_off;
    if (state.mission_control) state.mission_control_frame = frame;
    if (mouse_ok && !SettingsHoldGame()) {
      state.mouse_play = true;
      state.mouse_play_frame = frame;
      UpdateMouseCapture();
    } else {
      state.mouse_play = false;
      ReleaseMouseCapture();
    }
  }
  if (!enabled || SettingsHoldGame()) return RunGame(ctx, kMapPlayerInput);

  const ControlMasks masks = ReadControlMasks(player);
  if (IsModernLayout()) word = ApplyModernLayout(word, player, frame, masks);

  bool armed = false;
  if (player == 0) {
    if (frame >= state.last_key_frame && frame - state.last_key_frame <= 2) {
      word &= static_cast<u16>(~state.last_key_bits);
    }
    const u16 keys = PlayKeysToActions(masks);
    if (keys != 0) ui::NoteKeyboardMouseActivity();
    word |= keys;
    state.look_dx = state.look_dy = 0;
    armed = mouse_ok && state.captured;
    ps2gpu::MouseLook look;
    if (armed && ps2host::ReadMouseLook(look)) {
      state.held_at_capture &= look.held;
      if (state.skip_samples > 0) {
        --state.skip_samples;
      } else {
        const u32 buttons = (look.held & ~state.held_at_capture) | look.pressed;
        state.look_dx = look.dx;
        state.look_dy = look.dy;
        if (buttons != 0 || look.wheel != 0 || std::fabs(look.dx) > 1.0f ||
            std::fabs(look.dy) > 1.0f) {
          ui::NoteKeyboardMouseActivity();
        }
        word |= MouseButtonsToActions(buttons, look.wheel, masks);
      }
    }
  }
  ctx.gpr[reg::a1] = word;
  state.camera_armed = armed;
  RunGame(ctx, kMapPlayerInput);
  state.camera_armed = false;
  state.look_dx = state.look_dy = 0;
}

void UpdateAimPitchOverride(Context& ctx) {
  const u32 machine = ctx.Word(reg::a0);
  RunGame(ctx, kUpdateAimPitch);
  ApplyMouseCamera(machine);
}

void ApplyMouseCamera(u32 machine) {
  constexpr float kPi = 3.1415927f;
  constexpr float kTwoPi = 6.2831855f;
  constexpr float kDefaultLimit = 1.1781f;
  constexpr float kRadiansPerUnit = 0.0025f;
  constexpr float kLeastDistance = 0.001f;
  constexpr u32 kPlayerMachine = 0x00306F40;
  constexpr u32 kPitchLimits = 0x0049A1C8;
  if (!state.camera_armed || machine != kPlayerMachine ||
      (state.look_dx == 0 && state.look_dy == 0)) {
    return;
  }
  float lo = Float(kPitchLimits), hi = Float(kPitchLimits + 4);
  if (!(lo < 0 && 0 < hi && lo >= -kPi && hi <= kPi)) {
    lo = -kDefaultLimit;
    hi = kDefaultLimit;
  }
  const float k = static_cast<float>(MouseSensitivity()) / 100.0f * kRadiansPerUnit;

  const float yaw = Float(machine + 0x64);
  const float dyaw = k * state.look_dx;
  float y = yaw + dyaw;
  if (std::isfinite(y)) {
    while (y > kPi) y -= kTwoPi;
    while (y <= -kPi) y += kTwoPi;
  } else {
    y = 0;
  }
  const float pitch = Float(machine + 0x30);
  const float v = InvertMouseY() ? state.look_dy : -state.look_dy;
  float p = pitch + k * v;
  p = p > hi ? hi : std::max(p, lo);
  const float dpitch = p - pitch;
  if (dyaw == 0 && dpitch == 0) return;

  if (dyaw != 0) {
    SetFloat(machine + 0x64, y);
    SetFloat(machine + 0xA8, 0);
  }
  if (dpitch != 0) {
    SetFloat(machine + 0x30, p);
    SetWord(machine + 0x40, 0);
    SetWord(machine + 0x24, 0);
  }
  if (Guest().Read(machine + 0x0C, 2) == 0) SetWord(machine + 0xCE4, 0);

  // The camera orbits its look-at point by the same angles.
  if (Byte(kCameraRecords) != 0 || Word(kCameraRecords + 0x08) == 0) return;
  const float ex = Float(kCameraRecords + 0x10), ey = Float(kCameraRecords + 0x14),
              ez = Float(kCameraRecords + 0x18);
  const float tx = Float(kCameraRecords + 0x30), ty = Float(kCameraRecords + 0x34),
              tz = Float(kCameraRecords + 0x38);
  const float lift = Float(kCameraRecords + 0x54);
  float hx = ex - tx, hz = ez - tz;
  const float d = std::sqrt(hx * hx + hz * hz);
  if (d < kLeastDistance) return;
  const float pivot = ty - lift;
  float h = ey - pivot;
  if (dyaw != 0) {
    const float c = std::cos(dyaw), s = std::sin(dyaw);
    const float rx = hx * c + hz * s;
    const float rz = hz * c - hx * s;
    hx = rx;
    hz = rz;
  }
  if (dpitch != 0) {
    const float c = std::cos(dpitch), s = std::sin(dpitch);
    const float d2 = d * c - h * s;
    if (d2 > kLeastDistance) {
      h = h * c + d * s;
      hx *= d2 / d;
      hz *= d2 / d;
    }
  }
  SetFloat(kCameraRecords + 0x10, tx + hx);
  SetFloat(kCameraRecords + 0x14, pivot + h);
  SetFloat(kCameraRecords + 0x18, tz + hz);
}

void RegisterPlayInputOverrides() {
  ps2host::RegisterOverride(kPauseMenu, PauseMenuInputOverride,
                            "GV2 pause menu: release mouse capture and Esc resume");
  ps2host::RegisterOverride(kMapOverlay, MapOverlayInputOverride,
                            "GV2 map overlay: release mouse capture and Esc close");
  ps2host::RegisterOverride(kMapPlayerInput, MapPlayerInputOverride,
                            "GV2 native keyboard, mouse buttons, and Modern controller layout");
  ps2host::RegisterOverride(kUpdateAimPitch, UpdateAimPitchOverride,
                            "GV2 native raw mouse camera yaw/pitch control");
  ps2host::KeyboardPadHook = KeyboardPadHookImpl;
  ps2host::ControllerStateHook = ControllerSnapshotHook;
}

}  // namespace gv2
