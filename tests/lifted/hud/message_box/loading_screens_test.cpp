/*
 * Runs the loading screen routines with drawing, upload and file calls stubbed out, then checks
 * the arguments those stubs received. Globals such as LoadingScreenCounter and
 * LoadingScreenVariant are the input: a test sets them, calls a routine, and reads back the
 * sprites and often the stepped counter. Sprites reach the tests through the fixture, whose
 * DrawSplashSprite stub appends each call to one list in draw order, so a position in the list
 * stands for a part of the picture. The list grows until a test clears it.
 */
#include <bit>

#include "lifted/flow/results/routines.h"
#include "lifted/hud/loading_screens/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/mission.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Reinterprets the stored bits as a native float with no numeric conversion, so values can be
// compared exactly.
float Host(F32 value) { return std::bit_cast<float>(value.bits); }

// One recorded sprite. The alpha is copied out of the colour block during the call, since the
// routine passes a pointer and may reuse the block with another alpha for its next sprite.
struct Splash {
  i32 x, y, w, h;
  u64 tex0;
  i32 a;
  float u0, v0, u1, v1;
  friend bool operator==(const Splash&, const Splash&) = default;
};

// All three name texture base 0x3B40 and palette base 0x3FC0, the addresses the uploads below go
// to. They differ only in pixel format and height: 8-bit and 128 rows for the band, 8-bit and 64
// rows for the strip, 4-bit and 64 rows for the text.
constexpr u64 kBand = 0x2007F805E1313B40, kStrip = 0x2007F805A1313B40, kText = 0x2007F805A1413B40;

class LoadingScreenTest : public GameTest {
 protected:
  LoadingScreenTest() {
    Stub(SetAlphaBlend);
    Stub(SetPixelTest);
    Stub(sceGsSyncPath);
    Stub(FillScreen);
    Stub(ClearScreenContext1);
    Stub(GsTexFlushSync);
    Stub(FlushCache);
    Stub(SendImageUpload);
  }

  const Calls<Ptr<ImageUploadPacket>, i32, i32, gs::Psm, i32, i32, i32, i32>& set_ups =
      Stub(BuildImageUploadPacket);
  // Declared ahead of the stub whose lambda fills it, so it is constructed before that lambda can
  // run.
  std::vector<Splash> splashes;
  const Calls<i32, i32, i32, i32, u64, Ptr<FlatColourWords>, F32, F32, F32, F32>& draws =
      Stub(DrawSplashSprite, [this](i32 x, i32 y, i32 w, i32 h, u64 tex0, Ptr<FlatColourWords> c,
                                    F32 u0, F32 v0, F32 u1, F32 v1) {
        splashes.push_back({x, y, w, h, tex0, c->a, Host(u0), Host(v0), Host(u1), Host(v1)});
      });
};

// The two calls use different buffer indexes. The variant must end as 0, the index at the second
// call, while the single recorded load proves that the loaded flag stopped a second read.
TEST_F(LoadingScreenTest, TheFileIsLoadedOnceAndEachPreparationTakesTheBufferIndex) {
  const auto& loads = Stub(LoadDiscFile);
  Packet2dBufferIndex = 1;
  LoadingScreenCounter = 40;
  LoadLoadingScreenData();
  Packet2dBufferIndex = 0;
  // Set to 40 again so that the final 0 shows the second call resets the counter too, even though
  // it loads nothing.
  LoadingScreenCounter = 40;
  LoadLoadingScreenData();
  EXPECT_THAT(loads, ElementsAre(FieldsAre(2800, Ptr<void>(0x1CA5B00), 0u, 1)));
  EXPECT_EQ(std::vector<i32>({LoadingScreenVariant, LoadingScreenCounter, LoadingScreenFileLoaded}),
            std::vector<i32>({0, 0, 1}));
}

