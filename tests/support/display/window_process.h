// Readies a test process for real windows. Tests that open one call this first.
#pragma once

namespace test {

void PrepareForWindows();

}  // namespace test
