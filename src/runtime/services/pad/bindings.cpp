/*
 * Converts pad bindings to settings and back, one setting per button, and swaps codes within a
 * table. Loading lays recognised settings over the caller's defaults, and saving writes a value
 * for every button. The game's own keyboard table lives in GameKeyTable; SetGameKeyBinding edits
 * it in place and then saves the whole of it, since a swap can change two buttons.
 */
#include "runtime/services/pad/bindings.h"

#include <algorithm>
#include <optional>

#include "base/log.h"
#include "base/settings.h"
#include "runtime/services/pad/key_names.h"

namespace ps2host {
namespace {

constexpr std::string_view kUnboundName = "NONE";
constexpr std::string_view kGameProfile = "game";

// An unknown name makes value() throw, which a constant expression may not do, so a misspelt key
// stops the build. Buttons that are not assigned keep 0, the keyboard's unbound code.
constexpr BindingTable kGameKeyDefaults = [] {
  const auto key = [](std::string_view name) { return KeyCodeOfName(name).value(); };
  BindingTable table{};
  table[kPadSelect] = key("BACKSPACE");
  table[kPadStart] = key("ENTER");
  table[kPadUp] = key("UP ARROW");
  table[kPadRight] = key("RIGHT ARROW");
  table[kPadDown] = key("DOWN ARROW");
  table[kPadLeft] = key("LEFT ARROW");
  table[kPadL2] = key("1");
  table[kPadR2] = key("3");
  table[kPadL1] = key("Q");
  table[kPadR1] = key("E");
  table[kPadTriangle] = key("V");
  table[kPadCircle] = key("C");
  table[kPadCross] = key("X");
  table[kPadSquare] = key("Z");
  return table;
}();

const char* KindWord(BindingKind kind) {
  return kind == BindingKind::kKeyboard ? "keyboard" : "controller";
}

std::optional<i32> CodeOfValue(BindingKind kind, std::string_view value) {
  // Tested before the names, since neither name table holds it. The controller's unbound code is
  // -1 because 0 is a real index there, that of SELECT.
  if (value == kUnboundName) return UnboundCode(kind);
  if (kind == BindingKind::kKeyboard) return KeyCodeOfName(value);
  const auto found = std::ranges::find(ControllerButtonNames, value);
  if (found == ControllerButtonNames.end()) return std::nullopt;
  return static_cast<i32>(found - ControllerButtonNames.begin());
}

BindingTable& GameKeyTable() {
  static BindingTable table =
      LoadBindingTable(BindingKind::kKeyboard, kGameProfile, kGameKeyDefaults, false);
  return table;
}

}  // namespace

std::string BindingSettingKey(BindingKind kind, std::string_view profile, int button) {
  return std::string("bind.") + KindWord(kind) + "." + std::string(profile) + "." +
         std::string(ButtonSettingNames.at(button));
}

std::string_view BindingValueName(BindingKind kind, i32 code) {
  if (kind == BindingKind::kKeyboard) return KeyNameOfCode(code).value_or(kUnboundName);
  return code >= 0 && code < kPadButtonCount ? ControllerButtonNames[code] : kUnboundName;
}

BindingTable LoadBindingTable(BindingKind kind, std::string_view profile,
                              const BindingTable& defaults, bool verbose) {
  BindingTable table = defaults;
  for (int button = 0; button < kPadButtonCount; ++button) {
    const std::string value = Settings::Get(BindingSettingKey(kind, profile, button), "");
    const std::optional<i32> code = CodeOfValue(kind, value);
    // Leaves the default in place. A stored NONE does yield a code, so it overrides the default
    // and the button stays unbound.
    if (!code) continue;
    table[button] = *code;
    if (verbose) {
      Log("[controls] %s %s %s: %s (the settings')", KindWord(kind), std::string(profile).c_str(),
          std::string(ButtonSettingNames[button]).c_str(), value.c_str());
    }
  }
  return table;
}

void SaveBindingTable(BindingKind kind, std::string_view profile, const BindingTable& table) {
  for (int button = 0; button < kPadButtonCount; ++button) {
    Settings::Set(BindingSettingKey(kind, profile, button), BindingValueName(kind, table[button]));
  }
}

void SwapBinding(BindingTable& table, int button, i32 code) {
  const i32 previous = table.at(button);
  // Must come before the assignment below, or it would turn the button's new code back into the
  // old one. With Q on L1 and X on Cross, giving Q to Cross puts X on L1.
  std::ranges::replace(table, code, previous);
  table[button] = code;
}

const BindingTable& GameKeyBindings() { return GameKeyTable(); }

void SetGameKeyBinding(int button, i32 key_code) {
  SwapBinding(GameKeyTable(), button, key_code);
  SaveBindingTable(BindingKind::kKeyboard, kGameProfile, GameKeyTable());
}

}  // namespace ps2host
