/*
 * Follows the corner sprite through its life in menu slot 4: made from a rectangle, held while a
 * screen that shows it is active, then faded out and its slot released. The tests run that slot
 * alone, so each Frame call is one step of the sprite, and they count the emitted sprites to see
 * when it was drawn.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

class CornerSpriteTest : public GameTest {
 protected:
  CornerSpriteTest() {
    StubPending();
    InitCornerSpriteWork(NewBytes(144));
    CornerSpriteRects[2]->u0 = 100;
    CornerSpriteRects[2]->top = 8;
    CornerSpriteRects[2]->u1 = 164;
    CornerSpriteRects[2]->bottom = 24;
    // At 2 a frame, a full alpha of 128 fades out in 64 frames.
    PlantFloats(&CornerSpriteFadeStep, {2});
  }

  // Slot 4's frame alone.
  static void Frame() { RunMenuSlot(4); }
};

TEST_F(CornerSpriteTest, TheSpriteIsAsWideAsItsRectangleAndStaysWhileAShowingScreenIsActive) {
  const auto& sprites = Stub(EmitSpritePacket);
  const auto& packets = Stub(EmitGsRegisterPacket);
  const Ptr<CornerSpriteRecord> corner = CornerSpritePointer;
  corner->sprite->blend = 0xAB00000000000012;
  MenuScreenStates->unk01[6] = 1;  // 0x468337
  MenuScreenStates->unk01[1] = 1;  // 0x468332 holds nothing back
  CreateCornerSprite(2);
  EXPECT_EQ(corner->slot, 4);
  EXPECT_EQ(corner->sprite->u1, 164);
  // The rectangle is 164 - 100 = 64 wide, and the sprite starts at 16, so it ends at 80.
  EXPECT_FLOAT_EQ(HostFloat(corner->sprite->x1), 80.0f);
  EXPECT_EQ(corner->sprite->blend, 0xAB00000000000044u);
  EXPECT_EQ(MenuSlotTables->draws[4].Load(), DrawCornerSprite.As<void(i32)>());
  for (i32 frame = 0; frame < 5; ++frame) Frame();
  EXPECT_FLOAT_EQ(HostFloat(corner->sprite->alpha), 128.0f);
  EXPECT_EQ(sprites.size(), 5u);
  EXPECT_THAT(packets[0], FieldsAre(0x47u, 0x30000u, 5u, 1u));
  EXPECT_EQ(std::get<1>(sprites[0]).address, corner.address + 16);

  MenuScreenStates->unk01[6] = 0;
  HideCornerSprite();  // the fade goes on unseen
  // 63 steps leave 128 - 126 = 2, one frame short of the end. The sprite count stays at 5 because
  // nothing is drawn while hidden.
  for (i32 frame = 0; frame < 63; ++frame) Frame();
  EXPECT_FLOAT_EQ(HostFloat(corner->sprite->alpha), 2.0f);
  EXPECT_EQ(sprites.size(), 5u);
  ShowCornerSprite();
  MenuScreenStates->unk01[0] = 1;  // once fading, the screens no longer matter
  Frame();
  EXPECT_FLOAT_EQ(HostFloat(corner->sprite->alpha), 0.0f);
  EXPECT_EQ(corner->faded_out, 1);
  EXPECT_EQ(sprites.size(), 6u);  // drawn once more, at alpha 0
  EXPECT_FALSE(MenuSlotTables->updates[4].Load());
  EXPECT_FALSE(MenuSlotTables->draws[4].Load());
  EXPECT_FALSE(MenuSlotTables->finals[4].Load());
}

TEST_F(CornerSpriteTest, ASecondSpriteWhileSlotFourIsTakenIsNotMade) {
  // An entry in draws alone is enough for the slot to count as taken.
  MenuSlotTables->draws[4] = DrawSlidePanel.As<void(i32)>();
  // The word just before the slot tables, where a write at index -1 of the first one would land.
  const Ptr<u32> before_tables(0x493EA0 - 4);
  *before_tables = 0x33333333;
  CreateCornerSprite(0);
  EXPECT_EQ(*before_tables, 0x33333333u);
  EXPECT_FALSE(MenuSlotTables->updates[4].Load());
  // The last entry of its table, where index -1 of the table after it would land.
  EXPECT_FALSE(MenuSlotTables->updates[511].Load());
  EXPECT_EQ(MenuSlotTables->draws[4].Load(), DrawSlidePanel.As<void(i32)>());
}

}  // namespace
}  // namespace lifted
