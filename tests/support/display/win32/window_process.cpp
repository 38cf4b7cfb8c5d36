#include "support/display/window_process.h"

namespace test {

void PrepareForWindows() {}  // Neither sanitizers nor X here.

}  // namespace test
