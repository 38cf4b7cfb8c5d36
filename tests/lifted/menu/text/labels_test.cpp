/*
 * Runs the menu's text labels through their life: a label takes a record from MenuLabelPool and a
 * slot whose update, draw and final routines go into MenuSlotTables, and RunMenuSlot then drives
 * it frame by frame. The fixture sets up the pool, the fade step and both chains before a label is
 * made. Its stub for MenuStringSpanGrouping records a drawing pass instead of emitting it, so the
 * tests compare passes, record fields, slot tables and the words left in the chains.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

using ::testing::IsEmpty;

struct Pass {
  u32 params;
  F32 x;
  F32 y;
  u8 selectors;
  F32 alpha;
};

class MenuLabelTest : public GameTest {
 protected:
  MenuLabelTest() {
    Stub(RoundUpMultiple,
         [](u32 value, u32 multiple) { return (value + multiple - 1) / multiple * multiple; });
    Stub(MenuStringSpanGrouping, [this](Ptr<MenuStringParams> params) {
      passes.push_back(
          {params.address, params->x, params->y, params->blend_selectors, params->colour[3]});
      EXPECT_EQ(params->blended, 1);
      return 0;
    });
    // The start is 3 bytes off a boundary, and 0x2010 is 8192 + 16, which leaves room to round the
    // pool up to a multiple of 16.
    EXPECT_EQ(InitMenuLabelWork(NewBytes(0x2010).As<u8>() + 3), 8192);
    MenuLabelFadeOutStep = 48.0f;
    ClippedLabelLowestLine = 380.0f;
    sub_chain = NewBytes(0x100);
    chain = NewBytes(0x200);
    MenuSubChain2Ptr = sub_chain;
    MenuChain2Ptr = chain;
  }

  Ptr<MenuLabelParams> Params(i32 slot_request = -20, float frames = 4.0f) {
    const Ptr<MenuLabelParams> params = NewBytes(48).As<MenuLabelParams>();
    params->red = 200.0f;
    params->green = 100.0f;
    params->blue = 50.0f;
    params->x = 30.0f;
    params->y = 60.0f;
    params->fade_in_frames = GuestFloat(frames);
    params->slot_request = slot_request;
    params->text = NewString("LABEL").As<u8>();
    params->font = 1;
    return params;
  }

  std::vector<Pass> passes;
  Ptr<void> sub_chain;
  Ptr<void> chain;
};

TEST_F(MenuLabelTest, ALabelFadesInAndOutOnRequestAndFreesItsSlot) {
  const Ptr<MenuLabelRecord> label = CreateMenuLabel(Params());
  ASSERT_TRUE(label);
  EXPECT_EQ(label, MenuLabelPool[0]);
  EXPECT_EQ(label.address % 16, 0u);
  EXPECT_EQ(label->slot, 20);
  EXPECT_EQ(MenuSlotTables->updates[20].Load().pc, 0x1CFF40u);
  EXPECT_EQ(MenuSlotTables->draws[20].Load().pc, 0x1D0088u);
  EXPECT_EQ(MenuSlotTables->finals[20].Load().pc, 0x1D0250u);
  RunMenuSlot(20);
  EXPECT_EQ(label->alpha, F32(32.0f));
  // 128 over 4 frames is 32 an update. The fifth update would give 160 and stops at 128.
  for (i32 i = 0; i < 4; ++i) RunMenuSlot(20);
  EXPECT_EQ(label->alpha, F32(128.0f));
  EXPECT_EQ(label->age, 5u);

  // Fading out takes 48 an update: 128 to 80, then back up by 32 to 112 once the request ends. The
  // dismissal takes it to 64, then to 16 although the flag is clear again, and the next step would
  // go below zero, which frees the record and the slot.
  MenuLeaveRequest = 5;
  RunMenuSlot(20);
  EXPECT_EQ(label->alpha, F32(80.0f));
  MenuLeaveRequest = 0;
  RunMenuSlot(20);
  EXPECT_EQ(label->alpha, F32(112.0f));  // the request gone, it comes back
  MenuFadeAllLists = 1;
  RunMenuSlot(20);
  MenuFadeAllLists = 0;  // a dismissal sticks
  RunMenuSlot(20);
  EXPECT_EQ(label->alpha, F32(16.0f));
  RunMenuSlot(20);
  EXPECT_EQ(label->in_use, 0);
  EXPECT_EQ(MenuSlotTables->draws[20].Load().pc, 0u);
}

TEST_F(MenuLabelTest, ALabelThatDoesNotFadeOutIgnoresClosingAndStaysOpaque) {
  CreateMenuLabel(Params(7, 0.0f));
  RunMenuSlot(7);
  const Ptr<MenuLabelRecord> label = MenuLabelPool[0];
  EXPECT_EQ(label->alpha, F32(128.0f));  // no fade-in time: opaque at once
  // 0x100 is not zero, but its low byte is, and the label then ignores the close request below.
  SetMenuLabelFadeOut(7, 0x100);
  CloseMenuLabel(7);
  RunMenuSlot(7);
  EXPECT_EQ(label->alpha, F32(128.0f));
  label->age = 1000000;
  RunMenuSlot(7);
  EXPECT_EQ(label->age, 1000000u);
  DestroyMenuLabel(7);
  EXPECT_EQ(label->in_use, 0);
  EXPECT_EQ(MenuSlotTables->updates[7].Load().pc, 0u);
}

TEST_F(MenuLabelTest, ALabelDrawsItsShadowThenItselfInAStretchOfTheSubChain) {
  CreateMenuLabel(Params(7));
  RunMenuSlot(7);
  EXPECT_THAT(passes, ElementsAre(FieldsAre(0x1CD1A30u, F32(31.0f), F32(61.0f), 0x42, F32(32.0f)),
                                  FieldsAre(0x1CD1A30u, F32(30.0f), F32(60.0f), 0x48, F32(32.0f))));
  // A DMA call tag with three quadwords behind it, pointing at the sub chain, which closes with a
  // return tag (0x60000000). That tag is the sub chain's first word here because the stubbed
  // passes add nothing to it.
  EXPECT_EQ(chain.As<u32>()[0], 0x50000003u);
  EXPECT_EQ(chain.As<u32>()[1], sub_chain.address);
  EXPECT_THAT(DecodeGif(chain.As<u8>() + 32, 2), ElementsAre(Writes(gs::Reg::kTest_1, 0x30000)));
  EXPECT_EQ(sub_chain.As<u32>()[0], 0x60000000u);

  passes.clear();
  HideMenuLabel(7);
  DrawMenuLabel(7);
  EXPECT_THAT(passes, IsEmpty());
  // Still the 64 bytes of the first draw, a tag and three quadwords: a hidden label adds nothing
  // to the chain.
  EXPECT_EQ(MenuChain2Ptr.Load().address, chain.address + 64);
  ShowMenuLabel(7);
  DrawMenuLabel(7);
  EXPECT_EQ(passes.size(), 2u);
}

// Each pass has its band: at y 44 the shadow's line (45) is inside and the label's is not.
TEST_F(MenuLabelTest, AClippedLabelDrawsEachPassOnlyInsideItsBand) {
  // A line exactly on a limit is out. The shadow is drawn at 369 (y 368) but not at 380, while the
  // label is drawn at 367.5 and no longer at 368.
  struct Case {
    float y;
    size_t passes;
  } cases[] = {{43.0f, 0},  {43.5f, 1},  {44.0f, 1}, {44.5f, 2},
               {367.5f, 2}, {368.0f, 1}, {379.0f, 0}};
  CreateMenuLabelC(Params(9));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    passes.clear();
    SetMenuLabelY(9, GuestFloat(c.y));
    DrawMenuLabelClipped(9);
    EXPECT_EQ(passes.size(), c.passes);
    if (c.passes == 1) EXPECT_EQ(passes[0].selectors, 0x42);  // the shadow, a line lower
    for (const Pass& pass : passes) EXPECT_EQ(pass.params, 0x1CD1A70u);
  }
  EXPECT_EQ(MenuSlotTables->draws[9].Load().pc, 0x1D0948u);
}

TEST_F(MenuLabelTest, ACloneTakesTheSourcesStateIntoANewClippedSlot) {
  CreateMenuLabel(Params(7));
  RunMenuSlot(7);
  CloseMenuLabel(7);
  EXPECT_EQ(CreateMenuLabelB(7, -30), 30);
  const Ptr<MenuLabelRecord> copy = MenuLabelPool[1];
  EXPECT_EQ(copy->slot, 30);
  EXPECT_EQ(copy->alpha, F32(32.0f));
  EXPECT_EQ(copy->closing, 1);
  EXPECT_EQ(MenuSlotTables->draws[30].Load().pc, 0x1D0948u);
  EXPECT_EQ(CreateMenuLabelB(8, -30), -1);  // no such label

  // Labels now hold slots 7 and 30. Both ends of the range count, and a range whose end lies
  // before its start finds nothing.
  EXPECT_EQ(AnyMenuLabelInRange(8, 29), 0);
  EXPECT_EQ(AnyMenuLabelInRange(30, 29), 0);
  EXPECT_EQ(AnyMenuLabelInRange(0, 7), 1);
  EXPECT_EQ(AnyMenuLabelInRange(30, 30), 1);
}

TEST_F(MenuLabelTest, TheSettersMoveTheLabelOfTheirIdAlone) {
  CreateMenuLabel(Params(7));
  CreateMenuLabel(Params(8));
  SetMenuLabelX(7, 5.0f);
  // Direction 1 lifts label 7 from 60 to 50, while 2 and 0 both lower label 8: 60 + 10 + 1 = 71.
  ShiftMenuLabel(7, 1, 10.0f);
  ShiftMenuLabel(8, 2, 10.0f);
  ShiftMenuLabel(8, 0, 1.0f);
  SetMenuLabelYB(9, 1.0f);  // no such label
  EXPECT_EQ(MenuLabelPool[0]->x, F32(5.0f));
  EXPECT_EQ(MenuLabelPool[0]->y, F32(50.0f));
  EXPECT_EQ(MenuLabelPool[1]->y, F32(71.0f));
  SetMenuLabelYB(8, 2.0f);
  EXPECT_EQ(MenuLabelPool[1]->y, F32(2.0f));
}

// The game stores the routines at slot -1, in front of each table, or takes a record past the
// pool.
TEST_F(MenuLabelTest, NoLabelIsMadeWithoutAFreeSlotOrAFreeRecord) {
  MenuSlotTables->draws[5] = MenuSlotRoutine(0x1234);
  EXPECT_FALSE(CreateMenuLabel(Params(5)));
  EXPECT_FALSE(CreateMenuLabelC(Params(5)));
  EXPECT_EQ(MenuSlotTables->updates[511].Load().pc, 0u);
  EXPECT_EQ(MenuSlotTables->draws[511].Load().pc, 0u);
  EXPECT_EQ(MenuLabelPool[0]->in_use, 0);

  // Slot 6 is free, yet it must stay empty: without a record no routine may be stored.
  for (i32 i = 0; i < kMenuLabels; ++i) MenuLabelPool[i]->in_use = 1;
  EXPECT_FALSE(CreateMenuLabel(Params(6)));
  EXPECT_EQ(MenuSlotTables->draws[6].Load().pc, 0u);
}

}  // namespace
}  // namespace lifted
