/*
 * Checks the library's conversions between text and numbers, its formatting and scanning, and a
 * few string and random-number routines. Most conversions are run twice, on planted guest text and
 * with the host's C library, and must agree on the value, the characters consumed and the range
 * error. The remaining tests use fixed expectations. The tests share guest buffers for input,
 * output and the end pointer, so each plants its text just before the call.
 */
#include <cerrno>
#include <cmath>

#include "base/text.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/library_test.h"
#include "lifted/library/numbers/routines.h"
#include "lifted/library/strings/routines.h"

namespace lifted {
namespace {

using ps2host::Format;

struct Text : Library {
  template <class T>
  T OneOf(std::initializer_list<T> choices) {
    // A choice listed twice is drawn twice as often; the format test repeats the empty string for
    // this.
    return choices.begin()[random() % choices.size()];
  }

  // Of any normal exponent above those whose last place is a denormal.
  double NextDouble() {
    // The exponent runs from -1020 to 919, so with its 53-bit significand the value lies between
    // 2^-968 and 2^972.
    return std::ldexp(static_cast<double>(random() >> 11 | u64{1} << 52), random() % 1940 - 1020);
  }

  // Compares the value exactly, then the count of characters consumed, which also tells an
  // unreadable text from a written zero.
  void ExpectTheHostsDouble(const std::string& text) {
    PlantString(input, text);
    char* host_end;
    const double expected = std::strtod(text.c_str(), &host_end);
    EXPECT_EQ(HostDouble(TextToDoubleCurrent(input, end)), expected) << text;
    EXPECT_EQ(*end - input, host_end - text.c_str()) << text;
  }

