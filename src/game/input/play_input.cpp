// Keyboard and mouse play: the overrides and the keyboard's pad hook, which turn keys and mouse
// buttons into the game's pad words and actions.
#include "game/input/play_input.h"

#include <algorithm>
#include <cmath>

#include "game/high_fps/driver.h"
#include "game/input/input_settings.h"
#include "game/input/play_parts.h"
#include "lifted/flow/match/returns.h"
#include "lifted/flow/match/routines.h"
#include "lifted/kit/addresses.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "runtime/core/function_table.h"
#include "runtime/services/pad/input_script.h"
#include "ui/prompts/game_prompts.h"
#include "ui/prompts/selection.h"

namespace gv2 {

using namespace play;

namespace {

using lifted::Context;
namespace reg = lifted::reg;
using A = ControlMasks;

// These addresses serve twice: an override is registered at each, and RunGame runs the game's
// routine there from inside that override.
constexpr u32 kPauseMenu = lifted::PauseMenu.pc;
constexpr u32 kMapOverlay = lifted::MapOverlay.pc;
constexpr u32 kMapPlayerInput = lifted::MapPlayerInput.pc;
constexpr u32 kUpdateAimPitch = lifted::UpdateAimPitch.pc;
// The per-player updates of the mission loop and of the versus loop.
constexpr u32 kFromMissionPlayer = lifted::kMissionPlayerFromMapInput;
constexpr u32 kFromVersusPlayer = lifted::kVersusPlayerFromMapInput;

constexpr i32 kEsc = 27;
// The one instance, which the mouse capture and the mouse camera reach through GetInputLayerState.
// It has no lock and belongs to the EE thread.
InputLayerState state;

// How many frame-counter ticks count as recent for a base of `base` game steps.
u64 Window(u64 base) {
  // For a base of 3 the window is 3 ticks when no rate is set, 5 at a rate of 60, and 2 * 3 + 2 =
  // 8 at 120.
  const HighFpsOutputs& driver = HighFpsPublished();
  if (driver.unlocked) return 32;
  if (driver.rate <= 0) return base;
  if (driver.rate <= 60) return base + 2;
  return static_cast<u64>(std::ceil(driver.rate / 60.0)) * base + 2;
}
// A stamp later than `frame` is not recent; testing that first keeps the unsigned subtraction from
// wrapping.
bool Recent(u64 stamp, u64 frame, u64 base) {
  return frame >= stamp && frame - stamp <= Window(base);
}

// Code 0 means that no key is bound. Keys of an input script count even without the window's
// focus.
bool FocusedKeyDown(i32 code) {
  if (code == 0) return false;
  if (WindowHasFocus() || ps2host::GetInputScript().HasKeys()) {
    return ps2host::KeyDown(static_cast<u32>(code));
  }
  return false;
}

// Lets the fixed keys give way: a key that the player has bound in a table loses its built-in
// meaning.
bool InTable(const ps2host::BindingTable& table, i32 code) {
  for (const auto entry : table) {
    if (static_cast<i32>(entry) == code) return true;
  }
  return false;
}
bool TableKeyDown(const ps2host::BindingTable& table, int bit) {
  return FocusedKeyDown(static_cast<i32>(table[bit]));
}

void RunGame(Context& ctx, u32 pc) { ps2host::CallTranslatedFunction(ctx, pc); }

}  // namespace

InputLayerState& GetInputLayerState() { return state; }

void ResetInputLayerForTest() {
  state = {};
  ForgetControllerSnapshots();
}

// Builds the keyboard's pad word in one of three ways: nothing while settings hold the game, just
// Start and Select during a mission, and the whole menu table otherwise. The word is also
// remembered, for MapPlayerInputOverride to take back out.
u16 KeyboardPadHookImpl() {
  EnsureKeyTables();
  // Key caps follow the family in use and the keys bound now.
  ui::RefreshButtonPrompts(PromptKeys());
  const ps2host::BindingTable& game = GameKeys();
  const ps2host::BindingTable& play = PlayKeys();
  const u64 frame = Frame();
  const bool screen = state.pause_menu_active || state.map_overlay_active;

  // When the control step stops running, it can no longer let the mouse go itself. Its stamp then
  // grows old and the release happens here.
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
    // A table position is also the bit number in the pad word, so no further mapping is needed.
    for (int bit = 0; bit < 16; ++bit) {
      if (game[bit] != 0 && FocusedKeyDown(static_cast<i32>(game[bit]))) result |= 1u << bit;
    }
    struct Fallback {
      i32 code;
      u16 bits;
    };
    static constexpr Fallback kFallbacks[] = {
        {87, kUp}, {83, kDown}, {65, kLeft}, {68, kRight}, {32, kCross}};
    // W, S, A, D and Space work as directions and Cross beside the bound keys. Binding S to
    // Square, for example, stops it from also meaning Down.
    for (const Fallback& fallback : kFallbacks) {
      if (!InTable(game, fallback.code) && FocusedKeyDown(fallback.code)) result |= fallback.bits;
    }
    // Inside the pause menu or the map, Esc sends Start or Select along with Circle; elsewhere it
    // is Circle alone.
    if (FocusedKeyDown(kEsc)) {
      result |= state.pause_menu_active    ? kCircle | kStart
                : state.map_overlay_active ? kCircle | kSelect
                                           : kCircle;
    }
    if (state.pause_menu_active && TableKeyDown(play, kBitStart)) result |= kStart;
    // The key that opens a screen in play closes it too: by default M is Select in the "play"
    // table but is absent from the "game" table.
    if (screen && TableKeyDown(play, kBitSelect)) result |= kSelect;
  }

