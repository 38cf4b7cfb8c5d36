/*
 * Runs the two-button choice cursor through its slot callbacks in simulated menu frames, with the
 * routines around it stubbed. A test plants parameters, calls CreateChoiceCursor, which fills the
 * record and registers slot 464, then steps Frame with the pads' button words and reads the
 * record, the slot tables and the shared DialogChoice and DialogChoiceResult. Stubs whose calls
 * are recorded go in before StubTheRest. A commit or a leave request fades the buttons; the last
 * test has a real dialog make and commit the cursor.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/library/soft_float/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

using ::testing::IsEmpty;

constexpr u64 kRight = 0x00200000, kLeft = 0x00800000;
constexpr u64 kConfirm = 0x20000000, kCancel = 0x40000000;

class ChoiceCursorTest : public GameTest, public MenuFrames<ChoiceCursorTest> {
 protected:
  // The routines reach both records through these global pointers, so they are set before a test
  // body runs. The steps decide the alphas expected below: a pulse takes 255 to 235, a fade-out
  // 128 to 78.
  ChoiceCursorTest() : MenuFrames({.passes = kMenuSlotPasses, .pads = 2}) {
    ChoiceCursorPointer = New<ChoiceCursorRecord>();
    ChoiceDialogPointer = New<ChoiceDialogRecord>();
    PlantFloats(&ChoiceCursorPulseStep, {20, 3, 50});  // pulse, alternate fade, fade-out
  }

  // FloatToUInt gets a body that truncates, so 196.9 becomes 196. The dialog's routines stay real
  // beside the cursor's for the last test, which opens a whole dialog.
  void StubTheRest() {
    Stub(FloatToUInt, [](F32 value) { return static_cast<u32>(HostFloat(value)); });
    StubAllBut(CreateChoiceCursor, ChoiceCursorUpdate, ChoiceCursorDraw, ChoiceCursorFinish,
               CommitChoiceCursor, CommitChoiceCursorAt1FF7A0, FindFreeMenuSlot, RunMenuSlotUpdates,
               RunMenuSlotFinals, OpenChoiceDialog, ChoiceDialogFrame, ReleaseDialogSlot);
  }

  // Two screen rectangles come first, each as left, top, right, bottom, then two texture
  // rectangles in the same order; the first button spans 172 to 216 across and 230 to 250 down.
  Ptr<ChoiceCursorParams> Params(u8 kind) {
    const Ptr<ChoiceCursorParams> params = New<ChoiceCursorParams>();
    PlantFloats(params->first,
                {172, 230, 216, 250, 348, 232, 468, 252, 32, 220, 76, 240, 76, 220, 196.9, 240});
    params->unk40 = 3;
    params->widget = 464;
    params->style = kind;
    return params;
  }

  Ptr<ChoiceCursorRecord> Cursor() { return ChoiceCursorPointer; }
};

// Kind 2 starts on choice 0 and kind 3 on choice 1; the chosen button gets alpha 255, the other
// 128. DialogChoiceResult starts as the opposite of the choice.
TEST_F(ChoiceCursorTest, MadeOnTheChoiceItsKindNames) {
  StubTheRest();
  Cursor()->first->blend = 0x1122334455667700;
  Cursor()->closing = 1;
  CreateChoiceCursor(Params(2));
  EXPECT_EQ(MenuSlotTables->updates[464].Load(), ChoiceCursorUpdate);
  EXPECT_EQ(MenuSlotTables->draws[464].Load(), ChoiceCursorDraw);
  EXPECT_EQ(MenuSlotTables->finals[464].Load(), ChoiceCursorFinish);
  EXPECT_EQ(Cursor()->slot, 464);
  EXPECT_EQ(Cursor()->texture, 3);
  EXPECT_EQ(Cursor()->closing, 0);
  EXPECT_EQ(Cursor()->choice, 0);
  EXPECT_EQ(DialogChoice, 0);
  EXPECT_EQ(DialogChoiceResult, 1);
  EXPECT_THAT(HostFloats(&Cursor()->first->x0, 3), ElementsAre(172, 230, 1));
  EXPECT_THAT(HostFloats(&Cursor()->second->x1, 3), ElementsAre(468, 252, 1));
  EXPECT_EQ(Cursor()->first->u0, 32);
  EXPECT_EQ(Cursor()->first->v1, 240);
  EXPECT_EQ(Cursor()->second->u0, 76);
  EXPECT_EQ(Cursor()->second->u1, 196);  // Truncated.
  EXPECT_THAT(HostFloats(&Cursor()->first->red, 4), ElementsAre(255, 160, 144, 255));
  EXPECT_THAT(HostFloats(&Cursor()->second->red, 4), ElementsAre(48, 64, 64, 128));
  // Two bytes change and the rest of the planted word survives: the low byte goes from 00 to 48,
  // and bits 32 to 39 from 44 to 00.
  EXPECT_EQ(Cursor()->first->blend, 0x1122330055667748u);
  EXPECT_EQ(Cursor()->first->blended, 1);

  CreateChoiceCursor(Params(3));
  EXPECT_EQ(Cursor()->choice, 1);
  EXPECT_EQ(DialogChoice, 1);
  EXPECT_EQ(DialogChoiceResult, 0);
  EXPECT_THAT(HostFloats(&Cursor()->first->red, 4), ElementsAre(64, 48, 40, 128));
  EXPECT_THAT(HostFloats(&Cursor()->second->red, 4), ElementsAre(128, 180, 200, 255));
}

// A move sounds once in each pass of the frame, so three moves give the six sounds counted below.
TEST_F(ChoiceCursorTest, LeftAndRightMoveTheChoiceWithTheSoundOfBothPasses) {
  const auto& sounds = Stub(PlaySoundEffect);
  StubTheRest();
  CreateChoiceCursor(Params(2));
  Frame();
  Frame(kRight);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(1001, 127), FieldsAre(1001, 127)));
  EXPECT_EQ(Cursor()->choice, 1);
  EXPECT_EQ(DialogChoice, 1);
  EXPECT_THAT(HostFloats(&Cursor()->second->red, 4), ElementsAre(128, 180, 200, 255));

  Frame(kRight | kLeft);  // Left wins.
  EXPECT_EQ(Cursor()->choice, 0);
  Frame(kRight | kCancel);  // Not on a pad that also cancels...
  EXPECT_EQ(Cursor()->choice, 0);
  Frame(kCancel, kRight);  // ...but on the other one.
  EXPECT_EQ(Cursor()->choice, 1);
  EXPECT_EQ(sounds.size(), 6u);

  Frame(kConfirm | kLeft);  // A confirm holds the choice once the cursor has aged.
  EXPECT_EQ(Cursor()->choice, 1);
  EXPECT_EQ(sounds.size(), 6u);
}

// The first pad confirms while the second moves right: the confirm is noted, but the cursor is too
// young for it to block the move.
TEST_F(ChoiceCursorTest, AConfirmOnTheFirstFrameDoesNotHoldTheChoice) {
  Stub(PlaySoundEffect);
  StubTheRest();
  CreateChoiceCursor(Params(2));
  Frame(kConfirm, kRight);
  EXPECT_EQ(Cursor()->choice, 1);
  EXPECT_EQ(Cursor()->confirmed, 1);
}

// The first frame clamps 275 to 255 and reverses. Eight steps of 20 then lead to 95, which is
// clamped to 96, and the next frame climbs to 116. The button not chosen keeps 128.
TEST_F(ChoiceCursorTest, TheChosenButtonPulsesBetween96And255) {
  StubTheRest();
  CreateChoiceCursor(Params(2));
  std::vector<float> alphas;
  for (i32 i = 0; i < 10; ++i) {
    Frame();
    alphas.push_back(HostFloat(Cursor()->first->alpha));
  }
  // Rising from 255 it stops at once and turns.
  EXPECT_THAT(alphas, ElementsAre(255, 235, 215, 195, 175, 155, 135, 115, 96, 116));
  EXPECT_FLOAT_EQ(HostFloat(Cursor()->second->alpha), 128);
}

TEST_F(ChoiceCursorTest, TheCommitAnswersThenBothButtonsFadeAndTheSlotIsFreed) {
  StubTheRest();
  struct Case {
    u64 first, second;
    i8 choice;
    u8 answer;
  };
  // The answer is 0 for choice 0 with no cancel, and there it overwrites the 1 that creation left.
  // The last case shows a cancel on the second pad beating a confirm on the first.
  for (const Case c : {Case{0, 0, 0, 0}, Case{0, 0, 1, 1}, Case{kCancel, 0, 0, 1},
                       Case{kConfirm, kCancel, 0, 1}}) {
    CreateChoiceCursor(Params(2));
    Cursor()->choice = c.choice;
    MenuInputBlock[0]->all = c.first;
    MenuInputBlock[1]->all = c.second;
    EXPECT_EQ(CommitChoiceCursorAt1FF7A0(), 1);
    EXPECT_EQ(DialogChoiceResult, c.answer);
    EXPECT_EQ(Cursor()->closing, 1);
    Frame();  // 255 and 128 fall by 50
    Frame();
    EXPECT_EQ(MenuSlotTables->updates[464].Load(), ChoiceCursorUpdate);
    Frame();  // 28 reaches 0
    EXPECT_EQ(MenuSlotTables->updates[464].Load(), nullptr);
    EXPECT_EQ(MenuSlotTables->draws[464].Load(), nullptr);
    EXPECT_FLOAT_EQ(HostFloat(Cursor()->second->alpha), 0);
    EXPECT_FLOAT_EQ(HostFloat(Cursor()->first->alpha), 105);
  }
}

TEST_F(ChoiceCursorTest, ALeaveRequestFadesTheCursorWithoutACommit) {
  StubTheRest();
  CreateChoiceCursor(Params(3));
  MenuLeaveRequest = 1;
  Frame();
  EXPECT_FLOAT_EQ(HostFloat(Cursor()->first->alpha), 78);
  MenuLeaveRequest = 0;
  // Without the request the pulse resumes, still rising: the chosen button fell from 255 to 205
  // and now gains 20.
  Frame();
  EXPECT_FLOAT_EQ(HostFloat(Cursor()->first->alpha), 78);  // The dim one stays lowered.
  EXPECT_FLOAT_EQ(HostFloat(Cursor()->second->alpha), 225);
}

TEST_F(ChoiceCursorTest, ATakenSlotRegistersNothingInFrontOfTheTables) {
  StubTheRest();
  // A draw entry marks slot 464 as taken. With no slot to be had, an index of -1 would hit the
  // word before the updates, or draws[511] before the finals.
  MenuSlotTables->draws[464] = Fn<void(i32)>(0x1234);
  MenuSlotTables->draws[511] = Fn<void(i32)>(0x6666);
  const Ptr<u32> before_updates = (&MenuSlotTables).As<u32>(-4);
  CreateChoiceCursor(Params(2));
  EXPECT_EQ(*before_updates, 0u);
  EXPECT_EQ(MenuSlotTables->draws[511].Load().pc, 0x6666u);
  Cursor()->finished = 1;
  ChoiceCursorFinish(0);
  EXPECT_EQ(MenuSlotTables->draws[511].Load().pc, 0x6666u);
  EXPECT_EQ(MenuSlotTables->draws[464].Load().pc, 0x1234u);
}

TEST_F(ChoiceCursorTest, TheDrawSendsBothButtonsInASubChainCall) {
  const auto& registers = Stub(EmitGsRegisterPacket);
  const auto& sprites = Stub(EmitSpritePacket);
  StubTheRest();
  Cursor()->texture = 3;
  ChoiceCursorDraw(464);
  EXPECT_THAT(registers, ElementsAre(FieldsAre(0x47u, 0x30000u, 5u, 1u)));
  const Ptr<MenuSpriteRecord> first = Cursor()->first;
  const Ptr<MenuSpriteRecord> second = Cursor()->second;
  EXPECT_THAT(sprites, ElementsAre(FieldsAre(3, first, 1u), FieldsAre(3, second, 1u)));
  EXPECT_THAT(StubCallNames(), ElementsAre("EmitGsRegisterPacket", "EmitSpritePacket",
                                           "EmitSpritePacket", "EmitDmaRetTag"));
}

TEST_F(ChoiceCursorTest, ADialogWithTwoChoicesMovesConfirmsAndAnswers) {
  const auto& sounds = Stub(PlaySoundEffect);
  StubTheRest();
  const Ptr<ChoiceDialogArgs> args = New<ChoiceDialogArgs>();
  PlantFloats(args->outer, {124, 180, 516, 268, 132, 188, 508, 260});
  args->first_choice_top = 230.0f;
  args->second_choice_top = 230.0f;
  args->style = 2;
  // Opening only registers the dialog in slot 460; its first frame makes the cursor, which is why
  // a plain Frame precedes the first press.
  OpenChoiceDialog(args);
  Frame();
  EXPECT_EQ(MenuSlotTables->updates[464].Load(), ChoiceCursorUpdate);
  Frame(kRight);
  EXPECT_EQ(DialogChoice, 1);
  Frame(kConfirm);
  EXPECT_EQ(DialogChoiceResult, 1);
  EXPECT_THAT(sounds,
              ElementsAre(FieldsAre(1001, 127), FieldsAre(1001, 127), FieldsAre(1003, 127)));
  for (i32 i = 0; i < 15; ++i) Frame();
  EXPECT_EQ(MenuDialogOpen, 0);
  EXPECT_EQ(MenuSlotTables->updates[460].Load(), nullptr);
  EXPECT_EQ(MenuSlotTables->updates[464].Load(), nullptr);
}

}  // namespace
}  // namespace lifted
