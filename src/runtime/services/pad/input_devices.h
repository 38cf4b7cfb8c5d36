// The host's keyboard and controllers, as the pad services need them. Called on the EE thread.
#pragma once

#include <memory>
#include <vector>

#include "base/types.h"
#include "runtime/services/pad/input_hooks.h"

namespace ps2host {

// The base class is a run without a window.
class InputDevices {
 public:
  virtual ~InputDevices() = default;

  virtual bool HasFocus() { return false; }
  virtual bool IsKeyDown(i32 /*virtual_key*/) { return false; }
  // Buttons, sticks, triggers and kind of every controller that is plugged in.
  virtual std::vector<ControllerState> Controllers() { return {}; }
  virtual void Rumble(u16 /*large_motor*/, u16 /*small_motor*/) {}
};

// The host run puts the window's devices here, before the game starts.
inline std::unique_ptr<InputDevices> HostInputDevices = std::make_unique<InputDevices>();

}  // namespace ps2host
