// Numbers written as decimal text through the game's digit strings.

#include "lifted/menu/machine_view/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class ItemTextTest : public GameTest {
 protected:
  Ptr<char> text = NewBytes(16).As<char>();
  ItemTextTest() {
    // Digits of another script, so that a copy shows where each came from.
    for (i32 d = 0; d < 10; ++d) DigitStrings[d] = NewString(std::string(1, char('a' + d)) + "x");
  }
  std::string Written(i32 number) {
    PlantString(text, "zzzzzzzzzzzzzzz");
    WriteDecimalDigits(number, text);
    return HostString(text);
  }
};

TEST_F(ItemTextTest, DigitsComeMostSignificantFirstFromTheDigitStrings) {
  EXPECT_EQ(Written(0), "a");
  EXPECT_EQ(Written(7), "h");
  EXPECT_EQ(Written(1234), "bcde");
  EXPECT_EQ(Written(100), "baa");
  EXPECT_EQ(Written(999999999), "jjjjjjjjj");
  EXPECT_EQ(Written(-5), "");
}

TEST_F(ItemTextTest, NumbersFromABillionOnGetAllTheirDigits) {
  EXPECT_EQ(Written(1000000000), "baaaaaaaaa");
  EXPECT_EQ(Written(2147483647), "cbeheidgeh");
}

}  // namespace
}  // namespace lifted
