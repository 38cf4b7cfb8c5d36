/*
 * Exercises the menu's selector, which shows one of several texts and moves to another on a button
 * press or a step request. The state sits in the one record behind SelectorWorkPointer, so a
 * second CreateMenuSelector writes over the first. An update reads the pressed buttons, sets the
 * target and cross-fades from the shown item to the incoming one; drawing turns that state into
 * passes, which the fixture's stub records. The final routine gives up the slot only after a
 * fade-out has ended.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct Pass {
  F32 x;
  u8 selectors;
  F32 alpha;
  u32 text;
};

class MenuSelectorTest : public GameTest {
 protected:
  MenuSelectorTest() {
    Stub(MenuStringSpanGrouping, [this](Ptr<MenuStringParams> params) {
      passes.push_back(
          {params->x, params->blend_selectors, params->colour[3], params->text.Load().address});
      return 0;
    });
    InitSelectorWork(NewBytes(176));
    MenuSelectorFadeOutStep = 64.0f;
    MenuSubChain2Ptr = NewBytes(0x100);
    MenuChain2Ptr = NewBytes(0x100);
  }

  Ptr<MenuSelectorParams> Params(u8 mode, i32 items = 4, float frames = 16.0f) {
    const Ptr<MenuSelectorParams> params = NewBytes(144).As<MenuSelectorParams>();
    params->x = 200.0f;
    params->y = 100.0f;
    params->fade_frames = GuestFloat(frames);
    params->items = items;
    params->slot_request = -70;
    // The stub only notes a text's address, so these need no characters: 0x1020 means item 2.
    for (i32 i = 0; i < 25; ++i) params->texts[i] = Ptr<u8>(0x1000 + 16 * i);
    params->gate = -1;
    params->input_mode = mode;
    return params;
  }

  static Ptr<MenuSelectorRecord> Selector() { return SelectorWorkPointer; }
  // The selector's update alone with `buttons` newly pressed, let go after it.
  static void Press(u16 buttons) {
    MenuInputBlock[0]->pressed = buttons;
    UpdateMenuSelector(70);
    MenuInputBlock[0]->pressed = 0;
  }

  std::vector<Pass> passes;
};

TEST_F(MenuSelectorTest, EachInputModeMovesByItsOwnButtonsAndWrapsAround) {
  // Mode 0 moves on with 0x0040 and back with 0x0010, and each is held off by a second button in
  // the same press (0x2000 and 0x1000). Mode 1 uses 0x0020 and 0x0080, mode 2 moves on with
  // 0x1000, mode 3 obeys step requests alone and mode 4 neither. From target 0, a move back wraps
  // to 3.
  struct Case {
    u8 mode;
    u16 buttons;
    i32 step;
    i32 target;  // from target 0 of 4 items
  } cases[] = {
      {0, 0x0040, 0, 1},
      {0, 0x0010, 0, 3},
      {0, 0x0040 | 0x2000, 0, 0},
      {0, 0x0010 | 0x1000, 0, 0},
      {0, 0x0050, 0, 1},
      {1, 0x0020, 0, 1},
      {1, 0x0080, 0, 3},
      {2, 0x1000, 0, 1},
      {2, 0x0010, 0, 0},
      {3, 0, 1, 1},
      {3, 0, -1, 3},
      {3, 0x0040, 0, 0},
      {4, 0x1000, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.mode} << " " << c.buttons << " " << c.step);
    // The last case's selector still holds slot 70, and creation needs the draw entry empty.
    MenuSlotTables->draws[70] = nullptr;
    CreateMenuSelector(Params(c.mode));
    StepMenuSelector(c.step);
    Press(c.buttons);
    EXPECT_EQ(Selector()->target, c.target);
    if (c.target != 0) EXPECT_EQ(Selector()->step_request, 0);
  }
}

TEST_F(MenuSelectorTest, TheGateTheDialogAndTheLockHoldTheInput) {
  CreateMenuSelector(Params(1));
  Selector()->gate = 3;
  // Input counts only while the table's entry for the gate equals gate_value, so 0 blocks the
  // press and -1 lets it through. Params leaves the gate itself at -1, which holds nothing back in
  // the other tests.
  Selector()->gate_value = -1;
  MenuCursorTable[3] = 0;
  Press(0x20);
  EXPECT_EQ(Selector()->target, 0);
  MenuCursorTable[3] = -1;
  Press(0x20);
  EXPECT_EQ(Selector()->target, 1);
  MenuDialogOpen = 1;
  Press(0x20);
  EXPECT_EQ(Selector()->target, 1);
  MenuDialogOpen = 0;
  EXPECT_EQ(LockMenuSelectorInput(), 1);
  Press(0x20);
  EXPECT_EQ(Selector()->target, 1);
  UnlockMenuSelectorInput();
  Press(0x20);
  EXPECT_EQ(Selector()->target, 2);
}

TEST_F(MenuSelectorTest, ItFadesInCrossFadesOnAMoveAndDrawsBothItemsMeanwhile) {
  CreateMenuSelector(Params(1));
  EXPECT_EQ(MenuSlotTables->updates[70].Load().pc, 0x1CF730u);
  EXPECT_EQ(MenuSlotTables->draws[70].Load().pc, 0x1CFA48u);
  EXPECT_EQ(MenuSlotTables->finals[70].Load().pc, 0x1CFC90u);
  for (i32 i = 0; i < 15; ++i) UpdateMenuSelector(70);
  // 16 frames make 128 / 16 = 8 an update, so 120 after 15. At 128 the incoming item becomes the
  // shown one and the incoming alpha starts over at 0.
  EXPECT_EQ(Selector()->incoming_alpha, F32(120.0f));
  UpdateMenuSelector(70);
  EXPECT_EQ(Selector()->shown_alpha, F32(128.0f));
  EXPECT_EQ(Selector()->incoming_alpha, F32(0.0f));
  EXPECT_EQ(Selector()->changing, 0);

  Press(0x20);  // this update already fades
  // Two updates have moved 16 from the shown item to the incoming one, 112 against 16, and the
  // target is now item 2. The fade goes on without a restart, so 14 more updates complete it.
  Press(0x20);  // a move meanwhile retargets
  DrawMenuSelector(70);
  EXPECT_THAT(passes, ElementsAre(FieldsAre(F32(201.0f), 0x42, F32(112.0f), 0x1000u),
                                  FieldsAre(F32(200.0f), 0x48, F32(112.0f), 0x1000u),
                                  FieldsAre(F32(201.0f), 0x42, F32(16.0f), 0x1020u),
                                  FieldsAre(F32(200.0f), 0x48, F32(16.0f), 0x1020u)));
  for (i32 i = 0; i < 14; ++i) UpdateMenuSelector(70);
  EXPECT_EQ(Selector()->shown, 2);
  EXPECT_EQ(Selector()->shown_alpha, F32(128.0f));
}

TEST_F(MenuSelectorTest, ADismissalFadesItOutAndTheFinalPassStopsTheRepeats) {
  const auto& set = Stub(PadSetRepeat);
  const auto& cleared = Stub(PadClearRepeat);
  CreateMenuSelector(Params(1, 4, 0.0f));
  EXPECT_THAT(set, ElementsAre(FieldsAre(0, 0, 0x20u, 20u, 10u), FieldsAre(0, 0, 0x80u, 20u, 10u),
                               FieldsAre(1, 0, 0x20u, 20u, 10u), FieldsAre(1, 0, 0x80u, 20u, 10u)));
  UpdateMenuSelector(70);
  EXPECT_EQ(Selector()->shown_alpha, F32(128.0f));  // no fade time: at once
  MenuFadeAllLists = 1;
  UpdateMenuSelector(70);
  MenuFadeAllLists = 0;  // seen once, for good
  // One step of 64 has left the alpha at 64, so the final routine does nothing yet. The second
  // step reaches 0 and sets faded_out.
  FinishMenuSelector(70);
  EXPECT_TRUE(cleared.empty());
  UpdateMenuSelector(70);
  EXPECT_EQ(Selector()->faded_out, 1);
  passes.clear();
  DrawMenuSelector(70);
  EXPECT_TRUE(passes.empty());
  FinishMenuSelector(70);
  EXPECT_EQ(cleared.size(), 4u);
  EXPECT_EQ(MenuSlotTables->draws[70].Load().pc, 0u);
}

// The game takes slot -1 and copies as many texts as the block says, past the record's 25.
TEST_F(MenuSelectorTest, NoSelectorWithoutASlotAndNoMoreThanTwentyFiveTexts) {
  MenuSlotTables->draws[70] = MenuSlotRoutine(0x1234);
  const Ptr<MenuSelectorParams> taken = Params(1);
  taken->slot_request = 70;
  CreateMenuSelector(taken);
  EXPECT_EQ(MenuSlotTables->draws[511].Load().pc, 0u);
  EXPECT_EQ(Selector()->slot, 0);

  MenuSlotTables->draws[70] = nullptr;
  Selector()->font = 9;
  CreateMenuSelector(Params(1, 40));
  EXPECT_EQ(Selector()->items, 25);
  EXPECT_EQ(Selector()->font, 0);
  // From the 25th item the move wraps to 0, so the update works with the reduced count.
  Selector()->target = 24;
  Press(0x20);
  EXPECT_EQ(Selector()->target, 0);
}

}  // namespace
}  // namespace lifted
