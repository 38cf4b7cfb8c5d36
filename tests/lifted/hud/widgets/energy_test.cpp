// The gauge fill and the "ENERGY" widget: the packets they send and the low-energy alarm.
#include <bit>

#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

using gs::Reg;

// Runs the HUD gauge drawers against a stubbed kick and checks the GIF packets they build. The
// base fixture supplies two packet buffers and decodes each kicked packet into a shared list,
// which the tests index by packet and then by register write. The derived fixture adds a player,
// colours and an element, so that one HudEnergy call yields the frame and its bars as separate
// packets. The alarm level outlives each call, so the steps of the alarm test depend on their
// order.
constexpr u64 kSheet1 = 0x1111, kSheet3 = 0x3333;

// The z here is a sixteenth of the one in a FlatVertexPair: 0xFFFD0 in the pair reaches the
// register as 0xFFFD.
u64 Xyzf(u32 x, u32 y, u32 z, u32 f) { return gs::Xyzf{x, y, z, f}.Encode(); }

// Divides through F32 instead of host float, so that the expected coordinates cannot differ in a
// last bit from host rounding.
float Quotient(float a, float b) {
  const F32 q = F32::FromBits(std::bit_cast<u32>(a)) / F32::FromBits(std::bit_cast<u32>(b));
  return std::bit_cast<float>(q.bits);
}

class HudGauges : public GameTest {
 protected:
  HudGauges() {
    Packet2dBuffers[0] = buffers[0], Packet2dBuffers[1] = buffers[1];
    // Decoding happens at the kick itself, so later writes into the two buffers cannot change what
    // a test reads back.
    Stub(KickGifScratchpadPacket, [this](Ptr<void> packet, i32 quadwords) {
      sent.push_back(DecodeGif(packet, static_cast<u32>(quadwords)));
    });
    PlantFloats(&GaugeTextureS0, {0.25, 0.5, 0.75});
    HudTextureWords[0] = kSheet1, HudTextureWords[2] = kSheet3;
  }

  // The corners of one packet's sprites, in order.
  static std::vector<u64> Corners(const std::vector<DecodedWrite>& writes) {
    return ValuesOf(Reg::kXyzf2, writes);
  }

  std::vector<std::vector<DecodedWrite>> sent;
  const Ptr<u8> buffers[2] = {NewBytes(2048).As<u8>(), NewBytes(2048).As<u8>()};
};

// The second corner becomes first + trunc((second - first) * fraction). From 0x9000 to 0x8F00 at
// 0.3 that is -256 * 0.3 = -76.8, cut to -76, hence 0x8FB4; rounding down would give 0x8FB3. The
// fraction is not clamped: 1.5 of 0xA00 is 0xF00, past the old corner.
TEST_F(HudGauges, AGaugeIsShortenedTowardItsFirstCornerAndTruncatedTowardZero) {
  struct Case {
    i32 along;
    i32 first, second;
    float fraction;
    i32 shortened;
  };
  for (const Case c : {Case{0, 0x9000, 0x9A00, 0.5f, 0x9500}, Case{0, 0x9000, 0x8F00, 0.3f, 0x8FB4},
                       Case{2, 0x9000, 0x9A00, 0.0f, 0x9000}, Case{0, 0x9000, 0x9A00, 1.5f, 0x9F00},
                       Case{1, 0x9000, 0x9A00, 0.5f, 0x9500}}) {
    sent.clear();
    const Ptr<FlatVertexPair> bar = New<FlatVertexPair>();
    const Ptr<FlatColourWords> colour = New<FlatColourWords>();
    // Only 1 shortens y; the case with 2 expects x to be shortened, just as with 0.
    if (c.along == 1) {
      bar->first->Set(0x7000, c.first, 1, 2);
      bar->second->Set(0x7100, c.second, 1, 2);
    } else {
      bar->first->Set(c.first, 0x7000, 1, 2);
      bar->second->Set(c.second, 0x7100, 1, 2);
    }
    HudDrawGaugeFill(colour, bar, c.along, F32::FromBits(std::bit_cast<u32>(c.fraction)));
    const i32 expected_x = c.along == 1 ? 0x7100 : c.shortened;
    const i32 expected_y = c.along == 1 ? c.shortened : 0x7100;
    EXPECT_EQ(bar->second->x, expected_x) << c.fraction;
    EXPECT_EQ(bar->second->y, expected_y) << c.fraction;
    // The vertices went in with z 1 and w 2, so the fill writes its own depth and a zero w into
    // the caller's pair.
    EXPECT_EQ(bar->first->z, 0xFFFD0);
    EXPECT_EQ(bar->second->w, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][2], Writes(Reg::kTex0_1, kSheet1));
    // 0x16 is the sprite type, 6, plus the texture bit 0x10; the threshold sprite's 0x56 adds the
    // blend bit 0x40.
    EXPECT_EQ(sent[0][4], Writes(Reg::kPrim, 0x16));  // unblended
    EXPECT_EQ(sent[0][5], Writes(Reg::kSt, gs::St{0.25f, 0.5f}));
    EXPECT_EQ(sent[0][8], Writes(Reg::kSt, gs::St{1.0f, 0.75f}));
    EXPECT_EQ(Corners(sent[0])[1] & 0xFFFF, static_cast<u32>(expected_x));
  }
}

