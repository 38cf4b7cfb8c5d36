// The highlight boxes of screen F's list: their creation from the executable's tables, the
// selection, the fades and zooms of each frame, the collapse that ends them, and their draw.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Each test plants a state in one shared work record, runs a real routine on it, then reads back
// the record, the menu slot tables or the captured packets. A box's state is 1 while it opens or
// stays open, -1 while it closes and 0 when idle. Creation and the selection set it, the update
// moves alpha, fade counter and zoom accordingly, and the draw skips idle boxes. The widget ends
// in two steps: an update sets the closed flag, and the finish routine then empties slot 138.
class HighlightBoxes : public GameTest {
 protected:
  HighlightBoxes() {
    HighlightBoxWorkPointer = work;
    for (i32 i = 0; i < kHighlightBoxes; ++i) {
      HighlightBoxLayout->texels[i]->Set(i, 10 + i, 20 + i, 30 + i);
      HighlightBoxLayout->rectangles[i]->Set(240, 100 + 40 * i, 399, 124 + 40 * i);
    }
    // Three different values show which constant lands in which lane: unk350 takes them in order
    // with a zero after them, while unk340 takes the first one in all four lanes.
    PlantFloats(&HighlightBoxConstants[0], {0.25, 0.5, 0.75});
    // The expected numbers below follow from these: 12 is added to the fade counter per frame, 0.1
    // is the ordinary zoom step and 0.2 the faster step of the collapse.
    PlantFloats(&HighlightFadeStep, {12.0, 0.1, 1.0, 0.0, 0.0, 0.2});
    StubAllBut(CreateHighlightBoxes, UpdateHighlightBoxes, DrawHighlightBoxes, FinishHighlightBoxes,
               SyncHighlightSelection, FindFreeMenuSlot);
  }
  static Ptr<MenuSpriteRecord> Box(i32 i) { return &HighlightBoxWorkPointer.Load()->boxes[i]; }
  static std::vector<float> Corners(i32 i) {
    return {HostFloat(Box(i)->x0), HostFloat(Box(i)->y0), HostFloat(Box(i)->x1),
            HostFloat(Box(i)->y1)};
  }
  Ptr<HighlightBoxWork> work = New<HighlightBoxWork>();
};

TEST_F(HighlightBoxes, CreationTakesSlot138AndOpensTheBoxUnderTheCursor) {
  MenuUnk4685CC = 2;
  // Leftovers of an earlier widget, which creation has to clear. A closed flag left at 1 would let
  // the finish routine free the new slot at once, and box 2 would start its fade from 50.
  work->closed = 1;
  work->fade[2] = 50.0f;
  EXPECT_EQ(CreateHighlightBoxes(), 0);
  EXPECT_EQ(MenuSlotTables->updates[138].Load().pc, 0x222DE8u);
  EXPECT_EQ(MenuSlotTables->draws[138].Load().pc, 0x223190u);
  EXPECT_EQ(MenuSlotTables->finals[138].Load().pc, 0x2232E8u);
  EXPECT_EQ(work->slot, 138);
  EXPECT_EQ(work->closed, 0);
  EXPECT_EQ(work->unk360, 1);
  for (i32 i = 0; i < kHighlightBoxes; ++i) {
    EXPECT_EQ(work->state[i], i == 2 ? 1 : 0) << i;
    EXPECT_EQ(HostFloat(work->fade[i]), 0.0f) << i;
    EXPECT_EQ(Box(i)->u0, i);
    EXPECT_EQ(Box(i)->v1, 30 + i);
    EXPECT_EQ(Corners(i), (std::vector<float>{240.0f, 100.0f + 40.0f * float(i), 399.0f,
                                              124.0f + 40.0f * float(i)}));
    // The full rectangle keeps the unscaled corners that the zoom works from; w is the bottom
    // edge, 204 for box 2.
    EXPECT_EQ(work->full[i]->w, 124 + 40 * i);
    EXPECT_EQ(HostFloats(&Box(i)->red, 4), (std::vector<float>{255.0f, 160.0f, 128.0f, 0.0f}));
    EXPECT_EQ(Box(i)->blended, 1);
  }
  EXPECT_EQ(HostFloats(&work->unk350[0], 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 0.0f}));
  EXPECT_EQ(HostFloats(&work->unk340[0], 4), (std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f}));
}

