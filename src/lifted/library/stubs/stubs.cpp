// The stubs of the executable that only answer 0. One body serves all of them.
#include "lifted/render/models/routines.h"

namespace lifted {

i32 ReturnZero::Body() { return 0; }

}  // namespace lifted
