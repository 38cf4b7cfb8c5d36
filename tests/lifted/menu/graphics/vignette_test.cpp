/*
 * Checks the life and the drawing of the menu's backdrop vignette. Creating it registers update,
 * draw and final routines in slot 320; updates move its level up or down, and drawing turns the
 * level into the alpha of four sprites. The tests call those routines directly in place of the
 * menu's slot loop, and a stubbed sprite emitter records what would be drawn. Work memory must be
 * set up before a creation, which the fixture does.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "support/game/game_test.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

struct DrawnSprite {
  i32 texture;
  u32 tag_id;
  i32 u0;
  F32 x0;
  F32 y1;
  F32 alpha;
};

class VignetteTest : public GameTest {
 protected:
  VignetteTest() {
    Stub(RoundUpMultiple,
         [](u32 value, u32 multiple) { return (value + multiple - 1) / multiple * multiple; });
    Stub(EmitSpritePacket, [this](i32 texture, Ptr<MenuSpriteRecord> sprite, u32 tag_id) {
      drawn.push_back({texture, tag_id, sprite->u0, sprite->x0, sprite->y1, sprite->alpha});
      // These fields are the same for each sprite, so they are checked on every emission and left
      // out of the record.
      EXPECT_EQ(sprite->blend_selectors, 0x42);
      EXPECT_EQ(sprite->blended, 1);
      EXPECT_EQ(sprite->red, F32(128.0f));
    });
    // The memory handed over is deliberately off by one byte. The size asked for is 0x80, and
    // creation must still place the object on a 16-byte boundary.
    EXPECT_EQ(InitBackdropVignetteWork(NewBytes(0x90).As<u8>() + 1), 0x80);
    for (i32 k = 0; k < 4; ++k) {
      // Each row gets its own numbers, and the clipped tables start at 100 and 200, so a drawn
      // sprite shows which table and row it came from.
      VignetteTexelRows[k]->u0 = k;
      VignetteCornerRows[k]->x0 = ToFloat(10 * k);
      VignetteCornerRows[k]->y1 = 448.0f;
      ClippedVignetteTexelRows[k]->u0 = 100 + k;
      ClippedVignetteCornerRows[k]->x0 = ToFloat(200 + k);
    }
    sub_chain = NewBytes(0x100);
    chain = NewBytes(0x200);
    MenuSubChain2Ptr = sub_chain;
    MenuChain2Ptr = chain;
  }

  static F32 Level() { return BackdropVignette.Load()->level; }
  static void Updates(i32 count) {
    for (i32 i = 0; i < count; ++i) UpdateBackdropVignette(320);
  }

  std::vector<DrawnSprite> drawn;
  Ptr<void> sub_chain;
  Ptr<void> chain;
};

TEST_F(VignetteTest, TheLevelRisesByTwoToSixtyFourAndFallsAwayToItsRemoval) {
  CreateBackdropVignette(0x101);
  EXPECT_EQ(BackdropVignette.Load().address % 16, 0u);
  EXPECT_EQ(MenuSlotTables->updates[320].Load().pc, 0x21A820u);
  EXPECT_EQ(MenuSlotTables->draws[320].Load().pc, 0x21A8D0u);
  EXPECT_EQ(MenuSlotTables->finals[320].Load().pc, 0x21AD60u);
  EXPECT_EQ(MenuUnk4685EC, 1);
  // The first update after creation leaves the level at zero; the rise of two a call starts with
  // the second.
  Updates(1);
  EXPECT_EQ(Level(), F32(0.0f));
  Updates(1);
  EXPECT_EQ(Level(), F32(2.0f));
  MenuInputLock = 1;
  Updates(3);
  EXPECT_EQ(Level(), F32(2.0f));
  MenuInputLock = 0;
  // Thirty rises from 2 give 62, and the five after that stop at the limit of 64.
  Updates(30);
  EXPECT_EQ(Level(), F32(62.0f));
  Updates(5);
  EXPECT_EQ(Level(), F32(64.0f));

  FadeOutBackdropVignette();
  MenuInputLock = 1;  // holds only the rise
  // Thirty-two steps of two take 64 down to zero, yet the vignette is still active: one more
  // update has to set done before the final routine removes it.
  Updates(32);
  EXPECT_EQ(Level(), F32(0.0f));
  FinishBackdropVignette(320);
  EXPECT_EQ(IsBackdropVignetteActive(), 1);
  Updates(1);
  EXPECT_EQ(BackdropVignette.Load()->done, 1);
  EXPECT_EQ(Level(), F32(0.0f));
  FinishBackdropVignette(320);
  EXPECT_EQ(IsBackdropVignetteActive(), 0);
  EXPECT_EQ(MenuSlotTables->draws[320].Load().pc, 0u);
}

TEST_F(VignetteTest, TheCounterStopsAtItsLimitAndTheFadeGoesOn) {
  CreateBackdropVignette(1);
  // One below the limit, so the first update reaches it and the second has to hold it there while
  // the level still rises.
  BackdropVignette.Load()->frames = 99999;
  Updates(2);
  EXPECT_EQ(BackdropVignette.Load()->frames, 100000u);
  EXPECT_EQ(Level(), F32(4.0f));
}

TEST_F(VignetteTest, TheFullVignetteDrawsFourSpritesOfTextureZeroUnderItsTest) {
  CreateBackdropVignette(1);
  // The fraction is dropped on the way to the sprites, so 33.9 is drawn with alpha 33.
  BackdropVignette.Load()->level = 33.9f;
  MenuBackdropVignette(320);
  EXPECT_THAT(DecodeGif(chain.As<u8>() + 32, 2), ElementsAre(Writes(gs::Reg::kTest_1, 0x31001)));
  EXPECT_EQ(chain.As<u32>()[0], 0x50000003u);
  EXPECT_EQ(chain.As<u32>()[1], sub_chain.address);
  // The fourth sprite differs in its tag, 6 in place of 1, which is a DMA return and ends the
  // called sub-chain.
  EXPECT_THAT(drawn, ElementsAre(FieldsAre(0, 1u, 0, F32(0.0f), F32(448.0f), F32(33.0f)),
                                 FieldsAre(0, 1u, 1, F32(10.0f), F32(448.0f), F32(33.0f)),
                                 FieldsAre(0, 1u, 2, F32(20.0f), F32(448.0f), F32(33.0f)),
                                 FieldsAre(0, 6u, 3, F32(30.0f), F32(448.0f), F32(33.0f))));
  EXPECT_EQ(sub_chain.As<u32>()[0], 0x60000000u);  // the ret after them

  drawn.clear();
  // Clearing this field suppresses the sprites without removing the vignette.
  BackdropVignette.Load()->draws = 0;
  MenuBackdropVignette(320);
  EXPECT_TRUE(drawn.empty());
}

TEST_F(VignetteTest, TheClippedTwinDrawsInsideTheDialogAndPutsTheScissorBack) {
  CreateBackdropVignette(0);
  DialogScissor->left = 100;
  DialogScissor->right = 539;
  DialogScissor->top = 101;
  DialogScissor->bottom = 347;
  MenuClippedBackdropVignette(511);
  EXPECT_THAT(DecodeGif(chain.As<u8>() + 32, 2),
              ElementsAre(Writes(gs::Reg::kScissor_1, 0x00AD0032021B0064)));
  EXPECT_THAT(DecodeGif(chain.As<u8>() + 96, 2), ElementsAre(Writes(gs::Reg::kTest_1, 0x30000)));
  EXPECT_THAT(DecodeGif(chain.As<u8>() + 160, 2),
              ElementsAre(Writes(gs::Reg::kScissor_1, 0x00DF0000027F0000)));
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[3].u0, 103);
  EXPECT_EQ(drawn[3].x0, F32(203.0f));

  MenuSlotTables->draws[511] = MenuClippedBackdropVignette.As<void(i32)>();
  RemoveClippedBackdropVignette();
  EXPECT_EQ(MenuSlotTables->draws[511].Load().pc, 0u);
}

// The game stores its routines in front of the three tables when slot 320 is taken.
TEST_F(VignetteTest, ASecondCreationWhileTheSlotIsTakenChangesNothing) {
  CreateBackdropVignette(1);
  Updates(5);
  CreateBackdropVignette(0);
  EXPECT_EQ(MenuSlotTables->draws[511].Load().pc, 0u);
  EXPECT_EQ(MenuSlotTables->updates[511].Load().pc, 0u);
  // Five updates give four rises, and the second creation must not restart them.
  EXPECT_EQ(Level(), F32(8.0f));
  EXPECT_EQ(BackdropVignette.Load()->draws, 1);

  // Removal takes effect at once, with no fade and no done flag to wait for.
  RemoveBackdropVignette();
  EXPECT_EQ(IsBackdropVignetteActive(), 0);
}

}  // namespace
}  // namespace lifted
