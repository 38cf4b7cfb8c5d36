// A gamepad that is plugged in while this object lives, and remembers what it was sent. SDL's
// gamepad subsystem must be running.
#pragma once

#include <SDL3/SDL.h>

#include <utility>
#include <vector>

#include "base/types.h"

namespace test {

class VirtualPad {
 public:
  explicit VirtualPad(const char* name, u16 vendor = 0, u16 product = 0) {
    SDL_VirtualJoystickDesc description;
    SDL_INIT_INTERFACE(&description);
    description.type = SDL_JOYSTICK_TYPE_GAMEPAD;
    description.vendor_id = vendor;
    description.product_id = product;
    description.naxes = SDL_GAMEPAD_AXIS_COUNT;
    description.nbuttons = SDL_GAMEPAD_BUTTON_DPAD_RIGHT + 1;
    description.name = name;
    description.userdata = this;
    description.Rumble = [](void* pad, u16 large_motor, u16 small_motor) {
      static_cast<VirtualPad*>(pad)->rumbles.emplace_back(large_motor, small_motor);
      return true;
    };
    description.SendEffect = [](void* pad, const void* data, int size) {
      const auto* bytes = static_cast<const u8*>(data);
      static_cast<VirtualPad*>(pad)->packets.emplace_back(bytes, bytes + size);
      return true;
    };
    id = SDL_AttachVirtualJoystick(&description);
    joystick_ = SDL_OpenJoystick(id);
  }
  ~VirtualPad() {
    SDL_CloseJoystick(joystick_);
    SDL_DetachVirtualJoystick(id);
  }

  void Press(SDL_GamepadButton button, bool down = true) {
    SDL_SetJoystickVirtualButton(joystick_, button, down);
  }
  void Move(SDL_GamepadAxis axis, i16 value) { SDL_SetJoystickVirtualAxis(joystick_, axis, value); }

  // What SDL last took from the pad, which a program reads until its next pumping of events.
  bool Shows(SDL_GamepadButton button) const { return SDL_GetJoystickButton(joystick_, button); }
  i16 Shows(SDL_GamepadAxis axis) const { return SDL_GetJoystickAxis(joystick_, axis); }

  u32 id;
  std::vector<std::pair<u16, u16>> rumbles;
  std::vector<std::vector<u8>> packets;

 private:
  SDL_Joystick* joystick_;
};

}  // namespace test
