// What the routines of the entities' actions share.
#pragma once

#include "lifted/mission/behaviour/routines.h"

namespace lifted {

// The offset angle as a fraction of the side's limit: limits[0] for 0 and above, limits[1] below.
F32 OffsetFraction(Ptr<EntitySituation> situation, Ptr<F32> limits);

// The guest's square root, or the library's where the instruction gives no number (which under
// the console's rules it never does).
F32 CheckedSquareRoot(F32 square);

// Counts the frames in a row about one spot; true once past 30.
bool CountStuckFrames(Ptr<EntityRecord> entity);

// 0 up to the near edge of the distance band, 1 from its far edge; 0 without a target.
F32 BandScoreRising(Ptr<EntitySituation> situation);

}  // namespace lifted

namespace lifted {

// Moves the object across by the step with collision; see MoveObjectWithCollision.
i32 CollideAndMove(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, Ptr<Vec4> requested,
                   F32 across_x, F32 across_z, F32 lift);

}  // namespace lifted
