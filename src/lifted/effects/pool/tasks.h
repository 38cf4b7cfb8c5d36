// What the effect types share when they hand their record's vectors to the task system.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// The task spawns take their addresses as plain words.
template <class T>
i32 Word(Ptr<T> pointer) {
  return static_cast<i32>(pointer.address);
}

struct ObjectRecord;

// The record that a reference of a kind and an index names: an object of the third pool (kind 1),
// a player's machine's object (kind 2), or none.
Ptr<ObjectRecord> ReferencedRecord(i32 kind, i32 index);

// Of the shared spec before a spawn from it: the template, the mode and the type, draw mode 72,
// and no kind flags, side or owner.
void FillSharedTaskSpec(u32 template_index, u8 mode, u8 type);

// The low 16 bits of the next draw as a fraction in [0, 1): one draw of the shared sequence.
F32 RandomFraction();

}  // namespace lifted
