// The set-up of a versus match between two consoles on the made-up disc, run the way the menus'
// exit loop runs it for a match of two profiles, over the communication layer as the program has
// it: the link's module is not run, so no peer ever comes in step.
#include "boot/mission/mission_run.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/modes/routines.h"

namespace lifted {
namespace {

using testing::HasSubstr;

// Well past the two minutes of frames (7,200) of the exchanges' limit.
constexpr u64 kCancelFrom = 8000;
// A failure's line stays this many frames before the set-up returns.
constexpr u64 kLineFrames = 240;

class LinkSetUpRun : public MissionRun {
 protected:
  std::string RunTheSetUp(u64 until_frame) {
    options.until_frame = until_frame;
    return Play([&] {
      StartUp();
      result_ = RunCommSessionSetup(0);
      ended_in_frame_ = Frame();
      mark_ = MenuResult;
    });
  }

  i32 result_ = -1, mark_ = -1;
  u64 ended_in_frame_ = 0;
};

TEST_F(LinkSetUpRun, WithNoPeerTheSetUpWaitsUntilThePlayerCancels) {
  const std::string stop = RunTheSetUp(kCancelFrom);
  EXPECT_THAT(stop, HasSubstr(kFrameLimitStop));
  EXPECT_THAT(stop, HasSubstr("RunCommSessionSetup"));
  EXPECT_EQ(ended_in_frame_, 0u);  // it had not returned
}

TEST_F(LinkSetUpRun, CircleDuringTheWaitEndsTheSetUpAsCancelled) {
  options.presses.push_back({.button = "circle", .from = kCancelFrom, .to = kCancelFrom + 4});
  EXPECT_THAT(RunTheSetUp(kCancelFrom + 2000), testing::Not(HasSubstr(kFrameLimitStop)));
  EXPECT_EQ(result_, 2);
  EXPECT_EQ(mark_, 3);
  // The cancel is taken in the frame of the press, and its line is shown before the return.
  EXPECT_GE(ended_in_frame_, kCancelFrom + kLineFrames);
  EXPECT_LE(ended_in_frame_, kCancelFrom + kLineFrames + 4);
}

}  // namespace
}  // namespace lifted
