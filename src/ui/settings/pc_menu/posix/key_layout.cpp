#include "ui/settings/pc_menu/panel_model.h"

namespace gv2::ui {

// Without the system's keyboard layouts, a key keeps the name of the key-name table.
std::string KeyboardLayoutName(u32) { return {}; }

}  // namespace gv2::ui