TEST_F(HudGauges, AThresholdSpriteShowsOnlyTexelsThatReachTheReference) {
  const auto& blends = Stub(SetAlphaBlend);
  const auto& tests = Stub(SetPixelTest);
  HudTextureWords[5] = 0x5555;
  const Ptr<FlatVertexPair> corners = New<FlatVertexPair>();
  corners->first->Set(0x7000, 0x7000, 1, 2);
  corners->second->Set(0x7100, 0x7200, 1, 2);
  const Ptr<TexCoordPair> st = New<TexCoordPair>();
  st->s1 = 0.5f, st->t1 = 0.25f;
  HudDrawThresholdSprite(New<FlatColourWords>(), corners, st, 200);

  using enum gs::BlendColour;
  // The GS computes (source - destination) * fixed / 128 + destination, so a factor of 128 leaves
  // the source alone: texels that pass replace the screen.
  EXPECT_THAT(blends, ElementsAre(FieldsAre(kSource, kDestination, gs::BlendFactor::kFixed,
                                            kDestination, 128, 1)));
  EXPECT_THAT(
      tests, ElementsAre(FieldsAre(1, gs::AlphaTest::kGreaterEqual, 200, gs::AlphaFail::kKeep, 0, 0,
                                   1, gs::DepthTest::kAlways, 1)));
  std::vector<u32> returns;
  for (const StubCall& call : stub_calls()) returns.push_back(call.return_address);
  // The addresses pin each call site and the order: both state calls must come before the kick
  // that depends on them.
  EXPECT_THAT(returns, ElementsAre(0x1156F4, 0x115720, 0x115BB8));  // the last is the drawer's kick
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][2], Writes(Reg::kTex0_1, 0x5555));
  EXPECT_EQ(sent[0][4], Writes(Reg::kPrim, 0x56));
  EXPECT_THAT(Corners(sent[0]),
              ElementsAre(Xyzf(0x7000, 0x7000, 0xFFFD, 0), Xyzf(0x7100, 0x7200, 0xFFFD, 0)));
  EXPECT_EQ(sent[0][8], Writes(Reg::kSt, gs::St{0.5f, 0.25f}));
}

TEST_F(HudGauges, TheRadarFrameIsACellAndItsMirrorImageBesideIt) {
  const auto& blends = Stub(SetAlphaBlend);
  Stub(SetPixelTest);
  HudTextureWords[4] = 0x4444;
  PlantFloats(&RadarFrameT1, {0.5});
  const Ptr<HudOrigin> origin = New<HudOrigin>();
  origin->x = 0x9000, origin->y = 0x7A00;
  HudDrawRadarFrame(New<FlatColourWords>(), origin, 2);

  using enum gs::BlendColour;
  EXPECT_THAT(blends, ElementsAre(FieldsAre(kSource, kZero, gs::BlendFactor::kSourceAlpha,
                                            kDestination, 0, 1)));
  std::vector<u32> returns;
  for (const StubCall& call : stub_calls()) returns.push_back(call.return_address);
  EXPECT_THAT(returns, ElementsAre(0x1157C4, 0x1157F4, 0x115BB8, 0x115BB8));
  ASSERT_EQ(sent.size(), 2u);
  const u64 first_st = gs::St{Quotient(88, 255), 0.0f}.Encode();
  const u64 second_st = gs::St{Quotient(131, 255), 0.5f}.Encode();
  for (const auto& writes : sent) {
    EXPECT_EQ(writes[2], Writes(Reg::kTex0_1, 0x4444));
    EXPECT_THAT(ValuesOf(Reg::kSt, writes), ElementsAre(first_st, second_st));
  }
  EXPECT_THAT(Corners(sent[0]),
              ElementsAre(Xyzf(0x9000, 0x7A00, 0xFFFE, 0), Xyzf(0x92C0, 0x7CC0, 0xFFFE, 0)));
  // The mirror starts two cells out, at 0x9000 + 2 * 0x2C0 = 0x9580, and ends on the shared edge
  // 0x92C0. Running right to left with unchanged texture coordinates is what flips it.
  EXPECT_THAT(Corners(sent[1]),
              ElementsAre(Xyzf(0x9580, 0x7A00, 0xFFFE, 0), Xyzf(0x92C0, 0x7CC0, 0xFFFE, 0)));
}

