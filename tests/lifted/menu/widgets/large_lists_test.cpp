/*
 * Checks a long column of marks that are switched on and off one by one. Toggling a row sets its
 * mark and asks for a common pulse restart, which the next update carries out; drawing then emits
 * the marked rows that fit the visible window. Scrolling and shifting change the row edges that
 * this window test reads. Closing fades the rows over several frames, after which the record and
 * its slot are released.
 */
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "support/game/menu_windows.h"

namespace lifted {
namespace {

class LargeListTest : public WindowTest {
 protected:
  LargeListTest() {
    Stub(RoundUpMultiple, [](u32 value, u32 multiple) {
      return value % multiple == 0 ? value : value + multiple - value % multiple;
    });
    // The pool holds three records of 0x1910 bytes, together the 0x4B30 returned.
    EXPECT_EQ(InitMenuListLargePool(NewBytes(3 * 0x1910)), 0x4B30);
    LargeListFadeStep = 48.0f;
    LargeListPulseStep = 16.0f;
    // As the screens make it: a column of 14 marks at 196..228, one every 28 lines from 48 down.
    const Ptr<MenuListLargeParams> params = NewBytes(0x40).As<MenuListLargeParams>();
    PlantFloats(params, {196, 48, 228, 80, 28});
    params->count = 14;
    // A gap row of -1 matches no row, so the spacing stays even: row 11 starts at 48 + 11 * 28 =
    // 356.
    params->first_gap_row = -1;
    params->second_gap_row = -1;
    params->slot_request = 411;
    params->layout = 1;
    CreateMenuListLarge(params);
    list_ = MenuListLargePool[0];
  }

  // Draws the list and reads each mark's top line back from the packet. A mark takes 240 bytes and
  // the chain ends with 16 more, which the loop condition leaves out: three marks give 736 bytes,
  // and an offset of 720 stops the loop.
  std::vector<u32> DrawnTops() {
    const Ptr<void> start = MenuSubChain2Ptr;
    DrawMenuListLarge(411);
    std::vector<u32> tops;
    for (i32 at = 0; at + 16 < BytesBetween(start, MenuSubChain2Ptr); at += 240) {
      const std::vector<u64> corners =
          ValuesOf(gs::Reg::kXyzf2, DecodeGif(start.As<void>(at + 32), 13));
      // Undoes the vertical offset and the scale of 8 units a line; a top at 48 is stored as
      // 0x7900 + 384.
      tops.push_back((gs::Xyzf::Decode(corners.at(0)).y - 0x7900) / 8);
    }
    return tops;
  }

  Ptr<MenuListLarge> list_;
};

TEST_F(LargeListTest, AMarkSwitchedOnShowsAtFullStrengthAndAllMarksPulseInStep) {
  EXPECT_EQ(list_->rows[11]->y0, GuestFloat(356));
  EXPECT_EQ(list_->rows[12]->y1, GuestFloat(416));
  ToggleMenuListLargeMark(411, 0);
  UpdateMenuListLarge(411);
  EXPECT_EQ(list_->rows[0]->alpha, GuestFloat(128));
  UpdateMenuListLarge(411);
  UpdateMenuListLarge(411);
  // Full strength is held for a second update, so the first fall of 16 shows only in the third.
  EXPECT_EQ(list_->rows[0]->alpha, GuestFloat(112));

  ToggleMenuListLargeMark(411, 5);  // restarts row 0's pulse with row 5's
  UpdateMenuListLarge(411);
  EXPECT_EQ(list_->rows[0]->alpha, GuestFloat(128));
  EXPECT_EQ(list_->rows[5]->alpha, GuestFloat(128));
  const double pulse[] = {128, 112, 96, 80, 64, 80};
  for (const double alpha : pulse) {
    UpdateMenuListLarge(411);
    EXPECT_EQ(list_->rows[0]->alpha, GuestFloat(alpha));
    EXPECT_EQ(list_->rows[5]->alpha, GuestFloat(alpha));
  }
  ToggleMenuListLargeMark(411, 5);
  ToggleMenuListLargeMark(411, 6);
  ToggleMenuListLargeMark(411, 6);  // on and off again: the restart stays asked for
  EXPECT_EQ(list_->marked[6], 0);
  EXPECT_EQ(list_->restart_pulse, 1);
  UpdateMenuListLarge(411);
  EXPECT_EQ(list_->rows[0]->alpha, GuestFloat(128));
  // Row 5 stood at 80 when it was unmarked, and 80 - 32 is 48.
  EXPECT_EQ(list_->rows[5]->alpha, GuestFloat(48));  // unmarked: falling by the record's step of 32
}

TEST_F(LargeListTest, OnlyMarkedRowsWhollyInsideTheWindowAreDrawn) {
  for (const i32 row : {0, 1, 2, 11, 12}) ToggleMenuListLargeMark(411, row);
  SetMenuListLargeEntryY(411, 1, 44.0f, 392.0f);
  SetMenuListLargeEntryY(411, 2, 43.9f, 80.0f);
  // Both limits count as inside: row 1 at 44..392 is drawn, row 2 at 43.9 is not, and row 12 ends
  // at 416, below the window.
  EXPECT_EQ(DrawnTops(), std::vector<u32>({48, 44, 356}));
  ScrollMenuListLarge(411, 1, 28.0f);                    // row 12 comes in, row 0 goes out
  EXPECT_EQ(DrawnTops(), std::vector<u32>({328, 356}));  // 0 at 20 and 2 at 15.9: out
  ScrollMenuListLarge(411, 2, 28.0f);
  ScrollMenuListLarge(411, 3, 28.0f);
  // The last two scrolls together move row 12 down by 28, from 356 back to 384.
  EXPECT_EQ(list_->rows[12]->y0, GuestFloat(384));
  ShiftMenuListLargeEntry(411, 12, 1, 30.0f);
  ShiftMenuListLargeEntry(411, 12, 0, 30.0f);
  // The two shifts together raise the bottom edge by 30, from 416 to 386.
  EXPECT_EQ(list_->rows[12]->y1, GuestFloat(386));
}

TEST_F(LargeListTest, AClosedListFadesEveryRowAndIsFreedWhenAllAreOut) {
  ToggleMenuListLargeMark(411, 3);
  UpdateMenuListLarge(411);
  CloseMenuListLarge(411);
  for (i32 i = 0; i < 2; ++i) RunFrame();
  // Closing uses the global step of 48, not the record's 32: 128 - 2 * 48 is 32, less than another
  // step, so the third frame ends the fade.
  EXPECT_EQ(list_->rows[3]->alpha, GuestFloat(32));
  EXPECT_EQ(list_->in_use, 1);
  RunFrame();
  EXPECT_EQ(list_->done, 1);
  EXPECT_EQ(list_->in_use, 0);
  EXPECT_FALSE(MenuSlotTables->draws[411].Load());
}

// Rows past 63 lie outside the record's arrays: the game wrote into the flags that follow them.
TEST_F(LargeListTest, ARowIndexPastTheRecordsRowsChangesNothing) {
  ToggleMenuListLargeMark(411, 64);
  SetMenuListLargeEntryY(411, 64, 1.0f, 2.0f);
  EXPECT_EQ(list_->pulse_rising[0], 0);
  // A refused toggle must not ask for a pulse restart either.
  EXPECT_EQ(list_->restart_pulse, 0);
  EXPECT_EQ(list_->marked[36], 0);
}

}  // namespace
}  // namespace lifted
