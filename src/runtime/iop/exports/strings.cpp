// sysclib's strings, character classes and number parsing. Strings are read whole before
// anything is written, so a source and a destination may overlap.

#include <algorithm>

#include "runtime/iop/exports/library.h"

namespace ps2host::iop {
namespace {

// String, character and number calls for IOP modules, worked out on host strings. Text is read
// from IOP memory up to a limit, handled as a std::string, and the result is written back or
// turned into an IOP address again. ClassesOf is the one source of character classes for case
// changes, digit parsing and the table that modules read directly. Strtol and Strtoul share one
// scan and differ only in how they fit its result to 32 bits.
constexpr u32 kLongestString = 0x100000;
// Leading spaces, sign and prefix count towards this limit too.
constexpr u32 kLongestNumber = 256;

// The bits combine: 'A' is kUpper and kHexDigit, 0x41, and a space is kSpace and kBlank, 0x88.
// Modules read these values from the table, so they cannot be renumbered.
enum CharacterClass : u8 {
  kUpper = 0x01,
  kLower = 0x02,
  kDigit = 0x04,
  kSpace = 0x08,
  kPunctuation = 0x10,
  kControl = 0x20,
  kHexDigit = 0x40,
  kBlank = 0x80,
};

u8 ClassesOf(u8 code) {
  const auto within = [code](u8 first, u8 last) { return code >= first && code <= last; };
  u8 classes = 0;
  if (within('A', 'Z')) classes |= kUpper;
  if (within('a', 'z')) classes |= kLower;
  if (within('0', '9')) classes |= kDigit;
  // Has to follow the letter and digit tests, because it takes whatever printable code they left
  // without a class.
  if (within('!', '~') && classes == 0) classes |= kPunctuation;
  if (within('\t', '\r') || code == ' ') classes |= kSpace;
  if (code < ' ' || code == 0x7F) classes |= kControl;
  if (within('0', '9') || within('A', 'F') || within('a', 'f')) classes |= kHexDigit;
  if (code == ' ') classes |= kBlank;
  return classes;
}

u32 Toupper(Vm&, u8 code) { return (ClassesOf(code) & kLower) ? code - 'a' + 'A' : code; }

u32 Tolower(Vm&, u8 code) { return (ClassesOf(code) & kUpper) ? code - 'A' + 'a' : code; }

// Built on the first call and kept in Vm, one byte per code with code 0 at the start. If the
// allocation fails the answer is 0, and the next call tries again.
u32 LookCtypeTable(Vm& vm) {
  constexpr u32 kCodes = 256;
  if (vm.ctype_table != 0) return vm.ctype_table;
  vm.ctype_table = vm.AllocMemory(kCodes);
  for (u32 code = 0; vm.ctype_table != 0 && code < kCodes; ++code) {
    vm.Write<u8>(vm.ctype_table + code, ClassesOf(static_cast<u8>(code)));
  }
  return vm.ctype_table;
}

std::string StringAt(const Vm& vm, u32 address) { return vm.ReadString(address, kLongestString); }

// The answer of a search: where the match lies, or 0.
u32 AddressOfMatch(u32 string, size_t position) {
  return position == std::string::npos ? 0 : string + static_cast<u32>(position);
}

size_t Strlen(Vm& vm, u32 string) { return StringAt(vm, string).size(); }

i32 Strncmp(Vm& vm, u32 first, u32 second, u32 count) {
  // The comparison takes bytes as unsigned and puts a prefix before the longer string; the clamp
  // reduces its result to -1, 0 or 1.
  return std::clamp(vm.ReadString(first, count).compare(vm.ReadString(second, count)), -1, 1);
}

i32 Strcmp(Vm& vm, u32 first, u32 second) { return Strncmp(vm, first, second, kLongestString); }

u32 Strcpy(Vm& vm, u32 destination, u32 source) {
  vm.WriteString(destination, StringAt(vm, source));
  return destination;
}

u32 Strcat(Vm& vm, u32 destination, u32 source) {
  vm.WriteString(destination, StringAt(vm, destination) + StringAt(vm, source));
  return destination;
}

u32 Strncpy(Vm& vm, u32 destination, u32 source, u32 count) {
  const std::string text = vm.ReadString(source, count);
  const std::span<u8> block = vm.BlockToWrite(destination, count);
  // Zeros fill the rest of the block: "abc" with a count of 8 gives three letters and five zeros.
  // With a count of 3 there is no room for a closing zero.
  std::fill(std::ranges::copy(text, block.begin()).out, block.end(), 0);
  return destination;
}

u32 Strchr(Vm& vm, u32 string, char character) {
  // The added zero makes the terminator findable: looking for 0 in "abc" answers string + 3.
  return AddressOfMatch(string, (StringAt(vm, string) + '\0').find(character));
}

// Unlike strchr, it does not find the closing zero.
u32 Strrchr(Vm& vm, u32 string, char character) {
  return AddressOfMatch(string, StringAt(vm, string).rfind(character));
}

u32 Strstr(Vm& vm, u32 string, u32 sought) {
  return AddressOfMatch(string, StringAt(vm, string).find(StringAt(vm, sought)));
}

constexpr u32 kLargestBase = 36;

// kLargestBase when the character is a digit of no base.
u32 DigitValue(char character) {
  const u8 code = static_cast<u8>(character);
  if (ClassesOf(code) & kDigit) return code - '0';
  // Setting bit 0x20 folds upper case into lower, so 'F' and 'f' both give 15.
  if (ClassesOf(code) & (kUpper | kLower)) return (code | 0x20) - 'a' + 10;
  return kLargestBase;
}

struct Number {
  // One above the largest 32-bit value, so it marks overflow without a separate flag.
  static constexpr u64 kTooLarge = u64{1} << 32;

