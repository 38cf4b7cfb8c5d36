// sysclib and printf, held against the host's C library.

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "base/text.h"
#include "fixture.h"

namespace ps2host::iop {
namespace {

// Chosen for the edges: an empty string, prefixes of one another, a difference in the last
// character, bytes above 127 that a signed comparison would misplace, and repeats that tell the
// first match from the last.
constexpr const char* kStrings[] = {"",      "a",  "ab",        "abc",   "abd",
                                    "a/b/c", "bc", "\xE9t\xE9", "abcabc"};

// C promises only the sign of a comparison, not its size, so both sides are reduced to -1, 0 or 1.
int Sign(int value) { return (value > 0) - (value < 0); }

class IopCLibrary : public IopTest {
 protected:
  // Puts the output buffer and the format before the given arguments, then checks that the
  // returned length matches the text. Only the format is freed; strings that a caller placed as
  // arguments stay allocated.
  std::string Sprintf(std::string_view format, Words arguments) {
    const u32 placed = PlaceText(format);
    arguments.insert(arguments.begin(), {buffer, placed});
    const size_t length = Call("sysclib", 19, arguments);
    vm.FreeMemory(placed);
    const std::string text = vm.ReadString(buffer, kRamSize);
    EXPECT_EQ(length, text.size());
    return text;
  }

