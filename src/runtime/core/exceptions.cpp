/*
 * Puts an Abort's reason into words; `reason` is a plain u32, so a value outside the enumeration
 * gets a general phrase.
 */
#include "runtime/core/exceptions.h"

namespace lifted {

const char* Abort::ReasonText() const {
  switch (reason) {
    case kNone: return "";
    case kTrap: return "a trap";
    case kBudgetExhausted: return "a loop that did not finish within the budget";
    case kCalleeFailed: return "a callee that failed";
    case kMemoryFault: return "a memory fault";
    case kCop2Operation: return "a COP2 operation";
    default: return "an abort";
  }
}

}  // namespace lifted
