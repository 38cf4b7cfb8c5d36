// The values of a machine's stat column, the garage's colour ramps, and the value lines of a
// kind-13 part.
#include "lifted/library/format/routines.h"
#include "lifted/menu/text/routines.h"

namespace lifted {
namespace {

constexpr i32 kBase = 0, kBooster = 4, kFirstPartner = 10, kSecondPartner = 11;
constexpr u8 kCountingType = 1;

// The partner kind's +144 when it is chosen and of the type that counts, else 0.
F32 PartnerStat144(PartChoices choices, PartRecords records, i32 kind) {
  if (choices[kind] == kNoPart) return 0.0f;
  const Ptr<PartRecord> record = records[kind];
  if (record->partner_type != kCountingType) return 0.0f;
  return record->stat144f;
}

bool PartnerFlagged(PartChoices choices, PartRecords records, i32 kind) {
  if (choices[kind] == kNoPart) return false;
  const Ptr<PartRecord> record = records[kind];
  return record->partner_type == kCountingType && (record->flags156 & 4) != 0;
}

}  // namespace

// A divisor of 0 leaves the stat at 0: the game would trap and end the run. Only a register that
// is 0 in all its bits counts as one; a divisor whose low word alone is 0 divides as the console's
// division by zero does.
i32 ScalePartStat128::Body(i64 divisor, PartRecords records) {
  const Ptr<PartRecord> booster = records[kBooster];
  if (divisor == 0) return 0;
  const i32 value = booster->stat128;
  return DivNoTrap(value, static_cast<i32>(divisor)) * 1000;
}

i32 CombinePartStatBlocks::Body(Ptr<PartRecord> record) {
  F32 sum = record->blocks[0]->value + record->blocks[1]->value;
  sum = sum + record->blocks[2]->value;
  const i32 count = 100 * record->count130;
  sum = sum + record->blocks[3]->value;
  const i32 weights = record->blocks[0]->weight + record->blocks[1]->weight +
                      record->blocks[2]->weight + record->blocks[3]->weight;
  sum = sum + ToFloat(count);
  return Trunc(sum - ToFloat(9 * weights));
}

i32 AveragePartStat128::Body(Ptr<PartRecord> record) {
  const i32 a = record->stat128;
  const i32 b = record->stat130;
  return ((a + b) >> 1) - 3617;
}

// The largest of the three; a tie goes to the later one.
i32 MaxPartStat144::Body(PartChoices choices, PartRecords records) {
  const F32 base = records[kBase].Load()->stat144f;
  const F32 first = PartnerStat144(choices, records, kFirstPartner);
  const F32 second = PartnerStat144(choices, records, kSecondPartner);
  const F32 larger = base > first ? base : first;
  return Trunc(larger > second ? larger : second);
}

i32 PartFlagPercent::Body(PartChoices choices, PartRecords records) {
  const u8 flags = records[kBase].Load()->flags143;
  i32 base = 50;
  if ((flags & 4) != 0 || PartnerFlagged(choices, records, kFirstPartner) ||
      PartnerFlagged(choices, records, kSecondPartner)) {
    base = 100;
  }
  return base + ((flags & 2) != 0 ? 100 : 50);
}

}  // namespace lifted

namespace lifted {
namespace {

GLOBAL(0x1D09410, RampAccumulator, F32[3]);  // red, green and blue while a ramp is built

constexpr i32 kRamps = 5;
constexpr i32 kRampEntries = 64;
constexpr i32 kRampTurn = 38;  // the entry where the ramp holds the colour and turns brighter
constexpr i32 kPaletteBytes = 256;
constexpr u8 kRampAlpha = 0x80;

struct RampComponent {
  F32 down, up, step;
};

RampComponent RampOf(i32 value) {
  const F32 base = ToFloat(value) + 30.0f;
  const F32 down = (base - 3.0f) / 38.0f;
  F32 top = base + 100.0f;
  if (!(top < 255.0f)) top = 255.0f;
  const F32 up = (top - base) / 25.0f;
  return {down, up, down};
}

// The write position moves to lay the ramp out in the order that the GS keeps a palette in.
i32 PositionStep(i32 entry) {
  if (entry == 8 || entry == 24 || entry == 40 || entry == 56) return 32;
  if (entry == 16 || entry == 48) return -64;
  return 0;
}

constexpr u32 kKind13Records = 0x490228;
constexpr i32 kKind13Bytes = 176;

// The lines, in the order that their list shows them; the last ends the list.
constexpr u32 kLine114 = 0x24A77C, kLine116 = 0x24A788, kLine138 = 0x24A7A4, kLine130 = 0x24A7D4,
              kLine172 = 0x24A804, kListEnd = 0x24A83C;

}  // namespace

i32 BuildColorRampPalettes::Body(Ptr<u8> palettes, Ptr<i32> colours) {
  for (i32 i = 0; i < kRamps; ++i) {
    LoopHead();
    for (i32 c = 0; c < 3; ++c) RampAccumulator[c] = 3.0f;
    RampComponent ramp[3];
    for (i32 c = 0; c < 3; ++c) ramp[c] = RampOf(colours[3 * i + c]);
    Ptr<u8> at = palettes + kPaletteBytes * i;
    for (i32 j = 0; j < kRampEntries; ++j) {
      LoopHead();
      at = at + PositionStep(j);
      if (j == kRampTurn) {
        for (RampComponent& component : ramp) component.step = component.up;
      }
      at[0] = static_cast<u8>(Trunc(RampAccumulator[0]));
      at[1] = static_cast<u8>(Trunc(RampAccumulator[1]));
      at[3] = kRampAlpha;
      at[2] = static_cast<u8>(Trunc(RampAccumulator[2]));
      for (i32 c = 0; c < 3; ++c) RampAccumulator[c] = RampAccumulator[c] + ramp[c].step;
      at = at + 4;
    }
  }
  return 0;
}

// Lines 0 and 1 come from the record given, lines 2 to 4 from the kind-13 record of the copy.
// A mode beyond the list writes nothing and answers 1.
i32 FormatStatLine26::Body(i64 mode, i32 copy, Ptr<PartRecord> record, Ptr<char> text) {
  if (static_cast<u64>(mode) >= 6) return 1;
  const u32 line = StatLine26Bodies[static_cast<i32>(mode)];
  const Ptr<PartRecord> kind13(kKind13Records + static_cast<u32>(kKind13Bytes * copy));
  switch (line) {
    case kLine114: FormatString(text, StatLineFormat, {u32{record->stat114}}); return 1;
    case kLine116: FormatString(text, StatLineFormat, {u32{record->stat116}}); return 1;
    case kLine138: FormatString(text, StatLineFormat, {u32{kind13->stat138}}); return 1;
    case kLine130: FormatString(text, StatLineFormat, {u32{kind13->stat130}}); return 1;
    case kLine172: FormatString(text, StatLineFormat, {Trunc(kind13->stat172f)}); return 1;
    case kListEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), copy, record, text);
  }
}

}  // namespace lifted
