// The families of buttons that prompts can show.
#pragma once

#include <array>

#include "base/types.h"

namespace gv2::ui {

enum class PromptFamily : u8 { PlayStation, Xbox, Nintendo, Keyboard };

// The virtual-key code that is bound to each pad button, in the order of the pad's bits; 0 for
// none. The same type as ps2host::BindingTable.
using PromptKeys = std::array<i32, 16>;

}  // namespace gv2::ui
