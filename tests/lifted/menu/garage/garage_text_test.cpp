// The garage's line widget through the menu frame's update and final passes, and the layout of
// the garage's buffers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/marks.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/garage/text_widgets.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

// Drives the line widget through whole frames and reads its state from the one GarageTextWork
// record that the widgets share. The drawing itself is tested by the second fixture below.
class GarageTextTest : public GameTest, public MenuFrames<GarageTextTest> {
 protected:
  GarageTextTest() : MenuFrames({.passes = kMenuSlotPasses}) {
    GarageTextWorkPointer = New<GarageTextWork>();
    // The first three values are the ones traced below: closing takes off 50 a frame, the old line
    // goes out by 48 and the new one comes in by 40.
    PlantFloats(&SelectionTextCloseStep, {50, 48, 40, 30, 64, 40});
    for (i32 c = 0; c < kPartSlots; ++c) {
      // The caption's characters start 41 bytes into its record. Category c reads as the letter
      // 'A' + c before " PART", so the first glyph code tells which caption was taken.
      const Ptr<char> record = NewBytes(41 + 72).As<char>();
      PlantString(record + 41, std::string(1, static_cast<char>('A' + c)) + " PART");
      NextCaptionTable[c] = record.As<CaptionTextBlock>();
    }
    GaragePartIndex = 9;
  }

  Ptr<GarageTextWork> Work() { return GarageTextWorkPointer; }
  // Copies the first codes of a line for comparison. A code is the character less 33, and a space
  // is 0xFFFF.
  std::vector<i32> Codes(Ptr<i32> codes, i32 count = 3) {
    std::vector<i32> out;
    for (i32 k = 0; k < count; ++k) out.push_back(codes[k]);
    return out;
  }
};

TEST_F(GarageTextTest, TheSelectionLineFadesInAndIsTakenAgainOnceThePreviewHasLoaded) {
  GarageCursorSlot = 2;
  // Creation replaces the low 40 bits with 0x48 and keeps the upper 24, which is why the planted
  // value has marks on both sides of that border.
  Work()->blend = 0xAABBCCDD00000001;
  CreateGarageSelectionText();
  EXPECT_EQ(MenuSlotTables->updates[81].Load(), UpdateGarageSelectionText);
  EXPECT_EQ(MenuSlotTables->finals[81].Load(), FinishGarageTextWidget);
  EXPECT_EQ(Work()->blend, 0xAABBCC0000000048u);
  EXPECT_EQ(Work()->part_index, 9);
  // "C PART": C, a space, P; the line on show is the same.
  EXPECT_THAT(Codes(Work()->next_codes), ElementsAre('C' - 33, 0xFFFF, 'P' - 33));
  // Both lines start out with the same text, so the first fade has no older caption to show.
  EXPECT_THAT(Codes(Work()->shown_codes), ElementsAre('C' - 33, 0xFFFF, 'P' - 33));
  EXPECT_EQ(HostString(Work()->source.Load().As<char>()), "C PART");

  for (i32 frame = 0; frame < 4; ++frame) Frame();  // in by 40: 40, 80, 120, 128
  EXPECT_EQ(Work()->cross_fade_running, 0);
  EXPECT_EQ(HostFloat(Work()->shown_alpha), 128);
  EXPECT_EQ(Work()->frame_count, 4u);

  GarageCursorSlot = 3;
  // Status 2 stands for a load under way: the button sets refresh_request, but the codes stay
  // those of C until the status turns 1.
  GaragePreviewLoadStatus = 2;
  Frame(0x80);  // left: noted, not served while the preview loads
  EXPECT_EQ(Work()->refresh_request, 1);
  EXPECT_EQ(Work()->next_codes[0], 'C' - 33);
  GaragePreviewLoadStatus = 1;
  // The part changes between the request and its service, so the 4 found in part_index below
  // proves that the index is read when the request is served.
  GaragePartIndex = 4;
  Frame();
  EXPECT_EQ(Work()->next_codes[0], 'D' - 33);
  EXPECT_EQ(Work()->next_visible, 1);
  // Out by 48, in by 40: 80/40, 32/80, 0/120, 0/128.
  for (i32 frame = 0; frame < 3; ++frame) Frame();
  // The frame that served the request made the first step, so these three complete a fade of four.
  // At its end the new codes have become the line on show.
  EXPECT_EQ(Work()->cross_fade_running, 0);
  EXPECT_EQ(Work()->shown_codes[0], 'D' - 33);
  EXPECT_EQ(Work()->part_index, 4);
}

