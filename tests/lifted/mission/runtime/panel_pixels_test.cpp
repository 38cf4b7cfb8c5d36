// Drawing of the mission overlays by the software GS: the pulse texture's 8-bit source, through
// its palette, stretched over the whole of its target; the two shaken frame buffers; and the
// shown frame buffer drawn back over the frame.
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/screen.h"
#include "lifted/records/tables.h"
#include "lifted/render/environments/routines.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/runtime/gs_path3.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

using path3::Boot;
using path3::Send;
using path3::Upload;

using gs::GifReg;
using gs::Reg;

constexpr u32 kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

class PanelPixels : public RuntimeTest {
 protected:
  PanelPixels() {
    Packet2dBuffers[0] = buffers[0], Packet2dBuffers[1] = buffers[1];
    Stub(KickGifScratchpadPacket, [](Ptr<void> packet, i32 quadwords) {
      hw::GifChannel->WaitUntilIdle();
      hw::GifChannel->madr = packet.address;
      hw::GifChannel->qwc = static_cast<u32>(quadwords);
      hw::GifChannel->chcr = hw::kStart | hw::kFromMemory;
    });
  }

  // The source of 32 x 32 texels: index 1 in its left half, 0 in its right; and its palette.
  void Prepare() {
    std::vector<u32> texels;
    for (i32 row = 0; row < 32; ++row) {
      for (i32 i = 0; i < 8; ++i) texels.push_back(i < 4 ? 0x01010101 : 0);
    }
    Upload(NewBytes(path3::UploadRoom(texels)), 0x2C20, 1, gs::Psm::kT8, 32, 32, texels);
    std::vector<u32> palette(256, 0x80FF0000);  // blue, where no texel looks
    palette[0] = 0x800000FF;
    palette[1] = 0x8000FF00;
    Upload(NewBytes(path3::UploadRoom(palette)), 0x3E08, 1, gs::Psm::kCt32, 16, 16, palette);
  }

  // The frame being built: 640 x 224 with the offset of the game's screens, red left of x = 320
  // and green right of it.
  static void FrameRegisters(PacketWriter& frame) {
    frame.Registers({{Reg::kFrame_1, gs::Frame{.fbw = 10}},
                     {Reg::kZbuf_1, gs::Zbuf{.zbp = 0x100, .zmsk = true}},
                     {Reg::kScissor_1, gs::Scissor{.scax1 = 639, .scay1 = 223}},
                     {Reg::kXyOffset_1, gs::XyOffset{.ofx = 0x6C00, .ofy = 0x7900}},
                     {Reg::kTest_1, gs::Test{.zte = true, .ztst = gs::DepthTest::kAlways}}});
  }
  void PaintFrame() {
    PacketWriter frame(NewBytes(1024));
    FrameRegisters(frame);
    frame.Gif(
        PackedTag(4, {GifReg::kRgbaq, GifReg::kXyzf2}, gs::Prim{.type = gs::PrimType::kSprite}));
    frame.Rgba(0xFF, 0, 0, 0x80);
    frame.Position(0x6C00, 0x7900, 0);
    frame.Rgba(0xFF, 0, 0, 0x80);
    frame.Position(0x6C00 + 320 * 16, 0x7900 + 224 * 16, 0);
    frame.Rgba(0, 0xFF, 0, 0x80);
    frame.Position(0x6C00 + 320 * 16, 0x7900, 0);
    frame.Rgba(0, 0xFF, 0, 0x80);
    frame.Position(0x6C00 + 640 * 16, 0x7900 + 224 * 16, 0);
    Send(frame);
  }

  // The second shake, with every cell sampled 3 pixels on, starting again at 6 by 3.
  Picture ShakeAgain(u8 flag) {
    for (i32 i = 0; i < 256; ++i) RandomFloatTable[i] = 1.0f;
    DistortionRestartBelow = 0.25f;
    DistortionRestartX = 6.0f;
    DistortionRestartY = 3.0f;
    DistortionFlagB = flag;
    Run([&] {
      Boot();
      PaintFrame();
      DrawScreenDistortionB();
      hw::GifChannel->WaitUntilIdle();
      sceGsSyncPath(0, 0);
    });
    return GsPixels(0, 640, 224);
  }

  const Ptr<void> buffers[2] = {NewBytes(2048), NewBytes(2048)};
};

