// HUD widgets and the world markers drawn by the software GS: each packet they send, read back
// as register writes, and the picture those packets make.
#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/message_box/records.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/records/camera.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/records/profile.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/kit/gif_decoder.h"
#include "support/runtime/gs_path3.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

using gs::Reg;
using testing::ElementsAreArray;
using testing::Pair;

constexpr u32 kBackground = 0x202020, kRed = 0xFF0000, kDimRed = 0x7F0000, kGreen = 0x00FF00;
constexpr u32 kSheetBlock = 0x2000, kDimSheetBlock = 0x2800;

constexpr u64 Sheet(u32 block) {
  return gs::Tex0{.tbp0 = block,
                  .tbw = 4,
                  .psm = gs::Psm::kCt32,
                  .tw = 8,
                  .th = 8,
                  .tcc = true,
                  .tfx = gs::TextureFunction::kModulate}
      .Encode();
}

// The registers a HUD sprite sends for its two corners.
const std::vector<Reg> kSpriteWrites = {Reg::kPrim, Reg::kSt,    Reg::kRgbaq, Reg::kXyzf2,
                                        Reg::kSt,   Reg::kRgbaq, Reg::kXyzf2};

class HudPicture : public RuntimeTest {
 protected:
  HudPicture() {
    Packet2dBuffers[0] = buffers[0], Packet2dBuffers[1] = buffers[1];
    // The game's kick, with each packet read back on its way.
    Stub(KickGifScratchpadPacket, [this](Ptr<void> packet, i32 quadwords) {
      sent.push_back(DecodeGif(packet, static_cast<u32>(quadwords)));
      hw::GifChannel->WaitUntilIdle();
      hw::GifChannel->madr = packet.address;
      hw::GifChannel->qwc = static_cast<u32>(quadwords);
      hw::GifChannel->chcr = hw::kStart | hw::kFromMemory;
    });
    Stub(PlaySoundEffect);
    HudTextureWords[0] = Sheet(kSheetBlock);
    HudTextureWords[2] = Sheet(kDimSheetBlock);
    HudSheetSelector = 1;
    HudColourTable[0]->r = 0xFF;
    HudColourTable[0].As<i32>()[3] = 0x80;
    HudWarningColour->Set({0, 0xFF, 0}, 0x80);
  }

  // A sheet of 256 x 256 texels, all one.
  void UploadSheet(u32 block, u32 texel) {
    const std::vector<u32> texels(256 * 256, texel);
    path3::Upload(NewBytes(path3::UploadRoom(texels)), block, 4, gs::Psm::kCt32, 256, 256, texels);
  }

  // A grey frame with the offset of the game's 2D screens, the first sheet of full-strength
  // texels, so that each sprite shows its colour as it is, and the third of texels half as bright.
  void Prepare() {
    path3::Clear2dFrame(NewBytes(512), 0x20, 0x20, 0x20);
    UploadSheet(kSheetBlock, 0x80808080);
    UploadSheet(kDimSheetBlock, 0x80404040);
  }

  template <typename F>
  Picture Draw(const std::string& name, F draw) {
    Run([&] {
      path3::Boot();
      Prepare();
      draw();
      hw::GifChannel->WaitUntilIdle();
      sceGsSyncPath(0, 0);
    });
    Picture frame = GsPixels(0, 640, 224);
    frame.SavePng(testing::TempDir() + name + ".png");
    return frame;
  }

  // Each sprite's corners as screen pixels and GS lines, in the order drawn; y keeps its halves.
  static std::vector<std::pair<double, double>> Corners(const std::vector<DecodedWrite>& packet) {
    std::vector<std::pair<double, double>> corners;
    for (const u64 xyz : ValuesOf(Reg::kXyzf2, packet)) {
      corners.push_back({((static_cast<i32>(xyz & 0xFFFF)) - 0x6C00) / 16.0,
                         ((static_cast<i32>(xyz >> 16 & 0xFFFF)) - 0x7900) / 16.0});
    }
    return corners;
  }
  // ST as texels of the 255-texel unit the HUD packet uses.
  static std::vector<std::pair<float, float>> Texels(const std::vector<DecodedWrite>& packet) {
    std::vector<std::pair<float, float>> texels;
    for (const u64 st : ValuesOf(Reg::kSt, packet)) {
      texels.push_back({std::round(HostFloat(F32::FromBits(static_cast<u32>(st))) * 255),
                        std::round(HostFloat(F32::FromBits(static_cast<u32>(st >> 32))) * 255)});
    }
    return texels;
  }