  // Newly set bits alone count as activity, so a key that is merely held does not keep claiming
  // the button prompts.
  if ((result & ~state.last_key_bits) != 0) ui::NoteKeyboardActivity();
  state.last_key_bits = result;
  state.last_key_frame = frame;
  return result;
}

// The game's routine runs to its end inside this call. The flag has to stay set throughout, as the
// pad hook and the mouse capture read it meanwhile.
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

// The masks are 16-bit values in a row, so the enum's order fixes the addresses: kFire is index 6
// and is read at 0x730 + 12 = 0x73C of the player's record.
ControlMasks ReadControlMasks(u32 player) {
  ControlMasks masks;
  const u32 base = kMachineRecords + player * kMachineStride + 0x730;
  for (int i = 0; i < A::kCount; ++i) {
    masks.mask[i] = static_cast<u16>(Guest().Read(base + 2 * i, 2));
  }
  return masks;
}

// Keys become the buttons that the player's own pad configuration gives to each action, so they
// keep working when that configuration changes. Some keys stand for several actions at once: R3
// presses both look masks, R1 a set of five. Start and Select are fixed bits.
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
  // In these rows `bit` holds a key code, not a pad bit. The arrows turn and look unless the
  // "play" table uses them.
  const Row arrows[] = {
      {37, m[A::kTurnLeft]}, {39, m[A::kTurnRight]}, {38, m[A::kLookUp]}, {40, m[A::kLookDown]}};
  for (const Row& arrow : arrows) {
    if (!InTable(play, arrow.bit) && FocusedKeyDown(arrow.bit)) result |= arrow.bits;
  }
  return result;
}

// Bits 1, 4 and 2 fire, use the blade and press both look masks, as the R3 key does. Wheel motion
// in either direction asks for the same weapon change.
u16 MouseButtonsToActions(u32 buttons, float wheel, const ControlMasks& m) {
  u16 result = 0;
  if (buttons & 1) result |= m[A::kFire];
  if (buttons & 4) result |= m[A::kBlade];
  if (buttons & 2) result |= m[A::kLookUp] | m[A::kLookDown];
  if (wheel != 0) {
    // Small motions add up over steps: 0.3 twice reaches 0.6, which gives one pulse and leaves
    // -0.4. No more than two pulses wait, so a fast spin does not go on changing weapons long
    // afterwards.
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
  // A pulse is one step pressed and one step released. Two waiting pulses thus reach the game as
  // two presses rather than one long one.
  if (!state.pulse_phase && state.wheel_pulses > 0) {
    result |= m[A::kChangeWeapon];
    state.wheel_pulses -= 1;
    state.pulse_phase = true;
  } else {
    state.pulse_phase = false;
  }
  return result;
}

// Merges controller, keys and mouse into the pad word before the game maps it to actions. Calls
// from elsewhere, or for a player above 1, go through unchanged.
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
    // This follows the scene flag alone, so the pad hook can hold back the menu keys even where
    // `enabled` is false.
    state.mission_control = !scene_off;
    if (state.mission_control) state.mission_control_frame = frame;
    if (mouse_ok && !SettingsHoldGame()) {
      state.mouse_play = true;
      state.mouse_play_frame = frame;
      // Has to come before `captured` is read for `armed` below.
      UpdateMouseCapture();
    } else {
      state.mouse_play = false;
      ReleaseMouseCapture();
    }
  }
  if (!enabled || SettingsHoldGame()) return RunGame(ctx, kMapPlayerInput);

  const ControlMasks masks = ReadControlMasks(player);
  // Comes before the keys and mouse buttons are added, so the layout does not remap those.
  if (IsModernLayout()) word = ApplyModernLayout(word, player, frame, masks);

  bool armed = false;
  if (player == 0) {
    // The pad word may still carry what the keyboard hook returned. Those bits are removed while
    // they are at most 2 ticks old, and the keys are then added again as actions.
    if (frame >= state.last_key_frame && frame - state.last_key_frame <= 2) {
      word &= static_cast<u16>(~state.last_key_bits);
    }
    const u16 keys = PlayKeysToActions(masks);
    if (keys != 0) ui::NoteKeyboardActivity();
    word |= keys;
    state.look_dx = state.look_dy = 0;
    armed = mouse_ok && state.captured;
    ps2gpu::MouseLook look;
    if (armed && ps2host::ReadMouseLook(look)) {
      // A button already down at capture is ignored until it is let go: the click that returned to
      // the game does not fire. Skipped samples are still read, which uses up their motion and
      // keeps this mask current.
      state.held_at_capture &= look.held;
      if (state.skip_samples > 0) {
        --state.skip_samples;
      } else {
        // `pressed` is added without the mask, so it counts even when `held` does not show the
        // button.
        const u32 buttons = (look.held & ~state.held_at_capture) | look.pressed;
        state.look_dx = look.dx;
        state.look_dy = look.dy;
        if (buttons != 0 || look.wheel != 0 || std::fabs(look.dx) > 1.0f ||
            std::fabs(look.dy) > 1.0f) {
          ui::NoteKeyboardActivity();
        }
        word |= MouseButtonsToActions(buttons, look.wheel, masks);
      }
    }
  }
  ctx.gpr[reg::a1] = word;
  // The camera is armed for the length of this call alone; an aim pitch update outside it leaves
  // the mouse motion unused.
  state.camera_armed = armed;
  RunGame(ctx, kMapPlayerInput);
  state.camera_armed = false;
  state.look_dx = state.look_dy = 0;
}

void UpdateAimPitchOverride(Context& ctx) {
  // Read before the game's routine runs, since that may overwrite the register.
  const u32 machine = ctx.Word(reg::a0);
  RunGame(ctx, kUpdateAimPitch);
  ApplyMouseCamera(machine);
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
