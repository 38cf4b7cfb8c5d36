#include "platform/fiber.h"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <string>

namespace platform {
namespace {

constexpr std::size_t kStackBytes = 1 << 20;

int ExceptionBeingHandled() {
  try {
    throw;
  } catch (int value) {
    return value;
  }
}

TEST(Fiber, KeepsItsOwnExceptionAcrossSwitchesInsideHandlers) {
  std::string trace;
  Fiber thread;
  Fiber other(kStackBytes, [&] {
    try {
      throw 2;
    } catch (int) {
      other.SwitchTo(thread);
      trace += std::to_string(ExceptionBeingHandled());
    }
    other.SwitchTo(thread);
  });

  try {
    throw 1;
  } catch (int) {
    thread.SwitchTo(other);
    trace += std::to_string(ExceptionBeingHandled());
  }
  thread.SwitchTo(other);
  EXPECT_EQ(trace, "12");
}

TEST(Fiber, KeepsItsOwnRoundingMode) {
  unsigned mode_after_resuming = 0;
  Fiber thread;
  Fiber other(kStackBytes, [&] {
    _MM_SET_ROUNDING_MODE(_MM_ROUND_TOWARD_ZERO);
    other.SwitchTo(thread);
    mode_after_resuming = _MM_GET_ROUNDING_MODE();
    other.SwitchTo(thread);
  });

  thread.SwitchTo(other);
  EXPECT_EQ(_MM_GET_ROUNDING_MODE(), unsigned{_MM_ROUND_NEAREST});
  thread.SwitchTo(other);
  EXPECT_EQ(mode_after_resuming, unsigned{_MM_ROUND_TOWARD_ZERO});
}

}  // namespace
}  // namespace platform
