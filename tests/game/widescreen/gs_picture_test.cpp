// The 2D overrides in a run of the console, with the game's own sprite and kick routines: what the
// software GS draws of a HUD widget at 16:9 and of a splash sprite's texture.
#include <gmock/gmock.h>

#include "base/settings.h"
#include "game/widescreen/draw_scope.h"
#include "game/widescreen/game_routines.h"
#include "game/widescreen/geometry.h"
#include "game/widescreen/registrar.h"
#include "lifted/flow/results/routines.h"
#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/records/profile.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/sound/routines.h"
#include "runtime/core/bus.h"
#include "support/files/scratch.h"
#include "support/runtime/runtime_test.h"

namespace gv2 {
namespace {

using lifted::PackedTag;
using lifted::PacketWriter;
using lifted::Ptr;
namespace gs = ps2host::gs;
namespace hw = lifted::hw;
using gs::GifReg;
using gs::Reg;

constexpr u32 kBackground = 0x202020, kRed = 0xFF0000;
constexpr u32 kFramePacket = 0x70000000;  // the game's 2D packets lie on the scratchpad
constexpr u32 kWidgetPacket = 0x70001000;
constexpr u32 kRadar = 0x001173F8;

constexpr u32 X(u32 pixel) { return 0x6C00 + 16 * pixel; }
constexpr u32 Y(u32 line) { return 0x7900 + 16 * line; }

class GsPicture : public lifted::RuntimeTest {
 protected:
  GsPicture() {
    ps2host::Settings::Load(directory_ / "pc_settings.ini");
    lifted::Packet2dBuffers[0] = Ptr<void>(0x70002000);
    lifted::Packet2dBuffers[1] = Ptr<void>(0x70003000);
    RegisterWidescreenOverrides();
  }

  static void Boot() {
    lifted::DmaReset(1);
    lifted::GsResetPaths();
    lifted::GsInitDisplayMode(lifted::kGsFullReset, lifted::kGsInterlaced, lifted::kGsNtsc,
                              lifted::kGsFrameMode);
  }

  // A 640-pixel frame at page 0, cleared, with the offset of the game's 2D screens.
  static void PrepareFrame() {
    PacketWriter packet{Ptr<void>(kFramePacket)};
    packet.Registers({{Reg::kFrame_1, gs::Frame{.fbw = 10}},
                      {Reg::kZbuf_1, gs::Zbuf{.zbp = 0x100, .zmsk = true}},
                      {Reg::kScissor_1, gs::Scissor{.scax1 = 639, .scay1 = 223}},
                      {Reg::kXyOffset_1, gs::XyOffset{.ofx = 0x6C00, .ofy = 0x7900}},
                      {Reg::kTest_1, gs::Test{.zte = true, .ztst = gs::DepthTest::kAlways}}});
    packet.Gif(
        PackedTag(2, {GifReg::kRgbaq, GifReg::kXyzf2}, gs::Prim{.type = gs::PrimType::kSprite}));
    packet.Rgba(0x20, 0x20, 0x20, 0x80);
    packet.Position(X(0), Y(0), 0);
    packet.Rgba(0x20, 0x20, 0x20, 0x80);
    packet.Position(X(640), Y(224), 0);
    lifted::KickGifScratchpadPacket(Ptr<void>(kFramePacket), static_cast<i32>(packet.Quadwords()));
    hw::GifChannel->WaitUntilIdle();
  }

  // Pixels of 32 bits into the GS's memory, by an image transfer on path 3.
  void Upload(Ptr<u32> pixels, u32 block, u32 buffer_width, u32 width, u32 height) {
    const u32 quadwords = width * height / 4;
    const Ptr<void> buffer = NewBytes(16 * (quadwords + 8));
    PacketWriter packet{buffer};
    packet.Registers({{Reg::kBitBltBuf, gs::BitBltBuf{.dbp = block, .dbw = buffer_width}},
                      {Reg::kTrxPos, gs::TrxPos{}},
                      {Reg::kTrxReg, gs::TrxReg{.rrw = width, .rrh = height}},
                      {Reg::kTrxDir, gs::TrxDir{}}});
    packet.Gif({.nloop = quadwords, .eop = true, .flg = gs::GifFormat::kImage});
    packet.Copy(pixels, quadwords);
    hw::GifChannel->WaitUntilIdle();
    hw::GifChannel->madr = buffer.address;
    hw::GifChannel->qwc = packet.Quadwords();
    hw::GifChannel->chcr = hw::kStart | hw::kFromMemory;
    hw::GifChannel->WaitUntilIdle();
  }