TEST_F(HighlightBoxes, ASecondCreationWhileTheWidgetLivesLeavesItAlone) {
  MenuUnk4685CC = 1;
  CreateHighlightBoxes();
  work->state[1] = 1;
  // The value 77 is a marker: a creation that ran through again would put the alpha back to 0.
  Box(1)->alpha = 77.0f;
  // The refused creation must not write to the word just below this address either, so it is
  // zeroed first and checked afterwards.
  Ptr<u32>(0x493EA0 - 4)[0] = 0;
  CreateHighlightBoxes();
  EXPECT_EQ(HostFloat(Box(1)->alpha), 77.0f);
  EXPECT_FALSE(Ptr<u32>(0x493EA0 - 4)[0]);
}

TEST_F(HighlightBoxes, TheSelectionOpensTheChosenBoxAndClosesTheOneThatLostIt) {
  // The states start as 0, 1, 0, -1. Choosing box 2 turns the open box 1 to closing and opens box
  // 2, while idle box 0 and the already closing box 3 keep their states.
  work->state[1] = 1;
  work->state[3] = -1;
  MenuUnk4685CC = 2;
  SyncHighlightSelection();
  EXPECT_EQ(std::vector<i32>({work->state[0], work->state[1], work->state[2], work->state[3]}),
            (std::vector<i32>{0, -1, 1, -1}));
  SyncHighlightSelection();
  EXPECT_EQ(work->state[2], 1);
  MenuUnk4685CC = 3;
  SyncHighlightSelection();
  EXPECT_EQ(work->state[3], 1);  // a closing box chosen again opens again
  EXPECT_EQ(work->state[2], -1);
}

TEST_F(HighlightBoxes, AChosenBoxFadesInByItsCounterAndSnapsToFull) {
  work->state[0] = 1;
  Box(0)->alpha = 101.0f;
  // The fraction shows that the alpha takes the whole part of the counter: 101.5 + 12 = 113.5
  // gives 113. The next update puts the alpha straight to 128 and leaves the counter at 113.5.
  work->fade[0] = 101.5f;
  work->zoom[0] = 2.0f;  // past the zoom end: full size
  work->full[0]->Set(240, 100, 399, 124);
  UpdateHighlightBoxes(138);
  EXPECT_EQ(HostFloat(work->fade[0]), 113.5f);
  EXPECT_EQ(HostFloat(Box(0)->alpha), 113.0f);
  EXPECT_EQ(Corners(0), (std::vector<float>{240.0f, 100.0f, 399.0f, 124.0f}));
  UpdateHighlightBoxes(138);
  EXPECT_EQ(HostFloat(Box(0)->alpha), 128.0f);
  EXPECT_EQ(HostFloat(work->fade[0]), 113.5f);
  EXPECT_EQ(HostFloat(work->zoom[0]), 2.0f);
}

TEST_F(HighlightBoxes, ABoxZoomsAboutItsCentre) {
  work->state[1] = 1;
  work->zoom[1] = 0.4f;
  // The centre is (319.5, 112). At half size the box reaches 39.75 to each side and 6 up and down,
  // hence x 279.75 to 359.25 and y 106 to 118.
  work->full[1]->Set(240, 100, 399, 124);
  UpdateHighlightBoxes(138);
  // Progress 0.4 + 0.1 = 0.5: half of 159 x 24 is left.
  EXPECT_EQ(Corners(1), (std::vector<float>{279.75f, 106.0f, 359.25f, 118.0f}));
}

TEST_F(HighlightBoxes, ABoxThatLostTheChoiceFadesOutAndBecomesIdleAtTheZoomFloor) {
  work->state[2] = -1;
  Box(2)->alpha = 25.0f;
  // The alpha drops from 25 to 0 in one update without the counter being stepped, so the 60 must
  // survive.
  work->fade[2] = 60.0f;
  work->zoom[2] = 0.05f;
  UpdateHighlightBoxes(138);
  EXPECT_EQ(HostFloat(Box(2)->alpha), 0.0f);
  EXPECT_EQ(HostFloat(work->fade[2]), 60.0f);
  EXPECT_EQ(work->state[2], -1);  // still above the floor: one more step, past it
  UpdateHighlightBoxes(138);
  EXPECT_EQ(work->state[2], 0);
  EXPECT_EQ(HostFloat(work->zoom[2]), 0.0f);
}