TEST_F(PanelPixels, ThePulseTextureFillsItsTargetWithItsSourceStretchedToTwiceItsWidth) {
  BattleFrameCounter = 0;
  SineTable[0] = 0.0f;
  Run([&] {
    Boot();
    Prepare();
    RenderPulseTexture();
    hw::GifChannel->WaitUntilIdle();
    sceGsSyncPath(0, 0);
  });

  const Picture panel = GsPixels(0x2C00, 64, 32);
  panel.SavePng(testing::TempDir() + "pulse_panel.png");
  for (const u32 y : {2u, 16u, 29u}) {
    EXPECT_EQ(panel.At(4, y), kGreen) << y;
    EXPECT_EQ(panel.At(26, y), kGreen) << y;
    EXPECT_EQ(panel.At(38, y), kRed) << y;
    EXPECT_EQ(panel.At(58, y), kRed) << y;
  }
  EXPECT_NE(panel.At(10, 10), kBlue);
}

TEST_F(PanelPixels, TheShakenPictureMixesEachCellWithItsShiftedSelfOnlyNearAnEdgeOfColour) {
  DistortionFlagA = 0;                                       // amplitude 6 by 3
  for (i32 i = 0; i < 256; ++i) RandomFloatTable[i] = 1.0f;  // every cell sampled 3 pixels on
  Run([&] {
    Boot();
    PaintFrame();
    DrawScreenDistortionA();
    hw::GifChannel->WaitUntilIdle();
    sceGsSyncPath(0, 0);
  });

  const Picture frame = GsPixels(0, 640, 224);
  frame.SavePng(testing::TempDir() + "shaken_frame.png");
  // Far from the edge every cell shows the same colour as before it.
  EXPECT_EQ(frame.At(100, 100), kRed);
  EXPECT_EQ(frame.At(500, 100), kGreen);
  EXPECT_EQ(frame.At(322, 100), kGreen);
  // Just left of it the cell takes green from 3 pixels on, mixed half and half over the red.
  const u32 mixed = frame.At(318, 100);
  EXPECT_NE(mixed, kRed);
  EXPECT_GT(mixed >> 16 & 0xFF, 0x60u);
  EXPECT_LT(mixed >> 16 & 0xFF, 0xA0u);
  EXPECT_GT(mixed >> 8 & 0xFF, 0x60u);
  EXPECT_LT(mixed >> 8 & 0xFF, 0xA0u);
  EXPECT_EQ(mixed & 0xFF, 0u);
}

TEST_F(PanelPixels, WithoutItsFlagTheSecondShakeDrawsEachCellOverItself) {
  // A shaking left from before is ended, not drawn.
  Ptr<u32>(MissionScratchB).As<F32>()[0] = 6.0f;
  Ptr<u32>(MissionScratchB).As<F32>()[1] = 3.0f;
  const Picture still = ShakeAgain(0);
  for (const u32 x : {100u, 316u, 318u, 319u}) EXPECT_EQ(still.At(x, 100), kRed) << x;
  for (const u32 x : {320u, 322u, 500u}) EXPECT_EQ(still.At(x, 100), kGreen) << x;
}

TEST_F(PanelPixels, WithItsFlagTheSecondShakeMixesCellsNearAnEdgeOfColour) {
  const Picture shaken = ShakeAgain(1);
  shaken.SavePng(testing::TempDir() + "second_shake.png");
  EXPECT_EQ(shaken.At(100, 100), kRed);
  EXPECT_EQ(shaken.At(500, 100), kGreen);
  const u32 mixed = shaken.At(318, 100);
  EXPECT_GT(mixed >> 16 & 0xFF, 0x60u);
  EXPECT_LT(mixed >> 16 & 0xFF, 0xA0u);
  EXPECT_GT(mixed >> 8 & 0xFF, 0x60u);
  EXPECT_LT(mixed >> 8 & 0xFF, 0xA0u);
}

