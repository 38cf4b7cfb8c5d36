/*
 * Covers the two kinds of menu text box, the fixed-length one and the one that stops at the NUL,
 * which share a record pool and the slot tables. Creating a box takes a slot and a record and
 * queues the palette; running the slot then decodes the text to glyph codes, steps the alpha,
 * draws, and frees the box once it has faded out. Drawing appends glyph packets to the sub chain
 * and calls to them to the main chain, so the tests read both chains back. Close, setters and
 * destroy find their box by slot number.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

// A 0x20-byte header, 0x8000 bytes of pixels and a palette of 16 four-byte colours.
constexpr u32 kImageRecordBytes = 0x20 + 0x8000 + 0x40;

class MenuTextBoxTest : public GameTest {
 protected:
  MenuTextBoxTest() {
    Stub(RoundUpMultiple,
         [](u32 value, u32 multiple) { return (value + multiple - 1) / multiple * multiple; });
    // The start is 4 bytes off so that the pool has to be aligned to 16; the 16 spare bytes leave
    // room for that.
    InitMenuTextBoxWork(NewBytes(0x1E00 + 16).As<u8>() + 4);
    // A pack of nine entries, of which the palette (4) and the glyph image (8) are read.
    const Ptr<DataPack> pack = NewBytes(0x100 + 2 * kImageRecordBytes).As<DataPack>();
    pack->count = 9;
    pack->entries[4]->offset = 0x100;
    pack->entries[8]->offset = 0x100 + kImageRecordBytes;
    palette_image = pack.As<u8>() + 0x100;
    palette_image.As<MenuImageRecord>()->clut_offset = 0x8000;
    glyph_image = pack.As<u8>() + 0x100 + kImageRecordBytes;
    MenuDataPack = pack;
    sub_chain = NewBytes(0x8000);
    chain = NewBytes(0x1000);
    MenuSubChain2Ptr = sub_chain;
    MenuChain2Ptr = chain;
    // The two kinds fade out by different steps, so an alpha tells which step was used: 128 goes
    // to 96 for one and to 64 for the other.
    MenuTextBoxFadeOutStep = 32.0f;
    MenuTextBoxUntilNulFadeOutStep = 64.0f;
  }

  // The default request -10 means the first free slot from 10 upward, so two boxes made in a row
  // get slots 10 and 11.
  Ptr<MenuTextBoxParams> Params(const std::string& text, i32 slot_request = -10,
                                i32 fade_in_frames = 16) {
    const Ptr<MenuTextBoxParams> params = NewBytes(0x30).As<MenuTextBoxParams>();
    params->red = 100.0f;
    params->green = 90.0f;
    params->blue = 80.0f;
    params->slot_request = slot_request;
    params->fade_in_frames = fade_in_frames;
    params->left = 100.0f;
    params->top = 50.0f;
    params->text = NewString(text).As<u8>();
    params->glyph_size = 24;
    return params;
  }

  static Ptr<MenuTextBoxRecord> Box(i32 slot) {
    for (i32 i = 0; i < kMenuTextBoxes; ++i) {
      const Ptr<MenuTextBoxRecord> box = MenuTextBoxPool[i];
      // The in_use test comes first because a freed record may still carry its old slot number.
      if (box->in_use != 0 && box->slot == slot) return box;
    }
    return nullptr;
  }

  // The first word of each glyph sprite packet's main pass, the x of its first corner.
  std::vector<u32> MainPassXs() const {
    std::vector<u32> xs;
    const Ptr<u8> end = MenuSubChain2Ptr.Load().As<u8>();
    for (Ptr<u8> p = sub_chain.As<u8>(); p.address < end.address;) {
      // A DMA cnt tag followed by 14 quadwords: 16 * (1 + 14) = 240 bytes, the step used below for
      // a glyph packet.
      const u32 head = p.As<u32>()[0];
      if (head == 0x1000000E && p.As<u32>()[24] == 0x48) {  // ALPHA_1 of the main pass
        xs.push_back(p.As<u32>()[44]);
      }
      p = p + (head == 0x1000000E ? 240 : 16);
    }
    return xs;
  }

  Ptr<u8> palette_image;
  Ptr<u8> glyph_image;
  Ptr<void> sub_chain;
  Ptr<void> chain;
};

TEST_F(MenuTextBoxTest, ABoxTakesASlotAndARecordAndQueuesItsPalette) {
  CreateMenuTextBox(Params("AB"));
  EXPECT_EQ(MenuSlotTables->updates[10].Load().pc, 0x1D15C0u);
  EXPECT_EQ(MenuSlotTables->draws[10].Load().pc, 0x1D16D0u);
  EXPECT_EQ(MenuSlotTables->finals[10].Load().pc, 0x1D1B30u);
  const Ptr<MenuTextBoxRecord> box = Box(10);
  ASSERT_TRUE(box);
  EXPECT_EQ(box, MenuTextBoxPool[0]);
  EXPECT_EQ(box.address % 16, 0u);
  // The bottom comes from the glyph size: 50 + 24.
  EXPECT_EQ(box->bottom, F32(74.0f));
  // Full alpha over the fade-in time: 128 / 16 frames.
  EXPECT_EQ(box->fade_in_step, F32(8.0f));
  EXPECT_EQ(box->alpha, F32(0.0f));
  // The palette's transfer: 8 x 2 32-bit pixels at block 0x3C85, read from the pack's entry 4.
  EXPECT_EQ(sub_chain.As<u32>()[12 + 1], 0x00013C85u);
  // A ref tag for 4 quadwords, 64 bytes, which is the size of the 8 x 2 palette.
  EXPECT_EQ(sub_chain.As<u32>()[36], 0x30000004u);
  EXPECT_EQ(sub_chain.As<u32>()[37], palette_image.address + 0x20 + 0x8000);

  CreateMenuTextBoxUntilNul(Params("AB"));
  EXPECT_EQ(MenuSlotTables->updates[11].Load().pc, 0x1D2640u);
  EXPECT_EQ(MenuSlotTables->draws[11].Load().pc, 0x1D2750u);
  EXPECT_EQ(MenuSlotTables->finals[11].Load().pc, 0x1D2BB0u);
  EXPECT_EQ(Box(11), MenuTextBoxPool[1]);
}

// The game stores the routines at slot -1, in front of each table, and keeps the record.
TEST_F(MenuTextBoxTest, ABoxWithNoFreeSlotOrNoFreeRecordIsNotMade) {
  // An occupied draw entry is enough to make slot 5 count as taken.
  MenuSlotTables->draws[5] = MenuSlotRoutine(0x1234);
  CreateMenuTextBox(Params("AB", 5));
  EXPECT_EQ(MenuSlotTables->updates[511].Load().pc, 0u);
  EXPECT_EQ(MenuSlotTables->draws[511].Load().pc, 0u);
  EXPECT_EQ(MenuTextBoxPool[0]->in_use, 0);

  for (i32 i = 0; i < kMenuTextBoxes; ++i) MenuTextBoxPool[i]->in_use = 1;
  const Ptr<void> before = MenuSubChain2Ptr;
  CreateMenuTextBox(Params("AB", 6));
  EXPECT_EQ(MenuSlotTables->draws[6].Load().pc, 0u);
  // The chain has not moved, so no palette was queued for a box that was never made.
  EXPECT_EQ(MenuSubChain2Ptr.Load(), before);
}

// The override of the port knows this call by its return address.
TEST_F(MenuTextBoxTest, TheFixedLengthDecodeIsCalledFromItsKnownReturnAddress) {
  CreateMenuTextBox(Params("AB"));
  Stub(MenuTextToGlyphCodes);
  // Empties the call list, so that what is compared below comes from the update alone.
  ForgetStubCalls();
  // The update routine that creation installed for slot 10, called directly.
  F_001D15C0(10);
  EXPECT_THAT(stub_calls(),
              ElementsAre(FieldsAre(MenuTextToGlyphCodes.pc, "MenuTextToGlyphCodes", 0x1D1638)));
}

TEST_F(MenuTextBoxTest, TheTwoKindsDecodeOverTheirOwnLengths) {
  CreateMenuTextBox(Params("AB"));
  CreateMenuTextBoxUntilNul(Params("AB"));
  RunMenuSlot(10);
  RunMenuSlot(11);
  // Glyph codes count from '!', so 'A' is 65 - 33 = 32.
  EXPECT_EQ(Box(10)->glyph_codes[0], 32);
  EXPECT_EQ(Box(10)->glyph_codes[2], 0xFFFF);  // the NUL
  // The fixed-length kind goes on past the NUL, which becomes a blank code, and its list ends with
  // -1 in the last word. The other kind puts the -1 where the NUL was.
  EXPECT_EQ(Box(10)->glyph_codes[63], -1);
  EXPECT_EQ(Box(11)->glyph_codes[2], -1);
}

// Glyph size 24 from x 100: cells of 12, 'i' drawn 3 left of the pen and 6 narrower; each glyph
// has its image sent again and a texture flush before its shadow and main pass.
TEST_F(MenuTextBoxTest, GlyphsAreDrawnAlongThePenWithTheirShadowsAndTheirOwnImageUpload) {
  CreateMenuTextBox(Params("Ai A"));
  // Both chains are rewound so that the sizes below count the draw without the palette upload.
  MenuSubChain2Ptr = sub_chain;
  MenuChain2Ptr = chain;
  const Ptr<MenuTextBoxRecord> box = Box(10);
  // Fills the codes without an update, so drawing is tested apart from the fade.
  MenuTextToGlyphCodesUntilNul(box->text, box->glyph_codes, kGlyphCodeWords);
  DrawMenuTextBox(10);

  auto x_word = [](i32 x) { return static_cast<u32>(x * 16 + 0x6C00); };
  // The pen goes 100, 112, 118, 130. 'i' is drawn at 112 - 3 = 109 and advances 12 - 6 = 6, and
  // the blank takes a whole cell of 12.
  EXPECT_THAT(MainPassXs(), ElementsAre(x_word(100), x_word(109), x_word(130)));
  EXPECT_EQ(box->left, F32(142.0f));  // 100 + 12 + 6 + 12 (the blank) + 12
  // The font has 21 cells to a row: code 32 is row 1, column 11, so u is 132 and v is 24.
  EXPECT_EQ(box->u0, 32 % 21 * 12);
  EXPECT_EQ(box->v0, 24);
  // Per glyph: two calls of the image's transfer, the flush, and the call of its sprites.
  EXPECT_EQ(MenuChain2Ptr.Load().address - chain.address, 3u * (0x20 + 0x40 + 0x10));
  // Three groups for four characters, because the blank sends neither an image nor sprites.
  EXPECT_EQ(MenuSubChain2Ptr.Load().address - sub_chain.address, 3u * (0xB0 + 2 * 240 + 0x10));
  const Ptr<u32> first_transfer = sub_chain.As<u32>();
  // The upper half of the transfer's buffer register: 4-bit pixels (0x14), a width of 4 * 64 = 256
  // pixels, and destination block 0x2D40.
  EXPECT_EQ(first_transfer[13], 0x14042D40u);
  EXPECT_EQ(first_transfer[37], glyph_image.address + 0x20);
  // The shadow, one right and one down, darkens; the main pass adds.
  const Ptr<u32> shadow = (sub_chain.As<u8>() + 0xB0).As<u32>();
  // This blend subtracts source times alpha from what is on screen, while 0x48 adds it.
  EXPECT_EQ(shadow[24], 0x42u);
  EXPECT_EQ(shadow[44], x_word(101));
  // Vertical positions use 8 units a line, half the 16 units a pixel of the horizontal ones.
  EXPECT_EQ(shadow[45], static_cast<u32>(51 * 8 + 0x7900));
}

TEST_F(MenuTextBoxTest, TheLastCellsOfTheFontAndABlankLine) {
  CreateMenuTextBox(Params("~"));
  RunMenuSlot(10);
  const Ptr<MenuTextBoxRecord> box = Box(10);
  // '~' is code 126 - 33 = 93, which is row 4, column 9: u 9 * 12 and v 4 * 24.
  EXPECT_EQ(box->u0, 108);
  EXPECT_EQ(box->v0, 96);
  EXPECT_EQ(box->u1, 120);
  EXPECT_EQ(box->v1, 120);

  MenuSubChain2Ptr = sub_chain;
  box->glyph_codes[0] = 0xFFFF;
  box->glyph_codes[1] = 0xFFFF;
  box->glyph_codes[2] = -1;
  DrawMenuTextBox(10);
  EXPECT_EQ(MenuSubChain2Ptr.Load(), sub_chain);
  // Two blanks from the start x: 100 + 2 * 12. The pen begins again at 100 and does not carry on
  // from where the earlier draw left it.
  EXPECT_EQ(box->left, F32(124.0f));
}

TEST_F(MenuTextBoxTest, ABoxFadesInThenOutOnTheMenusRequestAndIsFreedAtZero) {
  CreateMenuTextBox(Params("A"));
  const Ptr<MenuTextBoxRecord> box = Box(10);
  for (i32 i = 0; i < 15; ++i) RunMenuSlot(10);
  EXPECT_EQ(box->alpha, F32(120.0f));
  RunMenuSlot(10);
  // One run more than the sixteen needed, to show that the alpha stays at 128.
  RunMenuSlot(10);
  EXPECT_EQ(box->alpha, F32(128.0f));

  MenuLeaveRequest = 1;
  RunMenuSlot(10);
  EXPECT_EQ(box->alpha, F32(96.0f));
  MenuLeaveRequest = 0;
  RunMenuSlot(10);
  EXPECT_EQ(box->alpha, F32(104.0f));  // the request gone, it comes back
  MenuLeaveRequest = 1;
  // 104, 72, 40, 8. The next step would pass zero, which is what frees the box.
  for (i32 i = 0; i < 3; ++i) RunMenuSlot(10);
  EXPECT_EQ(box->alpha, F32(8.0f));
  RunMenuSlot(10);
  EXPECT_EQ(box->in_use, 0);
  EXPECT_EQ(MenuSlotTables->draws[10].Load().pc, 0u);
}

TEST_F(MenuTextBoxTest, AClosingBoxWithoutFadeOutStaysUntilFadeOutIsAllowed) {
  CreateMenuTextBoxUntilNul(Params("A", -10, 0));
  RunMenuSlot(10);
  const Ptr<MenuTextBoxRecord> box = Box(10);
  EXPECT_EQ(box->alpha, F32(128.0f));  // no fade-in time: opaque at once
  // 0x100 has a zero low byte and counts as "not allowed".
  SetMenuTextBoxFadeOut(10, 0x100);
  CloseMenuTextBox(10);
  // Closing twice must leave the box closing and not toggle it back.
  CloseMenuTextBox(10);
  RunMenuSlot(10);
  EXPECT_EQ(box->alpha, F32(128.0f));
  SetMenuTextBoxFadeOut(10, 1);
  RunMenuSlot(10);
  EXPECT_EQ(box->alpha, F32(64.0f));  // this kind's own step
  RunMenuSlot(10);
  EXPECT_EQ(box->in_use, 0);
  EXPECT_EQ(MenuSlotTables->updates[10].Load().pc, 0u);
}

TEST_F(MenuTextBoxTest, TheSettersAndDestroyActOnTheBoxOfTheSlotAlone) {
  CreateMenuTextBox(Params("A"));
  CreateMenuTextBoxUntilNul(Params("B"));
  const Ptr<u8> text = NewString("C").As<u8>();
  SetMenuTextBoxText(text, 11);
  SetMenuTextBoxYRange(11, 7.0f, 9.0f);
  // A slot without a box is ignored; the checks below find boxes 10 and 11 unaffected by it.
  SetMenuTextBoxText(text, 12);  // no such box
  EXPECT_EQ(Box(11)->text, text);
  EXPECT_EQ(Box(11)->top, F32(7.0f));
  EXPECT_EQ(Box(11)->bottom, F32(9.0f));
  EXPECT_EQ(Box(10)->top, F32(50.0f));

  // Destroy frees record and slot at once, with no fade and no further run of the slot.
  DestroyMenuTextBox(11);
  EXPECT_FALSE(Box(11));
  EXPECT_EQ(MenuSlotTables->finals[11].Load().pc, 0u);
  EXPECT_TRUE(Box(10));
  DestroyMenuTextBoxB(10);
  EXPECT_FALSE(Box(10));
  EXPECT_EQ(MenuSlotTables->updates[10].Load().pc, 0u);
}

}  // namespace
}  // namespace lifted
