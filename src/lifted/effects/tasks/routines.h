// The task pool and the runner of each frame.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct TaskDescriptor;
struct TaskRecord;
struct TaskSpec;

#include "lifted/effects/tasks/routines.def"

}  // namespace lifted
