// The animated box: its opening, standing with a selection, and closing.
#include <vector>

#include "elements_fixture.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

// Boxes are driven by calling their update routine directly, one call for each frame, so each test
// can check the state between two walks.
class ElementBox : public ElementListsTest {
 public:
  Ptr<Menu2DBoxRect> Rect(float x0, float y0, float x1, float y1) {
    const Ptr<Menu2DBoxRect> rect = New<Menu2DBoxRect>();
    PlantFloats(rect, {x0, y0, x1, y1});
    return rect;
  }
  static std::vector<float> Floats(Ptr<Menu2DBoxRect> rect) { return HostFloats(rect); }
  // One walk of the box's list, as far as its update routine goes.
  static void Walk(Ptr<Menu2DBoxElement> box) {
    // The routine is read afresh on each walk, because a box swaps it when it starts to close and
    // clears it when closed; a closed box is then left alone.
    const Menu2DElementRoutine update = box->update;
    if (update) update(box);
  }

  // The target is 96 wide and 40 high, with its centre line at 220; the opening and closing
  // numbers below follow from that.
  Ptr<Menu2DBoxRect> target = Rect(100, 200, 196, 240);
};

TEST_F(ElementBox, ABoxStandsAtFullSizeAndAlphaUntilItIsOpened) {
  // The 0xEE filling stands for a previous user's payload, so a field that the creator forgot to
  // set could not pass as zero.
  Plant(Menu2DListBase[0]->data, std::vector<u8>(240, 0xEE));
  const Ptr<Menu2DBoxElement> box = CreateMenu2DBox(0, 0, 3, target, 0x123456, 99, 0);
  ASSERT_EQ(box, Menu2DListBase[0].As<Menu2DBoxElement>());
  EXPECT_EQ(box->kind, kMenu2DBoxKind);
  EXPECT_EQ(box->update.Load().pc, UpdateMenu2DBox.pc);
  EXPECT_EQ(Floats(box->rect), Floats(target));
  EXPECT_EQ(Floats(box->target), Floats(target));
  EXPECT_EQ(box->colour, 0x123456);
  EXPECT_EQ(box->depth, 99);
  EXPECT_EQ(box->alpha, 128);
  EXPECT_EQ(box->variant, 3);
  EXPECT_EQ(box->box_state, kBoxStanding);
  EXPECT_EQ(box->linked.Load(), Ptr<Menu2DBoxElement>());
  // With no selection and no close request the walks change nothing, so the colour given at
  // creation stays until the first change of state.
  for (i32 n = 0; n < 3; ++n) Walk(box);
  EXPECT_EQ(box->colour, 0x123456);
  EXPECT_EQ(Floats(box->rect), Floats(target));

  // A pulse box goes into the list of highlight boxes whatever list it is given.
  EXPECT_EQ(CreateMenu2DBox(0, 1, 0, target, 0, 0, 0), Menu2DListBase[4].As<Menu2DBoxElement>());
}

TEST_F(ElementBox, OpeningWidensAStripWhileTheOvershootDiesAwayAndStandsOnTheEighthWalk) {
  const Ptr<Menu2DBoxElement> box = CreateMenu2DBox(0, 0, 0, target, 0, 0, 0);
  OpenMenu2DBox(box);
  // The strip starts 32 wide and has 64 to gain in eight walks, 8 a walk, which is 4 on each side.
  EXPECT_EQ(HostFloat(box->open_step), 4.0f);
  EXPECT_EQ(HostFloat(box->overshoot), 200.0f);
  EXPECT_EQ(box->alpha, 0);
  EXPECT_EQ(box->box_state, kBoxOpening);
  std::vector<float> widths, overshoots;
  std::vector<i32> alphas;
  for (i32 n = 0; n < 7; ++n) {
    Walk(box);
    widths.push_back(HostFloat(box->rect->x1) - HostFloat(box->rect->x0));
    // This is how far the top edge stands above its target of 200. It falls as 50 / n on walk n:
    // 50, 25, 16.67.
    overshoots.push_back(200.0f - HostFloat(box->rect->y0));
    alphas.push_back(box->alpha);
  }
  EXPECT_THAT(widths, ElementsAre(40, 48, 56, 64, 72, 80, 88));
  EXPECT_EQ(overshoots[0], 50.0f);
  EXPECT_EQ(overshoots[1], 25.0f);
  EXPECT_NEAR(overshoots[2], 50.0 / 3, 1e-4);
  EXPECT_THAT(alphas, ElementsAre(16, 32, 48, 64, 80, 96, 112));
  EXPECT_EQ(box->box_state, kBoxOpening);
  // Width and alpha arrive together: 88 + 8 is the full 96 and 112 + 16 is 128. Only then does the
  // state go from opening to standing.
  Walk(box);
  EXPECT_EQ(Floats(box->rect), Floats(target));
  EXPECT_EQ(box->alpha, 128);
  EXPECT_EQ(box->box_state, kBoxStanding);
  EXPECT_EQ(box->update.Load().pc, UpdateMenu2DBox.pc);
}

