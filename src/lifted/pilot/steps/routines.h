// The computer's pilots.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/pilot/steps/records.h"

namespace lifted {

GLOBAL(0x432140, PilotNumbers, i32[4]);   // Of each machine.
GLOBAL(0x4D6F08, DealtFloorFactor, F32);  // of a behaviour's least weight after a hit dealt

struct MachineRecord;

// A table of counted lists inside a loaded data file. The file gives each list as an offset from
// the table's start; binding turns the offsets into addresses, once.
struct CountedList : Record {
  SIZE(8);
  FIELD(0x0, length, i32);  // walked only when above 0
  FIELD(0x4, list, u32);    // an offset from the table, then its address
};

struct ListTable : Record {
  FIELD(0x04, bound, u32);  // not 0 once the offsets are addresses
  FIELD(0x08, count, u32);
  FIELD(0x10, lists, CountedList[]);
};

#include "lifted/pilot/steps/routines.def"

}  // namespace lifted
