/*
 * Runs the shop list's credits readout, caption line and caption value through their slots, from
 * opening to the freed slot. Each keeps two copies of its text, one at rest and one coming in, and
 * its update moves their alphas while its draw routine hands every visible copy to the string
 * drawer twice, as shadow and as text. The string drawer is a stub that notes what the record
 * holds at each call, so tests compare positions, alphas and strings instead of pixels. The
 * records and step constants must be planted before an opener or a frame runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

using ::testing::IsEmpty;

// What the string drawer found in the record at each call.
struct Drawn {
  float x, y, alpha;
  // The low byte of the blend word: 0x42 for the shadow, which is drawn first and one pixel right
  // and down, and 0x48 for the text over it.
  u8 selectors;
  std::string text;
  bool operator==(const Drawn&) const = default;
};
// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. The
// selectors are widened to int so that they print as a number and not as a character.
void PrintTo(const Drawn& d, std::ostream* out) {
  *out << "{" << d.x << ", " << d.y << ", " << d.alpha << ", " << int{d.selectors} << ", \""
       << d.text << "\"}";
}

class ReadoutTest : public GameTest, public MenuFrames<ReadoutTest> {
 protected:
  ReadoutTest() : MenuFrames({.passes = kMenuSlotPasses | kSlotDrawsPass}) {
    ProfileValueReadoutPointer = New<ProfileValueReadoutRecord>();
    CaptionLinePointer = New<CaptionLineRecord>();
    CaptionValueReadoutPointer = New<CaptionValueReadoutRecord>();
    // Among these are the text's y of 90, the fade steps of 8 out and 16 in, and the right edges:
    // 600 for the resting copy and 620 for the incoming one.
    PlantFloats(&ProfileReadoutTextY, {90, 8, 4, 16, 600, 620});
    // Two sets of three, the first for the caption line and the second for the caption value: 8
    // for leaving, 32 for the old copy's fall and 16 for the new copy's rise in a cross-fade.
    PlantFloats(&CaptionFadeOutStep, {8, 32, 16, 8, 32, 16});
    PlantString(ReadoutFormat, "%d");
    Stub(MenuStringSpanGrouping, [this](Ptr<MenuStringParams> params) {
      const Ptr<OverlayText> text = params.As<OverlayText>();
      // The values are copied out at once, because the same record is altered between the shadow
      // call and the text call.
      drawn.push_back({HostFloat(text->x), HostFloat(text->y), HostFloat(text->alpha),
                       static_cast<u8>(text->blend.Load()), HostString(text->text)});
      EXPECT_EQ(text->blend_fix, 0);
      // Tests plant 0xABCDEF in the upper 24 bits, so this catches a draw that overwrites more
      // than the low byte of the blend word.
      EXPECT_EQ(text->blend.Load() >> 8, 0xABCDEFu);
      return 0;
    });
    // The game's format is planted as "%d".
    Stub(FormatString, [](Ptr<char> buffer, Ptr<char> format, VarArgs values) {
      EXPECT_EQ(HostString(format), "%d");
      PlantString(buffer, std::to_string(values.Next<i32>()));
      return 0;
    });
    // The text width is worked out for real, so the x positions expected below depend on it: 12
    // pixels a character for the strings used here.
    StubAllBut(OpenProfileValueReadout, ProfileValueReadoutUpdate, ProfileValueReadoutDraw,
               ProfileValueReadoutFinish, CloseProfileValueReadout, OpenCaptionLine,
               CaptionLineUpdate, CaptionLineDraw, CaptionLineFinish, SetCaptionLineX,
               OpenCaptionValueReadout, CaptionValueReadoutUpdate, CaptionValueReadoutDraw,
               CaptionValueReadoutFinish, SetCaptionValueReadoutX, FindFreeMenuSlot,
               RunMenuSlotUpdates, RunMenuSlotDraws, RunMenuSlotFinals, TextWidth);
  }

  // One menu frame's passes with these buttons held.
  void Frame(u16 held = 0) { MenuFrames::Frame(WithHeld(0, held)); }

  std::vector<Drawn> drawn;
};

TEST_F(ReadoutTest, TheCreditsFadeInHoldForADialogAndFadeOutOnRequest) {
  const Ptr<ProfileValueReadoutRecord> readout = ProfileValueReadoutPointer;
  readout->blend = 0xABCDEF00u;
  // A leftover count, so that the 0 expected after opening shows a reset.
  readout->frames = 9;
  OpenProfileValueReadout();
  EXPECT_EQ(MenuSlotTables->updates[216].Load(), ProfileValueReadoutUpdate);
  EXPECT_EQ(MenuSlotTables->draws[216].Load(), ProfileValueReadoutDraw);
  EXPECT_EQ(MenuSlotTables->finals[216].Load(), ProfileValueReadoutFinish);
  EXPECT_EQ(readout->slot, 216);
  EXPECT_EQ(readout->frames, 0);
  EXPECT_EQ(readout->opening, 1);
  EXPECT_EQ(readout->blend.Load(), 0xABCDEF48u);
  EXPECT_THAT(HostFloats(readout, 8), ElementsAre(0, 90, 1, 0, 210, 210, 210, 0));

  std::vector<float> incoming;
  for (i32 i = 0; i < 8; ++i) {
    Frame();
    incoming.push_back(HostFloat(readout->incoming_alpha));
  }
  // The last step lands on 128, and the copy moves over to rest.
  EXPECT_THAT(incoming, ElementsAre(16, 32, 48, 64, 80, 96, 112, 0));
  EXPECT_FLOAT_EQ(HostFloat(readout->resting_alpha), 128);
  EXPECT_EQ(readout->opening, 0);
  EXPECT_EQ(readout->frames, 8);

  // With a dialog up the frame count stays at 8, so the readout's normal update is held.
  MenuDialogOpen = 1;
  Frame();
  EXPECT_EQ(readout->frames, 8);
  EXPECT_EQ(CloseProfileValueReadout(), readout);
  // Fading out takes 8 a frame from 128, so 15 frames leave 128 - 120 = 8 and the slot is still in
  // use. The sixteenth reaches 0 and frees it.
  for (i32 i = 0; i < 15; ++i) Frame();
  EXPECT_FLOAT_EQ(HostFloat(readout->resting_alpha), 8);  // The fade-out runs under a dialog.
  EXPECT_EQ(MenuSlotTables->draws[216].Load(), ProfileValueReadoutDraw);
  Frame();
  EXPECT_EQ(readout->finished, 1);
  EXPECT_EQ(MenuSlotTables->updates[216].Load(), nullptr);
  EXPECT_EQ(MenuSlotTables->draws[216].Load(), nullptr);
  EXPECT_EQ(MenuSlotTables->finals[216].Load(), nullptr);
}

TEST_F(ReadoutTest, TheCreditsAreDrawnRightAlignedWithAShadowFromEachVisibleCopy) {
  ProfileValueReadoutPointer.Load()->blend = 0xABCDEF00u;
  OpenProfileValueReadout();
  PlayerProfiles[0]->credits = 1234;
  ProfileValueReadoutDraw(0);  // Both alphas 0: the bracket only.
  EXPECT_THAT(StubCallNames(), ElementsAre("EmitGsRegisterPacket", "EmitDmaRetTag"));
  ForgetStubCalls();

  const Ptr<ProfileValueReadoutRecord> readout = ProfileValueReadoutPointer;
  readout->resting_alpha = 128.0f;
  ProfileValueReadoutDraw(0);
  // 48 pixels wide, against the resting edge at 600.
  EXPECT_THAT(drawn,
              ElementsAre(Drawn{553, 91, 128, 0x42, "1234"}, Drawn{552, 90, 128, 0x48, "1234"}));
  EXPECT_EQ(stub_calls()[0].return_address, 0x26579Cu);
  EXPECT_EQ(stub_calls()[2].return_address, 0x26587Cu);

  drawn.clear();
  readout->resting_alpha = 0.0f;
  readout->incoming_alpha = 64.0f;
  // One character is 12 pixels wide, so against the incoming edge at 620 the text starts at 608
  // and its shadow at 609.
  PlayerProfiles[0]->credits = 7;
  ProfileValueReadoutDraw(0);
  EXPECT_THAT(drawn, ElementsAre(Drawn{609, 91, 64, 0x42, "7"}, Drawn{608, 90, 64, 0x48, "7"}));
}

TEST_F(ReadoutTest, AnOpenerFindingItsSlotTakenStoresNothing) {
  struct Case {
    std::function<void()> open;
    i32 slot;
  };
  const std::vector<Case> cases = {
      {[] { OpenProfileValueReadout(); }, 216},
      {[] { OpenCaptionLine(3, 212, 40.0f, 90.0f); }, 212},
      {[] { OpenCaptionValueReadout(3, 211, 600.0f, 90.0f); }, 211},
      {[] { OpenStatCompareMarks(222, 3); }, 222},
  };
  StatCompareMarksPointer = New<StatCompareMarksRecord>();
  for (const Case& c : cases) {
    // A draw routine already in the slot is what marks it as taken. The address only has to be
    // non-null, as no frame is run here.
    MenuSlotTables->draws[c.slot] = Fn<void(i32)>(0x100000);
    // Taken after the slot is filled, so the test's own write does not count as a difference. The
    // range spans nearly all of the game's memory, which catches a write to the record, the tables
    // or anywhere else inside it.
    const std::vector<u8> before = HostBytes(Ptr<void>(0x1000u), 0x01F00000 - 0x1000);
    c.open();
    EXPECT_TRUE(HostBytes(Ptr<void>(0x1000u), 0x01F00000 - 0x1000) == before) << c.slot;
  }
}

TEST_F(ReadoutTest, TheCaptionCrossFadesOnRequestAtTheChangingStepAndTakesTheNextBlock) {
  const Ptr<char> first = NewString("FIRST"), second = NewString("NEXT");
  CurrentCaptionTable[14] = first.As<CaptionTextBlock>();
  NextCaptionTable[14] = second.As<CaptionTextBlock>();
  StatKind14Pair[1]->value = 77;
  const Ptr<CaptionLineRecord> line = CaptionLinePointer;
  line->blend = 0xABCDEF00u;
  // Only the low half of the first argument is the kind: 0x1000E gives 0x000E, which is 14.
  OpenCaptionLine(0x1000E, 212, 40.0f, 90.0f);
  EXPECT_EQ(line->kind, 14);
  EXPECT_EQ(line->shoulders_change, 0);
  EXPECT_EQ(line->crossfading, 1);
  EXPECT_EQ(line->next_table_entry.Load().address, second.address);

  for (i32 i = 0; i < 8; ++i) Frame();  // The first fade-in: 16 a frame.
  EXPECT_EQ(line->crossfading, 0);
  EXPECT_FLOAT_EQ(HostFloat(line->current_alpha), 128);
  // When the fade-in settles, the value of the incoming entry of the pair moves over to the
  // current one.
  EXPECT_EQ(StatKind14Pair[0]->value, 77);

  Frame(0x0400);  // L1 asks nothing of kind 14.
  Frame(0x0010);  // Up asks, but the screen is not at its changing step.
  EXPECT_EQ(line->change_request, 1);
  EXPECT_EQ(line->crossfading, 0);
  // The request from the earlier frame is still waiting, so reaching step 100 is enough to start
  // the cross-fade with no button held.
  MenuScreenStep = 100;
  drawn.clear();
  Frame();
  EXPECT_EQ(line->change_request, 0);
  EXPECT_EQ(line->crossfading, 1);
  // The first step is taken in the frame that starts the cross-fade: 128 - 32 = 96 for the old
  // copy and 0 + 16 = 16 for the new one.
  EXPECT_FLOAT_EQ(HostFloat(line->current_alpha), 96);
  EXPECT_FLOAT_EQ(HostFloat(line->incoming_alpha), 16);
  EXPECT_THAT(drawn, ElementsAre(Drawn{41, 91, 96, 0x42, "FIRST"}, Drawn{40, 90, 96, 0x48, "FIRST"},
                                 Drawn{41, 91, 16, 0x42, "NEXT"}, Drawn{40, 90, 16, 0x48, "NEXT"}));

  MenuDialogOpen = 1;  // A dialog holds the cross-fade.
  // Down would normally ask for a change, but under a dialog the request is not even recorded, so
  // nothing is left to start once it closes.
  Frame(0x0040);
  EXPECT_EQ(line->change_request, 0);
  EXPECT_FLOAT_EQ(HostFloat(line->incoming_alpha), 16);
  MenuDialogOpen = 0;

  MenuLeaveRequest = 5;  // Leaving wins: both fall by 8 until both are 0.
  // The old copy has the longer way to go: 96 at 8 a frame takes 12 frames. After 11 it stands at
  // 8 and the line is still drawn, and the twelfth frees the slot.
  for (i32 i = 0; i < 11; ++i) Frame();
  EXPECT_EQ(MenuSlotTables->draws[212].Load(), CaptionLineDraw);
  Frame();
  EXPECT_EQ(line->finished, 1);
  EXPECT_EQ(MenuSlotTables->draws[212].Load(), nullptr);
}

TEST_F(ReadoutTest, ACaptionIsDrawnFromAWholeAlphaOfOneAndNotWhenHidden) {
  CurrentCaptionTable[2] = NewString("NOW").As<CaptionTextBlock>();
  NextCaptionTable[2] = NewString("THEN").As<CaptionTextBlock>();
  const Ptr<CaptionLineRecord> line = CaptionLinePointer;
  line->blend = 0xABCDEF00u;
  OpenCaptionLine(2, 212, 40.0f, 90.0f);
  // The new x holds for both copies, since a caption is left-aligned: text at 50 and shadow at 51.
  EXPECT_EQ(SetCaptionLineX(50.0f), line);
  // The alpha is cut to a whole number before the test for visibility, so 0.99 counts as 0 and
  // draws nothing while 1.0 is drawn.
  line->current_alpha = GuestFloat(0.99);
  line->incoming_alpha = 1.0f;
  CaptionLineDraw(0);
  // The incoming copy keeps its alpha of 1 but is hidden by this flag, so the second draw shows
  // the current copy alone.
  line->incoming_shown = -1;
  line->current_alpha = 2.0f;
  CaptionLineDraw(0);
  EXPECT_THAT(drawn, ElementsAre(Drawn{51, 91, 1, 0x42, "THEN"}, Drawn{50, 90, 1, 0x48, "THEN"},
                                 Drawn{51, 91, 2, 0x42, "NOW"}, Drawn{50, 90, 2, 0x48, "NOW"}));
}

TEST_F(ReadoutTest, TheCaptionsValueIsRightAlignedAndCrossFadesWithUpAndDownOnly) {
  const Ptr<CaptionTextBlock> now = New<CaptionTextBlock>(), then = New<CaptionTextBlock>();
  now->value = 250;
  then->value = 1200;
  CurrentCaptionTable[3] = now;
  NextCaptionTable[3] = then;
  const Ptr<CaptionValueReadoutRecord> readout = CaptionValueReadoutPointer;
  readout->blend = 0xABCDEF00u;
  OpenCaptionValueReadout(0x10003, 211, 600.0f, 90.0f);
  EXPECT_EQ(readout->kind, 3);
  EXPECT_FLOAT_EQ(HostFloat(readout->right_x), 600);

  Frame();
  // The current copy's alpha is still 0 after the first step, so only the next value appears: 600
  // - 4 * 12 = 552.
  EXPECT_THAT(drawn,
              ElementsAre(Drawn{553, 91, 16, 0x42, "1200"}, Drawn{552, 90, 16, 0x48, "1200"}));
  // Seven more steps of 16 make 128 and end the opening fade, so that the next cross-fade can only
  // come from a button.
  for (i32 i = 0; i < 7; ++i) Frame();
  EXPECT_EQ(readout->crossfading, 0);

  MenuScreenStep = 100;
  Frame(0x0C00);  // The shoulders do not change the value.
  EXPECT_EQ(readout->crossfading, 0);
  // The argument is the right edge and not the start of the text. Both copies end at 500, so 250
  // starts at 500 - 36 = 464 and 1200 at 500 - 48 = 452.
  EXPECT_EQ(SetCaptionValueReadoutX(500.0f), readout);
  drawn.clear();
  // The screen is already at its changing step, so the request is taken up and the first fade step
  // made within this one frame.
  Frame(0x0040);
  EXPECT_EQ(readout->crossfading, 1);
  EXPECT_THAT(drawn,
              ElementsAre(Drawn{465, 91, 96, 0x42, "250"}, Drawn{464, 90, 96, 0x48, "250"},
                          Drawn{453, 91, 16, 0x42, "1200"}, Drawn{452, 90, 16, 0x48, "1200"}));
}

}  // namespace
}  // namespace lifted
