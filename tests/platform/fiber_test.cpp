#include "platform/fiber.h"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/stack_walk.h"
#include "platform/thread.h"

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

// Each fiber keeps its running totals in locals, which the compiler holds in registers across the
// switches; a switch that lost a callee-saved register or a stack frame would change a total.
TEST(Fiber, KeepsItsLocalsAcrossManySwitchesInARing) {
  constexpr int kRounds = 10'000;
  Fiber thread;
  std::array<std::unique_ptr<Fiber>, 3> ring;
  std::array<std::uint64_t, 3> totals{};
  for (std::size_t i = 0; i < ring.size(); ++i) {
    ring[i] = std::make_unique<Fiber>(kStackBytes, [&, i] {
      std::uint64_t sum = 0, odd = 0, product = 1;
      for (int round = 0; round < kRounds; ++round) {
        sum += round + i;
        odd ^= sum * 3 + i;
        product = product * 6364136223846793005u + sum;
        Fiber& next = i + 1 < ring.size() ? *ring[i + 1] : thread;
        ring[i]->SwitchTo(next);
      }
      totals[i] = sum ^ odd ^ product;
      ring[i]->SwitchTo(i + 1 < ring.size() ? *ring[i + 1] : thread);
    });
  }
  for (int round = 0; round <= kRounds; ++round) thread.SwitchTo(*ring[0]);

  for (std::uint64_t i = 0; i < ring.size(); ++i) {
    std::uint64_t sum = 0, odd = 0, product = 1;
    for (std::uint64_t round = 0; round < kRounds; ++round) {
      sum += round + i;
      odd ^= sum * 3 + i;
      product = product * 6364136223846793005u + sum;
    }
    EXPECT_EQ(totals[i], sum ^ odd ^ product) << "fiber " << i;
  }
}

#ifndef _WIN32
// A crash report walks the stack of a thread that may be inside a fiber: the walk must end at the
// fiber's start, not run on into whatever lies above its stack.
TEST(Fiber, StackWalksEndAtTheFibersStart) {
#if __has_feature(thread_sanitizer)
  // That sanitizer delays the inspection signal to a point of its own, where a walk of any thread
  // finds only the address that was interrupted.
  GTEST_SKIP();
#endif
  std::atomic<std::uint32_t> fiber_thread_id = 0;
  std::atomic<bool> captured = false;
  std::array<std::uint64_t, 64> frames{};
  std::thread worker([&] {
    Fiber thread;
    Fiber other(kStackBytes, [&] {
      fiber_thread_id = ThisThreadId();
      while (!captured) std::this_thread::yield();
      other.SwitchTo(thread);
    });
    thread.SwitchTo(other);
  });
  while (fiber_thread_id == 0) std::this_thread::yield();
  ThreadInspector inspector(fiber_thread_id);
  const bool stopped = inspector.Capture(frames);
  captured = true;
  worker.join();

  ASSERT_TRUE(stopped);
  const auto end = std::find(frames.begin(), frames.end(), 0);
  EXPECT_NE(end, frames.end()) << "the walk did not end";
  EXPECT_GE(end - frames.begin(), 2);
  EXPECT_LE(end - frames.begin(), 32);
}
#endif

}  // namespace
}  // namespace platform
