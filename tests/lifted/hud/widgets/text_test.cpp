// The HUD's text drawers: which glyph each character takes, and where.
#include <bit>

#include "lifted/hud/widgets/routines.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

// One glyph as the drawers send it. The sheet and colour are left out because the HudDrawGlyph
// stub checks them itself.
struct Drawn {
  i32 x, y, w, h;
  float u, v;
  friend bool operator==(const Drawn&, const Drawn&) = default;
};
// GoogleTest finds this overload by the argument's type, so a failed match prints the rectangle
// and texture origin instead of raw bytes.
void PrintTo(const Drawn& d, std::ostream* out) {
  *out << "(" << d.x << ", " << d.y << ", " << d.w << "x" << d.h << ", " << d.u << ", " << d.v
       << ")";
}

class HudText : public GameTest {
 protected:
  HudText() {
    HudTextureWords[0] = 0x1111, HudTextureWords[2] = 0x3333;
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    Stub(HudSetTexture, [this](u64 sheet) { sheets.push_back(sheet); });
    Stub(HudDrawGlyph, [this](i32 x, i32 y, i32 w, i32 h, u64 sheet, Ptr<FlatColourWords> c, F32 u,
                              F32 v) {
      // A glyph must name the sheet set last. This reads sheets.back(), so a drawer has to set its
      // texture before its first glyph.
      EXPECT_EQ(sheet, sheets.back());
      EXPECT_EQ(c, colour);
      glyphs.push_back({x, y, w, h, std::bit_cast<float>(u.bits), std::bit_cast<float>(v.bits)});
    });
    position->x = 262, position->y = 40;
    // Slots count from the space character, 0x20: % is 0x25 and takes slot 5, * slot 10, - slot 13
    // and . slot 14.
    const u32 handlers[15] = {0x11479C, 0, 0,        0, 0, 0x11474C, 0,       0,
                              0,        0, 0x1147A8, 0, 0, 0x1147B4, 0x114770};
    for (i32 i = 0; i < 15; ++i) PunctuationHandlers[i] = handlers[i];
  }

  // Clears the glyphs but not the sheets, so within one test the sheets pile up over successive
  // draws.
  std::vector<Drawn> Draw(void (*drawer)(Ptr<FlatColourWords>, Ptr<HudTextPosition>, Ptr<char>),
                          std::string_view text) {
    glyphs.clear();
    drawer(colour, position, NewString(text));
    return glyphs;
  }

  std::vector<u64> sheets;
  std::vector<Drawn> glyphs;
  const Ptr<FlatColourWords> colour = New<FlatColourWords>();
  const Ptr<HudTextPosition> position = New<HudTextPosition>();
};

// The lambda captures nothing, so it converts to the plain function pointer that Draw takes.
#define DRAWER(name) [](auto c, auto p, auto t) { name(c, p, t); }

TEST_F(HudText, AnEmptyTextStillSendsItsSheet) {
  EXPECT_TRUE(Draw(DRAWER(HudDrawText12x10A), "").empty());
  EXPECT_THAT(StubCallNames(), ElementsAre("HudPacketBegin", "HudSetTexture", "HudPacketFlush"));
  EXPECT_THAT(sheets, ElementsAre(0x3333u));
}

TEST_F(HudText, EachFixedPitchCharacterTakesACellDrawnOrNot) {
  // The pitch is 28 for glyphs 26 wide. The colon at 318 and the \xB0 at 402 draw nothing yet use
  // up a cell. Digits lie five to a row: 7 has u = (7 - 5) * 26 = 52 on the second row. The
  // literal is split so that the hex escape does not swallow the 7.
  EXPECT_THAT(Draw(DRAWER(HudDrawText26x20),
                   "12:34\xB0"
                   "7"),
              ElementsAre(Drawn{262, 40, 26, 20, 26, 128}, Drawn{290, 40, 26, 20, 52, 128},
                          Drawn{346, 40, 26, 20, 78, 128}, Drawn{374, 40, 26, 20, 104, 128},
                          Drawn{430, 40, 26, 20, 52, 148}));
  // Here the pitch is 38, and the sheet's first row holds four digits: 3 is at u = 3 * 36, while 4
  // starts the next row at u = 0.
  const std::vector<Drawn> big = Draw(DRAWER(HudDrawText36x28), "0123456789");
  ASSERT_EQ(big.size(), 10u);
  EXPECT_EQ(big[3], (Drawn{262 + 114, 40, 36, 28, 108, 168}));
  EXPECT_EQ(big[4], (Drawn{262 + 152, 40, 36, 28, 0, 196}));
  EXPECT_EQ(big[9], (Drawn{262 + 342, 40, 36, 28, 180, 196}));
  EXPECT_THAT(Draw(DRAWER(HudDrawText8x8), "-5/"),
              ElementsAre(Drawn{262, 42, 8, 4, 244, 238}, Drawn{270, 40, 8, 8, 40, 248},
                          Drawn{278, 42, 8, 4, 236, 228}));
  EXPECT_THAT(Draw(DRAWER(HudDrawText12x8), "1/-3"),
              ElementsAre(Drawn{262, 40, 12, 8, 12, 238}, Drawn{274, 40, 12, 8, 220, 238},
                          Drawn{286, 40, 12, 8, 244, 207}, Drawn{298, 40, 12, 8, 36, 238}));
  // The slash is treated as digit -1, hence u = -12. The colon takes the cell at 286 without a
  // glyph.
  EXPECT_THAT(Draw(DRAWER(HudDrawText12x10A), "3/:9"),
              ElementsAre(Drawn{262, 40, 12, 10, 36, 128}, Drawn{274, 40, 12, 10, -12, 128},
                          Drawn{298, 40, 12, 10, 108, 128}));
  EXPECT_THAT(Draw(DRAWER(HudDrawText12x10B), "/"), ElementsAre(Drawn{262, 40, 12, 10, 80, 200}));
  EXPECT_THAT(sheets, ElementsAre(0x1111u, 0x1111u, 0x1111u, 0x1111u, 0x3333u, 0x3333u));
}

TEST_F(HudText, ThePenDrawerSkipsOtherBytesAndLetsPunctuationSetItsAdvance) {
  EXPECT_THAT(Draw(DRAWER(HudDrawText12x14), "AB7"), ElementsAre(Drawn{262, 40, 12, 14, 84, 224}));
  // After the 1 at 290 the pen stands at 302. The space moves it to 304 and the * to 316, neither
  // drawing a glyph.
  EXPECT_THAT(Draw(DRAWER(HudDrawText12x14), "5%.1 *-2"),
              ElementsAre(Drawn{262, 40, 12, 14, 60, 224},  // 5
                          Drawn{274, 45, 12, 8, 232, 238},  // %
                          Drawn{286, 50, 4, 4, 252, 232},   // . at the pen, moved by 4, plus 8
                          Drawn{290, 40, 12, 14, 12, 224},  // 1
                          Drawn{316, 42, 12, 8, 244, 206},  // space 2, * 12, then the minus 12
                          Drawn{328, 40, 12, 14, 24, 224}));
}

}  // namespace
}  // namespace lifted