// The alpha follows the counter's value before the step, over a period of 64: it climbs by 2 a
// frame from 64 to 128, then falls by 2. Counter 31 gives 64 + 62 = 126, and counter 63 gives 128
// - 62 = 66.
TEST_F(LoadingScreenTest, ThePulsingPictureRisesAndFallsEverySixtyFourFrames) {
  const auto& wide = Stub(UploadWideImage);
  std::vector<i32> alphas;
  Stub(DrawTexturedSpriteClut, [&](Ptr<FlatColourWords> c, Ptr<FlatVertexPair> v, u64 tex0,
                                   Ptr<TexCoordPair> st, u32 tag_word, u64 set_up) {
    alphas.push_back(c->a);
    // Corners are in sixteenths of a pixel, centred on 0x8000: 0x2000 / 16 is 512 pixels wide and
    // 0x200 / 16 is 32 high.
    EXPECT_EQ(std::vector<i32>({v->first->x, v->first->y, v->second->x, v->second->y}),
              std::vector<i32>({0x7000, 0x7F00, 0x9000, 0x8100}));
    EXPECT_EQ(tex0, 0x4007FF85A5423C40u);
    EXPECT_EQ(tag_word, 0x306B4000u);
    EXPECT_EQ(set_up, 1u);
    EXPECT_EQ(std::vector<float>({Host(st->s0), Host(st->s1), Host(st->t1)}),
              std::vector<float>({0.0f, 0.5f, 0.5f}));
  });
  PlantFloats(&PulseTextureExtent, {0.5});
  // The counters sit on both sides of each turning point. Only 31 asks for picture 1, so the
  // second recorded upload is the one with the other addresses.
  for (const i32 counter : {0, 31, 32, 63, 64}) {
    LoadingScreenCounter = counter;
    DrawPulsingLoadingImage(counter == 31 ? 1 : 0);
    EXPECT_EQ(LoadingScreenCounter, counter + 1);
  }
  EXPECT_EQ(alphas, std::vector<i32>({64, 126, 128, 66, 64}));
  // Each upload's second address lies 0x4000 past its first, and picture 1 starts 0x4040 past
  // picture 0, which begins where the file was loaded.
  EXPECT_THAT(wide[1], FieldsAre(Ptr<u8>(0x1CA9B40), Ptr<u8>(0x1CADB40)));
  EXPECT_THAT(wide[0], FieldsAre(Ptr<u8>(0x1CA5B00), Ptr<u8>(0x1CA9B00)));
}

// The counter steps by 2 before it is used, so every expected position below belongs to the
// stepped value.
TEST_F(LoadingScreenTest, TheBandAndStripFollowTheVariantAndTheCaptionSlidesAndSwapsItsWeights) {
  LoadingScreenVariant = 0;
  LoadingScreenCounter = 0;
  DrawLoadingScreen(0);
  EXPECT_EQ(LoadingScreenCounter, 2);
  ASSERT_EQ(splashes.size(), 11u);
  // The band covers 640 pixels in two halves, each a 256 and a 64 pixel piece. The right half is
  // drawn first and its texture area is fixed; the variant moves only the left half, sprites 2 and
  // 3.
  EXPECT_EQ(splashes[0], (Splash{320, 376, 256, 32, kBand, 128, 0, 128, 256, 192}));
  EXPECT_EQ(splashes[1], (Splash{576, 376, 64, 32, kBand, 128, 128, 192, 192, 256}));
  EXPECT_EQ(splashes[2], (Splash{0, 376, 256, 32, kBand, 128, 0, 0, 256, 64}));
  EXPECT_EQ(splashes[3], (Splash{256, 376, 64, 32, kBand, 128, 0, 192, 64, 256}));
  EXPECT_EQ(splashes[4], (Splash{0, 364, 120, 12, kStrip, 128, 0, 0, 120, 48}));
  EXPECT_EQ(splashes[8], (Splash{480, 364, 32, 12, kStrip, 128, 0, 192, 32, 240}));
  // The caption's x is 640 less the stepped counter, here 640 - 2 = 638. It is drawn twice at the
  // same place with separate weights, and these need not add up to 128: here they are 127 and 2.
  EXPECT_EQ(splashes[9], (Splash{638, 380, 256, 24, kText, 127, 0, 0, 256, 96}));
  EXPECT_EQ(splashes[10], (Splash{638, 380, 256, 24, kText, 2, 0, 0, 256, 96}));
  // The band, strip and font, each with its palette, into the one area.
  std::vector<std::vector<i32>> areas;
  for (const auto& s : set_ups) {
    areas.push_back({std::get<1>(s), std::get<2>(s), static_cast<i32>(std::get<3>(s)),
                     std::get<6>(s), std::get<7>(s)});
  }
  // Since the images share one address, each must be uploaded and drawn before the next replaces
  // it. The 8-bit images take a 16 by 16 palette, the 4-bit font only 8 by 2 entries.
  EXPECT_EQ(areas, (std::vector<std::vector<i32>>{{0x3B40, 4, 0x13, 256, 128},
                                                  {0x3FC0, 1, 0, 16, 16},
                                                  {0x3B40, 4, 0x13, 256, 64},
                                                  {0x3FC0, 1, 0, 16, 16},
                                                  {0x3B40, 4, 0x14, 256, 64},
                                                  {0x3FC0, 1, 0, 8, 2}}));

  struct Case {
    i32 counter, variant, x, first, second;
  };
  // Counter 958 steps to 960 and starts over at x 640. 956 steps to 958, so x is 640 - 958 = -318.
  // -12 steps to -10, giving x 650, with the weights held at 128 and 0.
  for (const Case c :
       {Case{958, -1, 640, 128, 0}, Case{956, 1, -318, 0, 128}, Case{-12, 0, 650, 128, 0}}) {
    splashes.clear();
    LoadingScreenCounter = c.counter;
    LoadingScreenVariant = c.variant;
    DrawLoadingScreen(1);
    ASSERT_EQ(splashes.size(), 11u);
    // Variants -1 and 1 both pick the second picture, so the test is for nonzero and not for one
    // value.
    EXPECT_EQ(splashes[2].v0, c.variant != 0 ? 64.0f : 0.0f) << c.counter;
    EXPECT_EQ(splashes[3].u0, c.variant != 0 ? 64.0f : 0.0f) << c.counter;
    EXPECT_EQ(splashes[9], (Splash{c.x, 388, 256, 16, kText, c.first, 0, 96, 256, 160}))
        << c.counter;
    EXPECT_EQ(splashes[10].a, c.second) << c.counter;
  }
}

