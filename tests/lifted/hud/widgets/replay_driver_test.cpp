// The replay's HUD driver: what it draws over the replay, and what it clears and counts down.
#include <string>

#include "lifted/flow/results/routines.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/records/profile.h"
#include "lifted/render/registers/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct Colour {
  i32 r, g, b, a;
  bool operator==(const Colour&) const = default;
};
Colour Read(Ptr<FlatColourWords> c) { return {c->r, c->g, c->b, c->a}; }

// Stubs what HudDrawReplay calls and records the arguments, so each test can set a few records,
// run the driver once and compare what it would have drawn. Pointer arguments are read inside the
// stub, or kept as bare addresses where only the identity matters.
class ReplayDriver : public GameTest {
 protected:
  ReplayDriver() {
    for (i32 i = 0; i < 2; ++i) {
      PlayerRecords[i]->spec->mission_entry = NewBytes(0x40).As<u8>();
      // Full status words make cleared bits visible: the tests expect 0xFFCC afterwards, which
      // means that bits 0, 1, 4 and 5 (0x33) were cleared and the others left alone.
      PlayerRecords[i]->status = 0xFFFF;
    }
    PlayerRecords[1]->spec->mission_entry.Load()[0x28] = 0xFF;
    PlayerProfiles[0]->hud_colour = 2;
    PlayerProfiles[1]->hud_colour = 5;
    // The two players get different palette rows, so a red of 11 or 55 in a recorded label tells
    // whose colour was looked up.
    HudColourTable[2]->r = 11, HudColourTable[5]->r = 55;
    Stub(HudReplay);
    Stub(HudUpdateStatRatios);
    Stub(HudUpdateAlertTimers);
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    Stub(HudSetTexture);
    Stub(HudSetAlpha);
    // The texture word is dropped here. The texel corners are truncated to integers, so they can
    // be compared exactly.
    Stub(HudDrawScaledSprite, [this](i32 x, i32 y, i32 w, i32 h, u64, Ptr<FlatColourWords> c,
                                     F32 s0, F32 t0, F32 s1, F32 t1) {
      sprites.push_back({x, y, w, h, Trunc(s0), Trunc(t0), Trunc(s1), Trunc(t1)});
      sprite_colours.push_back(Read(c));
    });
    // Text is recorded by address, not contents, so the expectations check which string was chosen
    // without planting any characters.
    Stub(DrawUiText, [this](i32 x, i32 y, Ptr<FlatColourWords> c, Ptr<char> text) {
      texts.push_back({x, y, Read(c), text.address});
    });
    Stub(DrawProjectedSprite, [this](Ptr<Vec4> at, Ptr<FlatColourWords> c, Ptr<char> label) {
      projected.push_back({at.address, c->r, label.address});
    });
    Stub(SetPixelTest);
    StubPending();
    // The mission countdown depends on this count: with 0 the driver leaves BattleTimer as it is.
    GameModeFlags->world_steps = 1;
  }

  struct Sprite {
    i32 x, y, w, h, s0, t0, s1, t1;
    bool operator==(const Sprite&) const = default;
  };
  struct Text {
    i32 x, y;
    Colour colour;
    u32 text;
    bool operator==(const Text&) const = default;
  };
  struct Projected {
    u32 at;
    i32 red;
    u32 label;
    bool operator==(const Projected&) const = default;
  };
  std::vector<Sprite> sprites;
  std::vector<Colour> sprite_colours;
  std::vector<Text> texts;
  std::vector<Projected> projected;
};

// Every pixel fails the alpha test and goes to the frame only; the depth test always passes. The
// HUD draws in the first context, so the setting goes to TEST_1.
TEST_F(ReplayDriver, SetsThePixelTestOfTheFirstContextBeforeThePanels) {
  // Stubbing the routine again gives the test a typed list of its arguments, which the plain stub
  // in the constructor doesn't keep.
  const auto& tests = Stub(SetPixelTest);
  HudDrawReplay();
  EXPECT_THAT(tests, ElementsAre(FieldsAre(1u, gs::AlphaTest::kNever, 0u, gs::AlphaFail::kFrameOnly,
                                           0u, 0u, 1u, gs::DepthTest::kAlways, 1)));
}