  // The buffers must hold the 800-digit texts of the reading test with room for sign and exponent.
  const Ptr<char> input = New<char>(2000);
  const Ptr<char> output = New<char>(2000);
  const Ptr<Ptr<char>> end = New<Ptr<char>>();
};

TEST_F(Text, OneByteOfMultibyteTextBecomesAWideCharacter) {
  const Ptr<u32> wide = New<u32>();
  PlantString(input, "\xE9");
  EXPECT_EQ(CharFromMultibyte(owner, wide, input, 4), 1);
  EXPECT_EQ(*wide, 0xE9u);
  EXPECT_EQ(CharFromMultibyte(owner, wide, input + 1, 4), 0);
  EXPECT_EQ(*wide, 0u);

  // Neither a missing text nor a zero length stores anything.
  *wide = 7;
  EXPECT_EQ(CharFromMultibyte(owner, wide, nullptr, 0), 0);
  EXPECT_EQ(CharFromMultibyte(owner, wide, input, 0), -1);
  EXPECT_EQ(*wide, 7u);

  // With no slot the character lands in the word under the caller's stack pointer.
  const Ptr<u32> frame_word(context.Word(reg::sp) - 16);
  EXPECT_EQ(CharFromMultibyte(owner, nullptr, input, 1), 1);
  EXPECT_EQ(*frame_word, 0xE9u);
}

TEST_F(Text, DoublesAreReadExactlyAsTheHostReadsThem) {
  for (const char* text : {"",
                           "-",
                           ".",
                           "e5",
                           " \t-.5x",
                           "1e",
                           "1e+",
                           "0.",
                           "000.00120e+003",
                           "100.001",
                           "+ 1",
                           "9007199254740993",
                           "9007199254740995",
                           "9007199254740991.5",
                           "1e23",
                           "123456789e30",
                           "1.7976931348623158e308",
                           "1.7976931348623159e308",
                           "1e999999999",
                           "1e-400"}) {
    ExpectTheHostsDouble(text);
  }
  // The test does not reset the error between texts, so this shows only that the list raised a
  // range error, as its overflowing and underflowing entries should.
  EXPECT_EQ(owner->error_number, 34);

  for (int round = 0; round < 1500 && !HasFailure(); ++round) {
    // Each fifth value is a power of two, where the gap to the neighbour below is half the gap
    // above.
    const double value = round % 5 ? NextDouble() : std::exp2(std::ilogb(NextDouble()));
    ExpectTheHostsDouble(Format("%.*e", static_cast<int>(random() % 25), value));
    ExpectTheHostsDouble(Format("%.*f", static_cast<int>(random() % 20), random() % 1000000 / 7.0));
    // The midpoint between two neighbouring doubles needs one bit more than a double has, hence
    // the long double. With 800 digits it is printed in full and must round as an exact tie; with
    // 30 it falls close to one.
    const long double tie = (static_cast<long double>(value) + std::nextafter(value, 0)) / 2;
    ExpectTheHostsDouble(Format("%.*Le", round % 2 ? 800 : 30, tie));
  }
}

TEST_F(Text, TheSmallestDoublesComeOutCloseAndDoNotHang) {
  for (int round = 0; round < 2000; ++round) {
    const double value =
        std::ldexp(1 + random() % 1000 / 1000.0, -960 - static_cast<int>(random() % 110));
    PlantString(input, Format("%.18e", value));
    // Below 2^-1021 the tolerance is the value itself, so anything from 0 to twice the value
    // passes. Above it the error must stay within 1e-15 of the value.
    EXPECT_NEAR(HostDouble(TextToDoubleCurrent(input, nullptr)), value,
                value < 0x1p-1021 ? value : value * 1e-15);
  }
}

TEST_F(Text, IntegersAreReadAsTheHostReadsThem) {
  for (const char* text :
       {"", " +", "42z", "\n-0x1fG", "0777", "089", "-9223372036854775808", "9223372036854775808",
        "-18446744073709551615", "18446744073709551616", "zZ"}) {
    for (const i32 base : {0, 2, 10, 16, 36}) {
      PlantString(input, text);
      char* host_end;
      errno = 0;
      // Both errors are cleared once for the two calls that follow, so the last check covers the
      // signed and unsigned readings together. The end pointers compared are those of the unsigned
      // reading.
      owner->error_number = 0;
      EXPECT_EQ(TextToInt64Current(input, end, base), std::strtoll(text, &host_end, base)) << text;
      EXPECT_EQ(TextToUInt64Current(input, end, base), std::strtoull(text, &host_end, base))
          << text;
      EXPECT_EQ(*end - input, host_end - text) << text;
      EXPECT_EQ(owner->error_number == 34, errno == ERANGE) << text;
    }
  }
}

#pragma GCC diagnostic ignored "-Wformat-nonliteral"
TEST_F(Text, RandomFormatsGiveTheHostsText) {
  for (int round = 0; round < 20000 && !HasFailure(); ++round) {
    std::string format = std::string("<%") + OneOf({"", "", "-", "+", " "}) +
                         OneOf({"", "", "0", "#"}) + OneOf({"", "1", "9", "24"}) +
                         OneOf({"", "", ".", ".0", ".3", ".12"});
    const i64 integer = static_cast<i64>(random()) >> random() % 64;
    const double real = OneOf({0.0, 0.5, 2.5, -1e-5, 123456.0, NextDouble(), integer / 1000.0});
    // Odd rounds format the double and even rounds the integer. The integer is passed as 64 bits
    // even to the short conversions, so narrowing is covered too.
    const bool is_real = round % 2;
    format += is_real ? OneOf({"f>", "e>", "E>", "g>", "G>"})
                      : OneOf({"d>", "hd>", "ld>", "u>", "lu>", "x>", "hX>", "o>"});

    PlantString(input, format);
    const std::string expected =
        is_real ? Format(format.c_str(), real) : Format(format.c_str(), integer);
    const i32 length = FormatString(output, input, {is_real ? GuestDouble(real).bits : integer});
    EXPECT_EQ(HostString(output), expected) << format;
    EXPECT_EQ(length, static_cast<i32>(expected.size()));
  }

  // The width -4 means left-justified in 4, the precision 2 cuts "xyz" to "xy", a null string
  // prints as "(null)", and the lone percent sign at the end prints nothing.
  FormatString(output, NewString("%*s|%-4.2s|%c%%%s%"),
               {-4, NewString("a"), NewString("xyz"), 'q', 0});
  EXPECT_EQ(HostString(output), "a   |xy  |q%(null)");
}

TEST_F(Text, ScansFieldsAndCountsThoseStored) {
  const Ptr<i32> n = New<i32>(3);
  const Ptr<F32> real = New<F32>();
  // Five fields count: the skipped word and the %n do not. A bracket placed first in the set is a
  // member of it, so "abc]" matches and stops before the 9, at offset 30.
  EXPECT_EQ(
      ScanString(NewString(" hp = -12,0x1F 2.5e1 skip abc]9"),
                 NewString("%s = %d,%i%f %*s %[]a-c]%n"), {output, n, n + 1, real, input, n + 2}),
      5);
  EXPECT_THAT((std::array{HostString(output), HostString(input)}), ElementsAre("hp", "abc]"));
  EXPECT_THAT((std::array<i32, 3>{n[0], n[1], n[2]}), ElementsAre(-12, 31, 30));
  EXPECT_EQ(*real, F32(25.0f));

  // The width stops the first field at 12, the second takes 345, and x fails the third.
  EXPECT_EQ(ScanString(NewString("12345x"), NewString("%2d%d%d"), {n, n + 1, n + 2}), 2);
  EXPECT_EQ(n[1], 345);
  EXPECT_EQ(ScanString(NewString("x"), NewString("%d"), {n}), 0);
  // Input that ends before the first conversion gives -1, while the mismatch above gives 0.
  EXPECT_EQ(ScanString(NewString("  "), NewString("%d"), {n}), -1);
}

TEST_F(Text, StringsAndRandomNumbers) {
  FillBlock(output, 'x', 8);
  StringCopyN(output, NewString("ab"), 4);
  EXPECT_THAT(HostBytes(output, 5), ElementsAre('a', 'b', 0, 0, 'x'));
  // The append gives "abcdef"; moving its first four bytes up by one overlaps, and a naive upward
  // copy would smear the first letter.
  MemoryMove(StringAppend(output, NewString("cdef")) + 1, output, 4);
  EXPECT_EQ(HostString(output), "aabcdf");
  // The byte 0xE0 must compare as unsigned; as a signed char it would sort before 'c'.
  EXPECT_LT(StringCompare(output, NewString("aab\xE0")), 0);
  EXPECT_EQ(StringCompareN(output, NewString("aab\xE0"), 3), 0);

  RandomSeed(1);
  // This is 1 * 1103515245 + 12345; the next number applies the same step to it and keeps 31 bits.
  EXPECT_EQ(RandomNext(), 1103527590);
  EXPECT_EQ(RandomNext(), 377401575);
}

}  // namespace
}  // namespace lifted
