// Diagnostics: single lines on standard error that begin with a bracketed tag. Any thread.
#pragma once

#include "platform/printf.h"

namespace ps2host {

// Adds the line break and writes the line in one piece, so lines of two threads never mix.
void Log(const char* format, ...) GV2_PRINTF(1, 2);

}  // namespace ps2host
