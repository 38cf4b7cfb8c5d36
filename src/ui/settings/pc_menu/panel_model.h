// What the PC menu panel lists: its tabs, the rows of each, and the texts of a row. The panel is
// the host's own settings menu, shown only when the game port has put no overlay in its place.
// For the main thread.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

namespace gv2::ui {

enum class TabKind : i32 { Display, Audio, Items, Bindings, Keyboard };
enum class RowKind : i32 { Display, Volume, Item, Binding, PadKey, Defaults };

struct TabRef {
  TabKind kind = TabKind::Display;
  i32 index = 0;  // The name's place among the item tabs, or the binding page.
  std::string name;
};

struct RowRef {
  RowKind kind = RowKind::Display;
  i32 index = 0;
};

struct RowView {
  std::string label;
  std::string value;
  std::string description;
  i32 arrows = 0;  // Left and Right change the value.
  i32 bar = -1;    // A level of 0 to 100, or none.
};

// One fixed display setting of the DISPLAY tab.
struct DisplayItem {
  const char* label;
  std::vector<std::string> values;  // As stored, in the order Left and Right step through.
  std::vector<std::string> texts;   // What the player reads for each.
  std::string (*get)();
  void (*set)(const std::string& value);
  const char* description;
};

void BuildDisplayTab();
const std::vector<DisplayItem>& DisplayItemList();
// Whether the DISPLAY tab shows the item now.
bool DisplayItemShown(size_t index);

std::vector<std::string> ListItemTabNames();
std::vector<TabRef> ListPcMenuTabs();
// The current tab, after bringing the panel's tab into range.
TabRef CurrentPcMenuTab();
std::vector<RowRef> ListPcMenuRows();

void DescribeRow(RowView& view, const RowRef& row);

// The name the player's keyboard gives a key; "NONE" for no key or one that cannot be bound.
std::string KeyDisplayName(i32 code);
// The name the keyboard layout gives the key at this scan code, if it is plain ASCII.
std::string KeyboardLayoutName(u32 scan_code);

inline constexpr const char* kControllerButtonNames[] = {
    "SELECT", "L3", "R3", "START", "DPAD UP",  "DPAD RIGHT", "DPAD DOWN", "DPAD LEFT",
    "L2",     "R2", "L1", "R1",    "TRIANGLE", "CIRCLE",     "CROSS",     "SQUARE"};
std::string ControllerButtonName(i32 code);

}  // namespace gv2::ui
