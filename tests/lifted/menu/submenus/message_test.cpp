#include <string>

#include "lifted/menu/submenus/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class SubmenuMessageTest : public GameTest {
 protected:
  i32 HasPageBreak(const std::string& text) {
    const Ptr<char> bytes = NewBytes(static_cast<u32>(text.size()) + 8).As<char>();
    Plant(bytes, {reinterpret_cast<const u8*>(text.data()), text.size()});
    message_->page_start = bytes.As<u8>();
    return SubmenuMessageHasPageBreak(message_);
  }

  const Ptr<SubmenuMessageRecord> message_ = NewBytes(0x50).As<SubmenuMessageRecord>();
};

TEST_F(SubmenuMessageTest, APageBreakIsAStarThatNoCodeOrTwoByteCharacterTakesWithIt) {
  struct Case {
    std::string text;
    i32 result;
  };
  const Case cases[] = {
      {std::string("AB@*CD\0", 7), 1},  // '@' is one byte of its own
      {std::string("AB\0", 3), 0},
      {std::string("*\0", 2), 1},
      {std::string("@c*\0", 4), 0},            // the code letter takes the star
      {std::string("\x82*\0", 3), 0},          // so does a two-byte character
      {std::string("\xA0*\xA1*\0", 5), 1},     // 0xA1 to 0xDF are one byte
      {std::string("\xE0*g1w2x3*\0", 11), 1},  // every code letter takes its digit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HasPageBreak(c.text), c.result);
  }
}

TEST_F(SubmenuMessageTest, AFinishedMessageHasNoPageBreakWithoutReadingItsText) {
  message_->finished = 1;
  message_->page_start = Ptr<u8>(nullptr);
  EXPECT_EQ(SubmenuMessageHasPageBreak(message_), 0);
}

TEST_F(SubmenuMessageTest, TheTextsEndAfterACodeLetterOrALeadByteEndsTheScan) {
  // The page break behind the end belongs to nothing: the scan stops at the end.
  EXPECT_EQ(HasPageBreak(std::string("Ac\0*\0", 5)), 0);
  EXPECT_EQ(HasPageBreak(std::string("A\x90\0*\0", 5)), 0);
}

}  // namespace
}  // namespace lifted
