// The five exceptions that end a run. They are thrown by value and caught by the host run; one
// raised on a fiber or a worker thread is stored there and rethrown on the EE thread's own stack.
#pragma once

#include <string>

#include "base/types.h"

namespace ps2host {

// The guest ended, or the player closed the window.
struct GuestExit {
  i32 code = 0;
};

// A load or store outside every guest memory.
struct MemoryFault {
  u32 address = 0;  // folded: see FoldGuestAddress
  bool write = false;
};

// Something that the run needs is missing. The host report prints `text` after "stopped: ".
struct Unimplemented {
  std::string text;
};

// The disc image cannot give the game what it reads: the image is damaged or incomplete.
// `reason` says which read, after "damaged or incomplete: ".
struct DamagedDisc {
  std::string reason;
};

}  // namespace ps2host

namespace lifted {

// The guest's code cannot go on.
struct Abort {
  enum Reason : u32 {
    kNone = 0,
    kTrap = 1,
    kBudgetExhausted = 2,
    kCalleeFailed = 3,
    kMemoryFault = 4,
    kCop2Operation = 5,
  };

  u32 pc = 0;  // for kCop2Operation, the instruction word
  u32 reason = kNone;

  // The reason in the host report's words.
  const char* ReasonText() const;
};

}  // namespace lifted
