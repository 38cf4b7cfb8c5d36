// The menus' record copy: 32 bytes a step, each step read whole before any of it is written,
// then what remains (16 bytes in every record that has a remainder) the same way.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

void CopyInSteps(Ptr<u8> to, Ptr<u8> from, u32 bytes);

}  // namespace lifted
