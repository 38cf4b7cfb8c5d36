#include "game/widescreen/hud_editor.h"

#include <array>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/log.h"
#include "base/settings.h"
#include "game/widescreen/geometry.h"
#include "gpu/display/window/display_settings.h"
#include "gpu/display/window/input.h"
#include "gpu/display/window/overlay.h"
#include "runtime/services/pad/input_script.h"

namespace gv2 {
namespace {

// Windows virtual-key codes.
enum Key : size_t { kToggle, kNext, kPrevious, kLeft, kCentre, kRight, kStretch, kKeyCount };
struct KeyCodes {
  u32 key;
  u32 alternative;  // 0 for none
};
constexpr KeyCodes kKeyCodes[kKeyCount] = {
    {0x79, 0},     // F10
    {0x22, 0},     // PgDn
    {0x21, 0},     // PgUp
    {0x24, 0x64},  // Home, keypad 4
    {0x2D, 0x65},  // Insert, keypad 5
    {0x23, 0x66},  // End, keypad 6
    {0x2E, 0x68},  // Delete, keypad 8
};

// An element drawn longer ago than this leaves the list.
constexpr i64 kListedNanoseconds = 500'000'000;
constexpr size_t kLineLength = 160;

// What the editor keeps beside the shared state of draw_scope.h (open flag, selection, list).
struct HudEditor {
  // 1 while the key (or either key of its pair) was down at the previous update: F10, PgDn, PgUp,
  // left, centre, right, stretch.
  std::array<u8, kKeyCount> key_was_down = {};
  i64 shown_count = -1;  // elements in the lines last shown; -1 after F10
  char position_text[24] = {};
};

HudEditor editor;

i64 Now() { return static_cast<i64>(ps2host::MonotonicNanoseconds()); }

// The keyboard is the editor's only while the game's window has it, or while a script plays.
bool KeysWanted() { return ps2host::GameWindowFocused() || ps2host::GetInputScript().HasKeys(); }

// A press: down now and up at the previous update.
bool Pressed(Key key, bool wanted) {
  const KeyCodes& codes = kKeyCodes[key];
  const bool down = wanted && (ps2host::KeyDown(codes.key) ||
                               (codes.alternative != 0 && ps2host::KeyDown(codes.alternative)));
  const bool was_down = editor.key_was_down[key] != 0;
  editor.key_was_down[key] = down ? 1 : 0;
  return down && !was_down;
}

bool WiderThanFourThree() { return (4.0f / 3.0f) / EffectiveAspect() < 1.0f; }

const char* AnchorText(i32 anchor) {
  switch (anchor) {
    case kAnchorLeft: return "left";
    case kAnchorRight: return "right";
    case kAnchorStretch: return "stretch";
    default: return "centre";
  }
}

// The selection's position in the list, from 1; 0 when it is not listed.
size_t SelectedPosition() {
  const HudEditorState& state = GetHudEditorState();
  size_t position = 1;
  for (const auto& [key, seen] : state.last_seen) {
    if (key == state.selected) return position;
    ++position;
  }
  return 0;
}

void Toggle() {
  HudEditorState& state = GetHudEditorState();
  const bool wider = WiderThanFourThree();
  state.open = state.open == 0 && wider ? 1 : 0;
  state.selected = {};
  state.last_seen.clear();
  editor.shown_count = -1;
  ps2host::Log("[hud] editor %s", state.open ? "on" : wider ? "off" : "off (a 4:3 picture)");
  HudEditorRedraw();
}

void ForgetOldElements() {
  auto& list = GetHudEditorState().last_seen;
  const i64 now = Now();
  std::erase_if(list, [now](const auto& entry) { return now - entry.second > kListedNanoseconds; });
}

// PgDn and PgUp: the next or the previous element, around the list's ends.
bool ChangeSelection(bool next, bool previous) {
  HudEditorState& state = GetHudEditorState();
  const auto& list = state.last_seen;
  if (list.empty() || !(next || previous)) return false;
  const size_t position = SelectedPosition();  // from 1; 0 for none
  const size_t count = list.size();
  size_t chosen;  // from 0
  if (next) {
    chosen = position == 0 ? 0 : position % count;
  } else {
    chosen = position == 0 ? count - 1 : (position + count - 2) % count;
  }
  state.selected = std::next(list.begin(), static_cast<std::ptrdiff_t>(chosen))->first;
  return true;
}

void StoreChoice(i32 anchor) {
  const HudElementKey& selected = GetHudEditorState().selected;
  if (selected.site == 0) return;
  const std::string key = HudAnchorKey(selected);
  const char* text = AnchorText(anchor);
  ps2host::Settings::Set(key, text);
  SetHudAnchorCache(key, {anchor, 1});
  ps2host::Log("[hud] %s anchored %s", key.c_str(), text);
  HudEditorRedraw();
}

std::string ElementLine(const HudElementKey& key, bool selected) {
  const HudLayoutProvider provider = GetHudLayoutProvider();
  const std::string name = provider.element_name ? provider.element_name(key) : std::string();
  char line[kLineLength + 1];
  std::snprintf(line, sizeof line, "%s %-13s %-10s %06X/%06X   %s", selected ? ">" : " ",
                HudEditorPositionText(key.anchor), name.c_str(), key.site, key.owner,
                AnchorText(HudAnchorFor(key).anchor));
  return line;
}

}  // namespace

const char* HudEditorPositionText(const char anchor[3]) {
  const auto word = [](char letter, const char* first, const char* second, const char* third,
                       const char* letters) {
    return letter == letters[0]   ? first
           : letter == letters[1] ? second
           : letter == letters[2] ? third
                                  : "?";
  };
  std::snprintf(editor.position_text, sizeof editor.position_text, "%s %s",
                word(anchor[0], "top", "middle", "bottom", "TMB"),
                word(anchor[1], "left", "centre", "right", "LCR"));
  return editor.position_text;
}

std::vector<std::string> HudEditorLines() {
  const HudEditorState& state = GetHudEditorState();
  std::vector<std::string> lines = {
      "HUD EDITOR  (F10 closes)",
      "PgUp/PgDn choose   Home left   Insert centre   End right   Delete stretch",
      "",
  };
  for (const auto& [key, seen] : state.last_seen) {
    lines.push_back(ElementLine(key, key == state.selected));
  }
  if (state.last_seen.empty()) lines.push_back("  (no HUD drawn)");
  return lines;
}

std::string HudEditorTitleSuffix() {
  char title[64];
  std::snprintf(title, sizeof title, "HUD EDIT %zu/%zu", SelectedPosition(),
                GetHudEditorState().last_seen.size());
  return title;
}

void HudEditorRedraw() {
  const HudEditorState& state = GetHudEditorState();
  if (state.open == 0) {
    ps2host::SetOverlayLines({});
    ps2host::RefreshOverlay(false);
    ps2host::SetWindowTitleSuffix("");
    return;
  }
  editor.shown_count = static_cast<i64>(state.last_seen.size());
  ps2host::SetWindowTitleSuffix(HudEditorTitleSuffix());
  ps2host::SetOverlayLines(HudEditorLines());
  ps2host::RefreshOverlay(false);
}

void HudEditorUpdate() {
  const bool wanted = KeysWanted();
  if (Pressed(kToggle, wanted)) Toggle();
  HudEditorState& state = GetHudEditorState();
  if (state.open == 0) return;

  ForgetOldElements();
  if (static_cast<i64>(state.last_seen.size()) != editor.shown_count) HudEditorRedraw();

  const bool next = Pressed(kNext, wanted);
  const bool previous = Pressed(kPrevious, wanted);
  if (ChangeSelection(next, previous)) HudEditorRedraw();

  // When several are pressed at once, the last of these wins.
  constexpr std::pair<Key, i32> kAnchorKeys[] = {{kLeft, kAnchorLeft},
                                                 {kCentre, kAnchorCentre},
                                                 {kRight, kAnchorRight},
                                                 {kStretch, kAnchorStretch}};
  i32 pending = -1;
  for (const auto& [key, anchor] : kAnchorKeys) {
    if (Pressed(key, wanted)) pending = anchor;
  }
  if (pending >= 0) StoreChoice(pending);
}

void ResetHudEditorForTest() {
  editor = {};
  GetHudEditorState() = {};
}

}  // namespace gv2