// The calls after the font's upload: where the path syncs fall around the caption.
std::vector<std::string> CaptionCalls(const std::vector<std::string>& names) {
  // The base of a reverse iterator points one past the element found, so the slice starts after
  // the last flush. With no flush in the list it would be the whole list.
  const auto flushes = std::find(names.rbegin(), names.rend(), "GsTexFlushSync");
  return {flushes.base(), names.end()};
}

// Design 0 syncs after each caption pass and once more at the end; design 1 syncs only at the end.
TEST_F(LoadingScreenTest, TheDesignsAndTheMenuTwinDifferOnlyInFillColoursCaptionAndSyncs) {
  DrawLoadingScreen(0);
  const std::vector<std::string> loading = StubCallNames();
  EXPECT_EQ(CaptionCalls(loading),
            std::vector<std::string>({"SetAlphaBlend", "DrawSplashSprite", "sceGsSyncPath",
                                      "SetAlphaBlend", "DrawSplashSprite", "sceGsSyncPath",
                                      "sceGsSyncPath"}));
  ForgetStubCalls();
  DrawLoadingScreen(1);
  EXPECT_EQ(CaptionCalls(StubCallNames()),
            std::vector<std::string>({"SetAlphaBlend", "DrawSplashSprite", "SetAlphaBlend",
                                      "DrawSplashSprite", "sceGsSyncPath"}));
  ForgetStubCalls();
  DrawMenuLoadingScreen();
  std::vector<std::string> menu = StubCallNames();
  // The menu screen clears where the loading screen fills, and leaves out the final sync. With the
  // name swapped and one sync added, the two call lists must match entry for entry.
  std::replace(menu.begin(), menu.end(), std::string("ClearScreenContext1"),
               std::string("FillScreen"));
  menu.push_back("sceGsSyncPath");
  EXPECT_EQ(menu, loading);
  EXPECT_EQ(splashes[0].a, 128);
}

