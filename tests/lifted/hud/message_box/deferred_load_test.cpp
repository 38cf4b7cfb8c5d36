/*
 * Drives a one-record deferred file load through its states. DeferredLoadStart either calls
 * LoadDiscFile at once or, with the loader busy, leaves the record waiting; DeferredLoadPoll then
 * moves it on and answers with the entry once the load has finished. The loader is a stub, so the
 * tests play its part by writing DiscLoader's fields between polls.
 */
#include "lifted/hud/message_box/routines.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class DeferredLoadTest : public GameTest {
 protected:
  const Calls<i32, Ptr<void>, u32, i32>& loads =
      Stub(LoadDiscFile, [](i32, Ptr<void>, u32, i32) { return 55; });
  const Ptr<void> buffer = New<u8>(16);
};

TEST_F(DeferredLoadTest, AnIdleLoaderStartsTheLoadAtOnceAndThePollSeesItFinish) {
  EXPECT_EQ(DeferredLoadStart(12, buffer), 55);  // the loader's own result
  EXPECT_THAT(loads, ElementsAre(FieldsAre(12, buffer, 0u, 0)));
  EXPECT_EQ(DeferredLoad->state, DeferredLoadRecord::kStarted);

  // The loader's fields hold the entry plus one, so entry 12 appears as 13. An idle loader is not
  // enough for success: finished_entry must also be 13.
  DiscLoader->pending_entry = 13;
  EXPECT_EQ(DeferredLoadPoll(), 0);
  DiscLoader->pending_entry = 0;
  DiscLoader->finished_entry = 8;  // another entry finished last
  EXPECT_EQ(DeferredLoadPoll(), 0);
  EXPECT_EQ(DeferredLoad->state, DeferredLoadRecord::kStarted);
  DiscLoader->finished_entry = 13;
  EXPECT_EQ(DeferredLoadPoll(), 12);
  EXPECT_EQ(DeferredLoad->state, DeferredLoadRecord::kIdle);
  EXPECT_EQ(DeferredLoadPoll(), 12);  // idle: the entry again
  EXPECT_EQ(loads.size(), 1u);
}

TEST_F(DeferredLoadTest, ABusyLoaderPutsTheLoadOffUntilAPollFindsItIdle) {
  DiscLoader->pending_entry = 4;
  EXPECT_EQ(DeferredLoadStart(30, buffer), 1);
  EXPECT_EQ(DeferredLoad->state, DeferredLoadRecord::kWaiting);
  EXPECT_EQ(DeferredLoadPoll(), 0);
  EXPECT_TRUE(loads.empty());

  // The poll that finds the loader idle starts the load but still answers 0, so a caller has to
  // poll again to learn of the end.
  DiscLoader->pending_entry = 0;
  EXPECT_EQ(DeferredLoadPoll(), 0);  // started, not finished
  EXPECT_THAT(loads, ElementsAre(FieldsAre(30, buffer, 0u, 0)));
  EXPECT_EQ(DeferredLoad->state, DeferredLoadRecord::kStarted);
}

TEST_F(DeferredLoadTest, AResetEmptiesTheRecordAndAnUnknownStateAnswersNothing) {
  DeferredLoad->state = DeferredLoadRecord::kStarted;
  DeferredLoad->entry = 9;
  DeferredLoadReset();
  EXPECT_EQ(DeferredLoadPoll(), 0);
  // An idle record would answer 9 here, so a 0 shows that states -1 and 3 are not taken for idle.
  DeferredLoad->entry = 9;
  for (const i32 state : {-1, 3}) {
    DeferredLoad->state = state;
    EXPECT_EQ(DeferredLoadPoll(), 0);
  }
}

}  // namespace
}  // namespace lifted
