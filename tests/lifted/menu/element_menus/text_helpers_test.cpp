// The element drawers' character conversion and number text.
#include <string>
#include <vector>

#include "lifted/menu/element_menus/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ElementTextHelpers = GameTest;

// Checks two helpers of the element drawers, one turning a Shift-JIS character into EUC bytes and
// one writing a number into a field of given width. Both write through a pointer from the caller,
// so the buffers are filled with a marker beforehand to show which bytes were touched.
TEST_F(ElementTextHelpers, CharactersConvertToOneOrTwoBytesOrAreRefused) {
  // For 0x82 0xA0 the row is 2 x (0x82 - 0x81) + 0x22 = 0x24 and the cell 0xA0 - 0x7E = 0x22; the
  // high bit on both gives 0xA4 0xA2.
  const struct {
    u8 lead, trail;
    // Tells success, not length: 1 for one byte or two, 0 for a refusal.
    i32 result;
    std::vector<u8> written;  // The three output bytes afterwards; 0xCC is untouched.
  } kCases[] = {
      {0x00, 0x41, 1, {0x41, 0xCC, 0xCC}}, {0x00, 0xB1, 1, {0x8E, 0xB1, 0xCC}},
      {0x81, 0x40, 1, {0xA1, 0xA1, 0xCC}}, {0x82, 0xA0, 1, {0xA4, 0xA2, 0xCC}},
      {0x81, 0x7F, 1, {0xA1, 0xE0, 0xCC}}, {0xE0, 0x9F, 1, {0xE0, 0xA1, 0xCC}},
      {0x70, 0xA0, 1, {0x22, 0xCC, 0xCC}},  // Row 0: the cell alone.
      {0xF0, 0x40, 0, {0xCC, 0xCC, 0xCC}},  // Row 0x7F.
      {0x81, 0xFE, 0, {0xCC, 0xCC, 0xCC}},  // Cell 0x80.
  };
  const Ptr<u8> character = NewBytes(2).As<u8>();
  const Ptr<u8> out = NewBytes(3).As<u8>();
  for (const auto& c : kCases) {
    character[0] = c.lead;
    character[1] = c.trail;
    Plant(out, std::vector<u8>(3, 0xCC));
    EXPECT_EQ(Menu2DSjisToEuc(character, out), c.result) << std::hex << int{c.lead} << int{c.trail};
    EXPECT_EQ(HostBytes(out, 3), c.written) << std::hex << int{c.lead} << int{c.trail};
  }
}

TEST_F(ElementTextHelpers, NumbersAreRightAlignedWithTheSignInTheFirstPlace) {
  // The width includes the sign's place, a longer number is written in full, and zero takes no
  // sign even when one is asked for.
  const struct {
    i32 value, show_sign, width;
    std::string text;
  } kCases[] = {
      {42, 0, 5, "   42"},
      {-42, 0, 5, "-  42"},
      {42, 1, 5, "+  42"},
      {12345, 0, 3, "12345"},
      {-7, 0, 1, "-7"},
      {0, 1, 3, "  0"},
      {-2147483647, 0, 0, "-2147483647"},
      {-2147483647 - 1, 0, 3, "-  "},
  };
  const Ptr<char> out = NewBytes(16).As<char>();
  for (const auto& c : kCases) {
    Plant(out, std::vector<u8>(16, 'x'));
    FormatMenu2DNumber(out, c.value, c.show_sign, c.width);
    EXPECT_EQ(HostString(out), c.text) << c.value << " in " << c.width;
  }
}

TEST_F(ElementTextHelpers, AZeroInAFieldOfNoWidthStaysInsideItsBuffer) {
  // Starts four bytes into the buffer, so a write ahead of the field would spoil the leading x's.
  const Ptr<char> out = NewBytes(16).As<char>() + 4;
  for (const i32 width : {0, -3}) {
    Plant(out - 4, std::vector<u8>(16, 'x'));
    FormatMenu2DNumber(out, 0, 0, width);
    EXPECT_EQ(HostString(out - 4), "xxxx0") << width;
  }
}

}  // namespace
}  // namespace lifted
