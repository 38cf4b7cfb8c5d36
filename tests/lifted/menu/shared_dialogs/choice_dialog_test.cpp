/*
 * Steps the plain, bordered and long choice dialogs and the message window through their lives;
 * they share one ChoiceDialogRecord and slot 460. Opening fills the record and registers the
 * callbacks, the first Frame makes the widgets, and a later one decides, closes them and may run
 * MenuDialogRoutine; the slot is freed on the sixteenth frame counted from the decision. The
 * message window takes no decision and lasts until DestroyMessageWindow. Widgets and cursor are
 * stubbed, so tests read the record, the slot tables and the names of the stubbed calls, and set
 * DialogChoice themselves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

using ::testing::IsEmpty;

constexpr u64 kConfirm = 0x20000000, kCancel = 0x40000000;
constexpr u32 kDone = 0xF0000;

class ChoiceDialogTest : public GameTest, public MenuFrames<ChoiceDialogTest> {
 protected:
  // MenuDialogRoutine is what a deciding dialog calls back. Its stub notes the record's frame
  // count, so a test can tell when it ran as well as how often.
  ChoiceDialogTest() : MenuFrames({.passes = kMenuSlotPasses, .pads = 2}) {
    ChoiceDialogPointer = New<ChoiceDialogRecord>();
    Stub(Fn<void()>(kDone), [this] { done_runs.push_back(ChoiceDialogPointer.Load()->frames); });
    StubTheRest();
    MenuDialogRoutine = Fn<void()>(kDone);
  }

  // The inner rectangle has fractions so that truncated values can be told from kept ones, and the
  // two choices have different tops so that a mix-up would show.
  Ptr<ChoiceDialogArgs> Args(i8 style, i8 blue) {
    const Ptr<ChoiceDialogArgs> args = New<ChoiceDialogArgs>();
    PlantFloats(args->outer, {124, 180, 516, 268});
    PlantFloats(args->inner, {132.7, 188.2, 508.9, 260.5});
    PlantFloats(&args->title_x, {140, 192, 150, 212});
    args->first_choice_top = 230.0f;
    args->second_choice_top = 232.0f;
    args->style = style;
    args->blue = blue;
    args->title = Ptr<char>(0x4C0000);
    args->text = Ptr<char>(0x4C0100);
    return args;
  }

  void StubTheRest() {
    StubAllBut(OpenChoiceDialog, ChoiceDialogFrame, ReleaseDialogSlot, ReleaseDialogSlotAt1FE118,
               OpenBorderedChoiceDialog, BorderedChoiceDialogFrame, ReleaseDialogSlotAt1FD7D0,
               CloseChoiceDialogAt1FE168, OpenLongChoiceDialog, LongChoiceDialogUpdate,
               CreateMessageWindow, MessageWindowUpdate, DestroyMessageWindow,
               ReleaseDialogSlotAt1FEE78, FindFreeMenuSlot, RunMenuSlotUpdates, RunMenuSlotFinals);
  }

  Ptr<ChoiceDialogRecord> Dialog() { return ChoiceDialogPointer; }

  std::vector<u32> done_runs;
};

TEST_F(ChoiceDialogTest, OpeningFillsTheRecordAndTakesSlot460WithoutWidgets) {
  DialogChoice = 1;
  Dialog()->frames = 77;
  OpenChoiceDialog(Args(2, 0));

  EXPECT_EQ(MenuSlotTables->updates[460].Load(), ChoiceDialogFrame);
  EXPECT_EQ(MenuSlotTables->finals[460].Load(), ReleaseDialogSlot);
  EXPECT_EQ(MenuSlotTables->draws[460].Load(), nullptr);
  EXPECT_EQ(Dialog()->slot, 460);
  EXPECT_EQ(Dialog()->frames, 0u);
  EXPECT_EQ(DialogChoice, 0);
  EXPECT_EQ(DialogStyle, 2);
  EXPECT_THAT(StubCallNames(), IsEmpty());  // Nothing is made before the first frame.

  EXPECT_THAT(HostFloats(Dialog()->outer, 4), ElementsAre(124, 180, 516, 268 + 32));
  // The title strip is the top 16 rows of the inner rectangle, 188.2 to 204.2, and the body takes
  // over from there.
  EXPECT_THAT(HostFloats(Dialog()->title_strip, 4), ElementsAre(132.7f, 188.2f, 508.9f, 204.2f));
  EXPECT_THAT(HostFloats(Dialog()->body, 4), ElementsAre(132.7f, 204.2f, 508.9f, 260.5f));
  EXPECT_THAT(HostFloats(Dialog()->title_strip->colour, 4), ElementsAre(159, 68, 10, 128));
  EXPECT_THAT(HostFloats(Dialog()->body->colour, 4), ElementsAre(128, 54, 8, 128));
  EXPECT_THAT(HostFloats(Dialog()->outer->colour, 4), ElementsAre(20, 20, 20, 64));
  EXPECT_THAT(HostFloats(&Dialog()->outer->left_cap_width, 4), ElementsAre(16, 16, 5, 50));
  EXPECT_THAT(HostFloats(&Dialog()->title_strip->top_row_offset, 2), ElementsAre(0, 0));
  EXPECT_THAT(HostFloats(&Dialog()->body->top_row_offset, 2), ElementsAre(1, -1));
  EXPECT_EQ(Dialog()->body->slot_request, 463);
  EXPECT_EQ(Dialog()->body->item_word, -1);
  EXPECT_EQ(Dialog()->body->texture, 1);
  EXPECT_EQ(Dialog()->body->style, 2);
  EXPECT_EQ(Dialog()->body->extra, 0xFF);
  // The scissor holds whole pixels: 132.7 is cut to 132 and 508.9 to 508.
  EXPECT_EQ(DialogScissor->left, 132);
  EXPECT_EQ(DialogScissor->right, 508);
  EXPECT_EQ(DialogScissor->top, 188);
  EXPECT_EQ(DialogScissor->bottom, 260);

  // The buttons hang from the inner sides: the first starts 40 right of 132.7 and is 44 wide, the
  // second starts 160 left of 508.9 and is 120 wide. Each is 20 high from its own top.
  EXPECT_THAT(HostFloats(Dialog()->cursor, 16),
              ElementsAre(172.7f, 230, 216.7f, 250, 348.9f, 232, 468.9f, 252, 32, 220, 76, 240, 76,
                          220, 196, 240));
  EXPECT_EQ(Dialog()->cursor->widget, 464);
  EXPECT_EQ(Dialog()->cursor->style, 2);
  EXPECT_EQ(Dialog()->title->widget, 466);
  EXPECT_EQ(Dialog()->title->text.Load().address, 0x4C0000u);
  EXPECT_EQ(Dialog()->text->widget, 467);
  EXPECT_EQ(Dialog()->text->unk2C, 24);
}

TEST_F(ChoiceDialogTest, TheBlueSchemeAndNoCursorInStylesZeroAndOne) {
  Dialog()->extra_height = 5.0f;
  OpenChoiceDialog(Args(1, 3));
  EXPECT_THAT(HostFloats(Dialog()->title_strip->colour, 3), ElementsAre(23, 66, 109));
  EXPECT_THAT(HostFloats(Dialog()->body->colour, 3), ElementsAre(17, 52, 85));
  EXPECT_FLOAT_EQ(HostFloat(Dialog()->outer->bottom), 268);
  EXPECT_EQ(Dialog()->cursor->widget, 0);

  Dialog()->extra_height = 5.0f;
  // This second opening goes through although slot 460 still has its update: the dialog registers
  // no draw, and it is a draw entry that makes an opening find the slot taken.
  OpenChoiceDialog(Args(7, 3));  // No style: the extra height stays.
  EXPECT_FLOAT_EQ(HostFloat(Dialog()->outer->bottom), 273);
}

TEST_F(ChoiceDialogTest, ADialogsLifeFromOpeningToItsFreedSlot) {
  const auto& sounds = Stub(PlaySoundEffect);
  const auto& cursors = Stub(CreateChoiceCursor);
  StubTheRest();
  OpenChoiceDialog(Args(2, 0));

  Frame(kConfirm);  // The buttons of the first frame are not looked at.
  EXPECT_EQ(MenuDialogOpen, 1);
  // Slot 511's draw is filled while the dialog is up and emptied on the frame that decides.
  EXPECT_EQ(MenuSlotTables->draws[511].Load().pc, 0x21AA98u);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("CreateBorderedWindow", "CreateMenuWindow", "CreateMenuWindow",
                          "CreateMenuLabel", "CreateMenuTextBox", "CreateChoiceCursor"));
  const Ptr<ChoiceCursorParams> cursor = Dialog()->cursor;
  EXPECT_THAT(cursors, ElementsAre(FieldsAre(cursor)));
  ForgetStubCalls();

  for (i32 i = 0; i < 5; ++i) Frame();
  EXPECT_THAT(StubCallNames(), IsEmpty());

  MenuInputPhase = 1;
  Frame(kConfirm);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(1002, 127)));
  EXPECT_THAT(StubCallNames(),
              ElementsAre("PlaySoundEffect", "RequestWindowsClose", "CloseMenuLabel",
                          "CloseMenuTextBox", "CommitChoiceCursor", "F_000F0000"));
  // The count goes up after the decision is looked at: the creation frame and five idle ones make
  // 6, and the deciding frame has not been added yet.
  EXPECT_THAT(done_runs, ElementsAre(6u));
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(MenuSlotTables->draws[511].Load(), nullptr);

  for (i32 i = 0; i < 14; ++i) Frame(kConfirm);
  EXPECT_EQ(MenuDialogOpen, 1);
  EXPECT_EQ(MenuSlotTables->updates[460].Load(), ChoiceDialogFrame);
  EXPECT_EQ(sounds.size(), 1u);

  Frame();  // The sixteenth from the decision.
  EXPECT_EQ(MenuDialogOpen, 0);
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(MenuSlotTables->updates[460].Load(), nullptr);
  EXPECT_EQ(MenuSlotTables->finals[460].Load(), nullptr);
  EXPECT_EQ(done_runs.size(), 1u);
}

TEST_F(ChoiceDialogTest, EveryOtherDecisionSoundsAsANo) {
  const auto& sounds = Stub(PlaySoundEffect);
  StubTheRest();
  struct Case {
    u64 first, second;
    i32 choice;
  };
  // All four give 1003: a yes needs confirm on the first pad with choice 0. The second pad can
  // decide, yet its confirm sounds as a no here.
  for (const Case c : {Case{kCancel, 0, 0}, Case{0, kConfirm, 0}, Case{kConfirm, 0, 1},
                       Case{kConfirm | kCancel, 0, 1}}) {
    OpenChoiceDialog(Args(3, 0));
    Frame();
    DialogChoice = c.choice;
    Frame(c.first, c.second);
    EXPECT_EQ(Dialog()->decided, 1);
    for (i32 i = 0; i < 15; ++i) Frame();
  }
  OpenChoiceDialog(Args(2, 0));
  Frame();
  Frame(kConfirm | kCancel);  // Only the confirm bit counts for the sound.
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(1003, 127), FieldsAre(1003, 127), FieldsAre(1003, 127),
                                  FieldsAre(1003, 127), FieldsAre(1002, 127)));
}

TEST_F(ChoiceDialogTest, StyleZeroDecidesByItselfSilentlyAfter360Frames) {
  const auto& sounds = Stub(PlaySoundEffect);
  StubTheRest();
  OpenChoiceDialog(Args(0, 0));
  // The 361st frame finds 360 counted and decides; no button is pressed, and the callback still
  // runs.
  for (i32 i = 0; i < 360; ++i) Frame();
  EXPECT_EQ(Dialog()->decided, 0);
  Frame();
  EXPECT_EQ(Dialog()->decided, 1);
  EXPECT_THAT(done_runs, ElementsAre(360u));
  EXPECT_THAT(sounds, IsEmpty());

  OpenChoiceDialog(Args(1, 0));
  for (i32 i = 0; i < 400; ++i) Frame();
  EXPECT_EQ(Dialog()->decided, 0);
}

TEST_F(ChoiceDialogTest, ATakenSlotOpensNothingAndWritesNothingInFrontOfTheTables) {
  MenuSlotTables->draws[460] = Fn<void(i32)>(0x1234);
  // Index -1 into the updates is this word, so it would change if a refused opening used a failed
  // search's result as a slot.
  const Ptr<u32> before_updates = (&MenuSlotTables).As<u32>(-4);
  *before_updates = 0x5555;
  MenuSlotTables->draws[511] = Fn<void(i32)>(0x6666);  // The word in front of the finals.
  // The 9 shows that a refused opening leaves the record alone as well.
  Dialog()->style = 9;
  OpenChoiceDialog(Args(2, 0));
  OpenChoiceDialog(Args(2, 0));
  EXPECT_EQ(*before_updates, 0x5555u);
  EXPECT_EQ(MenuSlotTables->draws[511].Load().pc, 0x6666u);
  EXPECT_EQ(MenuSlotTables->updates[460].Load(), nullptr);
  EXPECT_EQ(Dialog()->style, 9);
}

TEST_F(ChoiceDialogTest, ReleasingClearsTheRecordsSlotOnlyOnceFinished) {
  Dialog()->slot = 12;
  MenuSlotTables->updates[12] = Fn<void(i32)>(0x77);
  MenuSlotTables->draws[12] = Fn<void(i32)>(0x77);
  MenuSlotTables->finals[12] = Fn<void(i32)>(0x77);
  // The argument is 3, but the record's slot 12 is the one that gets cleared, and not before
  // finished is set.
  ReleaseDialogSlotAt1FE118(3);
  EXPECT_EQ(MenuSlotTables->draws[12].Load().pc, 0x77u);
  Dialog()->finished = 1;
  ReleaseDialogSlotAt1FE118(3);
  EXPECT_EQ(MenuSlotTables->updates[12].Load(), nullptr);
  EXPECT_EQ(MenuSlotTables->draws[12].Load(), nullptr);
  EXPECT_EQ(MenuSlotTables->finals[12].Load(), nullptr);
}

// ---- The bordered dialog

TEST_F(ChoiceDialogTest, TheBorderedDialogIsAlwaysBlueAndKeepsTheReportFlag) {
  // A request left over from before would decide the new dialog by itself, so opening clears it.
  Dialog()->close_request = 1;
  OpenBorderedChoiceDialog(Args(2, 0));
  EXPECT_EQ(MenuSlotTables->updates[460].Load(), BorderedChoiceDialogFrame);
  EXPECT_EQ(MenuSlotTables->finals[460].Load(), ReleaseDialogSlotAt1FD7D0);
  EXPECT_THAT(HostFloats(Dialog()->title_strip->colour, 4), ElementsAre(23, 66, 109, 128));
  EXPECT_THAT(HostFloats(Dialog()->body->colour, 4), ElementsAre(17, 52, 85, 128));
  EXPECT_EQ(Dialog()->close_request, 0);
  EXPECT_EQ(Dialog()->accepted, 1);
  EXPECT_EQ(Dialog()->cursor->style, 2);
  EXPECT_FLOAT_EQ(HostFloat(Dialog()->outer->bottom), 300);

  // The argument that picks the colours in the plain dialog is kept as report here; accepted
  // follows the style, 1 for style 2 and 0 for style 1.
  OpenBorderedChoiceDialog(Args(1, 5));
  EXPECT_EQ(Dialog()->report, 5);
  EXPECT_EQ(Dialog()->accepted, 0);
}

TEST_F(ChoiceDialogTest, TheBorderedDialogsAnswerSoundAndWhatItLeavesOfTheInput) {
  const auto& sounds = Stub(PlaySoundEffect);
  StubTheRest();
  struct Case {
    i8 report;
    u64 first, second;
    i32 choice;
    i32 sound;
    i32 phase;  // after the finish
  };
  // With report 1 a no leaves the input phase at 2 and a yes leaves 0; with report 0 both leave 0.
  // Unlike in the plain dialog, the second pad's confirm is a yes in the first row, and a cancel
  // beats a confirm in the second.
  const Case cases[] = {
      {1, 0, kConfirm, 0, 1002, 0}, {1, kConfirm | kCancel, 0, 0, 1003, 2},
      {1, kConfirm, 0, 1, 1003, 2}, {0, kCancel, 0, 0, 1003, 0},
      {0, kConfirm, 0, 0, 1002, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.report << " " << c.first << " " << c.second);
    OpenBorderedChoiceDialog(Args(2, c.report));
    MenuInputPhase = 0;
    Frame();
    DialogChoice = c.choice;
    Frame(c.first, c.second);
    EXPECT_EQ(std::get<0>(sounds.back()), c.sound);
    for (i32 i = 0; i < 15; ++i) Frame();
    EXPECT_EQ(MenuDialogOpen, 0);
    EXPECT_EQ(MenuInputPhase, c.phase);
    EXPECT_EQ(MenuSlotTables->updates[460].Load(), nullptr);
  }
  EXPECT_THAT(done_runs, testing::SizeIs(5));
}

TEST_F(ChoiceDialogTest, ACloseRequestDecidesTheBorderedDialogOnItsNextFrame) {
  const auto& sounds = Stub(PlaySoundEffect);
  StubTheRest();
  OpenBorderedChoiceDialog(Args(1, 0));
  // The request stays in the record until a frame looks at it, and the creation frame just makes
  // the widgets. The decision it brings is silent.
  EXPECT_EQ(CloseChoiceDialogAt1FE168(), 1);
  Frame();
  EXPECT_EQ(Dialog()->decided, 0);  // Not on the creation frame.
  Frame();
  EXPECT_EQ(Dialog()->decided, 1);
  EXPECT_THAT(sounds, IsEmpty());
  EXPECT_THAT(done_runs, IsEmpty());  // Style 1 calls nobody back.

  OpenChoiceDialog(Args(1, 0));  // The plain dialog does not look at the request.
  CloseChoiceDialogAt1FE168();
  Frame();
  Frame();
  EXPECT_EQ(Dialog()->decided, 0);
}

// ---- The long dialog

class LongChoiceDialogTest : public ChoiceDialogTest {
 protected:
  // Both types view the same block, so the plain title and text are cleared before the long
  // dialog's own fields are written. A 0 in texts means that its place has no text.
  Ptr<LongChoiceDialogArgs> LongArgs(i8 style, i8 orange, std::vector<u32> texts) {
    const Ptr<LongChoiceDialogArgs> args = Args(style, 0).As<LongChoiceDialogArgs>();
    args.As<ChoiceDialogArgs>()->title = nullptr;
    args.As<ChoiceDialogArgs>()->text = nullptr;
    for (size_t i = 0; i < texts.size(); ++i)
      args->texts[static_cast<i32>(i)] = Ptr<char>(texts[i]);
    args->orange = orange;
    return args;
  }
};

TEST_F(LongChoiceDialogTest, CountsItsTextsAndStacksThem32Apart) {
  // Two of the three texts are given, and the gap stays: the third keeps widget 469 and its own
  // height, 212 + 2 * 32 = 276, instead of moving up.
  OpenLongChoiceDialog(LongArgs(1, 0, {0x4C0000, 0, 0x4C0200}));
  EXPECT_EQ(MenuSlotTables->updates[460].Load(), LongChoiceDialogUpdate);
  EXPECT_EQ(MenuSlotTables->finals[460].Load(), ReleaseDialogSlotAt1FE118);
  EXPECT_EQ(Dialog()->text_count, 2);
  EXPECT_EQ(Dialog()->title->text.Load().address, 0x4D9918u);
  EXPECT_EQ(Dialog()->text->text.Load().address, 0x4C0000u);
  EXPECT_EQ(Dialog()->second_text->widget, 0);  // Not given.
  EXPECT_EQ(Dialog()->third_text->widget, 469);
  EXPECT_EQ(Dialog()->third_text->text.Load().address, 0x4C0200u);
  EXPECT_FLOAT_EQ(HostFloat(Dialog()->third_text->y), 212 + 64);
  EXPECT_THAT(HostFloats(Dialog()->title_strip->colour, 3), ElementsAre(23, 66, 109));

  // The colour flag works the other way round from the plain dialog's: 0 gives blue and 1 orange.
  OpenLongChoiceDialog(LongArgs(1, 1, {0x4C0000, 0x4C0100}));
  EXPECT_THAT(HostFloats(Dialog()->title_strip->colour, 3), ElementsAre(159, 68, 10));
  EXPECT_FLOAT_EQ(HostFloat(Dialog()->second_text->y), 212 + 32);
}

TEST_F(LongChoiceDialogTest, MakesAndClosesOneTextBoxForEachTextAndCallsBackInEveryStyle) {
  const auto& boxes = Stub(CreateMenuTextBox);
  const auto& closed = Stub(CloseMenuTextBox);
  StubTheRest();
  OpenLongChoiceDialog(LongArgs(1, 0, {0x4C0000, 0x4C0100, 0x4C0200}));
  Frame();
  EXPECT_EQ(boxes.size(), 3u);
  const Ptr<void> third = Dialog()->third_text;
  EXPECT_EQ(std::get<0>(boxes[2]).address, third.address);
  Frame(kCancel);
  EXPECT_THAT(closed, ElementsAre(FieldsAre(467), FieldsAre(468), FieldsAre(469)));
  // Style 1 calls back here, unlike in the bordered dialog. One counted frame, the creation, comes
  // before the decision.
  EXPECT_THAT(done_runs, ElementsAre(1u));
  for (i32 i = 0; i < 15; ++i) Frame();
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(MenuSlotTables->updates[460].Load(), nullptr);

  OpenLongChoiceDialog(LongArgs(3, 0, {0x4C0000}));
  Frame();
  EXPECT_EQ(boxes.size(), 4u);
  // A close request works on the long dialog too; its single text box is the fourth made and the
  // fourth closed in this test.
  CloseChoiceDialogAt1FE168();
  Frame();
  EXPECT_EQ(Dialog()->decided, 1);
  EXPECT_EQ(closed.size(), 4u);
}

// ---- The message window

TEST_F(ChoiceDialogTest, TheMessageWindowStaysUpUntilItsOwnerDestroysIt) {
  const Ptr<MessageWindowParams> params = Args(2, 0).As<MessageWindowParams>();
  // These are the top left corners of the two buttons, from which the cursor rectangles follow:
  // the first ends at 208 + 44 = 252 across and 222 + 20 = 242 down.
  PlantFloats(params->geometry, {208, 222, 248, 222});
  CreateMessageWindow(params);
  EXPECT_EQ(MenuSlotTables->updates[460].Load(), MessageWindowUpdate);
  EXPECT_EQ(MenuSlotTables->finals[460].Load(), ReleaseDialogSlotAt1FEE78);
  EXPECT_THAT(HostFloats(Dialog()->title_strip->colour, 3), ElementsAre(23, 66, 109));
  EXPECT_FLOAT_EQ(HostFloat(Dialog()->outer->bottom), 300);
  EXPECT_THAT(HostFloats(Dialog()->cursor, 8), ElementsAre(208, 222, 252, 242, 248, 222, 368, 242));
  EXPECT_EQ(Dialog()->cursor->widget, 464);
  EXPECT_THAT(StubCallNames(), IsEmpty());

  // Neither confirm nor cancel is acted on for 400 frames, beyond the 360 after which a style 0
  // dialog decides by itself.
  for (i32 i = 0; i < 400; ++i) Frame(kConfirm | kCancel);
  EXPECT_EQ(MenuDialogOpen, 1);
  EXPECT_EQ(MenuSlotTables->draws[511].Load().pc, 0x21AA98u);
  EXPECT_THAT(StubCallNames(), ElementsAre("CreateBorderedWindow", "CreateMenuWindow",
                                           "CreateMenuWindow", "CreateMenuLabel",
                                           "CreateMenuTextBox"));  // and no cursor
  EXPECT_EQ(Dialog()->frames, 400u);
  EXPECT_EQ(MenuSlotTables->updates[460].Load(), MessageWindowUpdate);

  ForgetStubCalls();
  // Destroying skips the closing frames: the widgets are destroyed rather than asked to close, and
  // slot 460 is free as soon as the call returns.
  DestroyMessageWindow();
  EXPECT_THAT(StubCallNames(), ElementsAre("DestroyWindows", "DestroyMenuLabel",
                                           "DestroyMenuTextBox", "RemoveClippedBackdropVignette"));
  EXPECT_EQ(MenuSlotTables->updates[460].Load(), nullptr);
  EXPECT_EQ(MenuSlotTables->finals[460].Load(), nullptr);
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(MenuDialogOpen, 0);
}

}  // namespace
}  // namespace lifted
