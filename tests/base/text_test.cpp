/*
 * Holds the formatting, number parsing and UTF-8 conversion to exact results at their edges, where
 * standard libraries may differ or input is malformed.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include "base/utf8.h"

namespace ps2host {
namespace {

TEST(Text, FormatsTheSameOnBothTargets) {
  EXPECT_EQ(Format("%zu %lld %.2e", std::size_t{1} << 40, -5LL, 1.5), "1099511627776 -5 1.50e+00");
  // Far longer than a small fixed buffer would hold, and it must not be cut.
  EXPECT_EQ(Format("%5000s", "").size(), 5000u);
}

TEST(Text, ParsesOnlyWholeNumbersThatFit) {
  EXPECT_EQ(ParseNumber<u8>("fF", 16), 255);
  EXPECT_EQ(ParseNumber<double>("-1.25"), -1.25);
  for (const char* text : {"", "256", "-1", "1x", " 1", "+1"})
    EXPECT_FALSE(ParseNumber<u8>(text)) << text;
  // 1e39 fits a double but not a float, so it must be refused rather than become infinity.
  for (const char* text : {"inf", "-inf", "nan", "1e309", "1e39", " 1", "1 ", "+1", "0x1p0", ""})
    EXPECT_FALSE(ParseNumber<float>(text)) << text;
}

TEST(Utf8, ConvertsCharactersOfEveryLength) {
  EXPECT_EQ(Utf8ToWide("aé設🎮"), u"aé設🎮");
  EXPECT_EQ(WideToUtf8(u"aé設🎮"), "aé設🎮");
}

TEST(Utf8, ReplacesWhatIsMalformedAndGoesOn) {
  // A stray continuation, a cut character, an overlong '/', a surrogate, and beyond U+10FFFF.
  for (const char* text :
       {"\x80z", "\xE8\xA8z", "\xC0\xAFz", "\xED\xA0\x80z", "\xF4\x90\x80\x80z"}) {
    // The whole bad sequence gives one replacement character, not one for each byte, and the z
    // after it survives.
    EXPECT_EQ(Utf8ToWide(text), u"\uFFFDz");
  }
  // The z is no second half for the lone surrogate, and must not be swallowed with it.
  EXPECT_EQ(WideToUtf8(std::u16string{0xD800, u'z'}), "\uFFFDz");
}

}  // namespace
}  // namespace ps2host
