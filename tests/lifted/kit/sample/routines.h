// A made-up module, declared as the game's are.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/kit/table.h"

namespace lifted {

// The fields end at 0x2A, and the size of 0x30 keeps `position` on a 16-byte boundary in every
// element of an array that starts on one.
struct Actor : Record {
  SIZE(0x30);
  FIELD(0x00, kind, i8);
  FIELD(0x02, phase, u16);
  FIELD(0x04, health, i32);
  FIELD(0x08, speed, F32);
  FIELD(0x0C, next, Ptr<Actor>);
  FIELD(0x10, position, Vec4);
  FIELD(0x20, on_push, Fn<i32(Ptr<Actor>)>);
  FIELD(0x24, grid, u8[2][3]);
};

GLOBAL(0x300000, Actors, Actor[4]);
GLOBAL(0x300100, ClassifyJumps, u32[3]);

#include "lifted/kit/sample/routines.def"

ModuleRows SampleTable();

}  // namespace lifted