  // Must hold the longest output tested here, 4096 characters and the terminator.
  const u32 buffer = vm.AllocMemory(8192);
};

TEST_F(IopCLibrary, StringFunctionsAgreeWithTheHost) {
  for (const char* x : kStrings) {
    const u32 a = PlaceText(x);
    // Turns a pointer into the host's string into the address of the same character in IOP memory,
    // and null into 0.
    const auto at = [&](const char* found) {
      return found ? static_cast<i32>(a + (found - x)) : 0;
    };
    // The high bit names the same memory through another segment, which the export has to accept.
    EXPECT_EQ(Call("sysclib", 27, {a | 0x80000000}), static_cast<i32>(std::strlen(x)));
    for (const char c : {'a', 'c', '/', '\xE9'}) {
      // The added 0x100 checks that only the low byte of the character counts. The cast to u8
      // keeps '\xE9' from being sign-extended.
      EXPECT_EQ(Call("sysclib", 21, {a, 0x100u + static_cast<u8>(c)}), at(std::strchr(x, c)));
      EXPECT_EQ(Call("sysclib", 32, {a, static_cast<u8>(c)}), at(std::strrchr(x, c)));
    }
    EXPECT_EQ(Call("sysclib", 21, {a, 0}), at(std::strchr(x, 0)));
    EXPECT_EQ(Call("sysclib", 32, {a, 0}), 0) << "here the IOP differs";

    for (const char* y : kStrings) {
      SCOPED_TRACE(Format("'%s' and '%s'", x, y));
      const u32 b = PlaceText(y);
      EXPECT_EQ(Sign(Call("sysclib", 22, {a, b})), Sign(std::strcmp(x, y)));
      EXPECT_EQ(Call("sysclib", 34, {a, b}), at(std::strstr(x, y)));
      // 0 makes any two strings equal, and 9 goes beyond the longest, so the terminator has to end
      // the comparison.
      for (const u32 n : {0, 1, 2, 3, 9}) {
        EXPECT_EQ(Sign(Call("sysclib", 29, {a, b, n})), Sign(std::strncmp(x, y, n)));
      }
      // The shorter length and its terminator, so that neither string is read past its end: "ab"
      // and "abc" are compared over 3 bytes, where 0 meets 'c'.
      const u32 common = static_cast<u32>(std::min(std::strlen(x), std::strlen(y))) + 1;
      EXPECT_EQ(Sign(Call("sysclib", 11, {a, b, common})), Sign(std::memcmp(x, y, common)));
    }
  }
}

TEST_F(IopCLibrary, CopiesAgreeWithTheHost) {
  char host[32] = "0123456789abcdefghijklmnopqrstu";
  vm.WriteString(buffer, host);
  // Compares the result as an offset into the two buffers, then all 32 bytes, so that a stray
  // write shows too. A null host result means that the export must return 0, which it has to set
  // itself because Call starts v0 at 0xBAD.
  const auto both = [&](i32 index, const Words& arguments, const void* host_result) {
    const u32 result = Call("sysclib", index, arguments);
    EXPECT_EQ(result, host_result ? buffer + (static_cast<const char*>(host_result) - host) : 0);
    EXPECT_EQ(AsText(vm.BlockToRead(buffer, 32)), std::string_view(host, 32)) << index;
  };
  // The two ranges overlap, here with the target above the source and in the next call below it.
  both(13, {buffer + 2, buffer, 9}, std::memmove(host + 2, host, 9));
  both(12, {buffer, buffer + 3, 9}, std::memmove(host, host + 3, 9));
  both(14, {buffer + 5, 0x12A, 3}, std::memset(host + 5, '*', 3));
  both(23, {buffer + 1, PlaceText("xy")}, std::strcpy(host + 1, "xy"));
  // The strcpy before left its terminator at index 3, so this text lands at 3 to 5.
  both(20, {buffer, PlaceText("z!")}, std::strcat(host, "z!"));
  // Two characters with a limit of 5 also write three zeros; in the next call the limit of 2 cuts
  // the text and no terminator is written.
  both(30, {buffer + 20, PlaceText("ab"), 5}, std::strncpy(host + 20, "ab", 5));
  both(30, {buffer + 10, PlaceText("ABCD"), 2}, std::memcpy(host + 10, "AB", 2));
  std::memmove(host + 27, host + 1, 3);
  // This export takes its source first, unlike the copies above.
  both(16, {buffer + 1, buffer + 27, 3}, nullptr);
  std::memset(host + 12, 0, 4);
  both(17, {buffer + 12, 4}, nullptr);
}

TEST_F(IopCLibrary, CharacterClassesAgreeWithTheHost) {
  const u32 table = Call("sysclib", 8);
  EXPECT_EQ(Call("sysclib", 8), static_cast<i32>(table));
  for (int c = 0; c < 256; ++c) {
    // Hosts differ above ASCII, where the IOP has no classes.
    const int by_bit[] = {std::isupper(c), std::islower(c), std::isdigit(c),  std::isspace(c),
                          std::ispunct(c), std::iscntrl(c), std::isxdigit(c), c == ' '};
    // The position in by_bit is the bit number: 'A' is upper case and a hex digit, 1 + 64 = 65,
    // and a space is 8 + 128 = 136.
    int expected = 0;
    for (int bit = 0; bit < 8 && c < 128; ++bit) expected |= by_bit[bit] ? 1 << bit : 0;
    EXPECT_EQ(vm.Read<u8>(table + c), expected) << c;
    EXPECT_EQ(Call("sysclib", 6, {0x100u + c}), c > 127 ? c : std::toupper(c));
    EXPECT_EQ(Call("sysclib", 7, {0x100u + c}), c > 127 ? c : std::tolower(c));
  }
}

TEST_F(IopCLibrary, NumbersParseAsOnTheHostIn32Bits) {
  for (const char* text : {"", " \t-12x", "+77", "0X1fG", "0755", "089", "zz", "-", "- 1", "-1",
                           "2147483647", "2147483648", "-2147483649", "4294967295", "4294967296",
                           "-4294967296", "99999999999999999999999"}) {
    const u32 placed = PlaceText(text);
    for (const u32 base : {0, 2, 8, 10, 16, 36}) {
      SCOPED_TRACE(Format("'%s' in base %u", text, base));
      char* end = nullptr;
      const i64 value = std::strtoll(text, &end, static_cast<int>(base));
      // The signed parse saturates: "2147483648" in base 10 gives 2147483647, with the end still
      // after the last digit.
      EXPECT_EQ(Call("sysclib", 36, {placed, buffer, base}),
                std::clamp<i64>(value, INT32_MIN, INT32_MAX));
      EXPECT_EQ(vm.Read<u32>(buffer), placed + (end - text));
      // The unsigned parse takes a minus sign and wraps, so "-1" gives 0xFFFFFFFF. Only a
      // magnitude above 4294967295 gives the overflow value, which is -1 as well. The end pointer
      // may be 0 here.
      const bool fits = value >= -i64{UINT32_MAX} && value <= UINT32_MAX;
      EXPECT_EQ(Call("sysclib", 38, {placed, 0, base}), fits ? static_cast<i32>(value) : -1);
    }
  }
  // No hex digit follows the x, so the number is the 0 alone and the end lies one character in.
  const u32 bare_prefix = PlaceText("0xg");
  Call("sysclib", 36, {bare_prefix, buffer, 16});
  EXPECT_EQ(vm.Read<u32>(buffer), bare_prefix + 1);
}

TEST_F(IopCLibrary, ConversionsAgreeWithTheHost) {
  const auto host = [](const std::string& format, auto value) {
    // Called through a plain pointer, since a format put together at run time cannot be checked
    // against its argument by the compiler.
    std::string (*unchecked_format)(const char*, ...) = Format;
    return unchecked_format(format.c_str(), value);
  };
  for (const std::string size : {"", "1", "12", ".0", ".3", "12.5", "3.12"}) {
    for (const char* flags : {"", "-", "0", "+", " ", "#", "-0", "+ 0", "#0", "#-"}) {
      for (const char conversion : std::string_view("diuoxX")) {
        // Hosts disagree on the sign of an unsigned number and on an empty octal one.
        if (std::strpbrk(flags, "+ ") && conversion != 'd' && conversion != 'i') continue;
        if (std::strchr(flags, '#') && size == ".0" && conversion == 'o') continue;
        // The brackets make padding visible on either side: flags "#-" and size "12" with x give
        // "<%#-12x>".
        const std::string format = "<%" + (flags + size) + conversion + ">";
        for (const u32 value : {0u, 8u, 0xBEEFu, 0x80000000, 0xFFFFFFFB}) {
          EXPECT_EQ(Sprintf(format, {value}), host(format, value)) << format;
        }
      }
    }
    // A precision cuts the text, so ".3" leaves "bri", while a width pads it.
    for (const std::string& format : {"%" + size + "s|", "%-" + size + "s|"}) {
      EXPECT_EQ(Sprintf(format, {PlaceText("brine")}), host(format, "brine")) << format;
    }
  }
}

TEST_F(IopCLibrary, FormatsThatAreTheIopsOwn) {
  // Each argument is one 32-bit word whatever the size prefix, so %hd prints 0x10000 as 65536. %f
  // and %n are copied out as they stand and take no argument, which leaves the 4 for %d. A %c of 0
  // adds nothing, and a negative width from * aligns to the left.
  const struct {
    std::string format;
    Words arguments;
    std::string text;
  } kCases[] = {
      {"%lld %llx %hd %3c %-9p %5%",
       {~0u, 255, 0x10000, 0x141, 0xABCD},
       "-1 ff 65536   A 0x0000ABCD %"},
      {"%f %n %d", {4}, "%f %n 4"},
      {"%+u %#.0o", {1, 0}, "1 0"},
      {"%5-d", {}, "%-d"},
      {"a%", {}, "a"},
      {"a%-5l", {}, "a"},
      {"a%cb", {0}, "ab"},
      {"%*d|%.*d|%.*d", {~3u, 7, 3, 7, ~3u, 7}, "7   |007|7"},
      {"<%s>", {0x1F800000}, "<>"},
      {"%s", {PlaceText(std::string(500, 's'))}, std::string(400, 's')},
      {"%*d|", {0x80000000, 1}, "1" + std::string(510, ' ') + "|"},
      {"%.99999999999999999999d", {1}, std::string(511, '0')},
      {std::string(5000, 'f'), {}, std::string(4096, 'f')},
  };
  // The long cases pin the limits: 400 characters for a %s, 511 for a width or precision, and 4096
  // for the whole output.
  for (const auto& c : kCases) EXPECT_EQ(Sprintf(c.format, c.arguments), c.text);

  // Takes the address of the argument words instead of the arguments themselves.
  EXPECT_EQ(Call("sysclib", 42, {buffer, PlaceText("%d,%x"), Place({10, 11})}), 4);
  EXPECT_EQ(vm.ReadString(buffer, 99), "10,b");
}

TEST_F(IopCLibrary, EachConsoleCallIsOneLine) {
  // The fourth number is the fifth argument and so comes from the stack. The result counts all 7
  // characters, though the log gets one line without the extra line ends.
  EXPECT_EQ(Call("stdio", 4, {PlaceText("%d%d%d%d\r\n\n"), 1, 2, 3, 4}), 7);
  // A line end alone is counted but logs no line.
  EXPECT_EQ(Call("sysmem", 14, {PlaceText("\n")}), 1);
  Call("stdio", 7, {PlaceText("100%d")});
  EXPECT_EQ(log.Take(), "[iop] 1234\n[iop] 100%d\n");
}

}  // namespace
}  // namespace ps2host::iop
