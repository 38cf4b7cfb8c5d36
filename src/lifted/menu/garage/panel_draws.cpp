// The drawing of the garage's text panels: each text twice, a darkening shadow one pixel right and
// down, then the text itself added to the picture, all in one group of the menu's sub-chain.
#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"

#include <functional>

namespace lifted {
namespace {

constexpr u8 kShadowBlend = 0x42;  // the frame buffer less the source
constexpr u8 kMainBlend = 0x48;    // the frame buffer plus the source
constexpr u32 kTest1 = 0x47;
constexpr u64 kDepthAlways = 0x30000;  // TEST_1: depth test on, ALWAYS; no alpha tests
constexpr u32 kCallTag = 5;

// The group that the panel's glyph sprites go into: a call into the sub-chain, with TEST_1 set.
void OpenTextGroup() { EmitGsRegisterPacket(kTest1, kDepthAlways, kCallTag, 1); }

// The ALPHA selectors are the low byte of their 64-bit word; the rest of the word stays.
void SetBlend(Ptr<MenuStringParams> block, u8 selectors) {
  const Ptr<u64> word = (&block->blend_selectors).As<u64>();
  const u64 value = *word;
  *word = (value & ~u64{0xFF}) | selectors;
}

// The shadow one pixel right and down, then the text where the block puts it.
void DrawShadowedText(Ptr<MenuStringParams> block) {
  SetBlend(block, kShadowBlend);
  block->x = block->x + 1.0f;
  block->y = block->y + 1.0f;
  MenuStringSpanGrouping(block);
  block->x = block->x - 1.0f;
  block->y = block->y - 1.0f;
  SetBlend(block, kMainBlend);
  MenuStringSpanGrouping(block);
}

// ---- Panel 1: a page of the file-3200 table in each of its two layers.

constexpr i32 kPageLines = MenuLineRecord3200::kSlots;

void DrawPage(Ptr<GaragePanelRecord> panel, F32 alpha, i32 entry) {
  if (alpha == 0.0f || entry == -1) return;
  panel->colour[3] = alpha;
  panel->y = panel->base_y;
  // The entry is the part file's; the game reads the page wherever the entry puts it.
  const Ptr<MenuLineRecord3200> page = (&MenuLines3200).As<MenuLineRecord3200>() + entry;
  for (i32 line = 0; line < kPageLines; ++line) {
    panel->text = (&page->lines[line]).As<u8>();
    DrawShadowedText(panel);
    panel->y = panel->y + 16.0f;
  }
}

// ---- Panels 2 and 3: the value columns of the two part-statistics lists.

// The places in each draw routine that its case tables name, by category.
constexpr u32 kList1Cases[] = {0x1E0714, 0x1E0754, 0x1E0794, 0x1E0884, 0x1E08E0,
                               0x1E0924, 0x1E0964, 0x1E09A4, 0x1E09E4, 0x1E0A24,
                               0x1E0B7C, 0x1E0CD8, 0x1E0E38, 0x1E0E7C};
constexpr u32 kList2Cases[] = {0x1E1C14, 0x1E1C54, 0x1E1C94, 0x1E1D84, 0x1E1DC4,
                               0x1E1E04, 0x1E1E44, 0x1E1E84, 0x1E1EC4, 0x1E1F04,
                               0x1E205C, 0x1E21B8, 0x1E2318, 0x1E235C, 0x1E23FC};
constexpr i32 kList1Categories = 14, kList2Categories = 15;
constexpr i32 kList1Lines = 6, kList2Lines = 20;
constexpr i32 kRecordKindByte = 0x81;  // of the records of categories 10 and 11

// Line n of a layer's list into the line buffer; 0 when the list has no line n.
using LineFormatter = std::function<i32(i32 line)>;

// The list formatters of a set by their number, 1 to 27; those of categories 10 and 11 that also
// get the category's pair are apart.
struct FormatterSet {
  Fn<i32(i64, i32, Ptr<PartRecord>, Ptr<char>)> plain[28];
  Fn<i32(i64, i32, Ptr<PartRecord>, Ptr<char>, Ptr<u8>)> paired[4];  // 16 to 19
};
constexpr i32 kFirstPaired = 16, kPairedCount = 4;

FormatterSet List1Formatters() {
  return {{{},
           FormatStatLine01,
           FormatStatLine02,
           FormatStatLine03,
           FormatStatLine04,
           FormatStatLine05,
           FormatStatLine06,
           FormatStatLine07,
           FormatStatLine08,
           FormatStatLine09,
           FormatStatLine10,
           FormatStatLine11,
           FormatStatLine12,
           FormatStatLine13,
           FormatStatLine14,
           FormatStatLine15,
           {},
           {},
           FormatStatLine18,
           FormatStatLine19,
           {},
           {},
           {},
           {},
           FormatStatLine24,
           FormatStatLine25,
           FormatStatLine26,
           {}},
          {FormatStatLine16, FormatStatLine17, {}, {}}};
}

// The second set numbers its formatters as the first does, and adds 27 for category 14.
FormatterSet List2Formatters() {
  return {{{},
           FormatStatLineB01,
           FormatStatLineB02,
           FormatStatLineB03,
           FormatStatLineB04,
           FormatStatLineB05,
           FormatStatLineB06,
           FormatStatLineB07,
           FormatStatLineB08,
           FormatStatLineB09,
           FormatStatLineB10,
           FormatStatLineB11,
           FormatStatLineB12,
           FormatStatLineB13,
           FormatStatLineB14,
           FormatStatLineB15,
           {},
           {},
           {},
           {},
           {},
           {},
           {},
           {},
           FormatStatLineB24,
           FormatStatLineB25,
           FormatStatLineB26,
           FormatStatLineB27},
          {FormatStatLineB16, FormatStatLineB17, FormatStatLineB18, FormatStatLineB19}};
}

// The formatters of the categories that have one whatever their record holds.
constexpr i32 kCategoryFormatters[] = {1, 2, 0, 6, 7, 8, 9, 10, 11, 0, 0, 0, 24, 0, 27};

// The formatter number for a category and its record's kind byte; 0 for none.
i32 FormatterNumber(i32 category, Ptr<u8> record) {
  switch (category) {
    case 2: {
      const u8 kind = record[kTypeByte];
      return kind <= 2 ? 3 + kind : 0;
    }
    case 9: {
      const u8 kind = record[kLinkByte];
      if (kind == 2) return 12;
      if (static_cast<u8>(kind - 3) < 2) return 13;
      if (kind <= 1 || kind == 5) return 14;
      return kind == 6 ? 15 : 0;
    }
    case 10:
    case 11: {
      const u8 kind = record[kRecordKindByte];
      if (kind == 0) return 16;
      if (kind == 1) return 17;
      if (static_cast<u8>(kind - 3) < 2) return 18;
      return kind == 2 ? 19 : 0;
    }
    case 13: return record[kLinkByte] == 2 ? 25 : 26;
    default: return kCategoryFormatters[category];
  }
}

// What each list takes from its panel: the record, the line buffer, the right edge and how far
// the main text stands from it, the categories and lines it takes, and its cases.
struct StatList {
  Ptr<Ptr<GaragePanelRecord>> record;
  Ptr<char> buffer;
  Ptr<F32> right_edge;
  bool inset_main;  // the second list's main text ends one pixel short of the edge
  i32 categories;
  i32 lines;
  const u32* cases;
  Ptr<u32> case_table;
};

// The formatter of a layer: a plain one, or for categories 10 and 11 one that also gets the
// category's pair.
LineFormatter ChooseFormatter(const StatList& list, const FormatterSet& set, i32 category,
                              i32 layer, Ptr<u8> record) {
  const i32 number = FormatterNumber(category, record);
  if (number == 0) return nullptr;
  const Ptr<PartRecord> part = record.As<PartRecord>();
  const Ptr<char> buffer = list.buffer;
  const i32 paired = number - kFirstPaired;
  if (paired >= 0 && paired < kPairedCount && set.paired[paired]) {
    const Ptr<u8> pair(kPartRecordPairs + 2 * PartRecordOffset(category));
    const auto formatter = set.paired[paired];
    return [=](i32 line) { return formatter(line, layer, part, buffer, pair); };
  }
  const auto formatter = set.plain[number];
  return [=](i32 line) { return formatter(line, layer, part, buffer); };
}

// The value column of one layer. Returns false when the case table led out of the routine.
bool DrawStatLayer(const StatList& list, const FormatterSet& set, i32 layer,
                   const std::function<void()>& draw_line, const std::function<void(u32)>& stop) {
  const Ptr<GaragePanelRecord> panel = list.record[0];
  const F32 alpha = layer == 0 ? panel->text_alpha.Load() : panel->fade_level.Load();
  if (alpha == 0.0f) return true;
  if ((layer == 0 ? panel->shown_entry.Load() : panel->next_entry.Load()) == -1) return true;
  panel->y = panel->base_y;
  panel->colour[3] = alpha;
  const i32 category = layer == 0 ? panel->shown_category.Load() : panel->next_category.Load();
  Ptr<u8> record = Ptr<u8>();  // none outside the pairs
  if (category >= 0 && category < kPartSlots) {
    record = Ptr<u8>(kPartRecordPairs + 2 * PartRecordOffset(category) +
                     static_cast<u32>(layer) * kPartRecordBytes[category]);
  }
  panel->text = list.buffer.As<u8>();
  if (static_cast<u32>(category) >= static_cast<u32>(list.categories)) return true;
  // The case table names the case of each category; a word that names none leaves the routine.
  const u32 word = list.case_table[category];
  i32 chosen = 0;
  while (chosen < list.categories && list.cases[chosen] != word) ++chosen;
  if (chosen == list.categories) {
    stop(word);
    return false;
  }
  const LineFormatter format = ChooseFormatter(list, set, chosen, layer, record);
  if (!format) return true;
  for (i32 line = 0; line < list.lines;) {
    LoopHead();
    if (format(line) == 0) break;
    ++line;
    draw_line();
  }
  return true;
}

// One line of a list, right-aligned on the list's edge.
void DrawStatLine(const StatList& list) {
  const F32 right = list.right_edge[0];
  const Ptr<GaragePanelRecord> panel = list.record[0];
  SetBlend(panel, kShadowBlend);
  i32 width = TextWidth(panel->text.Load().As<char>());
  panel->y = panel->y + 1.0f;
  panel->x = (right - ToFloat(width)) + 1.0f;
  MenuStringSpanGrouping(panel);
  SetBlend(panel, kMainBlend);
  width = TextWidth(panel->text.Load().As<char>());
  if (list.inset_main) {
    panel->y = panel->y - 1.0f;
    panel->x = (right - ToFloat(width)) - 1.0f;
  } else {
    panel->x = right - ToFloat(width);
    panel->y = panel->y - 1.0f;
  }
  MenuStringSpanGrouping(panel);
  panel->y = panel->y + 16.0f;
}

StatList List1() {
  return {&GaragePanel2Record, (&StatLineBuffer).As<char>(),
          &StatRightEdgeX,     false,
          kList1Categories,    kList1Lines,
          kList1Cases,         (&StatListCaseTable).As<u32>()};
}
StatList List2() {
  return {&GaragePanel3Record, (&StatLineBufferB).As<char>(),
          &StatRightEdgeXB,    true,
          kList2Categories,    kList2Lines,
          kList2Cases,         (&StatListCaseTableB).As<u32>()};
}

// ---- Panel 7: two pages of the machine's totals.

constexpr i32 kFirstColumnLines = 8;
constexpr i32 kSecondColumnLines = 3;
constexpr i32 kAnchorsPerPage = 4;
constexpr i32 kPageTotals = 11;

void SetColour(Ptr<GarageStatsPanelRecord> panel, F32 red, F32 green, F32 blue) {
  panel->colour[0] = red;
  panel->colour[1] = green;
  panel->colour[2] = blue;
}

// Formats a total into the panel's text buffer and gives its width.
F32 FormatTotal(Ptr<GarageStatsPanelRecord> panel, i32 value) {
  const Ptr<char> text = (&GarageStatsText).As<char>();
  FormatString(text, GarageStatsNumberFormat, {value});
  panel->text = text.As<u8>();
  return ToFloat(TextWidth(text));
}

void DrawTotalsPage(i32 page) {
  Ptr<GarageStatsPanelRecord> panel = GarageStatsPanelPointer;
  panel->y = panel->base_y;
  SetColour(panel, 210.0f, 210.0f, 210.0f);
  panel->colour[3] = page == 0 ? panel->text_alpha.Load() : panel->fade_level.Load();
  if (page == 1) {
    ComputeGarageStatTotals(panel->next_totals, PreviewRecordPtrs(), PartSlotTables[0]);
    panel = GarageStatsPanelPointer;
  }
  const Ptr<i32> totals = page == 0 ? Ptr<i32>(panel->shown_totals) : Ptr<i32>(panel->next_totals);
  const Ptr<F32> anchors = GarageStatsColumnAnchors + kAnchorsPerPage * page;
  for (i32 i = 0; i < kFirstColumnLines; ++i) {
    LoopHead();
    const F32 width = FormatTotal(panel, totals[i]);
    panel = GarageStatsPanelPointer;
    panel->x = anchors[0] - width;
    DrawShadowedText(panel);
    panel = GarageStatsPanelPointer;
    panel->y = panel->y + (i == 1 || i == 4 ? F32(24.0f) : F32(16.0f));
  }
  // Each value of the second column stands on the line of the value it is set against, in red
  // when it is the larger.
  constexpr F32 kSecondColumnY[kSecondColumnLines] = {40.0f, 56.0f, 72.0f};
  for (i32 k = 0; k < kSecondColumnLines; ++k) {
    panel = GarageStatsPanelPointer;
    panel->y = panel->base_y + kSecondColumnY[k];
    const i32 value = totals[8 + k];
    const F32 width = FormatTotal(panel, value);
    panel = GarageStatsPanelPointer;
    panel->x = (anchors[1 + k] - width) - 70.0f;
    if (totals[2 + k] < value) {
      SetColour(panel, 200.0f, 50.0f, 50.0f);
    } else {
      SetColour(panel, 210.0f, 210.0f, 210.0f);
    }
    DrawShadowedText(panel);
  }
  static_assert(kFirstColumnLines + kSecondColumnLines == kPageTotals);
}

}  // namespace

void GaragePanel1Draw::Body(i32) {
  GaragePanel1Record.Load()->y = GaragePanel1Record.Load()->base_y;
  OpenTextGroup();
  const Ptr<GaragePanelRecord> panel = GaragePanel1Record;
  DrawPage(panel, panel->text_alpha, panel->shown_entry);
  DrawPage(panel, panel->fade_level, panel->next_entry);
  EmitDmaRetTag();
}

void GaragePanel2Draw::Body(i32 slot) {
  OpenTextGroup();
  for (i32 layer = 0; layer < 2; ++layer) {
    const bool went_on = DrawStatLayer(
        List1(), List1Formatters(), layer, [] { GaragePanel2DrawStatLine(); },
        [slot](u32 word) { Self.JumpTo(word, slot); });
    if (!went_on) return;
  }
  EmitDmaRetTag();
}

void GaragePanel2DrawStatLine::Body() { DrawStatLine(List1()); }

void GaragePanel3DrawStatLine::Body() { DrawStatLine(List2()); }

void GaragePanel3Draw::Body(i32 slot) {
  OpenTextGroup();
  for (i32 layer = 0; layer < 2; ++layer) {
    const bool went_on = DrawStatLayer(
        List2(), List2Formatters(), layer, [] { GaragePanel3DrawStatLine(); },
        [slot](u32 word) { Self.JumpTo(word, slot); });
    if (!went_on) return;
  }
  EmitDmaRetTag();
}

// Panel 4 draws through a block of its own, built every frame.
struct ListTextBlock : MenuStringParams {
  SIZE(0x40);
};

void GaragePanel4Draw::Body(i32) {
  OpenTextGroup();
  const Local<ListTextBlock> block;
  const Ptr<GarageSlotListRecord> list = GaragePanel4Record;
  block->blended = 1;
  SetBlend(block, kShadowBlend);
  block->blend_fix = 0;
  block->x = list->x + 1.0f;
  block->z = 1.0f;
  block->y = list->y + 1.0f;
  block->colour[0] = list->colour[0];
  block->colour[1] = list->colour[1];
  block->colour[2] = list->colour[2];
  block->inset = 0.0f;
  block->font = static_cast<i8>(list->unk88.Load());
  for (i32 layer = 0; layer < 2; ++layer) {
    const Ptr<GarageSlotListRecord> shown = GaragePanel4Record;
    const F32 alpha = layer == 0 ? shown->text_alpha.Load() : shown->fade_level.Load();
    if (alpha == 0.0f) continue;
    block->colour[3] = alpha;
    const u8 item = layer == 0 ? shown->shown_item.Load() : shown->target_item.Load();
    block->text = shown->items[item].Load().As<u8>();
    DrawShadowedText(block);
  }
  EmitDmaRetTag();
}

void GaragePanel5Draw::Body(i32) {
  OpenTextGroup();
  for (i32 layer = 0; layer < 2; ++layer) {
    const Ptr<GaragePartNamePanelRecord> panel = GaragePanel5Record;
    const F32 alpha = layer == 0 ? panel->text_alpha.Load() : panel->fade_level.Load();
    // A layer shows from an alpha of a whole 1.0 on, either way.
    if (Trunc(alpha) == 0) continue;
    if ((layer == 0 ? panel->shown_entry.Load() : panel->next_entry.Load()) == -1) continue;
    panel->text = (layer == 0 ? panel->shown_text.Load() : panel->next_text.Load()).As<u8>();
    panel->colour[3] = alpha;
    DrawShadowedText(panel);
  }
  EmitDmaRetTag();
}

void GaragePanel6Draw::Body(i32) {
  OpenTextGroup();
  Ptr<GarageTotalsBoxRecord> panel = GaragePanel6Record;
  panel->y = panel->base_y;
  constexpr i32 kLabelRows = 8;
  for (i32 row = 0; row < kLabelRows; ++row) {
    panel = GaragePanel6Record;
    panel->text = (&MenuTexts3300[row]->text).As<u8>();
    DrawShadowedText(panel);
    if (row >= 2 && row <= 4) {
      // The second text stands at its own x, its shadow there and the text a pixel left of it.
      const F32 x = GaragePanel6SecondTextX;
      const F32 saved_x = panel->x;
      panel->text = GaragePanel6SecondText.As<u8>();
      panel->x = x;
      panel->y = panel->y + 1.0f;
      SetBlend(panel, kShadowBlend);
      MenuStringSpanGrouping(panel);
      panel->x = panel->x - 1.0f;
      panel->y = panel->y - 1.0f;
      SetBlend(panel, kMainBlend);
      MenuStringSpanGrouping(panel);
      panel->x = saved_x;
    }
    panel->y = panel->y + (row == 1 || row == 4 ? F32(24.0f) : F32(16.0f));
  }
  EmitDmaRetTag();
}

void GarageStatsPanelDraw::Body(i32) {
  OpenTextGroup();
  if (GarageStatsPanelPointer.Load()->text_alpha != 0.0f) DrawTotalsPage(0);
  if (GarageStatsPanelPointer.Load()->fade_level != 0.0f) DrawTotalsPage(1);
  EmitDmaRetTag();
}

}  // namespace lifted
