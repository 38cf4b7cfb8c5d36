// The tests' wall-clock limits: how long a test waits for a thread, a process or a file before it
// calls the wait a hang. They only catch a hang, and sit far above what the wait takes on a slow
// machine; what a test sees is decided by frames and virtual time. Each grows with the factor in
// the environment variable GV2_TEST_TIME_FACTOR (1 unless set; a number above 0 with at most three
// decimals), the same factor by which ctest's limits of the tests grow.
#pragma once

#include <chrono>

namespace test {

// The factor, read once. A value that is no such number ends the test's process with the reason.
double WallClockFactor();

// The limit `limit` grown by the factor, in whole milliseconds rounded up.
template <class Rep, class Period>
std::chrono::milliseconds WallClockLimit(std::chrono::duration<Rep, Period> limit) {
  return std::chrono::ceil<std::chrono::milliseconds>(
      std::chrono::duration<double, std::milli>(limit) * WallClockFactor());
}

}  // namespace test