TEST_F(HighlightBoxes, WhileTheMapHasThePadTheChosenBoxCollapsesAndEndsTheWidget) {
  MenuUnk4685CC = 0;
  CreateHighlightBoxes();
  // Planted after the creation, which sets the state of every box.
  work->state[3] = -1;
  Box(3)->alpha = 50.0f;
  work->zoom[0] = 0.3f;
  // This flag switches the update to the collapse: the zoom goes from 0.3 to 0.1 in one step of
  // 0.2.
  SpotNav->model_view_flag = 1;
  UpdateHighlightBoxes(138);
  EXPECT_NEAR(HostFloat(work->zoom[0]), 0.1f, 1e-6);
  EXPECT_EQ(HostFloat(Box(3)->alpha), 50.0f);  // a closing box waits
  // The box is still collapsing, so the closed flag is not set and the slot must stay registered.
  FinishHighlightBoxes(138);
  EXPECT_TRUE(MenuSlotTables->updates[138].Load());
  UpdateHighlightBoxes(138);
  UpdateHighlightBoxes(138);
  EXPECT_EQ(work->state[0], 0);
  EXPECT_EQ(work->closed, 1);
  // The widget ends although box 3 never finished closing: the collapse of the chosen box alone
  // decides it.
  EXPECT_EQ(work->state[3], -1);
  FinishHighlightBoxes(138);
  EXPECT_FALSE(MenuSlotTables->updates[138].Load());
  EXPECT_FALSE(MenuSlotTables->draws[138].Load());
  EXPECT_FALSE(MenuSlotTables->finals[138].Load());
}

TEST_F(HighlightBoxes, TheFrameCounterStopsAt100000) {
  // The first pair makes the last step up to the limit, the second starts on the limit and must
  // stay there.
  for (const auto& [from, to] : {std::pair{99999u, 100000u}, std::pair{100000u, 100000u}}) {
    work->frames = from;
    UpdateHighlightBoxes(138);
    EXPECT_EQ(work->frames, to);
  }
}

TEST_F(HighlightBoxes, EachVisibleBoxIsDrawnTwiceSubtractedAndOnceAdded) {
  std::vector<std::pair<u32, u8>> drawn;
  // The checks run inside the stub because the passes reuse one sprite record and rewrite its
  // selectors; after the draw only the last pass's value would be left.
  Stub(EmitSpritePacket, [&drawn](i32 texture, Ptr<MenuSpriteRecord> sprite, u32 tag) {
    EXPECT_EQ(texture, 3);
    EXPECT_EQ(tag, 1u);
    EXPECT_EQ(sprite->blend_fix, 0);
    drawn.emplace_back(sprite.address, sprite->blend_selectors);
  });
  const auto& registers = Stub(EmitGsRegisterPacket);
  // All boxes are idle here, yet the chain still gets its register packet and its closing return
  // tag.
  DrawHighlightBoxes(138);
  EXPECT_TRUE(drawn.empty());
  EXPECT_THAT(registers, ElementsAre(FieldsAre(0x47u, 0x30000u, 5u, 1u)));
  EXPECT_EQ(StubCallNames().back(), "EmitDmaRetTag");

  // A closing box still counts as visible, so it gets all three passes.
  work->state[1] = -1;
  Box(1)->blend = 0xAABBCCDDEEFF0011ull;
  DrawHighlightBoxes(138);
  const u32 box = Box(1).address;
  EXPECT_THAT(drawn, ElementsAre(std::pair{box, u8{0x42}}, std::pair{box, u8{0x42}},
                                 std::pair{box, u8{0x48}}));
  // Only the selectors and the FIX byte change in the word.
  EXPECT_EQ(Box(1)->blend >> 8, 0xAABBCC00EEFF00ull);
}

}  // namespace
}  // namespace lifted
