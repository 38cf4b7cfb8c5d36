/*
 * Checks two versus HUD plates: one that pulses while a player's charged action is active, and one
 * that shows an amount or a mark in its place. The fixture stubs the packet, blend, texture, glyph
 * and text routines, and both drawing stubs append to one list, so glyphs and texts can be
 * compared in the order they were drawn. Each plate is drawn in two passes, first in grey with a
 * darkening blend and then in its colour with a glowing one.
 */
#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/machine/actions/records.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/tables.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// A glyph or a text as drawn: where, the colour's words, and the texel corner or the text.
struct Drawn {
  i32 x, y, w, h;
  std::vector<i32> colour;
  std::string what;
  friend bool operator==(const Drawn&, const Drawn&) = default;
};

class VersusPlatesTest : public GameTest {
 protected:
  // Distinct texture words make the chosen texture readable from the stub's argument: 0x3002 can
  // only be entry 2. The text drawer is a made-up address put in the table, so the routine's call
  // through entry 6 lands in the stub.
  VersusPlatesTest() {
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    for (i32 i = 0; i < 6; ++i) HudTextureWords[i] = 0x3000 + i;
    PlantString(ExtensionAmountFormat, "x%d");
    HudTextDrawerTable[6] = amount_drawer;
    CurrentPlayer = 1;
    for (const Ptr<HudElementRecord> element : {bl, extension}) {
      element->enabled = 1;
      element->values[1] = 21;
      element->values[2] = 31;
    }
  }

  // The amount comes from item 4 of the current player's weapon items.
  Ptr<WeaponItem> ExtensionPart() const { return PlayerRecords[1]->spec->weapon_items[4]; }
  static std::vector<i32> Words(Ptr<FlatColourWords> c) { return {c->r, c->g, c->b, c->a}; }

  const Ptr<HudElementRecord> bl = HudElementTable[19], extension = HudElementTable[20];
  const HudTextDrawer amount_drawer{0xF4000};
  std::vector<Drawn> drawn;
  const Calls<u64, i32, i32, i32, u64>& alphas = Stub(HudSetAlpha);
  const Calls<u64>& textures = Stub(HudSetTexture);
  const Calls<i32, i32, i32, i32, u64, Ptr<FlatColourWords>, F32, F32>& glyphs = Stub(
      HudDrawGlyph, [this](i32 x, i32 y, i32 w, i32 h, u64, Ptr<FlatColourWords> c, F32 u, F32 v) {
        // The texel corner is kept as text so that glyphs and amounts fit one type; std::to_string
        // writes six decimals, hence "0.000000,138.000000" in the tests.
        drawn.push_back({x, y, w, h, Words(c),
                         std::to_string(HostFloat(u)) + "," + std::to_string(HostFloat(v))});
      });
  const Calls<Ptr<FlatColourWords>, Ptr<HudTextPosition>, Ptr<char>>& texts =
      Stub(amount_drawer, [this](Ptr<FlatColourWords> c, Ptr<HudTextPosition> at, Ptr<char> t) {
        // A text has no size of its own here, so width and height are recorded as 0.
        drawn.push_back({at->x, at->y, 0, 0, Words(c), HostString(t)});
      });
};

TEST_F(VersusPlatesTest, DisabledPlatesDrawNothingAndKeepTheirColour) {
  bl->enabled = 0;
  extension->enabled = 0;
  HudVsBl(bl);
  HudVsExtension(extension);
  EXPECT_TRUE(stub_calls().empty());
  EXPECT_EQ(bl->values[1], 21);
  // The fixture leaves the extension's red word unset, so 0 means that neither the bright 255 nor
  // the dim 80 was written.
  EXPECT_EQ(extension->values[0], 0);
}

