// The stat sheet's opening: it registers the sheet's task and post task and fills the blocks that
// the task hands to the widget creators over the next frames: the title bar, the header, the text
// panel, the boxes of the three rows and the fifteen list rows, the captions, the machine's
// values right-aligned beside them, and the class that their total earns.
#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/stat_sheet/records.h"
#include "lifted/menu/stat_sheet/routines.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"

namespace lifted {

// Where the values and the class caption end on the right; the values' number format.
GLOBAL(0x4D8DDC, StatValueRightEdge, F32);
GLOBAL(0x4D8DE0, StatClassRightEdge, F32);
GLOBAL(0x4D9A58, StatSheetValueFormat, char[]);

namespace {

constexpr i64 kSheetTextsKey = 21;  // the title's record; the captions and classes follow it
constexpr i32 kFirstWindowId = 15, kTitleLabelId = 50, kTextPanelId = 90;
constexpr i32 kListRows = 15;
constexpr i32 kFirstRowBlock = 6, kBottomBarBlock = 21;
constexpr i32 kCaptions = 18, kFirstCaptionsGroup = 3;
constexpr i32 kFirstCaptionId = 51, kFirstValueId = 69, kClassId = 86;
constexpr i32 kClassBlock = 36;
constexpr i32 kFirstClassText = 19;
// Where, among the fitted part records, the three records lie that values are read from.
constexpr u32 kHalfwordRecord = 0xA0, kFormulaRecord = 0x370, kAverageRecord = 0x4D0;
constexpr i32 kBodySlot = 3;

Ptr<StatSheetWork> Sheet() { return StatSheetWorkPointer; }

// A window block with the values that all the sheet's boxes share.
struct Box {
  F32 left, top, right, bottom;
  F32 colour[3];
  F32 top_row, bottom_row;
  i8 style;
};

void FillWindow(i32 j, const Box& box) {
  const Ptr<MenuWindowParams> block = Sheet()->windows + j;
  block->left = box.left;
  block->top = box.top;
  block->right = box.right;
  block->bottom = box.bottom;
  block->left_cap_width = 16.0f;
  block->right_cap_width = 16.0f;
  block->opening_frames = 5.0f;
  block->opening_factor = 50.0f;
  for (i32 c = 0; c < 3; ++c) block->colour[c] = box.colour[c];
  block->alpha = 128.0f;
  block->top_row_offset = box.top_row;
  block->bottom_row_offset = box.bottom_row;
  block->item_word = -1;
  block->highlight_group = -1;
  block->slot_request = kFirstWindowId + j;
  block->texture = 1;
  block->cursor_entry = -1;
  block->style = box.style;
  block->extra = 0xFF;
}

// The title bar, whose left edge depends on who opened the sheet, the header and its text box,
// the three rows, the fifteen list rows (shaded by turns) and the bottom bar.
void FillWindows(i32 way_back) {
  const F32 title_left = GarageTopWindowLeft[way_back];
  FillWindow(
      0, {title_left, 24.0f, title_left + 396.0f, 40.0f, {5.0f, 125.0f, 150.0f}, 0.0f, 0.0f, 0});
  FillWindow(1, {304.0f, 52.0f, 624.0f, 68.0f, {5.0f, 125.0f, 150.0f}, 0.0f, 0.0f, 2});
  FillWindow(2, {304.0f, 68.0f, 624.0f, 104.0f, {2.0f, 99.0f, 119.0f}, 1.0f, 0.0f, 2});
  FillWindow(3, {304.0f, 108.0f, 624.0f, 124.0f, {2.0f, 99.0f, 119.0f}, 0.0f, -1.0f, 2});
  FillWindow(4, {304.0f, 124.0f, 624.0f, 140.0f, {2.0f, 77.0f, 99.0f}, 1.0f, -1.0f, 2});
  FillWindow(5, {304.0f, 140.0f, 624.0f, 156.0f, {2.0f, 99.0f, 119.0f}, 1.0f, 0.0f, 2});
  F32 y = 160.0f;
  for (i32 k = 0; k < kListRows; ++k) {
    LoopHead(0x2563C0);
    const bool odd = (k & 1) != 0;
    const F32 next = y + 16.0f;
    // As the game has it, the last row joins the one below as the others do.
    FillWindow(kFirstRowBlock + k,
               {304.0f,
                y,
                624.0f,
                next,
                {2.0f, odd ? F32(77.0f) : F32(99.0f), odd ? F32(99.0f) : F32(119.0f)},
                k == 0 ? F32(0.0f) : F32(1.0f),
                -1.0f,
                2});
    y = next;
  }
  FillWindow(kBottomBarBlock,
             {16.0f, 408.0f, 624.0f, 424.0f, {5.0f, 125.0f, 150.0f}, 0.0f, 0.0f, 0});
}

// The panel of two-byte text under the header: the tail of the player's current row.
void FillTextPanel() {
  const Ptr<MenuTextBoxParams> panel = Sheet()->text_box;
  const Ptr<PlayerDataRecord> record = SharedScreenRecordPointer;
  panel->top = 74.0f;
  panel->fade_in_frames = 10;
  panel->blue = 128.0f;
  panel->left = 312.0f;
  panel->red = 128.0f;
  panel->green = 128.0f;
  panel->glyph_size = 24;
  panel->text = record->tails[record->class_file_row];
  panel->slot_request = kTextPanelId;
}

void FillLabel(i32 k, F32 x, F32 y, i32 id, Ptr<char> text) {
  const Ptr<MenuLabelParams> label = Sheet()->labels + k;
  FillLabelBlock(label, {x, y, 10.0f, id, text.As<u8>(), 0});
}

Ptr<char> SheetText(i32 record) { return MenuTexts3300[record]->text; }

// The captions: three lines, then after a gap fifteen more, 16 apart.
void FillCaptions(i32 first_text) {
  F32 y = 112.0f;
  for (i32 i = 0; i < kFirstCaptionsGroup; ++i) {
    LoopHead(0x256640);
    FillLabel(1 + i, 312.0f, y, kFirstCaptionId + i, SheetText(first_text + i));
    y = y + 16.0f;
  }
  y = 164.0f;
  for (i32 i = kFirstCaptionsGroup; i < kCaptions; ++i) {
    LoopHead(0x2566D8);
    FillLabel(1 + i, 312.0f, y, kFirstCaptionId + i, SheetText(first_text + i));
    y = y + 16.0f;
  }
}

F32 CaptionY(i32 caption) {
  return caption <= kFirstCaptionsGroup ? F32(112.0f) + ToFloat(16 * (caption - 1))
                                        : F32(164.0f) + ToFloat(16 * (caption - 4));
}

// A value beside caption `caption`: its text in the caption's buffer, ending on the edge.
void FillValue(i32 caption, i32 value, F32 right_edge) {
  const Ptr<char> text = Sheet()->value_texts[caption - 1];
  FormatString(text, StatSheetValueFormat, {value});
  const i32 width = TextWidth(Sheet()->value_texts[caption - 1]);
  FillLabel(kCaptions + caption, right_edge - ToFloat(width), CaptionY(caption),
            kFirstValueId + caption - 1, Sheet()->value_texts[caption - 1]);
}

Ptr<PartRecord> FittedRecord(u32 offset) {
  return (SharedScreenRecordPointer.Load()->fitted_part_records.As<u8>() + offset).As<PartRecord>();
}

PartChoices Choices() { return CurrentClassFileRow; }
PartRecords Items() {
  return SharedScreenRecordPointer.Load()->class_text_pointers.As<Ptr<PartRecord>>();
}
Ptr<PartRecord> BodyItem() { return Items()[kBodySlot]; }

// The fifteen values, each beside its caption; the last is the total of the first and of the
// fourth to the fourteenth, by which the class is chosen.
i32 FillValues() {
  const i32 first = SumPartStat128(Choices(), Items());
  const F32 edge = StatValueRightEdge;
  i32 total = first;
  FillValue(1, first, edge);
  const i32 divisor = SumPartStat114B(Choices(), Items(), 1);
  FillValue(2, divisor, edge);
  FillValue(3, SumPartStat36(Choices(), Items()), edge);
  const auto add = [&](i32 caption, i32 value) {
    total = total + value;
    FillValue(caption, value, edge);
  };
  add(4, SumItemStat26(Choices(), Items()));
  add(5, SumPartStat130(Choices(), Items()));
  add(6, SumKind3Stat142(Items()));
  add(8, 10 * static_cast<i32>(BodyItem()->stat140.Load()));
  add(9, 10 * static_cast<i32>(BodyItem()->stat158.Load()));
  add(10, ScalePartStat128(divisor, Items()));
  add(11, FittedRecord(kHalfwordRecord)->stat142);
  add(12, AveragePartStat128(FittedRecord(kAverageRecord)));
  add(14, MaxPartStat144(Choices(), Items()));
  add(15, PartFlagPercent(Choices(), Items()));
  add(16, CombinePartStatBlocks(FittedRecord(kFormulaRecord)));
  FillValue(17, total, edge);
  return total;
}

// The class text by the total: from 37000 the best, then the bands down from 34000, 31500 and
// 29500, and below that (negative totals too) the last.
i32 ClassOf(i32 total) {
  if (total > 36999) return kFirstClassText;
  if (static_cast<u32>(total - 34000) < 3000) return kFirstClassText + 1;
  if (static_cast<u32>(total - 31500) < 2500) return kFirstClassText + 2;
  if (static_cast<u32>(total - 29500) < 2000) return kFirstClassText + 3;
  return kFirstClassText + 4;
}

void FillClass(i32 total) {
  const i32 c = ClassOf(total);
  const i32 first = FindTable3300Record(kSheetTextsKey);
  const Ptr<char> text = SheetText(first + c);
  const i32 width = TextWidth(text);
  FillLabel(kClassBlock, StatClassRightEdge - ToFloat(width), 388.0f, kClassId, text);
}

}  // namespace

// Runs once, from the late calls. With all ten screen tasks taken the game stored the two
// routines in front of the task tables: then the sheet is not opened at all.
void OpenStatSheet::Body(i32 way_back_argument, i32 way_back) {
  const i32 task = FindFreeScreenTask();
  if (!RegisterScreenTasks(task, StatSheetTask.pc, StatSheetPostTask.pc)) return;
  Sheet()->closing = 0;
  Sheet()->task_index = task;
  Sheet()->frame_count = 0;
  Sheet()->exit_count = 0;
  Sheet()->done = 0;
  Sheet()->way_back = way_back;
  Sheet()->way_back_argument = way_back_argument;
  MenuFadeAllLists = 0;
  FillWindows(way_back);
  FillTextPanel();
  const i32 n = FindTable3300Record(kSheetTextsKey);
  FillLabel(0, 312.0f, 56.0f, kTitleLabelId, SheetText(n));
  FillCaptions(n + 1);
  FillClass(FillValues());
}

}  // namespace lifted
