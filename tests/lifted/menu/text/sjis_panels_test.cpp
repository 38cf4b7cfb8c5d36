/*
 * Builds Shift-JIS text panels over a small fake image pack and checks them through the packets
 * they queue and the records they leave. A test creates a panel, which takes a slot, a record and
 * queues a palette, then calls the update and draw routines by slot number, as the slot tables
 * would. The chain pointers, slot tables and panel array are globals, so the fixture sets the
 * pointers first, and tests rewind the chain pointer to drop the creation's output. Fading out
 * ends with the finish routine, which gives back record and slot.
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

constexpr u32 kEntryBytes = 0x100;

// Keeps the start of the sub chain, because the packet walks below run from there to wherever
// MenuSubChain2Ptr has advanced.
class SjisPanelTest : public GameTest {
 protected:
  SjisPanelTest() {
    // Entries 4 to 8 of the image pack: glyph pages, and entry 8's palette after its pixels.
    pack = NewBytes(0x100 + 9 * kEntryBytes).As<DataPack>();
    pack->count = 9;
    for (i32 i = 0; i < 9; ++i) pack->entries[i]->offset = 0x100 + i * kEntryBytes;
    // The palette is then read at entry + 0x20 + 0x40, an address that differs from the pixels at
    // entry + 0x20, so a test can tell which one was sent.
    Entry(8)->clut_offset = 0x40;
    MenuDataPack = pack;
    sub_chain = NewBytes(0x2000);
    MenuSubChain2Ptr = sub_chain;
    MenuChain2Ptr = NewBytes(0x800);
    MenuSjisPanelFadeOutStep = 100.0f;
  }

  Ptr<MenuImageRecord> Entry(i32 i) const {
    return (pack.As<u8>() + 0x100 + i * kEntryBytes).As<MenuImageRecord>();
  }

  // A negative slot_request searches upward for a free slot from its absolute value: with -60 the
  // first panel gets slot 60 and the next 61. A positive one asks for exactly that slot.
  Ptr<MenuTextBoxParams> Params(const char* text, i32 frames = 2) {
    const Ptr<MenuTextBoxParams> params = NewBytes(0x30).As<MenuTextBoxParams>();
    params->slot_request = -60;
    params->fade_in_frames = frames;
    params->left = 100.0f;
    params->top = 50.0f;
    params->text = NewString(text).As<u8>();
    return params;
  }

  // Each glyph's page (the address its ref tag reads) and its main pass's left x, in order.
  std::vector<u32> Pages() const {
    std::vector<u32> pages;
    for (Ptr<u32> p = sub_chain.As<u32>(); p.address < MenuSubChain2Ptr.Load().address;) {
      // The top four bits of a DMA tag's first word are 3 for a ref tag, whose second word is the
      // address of the data.
      if ((p[0] >> 28) == 3) pages.push_back(p[1]);
      // A glyph packet is its tag plus 14 quadwords, 15 * 4 = 60 words. Anything else is stepped
      // through one quadword at a time, data included, so the test relies on no data quadword
      // starting with a word that looks like a tag.
      p = p + ((p[0] & 0xFFFF) == 14 ? 60 : 4);
    }
    return pages;
  }
  std::vector<u32> MainXs() const {
    std::vector<u32> xs;
    for (Ptr<u32> p = sub_chain.As<u32>(); p.address < MenuSubChain2Ptr.Load().address;) {
      const bool glyph = (p[0] & 0xFFFF) == 14;
      // Word 24 holds the blend setting, and 0x48 marks the main pass; without this test the
      // shadow's x would be listed too.
      if (glyph && p[24] == 0x48) xs.push_back(p[44]);
      p = p + (glyph ? 60 : 4);
    }
    return xs;
  }

  Ptr<DataPack> pack;
  Ptr<void> sub_chain;
};

TEST_F(SjisPanelTest, EachCharacterIsDrawnFromItsPageAlongAPenOf24) {
  CreateMenuSjisTextBox(Params("\xA3\xC1\xA3\xB9 \xA2\xA2"));
  EXPECT_EQ(MenuSlotTables->updates[60].Load().pc, 0x1D1F80u);
  EXPECT_EQ(MenuSlotTables->draws[60].Load().pc, 0x1D2080u);
  EXPECT_EQ(MenuSlotTables->finals[60].Load().pc, 0x1D2360u);
  EXPECT_THAT(Pages(), ElementsAre(Entry(8).address + 0x20 + 0x40));  // the palette
  // Rewinding makes the next walk see the draw's packets without the palette queued at creation.
  MenuSubChain2Ptr = sub_chain;

  UpdateMenuSjisTextBox(60);
  DrawMenuSjisTextBox(60);
  const u32 pixels = 0x20;
  EXPECT_THAT(Pages(), ElementsAre(Entry(4).address + pixels, Entry(5).address + pixels,
                                   Entry(7).address + pixels));
  // Screen x goes into the packet in sixteenths of a pixel plus an offset: 100 gives 1600 + 0x6C00
  // = 0x7240.
  auto x_word = [](i32 x) { return static_cast<u32>(x * 16 + 0x6C00); };
  // The one-byte space takes a full cell of 24 as well: 100, 124, the blank at 148, then 172.
  EXPECT_THAT(MainXs(), ElementsAre(x_word(100), x_word(124), x_word(172)));
  const Ptr<MenuTextBoxRecord> panel = MenuSjisPanels[0];
  EXPECT_EQ(panel->u0, 48);  // code 302: cell 2 of page 7
  EXPECT_EQ(panel->v0, 0);
  EXPECT_EQ(panel->u1, 72);
  EXPECT_EQ(panel->v1, 24);
  EXPECT_EQ(panel->top, F32(50.0f));
  EXPECT_EQ(panel->bottom, F32(74.0f));
}

TEST_F(SjisPanelTest, SpacesAndAHalfCharacterDrawNothing) {
  // Two spaces and a lead byte whose second byte is the NUL.
  CreateMenuSjisTextBox(Params("  \xA3"));
  MenuSubChain2Ptr = sub_chain;
  UpdateMenuSjisTextBox(60);
  DrawMenuSjisTextBox(60);
  EXPECT_EQ(MenuSubChain2Ptr.Load(), sub_chain);
  EXPECT_EQ(MenuSjisPanels[0]->glyph_codes[0], -1);
  // Both spaces move the pen, 100 + 2 * 24 = 148, while the lone lead byte adds nothing.
  EXPECT_EQ(MenuSjisPanels[0]->left, F32(148.0f));
}

TEST_F(SjisPanelTest, APanelFadesInAndOutOnTheMenusRequestAndIsFreed) {
  // With 0 fade-in frames the first update already reaches the full alpha of 128.
  CreateMenuSjisTextBox(Params("\xA3\xC1", 0));
  const Ptr<MenuTextBoxRecord> panel = MenuSjisPanels[0];
  UpdateMenuSjisTextBox(60);
  EXPECT_EQ(panel->alpha, F32(128.0f));
  MenuLeaveRequest = 1;
  UpdateMenuSjisTextBox(60);
  EXPECT_EQ(panel->alpha, F32(28.0f));
  // 28 - 100 falls below zero, so this update marks the panel as faded out; record and slot stay
  // taken until the finish routine runs.
  UpdateMenuSjisTextBox(60);
  EXPECT_EQ(panel->faded_out, 1);
  FinishMenuSjisTextBox(60);
  EXPECT_EQ(panel->in_use, 0);
  EXPECT_EQ(MenuSlotTables->draws[60].Load().pc, 0u);
}

// The game goes on with a ninth record past the array, or with slot -1.
TEST_F(SjisPanelTest, NoPanelIsMadeWithoutAFreeRecordOrSlot) {
  // Fills the eight records, using slots 60 to 67, so a ninth panel would have found slot 68 free.
  for (i32 i = 0; i < 8; ++i) CreateMenuSjisTextBox(Params("\xA3\xC1"));
  const Ptr<void> before = MenuSubChain2Ptr;
  CreateMenuSjisTextBox(Params("\xA3\xC1"));
  EXPECT_EQ(MenuSlotTables->draws[68].Load().pc, 0u);
  EXPECT_EQ(MenuSubChain2Ptr.Load(), before);
  // With a record free again, the occupied slot 5 is the one thing that stops the next panel.
  MenuSjisPanels[0]->in_use = 0;
  MenuSlotTables->draws[5] = MenuSlotRoutine(0x1234);
  const Ptr<MenuTextBoxParams> taken = Params("\xA3\xC1");
  taken->slot_request = 5;
  CreateMenuSjisTextBox(taken);
  EXPECT_EQ(MenuSjisPanels[0]->in_use, 0);
  // A routine stored at slot -1 of the table behind this one would land in its last word, index
  // 511.
  EXPECT_EQ(MenuSlotTables->draws[511].Load().pc, 0u);
}

}  // namespace
}  // namespace lifted