  static void Finish() {
    hw::GifChannel->WaitUntilIdle();
    lifted::sceGsSyncPath(0, 0);
  }

  // The run of the radar widget that draws a red sprite from x 600 to 630 on lines 10 to 30.
  void DrawRadar() {
    routines_.Replace(kRadar, [](lifted::Context&) {
      PacketWriter packet{Ptr<void>(kWidgetPacket)};
      packet.Gif(
          PackedTag(2, {GifReg::kRgbaq, GifReg::kXyzf2}, gs::Prim{.type = gs::PrimType::kSprite}));
      packet.Rgba(0xFF, 0, 0, 0x80);
      packet.Position(X(600), Y(10), 0);
      packet.Rgba(0xFF, 0, 0, 0x80);
      packet.Position(X(630), Y(30), 0);
      lifted::KickGifScratchpadPacket(Ptr<void>(kWidgetPacket),
                                      static_cast<i32>(packet.Quadwords()));
    });
    Run([] {
      Boot();
      PrepareFrame();
      lifted::HudRadar(Ptr<lifted::HudElementRecord>(0u));
      Finish();
    });
  }

  // The game's own energy widget, with the gauge on a sheet of full-strength texels: its bar is
  // red from pixel 24 to 35 at 4:3.
  void DrawEnergy() {
    const Ptr<u32> sheet = NewBytes(256 * 256 * 4).As<u32>();
    for (u32 i = 0; i < 256 * 256; ++i) sheet[i] = 0x80808080;
    lifted::HudTextureWords[0] = gs::Tex0{.tbp0 = 0x2000,
                                          .tbw = 4,
                                          .psm = gs::Psm::kCt32,
                                          .tw = 8,
                                          .th = 8,
                                          .tcc = true,
                                          .tfx = gs::TextureFunction::kModulate}
                                     .Encode();
    lifted::HudSheetSelector = 0;
    lifted::PlayerRecords[0]->spec->starting_energy = 1000;
    lifted::PlayerRecords[0]->spec->energy_threshold = 0;
    lifted::PlayerRecords[0]->energy = 1000;
    lifted::HudColourTable[0]->r = 0xFF;
    lifted::HudColourTable[0].As<i32>()[3] = 0x80;
    const Ptr<lifted::HudElementRecord> element = lifted::HudElementTable[3];
    element->enabled = 1, element->x = 20, element->y = 100;
    routines_.Replace(lifted::SetAlphaBlend.pc, [](lifted::Context&) {});
    Run([&] {
      Boot();
      PrepareFrame();
      Upload(sheet, 0x2000, 4, 256, 256);
      lifted::HudEnergy(element);
      Finish();
    });
  }