  std::vector<std::vector<DecodedWrite>> sent;
  const Ptr<void> buffers[2] = {NewBytes(2048), NewBytes(2048)};
};

// The frame's three pieces in one HUD packet, then the player's bar and the warning zone over it,
// each a packet of its own.
TEST_F(HudPicture, TheEnergyGaugeSendsItsFrameThenTwoBarsAndDrawsThemInThatOrder) {
  CurrentPlayer = 0;
  PlayerRecords[0]->spec->starting_energy = 1000;
  PlayerRecords[0]->spec->energy_threshold = 250;
  PlayerRecords[0]->energy = 500;
  const Ptr<HudElementRecord> element = HudElementTable[3];
  element->enabled = 1, element->x = 0, element->y = 0;

  const Picture frame = Draw("versus_energy", [&] { HudVsEnergy(element); });

  ASSERT_EQ(sent.size(), 3u);
  // The HUD packet: the blend, the sheet, and three sprites. Each set-up tag writes PRIM first.
  std::vector<Reg> hud = {Reg::kPrim,   Reg::kAlpha_1, Reg::kPrim,
                          Reg::kTex1_1, Reg::kTex0_1,  Reg::kClamp_1};
  for (i32 i = 0; i < 3; ++i) hud.insert(hud.end(), kSpriteWrites.begin(), kSpriteWrites.end());
  EXPECT_THAT(RegistersOf(sent[0]), ElementsAreArray(hud));
  const u64 blend = gs::Alpha{.a = gs::BlendColour::kSource,
                              .b = gs::BlendColour::kDestination,
                              .c = gs::BlendFactor::kSourceAlpha,
                              .d = gs::BlendColour::kDestination}
                        .Encode();
  EXPECT_THAT(ValuesOf(Reg::kAlpha_1, sent[0]), ElementsAre(blend));
  EXPECT_THAT(ValuesOf(Reg::kTex0_1, sent[0]), ElementsAre(HudTextureWords[0].Load()));
  // Top, middle and bottom of the frame, at column 180 whatever the element's place; HUD lines
  // are halved.
  EXPECT_THAT(Corners(sent[0]), ElementsAre(Pair(180, 126), Pair(204, 158), Pair(180, 158),
                                            Pair(204, 182), Pair(180, 182), Pair(208, 216)));
  EXPECT_THAT(Texels(sent[0]), ElementsAre(Pair(176, 0), Pair(200, 64), Pair(176, 16),
                                           Pair(200, 64), Pair(176, 44), Pair(204, 112)));
  // Each bar: the sheet, then one sprite from its foot upward, the second corner moved by the fill.
  std::vector<Reg> bar = {Reg::kPrim, Reg::kTex1_1, Reg::kTex0_1, Reg::kClamp_1};
  bar.insert(bar.end(), kSpriteWrites.begin(), kSpriteWrites.end());
  EXPECT_THAT(RegistersOf(sent[1]), ElementsAreArray(bar));
  EXPECT_THAT(RegistersOf(sent[2]), ElementsAreArray(bar));
  EXPECT_THAT(Corners(sent[1]), ElementsAre(Pair(168, 158), Pair(180, 121)));    // a half
  EXPECT_THAT(Corners(sent[2]), ElementsAre(Pair(168, 158), Pair(180, 139.5)));  // a quarter
  EXPECT_EQ(ValuesOf(Reg::kRgbaq, sent[1])[1] & 0xFFFFFF, 0xFFu);
  EXPECT_EQ(ValuesOf(Reg::kRgbaq, sent[2])[1] & 0xFFFFFF, 0xFF00u);

  // The frame in the player's colour right of the bar, the bar red above the warning zone.
  EXPECT_EQ(frame.At(180, 126), kRed);
  EXPECT_EQ(frame.At(203, 157), kRed);
  EXPECT_EQ(frame.At(204, 170), kBackground);  // the middle piece is 24 wide
  EXPECT_EQ(frame.At(207, 215), kRed);         // the foot 28
  EXPECT_EQ(frame.At(180, 216), kBackground);
  EXPECT_EQ(frame.At(180, 125), kBackground);
  EXPECT_EQ(frame.At(168, 121), kRed);
  EXPECT_EQ(frame.At(179, 139), kRed);
  EXPECT_EQ(frame.At(168, 140), kGreen);
  EXPECT_EQ(frame.At(179, 157), kGreen);
  EXPECT_EQ(frame.At(170, 158), kBackground);
  EXPECT_EQ(frame.At(170, 120), kBackground);
  EXPECT_EQ(frame.At(167, 150), kBackground);
}

