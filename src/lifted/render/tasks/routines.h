// The default drawing of a task's model: projected on VU0 and sent as textured strips in the GS's
// second context, without VU1.
#pragma once

#include "lifted/kit/hardware.h"
#include "lifted/kit/kit.h"
#include "lifted/records/task.h"
#include "lifted/render/chains/records.h"

namespace lifted {

// Where a part's vertices wait between their projection and the strips that use them, by index:
// 256 of each in the scratchpad.
inline Ptr<IntVec4> TaskDrawScreenVerts() { return hw::Scratchpad.As<IntVec4>(); }
inline Ptr<IntVec4> TaskDrawVertexColours() { return hw::Scratchpad.As<IntVec4>(0x1000); }

// The write position in the strip packet being built.
GLOBAL(0x4D9408, TaskPacketCursor, Ptr<void>);

#include "lifted/render/tasks/routines.def"

}  // namespace lifted
