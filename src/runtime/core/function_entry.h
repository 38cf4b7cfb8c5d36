// One row of a table of guest functions.
#pragma once

#include "runtime/core/context.h"

namespace ps2host {

struct FunctionEntry {
  u32 guest_pc = 0;
  lifted::HostFunction host_fn = nullptr;  // null for a function that has no translation
  const char* name = nullptr;              // optional; an override's is its description
  u32 guest_bytes = 0;                     // the size of the guest's code; 0 for an override
};

}  // namespace ps2host
