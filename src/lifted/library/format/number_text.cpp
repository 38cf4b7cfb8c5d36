// Numbers as text. The digits of a double are its exact decimal expansion, rounded to nearest.
#include <charconv>
#include <cmath>

#include "base/bits.h"
#include "base/text.h"
#include "lifted/library/format/conversion.h"

namespace lifted::format {
namespace {

using ps2host::ToUpper;

std::string SignOf(const Conversion& conversion, bool negative) {
  return negative ? "-" : std::string(conversion.positive_sign != 0, conversion.positive_sign);
}

// The zeros go between prefix and digits: "-" and "3.142" at width 8 give "-003.142", which Padded
// then leaves alone. Left alignment overrides them.
std::string Assemble(const Conversion& conversion, std::string prefix, const std::string& digits,
                     bool may_pad_with_zeros) {
  if (conversion.zeros && !conversion.left && may_pad_with_zeros) {
    prefix.append(Max(conversion.width - static_cast<i32>(prefix.size() + digits.size()), 0), '0');
  }
  // Capitals apply to the whole text, so X also turns "0x" into "0X", and E the exponent's "e".
  const bool upper = conversion.letter >= 'A' && conversion.letter <= 'Z';
  return Padded(conversion, upper ? ToUpper(prefix + digits) : prefix + digits);
}

// `room` must hold the longest possible result, because the status from to_chars is not looked at.
template <class... How>
std::string Digits(i32 room, How... how) {
  std::string text(room, '\0');
  text.resize(std::to_chars(text.data(), text.data() + room, how...).ptr - text.data());
  return text;
}

std::string DoubleDigits(double magnitude, std::chars_format form, i32 precision) {
  // The largest double has 309 digits before the point; the rest leaves room for the point or an
  // exponent.
  constexpr i32 kLongestIntegerPart = 320;
  return Digits(kLongestIntegerPart + precision, magnitude, form, precision);
}

// %g: a count of significant digits, in whichever form suits the exponent.
std::string GeneralDigits(double magnitude, i32 significant, bool keep_zeros) {
  // The exponent has to be read after rounding: 999999.7 to 6 digits becomes 1.00000e+06, so it
  // stays in this form although the value is below a million.
  std::string text = DoubleDigits(magnitude, std::chars_format::scientific, significant - 1);
  const i32 exponent = std::stoi(text.substr(text.find('e') + 1));
  if (exponent >= -4 && exponent < significant) {
    // 123.456 to 6 digits has exponent 2, which leaves 3 decimals.
    text = DoubleDigits(magnitude, std::chars_format::fixed, significant - 1 - exponent);
  }
  // Without a point the zeros belong to the integer: "100000" must stay whole.
  if (keep_zeros || text.find('.') == std::string::npos) return text;

  const std::size_t end = std::min(text.find('e'), text.size());
  // Trims the mantissa and keeps the exponent: "1.50000e+10" becomes "1.5e+10". If only zeros
  // follow the point, it goes too.
  const std::size_t last = text.find_last_not_of('0', end - 1);
  const std::size_t kept = text[last] == '.' ? last : last + 1;
  return text.erase(kept, end - kept);
}

}  // namespace

// Text that is longer than the width is not cut.
std::string Padded(const Conversion& conversion, const std::string& text) {
  const std::string blanks(Max(conversion.width - static_cast<i32>(text.size()), 0), ' ');
  return conversion.left ? text + blanks : blanks + text;
}

std::string FormatInteger(const Conversion& conversion, u64 argument) {
  const char letter = conversion.letter;
  const bool is_signed = letter == 'd' || letter == 'i';
  const i64 signed_value = ps2host::SignExtend(argument, 8 * conversion.bytes);
  const bool negative = is_signed && signed_value < 0;
  const u64 magnitude = negative ? -signed_value : ps2host::Bits(argument, 0, 8 * conversion.bytes);
  const i32 base = letter == 'o' ? 8 : is_signed || letter == 'u' ? 10 : 16;

  // 22 octal digits hold any 64-bit value. Zero with a precision of 0 has no digits at all.
  std::string digits =
      magnitude == 0 && conversion.precision == 0 ? "" : Digits(22, magnitude, base);
  digits.insert(0, Max(conversion.precision - static_cast<i32>(digits.size()), 0), '0');
  // This follows the precision's zeros, since they may already supply the leading one: %#.3o of 8
  // is "010".
  if (conversion.alternate && base == 8 && !digits.starts_with('0')) digits.insert(0, 1, '0');

  const bool marked = letter == 'p' || (conversion.alternate && base == 16 && magnitude != 0);
  const std::string prefix = is_signed ? SignOf(conversion, negative) : marked ? "0x" : "";
  // An explicit precision turns zero padding off: %08.3d of 5 is five blanks and "005".
  return Assemble(conversion, prefix, digits, conversion.precision == Conversion::kNotGiven);
}

std::string FormatDouble(const Conversion& conversion, F64 argument) {
  const double value = __builtin_bit_cast(double, argument);
  // The sign bit, unlike a comparison with 0, also catches negative zero.
  const std::string sign = SignOf(conversion, std::signbit(value));
  // These two skip Assemble, so they are padded with blanks even under the 0 flag.
  if (std::isnan(value)) return Padded(conversion, "NaN");
  if (std::isinf(value)) return Padded(conversion, sign + "Inf");

  const double magnitude = std::abs(value);
  const i32 precision = conversion.precision == Conversion::kNotGiven ? 6 : conversion.precision;
  std::string digits;
  switch (conversion.letter) {
    case 'f': digits = DoubleDigits(magnitude, std::chars_format::fixed, precision); break;
    case 'e':
    case 'E': digits = DoubleDigits(magnitude, std::chars_format::scientific, precision); break;
    default: digits = GeneralDigits(magnitude, Max(precision, 1), conversion.alternate);
  }
  if (conversion.alternate && digits.find('.') == std::string::npos) {
    // The point goes before an exponent if there is one: %#.0e of 3 is "3.e+00".
    digits.insert(std::min(digits.find('e'), digits.size()), 1, '.');
  }
  return Assemble(conversion, sign, digits, true);
}

}  // namespace lifted::format
