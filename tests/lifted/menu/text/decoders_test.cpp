#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/menu/text/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

constexpr i32 kEnd = -1;
constexpr i32 kBlank = 0xFFFF;
constexpr i32 kSpace = 0xFFFE;
constexpr u32 kListWords = 80;

// A decoder's list read back up to the end word it answered, and its two answers.
struct Decoded {
  std::vector<i32> codes;
  i32 last = 0;
  u32 end = 0;
};

class MenuTextDecoderTest : public GameTest {
 protected:
  Ptr<u8> Text(const std::string& bytes) {
    const Ptr<u8> text = NewBytes(static_cast<u32>(bytes.size()) + 8).As<u8>();
    Plant(text, {reinterpret_cast<const u8*>(bytes.data()), bytes.size()});
    return text;
  }

  Ptr<i32> List() {
    const Ptr<i32> list = New<i32>(kListWords);
    for (u32 i = 0; i < kListWords; ++i) list[i] = 0x5A5A5A5A;
    return list;
  }

  template <class Call>
  Decoded Run(Ptr<i32> list, Call call) {
    Decoded result;
    result.last = call();
    result.end = RunningContext().Word(reg::v1);
    for (Ptr<i32> p = list; p.address <= result.end; ++p) result.codes.push_back(*p);
    return result;
  }
};

// The two-byte decoder by its rows: each case is a text and the codes it gives.
TEST_F(MenuTextDecoderTest, TwoByteCharactersGiveTheCodesOfTheirRowsAndCells) {
  struct Case {
    std::string text;
    std::vector<i32> codes;
  } cases[] = {
      {"\xA3\xC1", {50, kEnd}},                // full-width A, in EUC
      {"\x82\x60", {50, kEnd}},                // the same, in Shift_JIS
      {"\xA3\xC1 \xA3\xC2", {50, 51, kEnd}},   // a single-byte space gives no code
      {"\x81\x40", {201, kEnd}},               // Shift_JIS 0x8140 is EUC 0xA1A1
      {"\xA1\xFE\xA2\xA1", {294, 301, kEnd}},  // rows 1 and 2: pages 2 and 3
      {"\xA3\xB0\xA3\xB9", {110, 119, kEnd}},  // full-width digits
      {"\xA3\xE1\xA3\xFA", {80, 105, kEnd}},   // full-width small letters
      {"\xA6\xA1\xA6\xB8", {130, 153, kEnd}},  // Greek capitals
      {"\xA6\xC1\xA6\xD8", {160, 183, kEnd}},  // Greek small letters
      {"\xAD\xB5\xAD\xBE", {120, 129, kEnd}},  // Roman numerals
      {"\x82\x9F", {kBlank, kEnd}},            // EUC 0xA4A1: row 4 has no glyphs
      {"\xA3\xA1\xA6\xC0\xAD\xB4", {kBlank, kBlank, kBlank, kEnd}},  // cells outside the ranges
      {"AB", {kBlank, kEnd}},  // a single-byte character takes two bytes
      {"", {kEnd}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    const Ptr<i32> list = List();
    const Decoded decoded = Run(list, [&] { return DecodeMenuTextSjis(Text(c.text), list); });
    EXPECT_THAT(decoded.codes, ElementsAreArray(c.codes));
    EXPECT_EQ(decoded.last, static_cast<i32>(c.codes.size()) - 2);
  }
}

TEST_F(MenuTextDecoderTest, ATwoByteTextThatEndsInHalfACharacterEndsAtItsNul) {
  const Ptr<u8> text = Text(std::string("\xA3\xC1\xA3\0\xA3\xC2", 6));
  const Ptr<i32> list = List();
  const Decoded decoded = Run(list, [&] { return DecodeMenuTextSjis(text, list); });
  EXPECT_THAT(decoded.codes, ElementsAreArray({50, kEnd}));
  EXPECT_EQ(decoded.last, 0);
}

// The single-byte decoders, over the same texts.
TEST_F(MenuTextDecoderTest, SingleByteDecodersDifferInTheirSpecialBytesAndWhereTheyStop) {
  const std::string nul_inside("A\0B", 3);
  struct Case {
    const char* decoder;
    std::string text;
    i32 capacity;
    std::vector<i32> codes;
  } cases[] = {
      {"counted", nul_inside, 4, {32, kBlank, 33, kEnd}},
      {"counted", "~\x7F\xA0 !", 6, {93, 0, 0, kBlank, 0, kEnd}},
      {"counted", "ABCDEF", 3, {32, 33, kEnd}},
      {"counted", "AB", 1, {kEnd}},
      {"until nul", nul_inside, 4, {32, kEnd}},
      {"until nul", "A B\x80", 8, {32, kBlank, 33, 0, kEnd}},
      {"until nul", "ABCDEF", 3, {32, 33, kEnd}},
      {"until nul", "", 8, {kEnd}},
      {"lines", "A B\\C", 0, {32, kSpace, 33, kBlank, 34, kEnd}},
      {"lines",
       "A\x80"
       "B",
       0,
       {32, kEnd, kEnd}},
      {"lines", "", 0, {kEnd}},
      {"plain", "A B", 0, {32, kBlank, 33, kEnd}},
      {"plain", "\t\x80~\\", 0, {kBlank, kBlank, 93, 59, kEnd}},
      {"plain", "", 0, {kEnd}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.decoder) + " " + testing::PrintToString(c.text));
    const Ptr<u8> text = Text(c.text);
    const Ptr<i32> list = List();
    const std::string decoder = c.decoder;
    const Decoded decoded = Run(list, [&] {
      if (decoder == "counted") return MenuTextToGlyphCodes(text, list, c.capacity);
      if (decoder == "until nul") return MenuTextToGlyphCodesUntilNul(text, list, c.capacity);
      if (decoder == "lines") return DecodeMenuTextLines(text, list);
      return DecodeMenuTextPlain(text, list);
    });
    EXPECT_THAT(decoded.codes, ElementsAreArray(c.codes));
    EXPECT_EQ(decoded.last, static_cast<i32>(c.codes.size()) - 2);
    EXPECT_EQ(list[static_cast<u32>(c.codes.size())], 0x5A5A5A5A) << "a word after the end";
  }
}

// The game stores the end word at index capacity - 1, in front of the list for a capacity of 0.
TEST_F(MenuTextDecoderTest, ACountedDecodeWithNoCapacityWritesNothing) {
  const Ptr<i32> list = List();
  EXPECT_EQ(MenuTextToGlyphCodes(Text("AB"), list + 1, 0), -1);
  EXPECT_EQ(RunningContext().Word(reg::v1), (list + 1).address);
  EXPECT_EQ(list[0], 0x5A5A5A5A);
  EXPECT_EQ(list[1], 0x5A5A5A5A);
}

}  // namespace
}  // namespace lifted
