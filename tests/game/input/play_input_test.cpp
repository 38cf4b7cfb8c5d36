#include "game/input/play_input.h"

#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <set>

#include "base/settings.h"
#include "base/timing.h"
#include "game/input/input_settings.h"
#include "game/widescreen/draw_scope.h"
#include "gpu/display/window/window.h"
#include "runtime/core/bus.h"
#include "runtime/services/pad/input_script.h"
#include "support/files/scratch.h"
#include "support/game/game_test.h"

namespace gv2 {
namespace {

using ps2host::Settings;

// Guest addresses. The tests take the machine's yaw from +0x64 and its pitch from +0x30, both in
// radians.
constexpr u32 kMachine = 0x00306F40;
constexpr u32 kCamera = 0x002FC800;

// Every action its own bit, so that the tests read which actions were asked for.
ControlMasks DistinctMasks() {
  ControlMasks masks;
  // A mask is 16 bits wide, so the bits stay distinct as long as kCount is at most 16.
  for (int i = 0; i < ControlMasks::kCount; ++i) masks.mask[i] = static_cast<u16>(1u << i);
  return masks;
}
u16 Bit(ControlMasks::Action action) { return static_cast<u16>(1u << action); }

float Float(u32 address) {
  // The bus returns the raw word, so its bits are reinterpreted; a numeric conversion would give a
  // different value.
  return std::bit_cast<float>(static_cast<u32>(ps2host::GetBus().Read(address, 4)));
}
void SetFloat(u32 address, float value) {
  ps2host::GetBus().Write(address, std::bit_cast<u32>(value), 4);
}

// The keys a test holds, by virtual-key code, answered as a run's script would.
std::set<u32> held_keys;

// Gives each test default bindings, the modern layout, neutral look settings and no held keys.
// Tests change held_keys, which the hook reads afresh at each query.
class PlayInput : public lifted::GameTest {
 protected:
  PlayInput() {
    // Default key bindings.
    Settings::Load(directory_ / "pc_settings.ini");
    ReloadPlayKeys();
    ReloadGameKeys();
    ResetInputLayerForTest();
    held_keys.clear();
    // A script with keys lets the layer read them without the window's focus.
    EXPECT_TRUE(ps2host::AddScriptedKey("0x7B", 1'000'000'000, 1'000'000'001));
    EXPECT_TRUE(ps2host::GetInputScript().HasKeys());
    // The lambda answers every key, so a key outside held_keys reads as up rather than as having
    // no scripted answer.
    ps2host::GetWindowHooks().scripted_key = [](u32 key) -> std::optional<bool> {
      return held_keys.contains(key);
    };
    Settings::SetUnsaved("controller_layout", "modern");
    Settings::SetUnsaved("invert_look_y", "off");
    Settings::SetUnsaved("mouse_sensitivity", "100");
    Settings::SetUnsaved("invert_mouse_y", "off");
  }
  ~PlayInput() override {
    // The hook is global and would otherwise go on answering from held_keys in later tests.
    ps2host::GetWindowHooks().scripted_key = nullptr;
    ResetInputLayerForTest();
  }
  const test::ScratchDirectory directory_;
};

// Sticks rest at 0x80 (128). A deflection of 29 either way (99 or 157) asks for an action and 28
// (100) does not; a trigger's depth counts from 65, not at 64. Inversion swaps the look action for
// the same ry of 10.
TEST_F(PlayInput, ModernSticksAndButtonsRequestTheGamesActions) {
  struct Case {
    ps2host::PadSticks sticks;  // rx, ry, lx, ly
    u16 buttons;
    u8 l2, r2;
    bool invert;
    u16 want;
  };
  using A = ControlMasks;
  const Case cases[] = {
      {{0x80, 0x80, 0x80, 99}, 0, 0, 0, false, Bit(A::kForward)},
      {{0x80, 0x80, 0x80, 100}, 0, 0, 0, false, 0},
      {{0x80, 0x80, 0x80, 157}, 0, 0, 0, false, Bit(A::kBack)},
      {{0x80, 0x80, 99, 0x80}, 0, 0, 0, false, Bit(A::kStrafeLeft)},
      {{157, 0x80, 0x80, 0x80}, 0, 0, 0, false, Bit(A::kTurnRight)},
      {{0x80, 10, 0x80, 0x80}, 0, 0, 0, false, Bit(A::kLookUp)},
      {{0x80, 10, 0x80, 0x80}, 0, 0, 0, true, Bit(A::kLookDown)},
      // Each trigger by its bit, by its depth, or both; never the other's action.
      {ps2host::kCentredSticks, 1u << 9, 0, 0, false, Bit(A::kFire)},
      {ps2host::kCentredSticks, 0, 0, 65, false, Bit(A::kFire)},
      {ps2host::kCentredSticks, 0, 0, 64, false, 0},
      {ps2host::kCentredSticks, 1u << 8, 200, 0, false, Bit(A::kBlade)},
      {ps2host::kCentredSticks, 0, 255, 255, false,
       static_cast<u16>(Bit(A::kFire) | Bit(A::kBlade))},
      {ps2host::kCentredSticks, 1u << 2, 0, 0, false,
       static_cast<u16>(Bit(A::kLookUp) | Bit(A::kLookDown))},
      {ps2host::kCentredSticks, 1u << 14, 0, 0, false, Bit(A::kBoost)},
      {ps2host::kCentredSticks, 0x0009, 0, 0, false, 0x0009},
      {ps2host::kCentredSticks, 0x8000 | 0x00F0, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    ps2host::ControllerState s;
    s.sticks = c.sticks;
    s.buttons = c.buttons;
    s.l2 = c.l2;
    s.r2 = c.r2;
    EXPECT_EQ(ModernLayoutRemap(s, DistinctMasks(), c.invert), c.want)
        << "buttons " << c.buttons << " ly " << int(c.sticks[3]);
  }
}

// The snapshot's R1 and left stick replace what the word says: 0x0812 loses 0x0800 and 0x0010,
// keeps 0x0002, and gains the two actions.
TEST_F(PlayInput, ModernLayoutActsOnlyWhileTheSnapshotIsFresh) {
  ps2host::ControllerState pad;
  pad.buttons = 1u << 11;  // R1: change weapon, and its own bit removed from the word
  pad.sticks = {0x80, 0x80, 0x80, 0x10};
  ControllerSnapshotHook(&pad);
  const u64 frame = ps2host::VblankCount();
  const u16 word = 0x0800 | 0x0010 | 0x0002;  // R1 and Up, as the pad server gave them, and L3
  EXPECT_EQ(ApplyModernLayout(word, 0, frame, DistinctMasks()),
            0x0002 | Bit(ControlMasks::kChangeWeapon) | Bit(ControlMasks::kForward));
  // An age of two vblanks still counts as fresh; at three the word comes back untouched, as it
  // does when the second argument is 1.
  EXPECT_EQ(ApplyModernLayout(word, 0, frame + 2, DistinctMasks()),
            ApplyModernLayout(word, 0, frame, DistinctMasks()));
  EXPECT_EQ(ApplyModernLayout(word, 0, frame + 3, DistinctMasks()), word);
  EXPECT_EQ(ApplyModernLayout(word, 1, frame, DistinctMasks()), word);
}

// An axis at exactly 0x80 is filled from the guest's buffer, axis by axis. Since lx is 0x7F, one
// off centre, it is kept, and being inside the dead zone it asks for no strafe.
TEST_F(PlayInput, CentredSnapshotSticksTakeTheGuestsAnalogBuffer) {
  ps2host::ControllerState pad;
  pad.sticks = {0x80, 0x80, 0x7F, 0x80};
  ControllerSnapshotHook(&pad);
  const u32 buffer = 0x002EB780;
  // Written little-endian, so byte 0 is 0x00 and byte 1 is 0x70. The four stick bytes follow at
  // +4, each 0x10, well past the threshold.
  ps2host::GetBus().Write(buffer, 0x70'00, 2);  // status 0, analog mode
  ps2host::GetBus().Write(buffer + 4, 0x10'10'10'10, 4);
  const u16 got = ApplyModernLayout(0, 0, ps2host::VblankCount(), DistinctMasks());
  // rx, ry and ly come from the buffer; lx at 0x7F stays the controller's own.
  EXPECT_EQ(
      got, Bit(ControlMasks::kTurnLeft) | Bit(ControlMasks::kLookUp) | Bit(ControlMasks::kForward));
}

// The second snapshot adds to the first instead of replacing it: the buttons of both count, and
// the second's r2 of 200 fires although the first's 30 is below the threshold.
TEST_F(PlayInput, TwoControllersOnOnePortCombine) {
  ps2host::ControllerState first, second;
  first.buttons = 0x1000;
  first.r2 = 30;
  second.buttons = 0x0800;
  second.r2 = 200;
  second.sticks = {0x80, 0x80, 0x80, 0x00};
  ControllerSnapshotHook(&first);
  ControllerSnapshotHook(&second);
  const u16 got = ApplyModernLayout(0, 0, ps2host::VblankCount(), DistinctMasks());
  EXPECT_EQ(got, Bit(ControlMasks::kBlade) | Bit(ControlMasks::kChangeWeapon) |
                     Bit(ControlMasks::kFire) | Bit(ControlMasks::kForward));
}

// Three notches give two presses, the third being dropped. A step without the action separates
// them, because two pressed steps in a row would look like one long press.
TEST_F(PlayInput, WheelNotchesBecomeSeparatePressesOfAtMostTwo) {
  std::vector<bool> presses;
  presses.push_back(MouseButtonsToActions(0, 3.0f, DistinctMasks()) != 0);
  for (int step = 0; step < 5; ++step) {
    presses.push_back(MouseButtonsToActions(0, 0, DistinctMasks()) != 0);
  }
  EXPECT_THAT(presses, testing::ElementsAre(true, false, true, false, false, false));
  // Button bits: 5 is bits 0 and 2, which give fire and blade; 2 is bit 1, which gives both look
  // actions together.
  EXPECT_EQ(MouseButtonsToActions(5, 0, DistinctMasks()),
            Bit(ControlMasks::kFire) | Bit(ControlMasks::kBlade));
  EXPECT_EQ(MouseButtonsToActions(2, 0, DistinctMasks()),
            Bit(ControlMasks::kLookUp) | Bit(ControlMasks::kLookDown));
}

TEST_F(PlayInput, ScriptedKeysPlayTheMission) {
  held_keys = {87, 37, 88};  // W, the Left arrow, X
  using A = ControlMasks;
  // Three keys yield seven action bits, so one key can ask for several actions at once.
  EXPECT_EQ(PlayKeysToActions(DistinctMasks()),
            Bit(A::kForward) | Bit(A::kTurnLeft) | Bit(A::kStrafeLeft) | Bit(A::kStrafeRight) |
                Bit(A::kLookUp) | Bit(A::kLookDown) | Bit(A::kOverBoost));
  // In a menu, W falls back to Up, the arrow is the game's Left and X its Cross.
  EXPECT_EQ(KeyboardPadHookImpl(), 0x0010 | 0x0080 | 0x4000);
}

TEST_F(PlayInput, TheOpenHudEditorTakesTheKeyboardFromTheGame) {
  held_keys = {87, 27};  // W and Esc
  // Shows that these keys do reach the game while the editor is closed; without it the zero below
  // would prove nothing.
  ASSERT_NE(KeyboardPadHookImpl(), 0);
  GetHudEditorState().open = 1;
  EXPECT_EQ(KeyboardPadHookImpl(), 0);
  GetHudEditorState().open = 0;
}

// Esc alone gives 0x2000. The pause menu adds 0x0008 and the map overlay 0x0001, so each flag is
// set on its own to tell the two apart.
TEST_F(PlayInput, EscLeavesThePauseMenuAndTheMapOverlay) {
  held_keys = {27};
  EXPECT_EQ(KeyboardPadHookImpl(), 0x2000);
  GetInputLayerState().pause_menu_active = true;
  EXPECT_EQ(KeyboardPadHookImpl(), 0x2008);
  GetInputLayerState().pause_menu_active = false;
  GetInputLayerState().map_overlay_active = true;
  EXPECT_EQ(KeyboardPadHookImpl(), 0x2001);
}

// Starts with yaw and pitch at zero and the look-at point at the origin, so the eye's coordinates
// are also its offset from that point.
class MouseCamera : public PlayInput {
 protected:
  MouseCamera() {
    InputLayerState& s = GetInputLayerState();
    s.camera_armed = true;
    // A range of -1 to 1, whose upper end is where the pitch test expects the pitch to stop.
    SetFloat(0x0049A1C8, -1.0f);
    SetFloat(0x0049A1CC, 1.0f);
    SetFloat(kMachine + 0x64, 0);
    SetFloat(kMachine + 0x30, 0);
    ps2host::GetBus().Write(kCamera, 0, 1);
    ps2host::GetBus().Write(kCamera + 0x08, 1, 4);
    // The eye 10 behind the look-at point, on the pivot's height.
    SetFloat(kCamera + 0x10, 0);
    SetFloat(kCamera + 0x14, 0);
    SetFloat(kCamera + 0x18, -10);
    for (u32 at : {0x30u, 0x34u, 0x38u, 0x54u}) SetFloat(kCamera + at, 0);
  }
  // Sets both deltas on each call, so that no motion from an earlier step is left in the other
  // axis.
  static void Move(float dx, float dy) {
    GetInputLayerState().look_dx = dx;
    GetInputLayerState().look_dy = dy;
    ApplyMouseCamera(kMachine);
  }
};

TEST_F(MouseCamera, TurnsByTheSensitivityAndOrbitsTheEye) {
  // At sensitivity 100 one count is 0.0025 radians, so 400 counts turn by 1.0. The eye keeps its
  // distance of 10 and its x becomes -10 * sin(1), about -8.41.
  Move(400, 0);
  EXPECT_FLOAT_EQ(Float(kMachine + 0x64), 1.0f);
  EXPECT_NEAR(std::hypot(Float(kCamera + 0x10), Float(kCamera + 0x18)), 10.0f, 1e-4);
  EXPECT_NEAR(Float(kCamera + 0x10), -10 * std::sin(1.0f), 1e-4);
  Settings::SetUnsaved("mouse_sensitivity", "200");
  // The turn is added to the present yaw, so it must start from zero again for 2.0 to be the whole
  // step.
  SetFloat(kMachine + 0x64, 0);
  Move(400, 0);
  EXPECT_FLOAT_EQ(Float(kMachine + 0x64), 2.0f);
}

TEST_F(MouseCamera, YawWrapsAndPitchStopsAtTheLimit) {
  SetFloat(kMachine + 0x64, 3.1f);
  // 40 counts add 0.1, and 3.2 lies past pi, so a full turn is taken off, leaving about -3.083.
  Move(40, 0);
  EXPECT_NEAR(Float(kMachine + 0x64), 3.2f - 6.2831855f, 1e-5);
  Move(0, -100);  // mouse up raises the pitch
  EXPECT_FLOAT_EQ(Float(kMachine + 0x30), 0.25f);
  Settings::SetUnsaved("invert_mouse_y", "on");
  Move(0, -100);
  EXPECT_FLOAT_EQ(Float(kMachine + 0x30), 0.0f);
  Settings::SetUnsaved("invert_mouse_y", "off");
  // 1000 counts would add 2.5, but the pitch stops at 1.0.
  Move(0, -1000);
  EXPECT_FLOAT_EQ(Float(kMachine + 0x30), 1.0f);
  const float eye_height = Float(kCamera + 0x14);
  // With the pitch already at its limit the eye must stay too; otherwise it would drift away from
  // the pitch as the mouse kept moving.
  Move(0, -1000);
  EXPECT_FLOAT_EQ(Float(kMachine + 0x30), 1.0f);
  EXPECT_FLOAT_EQ(Float(kCamera + 0x14), eye_height);
}

// The step acts on the machine at kMachine and while the camera is armed. A call for another
// address, or an unarmed one, leaves this yaw at zero despite the pending 400 counts.
TEST_F(MouseCamera, LeavesOtherMachinesAndUnarmedStepsAlone) {
  GetInputLayerState().look_dx = 400;
  ApplyMouseCamera(kMachine + 0x3CA0);
  EXPECT_EQ(Float(kMachine + 0x64), 0);
  GetInputLayerState().camera_armed = false;
  ApplyMouseCamera(kMachine);
  EXPECT_EQ(Float(kMachine + 0x64), 0);
  // Camera mode 1: the machine turns, the eye stays.
  GetInputLayerState().camera_armed = true;
  ps2host::GetBus().Write(kCamera, 1, 1);
  Move(400, 0);
  EXPECT_FLOAT_EQ(Float(kMachine + 0x64), 1.0f);
  // An orbit of 1.0 radian would have brought this to about -5.40.
  EXPECT_EQ(Float(kCamera + 0x18), -10);
}

}  // namespace
}  // namespace gv2
