// The further task types: their init, update, hit, contact and kill routines, and the curves,
// interpolations and effect steps that they and the task system share.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct AttachRecord;
struct DriftParams;
struct KeyedSpawnTable;
struct MotionParams;
struct ParticleKeyBlock;
struct TaskDescriptor;
struct TaskRecord;

#include "lifted/effects/task_types/routines.def"

}  // namespace lifted
