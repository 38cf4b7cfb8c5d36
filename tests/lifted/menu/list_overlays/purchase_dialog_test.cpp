// A purchase on the shop's list screen from its question to the dialog's freed slot, with the
// screen's caption line beside it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/library/soft_float/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

using ::testing::Each;
using ::testing::SizeIs;

// The button masks sit in the upper 16 bits of the input word: right is 0x0020 shifted up by 16,
// confirm is 0x2000 shifted likewise.
constexpr u64 kRight = 0x00200000, kLeft = 0x00800000;
constexpr u64 kConfirm = 0x20000000, kCancel = 0x40000000;
constexpr i32 kCategory = 3, kItem = 9, kPrice = 1500;

// Sets up one item on sale and a player who can pay for it, then runs the dialog, its cursor, the
// caption line and the purchase for real. Each frame goes through the menu slot passes, so the
// slot order decides which of them moves first.
class PurchaseDialogTest : public GameTest, public MenuFrames<PurchaseDialogTest> {
 protected:
  PurchaseDialogTest() : MenuFrames({.passes = kMenuSlotPasses}) {
    ChoiceDialogPointer = New<ChoiceDialogRecord>();
    ChoiceCursorPointer = New<ChoiceCursorRecord>();
    CaptionLinePointer = New<CaptionLineRecord>();
    ScreenQItemWorkPtr = New<ScreenQItemWork>();
    ItemFlagTable1 = New<u8>(1024);
    ItemFlagTable2 = New<u8>(1024);
    ItemFlagTable0 = New<u8>(1024);
    const Ptr<CaptionTextBlock> caption = New<CaptionTextBlock>();
    // The price that the purchase takes off the credits is planted here, in the block of the next
    // caption.
    caption->value = kPrice;
    NextCaptionTable[kCategory] = caption;
    CurrentCaptionTable[kCategory] = New<CaptionTextBlock>();
    ScreenQItemWorkPtr.Load()->category = kCategory;
    SelectedItemIndex = kItem;
    PlayerProfiles[0]->credits = 20000;
    // The flag tables hold 64 items to a category, so item 9 of category 3 is at 64 * 3 + 9 = 201.
    // Buying turns this 2 into a 1.
    ItemFlagTable0.Load()[64 * kCategory + kItem] = 2;
    PlantFloats(&ChoiceCursorPulseStep, {8, 8, 16});
    PlantFloats(&CaptionFadeOutStep, {16, 16, 16});

    const Ptr<ChoiceDialogArgs> args =
        ScreenQItemWorkPtr.Load()->dialog_args.As<ChoiceDialogArgs>();
    PlantFloats(args->outer, {124, 180, 516, 268});
    PlantFloats(args->inner, {132, 188, 508, 260});
    // Both choices share one top edge, so they stand side by side and the test moves between them
    // with right and left.
    args->first_choice_top = 230.0f;
    args->second_choice_top = 230.0f;
    args->style = 2;
    sounds = &Stub(PlaySoundEffect);
    StubAllBut(OpenChoiceDialog, ChoiceDialogFrame, ReleaseDialogSlot, CreateChoiceCursor,
               ChoiceCursorUpdate, ChoiceCursorFinish, CommitChoiceCursor, FloatToUInt,
               FindFreeMenuSlot, RunMenuSlotUpdates, RunMenuSlotFinals, ApplyItemPurchase,
               OpenCaptionLine, CaptionLineUpdate, CaptionLineFinish);
  }

  // As the screen asks: the question, then the purchase as what its answer does.
  void Ask() {
    OpenChoiceDialog.From(0x262884, ScreenQItemWorkPtr.Load()->dialog_args.As<ChoiceDialogArgs>());
    // The routine runs only if the first choice is confirmed. Cancelling or confirming the second
    // choice closes the dialog without calling it.
    MenuDialogRoutine = Fn<void()>(ApplyItemPurchase);
  }

  i32 Owned() { return ItemFlagTable1.Load()[64 * kCategory + kItem]; }

  const Calls<i32, i32>* sounds = nullptr;
};