// The body from the third sheet and the two caps from the first in one HUD packet, then the bar in
// a packet of its own, placed by the element while the frame stands still.
TEST_F(HudPicture, TheHeatGaugeSendsItsBodyAndCapsThenTheBarRisingInsideThem) {
  CurrentPlayer = 0;
  PlayerRecords[0]->heat = 500.75f;
  PlantFloats(&VsHeatGaugeFull, {1000.0});
  const Ptr<HudElementRecord> element = HudElementTable[5];
  element->enabled = 1, element->x = 460, element->y = 370;

  const Picture frame = Draw("versus_heat", [&] { HudVsHeat(element); });

  ASSERT_EQ(sent.size(), 2u);
  std::vector<Reg> hud = {Reg::kPrim,   Reg::kAlpha_1, Reg::kPrim,
                          Reg::kTex1_1, Reg::kTex0_1,  Reg::kClamp_1};
  hud.insert(hud.end(), kSpriteWrites.begin(), kSpriteWrites.end());
  hud.insert(hud.end(), {Reg::kPrim, Reg::kTex1_1, Reg::kTex0_1, Reg::kClamp_1});
  for (i32 i = 0; i < 2; ++i) hud.insert(hud.end(), kSpriteWrites.begin(), kSpriteWrites.end());
  EXPECT_THAT(RegistersOf(sent[0]), ElementsAreArray(hud));
  EXPECT_THAT(ValuesOf(Reg::kTex0_1, sent[0]),
              ElementsAre(Sheet(kDimSheetBlock), Sheet(kSheetBlock)));
  EXPECT_THAT(Corners(sent[0]), ElementsAre(Pair(208, 133), Pair(216, 187), Pair(208, 128),
                                            Pair(216, 132), Pair(208, 188), Pair(216, 192)));
  EXPECT_THAT(Texels(sent[0]), ElementsAre(Pair(108, 0), Pair(116, 108), Pair(232, 248),
                                           Pair(240, 256), Pair(224, 248), Pair(232, 256)));
  // 210 = 460 - 250; the foot 2.5 lines below the element's 185; a half of the 50 lines, as the
  // heat is truncated to 500.
  EXPECT_THAT(Corners(sent[1]), ElementsAre(Pair(210, 187.5), Pair(214, 162.5)));
  EXPECT_THAT(ValuesOf(Reg::kTex0_1, sent[1]), ElementsAre(Sheet(kSheetBlock)));

  // The body dim between its full-strength caps, the bar full-strength inside it.
  EXPECT_EQ(frame.At(208, 128), kRed);
  EXPECT_EQ(frame.At(215, 131), kRed);
  EXPECT_EQ(frame.At(212, 132), kBackground);  // a line between the cap and the body
  EXPECT_EQ(frame.At(208, 133), kDimRed);
  EXPECT_EQ(frame.At(215, 186), kDimRed);
  EXPECT_EQ(frame.At(210, 150), kDimRed);  // above the bar
  EXPECT_EQ(frame.At(210, 163), kRed);
  EXPECT_EQ(frame.At(213, 187), kRed);
  EXPECT_EQ(frame.At(214, 170), kDimRed);
  EXPECT_EQ(frame.At(209, 170), kDimRed);
  EXPECT_EQ(frame.At(215, 191), kRed);
  EXPECT_EQ(frame.At(212, 192), kBackground);
  EXPECT_EQ(frame.At(212, 127), kBackground);
  EXPECT_EQ(frame.At(216, 150), kBackground);
  EXPECT_EQ(frame.At(207, 150), kBackground);
}