TEST_F(VersusPlatesTest, TheBlPlatePulsesWhileTheChargedActionIsActive) {
  SineTable[1024] = 1.0f;   // frame 16
  SineTable[3072] = -1.0f;  // frame 48
  SineTable[0] = 0.0f;
  const Ptr<ActionStateRecord> action = PlayerRecords[1]->charged_action.As<ActionStateRecord>();
  struct Case {
    i16 state;
    u32 frame;
    std::vector<i32> colour;
  };
  // The active alpha is 64 + 64 * sine of entry frame * 64. Frame 64 gives 4096, which wraps to
  // entry 0 and so to the middle value 64. The other states use frame 16, the pulse's peak, to
  // show that they stay at 80 whatever the frame.
  const Case cases[] = {
      {kActionActive, 16, {255, 70, 60, 128}},
      {kActionActive, 48, {255, 70, 60, 0}},
      {kActionActive, 64, {255, 70, 60, 64}},
      {2, 16, {80, 80, 80, 80}},
      {4, 16, {80, 80, 80, 80}},
      {-3, 16, {80, 80, 80, 80}},
  };
  for (const Case& c : cases) {
    action->state = c.state;
    BattleFrameCounter = c.frame;
    drawn.clear();
    // This empties the log that StubCallNames reads, but the typed lists such as alphas keep
    // growing, which is why they are checked once after the loop. The drawn list is the fixture's
    // own and has to be cleared separately.
    ForgetStubCalls();
    HudVsBl(bl);
    EXPECT_THAT(StubCallNames(),
                ElementsAre("HudPacketBegin", "HudSetAlpha", "HudSetTexture", "HudDrawGlyph",
                            "HudSetAlpha", "HudDrawGlyph", "HudPacketFlush"));
    // The grey pass borrows only the alpha of the coloured one, so both fade together.
    std::vector<i32> grey{128, 128, 128, c.colour[3]};
    EXPECT_THAT(drawn, ElementsAre(Drawn{270, 406, 88, 10, grey, "0.000000,138.000000"},
                                   Drawn{270, 406, 88, 10, c.colour, "0.000000,138.000000"}))
        << c.state << " " << c.frame;
  }
  // Every call darkens, then glows, with HUD texture 2.
  ASSERT_EQ(alphas.size(), 2 * std::size(cases));
  // The calls come in pairs, the darkening blend at even places and the glowing one at odd places.
  for (size_t i = 0; i < alphas.size(); i += 2) {
    EXPECT_EQ(alphas[i], std::tuple(2u, 0, 0, 1, 0u));
    EXPECT_EQ(alphas[i + 1], std::tuple(0u, 2, 0, 1, 0u));
  }
  EXPECT_THAT(textures, testing::Each(std::tuple(0x3002u)));
}

TEST_F(VersusPlatesTest, TheExtensionShowsItsAmountOrTheNoAmountMark) {
  // A full load above zero selects the amount even when nothing is left, so the text is "x0" and
  // not the mark.
  ExtensionPart()->full_load = 30;
  ExtensionPart()->ammunition = 0;
  extension->flag = 1;
  HudVsExtension(extension);
  // The flag sets red and alpha, 255 and 128 when on and 80 and 80 when off; green and blue stay
  // as the element holds them.
  const std::vector<i32> grey{128, 128, 128, 128}, bright{255, 21, 31, 128};
  EXPECT_THAT(drawn, ElementsAre(Drawn{270, 423, 68, 10, grey, "0.000000,128.000000"},
                                 Drawn{336, 422, 0, 0, grey, "x0"},
                                 Drawn{270, 423, 68, 10, bright, "0.000000,128.000000"},
                                 Drawn{336, 422, 0, 0, bright, "x0"}));

  // The reverse case: with a full load of 0 the mark is drawn although 5 rounds remain, so the
  // ammunition does not decide.
  ExtensionPart()->full_load = 0;
  ExtensionPart()->ammunition = 5;
  extension->flag = 0;
  drawn.clear();
  ForgetStubCalls();
  HudVsExtension(extension);
  const std::vector<i32> dim_grey{128, 128, 128, 80}, dim{80, 21, 31, 80};
  EXPECT_THAT(drawn, ElementsAre(Drawn{270, 423, 68, 10, dim_grey, "0.000000,128.000000"},
                                 Drawn{180, 422, 20, 10, dim_grey, "212.000000,200.000000"},
                                 Drawn{270, 423, 68, 10, dim, "0.000000,128.000000"},
                                 Drawn{180, 422, 20, 10, dim, "212.000000,200.000000"}));
  // Plate and mark go out in separate packets. The second packet of a pass sets no blend, and the
  // texture is set only once, so the order of the packets matters.
  EXPECT_THAT(StubCallNames(),
              ElementsAre("HudPacketBegin", "HudSetAlpha", "HudSetTexture", "HudDrawGlyph",
                          "HudPacketFlush", "HudPacketBegin", "HudDrawGlyph", "HudPacketFlush",
                          "HudPacketBegin", "HudSetAlpha", "HudDrawGlyph", "HudPacketFlush",
                          "HudPacketBegin", "HudDrawGlyph", "HudPacketFlush"));
}

}  // namespace
}  // namespace lifted
