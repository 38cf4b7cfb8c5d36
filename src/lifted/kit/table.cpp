/*
 * Joins the modules' rows into one table sorted by guest address, and supplies the host function
 * that stops a run at an unwritten routine.
 */
#include "lifted/kit/table.h"

#include <algorithm>
#include <stdexcept>

#include "base/text.h"
#include "runtime/core/call_stack.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/function_table.h"

namespace lifted {

using ps2host::FunctionEntry;

void NotWrittenYet(Context&) {
  // One function serves many rows, so only the call stack can tell which routine was called.
  const u32 pc = ps2host::CurrentGuestCallStack().Top();
  throw ps2host::Unimplemented{"a call to " + ps2host::DescribeGuestPc(pc) +
                               ", a routine of the game that is not written yet"};
}

std::vector<FunctionEntry> MergeRows(std::initializer_list<ModuleRows> modules) {
  std::vector<FunctionEntry> table;
  for (const ModuleRows rows : modules) table.insert(table.end(), rows.begin(), rows.end());
  std::ranges::sort(table, {}, &FunctionEntry::guest_pc);

  // Sorting has put equal addresses side by side, so comparing neighbours finds any duplicate.
  const auto clash = std::ranges::adjacent_find(table, {}, &FunctionEntry::guest_pc);
  if (clash != table.end()) {
    throw std::logic_error(ps2host::Format("%s and %s are both declared at 0x%08X", clash[0].name,
                                           clash[1].name, clash->guest_pc));
  }
  return table;
}

}  // namespace lifted
