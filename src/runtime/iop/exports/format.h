// printf's formatting for IOP callers, whose every argument is one 32-bit word. It does not use
// the host's printf: the format comes from outside, and hosts differ on the odd ones.
#pragma once

#include <functional>
#include <string>

#include "base/types.h"

namespace ps2host::iop {

class Vm;

using NextArgument = std::function<u32()>;

// Knows d, i, u, o, x, X, c, s, p and %. Any other conversion is copied and takes no argument.
std::string FormatString(const Vm& vm, u32 format_address, const NextArgument& next_argument);

}  // namespace ps2host::iop
