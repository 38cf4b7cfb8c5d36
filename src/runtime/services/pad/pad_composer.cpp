/*
 * Works out what the game's pad reads in a given frame. Compose gathers keys, scripted presses and
 * controllers into a MergedInput, where a button counts as held if at least one source holds it,
 * and notes which kind of device was last used. The input block, the scripted sticks and the tape
 * then act in that order, each on the result of the one before. previous_ carries the held input
 * from call to call, so that only new presses count as use of a device.
 */
#include "runtime/services/pad/pad_composer.h"

#include <algorithm>
#include <set>

#include "base/switches.h"
#include "runtime/services/pad/bindings.h"

namespace ps2host {
namespace {

constexpr u8 kFullPressure = 255;

// How far from the centre a stick may lie and still give way to the next controller's, and how
// far it must go to count as the player picking the controller up.
constexpr int kRestingReach = 16;
constexpr int kIdleReach = 80;

bool AreWithin(const PadSticks& sticks, int reach) {
  // The u8 is widened to int, so the difference may be negative: a reach of 16 admits axes from
  // 112 to 144.
  return std::ranges::all_of(sticks, [reach](u8 axis) { return std::abs(axis - 0x80) <= reach; });
}

// The input of all sources, taken together.
struct MergedInput {
  u16 buttons = 0;
  std::array<u8, kPadButtonCount> pressure{};
  PadSticks sticks = kCentredSticks;

  void Press(int button, u8 how_hard) {
    buttons |= PadButtonBit(button);
    pressure[button] = std::max(pressure[button], how_hard);
  }

  void AddKeys(u16 keys) {
    for (int button = 0; button < kPadButtonCount; ++button) {
      if (keys & PadButtonBit(button)) Press(button, kFullPressure);
    }
  }

  void AddController(const ControllerState& controller) {
    for (int button = 0; button < kPadButtonCount; ++button) {
      if (controller.buttons & PadButtonBit(button)) {
        Press(button, controller.pressure[button]);
      }
    }
    // The first controller found off centre keeps all four axes, so the sticks of two controllers
    // are never mixed. An axis at 0x90 still gives way, one at 0x91 does not.
    if (AreWithin(sticks, kRestingReach)) sticks = controller.sticks;
  }

