/*
 * Opens the PC's controllers through SDL, reads them, and sends them rumble and trigger effects.
 * StartControllerSubsystem comes first; Add and Remove then keep the list of open gamepads, which
 * one mutex guards. Output takes two steps: the setters only store what is wanted, and SendOutput
 * compares that with what each controller was last sent. It must therefore be called regularly, or
 * changes never go out and a long rumble runs dry.
 */
#include "gpu/display/sdl/controllers.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "base/clock.h"
#include "base/log.h"
#include "base/switches.h"
#include "gpu/display/displays.h"

namespace ps2gpu {
namespace {

// Some drivers announce their devices a moment after the subsystem has started.
constexpr int kStartUpWaits = 20;
constexpr int kStartUpWaitMs = 50;

// A rumble is renewed well before it runs out, so it stops by itself only if the game hangs.
constexpr u32 kRumbleDurationMs = 400;
constexpr u64 kRumbleRenewalMs = 200;

std::atomic<bool> real_controllers{true};

int Count(SDL_JoystickID* (*list)(int*)) {
  int count = 0;
  // SDL allocates the list and hands over its ownership; only the count is wanted here.
  SDL_free(list(&count));
  return count;
}

// An outside launcher reads the controllers itself while the game is in the background.
bool ControllersNeedFocus() {
  // A launcher switch that is absent, empty or "0" counts as no launcher. The other switch works
  // by its presence alone, whatever its value.
  const std::string launcher = ps2host::SwitchText("PELORIN").value_or("");
  return ps2host::SwitchPresent("PS2HOST_PAD_FOCUS") || (!launcher.empty() && launcher != "0");
}

std::string NameOf(SDL_Gamepad* gamepad) {
  const char* name = SDL_GetGamepadName(gamepad);
  return name ? name : "Controller";
}

void SendEffects(SDL_Gamepad* gamepad, const TriggerEffects& effects) {
  // The packet is laid out for the PS5 controller, so no other type is sent one.
  if (SDL_GetGamepadType(gamepad) != SDL_GAMEPAD_TYPE_PS5) return;
  const EffectPacket packet(effects);
  if (!SDL_SendGamepadEffect(gamepad, &packet, sizeof packet)) {
    ps2host::Log("[window] trigger effects: %s", SDL_GetError());
  }
}

}  // namespace

void UseRealControllers(bool on) { real_controllers = on; }

bool StartControllerSubsystem() {
  // Set before the subsystem starts, so that it holds from the first device on.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, ControllersNeedFocus() ? "0" : "1");
  if (!real_controllers) {
    ps2host::Log("[window] the PC's controllers not read (a scripted run)");
    return false;
  }
  if (!SDL_InitSubSystem(SDL_INIT_GAMEPAD)) {
    ps2host::Log("[window] no game controllers: %s", SDL_GetError());
    return false;
  }
  // Waits at most 20 times 50 ms, about a second, and stops as soon as one joystick appears.
  // Finding none is no failure: the answer is still true, and controllers plugged in later can be
  // added.
  for (int waits = 0;; ++waits) {
    // Device arrivals are noticed while events are pumped, so without this the count might not
    // change during the wait.
    SDL_PumpEvents();
    if (Count(SDL_GetJoysticks) != 0 || waits == kStartUpWaits) break;
    ps2host::PreciseSleepMs(kStartUpWaitMs);
  }
  ps2host::Log("[window] %d controller(s) plugged in, %d of them with a known layout",
               Count(SDL_GetJoysticks), Count(SDL_GetGamepads));
  return true;
}

void Controllers::Add(SDL_JoystickID id) {
  std::lock_guard lock(mutex_);
  // An id that is already open is ignored, so a device announced twice gets neither a second entry
  // nor a second handle to close.
  if (std::ranges::count(controllers_, id, &Controller::id) != 0) return;
  SDL_Gamepad* gamepad = SDL_OpenGamepad(id);
  if (!gamepad) return;
  controllers_.push_back({gamepad, id});
  ps2host::Log("[window] controller %u: %s", id, NameOf(gamepad).c_str());
}

void Controllers::Remove(SDL_JoystickID id) {
  std::lock_guard lock(mutex_);
  const auto controller = std::ranges::find(controllers_, id, &Controller::id);
  if (controller == controllers_.end()) return;
  ps2host::Log("[window] controller %u unplugged", id);
  // The entry holds the handle, so the gamepad is closed before the entry is erased.
  SDL_CloseGamepad(controller->gamepad);
  controllers_.erase(controller);
}

void Controllers::CloseAll() {
  std::lock_guard lock(mutex_);
  for (const Controller& controller : controllers_) SDL_CloseGamepad(controller.gamepad);
  controllers_.clear();
}

bool Controllers::CompletesCaptureChord(const SDL_GamepadButtonEvent& press) const {
  constexpr u16 kChord = pad_button::kL3 | pad_button::kR3;
  const bool stick = press.button == SDL_GAMEPAD_BUTTON_LEFT_STICK ||
                     press.button == SDL_GAMEPAD_BUTTON_RIGHT_STICK;
  PadState state;
  // The event names just one stick, so the controller's present state tells whether the other is
  // down too; whichever is pressed last completes the chord. Read takes the mutex itself, so it
  // must not be held here.
  return stick && Read(press.which, state) && (state.buttons & kChord) == kChord;
}

void Controllers::SendOutput(u64 now_ms) {
  std::lock_guard lock(mutex_);
  for (Controller& pad : controllers_) {
    // An empty list of targets means every controller.
    const bool target = effect_targets_.empty() || std::ranges::count(effect_targets_, pad.id) != 0;
    // A controller that is no target is compared with switched-off effects, so one dropped from
    // the targets has its triggers released on the next call. Effects that have not changed are
    // not sent again.
    if (const auto effects = target ? effects_ : TriggerEffects{}; pad.effects_sent != effects) {
      SendEffects(pad.gamepad, effects);
      pad.effects_sent = effects;
    }

    const Rumble rumble = pad.rumble_wanted;
    const bool running = rumble != Rumble{};
    // A changed rumble goes out at once, and a running one again when more than 200 ms have
    // passed, while the earlier 400 ms still last. A stop is sent once, with a duration of 0.
    if (rumble != pad.rumble_sent || (running && now_ms - pad.rumble_sent_ms > kRumbleRenewalMs)) {
      SDL_RumbleGamepad(pad.gamepad, rumble.large_motor, rumble.small_motor,
                        running ? kRumbleDurationMs : 0);
      pad.rumble_sent = rumble;
      pad.rumble_sent_ms = now_ms;
    }
  }
}

bool Controllers::Read(std::optional<u32> id, PadState& state) const {
  std::lock_guard lock(mutex_);
  const auto controller =
      id ? std::ranges::find(controllers_, *id, &Controller::id) : controllers_.begin();
  if (controller == controllers_.end()) return false;
  state = ReadGamepad(controller->gamepad);
  return true;
}

std::vector<ControllerInfo> Controllers::List() const {
  std::lock_guard lock(mutex_);
  std::vector<ControllerInfo> list;
  for (const Controller& controller : controllers_) {
    // SDL may have no path for a device and answer null, from which a std::string must not be
    // built.
    const char* path = SDL_GetGamepadPath(controller.gamepad);
    list.push_back({controller.id, NameOf(controller.gamepad),
                    FamilyOf(SDL_GetGamepadType(controller.gamepad)), path ? path : ""});
  }
  return list;
}

void Controllers::SetRumble(std::optional<u32> id, Rumble rumble) {
  std::lock_guard lock(mutex_);
  for (Controller& controller : controllers_) {
    // Only stores the wish, for all controllers when no id is given; SendOutput passes it on.
    if (!id || controller.id == *id) controller.rumble_wanted = rumble;
  }
}

void Controllers::SetEffects(const TriggerEffects& effects) {
  std::lock_guard lock(mutex_);
  effects_ = effects;
}

void Controllers::SetEffectTargets(std::vector<u32> ids) {
  std::lock_guard lock(mutex_);
  effect_targets_ = std::move(ids);
}

void Controllers::StopRumble() {
  std::lock_guard lock(mutex_);
  for (const Controller& controller : controllers_) {
    // Speaks to the devices directly, so that motors and triggers go quiet without waiting for a
    // further SendOutput.
    SendEffects(controller.gamepad, {});
    SDL_RumbleGamepad(controller.gamepad, 0, 0, 0);
  }
}

}  // namespace ps2gpu
