/*
 * Checks what the garage panels' draw routines hand to the string drawer, without drawing a pixel.
 * The fixture replaces the drawer, the text width and the packet and tag emitters with recording
 * stubs; a test plants a record behind the panel's global pointer, calls the draw routine and
 * compares the recorded passes in order. Panels that cross-fade have two layers, the shown one
 * with text_alpha and the next one with fade_level. The logs grow for the whole test, so a count
 * holds only from its start or from the last clear().
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// What a text block held at one call of the string drawer.
struct Pass {
  // Copied out at the moment of the call: a draw routine rewrites its text block between passes,
  // so reading the block afterwards would give only the last values.
  float x, y, alpha;
  u8 blend;
  // The address of the text, not its characters. Routines that format their lines into one buffer
  // give the same value for each line.
  u32 text;
  float red;
  // The coordinates and alphas expected in a pass are whole numbers or halves, which a float holds
  // exactly, so the comparison needs no tolerance.
  bool operator==(const Pass&) const = default;
};
// GoogleTest picks this up to print a Pass when a comparison fails. The unary plus prints the u8
// as a number instead of a character, and std::dec resets the stream after the two hexadecimal
// fields.
void PrintTo(const Pass& p, std::ostream* out) {
  *out << "(" << p.x << ", " << p.y << ") a" << p.alpha << " b" << std::hex << +p.blend << " t"
       << p.text << std::dec << " r" << p.red;
}

class GaragePanelDrawTest : public GameTest {
 protected:
  GaragePanelDrawTest() {
    Stub(MenuStringSpanGrouping, [this](Ptr<MenuStringParams> block) {
      passes.push_back({HostFloat(block->x), HostFloat(block->y), HostFloat(block->colour[3]),
                        block->blend_selectors, block->text.Load().address,
                        HostFloat(block->colour[0])});
      return 0;
    });
    // Eight pixels a letter.
    Stub(TextWidth, [](Ptr<char> text) { return static_cast<i32>(HostString(text).size() * 8); });
  }

  // The state packet and the ret tag around the group, with nothing else that reaches the chain.
  void ExpectOneGroup() {
    // The log covers the whole test, so this holds only while a single draw call has been made; a
    // second draw would add a second packet and tag.
    EXPECT_THAT(packets, ElementsAre(FieldsAre(0x47u, 0x30000u, 5u, 1u)));
    EXPECT_EQ(rets.size(), 1u);
  }

  std::vector<Pass> passes;
  // References to the stubs' live logs, so calls made after construction show up in them.
  const Calls<u32, u64, u32, u64>& packets = Stub(EmitGsRegisterPacket);
  const Calls<>& rets = Stub(EmitDmaRetTag);
};

// A shadow one pixel right and down, then the text.
std::vector<Pass> Shadowed(float x, float y, float alpha, u32 text, float red = 210.0f) {
  // Each drawn text gives two passes, so the n-th text of a test has its shadow at passes[2n] and
  // its own pass at passes[2n + 1]. The index checks below count on this order.
  return {{x + 1.0f, y + 1.0f, alpha, 0x42, text, red}, {x, y, alpha, 0x48, text, red}};
}

// Entry 2 is the shown layer and entry 0 the next one, with different alphas to tell them apart.
// The stale y of 3.0 must be replaced by base_y before the first line.
TEST_F(GaragePanelDrawTest, Panel1DrawsTwentyLinesOfEachLayerFromBaseY) {
  const Ptr<GaragePanelRecord> panel = New<GaragePanelRecord>();
  GaragePanel1Record = panel;
  panel->x = 328.0f;
  panel->base_y = 60.0f;
  panel->y = 3.0f;
  panel->colour[0] = 210.0f;
  panel->style_bits = 0x1234567800000000u;
  panel->shown_entry = 2;
  panel->next_entry = 0;
  panel->text_alpha = 100.0f;
  panel->fade_level = 28.0f;
  GaragePanel1Draw(53);

  ExpectOneGroup();
  // Two layers of 20 lines, with two passes for each line.
  ASSERT_EQ(passes.size(), 80u);
  EXPECT_THAT(std::vector<Pass>(passes.begin(), passes.begin() + 2),
              testing::ElementsAreArray(Shadowed(328.0f, 60.0f, 100.0f, 0x46A474)));
  EXPECT_EQ(passes[39], Shadowed(328.0f, 60.0f + 16 * 19, 100.0f, 0x46A6D4)[1]);
  EXPECT_EQ(passes[40], Shadowed(328.0f, 60.0f, 28.0f, 0x469F54)[0]) << "again from BaseY";
  // The record's y moves on by 16 after each line, the last one included: 60 + 16 * 20 = 380.
  EXPECT_EQ(HostFloat(panel->y), 380.0f);
  // Only the low byte takes the blend value of the last pass; the upper bits planted above must
  // survive.
  EXPECT_EQ(panel->style_bits, 0x1234567800000048u);

  // -0.0 counts as 0.0, and an entry of -1 draws nothing and leaves the alpha alone.
  passes.clear();
  panel->text_alpha = F32::FromBits(0x80000000);
  panel->next_entry = -1;
  panel->colour[3] = 5.0f;
  GaragePanel1Draw(53);
  EXPECT_TRUE(passes.empty());
  // y was 380.0 after the first draw, so it is reset to base_y even when neither layer draws.
  EXPECT_EQ(HostFloat(panel->y), 60.0f);
  EXPECT_EQ(HostFloat(panel->colour[3]), 5.0f);
}

// The items are placed one pixel right and down of the record's x and y, and their shadows one
// pixel further: 100 gives 101 for the text and 102 for the shadow. The item pointers are only
// compared as addresses.
TEST_F(GaragePanelDrawTest, Panel4DrawsItsItemsThroughABlockOfItsOwn) {
  const Ptr<GarageSlotListRecord> list = New<GarageSlotListRecord>();
  GaragePanel4Record = list;
  list->colour[0] = 90.0f;
  list->x = 100.0f;
  list->y = 50.0f;
  list->items[1] = Ptr<char>(0x123450);
  list->items[3] = Ptr<char>(0x123460);
  list->shown_item = 1;
  list->target_item = 3;
  GaragePanel4Draw(7);
  // The state packet and the tag go out even when no layer is visible.
  ExpectOneGroup();
  EXPECT_TRUE(passes.empty()) << "both alphas 0.0";

  list->text_alpha = 64.0f;
  list->fade_level = 32.0f;
  GaragePanel4Draw(7);
  std::vector<Pass> expected = Shadowed(101.0f, 51.0f, 64.0f, 0x123450, 90.0f);
  for (const Pass& p : Shadowed(101.0f, 51.0f, 32.0f, 0x123460, 90.0f)) expected.push_back(p);
  EXPECT_EQ(passes, expected);
  EXPECT_EQ(HostFloat(list->x), 100.0f) << "the record is only read";
}

// The alpha counts by its whole part: 0.99 has a whole part of 0 and draws nothing, while 1.0 and
// even -1.5 draw. An entry of -1 hides the layer whatever its alpha.
TEST_F(GaragePanelDrawTest, Panel5ShowsALayerFromAWholeAlphaOn) {
  const Ptr<GaragePartNamePanelRecord> panel = New<GaragePartNamePanelRecord>();
  GaragePanel5Record = panel;
  panel->x = 48.0f;
  panel->y = 90.0f;
  panel->colour[0] = 210.0f;
  panel->shown_text = Ptr<CaptionTextBlock>(0x200000);
  panel->next_text = Ptr<CaptionTextBlock>(0x200100);
  struct Case {
    F32 alpha;
    i32 entry;
    bool drawn;
  };
  static constexpr Case cases[] = {
      {0.5f, 1, false}, {0.99f, 1, false}, {1.0f, 1, true}, {-1.5f, 1, true}, {64.0f, -1, false}};
  for (const Case& c : cases) {
    passes.clear();
    panel->text_alpha = c.alpha;
    panel->shown_entry = c.entry;
    // Cleared for each case, so that an address left by an earlier case can't pass for one written
    // by this call.
    panel->text = Ptr<u8>();
    GaragePanel5Draw(52);
    const float alpha = HostFloat(c.alpha);
    EXPECT_EQ(passes, c.drawn ? Shadowed(48.0f, 90.0f, alpha, 0x200000) : std::vector<Pass>{})
        << alpha;
    EXPECT_EQ(panel->text.Load().address, c.drawn ? 0x200000u : 0u) << alpha;
  }
}

// No alpha is set, yet all rows are expected with alpha 0.0: this panel does not skip its texts at
// zero alpha as the cross-fading ones do.
TEST_F(GaragePanelDrawTest, Panel6DrawsEightLabelRowsAndASecondTextInRowsTwoToFour) {
  const Ptr<GarageTotalsBoxRecord> panel = New<GarageTotalsBoxRecord>();
  GaragePanel6Record = panel;
  panel->x = 20.0f;
  panel->base_y = 40.0f;
  panel->colour[0] = 210.0f;
  GaragePanel6SecondTextX = 300.0f;
  GaragePanel6Draw(79);

  ExpectOneGroup();
  // Rows are 16 pixels apart, with 8 more before the third and the sixth: 56 + 24 = 80 and 112 +
  // 24 = 136.
  const float rows[] = {40, 56, 80, 96, 112, 136, 152, 168};
  std::vector<Pass> expected;
  for (i32 k = 0; k < 8; ++k) {
    for (const Pass& p : Shadowed(20.0f, rows[k], 0.0f, 0x46F154 + 0x2C * k)) {
      expected.push_back(p);
    }
    if (k >= 2 && k <= 4) {
      // Here the shadow sits at the column's x and the text one pixel to its left, unlike
      // Shadowed, which moves the shadow to the right.
      expected.push_back({300.0f, rows[k] + 1.0f, 0.0f, 0x42, 0x4D97A0, 210.0f});
      expected.push_back({299.0f, rows[k], 0.0f, 0x48, 0x4D97A0, 210.0f});
    }
  }
  EXPECT_EQ(passes, expected);
  // The second text moves the record's x, so it must be back at the label column when the routine
  // ends. y stops one row past the last: 168 + 16 = 184.
  EXPECT_EQ(HostFloat(panel->x), 20.0f);
  EXPECT_EQ(HostFloat(panel->y), 184.0f);
}

// The statistics lists: made-up records in the pairs, and formatters that write "L<layer>n<line>"
// and give as many lines as the test asks.
class GarageStatListTest : public GaragePanelDrawTest {
 protected:
  GarageStatListTest() {
    // The draw routines look up a category's word in these tables and go to the case it names, so
    // the words must be ones the routine knows. The first list has 14 categories, the second 15.
    const u32 list1[] = {0x1E0714, 0x1E0754, 0x1E0794, 0x1E0884, 0x1E08E0, 0x1E0924, 0x1E0964,
                         0x1E09A4, 0x1E09E4, 0x1E0A24, 0x1E0B7C, 0x1E0CD8, 0x1E0E38, 0x1E0E7C};
    const u32 list2[] = {0x1E1C14, 0x1E1C54, 0x1E1C94, 0x1E1D84, 0x1E1DC4,
                         0x1E1E04, 0x1E1E44, 0x1E1E84, 0x1E1EC4, 0x1E1F04,
                         0x1E205C, 0x1E21B8, 0x1E2318, 0x1E235C, 0x1E23FC};
    for (i32 k = 0; k < 14; ++k) StatListCaseTable[k] = list1[k];
    for (i32 k = 0; k < 15; ++k) StatListCaseTableB[k] = list2[k];
    StatRightEdgeX = 200.0f;
    StatRightEdgeXB = 300.0f;
    for (Ptr<GaragePanelRecord>* p : {&two, &three}) {
      *p = New<GaragePanelRecord>();
      (*p)->base_y = 60.0f;
      (*p)->colour[0] = 210.0f;
    }
    GaragePanel2Record = two;
    GaragePanel3Record = three;
  }

  // Stubs `formatter` to give `lines` lines; records which formatter wrote what.
  template <class F>
  void Give(F formatter, i32 lines, std::string name) {
    // The trailing pack lets one lambda stand in for formatters with four parameters and for those
    // that take more. Returning 0 ends the layer's list.
    Stub(formatter, [this, lines, name](i64 line, i32 layer, Ptr<PartRecord> record, Ptr<char> text,
                                        auto... pair) {
      // Noted before the line limit is checked, so the call that is refused appears in the log
      // too.
      made.push_back(name + " " + std::to_string(layer) + " " + std::to_string(line) + " " +
                     std::to_string(record.address) + ((sizeof...(pair) > 0) ? " pair" : ""));
      if (line >= lines) return 0;
      PlantString(text, "L" + std::to_string(layer) + "n" + std::to_string(line));
      return 1;
    });
  }

  // A category's two records lie side by side, layer 0 first, which is why the category's offset
  // counts twice and the layer adds one record size.
  static u32 Member(i32 category, i32 layer) {
    return kPartRecordPairs + 2 * PartRecordOffset(category) +
           static_cast<u32>(layer) * kPartRecordBytes[category];
  }

  Ptr<GaragePanelRecord> two, three;
  std::vector<std::string> made;
};

// The shown layer ends because its formatter gives out after two lines; the next one has 99 to
// give and is cut off by the routine at six.
TEST_F(GarageStatListTest, BothLayersDrawTheirLinesRightAlignedFromBaseY) {
  Give(FormatStatLine06, 2, "06");
  Give(FormatStatLine24, 99, "24");
  two->text_alpha = 128.0f;
  two->fade_level = 16.0f;
  two->shown_entry = 0;  // anything but -1 is a part
  two->next_entry = 1;
  two->shown_category = 3;
  two->next_category = 12;
  GaragePanel2Draw(56);

  ExpectOneGroup();
  // Both layers format into this one buffer, so the address is the same in all passes and only
  // position and alpha tell the lines apart.
  const u32 buffer = 0x1CD29A0;
  // Four letters: 32 pixels, so the text starts at 168 and its shadow at 169.
  std::vector<Pass> expected = Shadowed(168.0f, 60.0f, 128.0f, buffer);
  for (const Pass& p : Shadowed(168.0f, 76.0f, 128.0f, buffer)) expected.push_back(p);
  for (i32 n = 0; n < 6; ++n) {
    for (const Pass& p : Shadowed(168.0f, 60.0f + 16.0f * n, 16.0f, buffer)) {
      expected.push_back(p);
    }
  }
  EXPECT_EQ(passes, expected);
  const std::string r3 = std::to_string(Member(3, 0)), r12 = std::to_string(Member(12, 1));
  EXPECT_THAT(made, ElementsAre("06 0 0 " + r3, "06 0 1 " + r3, "06 0 2 " + r3, "24 1 0 " + r12,
                                "24 1 1 " + r12, "24 1 2 " + r12, "24 1 3 " + r12, "24 1 4 " + r12,
                                "24 1 5 " + r12))
      << "never asked for a seventh line";
  EXPECT_EQ(HostFloat(two->y), 60.0f + 16.0f * 6);
}

// The kind byte is read from the category's layer 0 record, at an offset that depends on the
// category. Only the shown layer gets an alpha, so made[0] belongs to the case under test.
TEST_F(GarageStatListTest, TheKindByteChoosesTheFormatterAndCategories10And11GetTheirPair) {
  Give(FormatStatLine03, 1, "03");
  Give(FormatStatLine05, 1, "05");
  Give(FormatStatLine14, 1, "14");
  Give(FormatStatLine15, 1, "15");
  Give(FormatStatLine17, 1, "17");
  Give(FormatStatLine18, 1, "18");
  Give(FormatStatLine25, 1, "25");
  Give(FormatStatLine26, 1, "26");
  struct Case {
    i32 category;
    u32 kind_offset;
    u8 kind;
    const char* formatter;  // "" for none
  } const cases[] = {{2, 0x88, 0, "03"}, {2, 0x88, 2, "05"},  {2, 0x88, 3, ""},
                     {9, 0x80, 5, "14"}, {9, 0x80, 1, "14"},  {9, 0x80, 6, "15"},
                     {9, 0x80, 7, ""},   {10, 0x81, 1, "17"}, {11, 0x81, 4, "18"},
                     {11, 0x81, 5, ""},  {13, 0x80, 2, "25"}, {13, 0x80, 9, "26"}};
  two->text_alpha = 128.0f;
  for (const Case& c : cases) {
    made.clear();
    Ptr<u8>(Member(c.category, 0))[c.kind_offset] = c.kind;
    two->shown_category = c.category;
    GaragePanel2Draw(56);
    if (*c.formatter == 0) {
      EXPECT_TRUE(made.empty()) << c.category << " " << +c.kind;
      // A kind without a formatter leaves the log empty, so there is no made[0] to look at.
      continue;
    }
    ASSERT_FALSE(made.empty()) << c.category << " " << +c.kind;
    EXPECT_EQ(made[0].substr(0, 2), c.formatter) << c.category << " " << +c.kind;
    // The suffix means the formatter was called with more than four arguments, which among these
    // cases is expected for category 10 alone.
    EXPECT_EQ(made[0].ends_with(" pair"), c.category == 10) << c.category;
  }
}

TEST_F(GarageStatListTest, OutOfRangeCategoriesAndMissingPartsSkipTheLayer) {
  Give(FormatStatLineB27, 1, "B27");
  three->text_alpha = 128.0f;
  three->fade_level = 64.0f;
  three->shown_category = 14;  // the second list has category 14
  // One past the second list's last category, 14, so this layer calls no formatter.
  three->next_category = 15;
  three->text = Ptr<u8>();
  GaragePanel3Draw(54);
  EXPECT_THAT(made, ElementsAre("B27 0 0 0", "B27 0 1 0")) << "no record for category 14";
  EXPECT_EQ(passes.size(), 2u);
  EXPECT_EQ(HostFloat(three->colour[3]), 64.0f) << "the skipped layer still sets its alpha";
  EXPECT_EQ(three->text.Load().address, 0x1CD29C0u);

  // The first list stops before category 14; an entry of -1 skips before anything is set.
  made.clear();
  two->text_alpha = 128.0f;
  two->shown_category = 14;
  two->fade_level = 32.0f;
  two->next_entry = -1;
  // Ends as 128.0: the shown layer sets its alpha before its category is found out of range, while
  // the next layer, with entry -1, never stores its 32.0.
  two->colour[3] = 7.0f;
  GaragePanel2Draw(56);
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(HostFloat(two->colour[3]), 128.0f);
}

// Only the next layer has an alpha. The edge of 300 less 32 pixels of text gives 268; the shadow
// goes one pixel right of that and the text one pixel left.
TEST_F(GarageStatListTest, TheSecondListDrawsTwentyLinesOnePixelShortOfItsEdge) {
  Give(FormatStatLineB24, 99, "B24");
  three->fade_level = 8.0f;
  three->next_category = 12;
  GaragePanel3Draw(54);
  ASSERT_EQ(passes.size(), 40u);
  // At the limit of twenty the formatter is not asked for another line.
  EXPECT_EQ(made.size(), 20u);
  // "L1n0" is 32 pixels: the shadow at 269, the text at 267.
  EXPECT_EQ(passes[0], (Pass{269.0f, 61.0f, 8.0f, 0x42, 0x1CD29C0, 210.0f}));
  EXPECT_EQ(passes[1], (Pass{267.0f, 60.0f, 8.0f, 0x48, 0x1CD29C0, 210.0f}));
  EXPECT_EQ(passes[39].y, 60.0f + 16.0f * 19);
}

TEST_F(GarageStatListTest, ACaseWordThatNamesNoCaseLeavesTheRoutine) {
  StatListCaseTable[3] = 0x1E0718;  // inside the routine, no case of it
  two->text_alpha = 128.0f;
  two->shown_category = 3;
  EXPECT_NE(StopTextOf([] { GaragePanel2Draw(56); }), "");
  // The stop comes before the closing tag is emitted.
  EXPECT_TRUE(rets.empty());
}

TEST_F(GaragePanelDrawTest, TheTotalsPanelDrawsPageBFromTheCurrentPartsAndMarksLargerValues) {
  const Ptr<GarageStatsPanelRecord> panel = New<GarageStatsPanelRecord>();
  GarageStatsPanelPointer = panel;
  panel->base_y = 232.0f;
  PlantString(GarageStatsNumberFormat, "%d");
  // The first four right edges belong to page A and the last four to page B: one for the eight
  // values, then one for each of the three compared values.
  const double anchors[] = {100, 300, 400, 500, 1100, 1300, 1400, 1500};
  PlantFloats((&GarageStatsColumnAnchors).As<void>(), {anchors, anchors + 8});
  // Values 8, 9 and 10 are compared with values 2, 3 and 4: here 9 with 3, 4 with 4 and 0 with 5.
  const i32 page_a[11] = {1, 22, 3, 4, 5, 6, 7, 8, 9, 4, 0};
  for (i32 k = 0; k < 11; ++k) panel->shown_totals[k] = page_a[k];
  // Fills the page with 100 to 109 and a last value of -5, so page B's numbers can't be mistaken
  // for page A's.
  const auto& totals = Stub(ComputeGarageStatTotals, [](Ptr<i32> page, PartRecords, PartChoices) {
    for (i32 k = 0; k < 11; ++k) page[k] = 100 + k;
    page[10] = -5;
    return 0;
  });

  GarageStatsPanelDraw(80);
  ExpectOneGroup();
  EXPECT_TRUE(passes.empty());
  // With both alphas at zero the totals are not even computed.
  EXPECT_TRUE(totals.empty());

  panel->text_alpha = 128.0f;
  panel->fade_level = 64.0f;
  GarageStatsPanelDraw(80);
  ASSERT_EQ(passes.size(), 44u);
  const float lines[] = {232, 248, 272, 288, 304, 328, 344, 360};
  const u32 text = 0x1CD29E0;
  for (i32 i = 0; i < 8; ++i) {
    const float width = i == 1 ? 16.0f : 8.0f;  // "22" on the second line
    EXPECT_EQ(passes[2 * i + 1], (Pass{100.0f - width, lines[i], 128.0f, 0x48, text, 210.0f})) << i;
  }
  // 9 against 3: red; 4 against 4: grey; 0 against 5: grey.
  EXPECT_EQ(passes[17], (Pass{300.0f - 8.0f - 70.0f, 272.0f, 128.0f, 0x48, text, 200.0f}));
  // A compared value ends 70 pixels left of its own edge: 400 - 70 - 8 = 322 for one digit. Equal
  // values keep a red of 210; only a larger one gets 200. The test never sets the record's colour,
  // so both come from the routine.
  EXPECT_EQ(passes[19], (Pass{400.0f - 8.0f - 70.0f, 288.0f, 128.0f, 0x48, text, 210.0f}));
  EXPECT_EQ(passes[21], (Pass{500.0f - 8.0f - 70.0f, 304.0f, 128.0f, 0x48, text, 210.0f}));
  // Page B, recomputed first: three digits, and -5 against 104 is grey.
  EXPECT_EQ(totals.size(), 1u);
  EXPECT_EQ(std::get<0>(totals[0]).address, panel.address + 0x6C);
  EXPECT_EQ(passes[23], (Pass{1100.0f - 24.0f, 232.0f, 64.0f, 0x48, text, 210.0f}));
  EXPECT_EQ(passes[39], (Pass{1300.0f - 24.0f - 70.0f, 272.0f, 64.0f, 0x48, text, 200.0f}))
      << "108 against 102";
  EXPECT_EQ(passes[43], (Pass{1500.0f - 16.0f - 70.0f, 304.0f, 64.0f, 0x48, text, 210.0f}));
  EXPECT_EQ(panel->shown_totals[1], 22) << "page A is never recomputed";
  // The buffer keeps the last number formatted, page B's value 10.
  EXPECT_EQ(HostString((&GarageStatsText).As<char>()), "-5");
}

}  // namespace
}  // namespace lifted
