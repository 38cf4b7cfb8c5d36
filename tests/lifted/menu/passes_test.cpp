/*
 * Checks the menu's per-frame passes over its routine tables, the finders that pick a free table
 * entry, two copy helpers, and the frame that runs the passes without input. Made-up routine
 * addresses are stubbed to write a name and arguments to a shared log, so the log's order is the
 * order of the calls. Tests fill the tables by hand, run one pass or a whole frame, then compare
 * the log and what is left in the tables. The last test stubs the passes themselves and looks at
 * their order and at the display calls around them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Made-up routines for the tables, which note who ran with what.
class MenuPassTest : public GameTest {
 protected:
  MenuSlotRoutine Noting(const std::string& name) {
    // Each address is 4 above the last, starting at 0xF0004, so routines that note the same name
    // still have separate stubs.
    const MenuSlotRoutine routine(next_ += 4);
    Stub(routine, [this, name](i32 a) { ran.push_back(name + " " + std::to_string(a)); });
    return routine;
  }

  Fn<void(i32, i32)> NotingPair(const std::string& name) {
    const Fn<void(i32, i32)> routine(next_ += 4);
    Stub(routine, [this, name](i32 a, i32 b) {
      ran.push_back(name + " " + std::to_string(a) + " " + std::to_string(b));
    });
    return routine;
  }

  // Post tasks run before the finals here; MenuFrameNoInput, in the last test, has the two the
  // other way round.
  void RunFrameInOrderOne() {
    RunMenuScreenTasks();
    RunMenuSlotUpdates();
    RunMenuSlotDraws();
    RunMenuScreenPostTasks();
    RunMenuSlotFinals();
    RunDeferredCalls();
    RunLateDeferredCalls();
  }

  std::vector<std::string> ran;

 private:
  u32 next_ = 0xF0000;
};

TEST_F(MenuPassTest, TheSevenPassesCallEveryEntryInOrderAndEmptyOnlyTheQueues) {
  for (const i32 slot : {0, 7, 511}) {
    MenuSlotTables->updates[slot] = Noting("update");
    MenuSlotTables->draws[slot] = Noting("draw");
    MenuSlotTables->finals[slot] = Noting("final");
  }
  MenuSlotTables->screen_tasks[2] = Noting("task");
  MenuSlotTables->screen_post_tasks[2] = Noting("post");
  MenuSlotTables->screen_tasks[9] = Noting("task");
  // A deferred call's argument comes from a parallel array at the same index, while slot and
  // screen routines get the index itself. With -5 and 77 the log can't confuse the argument with
  // entry 3 or 159.
  MenuCallArguments->deferred[3] = -5;
  MenuSlotTables->deferred[3] = Noting("deferred");
  MenuCallArguments->deferred[159] = 77;
  MenuSlotTables->deferred[159] = Noting("deferred");
  MenuCallArguments->late[4]->first = 1;
  MenuCallArguments->late[4]->second = -2;
  MenuSlotTables->late[4] = NotingPair("late");

  RunFrameInOrderOne();

  EXPECT_THAT(ran, ElementsAre("task 2", "task 9", "update 0", "update 7", "update 511", "draw 0",
                               "draw 7", "draw 511", "post 2", "final 0", "final 7", "final 511",
                               "deferred -5", "deferred 77", "late 1 -2"));
  EXPECT_EQ(MenuSlotTables->deferred[3].Load(), nullptr);
  EXPECT_EQ(MenuSlotTables->deferred[159].Load(), nullptr);
  EXPECT_EQ(MenuSlotTables->late[4].Load(), nullptr);
  EXPECT_EQ(MenuCallArguments->deferred[3], -5);  // Arguments stay.
  EXPECT_EQ(MenuCallArguments->late[4]->second, -2);
  EXPECT_TRUE(MenuSlotTables->updates[511].Load());
  EXPECT_TRUE(MenuSlotTables->screen_tasks[9].Load());

  ran.clear();
  // The queues were emptied by the first frame, so its last three calls are missing now while the
  // other twelve repeat.
  RunFrameInOrderOne();
  EXPECT_THAT(ran, ElementsAre("task 2", "task 9", "update 0", "update 7", "update 511", "draw 0",
                               "draw 7", "draw 511", "post 2", "final 0", "final 7", "final 511"));
}

TEST_F(MenuPassTest, AnEntryChangedDuringAPassCountsOnlyAboveThePassesPlace) {
  const MenuSlotRoutine late_riser = Noting("riser");
  const MenuSlotRoutine cleared = Noting("cleared");
  MenuSlotTables->updates[1] = cleared;
  MenuSlotTables->updates[3] = cleared;
  MenuSlotTables->updates[2] = MenuSlotRoutine(0xF0100);
  // Slot 1 has already run, so clearing it changes nothing in this pass. Slot 3 is emptied before
  // the pass gets there and is skipped, and slot 4 is filled in time to run. The pass must
  // therefore read each entry as it reaches it, not from a copy taken at the start.
  Stub(MenuSlotTables->updates[2].Load(), [&](i32) {
    MenuSlotTables->updates[1] = nullptr;
    MenuSlotTables->updates[3] = nullptr;
    MenuSlotTables->updates[4] = late_riser;
  });
  RunMenuSlotUpdates();
  EXPECT_THAT(ran, ElementsAre("cleared 1", "riser 4"));

  // A deferred call that queues another: above itself it runs now, below itself next frame.
  const Fn<void(i32)> again = Noting("again");
  // Only entry 5 is queued at first, and it fills 0, 5 and 6. The same pass goes on to 6 and
  // passes its argument 6; entry 0 keeps its 100 for the second pass.
  MenuCallArguments->deferred[0] = 100;
  MenuCallArguments->deferred[6] = 6;
  MenuSlotTables->deferred[5] = Fn<void(i32)>(0xF0200);
  Stub(MenuSlotTables->deferred[5].Load(), [&](i32) {
    MenuSlotTables->deferred[FindFreeDeferredCall()] = again;  // 0, below it
    MenuSlotTables->deferred[6] = again;
    MenuSlotTables->deferred[5] = again;  // its own entry is emptied after it whatever it wrote
  });
  ran.clear();
  RunDeferredCalls();
  EXPECT_THAT(ran, ElementsAre("again 6"));
  EXPECT_TRUE(MenuSlotTables->deferred[0].Load());
  EXPECT_FALSE(MenuSlotTables->deferred[5].Load());
  ran.clear();
  RunDeferredCalls();
  EXPECT_THAT(ran, ElementsAre("again 100"));
}

// A request of zero or more asks for that one slot and gets it or -1. A negative one searches
// upward from its absolute value: -1 starts at slot 1, finds its draw word set and answers 2.
TEST_F(MenuPassTest, FindersAnswerByTheirOwnWords) {
  // A slot is taken by its draw word alone.
  MenuSlotTables->updates[0] = MenuSlotRoutine(0xF0004);
  MenuSlotTables->finals[0] = MenuSlotRoutine(0xF0004);
  EXPECT_EQ(FindFreeMenuSlot(0), 0);
  MenuSlotTables->draws[0] = MenuSlotRoutine(0xF0004);
  MenuSlotTables->draws[1] = MenuSlotRoutine(0xF0004);
  EXPECT_EQ(FindFreeMenuSlot(0), -1);
  EXPECT_EQ(FindFreeMenuSlot(5), 5);
  EXPECT_EQ(FindFreeMenuSlot(-1), 2);  // a search starts at slot 1 at the lowest
  EXPECT_EQ(FindFreeMenuSlot(-480), 480);
  EXPECT_EQ(FindFreeMenuSlot(-512), -1);
  EXPECT_EQ(FindFreeMenuSlot(-0x7FFFFFFF), -1);
  // Above the tables a request is refused rather than answered with a slot that would be written
  // over the final routines.
  EXPECT_EQ(FindFreeMenuSlot(600), -1);
  // With the draw words set from 510 to the end, a search from 510 must give -1 and not wrap round
  // to the free slots below.
  for (i32 slot = 510; slot < kMenuSlots; ++slot) MenuSlotTables->draws[slot] = Noting("d");
  EXPECT_EQ(FindFreeMenuSlot(-510), -1);

  EXPECT_EQ(IsMenuSlotActive(0), 1);
  EXPECT_EQ(IsMenuSlotActive(1), 0);  // draw word only

  // A full screen task table answers -1, unlike the two queues below, whose finders fall back to
  // entry 0.
  for (i32 k = 0; k < kScreenTasks - 1; ++k) MenuSlotTables->screen_tasks[k] = Noting("t");
  EXPECT_EQ(FindFreeScreenTask(), 9);
  MenuSlotTables->screen_tasks[9] = Noting("t");
  EXPECT_EQ(FindFreeScreenTask(), -1);

  for (i32 j = 0; j < kDeferredCalls; ++j) MenuSlotTables->deferred[j] = Noting("q");
  MenuSlotTables->deferred[100] = nullptr;
  EXPECT_EQ(FindFreeDeferredCall(), 100);
  MenuSlotTables->deferred[100] = Noting("q");
  EXPECT_EQ(FindFreeDeferredCall(), 0);  // full: the waiting call at 0 is replaced

  for (i32 j = 0; j < kLateCalls; ++j) MenuSlotTables->late[j] = NotingPair("l");
  // The answer 0 doesn't tell a full queue from a free first entry.
  EXPECT_EQ(FindFreeLateCall(), 0);
  MenuSlotTables->late[3] = nullptr;
  EXPECT_EQ(FindFreeLateCall(), 3);
}

TEST_F(MenuPassTest, HaltIfZeroReturnsForAnyOtherValueAndOtherwiseNeverReturns) {
  EXPECT_EQ(HaltIfZero(1), 0);
  // The low 32 bits of this value are zero, so a 32-bit test would halt here.
  EXPECT_EQ(HaltIfZero(i64{1} << 40), 0);  // the whole register counts
  // The call doesn't come back by itself; the small budget ends the run, and the text of that stop
  // is what gets compared.
  context.budget = 1000;
  EXPECT_THAT(StopTextOf([] { HaltIfZero(0); }), ::testing::HasSubstr("budget"));
}

TEST_F(MenuPassTest, TheCopiesTakeWhatTheirAccessesReach) {
  const Ptr<u8> from = New<u8>(0x80);
  const Ptr<u8> to = New<u8>(0x80);
  // Values 1 to 128 make each source byte distinct and nonzero, so a wrong offset or a byte left
  // at 0 shows. Starting at byte 16, the first byte copied is 17.
  for (i32 i = 0; i < 0x80; ++i) from[i] = static_cast<u8>(i + 1);

  CopyMatrix(to.As<Quadword>(4), from.As<Quadword>(20));  // rounded down to 0 and 16
  for (i32 i = 0; i < 64; ++i) ASSERT_EQ(to[i], i + 17) << i;
  EXPECT_EQ(to[64], 0);

  const Ptr<u8> block = New<u8>(0x80);
  // 0xEE lies outside 1 to 128, so an untouched byte can't pass for a copied one.
  for (i32 i = 0; i < 0x80; ++i) block[i] = 0xEE;
  CopyWidgetParams(block, from);
  for (i32 i = 0; i < 0x49; ++i) ASSERT_EQ(block[i], i + 1) << i;
  EXPECT_EQ(block[0x49], 0xEE);
}

TEST_F(MenuPassTest, AFrameWithoutInputRunsThePassesWithTheFinalsFirstAndFlipsTheDisplay) {
  StubPending();
  Stub(SoundTick), Stub(MenuFrameStart), Stub(FlushCache);
  Stub(RunMenuScreenTasks), Stub(RunMenuSlotUpdates), Stub(RunMenuSlotDraws);
  Stub(RunMenuSlotFinals), Stub(RunMenuScreenPostTasks), Stub(RunDeferredCalls);
  Stub(RunLateDeferredCalls), Stub(MenuVif1Kick1), Stub(MenuVif1Kick2), Stub(SetupMenuViewMatrix);
  const auto& syncs = Stub(sceGsSyncPath);
  // Captured by reference, so changing it between frames changes the wait's answer. The draw
  // offset gets the opposite value: 0 for field 1, then 1 for field 0.
  i32 field = 1;
  Stub(GsWaitVerticalBlank, [&](i32) { return field; });
  const auto& offsets = Stub(GsSetDrawOffset);
  const auto& swaps = Stub(GsSwapDoubleBuffer);

  MenuMode = kMenuEnding;
  MenuFrameNoInput();
  EXPECT_THAT(StubCallNames(), ElementsAre());

  MenuMode = 6;
  MenuFrameNoInput();
  EXPECT_THAT(
      StubCallNames(),
      ElementsAre("SoundTick", "MenuFrameStart", "SetupMenuViewMatrix", "RunMenuScreenTasks",
                  "RunMenuSlotUpdates", "RunMenuSlotDraws", "RunMenuSlotFinals",
                  "RunMenuScreenPostTasks", "RunDeferredCalls", "RunLateDeferredCalls",
                  "sceGsSyncPath", "GsWaitVerticalBlank", "GsSetDrawOffset", "FlushCache",
                  "GsSwapDoubleBuffer", "MenuVif1Kick1", "MenuVif1Kick2"));
  // Compared before the second frame, which would add another entry.
  EXPECT_THAT(syncs, ElementsAre(FieldsAre(0, 0)));
  field = 0;
  MenuFrameNoInput();
  EXPECT_THAT(offsets,
              ElementsAre(FieldsAre(&MenuDisplayBuffers->packets[0]->draw, 2048, 2048, 0),
                          FieldsAre(&MenuDisplayBuffers->packets[1]->draw, 2048, 2048, 1)));
  EXPECT_THAT(swaps,
              ElementsAre(FieldsAre(&MenuDisplayBuffers, 0), FieldsAre(&MenuDisplayBuffers, 1)));
  EXPECT_EQ(MenuDisplayIndex, 0);
}

}  // namespace
}  // namespace lifted
