// "ENERGY" drawn by the software GS: its frame, the energy bar and the warning zone over it.
#include "lifted/hud/widgets/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/records/machine.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

using gs::GifReg;
using gs::Reg;

constexpr u32 kBackground = 0x202020, kRed = 0xFF0000, kDimRed = 0x7F0000, kGreen = 0x00FF00;
constexpr u32 kSheetBlock = 0x2000;

class EnergyPicture : public RuntimeTest {
 protected:
  EnergyPicture() {
    Packet2dBuffers[0] = buffers[0], Packet2dBuffers[1] = buffers[1];
    Stub(KickGifScratchpadPacket, [](Ptr<void> packet, i32 quadwords) {
      hw::GifChannel->WaitUntilIdle();
      hw::GifChannel->madr = packet.address;
      hw::GifChannel->qwc = static_cast<u32>(quadwords);
      hw::GifChannel->chcr = hw::kStart | hw::kFromMemory;
    });
    Stub(SetAlphaBlend);
    Stub(PlaySoundEffect);
  }

  static void Boot() {
    DmaReset(1);
    GsResetPaths();
    GsInitDisplayMode(kGsFullReset, kGsInterlaced, kGsNtsc, kGsFrameMode);
  }

  void Send(PacketWriter& packet) {
    hw::GifChannel->WaitUntilIdle();
    hw::GifChannel->madr = packet.start().address;
    hw::GifChannel->qwc = packet.Quadwords();
    hw::GifChannel->chcr = hw::kStart | hw::kFromMemory;
    hw::GifChannel->WaitUntilIdle();
  }

  // A frame of 640 x 224 with the offset of the game's 2D screens, and a 256 x 256 sheet that is
  // half as bright left of texel 220 as right of it.
  void Prepare() {
    PacketWriter frame(NewBytes(512));
    frame.Registers({{Reg::kFrame_1, gs::Frame{.fbw = 10}},
                     {Reg::kZbuf_1, gs::Zbuf{.zbp = 0x100, .zmsk = true}},
                     {Reg::kScissor_1, gs::Scissor{.scax1 = 639, .scay1 = 223}},
                     {Reg::kXyOffset_1, gs::XyOffset{.ofx = 0x6C00, .ofy = 0x7900}},
                     {Reg::kTest_1, gs::Test{.zte = true, .ztst = gs::DepthTest::kAlways}}});
    frame.Gif(
        PackedTag(2, {GifReg::kRgbaq, GifReg::kXyzf2}, gs::Prim{.type = gs::PrimType::kSprite}));
    frame.Rgba(0x20, 0x20, 0x20, 0x80);
    frame.Position(0x6C00, 0x7900, 0);
    frame.Rgba(0x20, 0x20, 0x20, 0x80);
    frame.Position(0x6C00 + 640 * 16, 0x7900 + 224 * 16, 0);
    Send(frame);

    constexpr u32 kQuadwords = 256 * 256 / 4;
    PacketWriter upload(NewBytes(16 * (kQuadwords + 8)));
    upload.Registers({{Reg::kBitBltBuf, gs::BitBltBuf{.dbp = kSheetBlock, .dbw = 4}},
                      {Reg::kTrxPos, gs::TrxPos{}},
                      {Reg::kTrxReg, gs::TrxReg{.rrw = 256, .rrh = 256}},
                      {Reg::kTrxDir, gs::TrxDir{}}});
    upload.Gif({.nloop = kQuadwords, .eop = true, .flg = gs::GifFormat::kImage});
    for (u32 i = 0; i < 256 * 256; ++i) upload.Word(i % 256 < 220 ? 0x80404040 : 0x80808080);
    Send(upload);
  }

  const Ptr<void> buffers[2] = {NewBytes(2048), NewBytes(2048)};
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
    Boot();
    Prepare();
    HudEnergy(element);
    hw::GifChannel->WaitUntilIdle();
    sceGsSyncPath(0, 0);
  });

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
