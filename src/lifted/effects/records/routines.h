// The effect records and their update.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct ObjectRecord;
struct TaskRecord;
struct EffectRecord;

#include "lifted/effects/records/routines.def"

}  // namespace lifted