  bool negative = false;
  u64 magnitude = 0;  // at most kTooLarge
  size_t length = 0;  // of the text that it took; 0 without a digit
};

Number ScanNumber(const std::string& text, u32 base) {
  Number number;
  if (base == 1 || base > kLargestBase) return number;

  // The string's closing zero ends each of these steps.
  const char* next = text.c_str();
  while (ClassesOf(static_cast<u8>(*next)) & kSpace) ++next;
  if (*next == '+' || *next == '-') number.negative = *next++ == '-';

  // A prefix counts only with a hex digit behind it. In base 0, "0x1F" is 31, but "0xg" is an
  // octal 0 that ends at the x, with length 1.
  const bool hex_prefix = next[0] == '0' && (next[1] | 0x20) == 'x' && DigitValue(next[2]) < 16;
  if (base == 0) base = hex_prefix ? 16 : *next == '0' ? 8 : 10;
  if (base == 16 && hex_prefix) next += 2;

  while (DigitValue(*next) < base) {
    // Capping at each digit keeps the product well inside 64 bits even in base 36, and as the base
    // is at least 2 here, a capped value stays capped.
    number.magnitude = std::min(number.magnitude * base + DigitValue(*next++), Number::kTooLarge);
    number.length = static_cast<size_t>(next - text.c_str());
  }
  return number;
}

Number ReadNumber(Vm& vm, u32 text, u32 end_pointer, u32 base) {
  const Number number = ScanNumber(vm.ReadString(text, kLongestNumber), base);
  // Without a digit, or with a refused base, the length is 0 and the end pointer is the start of
  // the text, not the place after spaces or a sign.
  if (end_pointer != 0) vm.Write<u32>(end_pointer, text + static_cast<u32>(number.length));
  return number;
}

i64 Strtol(Vm& vm, u32 text, u32 end_pointer, u32 base) {
  const Number number = ReadNumber(vm, text, end_pointer, base);
  const i64 magnitude = static_cast<i64>(number.magnitude);
  return std::clamp<i64>(number.negative ? -magnitude : magnitude, INT32_MIN, INT32_MAX);
}

u64 Strtoul(Vm& vm, u32 text, u32 end_pointer, u32 base) {
  const Number number = ReadNumber(vm, text, end_pointer, base);
  // Overflow is answered before the sign is looked at, so a minus does not change it.
  if (number.magnitude == Number::kTooLarge) return UINT32_MAX;
  // A minus wraps around: "-1" gives 0xFFFFFFFF in the low word.
  return number.negative ? 0 - number.magnitude : number.magnitude;
}

}  // namespace

void AddStringExports(IopExportTable& table) {
  AddLibrary(table, "sysclib",
             {
                 {6, Toupper},
                 {7, Tolower},
                 {8, LookCtypeTable},
                 {20, Strcat},
                 {21, Strchr},
                 {22, Strcmp},
                 {23, Strcpy},
                 {27, Strlen},
                 {29, Strncmp},
                 {30, Strncpy},
                 {32, Strrchr},
                 {34, Strstr},
                 {36, Strtol},
                 {38, Strtoul},
             });
}

}  // namespace ps2host::iop
