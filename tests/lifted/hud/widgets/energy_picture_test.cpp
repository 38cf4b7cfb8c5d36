// "ENERGY" drawn by the software GS: its frame, the energy bar and the warning zone over it, each
// packet read back on its way.
#include "lifted/hud/widgets/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/records/machine.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/kit/gif_decoder.h"
#include "support/runtime/gs_path3.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

using gs::Reg;
using testing::Pair;

constexpr u32 kBackground = 0x202020, kRed = 0xFF0000, kDimRed = 0x7F0000, kGreen = 0x00FF00;
constexpr u32 kSheetBlock = 0x2000;

class EnergyPicture : public RuntimeTest {
 protected:
  EnergyPicture() {
    Packet2dBuffers[0] = buffers[0], Packet2dBuffers[1] = buffers[1];
    Stub(KickGifScratchpadPacket, [this](Ptr<void> packet, i32 quadwords) {
      sent.push_back(DecodeGif(packet, static_cast<u32>(quadwords)));
      hw::GifChannel->WaitUntilIdle();
      hw::GifChannel->madr = packet.address;
      hw::GifChannel->qwc = static_cast<u32>(quadwords);
      hw::GifChannel->chcr = hw::kStart | hw::kFromMemory;
    });
    Stub(SetAlphaBlend);
    Stub(PlaySoundEffect);
  }

  // A grey frame with the offset of the game's 2D screens, and a 256 x 256 sheet that is half as
  // bright left of texel 220 as right of it.
  void Prepare() {
    path3::Clear2dFrame(NewBytes(512), 0x20, 0x20, 0x20);
    std::vector<u32> texels(256 * 256);
    for (u32 i = 0; i < 256 * 256; ++i) texels[i] = i % 256 < 220 ? 0x80404040 : 0x80808080;
    path3::Upload(NewBytes(path3::UploadRoom(texels)), kSheetBlock, 4, gs::Psm::kCt32, 256, 256,
                  texels);
  }

  const Ptr<void> buffers[2] = {NewBytes(2048), NewBytes(2048)};
  // A packet's sprites' corners as pixels and field lines.
  static std::vector<std::pair<double, double>> Corners(const std::vector<DecodedWrite>& packet) {
    std::vector<std::pair<double, double>> corners;
    for (const u64 xyz : ValuesOf(Reg::kXyzf2, packet)) {
      corners.push_back({(static_cast<i32>(xyz & 0xFFFF) - 0x6C00) / 16.0,
                         (static_cast<i32>(xyz >> 16 & 0xFFFF) - 0x7900) / 16.0});
    }
    return corners;
  }

  std::vector<std::vector<DecodedWrite>> sent;
};

TEST_F(EnergyPicture, TheBarRisesInsideItsFrameWithTheWarningZoneAtItsFoot) {
  const u64 sheet = gs::Tex0{.tbp0 = kSheetBlock,
                             .tbw = 4,
                             .psm = gs::Psm::kCt32,
                             .tw = 8,
                             .th = 8,
                             .tcc = true,
                             .tfx = gs::TextureFunction::kModulate}
                        .Encode();
  HudTextureWords[0] = sheet;
  PlantFloats(&GaugeTextureS0, {0.9, 0.0, 0.1});  // right of texel 220
  HudSheetSelector = 1;
  PlayerRecords[0]->spec->starting_energy = 1000;
  PlayerRecords[0]->spec->energy_threshold = 250;
  PlayerRecords[0]->energy = 500;
  HudColourTable[0]->r = 0xFF;
  HudColourTable[0].As<i32>()[3] = 0x80;
  HudWarningColour->Set({0, 0xFF, 0}, 0x80);
  const Ptr<HudElementRecord> element = HudElementTable[3];
  element->enabled = 1, element->x = 20, element->y = 100;

  Run([&] {
    path3::Boot();
    Prepare();
    HudEnergy(element);
    hw::GifChannel->WaitUntilIdle();
    sceGsSyncPath(0, 0);
  });

  // The HUD packet: the blend, the sheet and the frame's eleven pieces from the top down; then the
  // bar and the warning zone, each a packet of its own.
  ASSERT_EQ(sent.size(), 3u);
  const std::vector<Reg> sprite = {Reg::kPrim, Reg::kSt,    Reg::kRgbaq, Reg::kXyzf2,
                                   Reg::kSt,   Reg::kRgbaq, Reg::kXyzf2};
  std::vector<Reg> hud = {Reg::kPrim,   Reg::kAlpha_1, Reg::kPrim,
                          Reg::kTex1_1, Reg::kTex0_1,  Reg::kClamp_1};
  for (i32 i = 0; i < 11; ++i) hud.insert(hud.end(), sprite.begin(), sprite.end());
  EXPECT_EQ(RegistersOf(sent[0]), hud);
  const std::vector<std::pair<double, double>> frame_corners = Corners(sent[0]);
  EXPECT_THAT(std::vector(frame_corners.begin(), frame_corners.begin() + 4),
              ElementsAre(Pair(16, 50), Pair(40, 80), Pair(16, 80), Pair(40, 100)));
  EXPECT_THAT(frame_corners.back(), Pair(44, 216));  // the foot, 28 wide
  std::vector<Reg> bar = {Reg::kPrim, Reg::kTex1_1, Reg::kTex0_1, Reg::kClamp_1};
  bar.insert(bar.end(), sprite.begin(), sprite.end());
  EXPECT_EQ(RegistersOf(sent[1]), bar);
  EXPECT_EQ(RegistersOf(sent[2]), bar);
  EXPECT_THAT(Corners(sent[1]), ElementsAre(Pair(24, 208), Pair(36, 133)));
  EXPECT_THAT(Corners(sent[2]), ElementsAre(Pair(24, 208), Pair(36, 170.5)));

  const Picture frame = GsPixels(0, 640, 224);
  frame.SavePng(testing::TempDir() + "hud_energy.png");
  // The bar: pixels 24 to 35, from line 208 up by half of 150 lines; the warning zone a quarter.
  EXPECT_EQ(frame.At(24, 150), kRed);
  EXPECT_EQ(frame.At(35, 134), kRed);
  EXPECT_EQ(frame.At(30, 170), kRed);
  EXPECT_EQ(frame.At(30, 172), kGreen);
  EXPECT_EQ(frame.At(35, 207), kGreen);
  // Above the bar, the frame in the dim part of the sheet; beside it, the screen.
  EXPECT_EQ(frame.At(30, 120), kDimRed);
  EXPECT_EQ(frame.At(17, 150), kDimRed);
  EXPECT_EQ(frame.At(50, 150), kBackground);
  EXPECT_EQ(frame.At(30, 20), kBackground);
}

}  // namespace
}  // namespace lifted
