// Text to numbers, the big integers that make a conversion to double exact, and the one locale.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct BigInteger;
struct LocaleConventionsRecord;
struct ReentrancyRecord;

#include "lifted/library/numbers/routines.def"

}  // namespace lifted
