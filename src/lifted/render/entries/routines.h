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

// What each angle of a player machine is brought back into before the machine is drawn: above
// `upper` it steps down by `down` until it is not, below `lower` up by `up`. A value on a bound
// stays.
struct AngleBounds : Record {
  SIZE(16);
  FIELD(0x0, upper, F32);
  FIELD(0x4, down, F32);
  FIELD(0x8, lower, F32);
  FIELD(0xC, up, F32);
};
GLOBAL(0x4D6AE8, MachineAngleBounds, AngleBounds[3]);

#include "lifted/render/entries/routines.def"

}  // namespace lifted
