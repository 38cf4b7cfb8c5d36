// The effect matrix refresh that many effect types run, each with its own pair of wrap constants:
// the matrix follows the attach block when it has a parent, and is otherwise built from the
// record's own scale, angles and position.
#pragma once

#include "lifted/effects/pool/records.h"
#include "lifted/kit/kit.h"

namespace lifted {

// The pair of wrap constants of one routine: an offset added before an angle is reduced by whole
// periods toward zero, and taken off again after.
struct EffectAngleWrap {
  Ptr<F32> offset;
  Ptr<F32> period;
};

// Built from the record's scale, angles (z, then the negated x, then y) and position; the record's
// own fields are not written.
void BuildOwnEffectMatrix(Ptr<EffectRecord> effect, EffectAngleWrap wrap);

// As above unless the attach block has a parent matrix; then the matrix is the block's followed
// by its parent's, and the position and angles are taken from it.
void RefreshEffectMatrix(Ptr<EffectRecord> effect, EffectAngleWrap wrap);

}  // namespace lifted
