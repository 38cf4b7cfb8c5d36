// The scene entries: the tasks that live in this frame, each with a screen matrix built from its
// orientation mode, sorted by depth and drawn in two passes.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/task.h"

namespace lifted {

// Matrix i is the screen matrix of entry i: of the list in pool order until the sort, and of the
// sorted list after it.
GLOBAL(0x435500, SceneEntryMatrices, Matrix4[512]);
GLOBAL(0x43DD00, SortedSceneEntries, Ptr<TaskRecord>[512]);

#include "lifted/render/entries/routines.def"

}  // namespace lifted