  PadReport ToReport() const {
    // The report is active low: cross alone is 0x4000 here and goes out as 0xBFFF.
    PadReport report{static_cast<u16>(~buttons), sticks};
    for (size_t i = 0; i < kPressureButtons.size(); ++i) {
      report.pressure[i] = pressure[kPressureButtons[i]];
    }
    return report;
  }
};

// Only the triggers of a host controller sense pressure.
void FillPressures(ControllerState& controller) {
  for (int button = 0; button < kPadButtonCount; ++button) {
    const u8 travel = button == kPadL2   ? controller.l2
                      : button == kPadR2 ? controller.r2
                                         : kFullPressure;
    const bool pressed = controller.buttons & PadButtonBit(button);
    // A held button reports at least 1, even when its trigger's travel reads 0. Travel without the
    // button's bit counts as 0.
    controller.pressure[button] = pressed ? std::max<u8>(travel, 1) : 0;
  }
}

bool IsInputBlocked() {
  return InputBlockedHook ? InputBlockedHook() : PcMenuOpen || PcMenuKeysHeld;
}

}  // namespace

PadComposer::PadComposer(InputDevices& devices, const InputScript& script, InputTape& tape,
                         bool script_is_controller)
    : devices_(devices),
      script_(script),
      tape_(tape),
      script_is_controller_(script_is_controller) {}

PadReport PadComposer::Compose(u32 port, u64 frame) {
  if (port != 0) return {};

  Activity activity{.keys = ReadKeyboard(frame)};
  MergedInput input;
  input.AddKeys(activity.keys);
  for (const ScriptedPress& press : script_.Presses()) {
    const bool is_key = press.pad == 0 && !press.IsStick() && !script_is_controller_;
    if (is_key && press.frames.Holds(frame)) input.Press(press.code, press.pressure);
  }
  for (ControllerState& controller : ReadControllers(frame)) {
    // Activity is taken before the hook runs, so what the hook changes reaches the merged input
    // but not TrackInputSource.
    activity.buttons |= controller.buttons;
    activity.stick_moved |= !AreWithin(controller.sticks, kIdleReach);
    FillPressures(controller);
    if (ControllerStateHook) ControllerStateHook(&controller);
    input.AddController(controller);
  }
  // Comes before the block, so that a key already held when the menu closes has been seen and is
  // not taken for a new press.
  TrackInputSource(activity, frame);

  if (IsInputBlocked()) input = {};
  for (const ScriptedPress& press : script_.Presses()) {
    if (press.IsStick() && press.frames.Holds(frame)) {
      input.sticks[press.StickAxis()] = press.StickValue();
    }
  }
  return tape_.Pass(frame, input.ToReport());
}

u16 PadComposer::ReadKeyboard(u64 frame) {
  if (KeyboardPadHook) return KeyboardPadHook();
  // Focus matters only to the host's keyboard. A script with keys replaces that keyboard and works
  // in an unfocused window too.
  if (!script_.HasKeys() && !devices_.HasFocus()) return 0;
  const auto is_down = [&](i32 code) {
    return script_.HasKeys() ? script_.IsKeyDown(code, frame) : devices_.IsKeyDown(code);
  };
  u16 keys = 0;
  for (int button = 0; button < kPadButtonCount; ++button) {
    const i32 code = GameKeyBindings()[button];
    if (code != UnboundCode(BindingKind::kKeyboard) && is_down(code)) {
      keys |= PadButtonBit(button);
    }
  }
  return keys;
}

std::vector<ControllerState> PadComposer::ReadControllers(u64 frame) {
  std::vector<ControllerState> controllers = devices_.Controllers();
  if (script_is_controller_ && controllers.empty()) {
    controllers.push_back(ScriptedController(0, frame));
  }
  std::set<u32> virtual_pads;
  for (const ScriptedPress& press : script_.Presses()) {
    if (press.pad != 0) virtual_pads.insert(press.pad);
  }
  // Numbered pads follow the host controllers, which therefore have first claim on the sticks.
  for (const u32 pad : virtual_pads) controllers.push_back(ScriptedController(pad, frame));
  return controllers;
}

ControllerState PadComposer::ScriptedController(u32 pad, u64 frame) const {
  ControllerState controller;
  for (const ScriptedPress& press : script_.Presses()) {
    if (press.pad != pad || press.IsStick() || !press.frames.Holds(frame)) continue;
    controller.buttons |= PadButtonBit(press.code);
    // Only the triggers keep their scripted pressure; FillPressures gives the other held buttons
    // 255.
    if (press.code == kPadL2) controller.l2 = press.pressure;
    if (press.code == kPadR2) controller.r2 = press.pressure;
  }
  return controller;
}

void PadComposer::TrackInputSource(const Activity& now, u64 frame) {
  // Bits set now and clear before are new presses: 0b01 turning into 0b11 yields 0b10, a release
  // yields 0. A controller wins over a key pressed in the same frame.
  if ((now.buttons & ~previous_.buttons) || (now.stick_moved && !previous_.stick_moved)) {
    LastInputSource = {InputSource::kController, frame};
  } else if (now.keys & ~previous_.keys) {
    LastInputSource = {InputSource::kKeyboard, frame};
  }
  previous_ = now;
}

void ComposePadReport(u32 port, PadReport& report) {
  // Kept between calls for the sake of previous_. HostInputDevices must be set before the first
  // call.
  static PadComposer composer(*HostInputDevices, GetInputScript(), GetInputTape(),
                              SwitchPresent("PS2HOST_SCRIPT_CONTROLLER"));
  report = composer.Compose(port, PadFrameCounter);
}

}  // namespace ps2host
