/*
 * Expands a format string read from IOP memory. FormatString copies the plain text up to each '%',
 * SpecificationParser consumes the specification from the same view, and Convert renders it.
 * Arguments are drawn strictly in order, first those for a '*' width and a '*' precision and then
 * the value, so parsing has to finish before Convert asks for its argument. Numbers are split into
 * prefix, zeros and digits, which Pad joins and fills to the width.
 */
#include "runtime/iop/exports/format.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "base/text.h"
#include "runtime/iop/vm.h"

namespace ps2host::iop {
namespace {

constexpr u32 kLongestFormat = 4096;
constexpr u32 kLongestStringArgument = 400;
// Caps the output of one conversion: a width of 100000 still gives 511 characters.
constexpr size_t kLongestConversion = 511;

struct Specification {
  bool Has(char flag) const { return flags.find(flag) != std::string::npos; }

  std::string flags;
  u64 width = 0;
  std::optional<u64> precision;
  char conversion = 0;  // 0: the format ended first
};

// One conversion before padding: "-" or "0x", then zeros, then the digits or the text.
struct Field {
  // Only ever set to string literals, so the view stays valid.
  std::string_view prefix;
  u64 zeros = 0;
  std::string body;
};

// Reads the specification behind a '%', taking an argument for each '*'.
class SpecificationParser {
 public:
  // Keeps a reference to the caller's view: what Parse takes is gone from it when FormatString
  // goes on.
  SpecificationParser(std::string_view& format, const NextArgument& next_argument)
      : rest_(format), next_argument_(next_argument) {}

  Specification Parse() {
    Specification spec;
    while (const char flag = TakeAny(" #+-0")) spec.flags += flag;

    const i64 width = Number();
    // A negative width, which only a '*' can supply, means left-aligned: -8 becomes the flag '-'
    // and width 8.
    if (width < 0) spec.flags += '-';
    spec.width = static_cast<u64>(width < 0 ? -width : width);

    if (TakeAny(".")) {
      // A negative precision counts as none given, while a '.' without a number means precision 0.
      if (const i64 precision = Number(); precision >= 0) spec.precision = precision;
    }
    while (TakeAny("hlLqjzt")) continue;

    if (!rest_.empty()) spec.conversion = Take();
    return spec;
  }

 private:
  char Take() {
    const char character = rest_.front();
    rest_.remove_prefix(1);
    return character;
  }

  char TakeAny(std::string_view characters) {
    // The zero for "no match" is also what ends the loops that call this, at the end of the format
    // too.
    return !rest_.empty() && characters.find(rest_.front()) != characters.npos ? Take() : '\0';
  }

  i64 Number() {
    // Digits saturate here, so a long run of them cannot overflow the 64-bit product.
    constexpr i64 kLargest = INT32_MAX;
    const i64 given = TakeAny("*") ? static_cast<i32>(next_argument_()) : 0;
    i64 magnitude = given < 0 ? -given : given;
    while (const char digit = TakeAny("0123456789")) {
      magnitude = std::min(magnitude * 10 + (digit - '0'), kLargest);
    }
    return given < 0 ? -magnitude : magnitude;
  }

  std::string_view& rest_;
  const NextArgument& next_argument_;
};

std::string Digits(u32 value, char conversion) {
  const int base = conversion == 'o' ? 8 : conversion == 'x' || conversion == 'X' ? 16 : 10;
  // The longest result is octal: 0xFFFFFFFF is 37777777777, 11 digits. to_chars adds no
  // terminator, hence the end pointer.
  char buffer[11];
  const std::string digits(buffer, std::to_chars(buffer, std::end(buffer), value, base).ptr);
  return conversion == 'X' ? ToUpper(digits) : digits;
}

Field IntegerField(const Specification& spec, u32 value) {
  Field field;
  if (spec.conversion == 'd' || spec.conversion == 'i') {
    const bool negative = static_cast<i32>(value) < 0;
    // Unsigned negation also holds for the lowest value: 0x80000000 becomes 2147483648.
    if (negative) value = 0 - value;
    field.prefix = negative ? "-" : spec.Has('+') ? "+" : spec.Has(' ') ? " " : "";
  } else if (spec.Has('#') && value != 0) {
    field.prefix = spec.conversion == 'x' ? "0x" : spec.conversion == 'X' ? "0X" : "";
  }
  // Zero has no digits of its own. The default precision of 1 supplies the "0", and an explicit
  // precision of 0 prints nothing.
  if (value != 0) field.body = Digits(value, spec.conversion);

  u64 digits = spec.precision.value_or(1);
  // The flag '0' yields to a precision or to '-'. For %05d and -42 the sign leaves 4 digits, so
  // two zeros are added: -0042.
  if (!spec.precision && spec.Has('0') && !spec.Has('-') && spec.width > field.prefix.size()) {
    digits = spec.width - field.prefix.size();
  }
  // Ensures a leading zero: %#o of 8 has the body "10", so 3 digits are asked for and the result
  // is 010.
  if (spec.conversion == 'o' && spec.Has('#')) digits = std::max(digits, field.body.size() + 1);
  field.zeros = digits - std::min(digits, field.body.size());
  return field;
}

std::string Pad(const Specification& spec, const Field& field) {
  const auto run = [](u64 count, char c) {
    // Capped before the string is built, so a width of two thousand million allocates no more than
    // 511 characters here.
    return std::string(std::min(count, kLongestConversion), c);
  };
  const u64 length = field.prefix.size() + field.zeros + field.body.size();
  const std::string blanks = run(spec.width - std::min(spec.width, length), ' ');

  std::string text = std::string(field.prefix) + run(field.zeros, '0') + field.body;
  text = spec.Has('-') ? text + blanks : blanks + text;
  // Text ends at the first zero byte, as in a C string: %3c of 0 leaves just its two blanks.
  return text.substr(0, std::min(text.find('\0'), kLongestConversion));
}

std::string Convert(const Vm& vm, const Specification& spec, const NextArgument& next_argument) {
  switch (spec.conversion) {
    case '\0': return {};
    case '%': return "%";
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X': return Pad(spec, IntegerField(spec, next_argument()));
    case 'c': return Pad(spec, {"", 0, std::string(1, static_cast<char>(next_argument()))});
    case 's': {
      const std::string text = vm.ReadString(next_argument(), kLongestStringArgument);
      return Pad(spec, {"", 0, text.substr(0, spec.precision.value_or(text.size()))});
    }
    case 'p': return Format("0x%08X", next_argument());
    // Flags and width are dropped: %5k comes out as %k. Arguments for a '*' have been taken by
    // then.
    default: return {'%', spec.conversion};
  }
}

}  // namespace

std::string FormatString(const Vm& vm, u32 format_address, const NextArgument& next_argument) {
  const std::string format = vm.ReadString(format_address, kLongestFormat);
  std::string output;
  for (std::string_view rest = format;;) {
    const size_t percent = rest.find('%');
    output += rest.substr(0, percent);
    if (percent == rest.npos) return output;
    rest.remove_prefix(percent + 1);
    output += Convert(vm, SpecificationParser(rest, next_argument).Parse(), next_argument);
  }
}

}  // namespace ps2host::iop
