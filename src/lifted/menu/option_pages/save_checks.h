// Whether a loaded save of this game can be taken over: every part number of its machine blocks
// names no part or one within its category, its class row is one of the three, and its
// assignment table names entries of the fourteen, and its sound levels are the options screen's.
#pragma once

#include "lifted/flow/memory/save_image.h"

namespace lifted {

bool SaveImageFits(Ptr<PlayerSaveImage> image);

}  // namespace lifted
