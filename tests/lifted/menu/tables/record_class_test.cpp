// A machine's class from its parts of kinds 1, 2 and 3.
#include "lifted/menu/text/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks the class computed from parts 1, 2 and 3 of a row, through two entries that take 32-bit
// rows and one that takes halfwords. The class is a sum of three shares: parts 3, 8 and 29 give 48
// + 16 + 7 = 71, and parts 0, 0 and 0 give 24 + 8 + 1 = 33.
struct ClassCase {
  i32 first, second, third;
  i32 expected;
};

// 24, 48 or 0 by the first; 8, 16 or 0 by the second; the third's band below 8.
const ClassCase kClassCases[] = {
    {0, 0, 0, 33},
    {-1, -1, -1, 33},
    {1, 1, 0, 33},
    {4, 9, 10, 0},
    {3, 8, 29, 71},
    {2, 5, 6, 66},
    {100, 100, 100, 7},
    {0, 4, 5, 33},
    {0, 0, 9, 34},
    {0, 0, 13, 32},
    {0, 0, 14, 36},
    {0, 0, 16, 36},
    {0, 0, 17, 35},
    {0, 0, 18, 35},
    {0, 0, 19, 37},
    {0, 0, 23, 37},
    {0, 0, 24, 38},
    {0, 0, 28, 38},
    {1, 4, 5, 33},
    {2, 5, 0, 65},
    {3, 8, 0, 65},
    {4, 9, 0, 1},
    {0x7FFFFFFF, static_cast<i32>(0x80000000), 13, 8},
    {static_cast<i32>(0x80000000), 0x7FFFFFFF, static_cast<i32>(0x80000000), 25},
};

class RecordClass : public GameTest {};

TEST_F(RecordClass, BothEntriesAndTheHalfwordFormGiveTheClassOfTheRow) {
  const Ptr<i32> row = New<i32>(15);
  const Ptr<i16> halves = New<i16>(8);
  for (const ClassCase& c : kClassCases) {
    SCOPED_TRACE(testing::Message() << c.first << ' ' << c.second << ' ' << c.third);
    // The neighbours hold 99, so a read one slot off would change the class.
    row[0] = 99;
    row[1] = c.first;
    row[2] = c.second;
    row[3] = c.third;
    row[4] = 99;
    EXPECT_EQ(ComputeRecordClass(row), c.expected);
    EXPECT_EQ(ComputeRecordClassCopy(row), c.expected);
    // Clamping keeps extreme values on their side of the bands; a plain cast would turn 0x7FFFFFFF
    // into -1 and so change its class.
    const auto half = [](i32 v) {
      return static_cast<i16>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
    };
    halves[1] = half(c.first);
    halves[2] = half(c.second);
    halves[3] = half(c.third);
    EXPECT_EQ(ComputeRecordClass16(halves), c.expected);
  }
}

}  // namespace
}  // namespace lifted
