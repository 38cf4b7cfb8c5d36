// The comparisons behind the stat change marks, one for each family of categories: each compares
// the fitted part A with the part on trial B over the category's six stat lines and writes a mark
// for each, -1 where B is lower, +1 where it is higher, 0 where they are equal or the line is not
// compared. With the category empty (the low byte of `empty` set) A is not read and the lines
// that the comparison marks get +1.
#include "lifted/menu/garage/marks.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/menu/text/stat_line_rows.h"

namespace lifted {
namespace {

i8 Mark(i32 a, i32 b) {
  if (b < a) return kMarkLower;
  return b > a ? kMarkHigher : i8{0};
}
i8 Mark(F32 a, F32 b) {
  if (a > b) return kMarkLower;
  return b > a ? kMarkHigher : i8{0};
}

bool Empty(i32 empty) { return (empty & 0xFF) != 0; }

// The marks of an empty category: +1 written into `raised` in that order, one pass of a loop
// each, then 0 into `cleared`.
void FillEmpty(Ptr<i8> marks, std::initializer_list<i32> raised,
               std::initializer_list<i32> cleared = {}) {
  for (const i32 row : raised) {
    LoopHead();
    marks[row] = kMarkHigher;
  }
  for (const i32 row : cleared) marks[row] = 0;
}

i32 Sum(u16 a, u16 b) { return i32{a} + i32{b}; }

// Line 4 of the first family: one number plus another weighted by the game's factor.
F32 WeightedValue(Ptr<PartRecord> part) {
  return ToFloat(part->stat138) + ToFloat(part->stat136) * StatLine4Weight;
}

// Line 5 of the first family: 50 for each of four flags that is set and 10 for each that is not,
// plus the record's float, truncated.
i32 FlagScore(Ptr<PartRecord> part) {
  const u8 flags = part->flags143;
  const i32 score = ((flags & 1) != 0 ? 50 : 10) + ((flags & 2) != 0 ? 50 : 10) +
                    ((flags & 4) != 0 ? 50 : 10) + (part->flag141 != 0 ? 50 : 10);
  return Trunc(ToFloat(score) + part->stat144f);
}

// The average of four signed numbers, truncated toward zero.
i32 Average4(i16 w, i16 x, i16 y, i16 z) {
  const i32 sum = i32{w} + i32{x} + i32{y} + i32{z};
  return (sum < 0 ? sum + 3 : sum) >> 2;
}

constexpr i32 kKindPlain = 0, kKindItem = 1, kKindDefined = 2;

}  // namespace

void CompareStatSet01::Body(Ptr<void> first, Ptr<void> second, Ptr<i8> marks, i32 empty) {
  if (Empty(empty)) return FillEmpty(marks, {0, 1, 2, 3, 4, 5});
  const Ptr<PartRecord> a = first.As<PartRecord>(), b = second.As<PartRecord>();
  marks[0] = Mark(a->stat114, b->stat114);
  marks[1] = Mark(a->stat116, b->stat116);
  marks[2] = Mark(a->stat128, b->stat128);
  marks[3] = Mark(Sum(a->stat130, a->stat132), Sum(b->stat130, b->stat132));
  const F32 weighted_a = WeightedValue(a);
  marks[4] = Mark(weighted_a, WeightedValue(b));
  marks[5] = Mark(FlagScore(a), FlagScore(b));
}

// This family has no empty case: it always compares.
void CompareStatSet02::Body(Ptr<void> first, Ptr<void> second, Ptr<i8> marks, i32) {
  const Ptr<PartRecord> a = first.As<PartRecord>(), b = second.As<PartRecord>();
  marks[0] = Mark(a->stat114, b->stat114);
  marks[1] = Mark(a->stat116, b->stat116);
  marks[2] = Mark(a->stat128, b->stat128);
  marks[3] = Mark(Sum(a->stat130, a->stat132), Sum(b->stat130, b->stat132));
  marks[4] = Mark(a->stat136, b->stat136);
  marks[5] = Mark(Sum(a->stat142, a->stat146), Sum(b->stat142, b->stat146));
}

// Parts of three kinds: plain ones, and ones whose lines 3 and 4 come from an item of the table
// or from that item's definition. Where the kinds differ in a way that has no common measure, the
// line is not compared. The game fetches a value again for the second test of a line.
void CompareStatSet03::Body(Ptr<void> first, Ptr<void> second, Ptr<i8> marks, i32 empty) {
  const Ptr<PartRecord> a = first.As<PartRecord>(), b = second.As<PartRecord>();
  if (Empty(empty)) {
    FillEmpty(marks, {5, 4, 3, 2, 1, 0});
    if (b->type_code == kKindItem) marks[5] = 0;
    return;
  }
  marks[0] = Mark(a->stat114, b->stat114);
  marks[1] = Mark(a->stat116, b->stat116);
  marks[2] = Mark(a->stat128, b->stat128);
  const u8 kind_a = a->type_code, kind_b = b->type_code;

  if (kind_a == kKindPlain && kind_b == kKindPlain) {
    marks[3] = Mark(Sum(a->stat130, a->stat132), Sum(b->stat130, b->stat132));
  } else if (kind_a == kKindItem && kind_b == kKindItem) {
    const u32 first_a = GetItemStat26.From(0x1EB420, a->item_c);
    const u32 first_b = GetItemStat26.From(0x1EB42C, b->item_c);
    if (first_b < first_a) {
      marks[3] = kMarkLower;
    } else {
      const u32 again_a = GetItemStat26.From(0x1EB440, a->item_c);
      const u32 again_b = GetItemStat26.From(0x1EB450, b->item_c);
      marks[3] = again_a < again_b ? kMarkHigher : i8{0};
    }
  } else if (kind_a == kKindItem && kind_b == kKindDefined) {
    const u32 first_a = GetItemStat26.From(0x1EB474, a->item_c);
    if (b->stat166 < first_a) {
      marks[3] = kMarkLower;
    } else {
      const u32 again_a = GetItemStat26.From(0x1EB48C, a->item_c);
      marks[3] = again_a < b->stat166 ? kMarkHigher : i8{0};
    }
  } else if (kind_a == kKindDefined && kind_b == kKindItem) {
    const u32 first_b = GetItemStat26.From(0x1EB4CC, b->item_c);
    if (first_b < a->stat166) {
      marks[3] = kMarkLower;
    } else {
      const u32 again_b = GetItemStat26.From(0x1EB450, b->item_c);
      marks[3] = a->stat166 < again_b ? kMarkHigher : i8{0};
    }
  } else if (kind_a == kKindDefined && kind_b == kKindDefined) {
    marks[3] = Mark(a->stat166, b->stat166);
  } else {
    marks[3] = 0;
  }

  if (kind_a == kKindPlain && kind_b == kKindPlain) {
    marks[4] = Mark(a->stat138 * 10, b->stat138 * 10);
  } else if (kind_a == kKindItem && kind_b == kKindItem) {
    marks[4] = Mark(SpecEntry(a->item_c)->stat4, SpecEntry(b->item_c)->stat4);
  } else if (kind_a == kKindDefined && kind_b == kKindDefined) {
    // A's number is held as a value the arithmetic could have made; B's is compared as it comes.
    const F32 first_a = Cleaned(GetDefinitionRecord.From(0x1EB600, SpecEntry(a->item_c)));
    const F32 first_b = GetDefinitionRecord.From(0x1EB618, SpecEntry(b->item_c));
    if (first_b < first_a) {
      marks[4] = kMarkLower;
    } else {
      const F32 again_a = Cleaned(GetDefinitionRecord.From(0x1EB648, SpecEntry(a->item_c)));
      const F32 again_b = GetDefinitionRecord.From(0x1EB660, SpecEntry(b->item_c));
      marks[4] = again_a < again_b ? kMarkHigher : i8{0};
    }
  } else {
    marks[4] = 0;
  }

  if (kind_a == kKindPlain && kind_b == kKindPlain) {
    marks[5] = Mark(Sum(a->stat142, a->stat144), Sum(b->stat142, b->stat144));
  } else {
    marks[5] = 0;
  }
}

void CompareStatSet04::Body(Ptr<void> first, Ptr<void> second, Ptr<i8> marks, i32 empty) {
  if (Empty(empty)) return FillEmpty(marks, {0, 1, 2, 3, 4, 5});
  const Ptr<PartRecord> a = first.As<PartRecord>(), b = second.As<PartRecord>();
  marks[0] = Mark(a->stat114, b->stat114);
  marks[1] = Mark(a->stat116, b->stat116);
  marks[2] = Mark(a->stat128, b->stat128);
  marks[3] = Mark(Sum(a->stat130, a->stat132), Sum(b->stat130, b->stat132));
  marks[4] = Mark(a->stat138, b->stat138);
  marks[5] = Mark(Sum(a->stat140, a->stat158), Sum(b->stat140, b->stat158));
}

// Sets 05 and 08 compare the same four lines and write the same marks in the same order; they
// differ only in the order in which they fill the marks of an empty category.
namespace {
void CompareFourLines(Ptr<PartRecord> a, Ptr<PartRecord> b, Ptr<i8> marks) {
  marks[0] = Mark(a->stat114, b->stat114);
  marks[1] = Mark(a->stat116, b->stat116);
  marks[2] = Mark(a->stat128, b->stat128);
  marks[3] = Mark(a->stat130, b->stat130);
  marks[5] = 0;
  marks[4] = 0;
}
}  // namespace

void CompareStatSet05::Body(Ptr<void> first, Ptr<void> second, Ptr<i8> marks, i32 empty) {
  if (Empty(empty)) return FillEmpty(marks, {0, 1, 2, 3}, {4, 5});
  CompareFourLines(first.As<PartRecord>(), second.As<PartRecord>(), marks);
}

// Line 2 is a byte; lines 3 and 5 are averages over the record's four blocks.
void CompareStatSet06::Body(Ptr<void> first, Ptr<void> second, Ptr<i8> marks, i32 empty) {
  if (Empty(empty)) return FillEmpty(marks, {5, 4, 3, 2, 1, 0}, {4});
  const Ptr<PartRecord> a = first.As<PartRecord>(), b = second.As<PartRecord>();
  marks[0] = Mark(a->stat114, b->stat114);
  marks[1] = Mark(a->stat116, b->stat116);
  marks[2] = Mark(a->count130, b->count130);
  const auto weights = [](Ptr<PartRecord> part) {
    const Ptr<PartStatBlock> g = part->blocks;
    return Average4(g[0]->weight, g[1]->weight, g[2]->weight, g[3]->weight);
  };
  marks[3] = Mark(weights(a), weights(b));
  marks[4] = 0;
  const auto blend = [](Ptr<PartRecord> part) {
    const Ptr<PartStatBlock> g = part->blocks;
    return 10 * Average4(g[0]->unk4, g[1]->unk4, g[2]->unk4, g[3]->unk4) +
           4 * Average4(g[0]->unk6, g[1]->unk6, g[2]->unk6, g[3]->unk6);
  };
  marks[5] = Mark(blend(a), blend(b));
}

void CompareStatSet07::Body(Ptr<void> first, Ptr<void> second, Ptr<i8> marks, i32 empty) {
  if (Empty(empty)) return FillEmpty(marks, {4, 3, 2, 1, 0}, {5});
  const Ptr<PartRecord> a = first.As<PartRecord>(), b = second.As<PartRecord>();
  marks[0] = Mark(a->stat114, b->stat114);
  marks[1] = Mark(a->stat128, b->stat128);
  marks[2] = Mark(a->stat130, b->stat130);
  marks[3] = Mark(a->stat132, b->stat132);
  marks[4] = Mark(a->stat134, b->stat134);
  marks[5] = 0;
}

void CompareStatSet08::Body(Ptr<void> first, Ptr<void> second, Ptr<i8> marks, i32 empty) {
  if (Empty(empty)) return FillEmpty(marks, {3, 2, 1, 0}, {4, 5});
  CompareFourLines(first.As<PartRecord>(), second.As<PartRecord>(), marks);
}

// Lines 2 and 3 come from the part's item in the table, line 5 from that item's definition.
void CompareStatSet09::Body(Ptr<void> first, Ptr<void> second, Ptr<i8> marks, i32 empty) {
  if (Empty(empty)) return FillEmpty(marks, {5, 4, 3, 2, 1, 0}, {4});
  const Ptr<PartRecord> a = first.As<PartRecord>(), b = second.As<PartRecord>();
  marks[0] = Mark(a->stat114, b->stat114);
  marks[1] = Mark(a->stat116, b->stat116);
  marks[2] = Mark(SpecEntry(a->stat132)->stat26, SpecEntry(b->stat132)->stat26);
  marks[3] = Mark(SpecEntry(a->stat132)->stat4, SpecEntry(b->stat132)->stat4);
  marks[4] = 0;
  // A's number is held as a value the arithmetic could have made; B's is compared as it comes.
  const F32 first_a = Cleaned(GetDefinitionRecord.From(0x1EC15C, SpecEntry(a->stat132)));
  const F32 first_b = GetDefinitionRecord.From(0x1EC174, SpecEntry(b->stat132));
  if (first_b < first_a) {
    marks[5] = kMarkLower;
    return;
  }
  const F32 again_a = Cleaned(GetDefinitionRecord.From(0x1EC1A0, SpecEntry(a->stat132)));
  const F32 again_b = GetDefinitionRecord.From(0x1EC1B8, SpecEntry(b->stat132));
  marks[5] = again_a < again_b ? kMarkHigher : i8{0};
}

}  // namespace lifted
