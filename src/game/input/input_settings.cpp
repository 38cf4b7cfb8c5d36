/*
 * Stores the player's input choices in the settings store and offers them to the PC menu. The
 * switches and the mouse speed are parsed from the store at each call, while the two keyboard
 * tables sit in one function-local static that is filled on first use and changed afterwards by
 * the reload functions. A menu item pairs a getter, which gives the index of the current choice,
 * with a store function that takes such an index back, so both must agree with the order of the
 * choice list. A binding page instead carries a reload function that brings the cached table up to
 * date.
 */
#include "game/input/input_settings.h"

#include <algorithm>
#include <string>

#include "base/settings.h"
#include "base/text.h"
#include "game/input/play_input.h"
#include "ui/prompts/game_prompts.h"
#include "ui/settings/hooks.h"
#include "ui/settings/pc_menu/registry.h"

namespace gv2 {
namespace {

using ps2host::BindingKind;
using ps2host::BindingTable;
using ps2host::Settings;

// Index and percent are converted by these three values, so both limits have to stay multiples of
// the step. They give (200 - 10) / 10 + 1 = 20 choices.
constexpr i32 kLeastSensitivity = 10;
constexpr i32 kMostSensitivity = 200;
constexpr i32 kSensitivityStep = 10;

// Windows virtual-key codes, by pad button.
constexpr BindingTable kPlayKeyDefaults = {77, 160, 67, 13, 87, 68, 83, 65,
                                           0,  0,   82, 88, 81, 69, 32, 70};
// The position in the table is the bit of the pad button, and 0 leaves a button without a key, as
// for L3 and R3 here. Entry 4 is Up, with 38, the up arrow; entry 14 is Cross, with 88, the X key.
constexpr BindingTable kGameKeyDefaults = {8,  0,  0,  13, 38, 39, 40, 37,
                                           49, 51, 81, 69, 86, 67, 88, 90};

struct KeyTables {
  bool loaded = false;
  BindingTable play{};
  BindingTable game{};
};

// The flag is set after both loads, so later calls skip the settings. It has no lock, so callers
// have to stay on one thread. A reload assigns into this same object, which keeps references from
// PlayKeys and GameKeys valid and lets them show the new keys.
KeyTables& Tables() {
  static KeyTables tables;
  if (!tables.loaded) {
    tables.play =
        ps2host::LoadBindingTable(BindingKind::kKeyboard, "play", kPlayKeyDefaults, false);
    tables.game =
        ps2host::LoadBindingTable(BindingKind::kKeyboard, "game", kGameKeyDefaults, false);
    tables.loaded = true;
  }
  return tables;
}

// Matches lists whose second entry is the one that is on: {"OFF", "ON"} and {"CLASSIC", "MODERN"}.
i32 OnOffIndex(bool on) { return on ? 1 : 0; }

// An index other than 1 falls back to "classic".
void StoreControllerLayout(i32 index) {
  Settings::Set("controller_layout", index == 1 ? "modern" : "classic");
}
void StoreInvertLookY(i32 index) { Settings::SetBool("invert_look_y", index == 1); }
void StoreMouseLook(i32 index) {
  Settings::SetBool("mouse_look", index == 1);
  // Switching the mouse camera off also lets the mouse go at once. The hook may be unset, and then
  // the setting alone changes.
  if (index == 0) {
    if (const auto& release = ui::GetSettingsHooks().release_mouse_camera) release();
  }
}
// The product is formed in 64 bits, so a very large index cannot overflow before the clamp. Index
// 9 gives 9 * 10 + 10 = 100; index -1 gives 0, which is raised to 10.
void StoreMouseSensitivity(i32 index) {
  const i64 percent =
      std::clamp<i64>(static_cast<i64>(index) * kSensitivityStep + kLeastSensitivity,
                      kLeastSensitivity, kMostSensitivity);
  Settings::Set("mouse_sensitivity", std::to_string(percent));
}
void StoreInvertMouseY(i32 index) { Settings::SetBool("invert_mouse_y", index == 1); }

// The upper limit is included, and an entry's position is the index that StoreMouseSensitivity
// takes: 0 is "10%", 9 is "100%" and 19 is "200%".
std::vector<std::string> SensitivityChoices() {
  std::vector<std::string> choices;
  for (i32 percent = kLeastSensitivity; percent <= kMostSensitivity; percent += kSensitivityStep) {
    choices.push_back(std::to_string(percent) + "%");
  }
  return choices;
}

}  // namespace

bool IsModernLayout() { return Settings::Get("controller_layout", "classic") == "modern"; }
bool InvertLookY() { return Settings::GetBool("invert_look_y", false); }
bool MouseLookOn() { return Settings::GetBool("mouse_look", true); }
bool InvertMouseY() { return Settings::GetBool("invert_mouse_y", false); }

i32 MouseSensitivity() {
  // A whole number, blanks and a sign before it allowed; an empty text counts as 0.
  const std::string stored = Settings::Get("mouse_sensitivity", "100");
  // The view points into `stored`, which therefore has to outlive the parsing.
  std::string_view text = stored;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // One plus sign is dropped here; a minus sign stays for ParseNumber, and a negative result is
  // raised to 10 by the clamp.
  if (text.starts_with('+')) text.remove_prefix(1);
  // Empty text becomes 0 and so ends at 10%, whereas text that does not parse gives 100%.
  std::optional<i64> number = text.empty() ? 0 : ps2host::ParseNumber<i64>(text);
  if (!number) return 100;
  // The nearest step, a remainder of 5 going up: "155" is 160%.
  const i64 clamped = std::clamp<i64>(*number, kLeastSensitivity, kMostSensitivity);
  // The 5 is half of kSensitivityStep and has to change with it. "154" becomes 159 / 10 * 10 =
  // 150, and 200 becomes 205 / 10 * 10 = 200, so rounding cannot leave the range. The result is a
  // multiple of the step, which lets the menu's getter divide without a remainder.
  return static_cast<i32>((clamped + 5) / kSensitivityStep * kSensitivityStep);
}

const BindingTable& PlayKeyDefaults() { return kPlayKeyDefaults; }
const BindingTable& GameKeyDefaults() { return kGameKeyDefaults; }
const BindingTable& PlayKeys() { return Tables().play; }
const BindingTable& GameKeys() { return Tables().game; }

// No key caps are redrawn here, because PromptKeys takes its keys from the "game" table alone.
void ReloadPlayKeys() {
  Tables().play =
      ps2host::LoadBindingTable(BindingKind::kKeyboard, "play", kPlayKeyDefaults, false);
}
void ReloadGameKeys() {
  Tables().game =
      ps2host::LoadBindingTable(BindingKind::kKeyboard, "game", kGameKeyDefaults, false);
  // Key caps drawn for the old keys are drawn again.
  ui::ButtonPromptKeysReloaded(PromptKeys());
}

void EnsureKeyTables() { Tables(); }

// The loop runs over the prompt table's size, so the binding table must have at least as many
// entries, in the same bit order.
ui::PromptKeyTable PromptKeys() {
  ui::PromptKeyTable keys{};
  const BindingTable& game = GameKeys();
  for (size_t bit = 0; bit < keys.size(); ++bit) keys[bit] = static_cast<u32>(game[bit]);
  return keys;
}

void RegisterInputOverrides() {
  RegisterPlayInputOverrides();
  const ui::MenuItem items[] = {
      {"CONTROLS",
       "CONTROLLER LAYOUT",
       "Modern (the twin-stick style of current action games): twin-stick in missions/arena: "
       "L-Stick move/strafe, R-Stick look/turn, R2 fire, L2 blade, R1 swap, L1 ext, X/O boost, L3 "
       "overboost, R3 center camera. Menus stay normal.",
       {"CLASSIC", "MODERN"},
       [] { return OnOffIndex(IsModernLayout()); },
       StoreControllerLayout},
      {"CONTROLS",
       "INVERT LOOK Y",
       "Modern controller layout: invert right stick vertical look (up looks down, down looks up).",
       {"OFF", "ON"},
       [] { return OnOffIndex(InvertLookY()); },
       StoreInvertLookY},
      {"CONTROLS",
       "MOUSE CAMERA",
       "Native raw mouse camera in missions/arena: moves GV yaw and pitch directly, LMB fire, RMB "
       "blade/event, Wheel swap weapon, MMB center camera. Releases cursor in menus and pause.",
       {"OFF", "ON"},
       [] { return OnOffIndex(MouseLookOn()); },
       StoreMouseLook},
      {"CONTROLS", "MOUSE SENSITIVITY", "Native mouse camera speed (10% to 200%).",
       SensitivityChoices(),
       [] { return (MouseSensitivity() - kLeastSensitivity) / kSensitivityStep; },
       StoreMouseSensitivity},
      {"CONTROLS",
       "INVERT MOUSE Y",
       "Native mouse camera: invert vertical look (moving mouse up looks down).",
       {"OFF", "ON"},
       [] { return OnOffIndex(InvertMouseY()); },
       StoreInvertMouseY},
  };
  ui::RegisterMenuItems(items);

  using enum ps2host::PadButton;
  // The name "play" and the defaults have to be those that Tables loads with, or the page and the
  // game would disagree about the keys. L2 and R2 are not offered; their default is 0.
  ui::RegisterBindingPage({"KEYBOARD (PLAY)",
                           "play",
                           BindingKind::kKeyboard,
                           kPlayKeyDefaults,
                           {{kPadUp, "Move forward"},
                            {kPadDown, "Move back"},
                            {kPadLeft, "Strafe left"},
                            {kPadRight, "Strafe right"},
                            {kPadCross, "Boost / jump"},
                            {kPadL3, "Over boost"},
                            {kPadR1, "Limiter release"},
                            {kPadSquare, "Fire weapon (also LMB)"},
                            {kPadCircle, "Blade / event (also RMB)"},
                            {kPadTriangle, "Change weapon (also wheel)"},
                            {kPadL1, "Extension"},
                            {kPadR3, "Center camera (also MMB)"},
                            {kPadSelect, "Map / Select"},
                            {kPadStart, "Pause (also Esc)"}},
                           ReloadPlayKeys});
  // Here all sixteen buttons can be bound, including L3 and R3, which have no key by default.
  ui::RegisterBindingPage({"KEYBOARD (MENUS)",
                           "game",
                           BindingKind::kKeyboard,
                           kGameKeyDefaults,
                           {{kPadUp, "D-pad up"},
                            {kPadDown, "D-pad down"},
                            {kPadLeft, "D-pad left"},
                            {kPadRight, "D-pad right"},
                            {kPadCross, "Cross (confirm)"},
                            {kPadCircle, "Circle (back)"},
                            {kPadSquare, "Square"},
                            {kPadTriangle, "Triangle"},
                            {kPadL1, "L1"},
                            {kPadR1, "R1"},
                            {kPadL2, "L2"},
                            {kPadR2, "R2"},
                            {kPadL3, "L3"},
                            {kPadR3, "R3"},
                            {kPadStart, "Start"},
                            {kPadSelect, "Select"}},
                           ReloadGameKeys});
}

}  // namespace gv2
