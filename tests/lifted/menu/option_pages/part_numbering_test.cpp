// Renumbering a predecessor's parts, and the grant of the parts a loaded stock lacks.
#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::Each;

// The cases that the game's tables give each category, in category order.
inline constexpr u32 kIndexCases[] = {0x29EAD0, 0x29EADC, 0x29EAE8, 0x29EB24, 0x29EAF4,
                                      0x29EB00, 0x29EB0C, 0x29EB18, 0x29EB68, 0x29EB84,
                                      0x29EBA0, 0x29EC34, 0x29ECC8, 0x29ED0C, 0x29ED28};

class PartNumbering : public GameTest {
 public:
  PartNumbering() {
    for (i32 c = 0; c < 15; ++c) PartIndexCases[c] = kIndexCases[c];
  }

  // Word `word` of a block converted from `value`.
  i32 Converted(i32 word, i32 value) {
    const Ptr<i32> source = New<i32>(15);
    const Ptr<i32> block = New<i32>(15);
    source[word] = value;
    block[word] = value;
    ConvertMachinePartIndices(source, block);
    return block[word];
  }

  std::vector<u8> Category(Ptr<u8> table, i32 c) { return HostBytes(table + 64 * c, 64); }
};

TEST_F(PartNumbering, EachWordMovesUpByTheNewPartsBelowIt) {
  struct Case {
    i32 word, value, converted;
  };
  for (const Case& c : std::vector<Case>{
           {3, 4, 4},    {3, 5, 6},    {3, 10, 12},  {3, 11, 14},  {3, 61, 64},  {3, -1, -1},
           {10, 2, 2},   {10, 3, 4},   {10, 5, 8},   {10, 7, 11},  {10, 10, 16}, {10, 13, 20},
           {11, 15, 23}, {11, 18, 27}, {12, 18, 19}, {12, 19, 22}, {12, 24, 28}, {9, 1, 1},
           {9, 2, 3},    {8, 4, 5},    {13, 3, 3},   {0, 40, 40},  {14, 63, 63}}) {
    SCOPED_TRACE(testing::Message() << c.word << " " << c.value);
    EXPECT_EQ(Converted(c.word, c.value), c.converted);
  }
}

TEST_F(PartNumbering, TheStockTablesMoveEveryByteWithinItsCategory) {
  const Ptr<ImportSaveImage> image = NewBytes(ImportSaveImage::kBytes).As<ImportSaveImage>();
  const Ptr<u8> tables = New<u8>(0xC00);
  for (i32 t = 0; t < 3; ++t) {
    for (i32 x = 0; x < 0x400; ++x) image->blocks[t][x] = static_cast<u8>(x % 64 + 1 + t * 64);
  }
  for (i32 x = 0; x < 0xC00; ++x) tables[x] = 0xEE;
  for (i32 c = 0; c < 15; ++c) PartStockCases[c] = 0x29EF9C;
  PartStockCases[3] = 0x29EDC0;
  PartStockCases[10] = 0x29EE44;
  ConvertPartStockTables(tables, image);

  for (i32 t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    const Ptr<u8> table = tables + 0x400 * t;
    const u8 base = static_cast<u8>(1 + t * 64);
    const std::vector<u8> three = Category(table, 3);
    for (const i32 fresh : {5, 9, 13}) EXPECT_EQ(three[fresh], 0) << fresh;
    EXPECT_EQ(three[4], base + 4);
    EXPECT_EQ(three[6], base + 5);
    EXPECT_EQ(three[14], base + 11);
    EXPECT_EQ(three[62], base + 59);
    EXPECT_EQ(three[63], base + 63);
    const std::vector<u8> ten = Category(table, 10);
    for (const i32 fresh : {3, 6, 7, 10, 14, 15, 19, 22, 26}) EXPECT_EQ(ten[fresh], 0) << fresh;
    EXPECT_EQ(ten[27], base + 18);
    EXPECT_EQ(ten[62], base + 61);
    // A plain copy keeps its category as it was.
    std::vector<u8> plain(64);
    for (i32 j = 0; j < 64; ++j) plain[j] = static_cast<u8>(base + j);
    EXPECT_EQ(Category(table, 0), plain);
    EXPECT_THAT(HostBytes(table + 960, 64), Each(0));
  }
}

class Grants : public GameTest {
 public:
  Grants() {
    for (i32 c = 0; c < 15; ++c) {
      PartGrantCases[c] = 0x29F210;  // Nothing, unless a test says otherwise.
      CategoryEntryCounts[c] = 64;
    }
  }
  Ptr<u8> tables = New<u8>(0xC00);
};

TEST_F(Grants, APartHeldNowhereIsGivenOnceUnlessItsCategoryLeavesItOut) {
  PartGrantCases[2] = 0x29F098;  // Leaves out 2 and 9.
  CategoryEntryCounts[2] = 20;
  tables[0x000 + 64 * 2 + 0] = 0x80;  // Held in the first table.
  tables[0x400 + 64 * 2 + 1] = 3;     // In the second.
  tables[0x800 + 64 * 2 + 3] = 1;     // In the third.
  GrantMissingParts(tables);
  std::vector<u8> expected(64, 0);
  for (i32 i = 0; i < 20; ++i) expected[i] = 1;
  expected[0] = 0;
  expected[1] = 0;
  expected[2] = 0;
  expected[9] = 0;
  EXPECT_EQ(HostBytes(tables + 0x800 + 64 * 2, 64), expected);
  EXPECT_EQ(tables[64 * 2 + 0], 0x80);
  // Categories whose case grants nothing stay empty.
  EXPECT_THAT(HostBytes(tables + 0x800, 64 * 2), Each(0));
}

TEST_F(Grants, TheFirstCaseGivesTheFirstTwelvePartsWhateverTheCount) {
  PartGrantCases[0] = 0x29F044;
  CategoryEntryCounts[0] = 3;
  GrantMissingParts(tables);
  std::vector<u8> expected(64, 0);
  for (i32 i = 0; i < 12; ++i) expected[i] = 1;
  EXPECT_EQ(HostBytes(tables + 0x800, 64), expected);
}

TEST_F(Grants, TheTwoCopyCaseTopsUpTheFirstPartsToTwo) {
  PartGrantCases[4] = 0x29F0AC;
  const i32 base = 64 * 4;
  tables[base + 0] = 1;          // Held once: one more.
  tables[0x400 + base + 1] = 2;  // Twice: unchanged.
  tables[base + 4] = 0xFF;       // -1 and 1 sum to 0: two more on top of the 1.
  tables[0x800 + base + 4] = 1;
  tables[base + 35] = 1;          // From 34 on only a part held nowhere gets one.
  tables[0x800 + base + 63] = 0;  // Held nowhere above 34: one copy.
  GrantMissingParts(tables);
  const Ptr<u8> third = tables + 0x800 + base;
  EXPECT_EQ(third[0], 1);
  EXPECT_EQ(third[1], 0);
  EXPECT_EQ(third[2], 2);
  EXPECT_EQ(third[3], 0);  // Left out.
  EXPECT_EQ(third[4], 3);
  EXPECT_EQ(third[34], 1);
  EXPECT_EQ(third[35], 0);
  EXPECT_EQ(third[41], 0);  // Left out.
  EXPECT_EQ(third[63], 1);
}

}  // namespace
}  // namespace lifted