TEST_F(LoadingScreenTest, TheSmallFontDrawsItsGlyphsAndSkipsWhatItLacks) {
  const Ptr<FlatColourWords> colour = New<FlatColourWords>();
  colour->a = 77;
  DrawLoadingText(10, 200, colour, NewString("A1 Ba.Io9Z:*"));
  EXPECT_EQ(splashes, std::vector<Splash>({
                          {10, 200, 12, 8, kText, 77, 0, 160, 12, 192},
                          {22, 200, 8, 8, kText, 77, 76, 192, 84, 224},
                          {30, 200, 12, 8, kText, 77, 12, 160, 24, 192},
                          {42, 200, 8, 8, kText, 77, 100, 160, 108, 192},
                          {46, 200, 12, 8, kText, 77, 180, 192, 192, 224},
                          {58, 200, 12, 8, kText, 77, 168, 192, 180, 224},
                          {70, 200, 12, 8, kText, 77, 48, 192, 60, 224},
                          {82, 200, 12, 8, kText, 77, 192, 192, 204, 224},
                          {94, 200, 12, 8, kText, 77, 0, 224, 12, 256},
                      }));
  splashes.clear();
  DrawLoadingText(10, 200, colour, NewString(""));
  DrawLoadingText(10, 200, colour, NewString("abc./"));
  EXPECT_TRUE(splashes.empty());
}

TEST_F(LoadingScreenTest, TheMissionCardFadesInRowByRow) {
  const Ptr<MissionInfoRecord> cards = New<MissionInfoRecord>(3);
  LoadingScreenTables = cards.As<void>();
  // Selects the last of the three records, so the text pointers below also prove that the table is
  // indexed by mission.
  MissionNumber = 2;
  std::vector<std::tuple<i32, i32, Ptr<char>, i32>> texts;
  // With text stubbed here, the splash list holds only the panels, and the alpha is read while the
  // call is running.
  Stub(DrawLoadingText, [&](i32 x, i32 y, Ptr<FlatColourWords> c, Ptr<char> text) {
    texts.emplace_back(x, y, text, c->a);
  });

  LoadingScreenCounter = 0;
  EXPECT_EQ(DrawMissionInfoLoadingScreen(2), 0);
  ASSERT_EQ(splashes.size(), 7u);
  EXPECT_EQ(splashes[5], (Splash{460, 340, 136, 60, kStrip, 8, 120, 0, 256, 240}));
  EXPECT_EQ(splashes[6], (Splash{596, 384, 44, 4, kStrip, 8, 0, 240, 44, 256}));
  // Two header texts, then a label, a separator and a value for each of seven rows, 28 pixels
  // apart from y 112 to 280.
  ASSERT_EQ(texts.size(), 2u + 3 * 7);
  const Ptr<MissionInfoRecord> card = cards + 2;
  EXPECT_EQ(texts[0], std::make_tuple(28, 64, Ptr<char>(MissionHeaderLabel), 0));
  EXPECT_EQ(texts[1], std::make_tuple(122, 64, Ptr<char>(card->header), 0));
  EXPECT_EQ(texts[2], std::make_tuple(32, 112, Ptr<char>(MissionRowLabel1), 0));
  EXPECT_EQ(texts[3], std::make_tuple(280, 112, Ptr<char>(MissionRowSeparator), 0));
  EXPECT_EQ(texts[22], std::make_tuple(300, 280, Ptr<char>(card->row7), 0));

  texts.clear();
  LoadingScreenCounter = 125;  // 127 after the step: 508 less each row's base
  EXPECT_EQ(DrawMissionInfoLoadingScreen(0), 0);
  std::vector<i32> alphas;
  // Starts at the header's value and steps by three, which lands on each row's value. The first
  // row's base is 384, so 508 - 384 = 124; the header is capped at 128 and later rows are held at
  // 0.
  for (i32 i = 1; i < 23; i += 3) alphas.push_back(std::get<3>(texts[i]));
  EXPECT_EQ(alphas, std::vector<i32>({128, 124, 0, 0, 0, 0, 0, 0}));

  // 318 steps to 320, the first counter seen to report the card as finished; 316 steps to 318 and
  // does not.
  LoadingScreenCounter = 318;
  EXPECT_EQ(DrawMissionInfoLoadingScreen(0), 1);
  LoadingScreenCounter = 316;
  EXPECT_EQ(DrawMissionInfoLoadingScreen(0), 0);
}

}  // namespace
}  // namespace lifted
