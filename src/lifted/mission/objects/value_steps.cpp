// Numbers that the second controller changes: a value stepped up or down within its range, and
// tables of such values with a cursor that picks the one to step.
#include "lifted/mission/objects/routines.h"
#include "lifted/records/pad.h"

namespace lifted {

namespace {

// The sum as the guest's 32-bit adder leaves it.
i32 WrappingAdd(i32 a, i32 b) {
  return static_cast<i32>(static_cast<u32>(a) + static_cast<u32>(b));
}
i32 WrappingSub(i32 a, i32 b) {
  return static_cast<i32>(static_cast<u32>(a) - static_cast<u32>(b));
}

i32 Sign(i32 difference) { return difference > 0 ? 1 : difference < 0 ? -1 : 0; }

// An editor given no entries returns at once and leaves v0 as its caller had it.
i32 CallersV0() { return static_cast<i32>(RunningContext().Word(reg::v0)); }

// The cursor search and the value step shared by the three editors: they differ only in the entry
// type, the cursor word and the stepper, which `step` calls with the selected entry.
//
// The game goes on past entries without a value until it finds one; in a table that has none it
// would never stop while Up or Down has come on, so the search ends after a full turn.
template <class Entry, class Step>
i32 EditEntries(Ptr<void> table, i32 count, Ptr<i32> cursor, Step step) {
  const Ptr<Entry> entries = table.As<Entry>();
  if (*cursor >= count) *cursor = count - 1;
  for (i32 moves = 0; moves < count; ++moves) {
    LoopHead();
    const u32 pressed = PadEdgeWords[1]->held_low & PadEdgeWords[1]->up_before_low;
    if (StepWordValue(pressed, kButtonDown, kButtonUp, cursor, 1, 0, count - 1, 1) == 0) break;
    if (entries[*cursor]->value) break;
  }
  const Ptr<Entry> entry = entries + *cursor;
  return step(PadEdgeWords[1]->held_low, entry);
}

}  // namespace

// The two steps cancel when both masks match; the value is still brought into range and stored.
// Wrapping jumps to the other end of the range.
i32 StepWordValue::Body(u32 buttons, u32 up, u32 down, Ptr<i32> value, i32 step, i32 minimum,
                        i32 maximum, i32 wrap) {
  if (!value) return 0;
  const u32 held = buttons & 0xFFFF;
  const i32 old = *value;
  i32 v = old;
  if ((up & held) != 0) v = WrappingAdd(old, step);
  if ((down & held) != 0) v = WrappingSub(v, step);
  if (v < minimum) v = wrap != 0 ? maximum : minimum;
  if (v > maximum) v = wrap != 0 ? minimum : maximum;
  *value = v;
  return Sign(WrappingSub(v, old));
}

// As the word stepper, in 16 bits: each sum is cut to a signed halfword.
i32 StepHalfValue::Body(u32 buttons, u32 up, u32 down, Ptr<i16> value, i32 step, i32 minimum,
                        i32 maximum, i32 wrap) {
  if (!value) return 0;
  const i32 half_step = static_cast<i16>(step);
  const i32 low = static_cast<i16>(minimum);
  const i32 high = static_cast<i16>(maximum);
  const u32 held = buttons & 0xFFFF;
  const i32 old = *value;
  i32 v = old;
  if ((up & held) != 0) v = static_cast<i16>(old + half_step);
  if ((down & held) != 0) v = static_cast<i16>(v - half_step);
  if (v < low) v = wrap != 0 ? high : low;
  if (v > high) v = wrap != 0 ? low : high;
  *value = static_cast<i16>(v);
  return Sign(v - old);
}

// As the word stepper, in 8 unsigned bits: each sum is cut to a byte, and the compares are
// unsigned.
i32 StepByteValue::Body(u32 buttons, u32 up, u32 down, Ptr<u8> value, i32 step, i32 minimum,
                        i32 maximum, i32 wrap) {
  if (!value) return 0;
  const u32 low = static_cast<u32>(minimum) & 0xFF;
  const u32 high = static_cast<u32>(maximum) & 0xFF;
  const u32 held = buttons & 0xFFFF;
  const u32 old = *value;
  u32 v = old;
  if ((up & held) != 0) v = (old + static_cast<u32>(step)) & 0xFF;
  if ((down & held) != 0) v = (v - static_cast<u32>(step)) & 0xFF;
  if (v < low) v = wrap != 0 ? high : low;
  if (v > high) v = wrap != 0 ? low : high;
  *value = static_cast<u8>(v);
  return Sign(static_cast<i32>(v) - static_cast<i32>(old));
}

// The change is reported as a whole number: a move smaller than 1.0 reports 0.
i32 StepFloatValue::Body(u32 buttons, u32 up, u32 down, Ptr<F32> value, F32 step, F32 minimum,
                         F32 maximum, i32 wrap) {
  if (!value) return 0;
  const u32 held = buttons & 0xFFFF;
  const F32 old = *value;
  F32 v = old;
  if ((up & held) != 0) v = old + step;
  if ((down & held) != 0) v = v - step;
  if (v < minimum) v = wrap != 0 ? maximum : minimum;
  if (maximum < v) v = wrap != 0 ? minimum : maximum;
  *value = v;
  return Sign(Trunc(v - old));
}

// Down and Up move the cursor once each time they come on; Right and Left step the value for as
// long as they are held.
i32 EditHalfEntries::Body(Ptr<void> table, i32 count, Ptr<void>, i32 wrap) {
  if (count < 1) return CallersV0();
  return EditEntries<HalfValueEntry>(
      table, count, &HalfEntryCursor, [&](u32 held, Ptr<HalfValueEntry> entry) {
        const Ptr<i16> value = entry->value;
        const i16 step = entry->step, minimum = entry->minimum, maximum = entry->maximum;
        return StepHalfValue(held, kButtonRight, kButtonLeft, value, step, minimum, maximum, wrap);
      });
}

i32 EditWordEntries::Body(Ptr<void> table, i32 count, Ptr<void>, i32 wrap) {
  if (count < 1) return CallersV0();
  return EditEntries<WordValueEntry>(
      table, count, &WordEntryCursor, [&](u32 held, Ptr<WordValueEntry> entry) {
        const Ptr<i32> value = entry->value;
        const i32 step = entry->step, minimum = entry->minimum, maximum = entry->maximum;
        return StepWordValue(held, kButtonRight, kButtonLeft, value, step, minimum, maximum, wrap);
      });
}

i32 EditFloatEntries::Body(Ptr<void> table, i32 count, Ptr<void>, i32 wrap) {
  if (count < 1) return CallersV0();
  return EditEntries<FloatValueEntry>(
      table, count, &FloatEntryCursor, [&](u32 held, Ptr<FloatValueEntry> entry) {
        const Ptr<F32> value = entry->value;
        const F32 step = entry->step, minimum = entry->minimum, maximum = entry->maximum;
        return StepFloatValue(held, kButtonRight, kButtonLeft, value, step, minimum, maximum, wrap);
      });
}

// The float tables edited with their values held at the ends of their ranges.
i32 EditFloatEntriesNoWrap::Body(Ptr<void> table, i32 count) {
  return EditFloatEntries(table, count, &FloatEditorWord, 0);
}

}  // namespace lifted