class HudEnergyWidget : public HudGauges {
 protected:
  HudEnergyWidget() {
    Stub(SetAlphaBlend);
    PlayerRecords[0]->spec->starting_energy = 1000;
    PlayerRecords[0]->spec->energy_threshold = 250;
    PlayerRecords[0]->energy = 500;
    PlayerProfiles[0]->hud_colour = 2;
    const u32 hud[4] = {10, 20, 30, 0x80};
    for (i32 i = 0; i < 4; ++i) HudColourTable[2].As<u32>()[i] = hud[i];
    HudWarningColour->Set({0x80, 0, 0}, 0x40);
    element->enabled = 1, element->x = 20, element->y = 200;
    HudSheetSelector = 1;
  }

  const Ptr<HudElementRecord> element = HudElementTable[3];
  const Calls<i32, i32>& sounds = Stub(PlaySoundEffect);
  static constexpr gs::Rgbaq kElementColour{10, 20, 30, 0x80, 1.0f};
  static constexpr gs::Rgbaq kWarning{0x80, 0, 0, 0x40, 1.0f};
  // Units are sixteenths. An x counts pixels, so it is multiplied by 16; a y counts frame rows,
  // two to a field line, so by 8. The bar is 0x6D00 - 0x6C40 = 0xC0 units wide, 12 pixels.
  static constexpr u32 kBarLeft = 20 * 16 + 0x6C40, kBarRight = 20 * 16 + 0x6D00;
  static constexpr u32 kBarBottom = 200 * 8 + 0x82E0;  // 150 lines below the top
};

TEST_F(HudEnergyWidget, TheFrameGoesInOnePacketAndTheBarsAfterItInTheirColours) {
  HudEnergy(element);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_THAT(ValuesOf(Reg::kTex0_1, sent[0]), ElementsAre(kSheet1));
  EXPECT_THAT(ValuesOf(Reg::kAlpha_1, sent[0]), ElementsAre(0x44));
  const std::vector<u64> frame = Corners(sent[0]);
  ASSERT_EQ(frame.size(), 2u * 11);
  EXPECT_EQ(frame[0], Xyzf(0x6D00, 0x7C20, 0xFFFFF, 1));  // y 100
  EXPECT_EQ(frame[1], Xyzf(0x6E80, 0x7E00, 0xFFFFF, 1));  // 24 x 60
  EXPECT_EQ(frame[21], Xyzf(0x6D00 + 28 * 16, 0x7900 + (198 + 18) * 16, 0xFFFFF, 1));
  const std::vector<u64> st = ValuesOf(Reg::kSt, sent[0]);
  EXPECT_EQ(st[0], (gs::St{Quotient(176, 255), 0.0f}.Encode()));
  EXPECT_EQ(st[1], (gs::St{Quotient(200, 255), Quotient(60, 255)}.Encode()));
  EXPECT_EQ(ValuesOf(Reg::kRgbaq, sent[0])[1], gs::Rgbaq(kElementColour).Encode());
  EXPECT_EQ(element->values[2], 30);  // the player's colour, copied into the element

  // The energy, 500 of 1000, rises 1200 units from the bottom; the warning zone is a quarter.
  EXPECT_THAT(Corners(sent[1]), ElementsAre(Xyzf(kBarLeft, kBarBottom, 0xFFFD, 0),
                                            Xyzf(kBarRight, kBarBottom - 1200, 0xFFFD, 0)));
  EXPECT_EQ(ValuesOf(Reg::kRgbaq, sent[1])[0], gs::Rgbaq(kElementColour).Encode());
  // A full bar is 150 lines or 2400 units, so 250 of 1000 gives 600. The zone shares the bar's
  // foot and is sent after it, which lets it cover the lower part.
  EXPECT_THAT(Corners(sent[2]), ElementsAre(Xyzf(kBarLeft, kBarBottom, 0xFFFD, 0),
                                            Xyzf(kBarRight, kBarBottom - 600, 0xFFFD, 0)));
  EXPECT_EQ(ValuesOf(Reg::kRgbaq, sent[2])[0], gs::Rgbaq(kWarning).Encode());
  EXPECT_EQ(EnergyAlarmLevels[0], 500);
  EXPECT_TRUE(sounds.empty());

  // The other style's frame is on the third sheet.
  sent.clear();
  HudSheetSelector = 0;
  HudEnergy(element);
  EXPECT_THAT(ValuesOf(Reg::kTex0_1, sent[0]), ElementsAre(kSheet3));
  const std::vector<u64> plain = Corners(sent[0]);
  ASSERT_EQ(plain.size(), 2u * 6);
  EXPECT_EQ(plain[11], Xyzf(0x6D00 + 24 * 16, 0x7900 + (202 + 14) * 16, 0xFFFFF, 1));
}

