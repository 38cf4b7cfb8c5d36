// Area effects: timed point lights of the mission's world, and the lists of them that the
// objects they reach carry.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// The first two quadwords are what the drawing code copies: position with 1 / r^2, and colour.
struct AreaEffect : Record {
  SIZE(0x80);
  FIELD(0x00, position, Vec4);
  FIELD(0x0C, inverse_square_radius, F32);
  FIELD(0x10, colour, Vec4);
  FIELD(0x20, id, u8);  // the slot's number while it is in use, else 0
  FIELD(0x21, targets, u8);
  FIELD(0x22, type, u8);
  FIELD(0x24, frames_left, i32);
  FIELD(0x28, radius, F32);

  enum Targets : u8 { kObjects = 0x1, kMachines = 0x2 };
};

// Slot 0 is never given out: it stays zero, and an empty entry of a list reads it.
GLOBAL(0x3C5180, AreaEffectSlots, AreaEffect[128]);

using AreaEffectRoutine = Fn<void(Ptr<AreaEffect>)>;
GLOBAL(0x43F430, AreaEffectStartRoutines, AreaEffectRoutine[2]);
GLOBAL(0x43F438, AreaEffectUpdateRoutines, AreaEffectRoutine[2]);
GLOBAL(0x43F440, AreaEffectEndRoutines, AreaEffectRoutine[2]);

}  // namespace lifted