TEST_F(GarageTextTest, ACategoryWithoutAPartHidesTheLine) {
  GarageCursorSlot = 5;
  // -1 in the working table means that the category has no part, and so no caption to convert.
  PartSlotTables[0][5] = -1;
  // This mark in the next line turns up in the shown line, which proves that the copy runs even
  // when the conversion is skipped.
  Work()->next_codes[0] = 77;
  CreateGarageSelectionText();
  EXPECT_EQ(Work()->shown_visible, 0);
  EXPECT_EQ(Work()->next_visible, 0);
  EXPECT_EQ(Work()->shown_codes[0], 77);  // nothing converted; the old codes are copied
  GaragePreviewLoadStatus = 1;
  Frame(0x10);
  // A refresh marks the hidden line with 0xFF where creation left 0. The draw passes over both
  // values, so code that tests for nonzero would get this wrong.
  EXPECT_EQ(Work()->next_visible, 0xFF);
}

TEST_F(GarageTextTest, TheCloseFadesBothLinesAndFreesTheSlotInTheSameFrame) {
  CreateGarageSelectionText();
  Frame();
  Frame();  // 80
  // The dialog holds the widget at 80 and at two counted frames, and the button pressed meanwhile
  // leaves no request behind.
  MenuDialogOpen = 1;
  Frame(0x20);  // held: nothing requested, nothing counted
  EXPECT_EQ(Work()->refresh_request, 0);
  EXPECT_EQ(HostFloat(Work()->next_alpha), 80);
  EXPECT_EQ(Work()->frame_count, 2u);
  // The dialog flag is still set here, so the close has to run in spite of it. 80 less 50 leaves
  // 30, and the next step passes 0, which finishes the widget and frees its slot within that
  // frame.
  MenuLeaveRequest = 5;
  Frame();  // 30
  EXPECT_EQ(Work()->finished, 0);
  Frame();
  EXPECT_EQ(Work()->finished, 1);
  EXPECT_EQ(MenuSlotTables->draws[81].Load(), nullptr);
}

