// Formatted input from a string.
#include <bitset>

#include "lifted/library/format/conversion.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/numbers/data.h"

namespace lifted {

using namespace format;

namespace {

using CharacterSet = std::bitset<256>;

bool IsSpace(char character) {
  return numbers::CharacterClassTable[character] & numbers::kWhiteSpace;
}

void SkipSpace(Ptr<char>& text) {
  for (; IsSpace(*text); ++text) LoopHead();
}

// From just after the '['. A ']' that comes first is a member, and "a-z" is a range.
CharacterSet TakeSet(Ptr<char>& format) {
  const bool inverted = *format == '^';
  format += inverted;
  CharacterSet set;
  for (bool first = true; *format != 0 && (first || *format != ']'); first = false) {
    const u8 low = *format++;
    // The dash in "a-]" stands for itself, and so does one before a lower character: "z-a" gives
    // the three members z, - and a.
    const bool range = *format == '-' && format[1] != ']' && static_cast<u8>(format[1]) >= low;
    const u8 high = range ? (format += 2)[-1] : low;
    // The counter is wider than u8, so a range that ends at 255 still terminates.
    for (u32 member = low; member <= high; ++member) set[member] = true;
  }
  // A set that is cut short leaves `format` at the NUL, which then ends the loop in ScanString.
  if (*format == ']') ++format;
  return inverted ? ~set : set;
}

// The scanners return how many characters they took; a null `to` discards the value.

i32 ScanRun(Ptr<char> text, i32 width, Ptr<void> to, bool terminated, auto accepts) {
  i32 length = 0;
  for (; length < width && text[length] != 0 && accepts(text[length].Load()); ++length) LoopHead();
  // An empty run stores nothing, not even the terminator. With `terminated`, `to` needs room for
  // one character more than the run.
  if (to && length > 0) {
    MoveBlock(to, text, length);
    if (terminated) to.As<char>()[length] = 0;
  }
  return length;
}

// Converts a bounded copy, so that the converter cannot read past the width: "1234" under %2d
// becomes "12", and the result is 2.
i32 ScanNumber(Ptr<char> text, i32 width, const Conversion& conversion, Ptr<void> to) {
  constexpr i32 kLongestNumber = 351;
  const Local<char[kLongestNumber + 1]> field;
  const Local<Ptr<char>> end;
  ScanRun(text, Min(width, kLongestNumber), field, true, [](char) { return true; });

  const char letter = conversion.letter;
  if (std::string_view("eEfgG").find(letter) != std::string_view::npos) {
    const F64 value = TextToDoubleCurrent(field, end);
    // If `end` has not moved there was no number: nothing is stored, and the result of 0 makes
    // ScanString stop.
    if (to && *end != field) {
      // A float needs 4 bytes, so the 2 that h asks for are raised.
      StoreInteger(to, Max(conversion.bytes, 4),
                   conversion.bytes == 8 ? value.bits : DoubleToFloat(value).bits);
    }
  } else {
    const i32 base = letter == 'i'                    ? 0
                     : letter == 'o'                  ? 8
                     : letter == 'd' || letter == 'u' ? 10
                                                      : 16;
    const u64 value = letter == 'd' || letter == 'i' ? TextToInt64Current(field, end, base)
                                                     : TextToUInt64Current(field, end, base);
    if (to && *end != field) StoreInteger(to, conversion.bytes, value);
  }
  return *end - field;
}

// `format` is a reference because a set is part of the format, and TakeSet has to step over it.
i32 ScanField(Ptr<char> text, Ptr<char>& format, const Conversion& conversion, Ptr<void> to) {
  const i32 width = conversion.width != 0 ? conversion.width : INT32_MAX;
  switch (conversion.letter) {
    // Blanks are taken too, a missing width means one character, and no NUL is added.
    case 'c': return ScanRun(text, Max(conversion.width, 1), to, false, [](char) { return true; });
    case 's': return ScanRun(text, width, to, true, [](char c) { return !IsSpace(c); });
    case '[':
      // The set is parsed once, when the lambda is made. The u8 parameter keeps characters from
      // 128 up from becoming negative indices.
      return ScanRun(text, width, to, true, [set = TakeSet(format)](u8 c) { return set[c]; });
    default: return ScanNumber(text, width, conversion, to);
  }
}

}  // namespace

// Returns the number of values stored, or -1 if the text ended before the first.
i32 ScanString::Body(Ptr<char> text, Ptr<char> format, VarArgs destinations) {
  const Ptr<char> start = text;
  i32 stored = 0;
  // Discarded values do not count: on the text "5", "%*dx" gives -1 but "%dx" gives 1.
  const auto failure = [&] { return *text == 0 && stored == 0 ? -1 : stored; };
  while (const char character = *format++) {
    LoopHead();
    if (IsSpace(character)) {
      SkipSpace(text);
      continue;
    }
    if (character != '%' || *format == '%') {
      format += character == '%';
      if (*text != character) return failure();
      ++text;
      continue;
    }

    const bool discarded = *format == '*';
    format += discarded;
    Conversion conversion{.width = TakeCount(format)};
    TakeSizeAndLetter(format, conversion);
    if (conversion.letter == 0) break;
    // A discarded conversion uses up no argument, so the later ones keep their places.
    const Ptr<void> to = discarded ? nullptr : destinations.Next<Ptr<void>>();
    // Consumes no text and is not counted in the result.
    if (conversion.letter == 'n') {
      if (to) StoreInteger(to, conversion.bytes, text - start);
      continue;
    }

    // Skipped blanks do not use up the field's width.
    if (conversion.letter != 'c' && conversion.letter != '[') SkipSpace(text);
    const i32 length = ScanField(text, format, conversion, to);
    if (length == 0) return failure();
    text += length;
    stored += !discarded;
  }
  return stored;
}

F64 TextToNumber::Body(Ptr<char> text) { return TextToDoubleCurrent(text, nullptr); }

}  // namespace lifted