TEST_F(PanelPixels, TheShownBufferIsMixedHalfAndHalfIntoItsCentredRectangleOnly) {
  ShownBuffer[0] = 1;  // the second buffer, at block 0x8C0, is the one shown
  OddField = 1;
  Run([&] {
    Boot();
    // The lines that the rectangle reads, in one upload of fewer than 32768 quadwords.
    std::vector<u32> blue(640 * 200, 0x80FF0000);
    Upload(NewBytes(path3::UploadRoom(blue)), 0x8C0, 10, gs::Psm::kCt32, 640, 200, blue);
    PaintFrame();
    PacketWriter blend(NewBytes(256));
    blend.Registers({{Reg::kAlpha_1, gs::Alpha{.b = gs::BlendColour::kDestination,
                                               .d = gs::BlendColour::kDestination}}});
    Send(blend);
    DrawFrameBufferOverlayCentred(101, 51, 0);
    hw::GifChannel->WaitUntilIdle();
    sceGsSyncPath(0, 0);
  });

  const Picture frame = GsPixels(0, 640, 224);
  frame.SavePng(testing::TempDir() + "shown_buffer_overlay.png");
  // The rectangle spans pixels 269 to 369 and field lines 99 to 123.
  const auto half = [](u32 channel) { return channel > 0x60 && channel < 0xA0; };
  for (const auto& [x, y] : {std::pair{270u, 100u}, {300u, 122u}}) {
    const u32 mixed = frame.At(x, y);
    EXPECT_TRUE(half(mixed >> 16 & 0xFF)) << std::hex << mixed;  // red and blue
    EXPECT_EQ(mixed >> 8 & 0xFF, 0u) << std::hex << mixed;
    EXPECT_TRUE(half(mixed & 0xFF)) << std::hex << mixed;
  }
  const u32 right = frame.At(360, 110);  // green and blue
  EXPECT_EQ(right >> 16 & 0xFF, 0u) << std::hex << right;
  EXPECT_TRUE(half(right >> 8 & 0xFF)) << std::hex << right;
  EXPECT_TRUE(half(right & 0xFF)) << std::hex << right;
  for (const auto& [x, y] : {std::pair{268u, 110u}, {300u, 97u}, {300u, 125u}}) {
    EXPECT_EQ(frame.At(x, y), kRed) << x << ", " << y;
  }
  EXPECT_EQ(frame.At(371, 110), kGreen);
}

TEST_F(PanelPixels, AfterItsPanelTheJitterShakesTheFrameWithTheShownBufferShiftedByItsAmplitude) {
  // Every cell samples the shown buffer 3 pixels to the right and a line and a half down (6 by 3
  // at the table's 1.0) and mixes it half and half over the frame. The shown buffer is blue left
  // of x = 300 and white right of it, so that the mix changes at x = 297 of the frame, whose own
  // colour changes from red to green at 320.
  BattleFrameCounter = 0;
  SineTable[0] = 0.0f;
  for (i32 i = 0; i < 256; ++i) RandomFloatTable[i] = 1.0f;
  ShownBuffer[0] = 1;  // the second buffer, at block 0x8C0, is the one shown
  OddField = 0;
  // The panel hands drawing back to the frame being built.
  Stub(RestoreDrawEnv, [this] {
    PacketWriter frame(NewBytes(256));
    FrameRegisters(frame);
    Send(frame);
    return 0;
  });
  Run([&] {
    Boot();
    std::vector<u32> shown;
    for (i32 y = 0; y < 200; ++y) {
      for (i32 x = 0; x < 640; ++x) shown.push_back(x < 300 ? 0x80FF0000 : 0x80FFFFFF);
    }
    Upload(NewBytes(path3::UploadRoom(shown)), 0x8C0, 10, gs::Psm::kCt32, 640, 200, shown);
    PaintFrame();
    RenderScrollPulsePanelAndJitter();
    hw::GifChannel->WaitUntilIdle();
    sceGsSyncPath(0, 0);
  });

  const Picture frame = GsPixels(0, 640, 224);
  frame.SavePng(testing::TempDir() + "jitter_frame.png");
  const auto half = [](u32 channel) { return channel > 0x60 && channel < 0xA0; };
  struct Expected {
    u32 x;
    bool red_full, green_full, green_half, blue_half;  // red half and green none otherwise
  };
  for (const Expected& e : {Expected{100, false, false, false, true},  // blue over red
                            {294, false, false, false, true},          // still blue over red
                            {299, true, false, true, true},            // white over red
                            {330, false, true, false, true}}) {        // white over green
    SCOPED_TRACE(e.x);
    const u32 mixed = frame.At(e.x, 100);
    const u32 r = mixed >> 16 & 0xFF, g = mixed >> 8 & 0xFF, b = mixed & 0xFF;
    EXPECT_TRUE(e.red_full ? r == 0xFF : half(r)) << std::hex << mixed;
    EXPECT_TRUE(e.green_full ? g == 0xFF : e.green_half ? half(g) : g == 0) << std::hex << mixed;
    EXPECT_TRUE(half(b)) << std::hex << mixed;
  }
}

}  // namespace
}  // namespace lifted
