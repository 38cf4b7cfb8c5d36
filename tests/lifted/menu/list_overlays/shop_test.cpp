/*
 * Exercises the purchase and the sale of one item against three byte tables of counts, the
 * player's credits and the rows of the shared record. Each test selects a category and an item,
 * plants the counts it needs, calls the routine and reads back what changed. A purchase takes one
 * from C and adds one to A; a sale adds one to C and takes one from A, or from B when A has none.
 * Outside the two routines and FindByteInList the game's code is stubbed, so an unexpected call
 * shows up among the stub calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/garage/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::IsEmpty;

constexpr i32 kItem = 5;

class ShopTest : public GameTest {
 protected:
  ShopTest() {
    StubAllBut(ApplyItemPurchase, ApplyItemSale, FindByteInList);
    ScreenQItemWorkPtr = New<ScreenQItemWork>();
    SharedScreenRecordPointer = New<PlayerDataRecord>();
    // Each table holds 16 categories of 64 items at one byte a count: 16 * 64 = 1024.
    ItemFlagTable1 = New<u8>(1024);
    ItemFlagTable2 = New<u8>(1024);
    ItemFlagTable0 = New<u8>(1024);
    // A price of 1000 plus the category shows whose caption block was read: category 3 costs 1003.
    for (i32 c = 0; c < 16; ++c) {
      const Ptr<CaptionTextBlock> block = New<CaptionTextBlock>();
      block->value = 1000 + c;
      NextCaptionTable[c] = block;
    }
    // -1 is the empty mark that a sale writes, so a row holds an item only where a test puts one.
    for (i32 row = 0; row < 3; ++row) {
      for (i32 c = 0; c < 15; ++c) Records()->class_file_rows[row][c] = -1;
    }
    PlayerProfiles[0]->credits = 50000;
    SelectedItemIndex = kItem;
    // 0 is the answer that lets a trade go through; 1 and 0xFF leave memory as it was.
    DialogChoiceResult = 0;
  }

  Ptr<PlayerDataRecord> Records() { return SharedScreenRecordPointer; }
  void Select(i32 category, i32 item = kItem) {
    ScreenQItemWorkPtr.Load()->category = category;
    SelectedItemIndex = item;
  }
  // Category 3, item 5 is byte 64 * 3 + 5 = 197.
  static Ptr<u8> A(i32 c, i32 i = kItem) { return ItemFlagTable1.Load() + (64 * c + i); }
  static Ptr<u8> B(i32 c, i32 i = kItem) { return ItemFlagTable2.Load() + (64 * c + i); }
  static Ptr<u8> C(i32 c, i32 i = kItem) { return ItemFlagTable0.Load() + (64 * c + i); }

  // Everything but the stack, so that a routine that writes anywhere shows it.
  static std::vector<u8> Memory() { return HostBytes(Ptr<void>(0x1000u), 0x01F00000 - 0x1000); }

  // A purchase and a sale leave the same menu state behind, so one check serves both.
  void ExpectTraded() {
    EXPECT_EQ(MenuInputPhase, 0);
    EXPECT_EQ(ScreenQItemWorkPtr.Load()->leave_requested, 1);
    EXPECT_EQ(MenuLeaveRequest, 5);
    EXPECT_EQ(MenuUnk4685C4, 7);
    EXPECT_EQ(MenuFrameReport, 1);
  }
};

TEST_F(ShopTest, APurchaseTakesThePriceAndMovesOneItemIntoTheStock) {
  Select(3);
  // Starts nonzero, so that the 0 in ExpectTraded has to be written by the purchase.
  MenuInputPhase = 2;
  *C(3) = 4;
  *A(3) = 1;
  ApplyItemPurchase();
  EXPECT_EQ(PlayerProfiles[0]->credits, 50000 - 1003);
  EXPECT_EQ(*C(3), 3);
  EXPECT_EQ(*A(3), 2);
  // Category 11 is filled along with 10, but a purchase in 3 must leave it alone.
  EXPECT_EQ(*A(11), 0);
  EXPECT_EQ(*C(11), 0);
  ExpectTraded();
  EXPECT_THAT(StubCallNames(), IsEmpty());
}

TEST_F(ShopTest, APairedPurchaseFillsBothCategoriesAndClosesTheGaragePanelsWhenAsked) {
  Select(10);
  *B(11) = 2;
  ScreenQItemWorkPtr.Load()->panel_view_shown = 1;
  ApplyItemPurchase();
  EXPECT_EQ(*A(10), 1);
  EXPECT_EQ(*C(10), 0xFF);  // Counts wrap.
  EXPECT_EQ(*C(11), 0xFF);
  // Category 11 gains two: one from C, which wraps from 0 to 0xFF, and one from B, which drops
  // from 2 to 1.
  EXPECT_EQ(*A(11), 2);
  EXPECT_EQ(*B(11), 1);
  EXPECT_THAT(
      stub_calls(),
      ElementsAre(FieldsAre(GaragePanel1RequestClose.pc, "GaragePanel1RequestClose", 0x2650A8),
                  FieldsAre(GaragePanel3RequestClose.pc, "GaragePanel3RequestClose", 0x2650B0)));
}

TEST_F(ShopTest, AnyOtherAnswerOrAnItemOutsideTheTablesWritesNothing) {
  struct Case {
    u8 choice;
    i32 category, item;
  };
  // The item needs its own range check, because a bad one can still land inside the tables:
  // category 3, item 64 is byte 256, which is item 0 of category 4, and category 14, item -1 is
  // byte 895, the last item of category 13.
  for (const Case c : {Case{1, 3, 5}, Case{0xFF, 10, 5}, Case{0, 16, 5}, Case{0, -1, 5},
                       Case{0, 3, 64}, Case{0, 14, -1}}) {
    Select(c.category, c.item);
    DialogChoiceResult = c.choice;
    // Taken after the selection and the answer are set, so that only the two routines can make a
    // difference.
    const std::vector<u8> before = Memory();
    ApplyItemPurchase();
    ApplyItemSale();
    EXPECT_TRUE(Memory() == before) << c.category << " " << c.item;
  }
  EXPECT_THAT(StubCallNames(), IsEmpty());
}

TEST_F(ShopTest, ASalePaysUpToTheLimitAndTakesBackFromTheStockFirst) {
  Select(5);
  // 9998995 plus the price of 1005 would be 10000000, one more than the limit, so the sale stops
  // at 9999999.
  PlayerProfiles[0]->credits = 10000000 - 1005;
  *A(5) = 1;
  *B(5) = 1;
  ApplyItemSale();
  EXPECT_EQ(PlayerProfiles[0]->credits, 9999999);
  EXPECT_EQ(*C(5), 1);
  EXPECT_EQ(*A(5), 0);
  EXPECT_EQ(*B(5), 1);
  ExpectTraded();

  PlayerProfiles[0]->credits = 100;
  ApplyItemSale();  // Nothing owned: the spare goes.
  EXPECT_EQ(PlayerProfiles[0]->credits, 1105);
  EXPECT_EQ(*B(5), 0);
  ApplyItemSale();  // Nothing left: only the shop's count rises.
  // Three sales have raised this to 3, though A and B had only two items to give.
  EXPECT_EQ(*C(5), 3);
  EXPECT_EQ(*A(5), 0);
  EXPECT_EQ(*B(5), 0);
}

TEST_F(ShopTest, ASaleInCategoryTwoClearsItsLinkedCategoriesInTheRowsThatHadIt) {
  Select(2);
  Records()->class_file_rows[1][2] = kItem;
  Records()->class_file_rows[1][9] = 7;
  Records()->class_file_rows[1][12] = 8;
  Records()->class_file_rows[1][13] = 9;
  // Row 0 has item 6 in column 2, not the item sold, so its column 9 has to survive.
  Records()->class_file_rows[0][2] = 6;
  Records()->class_file_rows[0][9] = 7;
  ApplyItemSale();
  for (const i32 c : {2, 9, 12, 13}) EXPECT_EQ(Records()->class_file_rows[1][c], -1);
  EXPECT_EQ(Records()->class_file_rows[0][2], 6);
  EXPECT_EQ(Records()->class_file_rows[0][9], 7);
}

TEST_F(ShopTest, APairedSaleClearsTheRowsThatMayNoLongerHoldTheItem) {
  // A wide item fills both categories of its row and two bytes of the records.
  Select(10, 40);
  Records()->class_file_rows[0][10] = 40;
  Records()->class_file_rows[0][11] = 40;
  Records()->unk8B60 = 3;
  Records()->unk8C00 = 4;
  // Still owned after the sale, and the next category holds another: the row keeps it.
  *A(10, 40) = 2;
  ApplyItemSale();
  // One item 40 is still counted in category 10 (2 less 1), yet the row that holds it in both
  // columns is emptied.
  EXPECT_EQ(Records()->class_file_rows[0][10], -1);
  EXPECT_EQ(Records()->class_file_rows[0][11], -1);
  EXPECT_EQ(Records()->unk8B60, 0);
  EXPECT_EQ(Records()->unk8C00, 0);

  Select(10, kItem);
  Records()->class_file_rows[2][10] = kItem;
  Records()->class_file_rows[2][11] = 3;
  *A(10) = 2;
  ApplyItemSale();
  // The count went from 2 to 1, and column 11 holds item 3, so nothing is cleared until the next
  // sale brings the count to 0.
  EXPECT_EQ(Records()->class_file_rows[2][10], kItem);
  EXPECT_EQ(Records()->class_file_rows[2][11], 3);
  ApplyItemSale();  // None left.
  EXPECT_EQ(Records()->class_file_rows[2][10], -1);

  Records()->class_file_rows[1][11] = kItem;
  *A(11) = 1;  // The sale takes the last one of the next category.
  ApplyItemSale();
  EXPECT_EQ(Records()->class_file_rows[1][11], -1);
}

TEST_F(ShopTest, ACategory14SaleTakesTheItemOutOfEachRowsSetAndItsWeightOffTheRowsTotal) {
  Select(14, 3);
  const Ptr<DialogBufferEntry> entry = NewBytes(0x200).As<DialogBufferEntry>();
  DialogBufferEntryA = entry;
  // Only kinds[4] matches item 3, so the weight has to be reached through offsets[4]: 0x100 plus
  // 0x80 is byte 0x180, which holds 6.
  for (i32 k = 0; k < 10; ++k) entry->kinds[k] = static_cast<i8>(k == 4 ? 3 : 9);
  entry->offsets[4] = 0x100;
  entry.As<u8>()[0x180] = 6;
  // Column 14 is a set of bits, not an item number. Item 3 is bit 0x08: 0x0F becomes 0x07 and 0x18
  // becomes 0x10, and those rows' totals drop from 20 to 14. Row 1 lacks the bit and keeps both
  // its set and its total.
  Records()->class_file_rows[0][14] = 0x0F;
  Records()->class_file_rows[1][14] = 0x07;
  Records()->class_file_rows[2][14] = 0x18;
  for (i32 k = 0; k < 3; ++k) Records()->halfwords[k] = 20;
  ApplyItemSale();
  EXPECT_EQ(Records()->class_file_rows[0][14], 0x07);
  EXPECT_EQ(Records()->class_file_rows[1][14], 0x07);
  EXPECT_EQ(Records()->class_file_rows[2][14], 0x10);
  EXPECT_THAT(
      std::vector<u16>({Records()->halfwords[0], Records()->halfwords[1], Records()->halfwords[2]}),
      ElementsAre(14, 20, 14));
}

}  // namespace
}  // namespace lifted
