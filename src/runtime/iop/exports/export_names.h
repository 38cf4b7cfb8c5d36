// The printable names of the IOP libraries' exports, served by the host or not. Any thread.
#pragma once

#include <string>

#include "base/types.h"

namespace ps2host::iop {

// "?" when the export has no known name.
std::string ExportName(const std::string& library, i32 index);

}  // namespace ps2host::iop