  const test::ScratchDirectory directory_;
  GameRoutines routines_;
};

// The first and last red pixels of a line.
std::pair<u32, u32> RedSpan(const lifted::Picture& frame, u32 line = 20) {
  u32 first = 0, last = 0;
  for (u32 x = 0; x < 640; ++x) {
    if (frame.At(x, line) != kRed) continue;
    if (first == 0) first = x;
    last = x;
  }
  return {first, last};
}

TEST_F(GsPicture, TheRadarKeepsItsSizeAtTheRightEdgeOfAWidePicture) {
  ps2host::Settings::SetUnsaved("aspect", "16:9");
  DrawRadar();
  const lifted::Picture frame = GsPixels(0, 640, 224);
  frame.SavePng(testing::TempDir() + "radar_16_9.png");
  // 600..630 three quarters as wide about the right edge: 610..632.5.
  EXPECT_EQ(RedSpan(frame), std::make_pair(610u, 632u));
  EXPECT_EQ(frame.At(633, 20), kBackground);
  EXPECT_EQ(frame.At(20, 20), kBackground);
  EXPECT_EQ(ps2host::GetBus().Read(kWidgetPacket + 64, 4) & 0xFFFF, X(630))
      << "the scratchpad holds the game's packet again";
}

TEST_F(GsPicture, TheRadarIsWhereTheGameDrewItAtFourThree) {
  DrawRadar();
  EXPECT_EQ(RedSpan(GsPixels(0, 640, 224)), std::make_pair(600u, 629u));
}

// The energy bar, anchored middle left: three quarters as wide about the left edge.
TEST_F(GsPicture, TheEnergyWidgetKeepsItsSizeAtTheLeftEdgeOfAWidePicture) {
  ps2host::Settings::SetUnsaved("aspect", "16:9");
  DrawEnergy();
  const lifted::Picture frame = GsPixels(0, 640, 224);
  frame.SavePng(testing::TempDir() + "energy_16_9.png");
  // 24..35 three quarters as wide about the left edge: 18..27.
  EXPECT_EQ(RedSpan(frame, 150), std::make_pair(18u, 26u));
}

TEST_F(GsPicture, TheEnergyBarIsWhereTheGameDrewItAtFourThree) {
  DrawEnergy();
  EXPECT_EQ(RedSpan(GsPixels(0, 640, 224), 150), std::make_pair(24u, 35u));
}

// The versus energy and heat gauges, the game's own routines through their HUD slots, at 16:9 with
// the HUD editor open: each lands where the layout gives its element's anchor, and the editor
// hears of each. The heat's body is dim and its bar full-strength, both red.
class VersusAtWide : public GsPicture {
 protected:
  static constexpr u32 kDimRed = 0x7F0000;

  VersusAtWide() {
    ps2host::Settings::SetUnsaved("aspect", "16:9");
    RefreshHudLayoutProvider(true);
    GetHudEditorState() = {};
    GetHudEditorState().open = 1;
    for (const u32 block : {0x2000u, 0x2800u}) {
      lifted::HudTextureWords[block == 0x2000 ? 0 : 2] =
          gs::Tex0{.tbp0 = block,
                   .tbw = 4,
                   .psm = gs::Psm::kCt32,
                   .tw = 8,
                   .th = 8,
                   .tcc = true,
                   .tfx = gs::TextureFunction::kModulate}
              .Encode();
    }
    lifted::HudSheetSelector = 1;
    lifted::CurrentPlayer = 0;
    lifted::PlayerProfiles[0]->hud_colour = 0;
    lifted::HudColourTable[0]->r = 0xFF;
    lifted::HudColourTable[0].As<i32>()[3] = 0x80;
    lifted::HudWarningColour->Set({0, 0xFF, 0}, 0x80);
    lifted::PlayerRecords[0]->spec->starting_energy = 1000;
    lifted::PlayerRecords[0]->spec->energy_threshold = 250;
    lifted::PlayerRecords[0]->energy = 500;
    lifted::PlayerRecords[0]->heat = 500.0f;
    PlantFloats(&lifted::VsHeatGaugeFull, {1000.0});
    energy_->enabled = 1, energy_->x = 0, energy_->y = 0;
    heat_->enabled = 1, heat_->x = 460, heat_->y = 370;
  }

  template <typename F>
  lifted::Picture DrawWide(F draw) {
    const Ptr<u32> full = NewBytes(256 * 256 * 4).As<u32>(),
                   dim = NewBytes(256 * 256 * 4).As<u32>();
    for (u32 i = 0; i < 256 * 256; ++i) full[i] = 0x80808080, dim[i] = 0x80404040;
    Run([&] {
      Boot();
      PrepareFrame();
      Upload(full, 0x2000, 4, 256, 256);
      Upload(dim, 0x2800, 4, 256, 256);
      draw();
      Finish();
    });
    return GsPixels(0, 640, 224);
  }
  lifted::Picture DrawGauges() {
    return DrawWide([&] {
      lifted::HudVsEnergy(energy_);
      lifted::HudVsHeat(heat_);
    });
  }

  // The keys of the elements the editor saw drawn.
  static std::vector<std::string> Seen() {
    std::vector<std::string> keys;
    for (const auto& [key, when] : GetHudEditorState().last_seen) keys.push_back(HudAnchorKey(key));
    return keys;
  }

