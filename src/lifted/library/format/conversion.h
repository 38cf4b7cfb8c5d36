// One conversion of a format, "%-08.3lf", as both output and input read it.
#pragma once

#include <string>

#include "lifted/kit/kit.h"

namespace lifted::format {

struct Conversion {
  static constexpr i32 kNotGiven = -1;

  bool left = false;       // -
  bool zeros = false;      // 0
  bool alternate = false;  // #
  char positive_sign = 0;  // + or a blank
  i32 width = 0;
  i32 precision = kNotGiven;
  u32 bytes = 4;  // of the argument: h makes it 2, l, ll, q and L make it 8
  char letter = 0;
};

inline bool IsDigit(char character) { return character >= '0' && character <= '9'; }

// A width or precision is cut to this, so that a damaged format cannot size a host buffer.
inline constexpr i32 kLargestCount = 1 << 16;

inline i32 TakeCount(Ptr<char>& format) {
  i32 count = 0;
  for (; IsDigit(*format); ++format) count = Min(10 * count + (*format - '0'), kLargestCount);
  return count;
}

// Leaves `format` at the NUL if the conversion is cut short.
inline void TakeSizeAndLetter(Ptr<char>& format, Conversion& conversion) {
  for (; std::string_view("hlqL").find(*format) != std::string_view::npos; ++format) {
    conversion.bytes = *format == 'h' ? 2 : 8;
  }
  conversion.letter = *format;
  if (conversion.letter != 0) ++format;
}

inline void StoreInteger(Ptr<void> to, u32 bytes, u64 value) {
  switch (bytes) {
    case 2: *to.As<u16>() = static_cast<u16>(value); break;
    case 4: *to.As<u32>() = static_cast<u32>(value); break;
    default: *to.As<u64>() = value;
  }
}

// The text of a number, padded to the conversion's width.
std::string FormatInteger(const Conversion& conversion, u64 argument);
std::string FormatDouble(const Conversion& conversion, F64 argument);
std::string Padded(const Conversion& conversion, const std::string& text);

}  // namespace lifted::format
