// The debug menus: each line goes to the editor of its type, which changes the value of the
// selected line with Right and Left, wrapping at its bounds; Up and Down then move the selection.
// The lines' texts are built and then not used, so a menu shows nothing.
#include <type_traits>

#include "lifted/library/format/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/library/strings/routines.h"
#include "lifted/records/pad.h"
#include "lifted/system/debug/routines.h"

namespace lifted {

namespace {

constexpr u32 kLineBytes = 0x100;

u32 NewlyPressed() { return PadEdgeWords[1]->held & PadEdgeWords[1]->up_before; }

// The prefix's three bytes include its terminator.
void CopyPrefix(Ptr<char> line, Ptr<char> prefix) {
  line.As<u16>()[0] = prefix.As<u16>()[0];
  line[2] = prefix[2];
}

// Reads the line's five slots and leaves the cursor on the next line.
Ptr<DebugMenuItem> TakeLine(DebugMenuCursorWord cursor) {
  const Ptr<u64> first = *cursor;
  *cursor = first + 1;
  *cursor = first + 5;
  // The type slot lies before the label.
  return (first - 1).As<DebugMenuItem>();
}

template <class T>
T SlotValue(Ptr<u64> slot) {
  return static_cast<T>(slot[0].Load());
}

template <class T>
Ptr<char> EditIntegerLine(DebugMenuCursorWord cursor, i32 selected) {
  const Ptr<DebugMenuItem> item = TakeLine(cursor);
  const Ptr<T> value = item->value.Load().As<T>();
  const T minimum = SlotValue<T>(&item->minimum);
  const T maximum = SlotValue<T>(&item->maximum);
  const T step = SlotValue<T>(&item->step);
  using Unsigned = std::make_unsigned_t<T>;
  // A signed step counts by its size; the most negative stays as it is.
  T size = step;
  if constexpr (std::is_signed_v<T>) {
    if (step < 0) size = static_cast<T>(Unsigned(0) - static_cast<Unsigned>(step));
  }
  const Local<char[kLineBytes]> line;
  if (selected == 0) {
    CopyPrefix(line, OtherLinePrefix);
  } else {
    const u32 pressed = NewlyPressed();
    CopyPrefix(line, SelectedLinePrefix);
    if (pressed & kButtonRight) {
      const T raised = static_cast<T>(static_cast<Unsigned>(*value) + static_cast<Unsigned>(size));
      *value = raised;
      if (maximum < raised) *value = minimum;
    } else if (pressed & kButtonLeft) {
      const T lowered = static_cast<T>(static_cast<Unsigned>(*value) - static_cast<Unsigned>(size));
      *value = lowered;
      if (lowered < minimum) *value = maximum;
    }
  }
  return StringAppend(line, item->label);
}

}  // namespace

Ptr<char> EditValueLineS8::Body(DebugMenuCursorWord cursor, i32 selected) {
  return EditIntegerLine<i8>(cursor, selected);
}

Ptr<char> EditValueLineS16::Body(DebugMenuCursorWord cursor, i32 selected) {
  return EditIntegerLine<i16>(cursor, selected);
}

Ptr<char> EditValueLineS32::Body(DebugMenuCursorWord cursor, i32 selected) {
  return EditIntegerLine<i32>(cursor, selected);
}

Ptr<char> EditValueLineU32::Body(DebugMenuCursorWord cursor, i32 selected) {
  return EditIntegerLine<u32>(cursor, selected);
}

Ptr<char> EditValueLineS64::Body(DebugMenuCursorWord cursor, i32 selected) {
  return EditIntegerLine<i64>(cursor, selected);
}

Ptr<char> EditValueLineU64::Body(DebugMenuCursorWord cursor, i32 selected) {
  return EditIntegerLine<u64>(cursor, selected);
}

// In double precision, with the bounds and the step as doubles. Left raises and Right lowers, the
// other way round from the integer lines, and each change is reported on the console first.
Ptr<char> EditValueLineFloat::Body(DebugMenuCursorWord cursor, i32 selected) {
  const Ptr<DebugMenuItem> item = TakeLine(cursor);
  const Ptr<F32> value = item->value.Load().As<F32>();
  const F64 minimum = F64::FromBits(item->minimum);
  const F64 maximum = F64::FromBits(item->maximum);
  F64 step = F64::FromBits(item->step);
  if (DoubleCompare(step, 0.0) < 0) step = DoubleSubtract(0.0, step);
  const Local<char[kLineBytes]> line;
  if (selected == 0) {
    CopyPrefix(line, OtherLinePrefix);
  } else {
    const u32 pressed = NewlyPressed();
    CopyPrefix(line, SelectedLinePrefix);
    if (pressed & kButtonLeft) {
      PrintFormat(FloatEditReport, {FloatToDouble(*value), minimum, maximum, step});
      *value = DoubleToFloat(DoubleAdd(FloatToDouble(*value), step));
      if (DoubleCompare(FloatToDouble(*value), maximum) > 0) *value = DoubleToFloat(minimum);
    } else if (pressed & kButtonRight) {
      PrintFormat(FloatEditReport, {FloatToDouble(*value), minimum, maximum, step});
      *value = DoubleToFloat(DoubleSubtract(FloatToDouble(*value), step));
      if (DoubleCompare(FloatToDouble(*value), minimum) < 0) *value = DoubleToFloat(maximum);
    }
  }
  return StringAppend(line, item->label);
}

// A type without an editor takes only its own slot. Nothing is checked: the type indexes the table
// as it is.
void RunDebugMenu::Body(i32 count, VarArgs lines) {
  const Local<Ptr<u64>> cursor;
  *cursor = lines.next;
  for (i32 i = 0; i < count; ++i) {
    const Ptr<u64> slot = *cursor;
    *cursor = slot + 1;
    const u32 type = slot.As<u32>()[0];
    const DebugLineEditor editor = DebugMenuEditorTable[static_cast<i32>(type)];
    if (editor) editor(cursor, i == DebugMenuCursor ? 1 : 0);
  }
  const u32 pressed = NewlyPressed();
  if (pressed & kButtonUp) {
    DebugMenuCursor = DebugMenuCursor - 1;
    if (DebugMenuCursor < 0) DebugMenuCursor = count - 1;
  } else if (pressed & kButtonDown) {
    DebugMenuCursor = DebugMenuCursor + 1;
    if (DebugMenuCursor > count - 1) DebugMenuCursor = 0;
  }
}

}  // namespace lifted
