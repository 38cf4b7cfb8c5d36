// The popup box over walks of its list: opening with its overshoot, standing, closing.
#include "lifted/menu/element_menus/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Steps one popup box through its life by calling its update routine by hand, one call per walk of
// the element list. The allocator is stubbed to hand out the same slot, or null when full is set,
// and the target is a 200 by 100 box centred on (200, 100). CreateMenu2DPopupBox fills the slot,
// and its state then goes from opening to shown to closing to closed, with the update routine
// replaced or cleared on the way.
class PopupBox : public GameTest {
 protected:
  PopupBox() {
    Stub(AllocMenu2DElement, [this](u32 list) {
      lists.push_back(list);
      return full ? Ptr<Menu2DElement>(nullptr) : slot.As<Menu2DElement>();
    });
    target->x0 = GuestFloat(100);
    target->y0 = GuestFloat(50);
    target->x1 = GuestFloat(300);
    target->y1 = GuestFloat(150);
    Menu2DPopupCloseAlphaStep = GuestFloat(32);
    Menu2DPopupCloseAccel = GuestFloat(2);
    Menu2DPopupCloseSpread = GuestFloat(0.5);
  }

  void Walk() {
    // A closed box has no update routine, so walking it further does nothing.
    const Menu2DElementRoutine update = slot->update;
    if (update) update(slot);
  }

  std::vector<float> Rect() const { return HostFloats(slot->rect); }

  Ptr<Menu2DPopupBoxElement> slot = New<Menu2DPopupBoxElement>();
  Ptr<Menu2DBoxRect> target = New<Menu2DBoxRect>();
  std::vector<u32> lists;
  bool full = false;
};

TEST_F(PopupBox, ItOpensFromAStripOvershootingInHeightAndStandsAfterEightWalks) {
  EXPECT_EQ(CreateMenu2DPopupBox(3, target, 0x101), slot);
  EXPECT_THAT(lists, ElementsAre(3u));
  EXPECT_EQ(slot->kind, kMenu2DPopupBoxKind);
  EXPECT_EQ(HostFloat(slot->strip_half_width), 16.0f);
  // Half the target's width less the strip's, over eight walks: (100 - 16) / 8 = 10.5.
  EXPECT_EQ(HostFloat(slot->open_step), 10.5f);
  EXPECT_EQ(HostFloat(slot->overshoot), 525.0f);
  EXPECT_EQ(HostFloat(slot->rect->x0), 184.0f);
  EXPECT_EQ(HostFloat(slot->rect->x1), 216.0f);
  EXPECT_EQ(slot->highlight, -1);
  EXPECT_EQ(slot->depth, 0xF4440u);

  Walk();
  // Half the width is now 16 + 10.5 = 26.5 about 200, while half the height is 100, twice the
  // target's 50.
  EXPECT_THAT(Rect(), ElementsAre(173.5f, 0.0f, 226.5f, 200.0f));
  EXPECT_EQ(HostFloat(slot->alpha), 16.0f);
  // Alpha gains 16 a walk, so it stands at 112 after the seventh and reaches 128 only on the
  // eighth.
  for (i32 walk = 2; walk <= 7; ++walk) Walk();
  EXPECT_EQ(slot->box_state, kPopupOpening);
  // A close asked for while it opens waits until it stands.
  slot->close_request = 1;
  Walk();
  EXPECT_THAT(Rect(), ElementsAre(100.0f, 50.0f, 300.0f, 150.0f));
  EXPECT_EQ(HostFloat(slot->alpha), 128.0f);
  EXPECT_EQ(slot->box_state, kPopupShown);
  EXPECT_EQ(slot->update.Load().pc, UpdateMenu2DPopupBoxShown.pc);
}

TEST_F(PopupBox, ItClosesOntoItsCentreLineFasterEachWalkAndKeepsItsSlot) {
  CreateMenu2DPopupBox(0, target, 0);
  // A third argument of 0 starts from a strip of half width 64 instead of 16.
  EXPECT_EQ(HostFloat(slot->strip_half_width), 64.0f);
  for (i32 walk = 0; walk < 8; ++walk) Walk();
  Walk();  // Standing, nothing asked.
  EXPECT_EQ(slot->box_state, kPopupShown);
  slot->close_request = 1;
  // This walk only switches to closing and sets up its values; the edges first move on the next
  // one.
  Walk();
  EXPECT_EQ(slot->box_state, kPopupClosing);
  EXPECT_EQ(HostFloat(slot->centre_y), 100.0f);
  EXPECT_EQ(HostFloat(slot->alpha_step), 32.0f);

  Walk();  // Speed 2, spread 0.5 x 4.
  // Top and bottom move in by the speed, 50 + 2 = 52, while the sides move out by the spread, 100
  // - 2 = 98.
  EXPECT_THAT(Rect(), ElementsAre(98.0f, 52.0f, 302.0f, 148.0f));
  Walk();  // Speed 4, spread 2 + 0.5 x 9.
  EXPECT_THAT(Rect(), ElementsAre(91.5f, 56.0f, 308.5f, 144.0f));
  EXPECT_EQ(HostFloat(slot->alpha), 64.0f);
  // Alpha falls from 128 by 32 a walk, so the fourth closing walk ends the box, although speeds of
  // 2, 4, 6 and 8 cover only 20 of the 50 to the centre.
  Walk();
  Walk();
  EXPECT_EQ(slot->box_state, kPopupClosed);
  EXPECT_EQ(slot->alpha.Load().bits, 0u);
  EXPECT_FALSE(slot->update);
  EXPECT_EQ(slot->close_frame, 4);
}

TEST_F(PopupBox, AClosingBoxThatReachesItsCentreIsALineThatFadesOn) {
  Menu2DPopupCloseAccel = GuestFloat(30);
  // At 8 a walk the fade needs sixteen walks, so the box is still closing when its edges meet on
  // the second.
  Menu2DPopupCloseAlphaStep = GuestFloat(8);
  CreateMenu2DPopupBox(0, target, 1);
  for (i32 walk = 0; walk < 8; ++walk) Walk();
  slot->close_request = 1;
  Walk();
  Walk();  // 50 + 30 < 100
  Walk();  // 80 + 60 passes the centre.
  EXPECT_EQ(HostFloat(slot->rect->y0), 100.0f);
  EXPECT_EQ(HostFloat(slot->rect->y1), 100.0f);
  EXPECT_EQ(slot->box_state, kPopupClosing);
}

TEST_F(PopupBox, ATargetAsNarrowAsTheStripIsTakenAtOnceAndStillFadesInOverEightWalks) {
  target->x1 = GuestFloat(132);  // Half width 16, the strip's own.
  CreateMenu2DPopupBox(0, target, 1);
  // (16 - 16) / 8 leaves no widening to do, so alpha alone decides when the box stands.
  EXPECT_EQ(HostFloat(slot->open_step), 0.0f);
  Walk();
  EXPECT_THAT(Rect(), ElementsAre(100.0f, 50.0f, 132.0f, 150.0f));
  for (i32 walk = 2; walk <= 7; ++walk) Walk();
  EXPECT_EQ(slot->box_state, kPopupOpening);
  Walk();
  EXPECT_EQ(slot->box_state, kPopupShown);
}

TEST_F(PopupBox, AFullListGivesNoBox) {
  full = true;
  EXPECT_EQ(CreateMenu2DPopupBox(0, target, 1), nullptr);
}

}  // namespace
}  // namespace lifted
