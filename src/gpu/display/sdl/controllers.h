// The PC's game controllers, in the order in which they were connected. The window's thread adds,
// removes and drives them; any thread may read them and ask for rumble and trigger effects.
#pragma once

#include <SDL3/SDL.h>

#include <mutex>
#include <optional>
#include <vector>

#include "base/types.h"
#include "gpu/display/input_records.h"
#include "gpu/display/sdl/pad_encoding.h"

namespace ps2gpu {

// Starts SDL's gamepad subsystem, unless this is a scripted run, and reports what is plugged in.
bool StartControllerSubsystem();

class Controllers {
 public:
  struct Rumble {
    u16 large_motor = 0;
    u16 small_motor = 0;

    bool operator==(const Rumble&) const = default;
  };

  void Add(SDL_JoystickID id);
  void Remove(SDL_JoystickID id);
  void CloseAll();
  // The press was of a stick button, and both are now held.
  bool CompletesCaptureChord(const SDL_GamepadButtonEvent& press) const;
  // Sends whatever has changed, and renews a rumble that goes on.
  void SendOutput(u64 now_ms);

  // Without an id: the first controller.
  bool Read(std::optional<u32> id, PadState& state) const;
  std::vector<ControllerInfo> List() const;

  // Without an id: every controller.
  void SetRumble(std::optional<u32> id, Rumble rumble);
  void SetEffects(const TriggerEffects& effects);
  void SetEffectTargets(std::vector<u32> ids);
  void StopRumble();

 private:
  struct Controller {
    SDL_Gamepad* gamepad;
    u32 id;
    Rumble rumble_wanted;
    Rumble rumble_sent;
    u64 rumble_sent_ms = 0;
    std::optional<TriggerEffects> effects_sent;
  };

  mutable std::mutex mutex_;
  std::vector<Controller> controllers_;
  TriggerEffects effects_;
  std::vector<u32> effect_targets_;  // Empty: every controller.
};

}  // namespace ps2gpu
