/*
 * Asks Windows for a key's name and returns it in ASCII capitals, or empty when there is none or
 * it has other characters.
 */
#include <windows.h>

#include "ui/settings/pc_menu/panel_model.h"

namespace gv2::ui {

std::string KeyboardLayoutName(u32 scan_code) {
  wchar_t name[32] = {};
  // The call expects the scan code from bit 16 up: 0x1E is passed as 0x1E0000.
  const int length = GetKeyNameTextW(static_cast<LONG>(scan_code << 16), name, 32);
  if (length <= 0) return {};
  std::string ascii;
  for (int i = 0; i < length && name[i] != 0; ++i) {
    const wchar_t unit = name[i];
    if (unit > 0x7F) return {};  // Not plain ASCII: the table's name serves.
    ascii += static_cast<char>(unit >= 'a' && unit <= 'z' ? unit - 'a' + 'A' : unit);
  }
  return ascii;
}

}  // namespace gv2::ui
