/*
 * Turns a list number and a position into one running index over lists laid end to end, and reads
 * an item's definition through its id byte. The index tests share the small list sizes of the
 * fixture, and the variants with a presence table build on the same sum. Several checks also read
 * the register in which a routine leaves its result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/records/common_data.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class GarageLookupsTest : public GameTest {
 protected:
  GarageLookupsTest() {
    const i32 sizes[] = {5, 7, 11, 13};
    for (i32 i = 0; i < 4; ++i) CategoryEntryCounts[i] = sizes[i];
    CategoryEntryCounts[14] = 1000;  // never reached by the lists below
  }
};

TEST_F(GarageLookupsTest, AJoinedIndexIsTheEarlierListsSizesAndAPositivePosition) {
  // List 3 starts at 5 + 7 + 11 = 23, so position 1 gives 24, and list 4 starts at 36. A negative
  // position adds nothing, and a negative list counts as the first.
  struct Case {
    i32 list, position, index;
  } const cases[] = {{0, 4, 4}, {0, 0, 0},  {0, -3, 0}, {-2, 6, 6},
                     {1, 2, 7}, {3, 1, 24}, {4, -1, 36}};
  for (const Case& c : cases) {
    EXPECT_EQ(SizedListIndex(c.list, c.position), c.index) << c.list << " " << c.position;
    EXPECT_EQ(static_cast<i32>(context.Word(reg::v1)), c.index);
  }
}

// Absent is -1 in the table of words but 0 in the one of halfwords, and each gives 270. The
// other's mark counts as present: 5 + 3 = 8.
TEST_F(GarageLookupsTest, OnlyThePresenceTablesOwnAbsentMarkGivesTheNoneIndex) {
  const Ptr<i32> words = New<i32>(4);
  words[0] = -1;
  words[1] = 0;
  words[2] = -2;
  const Ptr<i16> halves = New<i16>(4);
  halves[0] = 0;
  halves[1] = -1;
  halves[2] = 1;
  EXPECT_EQ(SizedListIndexOrNone(words, 0, 3), 270);
  EXPECT_EQ(SizedListIndexOrNone(words, 1, 3), 8);
  EXPECT_EQ(SizedListIndexOrNone(words, 2, -3), 12);
  EXPECT_EQ(SizedListIndexOrNone16(halves, 0, 3), 270);
  EXPECT_EQ(SizedListIndexOrNone16(halves, 1, 3), 8);
  EXPECT_EQ(SizedListIndexOrNone16(halves, 2, 2), 14);
}

TEST_F(GarageLookupsTest, AnItemsIdByteNamesItsDefinitionUnsigned) {
  const Ptr<u8> definitions = NewBytes(256 * 256).As<u8>();
  DefinitionRecords = definitions.As<void>();
  PlantFloats(definitions + 0xFF00 + 0x28, {42.5});
  definitions.As<u16>(0xFF00 + 0x18)[0] = 0x8123;
  PlantFloats(definitions + 0x28, {-1});
  const Ptr<u8> item = NewBytes(4).As<u8>();
  // Read as signed, 0xFF would be -1 and point in front of the table; unsigned it gives 255 * 256
  // = 0xFF00. Record 0 holds a different value to show up a lost index.
  item[1] = 0xFF;

  EXPECT_EQ(HostFloat(GetDefinitionRecord(item.As<void>())), 42.5f);
  EXPECT_EQ(context.Word(reg::v0), definitions.address + 0xFF00);
  EXPECT_EQ(GetDefinitionHalfword(item.As<void>()), 0x8123u);
  // The top bit of 0x8123 is set, so comparing the full register shows that the halfword is not
  // sign-extended.
  EXPECT_EQ(context.gpr[reg::v0], 0x8123u);
}

}  // namespace
}  // namespace lifted
