#include <string>

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct Glyph {
  u32 at;  // from the text's start, or 0x100 + the offset in the drawer's own buffer
  std::vector<i32> colour;
  std::vector<float> place;  // x, y, depth

  friend bool operator==(const Glyph&, const Glyph&) = default;
};

class MessageTextTest : public GameTest {
 protected:
  MessageTextTest() {
    SubmenuMessageColours[0]->r = 1, SubmenuMessageColours[0]->g = 2;
    SubmenuMessageColours[0]->b = 3, SubmenuMessageColours[0]->a = 77;
    SubmenuMessageColours[1]->r = 4, SubmenuMessageColours[1]->g = 5;
    SubmenuMessageColours[1]->b = 6;
    PlantFloats(MessageDepths, {1, 2, 3, 4, 5, 6});
    for (u32 k = 0; k < kAdvancedCharacters; ++k) PageAdvanceTable[k] = 0x2949F4;
    for (u32 k = 0; k < kAdvancedCharacters; ++k) SubstitutedAdvanceTable[k] = 0x2949F4;
    PageAdvanceTable[0] = 0x2949D4;          // 'I'
    PageAdvanceTable['i' - 'I'] = 0x2949E4;  // 'i'
    Stub(SubmenuDrawText,
         [this](Ptr<u8> text, i32 limit, i32, Ptr<void> colour, F32 x, F32 y, F32 depth) {
           EXPECT_EQ(limit, 1);
           const Ptr<i32> words = colour.As<i32>();
           const u32 at = text.address - text_.address < 0x100 ? text.address - text_.address
                                                               : 0x100 + (text.address & 0xF);
           glyphs_.push_back({at,
                              {words[0], words[1], words[2], words[3]},
                              {HostFloat(x), HostFloat(y), HostFloat(depth)}});
         });
  }

  // Draws the page `text` revealed up to `end` bytes in, `revealed` characters of it.
  void Draw(const std::string& text, u32 end, i32 revealed) {
    text_ = NewBytes(static_cast<u32>(text.size()) + 16).As<u8>();
    Plant(text_, {reinterpret_cast<const u8*>(text.data()), text.size()});
    message_->page_start = text_;
    message_->reveal_end = text_ + end;
    message_->revealed = revealed;
    glyphs_.clear();
    SubmenuDrawMessageText(message_, 10.0f, 20.0f, GuestFloat(128.9));
  }

  const Ptr<SubmenuMessageRecord> message_ = New<SubmenuMessageRecord>();
  Ptr<u8> text_;
  std::vector<Glyph> glyphs_;
};

TEST_F(MessageTextTest, CharactersAreSetWithTheirOwnAdvancesColoursAndLines) {
  const std::string text = "Ii C@/D@c1E\x01\x82\xA0@g3@*@AF";
  Draw(text, static_cast<u32>(text.size()), 9999);
  const std::vector<i32> first{1, 2, 3, 128}, second{4, 5, 6, 128};
  EXPECT_THAT(glyphs_, ElementsAre(Glyph{0, first, {10, 20, 5}}, Glyph{1, first, {16, 20, 5}},
                                   Glyph{3, first, {38, 20, 5}},  // after a space of 12
                                   Glyph{6, first, {10, 44, 5}},  // a new line
                                   Glyph{10, second, {22, 44, 5}},
                                   Glyph{12, second, {34, 44, 3}},  // two bytes, 24 wide
                                   Glyph{20, second, {58, 44, 5}},  // '@A' is an 'A'
                                   Glyph{21, second, {70, 44, 5}}));
}

TEST_F(MessageTextTest, TheLastCharactersRevealedFadeIn) {
  Draw("ABCDEFGHI", 9, 10);
  std::vector<i32> alphas;
  for (const Glyph& glyph : glyphs_) alphas.push_back(glyph.colour[3]);
  EXPECT_EQ(alphas, std::vector<i32>({128, 128, 128, 128, 128, 106, 85, 64, 42}));
  EXPECT_EQ(glyphs_[3].place[2], 5.0f);  // d = 7: settled
  EXPECT_EQ(glyphs_[4].place[2], 6.0f);  // d = 6: full alpha, but the fading depth
  Draw("ABCDE", 5, 3);
  alphas.clear();
  for (const Glyph& glyph : glyphs_) alphas.push_back(glyph.colour[3]);
  EXPECT_EQ(alphas, std::vector<i32>({64, 42, 21, 0, -21}));
}

TEST_F(MessageTextTest, ASubstitutionIsDrawnAsFarAsTheUpdateRevealedIt) {
  const auto& codes = Stub(Fn<void(i32, Ptr<char>)>{0x2891D8},
                           [](i32, Ptr<char> buffer) { PlantString(buffer, "X Y\x90W"); });
  message_->substitute = Fn<void(i32, Ptr<char>)>{0x2891D8};
  Draw("A@x7B", 0, 9999);  // the end is set below
  message_->resume = text_ + 4;
  message_->reveal_end = message_->substitution.As<u8>() + 3;
  glyphs_.clear();
  SubmenuDrawMessageText(message_, 10.0f, 20.0f, 128.0f);
  ASSERT_EQ(codes.size(), 1u);
  EXPECT_EQ(std::get<0>(codes[0]), 7);
  ASSERT_EQ(glyphs_.size(), 4u);  // 'A', then 'X', ' ' and 'Y', each a glyph of 12
  EXPECT_EQ(glyphs_[1].place, std::vector<float>({22, 20, 1}));
  EXPECT_EQ(glyphs_[3].place, std::vector<float>({46, 20, 1}));

  // Revealed past it: all of it, then the page text behind the code.
  message_->reveal_end = text_ + 5;
  glyphs_.clear();
  SubmenuDrawMessageText(message_, 10.0f, 20.0f, 128.0f);
  ASSERT_EQ(glyphs_.size(), 7u);
  EXPECT_EQ(glyphs_[6].at, 4u);
  EXPECT_EQ(glyphs_[6].place[0], 82.0f);  // every substituted byte is 12 wide
}

TEST_F(MessageTextTest, NothingIsRevealedOrTheTextEndsBeforeTheRevealEnd) {
  Draw("AB", 0, 9999);
  EXPECT_TRUE(glyphs_.empty());
  Draw(std::string("AB\0CD", 5), 5, 9999);  // the end stops the drawing
  EXPECT_EQ(glyphs_.size(), 2u);
}

}  // namespace
}  // namespace lifted
