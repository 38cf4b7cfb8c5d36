// What the effect types share when they hand their record's vectors to the task system.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// The task spawns take their addresses as plain words.
template <class T>
i32 Word(Ptr<T> pointer) {
  return static_cast<i32>(pointer.address);
}

// The low 16 bits of the next draw as a fraction in [0, 1): one draw of the shared sequence.
F32 RandomFraction();

}  // namespace lifted
