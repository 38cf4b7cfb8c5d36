// The HUD preview: the darkened box, the frame of the chosen design and one packet for each
// chosen option, all moved by the offset and in player 0's colour at the given alpha.
#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/profile.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

// The texture stub logs these two words as texA and texB and anything else as tex?, so a wrong
// texture shows up in the log as a plain mismatch.
constexpr u64 kTextureA = 0x8007910621313140, kTextureB = 0x8007A405DD30B240;

// Gives the colour as r/g/b/a, so that tinted glyphs (10/20/30) and untinted sprites (128/128/128)
// can be told apart in one string.
std::string Colour(Ptr<FlatColourWords> c) {
  return std::to_string(c->r) + "/" + std::to_string(c->g) + "/" + std::to_string(c->b) + "/" +
         std::to_string(c->a);
}

// Replaces the drawing routines with stubs that append a line of text to one shared list, so a
// test checks the order of the calls as well as their arguments. The constructor also gives player
// 0 colour entry 3, with three different values so that swapped channels would be noticed.
class HudPreview : public GameTest {
 protected:
  HudPreview() {
    HudColourTable[3]->r = 10;
    HudColourTable[3]->g = 20;
    HudColourTable[3]->b = 30;
    PlayerProfiles[0]->hud_colour = 3;
    Stub(HudPacketBegin, [this] { drawn.push_back("begin"); });
    Stub(HudPacketFlush, [this] { drawn.push_back("flush"); });
    Stub(HudSetTexture, [this](u64 word) {
      drawn.push_back(word == kTextureA ? "texA" : word == kTextureB ? "texB" : "tex?");
    });
    // The five arguments are joined without separators: "alpha 20010" means a=2, b=0, c=0, d=1 and
    // fix=0. This stays readable only while each is a single digit.
    Stub(HudSetAlpha, [this](u64 a, i32 b, i32 c, i32 d, u64 fix) {
      drawn.push_back("alpha " + std::to_string(a) + std::to_string(b) + std::to_string(c) +
                      std::to_string(d) + std::to_string(fix));
    });
    Stub(HudDrawFlatSprite, [this](i32 x, i32 y, i32 w, i32 h, u32 alpha) {
      drawn.push_back("flat " + Box(x, y, w, h) + " a" + std::to_string(alpha));
    });
    // The u64 argument is left out of the log, and u and v are cut to whole numbers, so a
    // difference in their fractions would not fail a test.
    Stub(HudDrawGlyph,
         [this](i32 x, i32 y, i32 w, i32 h, u64, Ptr<FlatColourWords> colour, F32 u, F32 v) {
           drawn.push_back("glyph " + Box(x, y, w, h) + " " + std::to_string(Trunc(u)) + "," +
                           std::to_string(Trunc(v)) + " " + Colour(colour));
         });
    Stub(HudDrawScaledSprite, [this](i32 x, i32 y, i32 w, i32 h, u64, Ptr<FlatColourWords> colour,
                                     F32 u0, F32 v0, F32 u1, F32 v1) {
      drawn.push_back("scaled " + Box(x, y, w, h) + " " + std::to_string(Trunc(u0)) + "," +
                      std::to_string(Trunc(v0)) + "-" + std::to_string(Trunc(u1)) + "," +
                      std::to_string(Trunc(v1)) + " " + Colour(colour));
    });
    Stub(sceGsSyncPath, [this](i32 mode, i32 timeout) {
      drawn.push_back("sync " + std::to_string(mode) + std::to_string(timeout));
      return 0;
    });
  }
  static std::string Box(i32 x, i32 y, i32 w, i32 h) {
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
           std::to_string(h);
  }
  // Pixel tests are recorded here and not in drawn, so the order of SetPixelTest among the other
  // calls is not checked, and a count of drawn leaves it out.
  const Calls<u32, gs::AlphaTest, u32, gs::AlphaFail, u32, u32, u32, gs::DepthTest, i32>& tests =
      Stub(SetPixelTest);
  std::vector<std::string> drawn;
};

