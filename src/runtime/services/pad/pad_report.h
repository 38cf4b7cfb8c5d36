// The emulated pad's buttons, and the report in which the game receives them.
#pragma once

#include <array>
#include <string_view>

#include "base/types.h"

namespace ps2host {

// Button i is bit i of a button word.
enum PadButton : int {
  kPadSelect,
  kPadL3,
  kPadR3,
  kPadStart,
  kPadUp,
  kPadRight,
  kPadDown,
  kPadLeft,
  kPadL2,
  kPadR2,
  kPadL1,
  kPadR1,
  kPadTriangle,
  kPadCircle,
  kPadCross,
  kPadSquare,
  kPadButtonCount,
};

constexpr u16 PadButtonBit(int button) { return static_cast<u16>(1 << button); }

// The buttons as settings keys and --press name them.
inline constexpr std::array<std::string_view, kPadButtonCount> ButtonSettingNames = {
    "select", "l3", "r3", "start", "up",       "right",  "down",  "left",
    "l2",     "r2", "l1", "r1",    "triangle", "circle", "cross", "square"};

// The buttons that report a pressure, in the order of the report.
inline constexpr std::array<PadButton, 12> kPressureButtons = {
    kPadRight, kPadLeft,   kPadUp, kPadDown, kPadTriangle, kPadCircle,
    kPadCross, kPadSquare, kPadL1, kPadR1,   kPadL2,       kPadR2};

// Right X, right Y, left X, left Y. 0 is full left or up.
using PadSticks = std::array<u8, 4>;
inline constexpr PadSticks kCentredSticks = {0x80, 0x80, 0x80, 0x80};

// Copied byte for byte into guest memory. As constructed, nothing is pressed.
struct PadReport {
  u16 released = 0xFFFF;  // the button word, active low
  PadSticks sticks = kCentredSticks;
  std::array<u8, kPressureButtons.size()> pressure{};

  bool operator==(const PadReport&) const = default;
};

using PadReportBytes = std::array<u8, 18>;
static_assert(sizeof(PadReport) == sizeof(PadReportBytes));

}  // namespace ps2host