TEST_F(ElementBox, ANarrowTargetSnapsAtOnceButOpensUntilItsAlphaIsFull) {
  // The target is 32 wide, no more than the starting strip, so there is nothing to widen. The
  // state still waits for the alpha, which needs eight walks of 16.
  const Ptr<Menu2DBoxElement> box = CreateMenu2DBox(0, 0, 0, Rect(10, 20, 42, 60), 0, 0, 0);
  OpenMenu2DBox(box);
  Walk(box);
  EXPECT_EQ(Floats(box->rect), std::vector<float>({10, 20, 42, 60}));
  for (i32 n = 1; n < 7; ++n) Walk(box);
  EXPECT_EQ(box->box_state, kBoxOpening);
  Walk(box);
  EXPECT_EQ(box->box_state, kBoxStanding);
}

TEST_F(ElementBox, SelectionMovesTheStateAndItsHighlightBoxFollows) {
  // The last argument is the selection. A 2 counts only once the box has been selected, so the
  // first walk leaves the box standing.
  const Ptr<Menu2DBoxElement> box = CreateMenu2DBox(0, 0, 2, target, 0x111, 5, 2);
  Walk(box);  // Confirmed before it was selected: nothing.
  EXPECT_EQ(box->box_state, kBoxStanding);
  EXPECT_EQ(box->colour, 0x111);

  box->selection = 1;
  Walk(box);
  EXPECT_EQ(box->box_state, kBoxSelected);
  EXPECT_EQ(box->colour, 0xF06E0F);
  const Ptr<Menu2DBoxElement> highlight = box->linked;
  ASSERT_EQ(highlight, Menu2DListBase[4].As<Menu2DBoxElement>());
  EXPECT_EQ(highlight->pulse, 1);
  EXPECT_EQ(highlight->variant, 2);
  EXPECT_EQ(highlight->selection, 1);
  EXPECT_EQ(highlight->colour, 0xBA8038);
  EXPECT_EQ(highlight->depth, 0xF6240);
  // The box's own rectangle is moved by hand to show that each walk copies it to the highlight,
  // and that a linked highlight is kept and not created again.
  box->rect->x0 = 77.0f;
  Walk(box);
  EXPECT_EQ(box->linked.Load(), highlight);
  EXPECT_EQ(Floats(highlight->rect), Floats(box->rect));

  // A selection of 3 does not move a selected box on; 2 confirms it, marks the highlight for
  // removal and drops the link, so the slot is not touched after it is given back.
  box->selection = 3;
  Walk(box);
  EXPECT_EQ(box->box_state, kBoxSelected);
  box->selection = 2;
  Walk(box);
  EXPECT_EQ(box->box_state, kBoxConfirmed);
  EXPECT_EQ(box->colour, 0xFF862D);
  EXPECT_EQ(highlight->remove, 1);
  EXPECT_EQ(box->linked.Load(), Ptr<Menu2DBoxElement>());

  box->selection = 0;
  Walk(box);
  EXPECT_EQ(box->box_state, kBoxStanding);
  EXPECT_EQ(box->colour, 0x57D96);
  // The colour of a box that returns to standing depends on its variant: 0x57D96 for variant 2,
  // 0x26377 for variant 7.
  box->variant = 7;
  box->box_state = kBoxConfirmed;
  Walk(box);
  EXPECT_EQ(box->colour, 0x26377);
  // The held state does not fall back to standing when the selection is 0, unlike the selected and
  // confirmed ones.
  box->box_state = kBoxHeld;
  Walk(box);
  EXPECT_EQ(box->box_state, kBoxHeld);
  EXPECT_EQ(box->colour, 0x23B45);
}

