// Fire control, targets and the lock-on reticles.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct ObjectRecord;

// A walk over the targets of a machine's lock-on block.
struct TargetIterator : Record {
  SIZE(16);
  FIELD(0x0, remaining, i32);
  FIELD(0x4, entry, Ptr<Ptr<ObjectRecord>>);  // The entry's first word is its target.
  FIELD(0x8, cursor, Ptr<void>);
  FIELD(0xC, target, Ptr<ObjectRecord>);
};

#include "lifted/camera/fire_control/routines.def"

}  // namespace lifted
