#include <gtest/gtest.h>

#include "updater/download.h"

namespace gv2::updater {
namespace {

using std::chrono::seconds;

// A trickle of 2 bytes a second, in pieces every half second, stalls once the first window is full.
TEST(StallWatch, ATrickleStallsAfterOneWindowAndASteadyDownloadNever) {
  const StallWatch::Time start{};
  StallWatch trickle(start);
  int pieces = 0;
  while (!trickle.Stalled(start + std::chrono::milliseconds(500) * ++pieces, 1)) {
    ASSERT_LT(pieces, 1000);
  }
  EXPECT_EQ(pieces, 60);

  StallWatch steady(start);
  for (int second = 1; second <= 600; ++second) {
    ASSERT_FALSE(steady.Stalled(start + seconds(second), kStallBytes / kStallWindow.count()))
        << second;
  }
  // A pause shorter than the window after a fast start is no stall; a whole slow window is.
  StallWatch paused(start);
  EXPECT_FALSE(paused.Stalled(start + seconds(1), 10 * kStallBytes));
  EXPECT_FALSE(paused.Stalled(start + seconds(29), 0));
  EXPECT_FALSE(paused.Stalled(start + seconds(31), 0));
  EXPECT_TRUE(paused.Stalled(start + seconds(61), 100));
}

}  // namespace
}  // namespace gv2::updater
