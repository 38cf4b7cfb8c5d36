/*
 * Checks the menu's printed numbers: each takes a record from MenuNumberPool and a slot in
 * MenuSlotTables, whose routines fade it and draw its value right-aligned. The fixture replaces
 * the text measuring and the string pass, so positions follow from fixed character widths and a
 * pass is kept with the text it was given. The format and the fade step live in the game's memory
 * and are planted before a number is drawn or closed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

struct Pass {
  F32 x;
  F32 y;
  u8 selectors;
  std::string text;
};

class MenuNumberTest : public GameTest {
 protected:
  MenuNumberTest() {
    Stub(RoundUpMultiple,
         [](u32 value, u32 multiple) { return (value + multiple - 1) / multiple * multiple; });
    Stub(TextWidth, [](Ptr<char> text) {
      i32 width = 0;
      // "123" measures 3 * 12 = 36, so with the anchor at 300 the text starts at 264 and its
      // shadow at 265.
      for (i32 i = 0; text[i] != 0; ++i) width += text[i] == ' ' ? 4 : 12;
      return width;
    });
    Stub(MenuStringSpanGrouping, [this](Ptr<MenuStringParams> params) {
      std::string text;
      for (Ptr<u8> p = params->text; *p != 0; ++p) text.push_back(static_cast<char>(*p));
      passes.push_back({params->x, params->y, params->blend_selectors, text});
      return 0;
    });
    EXPECT_EQ(InitMenuNumberWork(NewBytes(0x790).As<u8>() + 4), 1920);
    PlantString(MenuNumberFormat, "%d");
    MenuNumberFadeOutStep = 50.0f;
    MenuSubChain2Ptr = NewBytes(0x100);
    MenuChain2Ptr = NewBytes(0x100);
  }

  Ptr<MenuNumberParams> Params(i32 slot_request, i32 frames = 4) {
    const Ptr<MenuNumberParams> params = NewBytes(0x28).As<MenuNumberParams>();
    params->red = 255.0f;
    params->anchor = 300.0f;
    params->y = 40.0f;
    params->slot_request = slot_request;
    params->fade_in_frames = frames;
    params->value = 123;
    return params;
  }

  std::vector<Pass> passes;
};

TEST_F(MenuNumberTest, TheValueStandsRightAlignedOnTheAnchorWithItsShadow) {
  CreateMenuNumber(Params(-50));
  EXPECT_EQ(MenuSlotTables->updates[50].Load().pc, 0x1D3378u);
  EXPECT_EQ(MenuSlotTables->draws[50].Load().pc, 0x1D3478u);
  EXPECT_EQ(MenuSlotTables->finals[50].Load().pc, 0x1D3620u);
  DrawMenuNumber(50);
  EXPECT_THAT(passes, ElementsAre(FieldsAre(F32(265.0f), F32(41.0f), 0x42, "123"),
                                  FieldsAre(F32(264.0f), F32(40.0f), 0x48, "123")));
  const Ptr<MenuNumberRecord> number = MenuNumberPool[0];
  EXPECT_EQ(number->x, F32(264.0f));
  EXPECT_EQ(number->y, F32(40.0f));
}

TEST_F(MenuNumberTest, ANumberFadesInAndOutOnTheMenusRequestUnlessItIsKept) {
  CreateMenuNumber(Params(50));
  // Zero frames make this one opaque at its first update, while slot 50 gains 128 / 4 = 32 an
  // update.
  CreateMenuNumber(Params(51, 0));
  const Ptr<MenuNumberRecord> number = MenuNumberPool[0];
  RunMenuSlot(50);
  RunMenuSlot(51);
  EXPECT_EQ(number->colour[3], F32(32.0f));
  EXPECT_EQ(MenuNumberPool[1]->colour[3], F32(128.0f));
  for (i32 i = 0; i < 4; ++i) RunMenuSlot(50);
  EXPECT_EQ(number->colour[3], F32(128.0f));

  // The low byte of 0x100 is zero, which keeps this number through the leave request.
  SetMenuNumberCloseFade(51, 0x100);
  MenuLeaveRequest = 1;
  // Two updates take 50 each, 128 to 78 to 28. The third would pass zero and frees the record and
  // the slot.
  RunMenuSlot(50);
  RunMenuSlot(50);
  EXPECT_EQ(number->colour[3], F32(28.0f));
  RunMenuSlot(51);
  EXPECT_EQ(MenuNumberPool[1]->colour[3], F32(128.0f));
  RunMenuSlot(50);
  EXPECT_EQ(number->in_use, 0);
  EXPECT_EQ(MenuSlotTables->draws[50].Load().pc, 0u);
  EXPECT_EQ(MenuNumberPool[1]->in_use, 1);
}

TEST_F(MenuNumberTest, TheSettersChangeTheFirstLiveNumberOfTheSlot) {
  CreateMenuNumber(Params(50));
  SetMenuNumberY(50, 7.0f);
  SetMenuNumberY(52, 9.0f);
  EXPECT_EQ(MenuNumberPool[0]->y, F32(7.0f));
  // Record 0 keeps slot 50 but is no longer live, so the setter must pass over it and reach record
  // 1.
  MenuNumberPool[0]->in_use = 0;
  MenuNumberPool[1]->in_use = 1;
  MenuNumberPool[1]->slot = 50;
  SetMenuNumberY(50, 8.0f);
  EXPECT_EQ(MenuNumberPool[0]->y, F32(7.0f));
  EXPECT_EQ(MenuNumberPool[1]->y, F32(8.0f));

  // Both routines return the size of their work and store the address they get unchanged.
  EXPECT_EQ(InitSelectorWork(Ptr<void>(0x1230)), 176);
  EXPECT_EQ(SelectorWorkPointer.Load().address, 0x1230u);
  EXPECT_EQ(InitValueTextWork(Ptr<void>(0x4560)), 320);
  EXPECT_EQ(ValueTextWorkPointer.Load().address, 0x4560u);
}

// The game stores the routines at slot -1, in front of each table.
TEST_F(MenuNumberTest, NoNumberIsMadeWithoutAFreeSlotOrAFreeRecord) {
  MenuSlotTables->draws[5] = MenuSlotRoutine(0x1234);
  CreateMenuNumber(Params(5));
  EXPECT_EQ(MenuSlotTables->draws[511].Load().pc, 0u);
  EXPECT_EQ(MenuNumberPool[0]->in_use, 0);
  // Slot 6 is free, but with every record in use no routine may be stored there.
  for (i32 i = 0; i < kMenuNumbers; ++i) MenuNumberPool[i]->in_use = 1;
  CreateMenuNumber(Params(6));
  EXPECT_EQ(MenuSlotTables->draws[6].Load().pc, 0u);
}

}  // namespace
}  // namespace lifted
