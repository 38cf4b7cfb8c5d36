// The game's addresses as constants, for the host's code that wraps a routine or reads the game's
// data from outside: a routine's entry is `Name.pc`, and a global's address is `AddressOf(Name)`.
// Naming the declaration keeps such code in step with it.
#pragma once

#include "lifted/kit/record.h"

namespace lifted {

template <class T, Location kWhere>
  requires(kWhere.absolute)
consteval u32 AddressOf(const Place<T, kWhere>&) {
  return kWhere.offset;
}

}  // namespace lifted
