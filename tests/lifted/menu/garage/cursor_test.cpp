// The menu cursors through the menu frame's update and final passes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

// Runs real cursors frame by frame: a test makes them through CreateMenuCursor, then Frame plays
// the slot passes with the button word it is given.
class MenuCursorTest : public GameTest, public MenuFrames<MenuCursorTest> {
 protected:
  MenuCursorTest() : MenuFrames({.passes = kMenuSlotPasses}) {
    // The first three values show up in the tests: up by 40 (28 to 68), down by 25 (128 to 103),
    // and out by 50 on closing.
    PlantFloats(&MenuCursorRiseStep, {40, 25, 50, 60});
  }

  // The direction becomes the cursor's kind, which picks the button it answers: 2 flashes on right
  // and 0 on up.
  Ptr<MenuSpriteParams> Params(i32 slot, u8 direction) {
    const Ptr<MenuSpriteParams> params = New<MenuSpriteParams>();
    PlantFloats(&params->x0, {16, 88});
    PlantFloats(&params->x1, {40, 112});
    PlantFloats(&params->red, {255, 160, 128});
    params->blend = 0x1122334455667748;
    params->u0 = 24;
    params->v1 = 200;
    params->texture = 3;
    params->slot_request = slot;
    params->blended = 1;
    params->cursor_kind = direction;
    return params;
  }

  // Records are taken in order of creation, so k counts the cursors a test has made.
  static float Alpha(i32 k) { return HostFloat((MenuCursorPool + k)->alpha); }
};

TEST_F(MenuCursorTest, ACursorBlinksBetweenItsBoundsAndFlashesOnItsOwnDirection) {
  CreateMenuCursor(Params(414, 2));
  CreateMenuCursor(Params(415, 0));
  EXPECT_EQ(MenuSlotTables->updates[414].Load(), UpdateMenuCursor);
  EXPECT_EQ(MenuSlotTables->finals[415].Load(), FinishMenuCursor);
  const Ptr<MenuCursorRecord> first = MenuCursorPool + 0;
  EXPECT_EQ(first->blend_selectors, 0x48);
  EXPECT_EQ(first->u0, 24);
  EXPECT_EQ(HostFloat(first->z1), 1);
  std::vector<float> alphas;
  // The first frame shows the lower bound of 28. Two steps of 40 give 108, the next would give 148
  // and is held at 128, and then the fall begins with 103.
  for (i32 frame = 0; frame < 5; ++frame) {
    Frame();
    alphas.push_back(Alpha(0));
  }
  EXPECT_THAT(alphas, ElementsAre(28, 68, 108, 128, 103));
  Frame(0x0000002000000000);  // right, newly pressed: only the right cursor flashes
  EXPECT_EQ(Alpha(0), 128);
  EXPECT_EQ(first->flashing, 1);
  EXPECT_EQ((MenuCursorPool + 1)->flashing, 0);
  // Both fall together until the flash lands on 28.
  for (i32 frame = 0; frame < 5; ++frame) Frame();
  EXPECT_EQ(Alpha(0), 28);
  EXPECT_EQ((MenuCursorPool + 1)->rising, 1);
  Frame();
  EXPECT_EQ(first->flashing, 0);
  Frame(0x10);  // up, repeated: the up cursor flashes
  EXPECT_EQ(Alpha(1), 128);
}

TEST_F(MenuCursorTest, ClosingTheScreenFadesEveryCursorOutAndFreesItsSlot) {
  CreateMenuCursor(Params(416, 3));
  Frame();
  CloseMenuCursor(416);
  Frame();
  EXPECT_EQ(Alpha(0), 0);  // 28 less 50
  // The cursor has already faded to 0, so the leave request can free the slot's routines and the
  // pool record in one frame.
  MenuLeaveRequest = 1;
  Frame();
  EXPECT_FALSE(MenuSlotTables->updates[416].Load());
  EXPECT_FALSE(MenuSlotTables->draws[416].Load());
  EXPECT_EQ(MenuCursorPool[0]->in_use, 0);
}

TEST_F(MenuCursorTest, WhileADialogIsUpTheCursorStandsStill) {
  CreateMenuCursor(Params(417, 1));
  Frame();
  MenuDialogOpen = 1;
  // A button comes in as well, yet alpha, frame count and direction of the blink must stay as the
  // first frame left them.
  Frame(0x40);
  EXPECT_EQ(Alpha(0), 28);
  EXPECT_EQ(MenuCursorPool[0]->frames, 1);
  EXPECT_EQ(MenuCursorPool[0]->rising, 1);
}

TEST_F(MenuCursorTest, ASixthCursorOrATakenSlotMakesNothing) {
  for (i32 k = 0; k < kMenuCursors; ++k) CreateMenuCursor(Params(400 + k, 0));
  // A sixth record would be written right behind the pool, so a string planted there shows whether
  // creation stopped at the pool's end.
  const u32 past = (MenuCursorPool + kMenuCursors).address;  // others' buffer
  PlantString(Ptr<char>(past), "abc");
  CreateMenuCursor(Params(405, 0));
  EXPECT_FALSE(MenuSlotTables->updates[405].Load());
  EXPECT_EQ(HostString(Ptr<char>(past)), "abc");
  // The marker shows whether the -1 of a failed slot search was used as an index. The first record
  // is freed as well, so that the taken slot, and not a full pool, is what refuses the cursor.
  MenuSlotTables->updates[kMenuSlots - 1] = Fn<void(i32)>(0x100000);
  (MenuCursorPool + 0)->in_use = 0;
  CreateMenuCursor(Params(401, 0));  // taken: the slot search answers -1
  EXPECT_EQ(MenuSlotTables->updates[kMenuSlots - 1].Load().pc, 0x100000u);
  EXPECT_EQ(MenuCursorPool[0]->in_use, 0);
}

}  // namespace
}  // namespace lifted
