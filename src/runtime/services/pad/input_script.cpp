/*
 * Parses scripted presses, keys and mouse events, stores them, and tells which keys and what mouse
 * state apply at a given frame. The checks made before a run use the same parsers as the adds, so
 * a name that passes is also accepted when added. Keys and presses hold over a range of frames,
 * while a mouse event is a single point whose position lasts until the next. The free functions
 * share one script, and TakeScriptedMouse reads it at PadFrameCounter.
 */
#include "runtime/services/pad/input_script.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/text.h"
#include "runtime/services/pad/key_names.h"

namespace ps2host {
namespace {

constexpr u32 kMostVirtualPads = 65535;
constexpr u32 kLastKeyCode = 254;

// In the order of their codes.
constexpr std::array<std::string_view, 8> kStickNames = {"rs_right", "rs_left", "rs_down", "rs_up",
                                                         "ls_right", "ls_left", "ls_down", "ls_up"};

constexpr NamedKey kScriptKeyNames[] = {
    {0x09, "tab"},    {0x0D, "enter"}, {0x1B, "escape"}, {0x20, "space"}, {0x08, "backspace"},
    {0x25, "left"},   {0x26, "up"},    {0x27, "right"},  {0x28, "down"},  {0xA0, "lshift"},
    {0xA1, "rshift"}, {0xA2, "lctrl"}, {0xA3, "rctrl"}};

std::optional<i32> PressCode(std::string_view name) {
  for (i32 i = 0; i < kPadButtonCount; ++i) {
    if (ButtonSettingNames[i] == name) return i;
  }
  for (i32 i = 0; i < std::ssize(kStickNames); ++i) {
    // ScriptedPress works back from this offset: half of it is the PadSticks byte, and an even
    // code means 0xFF. So ls_up, at offset 7, sets byte 3 to 0x00, and reordering the names would
    // move the wrong stick.
    if (kStickNames[i] == name) return kPadButtonCount + i;
  }
  return std::nullopt;
}

// 0 for a name that is not known.
u32 KeyCode(std::string_view name) {
  // The upper-case letter or digit is itself the virtual-key code, so "a" gives 65. The cast
  // matters because isalnum is undefined for a negative char.
  if (name.size() == 1 && std::isalnum(static_cast<u8>(name[0]))) return std::toupper(name[0]);
  if (name.starts_with("0x") || name.starts_with("0X")) {
    return ParseNumber<u32>(name.substr(2), 16).value_or(0);
  }
  const auto* key = std::ranges::find(kScriptKeyNames, name, &NamedKey::name);
  return key == std::end(kScriptKeyNames) ? 0 : key->code;
}

// The lower bound turns away the 0 that KeyCode gives for an unknown name, the upper one a
// hexadecimal code that is too large.
bool IsKeyCode(u32 code) { return code >= 1 && code <= kLastKeyCode; }

// "cross", "pad2:up"; a stick direction joins the keyboard's pad only. The pad's number is all that
// stands between "pad" and the ':': "pad2x:up" names no pad.
std::optional<ScriptedPress> PressNamed(std::string_view name, FrameRange frames, u8 pressure) {
  u32 pad = 0;
  if (const size_t colon = name.find(':'); name.starts_with("pad") && colon != name.npos) {
    // In "pad2:up" the colon is at 4, so one character is read as the number. Text that is no
    // number becomes 0 and fails the range check, since 0 is kept for the keyboard's pad.
    pad = ParseNumber<u32>(name.substr(3, colon - 3)).value_or(0);
    if (pad < 1 || pad > kMostVirtualPads) return std::nullopt;
    name.remove_prefix(colon + 1);
  }
  const std::optional<i32> code = PressCode(name);
  if (!code) return std::nullopt;
  const ScriptedPress press{*code, frames, pressure, pad};
  if (press.IsStick() && pad != 0) return std::nullopt;
  return press;
}

void ApplyAction(char action, ScriptedMouse& mouse) {
  // Set for a plain move too, which has no action. Buttons and wheel accumulate, so two U events
  // on one frame turn the wheel by 2.
  mouse.event = true;
  switch (action) {
    case 'L': mouse.buttons |= ScriptedMouse::kLeftButton; break;
    case 'R': mouse.buttons |= ScriptedMouse::kRightButton; break;
    case 'U': mouse.wheel += 1; break;
    case 'D': mouse.wheel -= 1; break;
    default: break;
  }
}

}  // namespace

bool InputScript::AddPress(std::string_view name, FrameRange frames, u8 pressure) {
  const std::optional<ScriptedPress> press = PressNamed(name, frames, pressure);
  if (press) presses_.push_back(*press);
  return press.has_value();
}

bool InputScript::AddKey(std::string_view name, FrameRange frames) {
  const u32 code = KeyCode(name);
  if (!IsKeyCode(code)) return false;
  keys_.push_back({static_cast<i32>(code), frames});
  return true;
}

bool InputScript::AddMouse(const std::string& text) {
  const std::optional<ScriptedMouseEvent> event = ParseScriptedMouse(text);
  if (!event) return false;
  // Goes behind events of the same frame, so those keep the order in which they were added and the
  // last one decides the position.
  const auto later =
      std::ranges::upper_bound(mouse_events_, event->frame, {}, &ScriptedMouseEvent::frame);
  mouse_events_.insert(later, *event);
  return true;
}

bool InputScript::IsKeyDown(i32 code, u64 frame) const {
  return std::ranges::any_of(
      keys_, [&](const ScriptedKey& key) { return key.code == code && key.frames.Holds(frame); });
}

std::optional<ScriptedMouse> InputScript::MouseAt(u64 frame) const {
  // Only a script without mouse events gives nullopt. Before the first event the result is a
  // ScriptedMouse with valid still false.
  if (mouse_events_.empty()) return std::nullopt;
  ScriptedMouse mouse;
  for (const ScriptedMouseEvent& event : mouse_events_) {
    // The list is sorted, so nothing later can apply. With a click at frame 10 and a move at 20,
    // frame 15 has the position from frame 10 but no button.
    if (event.frame > frame) break;
    mouse.valid = true;
    mouse.x = event.x;
    mouse.y = event.y;
    if (event.frame == frame) ApplyAction(event.action, mouse);
  }
  return mouse;
}

bool IsScriptButtonName(std::string_view name) { return PressNamed(name, {}, 0).has_value(); }

bool IsScriptKeyName(std::string_view name) { return IsKeyCode(KeyCode(name)); }

// All of the text: "5:1,2,l" is no click that was left out, and " 5" or "-5" is no frame. X and Y
// are fractions of the window, so 0 to 1.
std::optional<ScriptedMouseEvent> ParseScriptedMouse(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == text.npos) return std::nullopt;
  const std::optional<u64> frame = ParseNumber<u64>(std::string_view(text).substr(0, colon));
  const std::vector<std::string_view> fields = Split(std::string_view(text).substr(colon + 1), ',');
  if (!frame || fields.size() < 2 || fields.size() > 3) return std::nullopt;
  const auto fraction = [](std::string_view field) -> std::optional<float> {
    const std::optional<float> number = ParseNumber<float>(field);
    // signbit also refuses "-0", which a test for less than 0 would let through.
    if (!number || std::signbit(*number) || *number > 1) return std::nullopt;
    return number;
  };
  const std::optional<float> x = fraction(fields[0]);
  const std::optional<float> y = fraction(fields[1]);
  if (!x || !y) return std::nullopt;
  char action = 0;
  if (fields.size() == 3) {
    if (fields[2].size() != 1 || std::string_view("LRUD").find(fields[2][0]) == fields[2].npos) {
      return std::nullopt;
    }
    action = fields[2][0];
  }
  return ScriptedMouseEvent{*frame, *x, *y, action};
}

InputScript& GetInputScript() {
  static InputScript script;
  return script;
}

bool AddScriptedPress(const std::string& name, u64 first, u64 last, u8 pressure) {
  return GetInputScript().AddPress(name, {first, last}, pressure);
}

bool AddScriptedKey(const std::string& name, u64 first, u64 last) {
  return GetInputScript().AddKey(name, {first, last});
}

bool AddScriptedMouse(const std::string& text) { return GetInputScript().AddMouse(text); }

bool TakeScriptedMouse(ScriptedMouse& mouse) {
  const std::optional<ScriptedMouse> scripted = GetInputScript().MouseAt(PadFrameCounter);
  // Without scripted mouse events the caller's state is left untouched.
  if (scripted) mouse = *scripted;
  return scripted.has_value();
}

}  // namespace ps2host
