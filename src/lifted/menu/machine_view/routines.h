// The menus' machine view and their graphics helpers: values that glide toward a target, angle
// folding, and the small memory routines of the menu screens.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/machine_view/routines.def"

// ---- The angle words of the approach routines. The thresholds are half a turn, the shifts a
// whole turn, in the unit that MenuWrapAngle folds into.

// One angle form's words: the shorter way across the wrap point moves the target by a turn.
struct AngleShiftWords : Record {
  SIZE(16);
  FIELD(0x0, positive_threshold, F32);  // for a target ahead of the angle
  FIELD(0x4, negative_threshold, F32);  // for a target behind it
  FIELD(0x8, turn_back, F32);           // subtracted from a target ahead
  FIELD(0xC, turn_on, F32);             // added to a target behind
};

// One angle-triple form's words.
struct TripleShiftWords : Record {
  SIZE(8);
  FIELD(0x0, threshold, F32);
  FIELD(0x4, turn, F32);
};

GLOBAL(0x4D8F54, ApproachAngleWords, AngleShiftWords);
GLOBAL(0x4D8F64, ApproachAngleProportionalWords, AngleShiftWords);
GLOBAL(0x4D8F74, ApproachAngleProportionalClampedWords, AngleShiftWords);
GLOBAL(0x4D8F84, ApproachAngleTripleWords, TripleShiftWords);
GLOBAL(0x4D8F8C, ApproachAngleTripleProportionalWords, TripleShiftWords);
GLOBAL(0x4D8F94, ApproachAngleTripleProportionalClampedWords, TripleShiftWords);

// ---- The menus' angle range: folded into (lowest, highest].

GLOBAL(0x4D8F9C, MenuAngleHighest, F32);
GLOBAL(0x4D8FA0, MenuAnglePeriodAbove, F32);  // removed from an angle above the range
GLOBAL(0x4D8FA4, MenuAngleLowest, F32);
GLOBAL(0x4D8FA8, MenuAnglePeriodBelow, F32);  // added to an angle at or below it

}  // namespace lifted
