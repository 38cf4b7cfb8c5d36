/*
 * Tests the widget that shows one text out of a list, picked by a word of the menu's cursor table,
 * and cross-fades when that word changes. One work record holds two sets of glyph codes, shown and
 * incoming, each with its own alpha; when the incoming text is fully faded in it becomes the shown
 * one. Tests change the word, step the update and read the left edges from the queued glyph
 * packets. InitValueTextWork has to run first, since the routines reach the record through a
 * global pointer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class ValueTextTest : public GameTest {
 protected:
  ValueTextTest() {
    const Ptr<DataPack> pack = NewBytes(0x200).As<DataPack>();
    pack->count = 9;
    // Entry 8 is the font; its pixels begin after the 0x20-byte image header.
    pack->entries[8]->offset = 0x100;
    MenuDataPack = pack;
    font = pack.As<u8>() + 0x100 + 0x20;
    InitValueTextWork(NewBytes(0x400));
    ValueTextCloseStep = 100.0f;
    ValueTextFadeOutStep = 64.0f;
    ValueTextFadeInStep = 32.0f;
    sub_chain = NewBytes(0x4000);
    MenuSubChain2Ptr = sub_chain;
    MenuChain2Ptr = NewBytes(0x1000);
    // The block ends in a list of text pointers, so its size is 0x34 plus 4 bytes for each of the
    // three texts.
    params = NewBytes(0x34 + 3 * 4).As<ValueTextParams>();
    params->red = 128.0f;
    params->slot_request = -80;
    params->texts = 3;
    // An index into MenuCursorTable, not the choice itself: the word at index 2 selects the text.
    params->value = 2;
    params->left = 100.0f;
    params->top = 20.0f;
    params->cell_width = 12.0f;
    params->cell_height = 24.0f;
    params->text_list[0] = NewString("lx").As<u8>();
    params->text_list[1] = NewString("f x").As<u8>();
    params->text_list[2] = NewString("").As<u8>();
    MenuCursorTable[2] = 0;
  }

  static Ptr<ValueTextWork> Work() { return ValueTextWorkPointer; }

  // The left x word of each main pass's glyph sprite, in order.
  std::vector<u32> MainXs() const {
    std::vector<u32> xs;
    for (Ptr<u32> p = sub_chain.As<u32>(); p.address < MenuSubChain2Ptr.Load().address;) {
      // The same walk as for other glyph chains: 15 quadwords for a glyph packet, otherwise one at
      // a time.
      const bool glyph = (p[0] & 0xFFFF) == 14;
      if (glyph && p[24] == 0x48) xs.push_back(p[44]);
      p = p + (glyph ? 60 : 4);
    }
    return xs;
  }

  Ptr<ValueTextParams> params;
  Ptr<u8> font;
  Ptr<void> sub_chain;
};

u32 XWord(i32 x) { return static_cast<u32>(x * 16 + 0x6C00); }

TEST_F(ValueTextTest, ItFadesInTheTextThatItsWordPicksAndDrawsNarrowLettersCloser) {
  CreateMenuValueText(params);
  EXPECT_EQ(MenuSlotTables->updates[80].Load().pc, 0x1D38A0u);
  EXPECT_EQ(MenuSlotTables->draws[80].Load().pc, 0x1D3AD8u);
  EXPECT_EQ(MenuSlotTables->finals[80].Load().pc, 0x1D4278u);
  EXPECT_EQ(Work()->incoming[0], 'l' - 33);
  // Creation decodes the first text into both sets, so there are valid codes to draw before any
  // change.
  EXPECT_EQ(Work()->shown[1], 'x' - 33);
  for (i32 i = 0; i < 3; ++i) UpdateMenuValueText(80);
  EXPECT_EQ(Work()->incoming_alpha, F32(96.0f));
  EXPECT_EQ(Work()->shown_alpha, F32(0.0f));
  DrawMenuValueText(80);
  EXPECT_THAT(MainXs(), ElementsAre(XWord(97), XWord(106)));  // 'l' 3 left, 'x' 6 closer
  EXPECT_EQ(sub_chain.As<u32>()[37], font.address);           // the font's own transfer
  // The fourth step of 32 reaches 128, and the two sets change roles: shown takes the full alpha
  // and incoming drops to 0.
  UpdateMenuValueText(80);
  EXPECT_EQ(Work()->shown_alpha, F32(128.0f));
  EXPECT_EQ(Work()->incoming_alpha, F32(0.0f));
  EXPECT_EQ(Work()->changing, 0);
}

TEST_F(ValueTextTest, ANewWordCrossFadesToItsTextAndTheCloseRemovesTheWidget) {
  CreateMenuValueText(params);
  for (i32 i = 0; i < 4; ++i) UpdateMenuValueText(80);
  MenuCursorTable[2] = 1;
  UpdateMenuValueText(80);
  // Both fades run in the same update, each with its own step: 128 - 64 and 0 + 32.
  EXPECT_EQ(Work()->shown_alpha, F32(64.0f));
  EXPECT_EQ(Work()->incoming_alpha, F32(32.0f));
  MenuSubChain2Ptr = sub_chain;
  DrawMenuValueText(80);
  // "lx" going, then "f x" coming: 'f' 1 left, the space, 'x' 2 closer.
  EXPECT_THAT(MainXs(), ElementsAre(XWord(97), XWord(106), XWord(99), XWord(122)));

  // An open dialog freezes the fade and the frame count, but not the close.
  MenuDialogOpen = 1;
  UpdateMenuValueText(80);
  EXPECT_EQ(Work()->incoming_alpha, F32(32.0f));  // held
  const u32 frames = Work()->frames;
  MenuLeaveRequest = 1;
  UpdateMenuValueText(80);
  EXPECT_EQ(Work()->frames, frames);
  // The close step of 100 is larger than either alpha, 64 and 32, so one update is enough.
  EXPECT_EQ(Work()->removed, 1);  // the close runs all the same
  FinishMenuValueText(80);
  EXPECT_EQ(MenuSlotTables->draws[80].Load().pc, 0u);
}

// The game uses slot -1, and reads the list at whatever index the word holds.
TEST_F(ValueTextTest, NoWidgetWithoutASlotAndAWordOutsideTheListKeepsTheText) {
  MenuSlotTables->draws[80] = MenuSlotRoutine(0x1234);
  params->slot_request = 80;
  CreateMenuValueText(params);
  EXPECT_EQ(MenuSlotTables->draws[511].Load().pc, 0u);
  EXPECT_EQ(Work()->slot, 0);

  MenuSlotTables->draws[80] = nullptr;
  CreateMenuValueText(params);
  // The list has three texts, so 3 is the first index past its end, and -1 below tests the other
  // side.
  MenuCursorTable[2] = 3;
  UpdateMenuValueText(80);
  EXPECT_EQ(Work()->text, params->text_list[0]);
  MenuCursorTable[2] = -1;
  UpdateMenuValueText(80);
  EXPECT_EQ(Work()->text, params->text_list[0]);
}

}  // namespace
}  // namespace lifted