TEST_F(ReplayDriver, DrawsBothPanelsThenTheMarkersAndLabelsAndClearsBothPlayersEvents) {
  CurrentPlayer = 1;
  // This one flag gates the markers, texts and machine labels. The same element is also passed to
  // both panels, which are called even when it is clear.
  HudElementTable[1]->enabled = 1;
  GameModeFlags->mode = GameMode::kComputerDuel;
  const Calls<Ptr<HudElementRecord>, i32>& panels = Stub(HudReplay);

  HudDrawReplay();
  EXPECT_THAT(panels,
              ElementsAre(FieldsAre(&HudElementTable[1], 0), FieldsAre(&HudElementTable[1], 1)));
  // The order is part of the contract: the sprites lie between HudPacketBegin and HudPacketFlush,
  // with alpha and texture set before them, and the texts and projected labels come after the
  // flush.
  EXPECT_THAT(
      StubCallNames(),
      ElementsAre("SetPixelTest", "HudReplay", "HudReplay", "HudUpdateStatRatios",
                  "HudUpdateAlertTimers", "HudPacketBegin", "HudSetAlpha", "HudSetTexture",
                  "HudDrawScaledSprite", "HudDrawScaledSprite", "HudPacketFlush", "DrawUiText",
                  "DrawUiText", "DrawProjectedSprite", "DrawProjectedSprite"));
  EXPECT_EQ(HudSheetSelector, -1);
  EXPECT_EQ(HudRadarX, 408);
  EXPECT_EQ(HudRadarY, 376);
  EXPECT_THAT(sprites, ElementsAre(Sprite{96, 400, 12, 12, 144, 128, 192, 176},
                                   Sprite{352, 400, 12, 12, 48, 128, 96, 176}));
  EXPECT_THAT(sprite_colours, ElementsAre(Colour{170, 77, 118, 128}, Colour{50, 114, 201, 128}));
  // Each text sits 16 right of and 2 below its marker: 96 + 16 = 112 and 352 + 16 = 368, both at
  // 400 + 2 = 402.
  EXPECT_THAT(
      texts,
      ElementsAre(Text{112, 402, {208, 143, 24, 128}, Ptr<char>(ReplayMarkerLabelFirst).address},
                  Text{368, 402, {208, 143, 24, 128}, 0x4C9930}));
  // The labels are given the address of each machine's own position field. Machine 0 comes first
  // although CurrentPlayer is 1, and the computer duel picks the second machine's label.
  EXPECT_THAT(projected,
              ElementsAre(Projected{(&MachineObjects[0]->position).address, 11, 0x4C9940},
                          Projected{(&MachineObjects[1]->position).address, 55,
                                    Ptr<char>(ReplayMachineLabelComputer).address}));
  EXPECT_EQ(PlayerRecords[0]->status, 0xFFCC);
  EXPECT_EQ(PlayerRecords[1]->status, 0xFFCC);
}

// With element 1 disabled nothing is drawn beyond the panels, yet both status words still lose
// their bits. Enabling it afterwards also shows the label that a split versus game gives the
// second machine.
TEST_F(ReplayDriver, WithoutItsElementOnlyThePanelsTimersAndClearingRun) {
  CurrentPlayer = 0;
  GameModeFlags->mode = GameMode::kSplitVersus;
  HudDrawReplay();
  EXPECT_THAT(StubCallNames(), ElementsAre("SetPixelTest", "HudReplay", "HudReplay",
                                           "HudUpdateStatRatios", "HudUpdateAlertTimers"));
  EXPECT_EQ(PlayerRecords[0]->status, 0xFFCC);
  EXPECT_EQ(PlayerRecords[1]->status, 0xFFCC);

  HudElementTable[1]->enabled = 1;
  HudDrawReplay();
  // The last projected label belongs to machine 1, the one whose text depends on the game mode.
  EXPECT_EQ(projected.back().label, Ptr<char>(ReplayMachineLabelSecond).address);
}

// The element stays disabled throughout, so the countdown doesn't depend on the markers. A
// positive time loses one per call (500 to 499), while 0 and -1 stay put, so the timer can't run
// below zero or disturb a negative value.
TEST_F(ReplayDriver, CountsTheMissionTimeDownOnlyWhileTheWorldSteps) {
  struct Case {
    i32 left;
    i8 steps;
    i32 after;
  };
  for (const Case c :
       {Case{1, 1, 0}, Case{500, 1, 499}, Case{0, 1, 0}, Case{-1, 1, -1}, Case{500, 0, 500}}) {
    BattleTimer = c.left;
    GameModeFlags->world_steps = c.steps;
    HudDrawReplay();
    // The step count is widened to int because an i8 would be streamed as a character.
    EXPECT_EQ(BattleTimer, c.after) << c.left << " " << int{c.steps};
  }
}

}  // namespace
}  // namespace lifted
