// "TIMER": the time it shows, how it counts the mission time down, and the sprites it sends.
#include <bit>

#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/profile.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

using gs::Reg;

// Runs the timer with its text calls stubbed and its sprite packets decoded, so the tests can
// check numbers, positions and register writes separately.
class HudTimerWidget : public GameTest {
 protected:
  HudTimerWidget() {
    Packet2dBuffers[0] = buffers[0], Packet2dBuffers[1] = buffers[1];
    // Decoded during the call, so the record holds what the packet contained when it was sent,
    // even if the buffer is written again.
    Stub(KickGifScratchpadPacket, [this](Ptr<void> packet, i32 quadwords) {
      sent.push_back(DecodeGif(packet, static_cast<u32>(quadwords)));
    });
    Stub(SetAlphaBlend);
    // Takes one number per call and writes no text, so the tests compare the numbers passed in,
    // not a formatted string.
    Stub(FormatString, [this](Ptr<char>, Ptr<char> format, VarArgs values) {
      EXPECT_EQ(format.address, 0x4D9440u);
      formatted.push_back(values.Next<i32>());
      return 0;
    });
    Stub(HudDrawText26x20,
         [this](Ptr<FlatColourWords> colour, Ptr<HudTextPosition> position, Ptr<char>) {
           texts.push_back({colour.address, position->x, position->y});
         });
    // The table holds the address of the stubbed drawer, so a call made through entry 1 arrives at
    // the stub above.
    HudTextDrawerTable[1] = HudTextDrawer(HudDrawText26x20.pc);
    HudTextureWords[1] = 0x2222;
    // Colour 1 selects HudColourTable[1]. Its first word, 99, is what the first test later expects
    // to find in the element's own values.
    PlayerProfiles[0]->hud_colour = 1;
    HudColourTable[1].As<u32>()[0] = 99;
    element->enabled = 1;
    GameModeFlags->world_steps = 1;
  }

  struct Text {
    u32 colour;
    i32 x, y;
    friend bool operator==(const Text&, const Text&) = default;
  };
  std::vector<std::vector<DecodedWrite>> sent;
  std::vector<i32> formatted;
  std::vector<Text> texts;
  const Ptr<u8> buffers[2] = {NewBytes(1024).As<u8>(), NewBytes(1024).As<u8>()};
  const Ptr<HudElementRecord> element = HudElementTable[7];
};

TEST_F(HudTimerWidget, ItShowsTheTimeBeforeTakingAFrameOffWhileTheWorldSteps) {
  struct Case {
    i32 left;
    u8 steps;
    i32 minutes, seconds, after;
  };
  // Sixty frames make a second: 7199 / 60 is 119 seconds, shown as 1:59. There is no hours field,
  // so 216000 frames read 60:00. Zero and negative times show 0:00 and are not decremented, and
  // with world_steps at 0 the time is shown but kept.
  for (const Case c :
       {Case{7199, 1, 1, 59, 7198}, Case{216000, 1, 60, 0, 215999}, Case{1, 1, 0, 0, 0},
        Case{0, 1, 0, 0, 0}, Case{-5, 1, 0, 0, -5}, Case{100, 0, 0, 1, 100}}) {
    formatted.clear();
    BattleTimer = c.left;
    GameModeFlags->world_steps = c.steps;
    HudTimer(element);
    EXPECT_THAT(formatted, ElementsAre(c.seconds, c.minutes)) << c.left;
    EXPECT_EQ(BattleTimer, c.after) << c.left;
  }
  // The colour passed to the text drawer is the address of the element's values, not of the colour
  // table entry. Seconds are drawn first, at 324, then minutes at 262.
  const u32 colour = Ptr<i32>(element->values).address;
  EXPECT_EQ(texts[0], (Text{colour, 324, 40}));
  EXPECT_EQ(texts[1], (Text{colour, 262, 40}));
  EXPECT_EQ(element->values[0], 99);

  // Off, it neither draws nor counts.
  sent.clear();
  element->enabled = 0;
  BattleTimer = 50;
  HudTimer(element);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(BattleTimer, 50);
}

TEST_F(HudTimerWidget, ThePlainStyleSetsItsSheetBeforeTheSideSprites) {
  struct Case {
    i32 style;
    std::vector<u64> textures;
    u32 third_x, fourth_width;
  };
  // Style 1 writes no texture register. Style 0 writes HudTextureWords[1] once, starts the third
  // sprite 8 pixels further right and makes the fourth 8 narrower.
  for (const Case& c : {Case{1, {}, 252, 28}, Case{0, {0x2222}, 260, 20}}) {
    sent.clear();
    HudSheetSelector = c.style;
    HudTimer(element);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ValuesOf(Reg::kTex0_1, sent[0]), c.textures);
    // Two corners per sprite, so eight mean four sprites. The low 16 bits hold x and the next 16
    // hold y, in sixteenths of a pixel, offset by 0x6C00 and 0x7900.
    const std::vector<u64> corners = ValuesOf(Reg::kXyzf2, sent[0]);
    ASSERT_EQ(corners.size(), 8u);
    EXPECT_EQ(corners[0] & 0xFFFF, 0x6C00u + 318 * 16);
    EXPECT_EQ(corners[1] >> 16 & 0xFFFF, 0x7900u + (20 + 10) * 16);
    EXPECT_EQ(corners[3] & 0xFFFF, 0x6C00u + 360 * 16);  // the underline's right end
    EXPECT_EQ(corners[4] & 0xFFFF, 0x6C00u + c.third_x * 16);
    EXPECT_EQ((corners[7] & 0xFFFF) - (corners[6] & 0xFFFF), c.fourth_width * 16);
    if (!c.textures.empty()) EXPECT_EQ(sent[0][0], Writes(Reg::kPrim, 0x56));  // no sheet first
  }
}

}  // namespace
}  // namespace lifted
