// Cases that need what a process keeps once: a switch read at its first use, or a census that is
// never emptied. Each is made in a process started afresh for it, so that it sees the same whatever
// ran before it in this one, and leaves this one as it found it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/log/log_capture.h"

namespace test {

// Runs `body` in a process of its own, which ends with it, and fails if any expectation of `body`
// failed there (the failures are written by that process).
template <typename Body>
void RunInAProcessOfItsOwn(Body body) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        body();
        std::exit(testing::Test::HasFailure() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "")
      << "the case failed in its own process";
  GTEST_FLAG_SET(death_test_style, style);
}

// The same while `log` collects standard error, which the run collects from that process in its
// place: `log` collects it there while `body` runs, and here again after.
template <typename Body>
void RunInAProcessOfItsOwn([[maybe_unused]] LogCapture& log, Body body) {
  testing::internal::GetCapturedStderr();
  RunInAProcessOfItsOwn([&] {
    testing::internal::CaptureStderr();
    body();
  });
  testing::internal::CaptureStderr();
}

}  // namespace test
