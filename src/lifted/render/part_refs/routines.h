// The addresses of a model's parts, written into its data block where the block's entry table says.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/model.h"

namespace lifted {

// What a part that is left out shows in place of its matrix.
GLOBAL(0x2E9D00, LeftOutPartBlock, Matrix4);

#include "lifted/render/part_refs/routines.def"

}  // namespace lifted