TEST_F(GarageTextTest, AChosenTextIsTakenAgainOnItsButtonsOnceTheScreenHasSettled) {
  // This widget has steps of its own: two frames of 64 reach 128 exactly, which must already count
  // as the end of the fade.
  PlantFloats(&GarageTextCloseStep, {50, 64, 64});
  // 0x10006 cut to its low 16 bits is 6, and caption 6 begins with G.
  CreateGarageTextWidget(0x10006, 90, 0x1234);  // only the low half is the id
  EXPECT_EQ(MenuSlotTables->updates[90].Load(), UpdateGarageTextWidget);
  EXPECT_EQ(Work()->text_id, 6);
  EXPECT_EQ(Work()->caller_value, 0x1234u);
  EXPECT_EQ(Work()->shoulder_refresh, 1);
  EXPECT_EQ(Work()->next_codes[0], 'G' - 33);
  Frame();
  Frame();  // 128 exactly
  EXPECT_EQ(Work()->cross_fade_running, 0);
  EXPECT_EQ(Work()->shown_codes[0], 'G' - 33);

  // The caption changes under the same id, so an H among the codes can come from nothing but a
  // second conversion.
  PlantString(NextCaptionTable[6].Load().As<char>() + 41, "H");
  Frame(0x0000'0400'0000'0000);  // L2 held
  EXPECT_EQ(Work()->refresh_request, 1);
  // The request made at the lower step is kept, and it is served in the first frame that finds the
  // step at 100.
  MenuScreenStep = 100;
  Frame();
  EXPECT_EQ(Work()->next_codes[0], 'H' - 33);
  EXPECT_EQ(Work()->cross_fade_running, 1);

  // With the triangle newly pressed the request waits; text 14 ignores the shoulders.
  Work()->refresh_request = 0;
  Frame(0x0000'0040'2000'0000);
  EXPECT_EQ(Work()->refresh_request, 0);
  // The new widget takes over the shared record, so shoulder_refresh now holds the answer for text
  // 14, even though slot 90 is still occupied.
  CreateGarageTextWidget(14, 91, 0);
  EXPECT_EQ(Work()->shoulder_refresh, 0);
  Frame(0x0000'0800'0000'0000);
  EXPECT_EQ(Work()->refresh_request, 0);
}

TEST_F(GarageTextTest, WithItsSlotTakenOrNoRecordNoWidgetIsMade) {
  // One taken routine is enough to refuse the slot, even with its update and final entries empty.
  // The record must then stay untouched, as its slot of 0 shows.
  MenuSlotTables->draws[81] = DrawMenuCursor;
  CreateGarageSelectionText();
  EXPECT_EQ(Work()->slot, 0);
  EXPECT_EQ(MenuSlotTables->finals[81].Load(), nullptr);
  // Nor without a record laid out: nothing is written into page 0.
  MenuSlotTables->draws[81] = nullptr;
  // With a null record pointer a careless write would land at address 0, so the last check reads
  // the slot field there.
  GarageTextWorkPointer = Ptr<GarageTextWork>();
  CreateGarageTextWidget(3, 81, 0);
  EXPECT_EQ(MenuSlotTables->draws[81].Load(), nullptr);
  EXPECT_EQ(Ptr<GarageTextWork>(0u)->slot, 0);
}

TEST_F(GarageTextTest, TheGaragesBuffersLieOneAfterAnotherInSlotTwo) {
  // 0x01000008 rounds up to 0x01000010, the first address expected below.
  MenuWorkAreaTable[2] = Ptr<u8>(0x01000008);  // the first start is rounded up to 16
  // Starting from 1 shows that the layout itself sets the buffer index back to 0.
  GaragePreviewFiles->next_buffer = 1;
  const u32 end = LayoutWorkAreaSlot2(0);
  // The distance between neighbours is the room kept for the earlier one. The first record has
  // 0x1060 bytes, and the two file buffers at the end have 0x48000 each, which leads to the
  // returned end of 0x0115B7F0.
  const std::vector<u32> expected = {0x01000010, 0x01001070, 0x01001350, 0x0106A880, 0x0106A910,
                                     0x0106A990, 0x0106AA30, 0x0106AAA0, 0x0106AB10, 0x010CB5A0,
                                     0x010CB610, 0x010CB680, 0x010CB730, 0x010CB7F0, 0x011137F0};
  const std::vector<u32> placed = {
      GarageWorkPointer.Load().address,           GarageTextWorkPointer.Load().address,
      GaragePreviewPointer.Load().address,        GaragePanel4Record.Load().address,
      GaragePanel5Record.Load().address,          StatMarksWidgetPointer.Load().address,
      GaragePartTextPointer.Load().address,       GaragePanel2Record.Load().address,
      GaragePartsPanelWorkPointer.Load().address, GaragePanel1Record.Load().address,
      GaragePanel3Record.Load().address,          GaragePanel6Record.Load().address,
      GarageStatsPanelPointer.Load().address,     GaragePreviewFiles->buffer_a.Load().address,
      GaragePreviewFiles->buffer_b.Load().address};
  EXPECT_EQ(placed, expected);
  EXPECT_EQ(end, 0x0115B7F0u);
  EXPECT_EQ(GarageTextRecordFile.Load().address, end);
  // Until a file has been loaded, the last load and the current pack both point at the first file
  // buffer.
  EXPECT_EQ(GaragePreviewFiles->last_load.Load().address, 0x010CB7F0u);
  EXPECT_EQ(GaragePreviewFiles->pack.Load().address, 0x010CB7F0u);
  EXPECT_EQ(GaragePreviewFiles->next_buffer, 0);

  MenuWorkAreaTable[2] = Ptr<u8>(0x01000000);
  // The argument is an offset from the area's start: 0x01000000 + 0xB4000 is already a multiple of
  // 16 and is used as it is.
  LayoutWorkAreaSlot2(0xB4000);
  EXPECT_EQ(GarageWorkPointer.Load().address, 0x010B4000u);
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// The glyphs that the draw hands over, as the record holds them at each call.
struct Glyph {
  float left, top, alpha;
  i32 u0, v0;
  int selectors;
  // ElementsAre compares whole glyphs through this operator, so a field added to the struct joins
  // the checks without further work.
  bool operator==(const Glyph&) const = default;
};
// GoogleTest finds this function by its name and argument types and uses it to show a glyph when
// an expectation fails.
void PrintTo(const Glyph& g, std::ostream* out) {
  *out << "x" << g.left << " y" << g.top << " a" << g.alpha << " uv" << g.u0 << "," << g.v0
       << " sel" << std::hex << g.selectors;
}

// Calls the draw routine directly with stubbed packet routines, so that the tests see which
// sprites it asks for and where they lie.
class GarageTextDrawTest : public GameTest {
 protected:
  GarageTextDrawTest() {
    GarageTextWorkPointer = New<GarageTextWork>();
    PlantFloats(&Work()->x, {32, 396});
    // The font image is expected as entry 8 of its pack. The made-up address comes back in the
    // transfer check, where the source is 0x20 bytes further on.
    Stub(PackEntryAddress, [](Ptr<DataPack>, i32 entry) {
      EXPECT_EQ(entry, 8);
      return Ptr<void>(0x1500000);
    });
    transfers = &Stub(QueueImageTransfer);
    registers = &Stub(EmitGsRegisterPacket);
    Stub(EmitDmaCallTag);
    Stub(EmitDmaRetTag);
    // The draw reuses one block for its sprites, so the values are copied out at the time of the
    // call. A kept pointer would show just the last glyph.
    Stub(EmitGlyphSpritePacket, [this](Ptr<GlyphSpriteBlock> block, u32 tag, u64 texture) {
      EXPECT_EQ(tag, 1u);
      EXPECT_EQ(texture, 0x2D40u);
      glyphs.push_back({HostFloat(block->left), HostFloat(block->top), HostFloat(block->alpha),
                        block->u0, block->v0, block->blend_selectors});
      // A cell is 12 wide and 24 high on the screen, whatever closing up is done for narrow
      // letters.
      EXPECT_EQ(HostFloat(block->right), HostFloat(block->left) + 12);
      EXPECT_EQ(HostFloat(block->bottom), HostFloat(block->top) + 24);
    });
  }

  Ptr<GarageTextWork> Work() { return GarageTextWorkPointer; }
  // Writes just the codes given; the caller supplies the -1 that ends a line.
  void Codes(Ptr<i32> codes, const std::vector<i32>& values) {
    for (size_t k = 0; k < values.size(); ++k) codes[static_cast<i32>(k)] = values[k];
  }

  std::vector<Glyph> glyphs;
  const Calls<Ptr<void>, i32, i32, i32, i32, i32, i32, i32>* transfers;
  const Calls<u32, u64, u32, u64>* registers;
};

TEST_F(GarageTextDrawTest, NarrowGlyphsCloseUpAndEachGlyphHasAShadow) {
  Codes(Work()->shown_codes, {'I' - 33, 'f' - 33, 0xFFFF, 0xFFFE, -1});
  PlantFloats(&Work()->shown_alpha, {100});
  Work()->shown_visible = 1;
  DrawGarageTextWidget(81);
  // I at 32 - 3, f at 38 - 1, a space, then 0xFFFE as cell 34 at 48 + 12.
  EXPECT_THAT(glyphs,
              ElementsAre(Glyph{30, 397, 100, 228, 24, 0x42}, Glyph{29, 396, 100, 228, 24, 0x48},
                          Glyph{38, 397, 100, 72, 72, 0x42}, Glyph{37, 396, 100, 72, 72, 0x48},
                          Glyph{61, 397, 100, 156, 24, 0x42}, Glyph{60, 396, 100, 156, 24, 0x48}));
  // The pen ends one full cell behind the last glyph: 60 + 12.
  EXPECT_EQ(HostFloat(Work()->left), 72);
  // Three transfers for four codes: the space moves the pen but sends no image and no sprite.
  EXPECT_EQ(transfers->size(), 3u);
  EXPECT_THAT(transfers->front(), FieldsAre(Ptr<void>(0x1500020), 0x2D40, 4, 0x14, 0, 0, 256, 256));
  EXPECT_THAT(*registers,
              ElementsAre(FieldsAre(0x47u, 0x30000u, 1u, 0u), FieldsAre(0x3Fu, 0u, 1u, 0u),
                          FieldsAre(0x3Fu, 0u, 1u, 0u), FieldsAre(0x3Fu, 0u, 1u, 0u)));
  EXPECT_THAT(StubCallNames(), testing::Contains("EmitDmaRetTag").Times(3));
}

TEST_F(GarageTextDrawTest, TheLineOnShowGoesFirstAndAHiddenLineDrawsNothing) {
  Codes(Work()->shown_codes, {0, -1});
  Codes(Work()->next_codes, {140, -1});  // the same cell as 40
  // The two alphas lie side by side, so this sets 20 for the line on show and 108 for the next
  // one.
  PlantFloats(&Work()->shown_alpha, {20, 108});
  Work()->shown_visible = 1;
  Work()->next_visible = 1;
  DrawGarageTextWidget(81);
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_EQ(glyphs[1], (Glyph{32, 396, 20, 0, 0, 0x48}));
  EXPECT_EQ(glyphs[3], (Glyph{29, 396, 108, 228, 24, 0x48}));

  glyphs.clear();
  ForgetStubCalls();
  // Two ways to be hidden at once: the next line by its 0xFF mark, and the line on show by an
  // alpha of 0 although it is still marked visible.
  Work()->next_visible = 0xFF;
  PlantFloats(&Work()->shown_alpha, {0});
  DrawGarageTextWidget(81);
  EXPECT_TRUE(glyphs.empty());
  EXPECT_THAT(StubCallNames(), ElementsAre("EmitGsRegisterPacket"));
}

// A line that fills its 72 codes without the -1 ends with its array, and does not run on into
// the line on show that follows it.
TEST_F(GarageTextDrawTest, ALineWithoutItsEndStopsAtItsLastCode) {
  for (i32 k = 0; k < kTextWidgetGlyphs; ++k) Work()->next_codes[k] = 'A' - 33;
  // These codes follow directly in memory. The line they belong to is not visible, so a B among
  // the glyphs would mean that the reading ran over the end.
  Codes(Work()->shown_codes, {'B' - 33, 'B' - 33, -1});
  PlantFloats(&Work()->next_alpha, {64});
  Work()->next_visible = 1;
  DrawGarageTextWidget(81);
  EXPECT_EQ(glyphs.size(), 2u * kTextWidgetGlyphs);
  // A is code 32, column 11, so u is 132; a B would give 144. The count before this is doubled
  // because a shadow goes with each letter.
  EXPECT_EQ(glyphs.back().u0, 32 % 21 * 12);
}

}  // namespace
}  // namespace lifted