// "RADAR" in the plain style: the disc's two halves added onto the picture, each a packet of its
// own, then the HUD packet with the dim frame's four pieces and the four compass marks over it.
// Facing ahead, the marks turn by half a turn; one lies 20.5 pixels out and truncates to 20, and
// those at the odd lines 39 and 99 of the frame draw from the field lines 19 and 49.
TEST_F(HudPicture, TheRadarAddsItsDiscThenDrawsItsFrameAndTurnedMarks) {
  HudSheetSelector = 0;
  HudTextureWords[3] = Sheet(kDimSheetBlock);
  HudTextureWords[4] = Sheet(kSheetBlock);
  PlantFloats(&RadarFrameT1, {1.0});
  PlantFloats(&IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  constexpr double kPi = 3.14159265358979;
  PlantFloats(RadarHeadingWrap, {kPi, 2 * kPi, -kPi, 2 * kPi});
  PlantFloats(RadarMarkPoints, {20, 0, 0, 1, 0, 0, 30, 1, -20.5, 0, 0, 1, 0, 0, -30, 1});
  CurrentPlayer = 0;
  PlayerProfiles[0]->hud_colour = 0;
  PlayerRecords[0]->spec->trait_tag = 0;
  MachineObjects[0]->angles->y = 0.0f;
  const Ptr<HudElementRecord> element = HudElementTable[0];
  element->enabled = 1, element->x = 0, element->y = 0;

  const Picture frame = Draw("radar", [&] { HudRadar(element); });

  ASSERT_EQ(sent.size(), 3u);
  std::vector<Reg> half = {Reg::kPrim, Reg::kTex1_1, Reg::kTex0_1, Reg::kClamp_1};
  half.insert(half.end(), kSpriteWrites.begin(), kSpriteWrites.end());
  EXPECT_THAT(RegistersOf(sent[0]), ElementsAreArray(half));
  EXPECT_THAT(RegistersOf(sent[1]), ElementsAreArray(half));
  // 75 pixels right and 6 lines down, a cell of 44; the second mirrored beside it.
  EXPECT_THAT(Corners(sent[0]), ElementsAre(Pair(75, 6), Pair(119, 50)));
  EXPECT_THAT(Corners(sent[1]), ElementsAre(Pair(163, 6), Pair(119, 50)));
  std::vector<Reg> hud = {Reg::kPrim,   Reg::kAlpha_1, Reg::kPrim,
                          Reg::kTex1_1, Reg::kTex0_1,  Reg::kClamp_1};
  for (i32 i = 0; i < 4; ++i) hud.insert(hud.end(), kSpriteWrites.begin(), kSpriteWrites.end());
  hud.insert(hud.end(), {Reg::kPrim, Reg::kTex1_1, Reg::kTex0_1, Reg::kClamp_1});
  for (i32 i = 0; i < 4; ++i) hud.insert(hud.end(), kSpriteWrites.begin(), kSpriteWrites.end());
  EXPECT_THAT(RegistersOf(sent[2]), ElementsAreArray(hud));
  EXPECT_THAT(ValuesOf(Reg::kTex0_1, sent[2]),
              ElementsAre(Sheet(kDimSheetBlock), Sheet(kSheetBlock)));
  const std::vector<std::pair<double, double>> corners = Corners(sent[2]);
  EXPECT_THAT(std::vector(corners.begin() + 8, corners.end()),
              ElementsAre(Pair(544, 34), Pair(556, 38), Pair(564, 19), Pair(576, 23), Pair(584, 34),
                          Pair(596, 38), Pair(564, 49), Pair(576, 53)));

  // The disc: red added onto the grey picture.
  constexpr u32 kAddedRed = 0xFF2020;
  EXPECT_EQ(frame.At(75, 6), kAddedRed);
  EXPECT_EQ(frame.At(162, 49), kAddedRed);
  EXPECT_EQ(frame.At(74, 20), kBackground);
  EXPECT_EQ(frame.At(163, 20), kBackground);
  EXPECT_EQ(frame.At(100, 50), kBackground);
  // The frame dim, the marks full-strength over it; the truncated mark starts on column 584.
  EXPECT_EQ(frame.At(512, 8), kDimRed);
  EXPECT_EQ(frame.At(623, 63), kDimRed);
  EXPECT_EQ(frame.At(446, 25), kDimRed);
  EXPECT_EQ(frame.At(445, 30), kBackground);
  EXPECT_EQ(frame.At(544, 34), kRed);
  EXPECT_EQ(frame.At(555, 37), kRed);
  EXPECT_EQ(frame.At(556, 36), kDimRed);
  EXPECT_EQ(frame.At(583, 36), kDimRed);
  EXPECT_EQ(frame.At(584, 36), kRed);
  EXPECT_EQ(frame.At(595, 36), kRed);
  EXPECT_EQ(frame.At(596, 36), kDimRed);
  EXPECT_EQ(frame.At(570, 19), kRed);
  EXPECT_EQ(frame.At(570, 52), kRed);
  EXPECT_EQ(frame.At(570, 53), kDimRed);
}

// Both players' replay HUDs in one frame: player 0 on the styled sheet in their colour, player 1
// on the plain (dim) sheet in the alert colour, 448 pixels to the right. The AP text's drawer is
// the HUD's font, which stands apart; it is recorded.
TEST_F(HudPicture, TheReplayHudDrawsEachPlayersBannerAndSpriteInItsHalf) {
  HudTextureWords[3] = Sheet(kDimSheetBlock);
  PlantString(ReplayApFormat, "%d");
  PlantFloats(&ReplaySpriteTexCoords, {0.25, 0.5, 0.75, 1.0});
  std::vector<std::pair<std::pair<i32, i32>, std::string>> texts;
  const HudTextDrawer text_drawer{0xF3000};
  Stub(text_drawer, [&](Ptr<FlatColourWords>, Ptr<HudTextPosition> at, Ptr<char> text) {
    texts.push_back({{at->x, at->y}, HostString(text)});
  });
  HudTextDrawerTable[0] = text_drawer;
  for (const i32 p : {0, 1}) {
    PlayerRecords[p]->spec->mission_entry = New<u8>(0x40);
    PlayerRecords[p]->spec->mission_entry.Load()[0x28] = static_cast<u8>(1 - p);
    PlayerProfiles[p]->hud_colour = 0;
  }
  PlayerRecords[0]->ap = 41;
  PlayerRecords[1]->ap = -7;
  PlayerRecords[1]->status = MachineRecord::kLowAp;
  HudAlertColour->Set({0, 0xFF, 0}, 0x80);
  const Ptr<HudElementRecord> element = HudElementTable[1];
  element->enabled = 1, element->x = 100, element->y = 200;

  const Picture frame = Draw("replay_hud", [&] {
    HudReplay(element, 0);
    HudReplay(element, 1);
  });

  // Each player: the HUD packet with the banner, then the small sprite's own packet.
  ASSERT_EQ(sent.size(), 4u);
  for (const i32 p : {0, 1}) {
    std::vector<Reg> hud = {Reg::kPrim,   Reg::kAlpha_1, Reg::kPrim,
                            Reg::kTex1_1, Reg::kTex0_1,  Reg::kClamp_1};
    for (i32 i = 0; i < 5 - p; ++i)
      hud.insert(hud.end(), kSpriteWrites.begin(), kSpriteWrites.end());
    hud.insert(hud.end(), {Reg::kPrim, Reg::kTex1_1, Reg::kTex0_1, Reg::kClamp_1});
    EXPECT_THAT(RegistersOf(sent[2 * p]), ElementsAreArray(hud)) << p;
  }
  EXPECT_THAT(ValuesOf(Reg::kTex0_1, sent[2]),
              ElementsAre(Sheet(kDimSheetBlock), Sheet(kSheetBlock)));
  EXPECT_THAT(Corners(sent[1]), ElementsAre(Pair(105, 101), Pair(129, 105)));
  EXPECT_THAT(Corners(sent[3]), ElementsAre(Pair(556, 117.5), Pair(580, 121.5)));
  EXPECT_THAT(texts, ElementsAre(Pair(Pair(21, 28), "11"), Pair(Pair(469, 20), "-1")));

  // Player 0: five pieces of 32 pixels from 16, 22 lines from line 8; the sprite below.
  EXPECT_EQ(frame.At(16, 8), kRed);
  EXPECT_EQ(frame.At(175, 29), kRed);
  EXPECT_EQ(frame.At(176, 20), kBackground);
  EXPECT_EQ(frame.At(100, 30), kBackground);
  EXPECT_EQ(frame.At(15, 20), kBackground);
  EXPECT_EQ(frame.At(105, 101), kRed);
  EXPECT_EQ(frame.At(128, 104), kRed);
  EXPECT_EQ(frame.At(129, 102), kBackground);
  EXPECT_EQ(frame.At(110, 105), kBackground);
  // Player 1, dim: pieces of 48 lines to pixel 547, then of 40 lines to 623.
  constexpr u32 kDimGreen = 0x007F00;
  EXPECT_EQ(frame.At(464, 8), kDimGreen);
  EXPECT_EQ(frame.At(547, 31), kDimGreen);
  EXPECT_EQ(frame.At(548, 27), kDimGreen);
  EXPECT_EQ(frame.At(548, 28), kBackground);
  EXPECT_EQ(frame.At(623, 27), kDimGreen);
  EXPECT_EQ(frame.At(624, 20), kBackground);
  EXPECT_EQ(frame.At(463, 20), kBackground);
  // Its sprite, half a line down: lines 118 to 121 at full strength.
  EXPECT_EQ(frame.At(556, 117), kBackground);
  EXPECT_EQ(frame.At(556, 118), kGreen);
  EXPECT_EQ(frame.At(579, 121), kGreen);
  EXPECT_EQ(frame.At(570, 122), kBackground);
}

// Markers over a plain scene, with a view matrix that takes a world point (x, y, z) to pixel x and
// field line y. The label's sheet is all of colour 0, which its table makes white, so each glyph
// shows as a box of the marker's colour.
class WorldMarkerPicture : public HudPicture {
 protected:
  WorldMarkerPicture() {
    PlantFloats(&CameraMatrixOfFrame, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0x6C0, 0x790, 0, 1});
    PlantFloats(&MarkerRangeFloor, {1.0});
    PlantFloats(CameraRecords[0]->position, {0, 0, 0, 1});
    MapMarkerColours[2]->Set({0xFF, 0, 0}, 0x80);
    MapMarkerColours[5]->Set({0, 0xFF, 0}, 0x80);
    MapMarkerLabels[2] = NewString("AB");
    MapMarkerLabels[5] = NewString("C");
  }

  void Add(i8 kind, std::vector<double> position, double range) {
    const Ptr<WorldMarker> marker = WorldMarkerTable[WorldMarkerCount];
    marker->kind = kind;
    marker->visible = 1;
    marker->range = GuestFloat(range);
    PlantFloats(marker->position, position);
    WorldMarkerCount = WorldMarkerCount + 1;
  }

  // The glyph sheet's colour table: 16 colours of 32 bits at block 0x3F60, colour 0 white.
  void UploadGlyphColours() {
    const std::vector<u32> colours(16, 0x80FFFFFF);
    path3::Upload(NewBytes(path3::UploadRoom(colours)), 0x3F60, 1, gs::Psm::kCt32, 8, 2, colours);
  }

  // The first and last columns of a colour on a line.
  static std::pair<u32, u32> Span(const Picture& frame, u32 line, u32 colour) {
    u32 first = 0, last = 0;
    for (u32 x = 0; x < 640; ++x) {
      if (frame.At(x, line) != colour) continue;
      if (first == 0) first = x;
      last = x;
    }
    return {first, last};
  }
};

