/*
 * Runs menu sprites through creation, fading, drawing and removal, using the shared sprite pool
 * and slot tables. Creation copies a parameter block into a free pool record and installs three
 * routines in a slot; update, draw and finish then find the record by its id, which is the slot
 * number. Pool index and slot are therefore different keys, and the range routines differ in which
 * one they take. The fixture must initialise the pool before a sprite is made.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "support/game/game_test.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

class MenuSpriteTest : public GameTest {
 protected:
  MenuSpriteTest() {
    Stub(RoundUpMultiple,
         [](u32 value, u32 multiple) { return (value + multiple - 1) / multiple * multiple; });
    // The work area is handed over 8 bytes off so that the pool has to be aligned. If the block
    // starts on a multiple of 16, 8 bytes are skipped and 8 + 8 + 2560 = 0xA10 fills it exactly.
    EXPECT_EQ(InitMenuSpriteWork(NewBytes(0xA10).As<u8>() + 8), 2560);
    // Three different steps, so that an alpha shows which of the fades was applied.
    MenuSpriteCloseStep = 40.0f;
    MenuSpriteHideStep = 50.0f;
    MenuSpriteShowStep = 30.0f;
    MenuSubChain2Ptr = NewBytes(0x400);
    chain = NewBytes(0x100);
    MenuChain2Ptr = chain;
  }

  Ptr<MenuSpriteParams> Params(i32 slot_request) {
    const Ptr<MenuSpriteParams> params = NewBytes(96).As<MenuSpriteParams>();
    params->x0 = 10.0f;
    params->x1 = 74.0f;
    params->red = 128.0f;
    // The bits above the low byte are set on purpose: they must not reach the record.
    params->blend = 0xFFFFFFFF'FFFFFF64;
    params->blend_fix = 0x30;
    params->u1 = 64;
    params->texture = 3;
    params->slot_request = slot_request;
    params->blended = 1;
    return params;
  }

  static void Updates(i32 slot, i32 count) {
    for (i32 i = 0; i < count; ++i) UpdateMenuSprite(slot);
  }
  static F32 Alpha(i32 slot) {
    for (i32 i = 0; i < kMenuSprites; ++i) {
      if (MenuSpritePool[i]->in_use && MenuSpritePool[i]->id == slot) {
        return MenuSpritePool[i]->alpha;
      }
    }
    // No fade gives a negative alpha, so -1 can't be mistaken for a faded sprite when no live
    // record has this id.
    return -1.0f;
  }

  Ptr<void> chain;
};

TEST_F(MenuSpriteTest, ASpriteTakesItsSlotAndCopiesItsBlockWithOnlyTheSelectorBits) {
  // Planted in the free record before creation, to show which bits the copy leaves alone.
  MenuSpritePool[0]->blend = 0x1111111111111100;
  CreateMenuSprite(Params(-40));
  const Ptr<MenuSpriteWidget> sprite = MenuSpritePool[0];
  EXPECT_EQ(sprite.address % 16, 0u);
  EXPECT_EQ(sprite->id, 40);
  // The low byte becomes 0x64 from blend and bits 32-39 become 0x30 from blend_fix.
  EXPECT_EQ(sprite->blend, 0x1111113011111164u);  // bits 8-31 and 40-63 as they were
  EXPECT_EQ(sprite->z0, F32(1.0f));
  EXPECT_EQ(sprite->texture, 3);
  EXPECT_EQ(MenuSlotTables->updates[40].Load().pc, 0x1D0EB0u);
  EXPECT_EQ(MenuSlotTables->draws[40].Load().pc, 0x1D0FF0u);
  EXPECT_EQ(MenuSlotTables->finals[40].Load().pc, 0x1D10B8u);

  const auto& sprites = Stub(EmitSpritePacket);
  DrawMenuSprite(40);
  EXPECT_THAT(sprites, ElementsAre(FieldsAre(3, sprite.As<MenuSpriteRecord>(), 1u)));
  // The value sets the depth test enable bit with the method "always", so the sprite is drawn
  // whatever the depth buffer holds.
  EXPECT_THAT(DecodeGif(chain.As<u8>() + 32, 2), ElementsAre(Writes(gs::Reg::kTest_1, 0x30000)));
  // A DMA call tag that carries 3 quadwords of its own before the jump.
  EXPECT_EQ(chain.As<u32>()[0], 0x50000003u);
  EXPECT_EQ(sprite->frames, 1u);
}

TEST_F(MenuSpriteTest, TheFadesOfShowingHidingAndClosing) {
  CreateMenuSprite(Params(40));
  Updates(40, 4);
  EXPECT_EQ(Alpha(40), F32(120.0f));
  Updates(40, 1);
  // The fifth step would give 150 and is held at 128.
  EXPECT_EQ(Alpha(40), F32(128.0f));
  HideMenuSprite(40);
  HideMenuSpriteB(40);
  // 128, 78, 28, then held at 0 instead of going to -22.
  Updates(40, 3);
  EXPECT_EQ(Alpha(40), F32(0.0f));
  ShowMenuSprite(40);
  Updates(40, 1);
  EXPECT_EQ(Alpha(40), F32(0.0f));  // still hidden by its other flag
  ShowMenuSpriteB(40);
  Updates(40, 1);
  EXPECT_EQ(Alpha(40), F32(30.0f));

  MenuLeaveRequest = 1;
  HideMenuSprite(40);  // closing goes first
  Updates(40, 1);
  EXPECT_EQ(Alpha(40), F32(0.0f));
  // Hiding would also bring 30 down to 0, so it is this flag that shows the close was taken.
  EXPECT_EQ(MenuSpritePool[0]->closed, 1);
  FinishMenuSprite(40);
  EXPECT_EQ(MenuSpritePool[0]->in_use, 0);
  EXPECT_EQ(MenuSlotTables->draws[40].Load().pc, 0u);
}

TEST_F(MenuSpriteTest, RangesCloseByIdAndFreeByPoolIndex) {
  CreateMenuSprite(Params(19));
  CreateMenuSprite(Params(20));
  CreateMenuSprite(Params(21));
  // A range whose first id is above its last matches nothing and returns 0.
  EXPECT_EQ(CloseMenuSpriteRange(48, 47), 0);
  EXPECT_EQ(CloseMenuSpriteRange(19, 20), 1);
  EXPECT_EQ(MenuSpritePool[0]->closing, 1);
  EXPECT_EQ(MenuSpritePool[1]->closing, 1);
  EXPECT_EQ(MenuSpritePool[2]->closing, 0);
  // These are pool indexes, both ends included: records 0 and 1 go, which hold ids 19 and 20.
  EXPECT_EQ(FreeMenuSpriteRecords(0, 1), 1);
  EXPECT_EQ(MenuSpritePool[1]->in_use, 0);
  EXPECT_EQ(MenuSpritePool[2]->in_use, 1);
  // Freeing records leaves the slot's routines installed, so update and draw must cope with a slot
  // that has no record.
  EXPECT_EQ(MenuSlotTables->draws[19].Load().pc, 0x1D0FF0u);
  UpdateMenuSprite(19);  // its record is gone: nothing happens
  DrawMenuSprite(19);
  EXPECT_EQ(MenuChain2Ptr.Load(), chain);
}

// The game goes on with slot -1, or with the word after the pool as its record.
TEST_F(MenuSpriteTest, NoSpriteIsMadeWithoutAFreeSlotOrAFreeRecord) {
  MenuSlotTables->draws[5] = MenuSlotRoutine(0x1234);
  CreateMenuSprite(Params(5));
  EXPECT_EQ(MenuSlotTables->draws[511].Load().pc, 0u);
  EXPECT_EQ(MenuSpritePool[0]->in_use, 0);
  for (i32 i = 0; i < kMenuSprites; ++i) MenuSpritePool[i]->in_use = 1;
  // The word behind the sprite pool gets a recognisable value, which a search running one past the
  // end would take as a record.
  MenuTextBoxPool[0] = Ptr<MenuTextBoxRecord>(0x5550);
  CreateMenuSprite(Params(6));
  EXPECT_EQ(MenuSlotTables->draws[6].Load().pc, 0u);
  EXPECT_EQ(MenuTextBoxPool[0].Load().address, 0x5550u);
}

}  // namespace
}  // namespace lifted
