/*
 * Drives a notice dialog from its opening to the release of menu slot 460, with the outside calls
 * it makes answered by stubs. Open fills an argument block and passes it to OpenNoticeDialog,
 * which puts NoticeDialogUpdate in the slot; each Frame then runs the slot passes with the given
 * buttons. Open has to come first, since without it the slot holds no routine to run. The tests
 * read the outcome from the shared dialog record, the slot tables and the log of stubbed calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

using ::testing::IsEmpty;

constexpr u64 kConfirm = 0x20000000, kCancel = 0x40000000;
// Stands for the caller's routine that runs as the dialog closes. It is a bare address with a stub
// behind it, so the call log names it F_000F0000.
constexpr u32 kDone = 0xF0000;
// The addresses lie 76 bytes apart (0x4749A0 - 0x474954 = 0x4C). No characters are planted there,
// because the tests compare addresses and the text routines are stubbed.
constexpr u32 kFirstText = 0x474954, kSecondText = 0x4749A0, kThirdText = 0x4749EC;

class NoticeDialogTest : public GameTest, public MenuFrames<NoticeDialogTest> {
 protected:
  // Two pads are driven, so Frame's second argument can show that the other player's buttons have
  // no effect.
  NoticeDialogTest() : MenuFrames({.passes = kMenuSlotPasses, .pads = 2}) {
    ChoiceDialogPointer = New<ChoiceDialogRecord>();
    // Noting the frame count at each run tells both how often the routine ran and how many frames
    // had passed by then.
    Stub(Fn<void()>(kDone), [this] { done_runs_.push_back(Dialog()->frames); });
    // A fixed, unusual x makes it visible which text takes its position from this call: 262.5
    // turns up in the first text's block.
    Stub(CenteredTextX, [](Ptr<char>, Ptr<F32> x) {
      *x = 262.5f;
      return 0;
    });
    // The routines listed run for real. Slot search, update pass and final pass must be among
    // them, or the dialog would neither take its slot nor live through its frames.
    StubAllBut(OpenNoticeDialog, NoticeDialogUpdate, ReleaseDialogSlotAt1FE8D0,
               CloseChoiceDialogAt1FE168, FindFreeMenuSlot, RunMenuSlotUpdates, RunMenuSlotFinals);
    MenuDialogRoutine = Fn<void()>(kDone);
  }

  // Screen F's notice, with the texts given.
  void Open(u32 first, u32 second = 0, u32 third = 0) {
    const Ptr<NoticeDialogArgs> args = New<NoticeDialogArgs>();
    PlantFloats(args->frame, {152, 84, 488, 352});
    args->texts[0] = Ptr<char>(first);
    args->texts[1] = Ptr<char>(second);
    args->texts[2] = Ptr<char>(third);
    // An arbitrary marker that the opening has to carry over into the record's unk300.
    args->unk28 = 0xABCD;
    OpenNoticeDialog.From(0x2213D4, args);
  }

  // Gives the return addresses in call order. They tell apart several calls of the same routine,
  // such as the three CreateMenuTextBox calls, which the names alone cannot.
  std::vector<u32> Returns() const {
    std::vector<u32> returns;
    for (const StubCall& call : stub_calls()) returns.push_back(call.return_address);
    return returns;
  }

  Ptr<ChoiceDialogRecord> Dialog() { return ChoiceDialogPointer; }

  // One entry per run of the closing routine, holding the dialog's frame count at that moment.
  std::vector<u32> done_runs_;
};

TEST_F(NoticeDialogTest, OpeningLaysOutScreenFsNoticeAndTakesSlot460WithoutWidgets) {
  // Left over from an earlier dialog, as it were: the zeros expected below prove that opening
  // resets these fields.
  Dialog()->frames = 5, Dialog()->decided = 1, Dialog()->close_request = 1;
  Open(kFirstText);
  EXPECT_EQ(MenuSlotTables->updates[460].Load(), NoticeDialogUpdate);
  EXPECT_EQ(MenuSlotTables->finals[460].Load(), ReleaseDialogSlotAt1FE8D0);
  EXPECT_EQ(MenuSlotTables->draws[460].Load(), nullptr);
  EXPECT_EQ(Dialog()->slot, 460);
  EXPECT_EQ(Dialog()->frames, 0u);
  EXPECT_EQ(Dialog()->decided, 0);
  EXPECT_EQ(Dialog()->close_request, 0);
  EXPECT_EQ(Dialog()->text_count, 1);
  EXPECT_EQ(Dialog()->unk300, 0xABCDu);
  EXPECT_THAT(StubCallNames(), ElementsAre("CenteredTextX"));
  EXPECT_EQ(stub_calls()[0].return_address, 0x1FE548u);

  // The inner boxes follow from the outer one, inset by 20 across and 12 down: 152 + 20 = 172, 84
  // + 12 = 96, 488 - 20 = 468, 352 - 12 = 340. The title strip takes the top 16, the footer the
  // bottom 32, and the body what lies between, 112 to 308.
  EXPECT_THAT(HostFloats(Dialog()->outer, 4), ElementsAre(152, 84, 488, 352));
  EXPECT_THAT(HostFloats(Dialog()->title_strip, 4), ElementsAre(172, 96, 468, 112));
  EXPECT_THAT(HostFloats(Dialog()->body, 4), ElementsAre(172, 112, 468, 308));
  EXPECT_THAT(HostFloats(Dialog()->footer, 4), ElementsAre(172, 308, 468, 340));
  EXPECT_THAT(HostFloats(Dialog()->outer->colour, 4), ElementsAre(20, 20, 20, 64));
  EXPECT_THAT(HostFloats(Dialog()->title_strip->colour, 4), ElementsAre(5, 125, 150, 128));
  EXPECT_THAT(HostFloats(Dialog()->body->colour, 4), ElementsAre(2, 77, 99, 128));
  EXPECT_THAT(HostFloats(Dialog()->footer->colour, 4), ElementsAre(5, 125, 150, 128));
  EXPECT_THAT(HostFloats(&Dialog()->title_strip->top_row_offset, 2), ElementsAre(0, -1));
  EXPECT_THAT(HostFloats(&Dialog()->body->top_row_offset, 2), ElementsAre(2, -1));
  EXPECT_EQ(Dialog()->footer->slot_request, 464);
  EXPECT_EQ(Dialog()->footer->style, 2);

  // The ninth and tenth values are the panel's size, which must agree with its corners: 440 - 200
  // = 240 and 300 - 120 = 180.
  EXPECT_THAT(HostFloats(Dialog()->panel, 18), ElementsAre(200, 120, 440, 300, 16, 16, 0, 0, 240,
                                                           180, 5, 50, 128, 128, 128, 128, 0, 0));
  EXPECT_EQ(Dialog()->panel->slot_request, 469);
  EXPECT_EQ(Dialog()->panel->texture, 8);

  EXPECT_EQ(Dialog()->title->widget, 465);
  EXPECT_EQ(Dialog()->title->text.Load().address, 0x4D9918u);
  EXPECT_THAT(HostFloats(&Dialog()->title->x, 3), ElementsAre(180, 100, 10));
  EXPECT_EQ(Dialog()->text->widget, 466);
  // The x is the stub's answer; the y is the footer's top plus 4, 308 + 4 = 312.
  EXPECT_THAT(HostFloats(&Dialog()->text->x, 2), ElementsAre(262.5f, 312));
  EXPECT_EQ(Dialog()->text->text.Load().address, kFirstText);
  EXPECT_EQ(Dialog()->second_text->widget, 0);  // no second text: its block is left alone
}

TEST_F(NoticeDialogTest, ADialogsLifeFromOpeningToItsFreedSlot) {
  Open(kFirstText, kSecondText, kThirdText);
  // The further lines start at x 180, not at the stub's 262.5, so they are not centred as the
  // first one is.
  EXPECT_THAT(HostFloats(&Dialog()->second_text->x, 2), ElementsAre(180, 348));
  EXPECT_THAT(HostFloats(&Dialog()->third_text->x, 2), ElementsAre(180, 380));
  // Drops the calls made while opening, so that the next list holds those of the first frame
  // alone.
  ForgetStubCalls();

  Frame(kConfirm);  // the first run makes the widgets and does not look at the buttons
  EXPECT_EQ(MenuDialogOpen, 1);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("CreateBorderedWindow", "CreateMenuWindow", "CreateMenuWindow",
                          "CreateMenuWindow", "CreateAltWindow", "CreateMenuLabel",
                          "CreateMenuTextBox", "CreateMenuTextBox", "CreateMenuTextBox"));
  // Matched one to one with the names above, so a creation moved to another call site fails even
  // if the order of names stays right.
  EXPECT_EQ(Returns(), std::vector<u32>({0x1FE7E0, 0x1FE7EC, 0x1FE7F8, 0x1FE804, 0x1FE810, 0x1FE81C,
                                         0x1FE828, 0x1FE844, 0x1FE860}));
  EXPECT_EQ(MenuSlotTables->draws[511].Load(), nullptr);  // no backdrop
  ForgetStubCalls();

  for (i32 i = 0; i < 3; ++i) Frame(0, kConfirm | kCancel);  // the second pad is not looked at
  EXPECT_THAT(StubCallNames(), IsEmpty());

  // Set to a nonzero value so that the zero expected after the cancel proves the close shuts the
  // input.
  MenuInputPhase = 1;
  Frame(kCancel);
  EXPECT_THAT(StubCallNames(), ElementsAre("RequestWindowsClose", "RequestWindowsClose",
                                           "CloseMenuLabel", "CloseMenuTextBox", "CloseMenuTextBox",
                                           "CloseMenuTextBox", "F_000F0000"));
  EXPECT_EQ(Returns(), std::vector<u32>(
                           {0x1FE744, 0x1FE754, 0x1FE75C, 0x1FE764, 0x1FE780, 0x1FE79C, 0x1FE7B4}));
  // The first run and the three idle ones were counted before the closing run, which makes 4.
  EXPECT_THAT(done_runs_, ElementsAre(4u));
  EXPECT_EQ(MenuInputPhase, 0);

  // Runs two to fifteen of the close. Confirm is held to show that a closing dialog neither runs
  // its routine again nor gives up its slot early.
  for (i32 i = 0; i < 14; ++i) Frame(kConfirm);
  EXPECT_EQ(MenuDialogOpen, 1);
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(MenuSlotTables->updates[460].Load(), NoticeDialogUpdate);
  EXPECT_EQ(done_runs_.size(), 1u);

  Frame();  // the sixteenth run from the one that began the close
  EXPECT_EQ(MenuDialogOpen, 0);
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(Dialog()->finished, 1);
  EXPECT_EQ(MenuSlotTables->updates[460].Load(), nullptr);
  EXPECT_EQ(MenuSlotTables->finals[460].Load(), nullptr);
}

TEST_F(NoticeDialogTest, ACloseRequestClosesLikeAButtonAndTheLinesGoByTheirCount) {
  // Taken before the opening, these references keep collecting the arguments of every later call,
  // so they can be checked after the close.
  const auto& text_boxes = Stub(CloseMenuTextBox);
  const auto& windows = Stub(RequestWindowsClose);
  Open(kFirstText, 0, kThirdText);  // a gap: two lines counted, the second's block as it stands
  EXPECT_EQ(Dialog()->text_count, 2);
  Frame();
  const std::vector<std::string> names = StubCallNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "CreateMenuTextBox"), 2);
  Frame();
  // Called between frames with no button pressed, so the next frame can close only because of this
  // request.
  CloseChoiceDialogAt1FE168();
  Frame();
  // Windows 461 to 464 go in one call and the panel, 469, in another, because the title's label
  // (465) and the text boxes (from 466) have numbers in between.
  EXPECT_THAT(windows, ElementsAre(FieldsAre(461, 464, 1), FieldsAre(469, 469, 1)));
  // Two counted lines close boxes 466 and 467. The numbers run on from the first box and do not
  // follow which texts were given.
  EXPECT_THAT(text_boxes, ElementsAre(FieldsAre(466), FieldsAre(467)));
  EXPECT_THAT(done_runs_, ElementsAre(2u));
  Frame(kConfirm);
  EXPECT_EQ(done_runs_.size(), 1u);  // a closing dialog looks at nothing
}

TEST_F(NoticeDialogTest, ATakenSlotOpensNothingAndWritesNothingInFrontOfTheTables) {
  // A draw routine alone is enough to make the slot count as taken, even with its update entry
  // empty.
  MenuSlotTables->draws[460] = Fn<void(i32)>(0x1234);
  // This is where an update entry at index -1 would land, so the marker shows whether a failed
  // slot search was used as an index.
  const Ptr<u32> before_updates = (&MenuSlotTables).As<u32>(-4);
  *before_updates = 0x5555;
  MenuSlotTables->draws[511] = Fn<void(i32)>(0x6666);  // the word in front of the finals
  Open(kFirstText);
  Open(kFirstText);
  EXPECT_EQ(*before_updates, 0x5555u);
  EXPECT_EQ(MenuSlotTables->draws[511].Load().pc, 0x6666u);
  EXPECT_EQ(MenuSlotTables->updates[460].Load(), nullptr);
  // The record is still as New left it: a refused opening must not fill in a dialog that will
  // never run.
  EXPECT_EQ(Dialog()->text_count, 0);
  EXPECT_THAT(StubCallNames(), IsEmpty());
}

TEST_F(NoticeDialogTest, TheFrameCountStopsAtAMillionAndTheDialogStillCloses) {
  Open(kFirstText);
  Frame();
  // One below the limit: the next frame reaches 1000000 and the one after must leave it there.
  Dialog()->frames = 999999;
  Frame();
  Frame();
  EXPECT_EQ(Dialog()->frames, 1000000u);
  // Input is still taken with the count at its limit, so a dialog left open that long can be
  // closed.
  Frame(kConfirm);
  EXPECT_EQ(Dialog()->decided, 1);
}

}  // namespace
}  // namespace lifted
