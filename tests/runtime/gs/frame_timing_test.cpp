/*
 * Pins down, with made-up timestamps, when a slow frame is reported and when a finished picture is
 * due. Times are nanoseconds, written in milliseconds through `Ms`. The `DueTime` fixture keeps
 * one planner and one picture for a whole test, so each expected value depends on the calls before
 * it.
 */
#include <gtest/gtest.h>

#include "base/clock.h"
#include "runtime/gs/ring/due_time.h"
#include "runtime/gs/ring/hitch_report.h"

namespace ps2host {
namespace {

constexpr u64 Ms(double ms) { return static_cast<u64>(ms * 1e6 + 0.5); }

TEST(HitchReport, SpeaksOfLateFramesAndLateBlanks) {
  const CompletedFrame previous{
      .blank_ns = Ms(100), .gs_busy_total_us = 1000, .road = {Ms(103), 0, Ms(50), 9000}};
  CompletedFrame frame{Ms(120), Ms(130), Ms(142), 8500, {Ms(124), 0, Ms(52), 8000}};
  // Done 142 - 120 = 22.0 ms after its blank is still in time; 22.1 ms is not.
  EXPECT_FALSE(DescribeHitch(7, frame, previous));

  frame.gs_done_ns = Ms(142.1);
  EXPECT_EQ(DescribeHitch(7, frame, previous),
            "[hitch] frame 7: blank +20.0 ms after the last; EE 4.0, VIF1 -1.0, GS took 10.0 done "
            "22.1 ms "
            "after it; GS busy 7.5 ms; EE frame 21.0 ms, idle 2.0, VIF1 worker busy -1.0");

  // The GS is now done after 11 ms, so it is the gap between blanks, 20 ms and 1 ns, that brings
  // the report.
  frame.gs_done_ns = Ms(131);
  ++frame.blank_ns;
  EXPECT_TRUE(DescribeHitch(7, frame, previous));
  EXPECT_FALSE(DescribeHitch(7, frame, {}));
}

class DueTime : public testing::Test {
 protected:
  // Makes the next picture take `delay_ms`, and returns how long after its blank it is due.
  u64 Next(double delay_ms, u64 blanks = 3) {
    picture_.blank_ns += blanks * picture_.period_ns;
    picture_.now_ns = picture_.blank_ns + Ms(delay_ms);
    return planner_.Plan(picture_) - picture_.blank_ns;
  }

  DueTimePlanner planner_;
  DueTimePlanner::Picture picture_{.blank_ns = kNsPerSecond};
};

TEST_F(DueTime, RisesAtOnceAndFallsSlowly) {
  // The target is the delay plus 0.5 ms, kept between 6 and 25 ms; a picture slower than that is
  // due once it is ready.
  EXPECT_EQ(Next(3), Ms(6));
  EXPECT_EQ(Next(9), Ms(9.5));
  EXPECT_EQ(Next(30), Ms(30));
  for (int i = 0; i < 119; ++i) ASSERT_EQ(Next(3), Ms(25));
  EXPECT_EQ(Next(3), Ms(24.75));
  EXPECT_EQ(Next(3), Ms(24.5));

  picture_.period_ns = Ms(4);  // Another frame rate starts afresh, within its own limits.
  EXPECT_EQ(Next(1, 100), Ms(3));
  EXPECT_EQ(Next(6.8), Ms(7));
}

TEST_F(DueTime, SpreadsABurstAndAvoidsRefreshes) {
  picture_.period_ns = Ms(16);
  EXPECT_EQ(Next(40), Ms(40));
  // Ready at 25, but the last due time lies 40 - 16 = 24 ms after this blank, and half a period
  // more makes 32.
  EXPECT_EQ(Next(25, 1), Ms(32));

  // The target is now 25 ms. Refreshes come every 8 ms, from `phase_ms` after each blank.
  const auto with_refresh_at = [&](double phase_ms) {
    picture_.refresh = RefreshTiming{8e6, picture_.blank_ns + Ms(160 + phase_ms)};
    return Next(3);
  };
  EXPECT_EQ(with_refresh_at(5), Ms(25));
  // 25 is only 3 ms after the refresh at 22, so the time moves back to 18, midway between 14 and
  // 22.
  EXPECT_EQ(with_refresh_at(6), Ms(18));
  EXPECT_EQ(with_refresh_at(4), Ms(24));

  picture_.blank_ns = picture_.now_ns + 1;
  EXPECT_EQ(planner_.Plan(picture_), picture_.now_ns);
}

}  // namespace
}  // namespace ps2host
