// The stat list of a kind-0 part, called row by row until it ends.
#include <string>
#include <vector>

#include "lifted/library/format/routines.h"
#include "lifted/menu/text/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

const u32 kRows01[7] = {0x24BBC4, 0x24BBD0, 0x24BBDC, 0x24BBF8, 0x24BC1C, 0x24BC74, 0x24BD3C};
const Ptr<u32> kRowTable01(0x4CF1D0);

class StatList1 : public GameTest {
 protected:
  StatList1() {
    for (i32 m = 0; m < 7; ++m) kRowTable01[m] = kRows01[m];
    *Ptr<F32>(0x4D8D88) = GuestFloat(1.5);
    Stub(FormatString, [this](Ptr<char> text, Ptr<char> format, VarArgs values) {
      EXPECT_EQ(format.address, 0x4D9A10u);
      const i32 value = values.Next<i32>();
      lines.push_back(value);
      PlantString(text, std::to_string(value));
      return 0;
    });
    given->stat114 = 0xFFFF;
    given->stat116 = 2;
    given->stat128 = 3;
    given->stat130 = 40;
    given->stat132 = 500;
  }

  // The kind-0 record of a slot: +0x88, +0x8A, +0x8D, +0x8F, +0x90.
  static void PlantSlot(i32 slot, u16 a, u16 b, u8 class_byte, u8 flags, double value) {
    const Ptr<u8> part(0x48F168 + 160 * slot);
    part.As<u16>(0x88)[0] = a;
    part.As<u16>(0x8A)[0] = b;
    part[0x8D] = class_byte;
    part[0x8F] = flags;
    *part.As<F32>(0x90) = GuestFloat(value);
  }

  // Rows until the list ends, as the panels call them.
  std::vector<i32> Run(i32 slot) {
    lines.clear();
    for (i64 k = 0; k < 6; ++k) {
      if (FormatStatLine01(k, slot, given, text) == 0) break;
    }
    return lines;
  }

  std::vector<i32> lines;
  const Ptr<PartRecord> given = NewBytes(160).As<PartRecord>();
  const Ptr<char> text = NewBytes(32).As<char>();
};

TEST_F(StatList1, SixRowsFromTheRecordAndItsSlot) {
  PlantSlot(1, 10, 7, 0, 0, 0.75);
  EXPECT_THAT(Run(1), ElementsAre(65535, 2, 3, 540, 22, 40));
  EXPECT_EQ(HostString(text), "40");
  PlantSlot(0, 3, 1, 5, 0x07 | 0xF8, 2.5);  // bits above 2 do not count
  EXPECT_THAT(Run(0), ElementsAre(65535, 2, 3, 540, 5, 202));
}

TEST_F(StatList1, TheEndRowWritesNothingAndRowsBeyondTheTableAnswerOne) {
  PlantString(text, "kept");
  EXPECT_EQ(FormatStatLine01(6, 0, given, text), 0);
  EXPECT_EQ(FormatStatLine01(7, 0, given, text), 1);
  EXPECT_EQ(FormatStatLine01(-1, 0, given, text), 1);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(HostString(text), "kept");
}

TEST_F(StatList1, AnOverlargeSumSaturates) {
  PlantSlot(0, 0, 0, 0, 0, 3.0e38);
  *Ptr<F32>(0x48F168 + 0x90) = F32::FromBits(0x7F800000);  // infinity
  FormatStatLine01(5, 0, given, text);
  EXPECT_EQ(lines.back(), 2147483647);
}

TEST_F(StatList1, ARowWordThatIsNoRowIsATailCallOrTheEndOfTheRun) {
  kRowTable01[2] = 0x24BBE0;
  EXPECT_THAT(StopTextOf([&] { FormatStatLine01(2, 0, given, text); }),
              HasSubstr("no known case (0x0024BBE0)"));
}

}  // namespace
}  // namespace lifted