TEST_F(ElementBox, AFullListOfHighlightBoxesIsTriedAgainOnEveryWalk) {
  // With all 16 slots of list 4 taken the box still becomes selected, just without a link. The
  // empty link is what makes the next walk try again, and slot 9 is then the one free slot.
  for (i32 n = 0; n < 16; ++n) AllocMenu2DElement(4);
  const Ptr<Menu2DBoxElement> box = CreateMenu2DBox(0, 0, 0, target, 0, 0, 1);
  Walk(box);
  EXPECT_EQ(box->box_state, kBoxSelected);
  EXPECT_EQ(box->linked.Load(), Ptr<Menu2DBoxElement>());
  (Menu2DListBase[4] + 9)->in_use = 0;
  Walk(box);
  EXPECT_EQ(box->linked.Load(), (Menu2DListBase[4] + 9).As<Menu2DBoxElement>());
}

TEST_F(ElementBox, ClosingTakesTwelveWalksFromFullAlphaAndTakesTheHighlightWithIt) {
  Menu2DBoxCloseAccel = 0.5f;
  Menu2DBoxCloseSpread = 0.25f;
  const Ptr<Menu2DBoxElement> box = CreateMenu2DBox(0, 0, 0, target, 0, 0, 1);
  Walk(box);
  const Ptr<Menu2DBoxElement> highlight = box->linked;
  // The walk that sees the request only switches the routine and notes the centre line, (200 +
  // 240) / 2 = 220; alpha and rectangle start to move on the next walk.
  box->close_request = 1;
  Walk(box);
  EXPECT_EQ(box->box_state, kBoxClosing);
  EXPECT_EQ(box->update.Load().pc, UpdateMenu2DBoxClosing.pc);
  EXPECT_EQ(HostFloat(box->centre_y), 220.0f);
  EXPECT_EQ(box->alpha, 128);

  Walk(box);
  // Speed 0.5; spread 0.25 * 2 * 2.
  EXPECT_EQ(Floats(box->rect), std::vector<float>({99, 200.5, 197, 239.5}));
  EXPECT_EQ(Floats(highlight->rect), Floats(box->rect));
  EXPECT_EQ(highlight->alpha, 118);
  std::vector<i32> alphas = {box->alpha};
  // Eleven walks take 10 each, from 128 down to 18, and the twelfth goes straight to 0. The
  // highlight is checked before each walk, so it must live until that last one.
  for (i32 n = 1; n < 12; ++n) {
    EXPECT_EQ(highlight->remove, 0) << n;
    Walk(box);
    alphas.push_back(box->alpha);
  }
  EXPECT_THAT(alphas, ElementsAre(118, 108, 98, 88, 78, 68, 58, 48, 38, 28, 18, 0));
  EXPECT_EQ(box->box_state, kBoxClosed);
  EXPECT_EQ(box->update.Load().pc, 0u);
  EXPECT_EQ(highlight->remove, 1);
  EXPECT_EQ(box->linked.Load(), Ptr<Menu2DBoxElement>());
  // Collapsed onto its centre line once the top edge would pass it.
  EXPECT_EQ(HostFloat(box->rect->y0), 220.0f);
  EXPECT_EQ(HostFloat(box->rect->y1), 220.0f);
  // Closing does not give up the box's own slot: the routine is cleared, but the remove mark stays
  // 0.
  EXPECT_EQ(box->remove, 0);
}

TEST_F(ElementBox, APulseBoxSwingsBetweenFullAndHalfAlpha) {
  // Fractions are cut off on every walk: 128 - 20.5 gives 107, then 86, then 65. The next step
  // would pass 64, so it stops there and turns; going up gives 94, 124, and then 128 in place of
  // 154.
  Menu2DBoxPulseDownStep = 20.5f;
  Menu2DBoxPulseUpStep = 30.5f;
  const Ptr<Menu2DBoxElement> pulse = CreateMenu2DBox(0, 1, 0, target, 0, 0, 1);
  std::vector<i32> alphas;
  for (i32 n = 0; n < 7; ++n) {
    Walk(pulse);
    alphas.push_back(pulse->alpha);
  }
  EXPECT_THAT(alphas, ElementsAreArray({107, 86, 65, 64, 94, 124, 128}));
  EXPECT_EQ(pulse->pulse_down, 1);
  // A pulse box makes no highlight of its own although its selection is 1; otherwise each
  // highlight would ask for another.
  EXPECT_EQ(pulse->linked.Load(), Ptr<Menu2DBoxElement>());
}

}  // namespace
}  // namespace lifted
