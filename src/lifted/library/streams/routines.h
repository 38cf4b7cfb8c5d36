// Buffered streams, down to the kernel library's descriptors. An i32 result is -1 for a failure.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct ReentrancyRecord;
struct StatusRecord;
struct StreamBlock;
struct StreamRecord;
struct WriteVector;

#include "lifted/library/streams/routines.def"

}  // namespace lifted