// Low energy leaves one bar in the warning colour, so two packets go out instead of three. Status
// bit 0x0004 forces this even at 1000 of 1000, where the bar has its full 2400 units.
TEST_F(HudEnergyWidget, WhenAllEnergyCountsAsLowTheWholeBarIsAWarningAndACapacityOfZeroIsOne) {
  PlayerRecords[0]->status = 0x0004;
  PlayerRecords[0]->energy = 1000;  // full, and still low
  HudEnergy(element);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_THAT(Corners(sent[1]), ElementsAre(Xyzf(kBarLeft, kBarBottom, 0xFFFD, 0),
                                            Xyzf(kBarRight, kBarBottom - 2400, 0xFFFD, 0)));
  EXPECT_EQ(ValuesOf(Reg::kRgbaq, sent[1])[0], gs::Rgbaq(kWarning).Encode());

  sent.clear();
  PlayerRecords[0]->status = 0;
  // With the capacity taken as 1 the height is 0 / 1 = 0, not a division by zero, and the bar
  // collapses onto its foot.
  PlayerRecords[0]->spec->starting_energy = 0;
  PlayerRecords[0]->spec->energy_threshold = 0;
  PlayerRecords[0]->energy = 0;  // equal to the warning level: low
  HudEnergy(element);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(Corners(sent[1])[1] >> 16 & 0xFFFF, kBarBottom);
}

// Above the threshold the kept level follows the energy silently. Once low, a drop of 800 or less
// leaves the level alone, so small losses add up against it; a larger one sounds the alarm and
// moves the level down to the energy.
TEST_F(HudEnergyWidget, TheAlarmSoundsOnceForEachDropOfMoreThan800BelowTheLevelKept) {
  PlayerRecords[0]->spec->starting_energy = 4000;
  PlayerRecords[0]->spec->energy_threshold = 2000;
  struct Frame {
    i32 energy, level;
    size_t sounds;
  };
  // The sound counts are running totals. The last row tests the limit: 1500 - 700 is exactly 800
  // and stays silent, while 1500 - 699 is 801 and sounds.
  for (const Frame f : {Frame{3000, 3000, 0}, Frame{2000, 2000, 1},  // entering low by 1000
                        Frame{1500, 2000, 1}, Frame{1199, 1199, 2},  // 801 below
                        Frame{1500, 1500, 2},                        // recharging raises it
                        Frame{700, 1500, 2}, Frame{699, 699, 3}}) {
    PlayerRecords[0]->energy = f.energy;
    HudEnergy(element);
    EXPECT_EQ(EnergyAlarmLevels[0], f.level) << f.energy;
    EXPECT_EQ(sounds.size(), f.sounds) << f.energy;
  }
  EXPECT_THAT(sounds[0], FieldsAre(22, 127));

  // A widget that is off draws nothing and keeps the level.
  sent.clear();
  element->enabled = 0;
  PlayerRecords[0]->energy = 0;
  HudEnergy(element);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(EnergyAlarmLevels[0], 699);
}

}  // namespace
}  // namespace lifted