TEST_F(PurchaseDialogTest, ConfirmingTheFirstChoiceBuysAndTheDialogClosesSixteenFramesLater) {
  OpenCaptionLine(kCategory, 212, 40.0f, 90.0f);
  Ask();
  Frame();  // The dialog makes its widgets and its cursor.
  EXPECT_EQ(MenuDialogOpen, 1);
  EXPECT_EQ(MenuSlotTables->updates[464].Load(), ChoiceCursorUpdate);
  // The caption line's slot comes first: it still moved in the frame the dialog came up.
  EXPECT_FLOAT_EQ(HostFloat(CaptionLinePointer.Load()->incoming_alpha), 16);

  Frame(kRight);
  EXPECT_EQ(DialogChoice, 1);
  EXPECT_FLOAT_EQ(HostFloat(CaptionLinePointer.Load()->incoming_alpha), 16);  // Held.
  Frame(kLeft);
  EXPECT_EQ(DialogChoice, 0);
  // Both cursor moves must have made this sound and nothing else may have sounded, so the check
  // has to come before the confirm.
  EXPECT_THAT(*sounds, Each(FieldsAre(1001, 127)));
  EXPECT_EQ(PlayerProfiles[0]->credits, 20000);

  Frame(kConfirm);
  EXPECT_EQ(sounds->back(), std::make_tuple(1002, 127));
  EXPECT_EQ(DialogChoiceResult, 0);
  // The purchase is applied in the very frame of the confirm, while the dialog is still up: 20000
  // - 1500 leaves 18500.
  EXPECT_EQ(PlayerProfiles[0]->credits, 20000 - kPrice);
  EXPECT_EQ(Owned(), 1);
  EXPECT_EQ(ItemFlagTable0.Load()[64 * kCategory + kItem], 1);
  EXPECT_EQ(MenuLeaveRequest, 5);
  EXPECT_EQ(MenuUnk4685C4, 7);
  EXPECT_EQ(MenuFrameReport, 1);

  // The confirming frame counts as the first of the sixteen. After 14 more the dialog still holds
  // its slot, and the one after that frees it.
  for (i32 i = 0; i < 14; ++i) Frame();
  EXPECT_EQ(MenuSlotTables->updates[460].Load(), ChoiceDialogFrame);
  EXPECT_EQ(MenuSlotTables->updates[464].Load(), nullptr);  // The cursor has faded out.
  Frame();
  EXPECT_EQ(MenuDialogOpen, 0);
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(MenuSlotTables->updates[460].Load(), nullptr);
  EXPECT_EQ(MenuSlotTables->finals[460].Load(), nullptr);
  EXPECT_EQ(MenuSlotTables->draws[212].Load(), nullptr);  // The caption line has left.
  // Read again after the close, because the dialog kept running for 15 frames after the answer and
  // must not charge a second time.
  EXPECT_EQ(PlayerProfiles[0]->credits, 20000 - kPrice);  // Bought once.
}

TEST_F(PurchaseDialogTest, CancellingOrChoosingNoBuysNothing) {
  // Two ways to say no: the cancel button at once, or a move to the second choice and then
  // confirm. Both must give result 1 and the same sound.
  for (const u64 answer : {kCancel, kRight}) {
    Ask();
    Frame();
    if (answer == kRight) Frame(kRight);
    Frame(answer == kRight ? kConfirm : kCancel);
    EXPECT_EQ(sounds->back(), std::make_tuple(1003, 127));
    EXPECT_EQ(DialogChoiceResult, 1);
    // The dialog has to finish closing here, since the second pass of the loop opens it again and
    // needs slot 460 free.
    for (i32 i = 0; i < 15; ++i) Frame();
    EXPECT_EQ(MenuSlotTables->updates[460].Load(), nullptr);
  }
  EXPECT_EQ(PlayerProfiles[0]->credits, 20000);
  EXPECT_EQ(Owned(), 0);
  // A purchase sets this to 5, so 0 shows that the screen has not been told to leave.
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(ScreenQItemWorkPtr.Load()->leave_requested, 0);
}

}  // namespace
}  // namespace lifted