  const Ptr<lifted::HudElementRecord> energy_ = lifted::HudElementTable[3];
  const Ptr<lifted::HudElementRecord> heat_ = lifted::HudElementTable[5];
};

// The first and last pixels of a colour on a line, from a column on.
std::pair<u32, u32> SpanOf(const lifted::Picture& frame, u32 line, u32 colour, u32 from = 0) {
  u32 first = 0, last = 0;
  for (u32 x = from; x < 640; ++x) {
    if (frame.At(x, line) != colour) continue;
    if (first == 0) first = x;
    last = x;
  }
  return {first, last};
}

// Under the corners layout the energy gauge (ML) keeps to the left edge and the heat gauge (BR) to
// the right, each three quarters as wide.
TEST_F(VersusAtWide, LeftAndRightAnchorsKeepTheirDistanceFromTheirEdgeScaled) {
  const lifted::Picture frame = DrawGauges();
  frame.SavePng(testing::TempDir() + "versus_16_9.png");
  // Energy at 4:3: the bar 168..180 red from line 121 to 139, the frame 180..204 from line 126.
  // Scaled about x 0: 126..135 and 135..153.
  EXPECT_EQ(SpanOf(frame, 123, kRed), std::make_pair(126u, 134u));
  EXPECT_EQ(SpanOf(frame, 150, kRed), std::make_pair(135u, 152u));
  EXPECT_EQ(frame.At(134, 150), 0x00FF00u);
  // Heat at 4:3: the body 208..216, the bar 210..214 from line 163. Scaled about x 640: 316..322
  // and 317.5..320.5.
  EXPECT_EQ(SpanOf(frame, 150, kDimRed), std::make_pair(316u, 321u));
  EXPECT_EQ(SpanOf(frame, 170, kRed, 160), std::make_pair(318u, 320u));
  EXPECT_EQ(frame.At(317, 170), kDimRed);
  EXPECT_EQ(frame.At(321, 170), kDimRed);
  EXPECT_THAT(Seen(),
              testing::UnorderedElementsAre("hud.1167F8.121C28.ML", "hud.1167F8.122588.BR"));
}

// Under the centred layout the provider gives no sides: the heat gauge closes in on the centre.
// An element's own setting wins over the layout: "stretch" leaves the energy gauge as drawn.
TEST_F(VersusAtWide, TheCentredLayoutScalesAboutTheCentreAndStretchLeavesTheGameCoordinates) {
  RefreshHudLayoutProvider(false);
  ps2host::Settings::SetUnsaved("hud.1167F8.121C28.ML", "stretch");
  const lifted::Picture frame = DrawGauges();
  frame.SavePng(testing::TempDir() + "versus_16_9_centred.png");
  // Heat about x 320: the body 236..242, the bar 237.5..240.5.
  EXPECT_EQ(SpanOf(frame, 150, kDimRed), std::make_pair(236u, 241u));
  EXPECT_EQ(SpanOf(frame, 170, kRed, 210), std::make_pair(238u, 240u));
  // Energy as at 4:3.
  EXPECT_EQ(SpanOf(frame, 123, kRed), std::make_pair(168u, 179u));
  EXPECT_EQ(SpanOf(frame, 150, kRed), std::make_pair(180u, 203u));
  EXPECT_EQ(Seen().size(), 2u);
}

// The game's own radar (TR) in the plain style, its disc added from the full sheet and its frame
// from the dim one: disc, frame and marks all keep to the right edge, three quarters as wide.
TEST_F(VersusAtWide, TheGamesRadarKeepsItsDiscFrameAndMarksAtTheRightEdge) {
  lifted::HudSheetSelector = 0;
  lifted::HudTextureWords[3] = lifted::HudTextureWords[2];
  lifted::HudTextureWords[4] = lifted::HudTextureWords[0];
  PlantFloats(&lifted::RadarFrameT1, {1.0});
  PlantFloats(&lifted::IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  constexpr double kPi = 3.14159265358979;
  PlantFloats(lifted::RadarHeadingWrap, {kPi, 2 * kPi, -kPi, 2 * kPi});
  PlantFloats(lifted::RadarMarkPoints, {20, 0, 0, 1, 0, 0, 30, 1, -20.5, 0, 0, 1, 0, 0, -30, 1});
  lifted::PlayerRecords[0]->spec->trait_tag = 0;
  lifted::MachineObjects[0]->angles->y = 0.0f;
  const Ptr<lifted::HudElementRecord> radar = lifted::HudElementTable[0];
  radar->enabled = 1, radar->x = 400, radar->y = 0;

  const lifted::Picture frame = DrawWide([&] { lifted::HudRadar(radar); });
  frame.SavePng(testing::TempDir() + "radar_game_16_9.png");
  constexpr u32 kAddedRed = 0xFF2020;
  // The disc at 4:3 from 475 to 563, lines 6 to 50; at 16:9 from 516.25 to 582.25. Above the
  // frame's left pieces it shows alone.
  EXPECT_EQ(frame.At(516, 10), kBackground);
  EXPECT_EQ(frame.At(517, 10), kAddedRed);
  EXPECT_EQ(frame.At(540, 20), kAddedRed);
  // The frame's pieces: 446..482 on lines 25 to 51 becomes 494.5..521.5, 512..624 from line 8
  // becomes 544..628.
  EXPECT_EQ(frame.At(494, 40), kBackground);
  EXPECT_EQ(frame.At(495, 40), kDimRed);
  EXPECT_EQ(frame.At(544, 60), kDimRed);
  EXPECT_EQ(frame.At(627, 60), kDimRed);
  EXPECT_EQ(frame.At(628, 60), kBackground);
  // The truncated mark at 584..596 on line 34: 598..607.
  EXPECT_EQ(frame.At(597, 36), kDimRed);
  EXPECT_EQ(frame.At(598, 36), kRed);
  EXPECT_EQ(frame.At(606, 36), kRed);
  EXPECT_EQ(frame.At(607, 36), kDimRed);
  EXPECT_THAT(Seen(), testing::ElementsAre("hud.116628.1173F8.TR"));
}

// A splash sprite drawn texel for pixel from a 512 x 128 sheet whose every texel tells where it
// lies: red and blue its column, green its row. The game's coordinates are texel / 255 of a
// 256-texel unit, so left alone they run two texels ahead by the sprite's right end.
TEST_F(GsPicture, ASplashSpriteShowsEachTexelAtItsPixel) {
  constexpr u32 kWidth = 512, kHeight = 128, kLeft = 64;
  const Ptr<u32> sheet = NewBytes(kWidth * kHeight * 4).As<u32>();
  for (u32 v = 0; v < kHeight; ++v) {
    for (u32 u = 0; u < kWidth; ++u)
      sheet[v * kWidth + u] = 0x80000000u | (u >> 8) << 16 | v << 8 | (u & 0xFF);
  }
  const u64 texture = gs::Tex0{.tbp0 = 0x2000,
                               .tbw = kWidth / 64,
                               .psm = gs::Psm::kCt32,
                               .tw = 9,
                               .th = 7,
                               .tcc = true,
                               .tfx = gs::TextureFunction::kDecal}
                          .Encode();
  const Ptr<lifted::FlatColourWords> colour = New<lifted::FlatColourWords>();
  colour->Set(lifted::kUntinted);
  Run([&] {
    Boot();
    PrepareFrame();
    Upload(sheet, 0x2000, kWidth / 64, kWidth, kHeight);
    // 256 lines of the frame: the field's 128.
    lifted::DrawSplashSprite(kLeft, 0, kWidth, 256, texture, colour, lifted::GuestFloat(0),
                             lifted::GuestFloat(0), lifted::GuestFloat(256),
                             lifted::GuestFloat(256));
    Finish();
  });
  const lifted::Picture frame = GsPixels(0, 640, 224);
  frame.SavePng(testing::TempDir() + "splash_texels.png");
  const auto column = [&](u32 x, u32 y) {
    const u32 pixel = frame.At(kLeft + x, y);
    return (pixel & 0xFF) << 8 | pixel >> 16;
  };
  for (u32 x = 0; x < kWidth; ++x) ASSERT_EQ(column(x, 50), x) << "column " << x;
  for (u32 y = 0; y < kHeight; ++y)
    ASSERT_EQ(frame.At(kLeft + 7, y) >> 8 & 0xFF, y) << "line " << y;
  EXPECT_EQ(frame.At(kLeft + kWidth, 50), kBackground);
}

}  // namespace
}  // namespace gv2
