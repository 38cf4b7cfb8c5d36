/*
 * Checks the platform layer's waits, sleeps and thread-exit actions with real threads and the real
 * monotonic clock.
 */
#include "platform/wait.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/thread.h"

namespace platform {
namespace {

TEST(Wait, TwoThreadsTakeTurnsWithoutLosingAWake) {
  constexpr std::uint32_t kTurns = 2000;
  std::atomic<std::uint32_t> turn = 0;
  const auto play = [&](std::uint32_t first) {
    // One player takes the even turns 0 to 1998 and the other the odd ones 1 to 1999, so the count
    // ends at exactly 2000.
    for (std::uint32_t mine = first; mine < kTurns; mine += 2) {
      // Loads the turn again after each return and waits on the value just seen, so an early
      // return does no harm.
      for (std::uint32_t seen; (seen = turn) != mine;) WaitWhileEqual(turn, seen);
      ++turn;
      WakeOne(turn);
    }
  };
  std::thread partner(play, 1);
  play(0);
  partner.join();
  EXPECT_EQ(turn, kTurns);
}

TEST(Wait, SleepsAndTimeOutsLastAboutAsLongAsAsked) {
  constexpr std::int64_t kDuration = 20'000'000;
  const std::atomic<std::uint32_t> word = 0;
  const std::int64_t start = MonotonicNs();
  SleepNs(kDuration);
  const std::int64_t middle = MonotonicNs();
  // Nothing changes the word, so only the timeout can end this wait.
  WaitWhileEqual(word, 0, kDuration);
  // Half of the 20 ms is enough, to allow for coarse timers. There is no upper bound, as a busy
  // machine may wake the thread late.
  EXPECT_GE(middle - start, kDuration / 2);
  EXPECT_GE(MonotonicNs() - middle, kDuration / 2);
}

TEST(Thread, RunsExitActionsLatestFirst) {
  std::string trace;
  std::thread([&] {
    AtThreadExit([&] { trace += "1"; });
    AtThreadExit([&] { trace += "2"; });
    trace += "body ";
  }).join();
  EXPECT_EQ(trace, "body 21");
}

}  // namespace
}  // namespace platform
