// The computer's pilots.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/machine/actions/records.h"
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

// A ring of nine timed values, read the way a sequencer's ring of steps is played.
struct TimedEntry : Record {
  SIZE(4);
  FIELD(0x0, frames, i16);
  FIELD(0x2, value, u16);
};
struct TimedEntryRing : Record {
  FIELD(0x0A, index, u16);
  FIELD(0x0E, entries, TimedEntry[9]);
};

// Two values of the game's global record that setting up a locked machine sets.
GLOBAL(0x2FCE4C, GlobalValue12C, F32);
GLOBAL(0x2FCE50, GlobalValue130, F32);

// The routine that each kind of unit starts the pilot's sub-task with.
GLOBAL(0x43F8A0, PilotSubTaskTable, PilotSubTaskRoutine[5]);
// The continuation of the item-kind switch of the rule loading, for each kind below 7.
GLOBAL(0x4C9C50, ItemKindSwitchTable, u32[7]);
// The travel of a long turn is kept within these, in degrees.
GLOBAL(0x4998A0, LeastTurnTravel, F32);
GLOBAL(0x4998A4, MostTurnTravel, F32);
GLOBAL(0x4D6F20, DegreesToRadians, F32);  // times a value over 180: the value in radians

#include "lifted/pilot/steps/routines.def"

}  // namespace lifted
