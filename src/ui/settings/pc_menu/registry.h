// What other modules contribute to the PC menu: settings with a list of choices, and pages of
// bindings. The game's install fills both lists on the main thread; they only ever grow.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "runtime/services/pad/bindings.h"

namespace gv2::ui {

struct MenuItem {
  std::string tab;  // Items with the same one share a tab.
  std::string label;
  std::string description;
  std::vector<std::string> choices;
  i32 (*get)() = nullptr;      // The index of the current choice.
  void (*set)(i32) = nullptr;  // Applies and saves a choice.
};

struct BindingRow {
  ps2host::PadButton button;
  std::string label;
};

struct BindingPage {
  std::string title;
  std::string profile;
  ps2host::BindingKind device = ps2host::BindingKind::kKeyboard;
  ps2host::BindingTable defaults{};
  std::vector<BindingRow> rows;   // They need not cover every button.
  void (*on_change)() = nullptr;  // Called after the page's bindings were saved.
};

std::vector<MenuItem>& MenuItemList();
std::vector<BindingPage>& BindingPageList();

void RegisterMenuItems(std::span<const MenuItem> items);
void RegisterBindingPage(const BindingPage& page);

// Adds BUTTON PROMPTS to the tab CONTROLS.
void RegisterButtonPromptSettings();

}  // namespace gv2::ui
