// Models: their set-up from the disc's data blocks, and the tools that read and edit their packets.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/model.h"
#include "lifted/records/object.h"
#include "lifted/render/models/records.h"

namespace lifted {

#include "lifted/render/models/routines.def"

}  // namespace lifted
