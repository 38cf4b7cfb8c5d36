// Taking slots of the element lists.
#include <string>
#include <vector>

#include "elements_fixture.h"

namespace lifted {
namespace {

using testing::HasSubstr;

using ElementAllocation = ElementListsTest;

// Slots have to come out in address order, base + n for the nth call. The snapshot of 1024 slots
// is taken when the list is full, so a stray write into a neighbouring list would show as well.
TEST_F(ElementAllocation, EachListFillsFromItsBaseToItsOwnSizeThenGivesZeroAndWritesNothing) {
  for (i32 list = 0; list < kMenu2DLists; ++list) {
    const Ptr<Menu2DElement> base = Menu2DListBase[list];
    for (i32 n = 0; n < kListSlots[list]; ++n) {
      ASSERT_EQ(AllocMenu2DElement(list), base + n) << "list " << list << " slot " << n;
    }
    const std::vector<u8> full = HostBytes(work_area, 1024 * kMenu2DElementBytes);
    EXPECT_EQ(AllocMenu2DElement(list), Ptr<Menu2DElement>()) << "list " << list;
    EXPECT_EQ(HostBytes(work_area, 1024 * kMenu2DElementBytes), full) << "list " << list;
  }
}

TEST_F(ElementAllocation, AFreedSlotIsTakenAgainBeforeAnyHigherOneAndOnlyItsHeaderIsSet) {
  const Ptr<Menu2DElement> base = Menu2DListBase[4];
  for (i32 n = 0; n < 3; ++n) AllocMenu2DElement(4);
  // What the slot's last user left: its routines, a kind, a remove mark and its payload.
  const Ptr<Menu2DElement> freed = base + 1;
  freed->in_use = 0;
  freed->remove = 1;
  freed->visible = 0;
  freed->kind = 5;
  freed->update = Menu2DElementRoutine(0x1234);
  freed->post = Menu2DElementRoutine(0x5678);
  // The fourth word, at byte 12 of the slot, is the part of the header that allocation leaves
  // alone, so a new user may find an old value there.
  freed.As<u32>()[3] = 0xAABBCCDD;
  freed->data[0] = 0x11;
  freed->data[239] = 0x22;

  ASSERT_EQ(AllocMenu2DElement(4), freed);
  EXPECT_EQ(freed->kind, kMenu2DNoKind);
  EXPECT_EQ(freed->in_use, 1);
  EXPECT_EQ(freed->remove, 0);
  EXPECT_EQ(freed->visible, 1);
  EXPECT_EQ(freed->update.Load().pc, 0u);
  EXPECT_EQ(freed->post.Load().pc, 0u);
  EXPECT_EQ(freed.As<u32>()[3], 0xAABBCCDDu);
  EXPECT_EQ(freed->data[0], 0x11);
  EXPECT_EQ(freed->data[239], 0x22);
  // Slots 0 to 2 are all in use again, so the search goes on to slot 3.
  EXPECT_EQ(AllocMenu2DElement(4), base + 3);
}

// Slots marked 2 and -1 are both passed over, and the kind of the first stays 0, so the search
// does not reset what it skips.
TEST_F(ElementAllocation, AnyNonZeroInUseByteCountsAsTaken) {
  const Ptr<Menu2DElement> base = Menu2DListBase[1];
  base->in_use = 2;
  (base + 1)->in_use = -1;
  EXPECT_EQ(AllocMenu2DElement(1), base + 2);
  EXPECT_EQ(base->kind, 0);
}

TEST_F(ElementAllocation, AListNumberPastTheSixListsGivesZeroAndWritesNothing) {
  // The word after the base table, as if it named a list.
  const Ptr<u32> past_the_bases(0x496E18);
  *past_the_bases = work_area.address;
  const std::vector<u8> before = HostBytes(work_area, kMenu2DElementBytes);
  EXPECT_EQ(AllocMenu2DElement(6), Ptr<Menu2DElement>());
  EXPECT_EQ(AllocMenu2DElement(0xFFFFFFFF), Ptr<Menu2DElement>());
  EXPECT_EQ(HostBytes(work_area, kMenu2DElementBytes), before);
}

TEST_F(ElementAllocation, ATableWordInsideTheAllocatorThatIsNoKnownCaseStopsTheRun) {
  // The word read from the jump table picks the code to run, so an address that matches no case
  // has to stop the run instead of falling into some other case.
  Menu2DListJumpTable[2] = 0x270DA0;
  EXPECT_THAT(StopTextOf([] { AllocMenu2DElement(2); }), HasSubstr("no known case"));
}

}  // namespace
}  // namespace lifted
