/*
 * Looks a routine's address up among the known functions before calling it, so that a bad table
 * word stops the run with a message.
 */
#include "lifted/mission/runtime/tables.h"

#include <string>

#include "runtime/core/function_table.h"

namespace lifted {

void CallMissionRoutine(const char* table, MissionRoutine routine, u32 return_address) {
  const ps2host::FunctionEntry* row = ps2host::FindGuestFunction(routine.pc);
  if (row == nullptr || row->host_fn == nullptr) {
    const std::string what = std::string("a word of ") + table + " that is no routine";
    StopRun(what.c_str(), routine.pc);
  }
  routine.From(return_address);
}

}  // namespace lifted
