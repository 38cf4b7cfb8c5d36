/*
 * Holds the lists of contributed menu items and binding pages, each in a static local built on
 * first use, so registering does not depend on the order in which globals are initialised. Entries
 * are appended in call order with no check for duplicates: registering twice lists twice.
 */
#include "ui/settings/pc_menu/registry.h"

#include "ui/prompts/selection.h"

namespace gv2::ui {

std::vector<MenuItem>& MenuItemList() {
  static std::vector<MenuItem> items;
  return items;
}

std::vector<BindingPage>& BindingPageList() {
  static std::vector<BindingPage> pages;
  return pages;
}

void RegisterMenuItems(std::span<const MenuItem> items) {
  MenuItemList().insert(MenuItemList().end(), items.begin(), items.end());
}

void RegisterBindingPage(const BindingPage& page) { BindingPageList().push_back(page); }

void RegisterButtonPromptSettings() {
  const MenuItem items[] = {
      {"CONTROLS",
       "BUTTON PROMPTS",
       "Which button icons appear in menus and Key Assign. AUTO switches live between Keyboard, "
       "PlayStation, Xbox, and Nintendo Switch as you use them.",
       {"AUTO", "PLAYSTATION", "XBOX", "SWITCH", "KEYBOARD"},
       GetButtonPromptChoice,
       SetButtonPromptChoice},
  };
  RegisterMenuItems(items);
}

}  // namespace gv2::ui
