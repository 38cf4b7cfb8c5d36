// The records in which the window hands over controller and mouse input. Any thread may use them.
#pragma once

#include <array>
#include <string>

#include "base/types.h"

namespace ps2gpu {

// The bits of PadState::buttons, in the console's order.
namespace pad_button {
inline constexpr u16 kSelect = 1 << 0;
inline constexpr u16 kL3 = 1 << 1;
inline constexpr u16 kR3 = 1 << 2;
inline constexpr u16 kStart = 1 << 3;
inline constexpr u16 kUp = 1 << 4;
inline constexpr u16 kRight = 1 << 5;
inline constexpr u16 kDown = 1 << 6;
inline constexpr u16 kLeft = 1 << 7;
inline constexpr u16 kL2 = 1 << 8;
inline constexpr u16 kR2 = 1 << 9;
inline constexpr u16 kL1 = 1 << 10;
inline constexpr u16 kR1 = 1 << 11;
inline constexpr u16 kTriangle = 1 << 12;
inline constexpr u16 kCircle = 1 << 13;
inline constexpr u16 kCross = 1 << 14;
inline constexpr u16 kSquare = 1 << 15;
}  // namespace pad_button

// Which symbols a controller has on its buttons.
enum class PadFamily : u8 { kOther, kPlayStation, kXbox };

struct PadState {
  static constexpr u8 kStickCentre = 0x80;

  u16 buttons = 0;            // A set bit is a pressed button.
  u8 right_x = kStickCentre;  // 0 is full left or up.
  u8 right_y = kStickCentre;
  u8 left_x = kStickCentre;
  u8 left_y = kStickCentre;
  u8 left_trigger = 0;
  u8 right_trigger = 0;
  PadFamily family = PadFamily::kOther;
};

struct ControllerInfo {
  u32 id = 0;
  std::string name;
  PadFamily family = PadFamily::kOther;
  std::string path;  // Of the device; may be empty.
};

// What an adaptive trigger does.
struct TriggerEffect {
  enum class Kind : u8 { kOff, kResistance, kVibration, kZonedResistance, kZonedVibration };

  Kind kind = Kind::kOff;
  u8 position = 0;
  u8 strength = 0;
  u8 frequency = 0;
  std::array<u8, 10> zones{};  // Strengths of 0 to 8 along the trigger's travel.

  bool operator==(const TriggerEffect&) const = default;
};

namespace mouse_button {
inline constexpr u32 kLeft = 1 << 0;
inline constexpr u32 kMiddle = 1 << 1;
inline constexpr u32 kRight = 1 << 2;
}  // namespace mouse_button

// The pointer in window pixels. `pressed`, `wheel` and `moved` count since the last take.
struct MouseInput {
  bool valid = false;  // The pointer is over the window.
  float x = 0;
  float y = 0;
  u32 held = 0;
  u32 pressed = 0;
  float wheel = 0;  // Notches; up is positive.
  bool moved = false;
};

// The pointer within the game's picture (0 to 1 across and down), and the mouse's raw motion since
// the last take.
struct MouseLook {
  bool valid = false;
  float u = 0;
  float v = 0;
  u32 held = 0;
  u32 pressed = 0;
  float wheel = 0;
  bool moved = false;
  float dx = 0;
  float dy = 0;
};

}  // namespace ps2gpu
