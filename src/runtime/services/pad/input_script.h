// Input scheduled by frame on the command line (--press, --key, --mouse), and the pad frame clock
// that times it. The script is filled before the game starts and only read afterwards.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"
#include "runtime/services/pad/pad_report.h"

namespace ps2host {

// Counts the guest's frames from 1. UpdatePadAreas advances it.
inline std::atomic<u64> PadFrameCounter{0};

struct FrameRange {
  u64 first;
  u64 last;  // inclusive

  bool Holds(u64 frame) const { return first <= frame && frame <= last; }
};

struct ScriptedPress {
  i32 code;  // a PadButton, or after those a stick direction
  FrameRange frames;
  u8 pressure;
  u32 pad;  // 0 joins the keyboard; any other number is a controller of its own

  bool IsStick() const { return code >= kPadButtonCount; }
  // For a stick direction: which byte of PadSticks it moves, and to where.
  size_t StickAxis() const { return (code - kPadButtonCount) / 2; }
  u8 StickValue() const { return code % 2 == 0 ? 0xFF : 0x00; }
};

struct ScriptedKey {
  i32 code;  // a Windows virtual-key code
  FrameRange frames;
};

struct ScriptedMouseEvent {
  u64 frame = 0;
  float x = 0;
  float y = 0;
  char action = 0;  // 'L' or 'R' for a click, 'U' or 'D' for the wheel, or none
};

// The scripted mouse in one frame.
struct ScriptedMouse {
  static constexpr u8 kLeftButton = 1 << 0;
  static constexpr u8 kRightButton = 1 << 2;

  bool valid = false;  // an event has given a position
  float x = 0;
  float y = 0;
  u8 buttons = 0;
  float wheel = 0;
  bool event = false;  // one fell on this very frame
};

class InputScript {
 public:
  // Each is false, and adds nothing, when it does not understand the name or the text.
  bool AddPress(std::string_view name, FrameRange frames, u8 pressure);  // "cross", "pad2:up"
  bool AddKey(std::string_view name, FrameRange frames);                 // "a", "0x70", "tab"
  bool AddMouse(const std::string& text);                                // "FRAME:X,Y[,L|R|U|D]"

  const std::vector<ScriptedPress>& Presses() const { return presses_; }

  // A script with keys replaces the real keyboard, and one with mouse events the real mouse.
  bool HasKeys() const { return !keys_.empty(); }
  bool IsKeyDown(i32 code, u64 frame) const;
  std::optional<ScriptedMouse> MouseAt(u64 frame) const;

 private:
  std::vector<ScriptedPress> presses_;
  std::vector<ScriptedKey> keys_;
  std::vector<ScriptedMouseEvent> mouse_events_;  // sorted by frame
};

InputScript& GetInputScript();

// What the adds above take, checked before a run begins. The mouse's text is FRAME:X,Y[,L|R|U|D].
bool IsScriptButtonName(std::string_view name);
bool IsScriptKeyName(std::string_view name);
std::optional<ScriptedMouseEvent> ParseScriptedMouse(const std::string& text);

// The same, on the run's script and at the present frame.
bool AddScriptedPress(const std::string& name, u64 first, u64 last, u8 pressure);
bool AddScriptedKey(const std::string& name, u64 first, u64 last);
bool AddScriptedMouse(const std::string& text);
bool TakeScriptedMouse(ScriptedMouse& mouse);

}  // namespace ps2host
