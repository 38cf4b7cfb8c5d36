// The effect records and their update.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct ObjectRecord;
struct TaskDescriptor;
struct TaskRecord;
struct EffectRecord;
struct EffectDefinition;
struct HostedEffectWork;

#include "lifted/effects/pool/routines.def"

}  // namespace lifted