// Design 0 gives the second design. Of the three flags set, 0x20 and 0x8 each add a packet after
// the frame, while 0x800 adds none.
TEST_F(HudPreview, TheSecondDesignWithTwoOptionsMovedByTheOffset) {
  HudPreviewDesign = 0;
  PlayerProfiles[0]->unlocked_flags = 0x20 | 0x8 | 0x800;  // bits above 0x400 change nothing
  // The offset is added to every position: the box logged at 258,99 lies at 268,92 without it. The
  // alpha 0x40 appears as 64 in the box, the glyphs and the scaled sprites, though the latter keep
  // a neutral 128/128/128 and not the player's colour.
  DrawHudPreview(-10, 7, 0x40);
  EXPECT_THAT(tests, ElementsAre(FieldsAre(1u, gs::AlphaTest::kAlways, 0u, gs::AlphaFail::kKeep, 0u,
                                           0u, 1u, gs::DepthTest::kAlways, 1)));
  EXPECT_THAT(drawn, ElementsAreArray<std::string>({
                         "begin",
                         "alpha 20010",
                         "flat 258,99,320,224 a64",
                         "flush",
                         "begin",
                         "alpha 02010",
                         "texA",
                         "glyph 266,107,80,32 0,0 10/20/30/64",
                         "glyph 266,147,12,168 0,88 10/20/30/64",
                         "glyph 386,119,64,16 28,84 10/20/30/64",
                         "glyph 482,107,88,56 80,0 10/20/30/64",
                         "glyph 482,307,88,8 124,216 10/20/30/64",
                         "texB",
                         "scaled 482,107,32,40 0,0-64,80 128/128/128/64",
                         "scaled 510,167,60,72 136,0-256,144 128/128/128/64",
                         "flush",
                         "begin",
                         "texA",
                         "glyph 388,287,52,28 124,160 10/20/30/64",
                         "glyph 440,287,40,28 140,160 10/20/30/64",
                         "texB",
                         "scaled 402,291,76,24 104,144-256,192 128/128/128/64",
                         "flush",
                         "begin",
                         "texA",
                         "glyph 278,232,40,36 212,56 10/20/30/64",
                         "flush",
                         "sync 00",
                     }));
}

TEST_F(HudPreview, AnyDesignByteSelectsTheFirstDesignAndEveryOptionHasItsOwnPacket) {
  HudPreviewDesign = 3;
  PlayerProfiles[0]->unlocked_flags = 0x7FF;
  DrawHudPreview(0, 0, 0x80);
  // Index 7 is the frame's first glyph: the box takes entries 0 to 3, and begin, alpha and texA
  // take 4 to 6. The assertion stops the test before it reads past a shorter list.
  ASSERT_GE(drawn.size(), 8u);
  EXPECT_EQ(drawn[7], "glyph 276,100,80,36 0,32 10/20/30/128");
  i32 packets = 0;
  for (const std::string& call : drawn) packets += call == "begin";
  // One packet for the box, one for the frame and one for each of the eleven bits in 0x7FF.
  EXPECT_EQ(packets, 2 + 11);
  // The list ends with the last packet's flush and the sync, so the third entry from the end is
  // the last thing drawn.
  EXPECT_EQ(drawn[drawn.size() - 3], "glyph 468,132,24,132 100,124 10/20/30/128");

  drawn.clear();
  PlayerProfiles[0]->unlocked_flags = 0;
  // Alpha 0 does not cut the drawing short: the box and the frame are still sent.
  DrawHudPreview(0, 0, 0);
  EXPECT_EQ(drawn.size() + 1, 18u);  // and the pixel test: the box and the frame alone
  EXPECT_EQ(drawn.back(), "sync 00");
}

TEST_F(HudPreview, ANegativeColourIndexReadsBeforeTheTable) {
  HudColourTable[0]->r = 0;
  // Colour entries are 16 bytes long, so index -1 lands 16 bytes before the table. The bytes are
  // the little-endian words 7, 8 and 9 for r, g and b. No fourth word is planted, as the alpha
  // comes from the argument, here 5. Red in entry 0 is set to 0, so a read of that entry would not
  // give 7.
  Plant(Ptr<void>(0x43E7A0 - 16), std::vector<u8>{7, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0});
  PlayerProfiles[0]->hud_colour = -1;
  PlayerProfiles[0]->unlocked_flags = 0x2;
  HudPreviewDesign = 1;
  DrawHudPreview(0, 0, 5);
  EXPECT_EQ(drawn[drawn.size() - 3], "glyph 408,276,84,4 0,80 7/8/9/5");
}

}  // namespace
}  // namespace lifted
