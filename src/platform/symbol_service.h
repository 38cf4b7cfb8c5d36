// What each system provides for symbols.h. Called with the lock held.
#pragma once

#include "platform/symbols.h"

namespace platform::symbol_service {

bool Start();
// Leaves the name as the linker knows it, and the module as a path.
Symbol LookUp(std::uint64_t address, bool may_take_long);

}  // namespace platform::symbol_service