TEST_F(WorldMarkerPicture, EachMarkerInRangeGetsALineUpToItsLabelAndTheLabelStartsOnAWholePixel) {
  Add(2, {300.5, 120, 100, 1}, 0);          // no range limit
  Add(5, {100, 150, 100, 1}, 40000.0);      // a squared distance of 42500: beyond its range
  Add(5, {100.75, 80, 100, 1}, 1000000.0);  // within it
  const Picture frame = Draw("world_markers", [&] {
    UploadGlyphColours();
    DrawWorldMarkers();
  });

  // The first marker: its line from (300.5, 120) rises 16 lines over 32 pixels; its label "AB"
  // starts 32 pixels right of the truncated point, 20 lines above it, and is 4 lines high.
  EXPECT_EQ(Span(frame, 102, kRed), std::make_pair(332u, 355u));
  EXPECT_EQ(Span(frame, 100, kRed), std::make_pair(332u, 355u));
  EXPECT_EQ(frame.At(340, 99), kBackground);
  EXPECT_EQ(frame.At(340, 104), kBackground);
  const auto [line_first, line_last] = Span(frame, 112, kRed);  // halfway up the line
  EXPECT_GE(line_first, 315u);
  EXPECT_LE(line_last, 318u);
  EXPECT_EQ(frame.At(300, 130), kBackground);
  // The third marker's label: 100.75 truncates to 100, so it starts at 132; the second draws
  // nothing.
  EXPECT_EQ(Span(frame, 62, kGreen), std::make_pair(132u, 143u));
  EXPECT_EQ(Span(frame, 132, kGreen), std::make_pair(0u, 0u));
  EXPECT_EQ(Span(frame, 142, kGreen), std::make_pair(0u, 0u));
}

}  // namespace
}  // namespace lifted
