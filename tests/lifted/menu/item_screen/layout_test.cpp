// Work area slot 4 as the item screen's openers lay it out.
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// The offsets follow from the sizes the placers answer: 0x2240 + 128 is 0x22C0, and 0x23D0 + 1648
// is 0x2A40. A changed size moves the records behind it.
TEST_F(GameTest, SlotFourPlacesEachRecordAfterTheLastOnesReportedSize) {
  Stub(InitGarageTextWork, [](Ptr<void>) { return 736; });
  const u32 start = 0x200000;
  MenuWorkAreaTable[4] = Ptr<u8>(start + 4);  // Raised to the next multiple of 16 first.
  const i32 result = LayoutWorkAreaSlot4(0);
  const u32 base = start + 16;
  // The table entry itself is rewritten with the aligned address, 0x200004 becoming 0x200010, so
  // later readers of the slot find the record's true start.
  EXPECT_EQ(MenuWorkAreaTable[4].Load().address, base);
  EXPECT_EQ(ScreenNWorkRecordPtr.Load().address, base);
  EXPECT_EQ(MenuTextViewRecordPtr.Load().address, base + 0x2240);
  EXPECT_EQ(StatPanelRecordPtr.Load().address, base + 0x22C0);
  EXPECT_EQ(MenuModelViewRecordPtr.Load().address, base + 0x23D0);
  EXPECT_EQ(DialogBufferFirstHalf.Load().address, base + 0x2A40);
  EXPECT_EQ(result, 0x90000);
}

TEST_F(GameTest, SlotFourMovesTheWholeLayoutByItsOffset) {
  Stub(InitGarageTextWork, [](Ptr<void>) { return 736; });
  MenuWorkAreaTable[4] = Ptr<u8>(0x200000);
  // 0x200000 + 0x80001 is 0x280001, which rises to 0x280010; the distances inside the layout stay
  // the same.
  LayoutWorkAreaSlot4(0x80001);  // Aligned up as well.
  EXPECT_EQ(ScreenNWorkRecordPtr.Load().address, 0x280010u);
  EXPECT_EQ(MenuModelViewRecordPtr.Load().address, 0x280010u + 0x23D0);
}

TEST_F(GameTest, TheViewPlacersAlignTheirAddressAndAnswerTheirSize) {
  // The 15 bytes skipped to reach 0x300010 are not in the answer. An address already on a multiple
  // of 16, like the last one here, is kept.
  EXPECT_EQ(InitDialogWorkA(Ptr<void>(0x300001)), 128);
  EXPECT_EQ(MenuTextViewRecordPtr.Load().address, 0x300010u);
  EXPECT_EQ(InitDialogWorkB(Ptr<void>(0x300011)), 128);
  EXPECT_EQ(StatPanelRecordPtr.Load().address, 0x300020u);
  EXPECT_EQ(InitDialogWorkC(Ptr<void>(0x300020)), 1648);
  EXPECT_EQ(MenuModelViewRecordPtr.Load().address, 0x300020u);
}

}  // namespace
}  // namespace lifted
