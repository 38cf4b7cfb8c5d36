// The comparisons of the categories whose parts come in types or subtypes, or name a weapon entry:
// six rows, each 1 where the part on show has the greater value, -1 where the fitted part has,
// and 0 where they are equal or the row does not apply. With the slot empty (the low byte of
// `empty` set) the fitted part is not read and the rows that apply to the part on show get 1.
#include "lifted/menu/garage/marks.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/menu/text/stat_line_rows.h"

namespace lifted {
namespace {

i8 ThreeWay(i32 installed, i32 candidate) {
  if (candidate < installed) return kMarkLower;
  return installed < candidate ? kMarkHigher : i8{0};
}
i8 FloatRule(F32 installed, F32 candidate) {
  if (installed > candidate) return kMarkLower;
  return installed < candidate ? kMarkHigher : i8{0};
}

// The byte that the pairs of categories 10 and 11 use as their mark is the type of these kinds,
// and the next one their subtype.
u8 TypeOf(Ptr<PartRecord> part) { return part->partner_mark; }
u8 SubtypeOf(Ptr<PartRecord> part) { return part->partner_type; }

bool Empty(i32 empty) { return (empty & 0xFF) != 0; }

void Raise(Ptr<i8> rows, std::initializer_list<i32> order) {
  for (const i32 row : order) {
    LoopHead();
    rows[row] = kMarkHigher;
  }
}

void CommonRows(Ptr<PartRecord> a, Ptr<PartRecord> b, Ptr<i8> rows) {
  rows[0] = ThreeWay(a->stat114, b->stat114);
  rows[1] = ThreeWay(a->stat116, b->stat116);
}

// The return addresses of the four lookups of one definition comparison.
struct LookupSites {
  u32 first_a, first_b, again_a, again_b;
};

// The definition numbers of two weapon entries: the game looks both up again for the second test.
i8 DefinitionRule(u16 index_a, u16 index_b, const LookupSites& at) {
  const F32 first_a = Cleaned(GetDefinitionRecord.From(at.first_a, SpecEntry(index_a)));
  const F32 first_b = GetDefinitionRecord.From(at.first_b, SpecEntry(index_b));
  if (first_a > first_b) return kMarkLower;
  const F32 again_a = Cleaned(GetDefinitionRecord.From(at.again_a, SpecEntry(index_a)));
  const F32 again_b = GetDefinitionRecord.From(at.again_b, SpecEntry(index_b));
  return again_b > again_a ? kMarkHigher : i8{0};
}

// Rows 2 to 5 from the weapon entries that the two parts name.
void WeaponEntryRows(u16 index_a, u16 index_b, Ptr<i8> rows, const LookupSites& at) {
  rows[2] = ThreeWay(SpecEntry(index_a)->stat26, SpecEntry(index_b)->stat26);
  rows[3] = ThreeWay(SpecEntry(index_a)->stat4, SpecEntry(index_b)->stat4);
  rows[4] = 0;
  rows[5] = DefinitionRule(index_a, index_b, at);
}

// 100 for each of two flag bits that is set, 10 for each that is not.
i32 FlagValue(Ptr<PartRecord> part) {
  const u8 flags = part->flags156;
  return ((flags & 0x04) != 0 ? 100 : 10) + ((flags & 0x02) != 0 ? 100 : 10);
}

// Rows 2 to 5 written 0, in the order of the lines that compare two plain values.
void ZeroLine(Ptr<i8> rows) {
  for (const i32 row : {2, 3, 5, 4}) rows[row] = 0;
}

// The rows that an empty slot of the subtype families leaves at 0, by the subtype on show.
void ClearForSubtype(Ptr<i8> rows, u8 subtype) {
  if (subtype == 0) {
    rows[4] = 0;
  } else if (subtype == 1) {
    rows[5] = 0;
    rows[4] = 0;
  } else if (subtype <= 4) {
    for (const i32 row : {5, 2, 3, 4}) rows[row] = 0;
  }
}

bool PlainClass(u8 type) { return type <= 1 || type == 5; }
bool LauncherClass(u8 type) { return static_cast<u8>(type - 3) < 2; }  // types 3 and 4

// Row 4 of the own-fields family: from two signed halves for type 2, else from a float.
F32 OwnRow4Value(Ptr<PartRecord> part) {
  if (TypeOf(part) == 2) return ToFloat(i32{part->signed166} + i32{part->signed168}) * 0.5f;
  return part->stat172f * 15.0f;
}

}  // namespace

void ComparePartsByTypeClass::Body(Ptr<void> first, Ptr<void> second, Ptr<i8> rows, i32 empty) {
  const Ptr<PartRecord> a = first.As<PartRecord>(), b = second.As<PartRecord>();
  if (Empty(empty)) {
    Raise(rows, {2, 1, 0});
    const u8 type = TypeOf(b);
    const bool plain = PlainClass(type), single = type == 2, none = type == 6;
    rows[3] = plain || single ? kMarkHigher : i8{0};
    rows[4] = plain || single || none ? i8{0} : kMarkHigher;
    rows[5] = plain || none ? i8{0} : kMarkHigher;
    return;
  }
  CommonRows(a, b, rows);
  const u8 type_a = TypeOf(a), type_b = TypeOf(b);
  if (PlainClass(type_a) && PlainClass(type_b)) {
    rows[2] = ThreeWay(a->stat130, b->stat130);
    rows[3] = ThreeWay(a->stat132, b->stat132);
    rows[5] = 0;
    rows[4] = 0;
  } else if (type_a == 2 && type_b == 2) {
    WeaponEntryRows(a->stat138, b->stat138, rows, {0x1EC4D0, 0x1EC4E8, 0x1EC50C, 0x1EC524});
  } else if (LauncherClass(type_a) && LauncherClass(type_b)) {
    rows[2] = ThreeWay(SpecEntry(a->stat138)->stat4, SpecEntry(b->stat138)->stat4);
    rows[3] = 0;
    rows[4] = DefinitionRule(a->stat138, b->stat138, {0x1EC5D8, 0x1EC5F0, 0x1EC620, 0x1EC638});
    rows[5] = ThreeWay(a->byte140, b->byte140);
  } else if (type_a == 6 && type_b == 6) {
    // The game writes only row 2 for this pair; rows 3 to 5 keep what the last call left.
    rows[2] = kMarkHigher;
  } else {
    ZeroLine(rows);
  }
}

void ComparePartsBySubtype::Body(Ptr<void> first, Ptr<void> second, Ptr<i8> rows, i32 empty) {
  const Ptr<PartRecord> a = first.As<PartRecord>(), b = second.As<PartRecord>();
  if (Empty(empty)) {
    Raise(rows, {5, 4, 3, 2, 1, 0});
    ClearForSubtype(rows, SubtypeOf(b));
    return;
  }
  CommonRows(a, b, rows);
  const u8 subtype_a = SubtypeOf(a);
  if (subtype_a == 0 && SubtypeOf(b) == 0) {
    WeaponEntryRows(a->stat132, b->stat132, rows, {0x1EC8EC, 0x1EC904, 0x1EC930, 0x1EC948});
  } else if (subtype_a == 1 && SubtypeOf(b) == 1) {
    rows[2] = ThreeWay(FlagValue(a), FlagValue(b));
    rows[3] = FloatRule(a->stat144f, b->stat144f);
    rows[5] = 0;
    rows[4] = 0;
  } else {
    ZeroLine(rows);
  }
}

void ComparePartsByWeaponEntry::Body(Ptr<void> first, Ptr<void> second, Ptr<i8> rows, i32 empty) {
  const Ptr<PartRecord> a = first.As<PartRecord>(), b = second.As<PartRecord>();
  if (Empty(empty)) {
    Raise(rows, {5, 4, 3, 2, 1, 0});
    rows[4] = 0;
    return;
  }
  CommonRows(a, b, rows);
  WeaponEntryRows(a->stat132, b->stat132, rows, {0x1ECC24, 0x1ECC3C, 0x1ECC68, 0x1ECC80});
}

void ComparePartsByOwnFields::Body(Ptr<void> first, Ptr<void> second, Ptr<i8> rows, i32 empty) {
  const Ptr<PartRecord> a = first.As<PartRecord>(), b = second.As<PartRecord>();
  if (Empty(empty)) {
    Raise(rows, {4, 3, 2, 1, 0});
    rows[5] = 0;
    return;
  }
  CommonRows(a, b, rows);
  const bool double_a = TypeOf(a) == 2, double_b = TypeOf(b) == 2;
  if (!double_a && !double_b) {
    rows[2] = ThreeWay(a->stat138, b->stat138);
  } else if (double_a && double_b) {
    rows[2] = ThreeWay(i32{a->stat160} + i32{a->stat162}, i32{b->stat160} + i32{b->stat162});
  } else {
    rows[2] = 0;
  }
  rows[3] = ThreeWay(a->stat130, b->stat130);
  const F32 value_a = OwnRow4Value(a);
  rows[4] = FloatRule(value_a, OwnRow4Value(b));
  rows[5] = 0;
}

// Against the mean of the parts fitted in the category's slot and in its paired slot, either of
// which may be missing (0).
void ComparePartsBySubtypeAveraged::Body(Ptr<void> first, Ptr<void> other, Ptr<void> compared,
                                         Ptr<i8> rows, i32 empty) {
  const Ptr<PartRecord> a = first.As<PartRecord>(), b = other.As<PartRecord>();
  const Ptr<PartRecord> c = compared.As<PartRecord>();
  if (Empty(empty)) {
    Raise(rows, {5, 4, 3, 2, 1, 0});
    ClearForSubtype(rows, SubtypeOf(c));
    return;
  }
  const bool has_a = static_cast<bool>(a), has_b = static_cast<bool>(b);
  // The mean of the integer values of the parts that take part; 0 when none does.
  const auto mean = [](bool with_a, bool with_b, i32 value_a, i32 value_b) {
    const i32 sum = (with_a ? value_a : 0) + (with_b ? value_b : 0);
    return with_a && with_b ? sum / 2 : sum;
  };
  rows[0] =
      ThreeWay(mean(has_a, has_b, has_a ? a->stat114 : 0, has_b ? b->stat114 : 0), c->stat114);
  rows[1] =
      ThreeWay(mean(has_a, has_b, has_a ? a->stat116 : 0, has_b ? b->stat116 : 0), c->stat116);

  enum { kSubtype0, kSubtype1, kZero } line = kZero;
  bool settled = false;
  if ((has_a && SubtypeOf(a) == 0) || (has_b && SubtypeOf(b) == 0)) {
    if (SubtypeOf(c) == 0) {
      line = kSubtype0;
      settled = true;
    }
  }
  if (!settled) {
    LoopHead();
    if (has_a && SubtypeOf(a) == 1) {
      line = SubtypeOf(c) == 1 ? kSubtype1 : kZero;
    } else if (has_b && SubtypeOf(b) == 1 && SubtypeOf(c) == 1) {
      line = kSubtype1;
    }
  }

  if (line == kSubtype0) {
    const bool with_a = has_a && SubtypeOf(a) == 0, with_b = has_b && SubtypeOf(b) == 0;
    const auto entry = [](Ptr<PartRecord> part) { return SpecEntry(part->stat132); };
    rows[2] =
        ThreeWay(mean(with_a, with_b, with_a ? entry(a)->stat26 : 0, with_b ? entry(b)->stat26 : 0),
                 entry(c)->stat26);
    rows[3] =
        ThreeWay(mean(with_a, with_b, with_a ? entry(a)->stat4 : 0, with_b ? entry(b)->stat4 : 0),
                 entry(c)->stat4);
    rows[4] = 0;
    // The fitted parts' numbers are looked up once; the part on show's again for the second test.
    F32 installed = 0.0f;
    if (with_a) installed = GetDefinitionRecord.From(0x1ED38C, entry(a)) + installed;
    if (with_b) installed = installed + GetDefinitionRecord.From(0x1ED3B4, entry(b));
    if (with_a && with_b) installed = installed * 0.5f;
    const F32 first_c = GetDefinitionRecord.From(0x1ED3FC, entry(c));
    if (installed > first_c) {
      rows[5] = kMarkLower;
      return;
    }
    const F32 again_c = GetDefinitionRecord.From(0x1ED428, entry(c));
    rows[5] = again_c > installed ? kMarkHigher : i8{0};
  } else if (line == kSubtype1) {
    const bool with_a = has_a && SubtypeOf(a) == 1, with_b = has_b && SubtypeOf(b) == 1;
    rows[2] = ThreeWay(mean(with_a, with_b, with_a ? FlagValue(a) : 0, with_b ? FlagValue(b) : 0),
                       FlagValue(c));
    F32 installed = 0.0f;
    if (with_a) installed = installed + a->stat144f;
    if (with_b) installed = installed + b->stat144f;
    if (with_a && with_b) installed = installed * 0.5f;
    rows[3] = FloatRule(installed, c->stat144f);
    rows[5] = 0;
    rows[4] = 0;
  } else {
    ZeroLine(rows);
  }
}

}  // namespace lifted
