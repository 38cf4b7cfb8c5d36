// The versus timer: how it counts the battle down, the block it draws and the two shares.
#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct Glyph {
  i32 x, y, w, h;
  float u, v;
  friend bool operator==(const Glyph&, const Glyph&) = default;
};
struct Text {
  // The drawer's address is kept so that a clock text can be told from a share text.
  u32 routine;
  i32 x, y;
  std::string text;
  friend bool operator==(const Text&, const Text&) = default;
};

// Runs the real timer routine against stubbed drawing. Each run yields four texts: seconds,
// minutes, then the two players' shares. Glyphs and texts go to separate lists, so their order
// relative to each other is not recorded.
class VersusTimerTest : public GameTest {
 protected:
  VersusTimerTest() {
    // The two percent formats differ by the word "full", so the recorded text shows which one the
    // routine picked.
    PlantString(TimerFieldFormat, "%02d");
    PlantString(PercentFormat, "%d.%d");
    PlantString(PercentFullFormat, "full %d.%d");
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    Stub(SetAlphaBlend);
    for (i32 i = 0; i < 6; ++i) HudTextureWords[i] = 0x1000 + i;
    HudTextDrawerTable[1] = clock_routine;
    HudTextDrawerTable[2] = share_routine;
    // Each player needs a block of at least 0x29 bytes, since the panel style is the byte at 0x28.
    for (i32 p = 0; p < 2; ++p) PlayerRecords[p]->spec->mission_entry = NewBytes(0x40).As<u8>();
    element->enabled = 1;
    for (const HudTextDrawer routine : {clock_routine, share_routine}) {
      // The drawer is captured by value because the loop variable is gone by the time the stub
      // runs.
      Stub(routine,
           [this, routine](Ptr<FlatColourWords> c, Ptr<HudTextPosition> at, Ptr<char> text) {
             EXPECT_EQ(c.address, Ptr<i32>(element->values).address);
             texts.push_back({routine.pc, at->x, at->y, HostString(text)});
           });
    }
  }

  const Ptr<HudElementRecord> element = HudElementTable[7];
  const HudTextDrawer clock_routine{0xF3000}, share_routine{0xF3100};
  std::vector<Glyph> glyphs;
  std::vector<Text> texts;
  const Calls<u64>& textures = Stub(HudSetTexture);
  const Calls<i32, i32, i32, i32, u64, Ptr<FlatColourWords>, F32, F32>& glyph_calls = Stub(
      HudDrawGlyph, [this](i32 x, i32 y, i32 w, i32 h, u64, Ptr<FlatColourWords> c, F32 u, F32 v) {
        EXPECT_EQ(c.address, Ptr<i32>(element->values).address);
        glyphs.push_back({x, y, w, h, HostFloat(u), HostFloat(v)});
      });
};

TEST_F(VersusTimerTest, ItShowsTheTimeBeforeTakingAFrameOff) {
  struct Case {
    i32 left;
    std::string minutes, seconds;
    i32 after;
  };
  // At 60 frames a second, 7200 is two minutes, and 3599 / 60 drops its fraction to give 59. Zero
  // and below show 00:00 and are not counted down further, so the timer cannot run on below its
  // last value.
  for (const Case& c :
       {Case{7200, "02", "00", 7199}, Case{3599, "00", "59", 3598}, Case{59, "00", "00", 58},
        Case{0, "00", "00", 0}, Case{-1, "00", "00", -1}}) {
    texts.clear();
    BattleTimer = c.left;
    HudVsTimer(element);
    EXPECT_EQ(BattleTimer, c.after) << c.left;
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], (Text{0xF3000, 324, 16, c.seconds})) << c.left;
    EXPECT_EQ(texts[1], (Text{0xF3000, 262, 16, c.minutes})) << c.left;
  }
  EXPECT_THAT((std::vector<i32>{element->values[0], element->values[1], element->values[2],
                                element->values[3]}),
              ElementsAre(208, 143, 24, 128));

  // Off, it neither draws nor counts.
  ForgetStubCalls();
  // The red word is changed from 208 to 5 so that a routine that still loaded its colour would be
  // noticed.
  element->enabled = 0;
  element->values[0] = 5;
  BattleTimer = 50;
  HudVsTimer(element);
  EXPECT_TRUE(stub_calls().empty());
  EXPECT_EQ(BattleTimer, 50);
  EXPECT_EQ(element->values[0], 5);
}

TEST_F(VersusTimerTest, TheFrameIsDrawnTwiceAndEachPanelTakesItsPlayersStyle) {
  // Only one player's byte is set, so the two panels must come out in different styles.
  PlayerRecords[0]->spec->mission_entry.Load()[0x28] = 1;  // player 1 keeps the plain style
  HudVsTimer(element);
  const std::vector<Glyph> frame = {{240, 25, 12, 8, 232, 238}, {195, 39, 56, 8, 156, 228},
                                    {243, 39, 8, 8, 8, 248},    {428, 25, 12, 8, 232, 238},
                                    {389, 39, 56, 8, 156, 228}, {437, 39, 8, 8, 16, 248}};
  // The order is two single glyphs, the six frame glyphs twice, then two for each panel: 2 + 12 +
  // 4 = 18 in all.
  std::vector<Glyph> expected = {{318, 16, 4, 20, 252, 236}, {280, 39, 80, 8, 80, 248}};
  expected.insert(expected.end(), frame.begin(), frame.end());
  expected.insert(expected.end(), frame.begin(), frame.end());
  // The panels differ in their small glyph, 28 by 12 on the left against 20 by 8 on the right.
  expected.insert(expected.end(), {{252, 34, 28, 12, 136, 112},
                                   {196, 16, 60, 20, 4, 52},
                                   {360, 38, 20, 8, 236, 52},
                                   {384, 16, 60, 20, 128, 84}});
  EXPECT_EQ(glyphs, expected);
  EXPECT_THAT(textures, ElementsAre(0x1000u, 0x1001u));
}

TEST_F(VersusTimerTest, EachPlayersShareOfTheScore) {
  struct Case {
    std::vector<double> ratios;
    double offset;
    std::string first, second;
  };
  // The first three ratios belong to one player and the last three to the other: 3 against 1 gives
  // 75.0 and 25.0. A total of zero gives both players 100.0 in the full format. Tenths are cut,
  // not rounded, so 99.99 prints as 99.9.
  for (const Case& c : {Case{{1, 1, 1, 0.5, 0.25, 0.25}, 0, "75.0", "25.0"},
                        Case{{0, 0, 0, 0, 0, 0}, 0, "full 100.0", "full 100.0"},
                        Case{{99.99, 0, 0, 0.01, 0, 0}, 0, "99.9", "0.0"},
                        Case{{1, 0, 0, 1, 0, 0}, 0.25, "50.2", "50.2"}}) {
    texts.clear();
    PlantFloats(&StatRatios, c.ratios);
    // The offset is added in percentage points: 50 + 0.25 = 50.25, which is cut to 50.2.
    PlantFloats(&VsShareOffset, {c.offset});
    HudVsTimer(element);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[2], (Text{0xF3100, 200, 20, c.first}));
    EXPECT_EQ(texts[3], (Text{0xF3100, 388, 20, c.second}));
  }
}

}  // namespace
}  // namespace lifted
