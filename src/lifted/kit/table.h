// From the modules' routines.def lists to the function table. The build writes one source file for
// each list (module_rows.cpp.in) and compiles them in batches of a few modules, so a change to one
// module compiles only the entries of its batch.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "runtime/core/function_entry.h"

namespace lifted {

using ModuleRows = std::span<const ps2host::FunctionEntry>;

// The host function of every PENDING row. A null one would not do: the dispatcher would look for a
// routine with the same guest bytes, and on zeroed memory it would find one.
[[noreturn]] void NotWrittenYet(Context&);

// All rows, sorted by entry. Throws std::logic_error if two declare the same one.
std::vector<ps2host::FunctionEntry> MergeRows(std::initializer_list<ModuleRows> modules);

}  // namespace lifted
