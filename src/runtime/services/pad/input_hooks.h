// How the layers above take part in the pad's input: the game's keyboard-and-mouse layer, the
// settings menus and the button prompts. All of it belongs to the EE thread.
#pragma once

#include <array>

#include "base/types.h"
#include "runtime/services/pad/pad_report.h"

namespace ps2host {

// One controller's share of a report.
struct ControllerState {
  u16 buttons = 0;  // active high
  PadSticks sticks = kCentredSticks;
  u8 l2 = 0;  // trigger travel
  u8 r2 = 0;
  std::array<u8, kPadButtonCount> pressure{};
  u8 kind = 0;  // the controller's family, as the window reports it
  u8 port = 0;
};

// Gives the buttons that the keyboard holds, active high. Replaces the "game" key bindings.
inline u16 (*KeyboardPadHook)() = nullptr;

// Sees, and may change, each controller's state before it is merged into the report.
inline void (*ControllerStateHook)(ControllerState*) = nullptr;

// The game gets no input while this returns true or, without it, while either flag is set.
inline bool (*InputBlockedHook)() = nullptr;
inline bool PcMenuOpen = false;
inline bool PcMenuKeysHeld = false;

enum class InputSource : i32 { kNone, kController, kKeyboard };

struct InputSourceChange {
  InputSource kind = InputSource::kNone;
  u64 frame = 0;  // of PadFrameCounter
};

// What the player touched last, so that prompts can show the matching glyphs.
inline InputSourceChange LastInputSource;

}  // namespace ps2host
