// The numbers that the item texts show, written as decimal text.

#include "lifted/menu/machine_view/routines.h"

namespace lifted {

void WriteDecimalDigits::Body(i32 number, Ptr<char> text) {
  i32 v = number;
  // The highest power of ten not above v. The game's word overflowed from a billion on; a wider
  // one gives such numbers their ten digits.
  i32 n = 0;
  i64 p = 1;
  if (v == 0) {
    n = 1;
  } else if (v > 0) {
    while (v >= p) {
      p *= 10;
      ++n;
    }
    p /= 10;
  }
  text[n] = 0;
  for (i32 i = 0; i < n; ++i) {
    const i32 q = static_cast<i32>(v / p);
    v = static_cast<i32>(v - q * p);
    MenuCopyBytes(text + i, DigitStrings[q], 1);
    p /= 10;
  }
}

}  // namespace lifted
