// The executable's trivial routines. One body serves each routine and all of its copies.
#include "lifted/library/stubs/routines.h"

namespace lifted {

i32 ReturnOne::Body() { return 1; }

void EmptyFunction::Body() {}

void EmptyFunctionWithFrame::Body() {}

i32 ReturnZero::Body() { return 0; }

i32 ReturnTrue::Body(i32, i32, i32) { return 1; }

}  // namespace lifted
