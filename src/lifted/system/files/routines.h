// The loader of the disc's archive.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/system/files/routines.def"

}  // namespace lifted
