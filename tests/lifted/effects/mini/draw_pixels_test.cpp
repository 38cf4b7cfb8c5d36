// The pool's lines and sprites as the software GS draws them: blended over the frame, and kept
// behind what is nearer in the depth buffer.
#include "lifted/effects/mini/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/kit/vu0.h"
#include "lifted/records/camera.h"
#include "lifted/render/objects/routines.h"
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

constexpr u32 kRed = 0xFF0000, kGreen = 0x00FF00, kWhite = 0xFFFFFF, kBlack = 0;

class MiniEffectPixels : public RuntimeTest {
 protected:
  MiniEffectPixels() {
    Packet2dBuffers[0] = buffers[0];
    Packet2dBuffers[1] = buffers[1];
    Stub(KickGifScratchpadPacket, [](Ptr<void> packet, i32 quadwords) {
      hw::GifChannel->WaitUntilIdle();
      hw::GifChannel->madr = packet.address;
      hw::GifChannel->qwc = static_cast<u32>(quadwords);
      hw::GifChannel->chcr = hw::kStart | hw::kFromMemory;
    });
    // Pixel (x, y) of the screen at world (x, y), depth 1.
    PlantFloats(CameraMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1728, 1936, 0, 1});
    PlantFloats(InverseCameraRotation, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    const std::vector<u32> colours = {0, 0xFF, 0, 0x80, 0x80, 0x80, 0x80, 0x80};
    for (i32 i = 0; i < 8; ++i) Ptr<u32>(0x4CA290)[i] = colours[static_cast<size_t>(i)];
    PlantFloats(Ptr<void>(0x4CA2B0), {0, 0, 1, 0, 1, 1, 1, 0, -8, -8, 0, 1, 8, 8, 0, 1});
  }

  // 32 x 32 texels of index 1, which is white at full strength.
  void PrepareTexture() {
    {
      const std::vector<u32> texels(256, 0x01010101);
      Upload(NewBytes(path3::UploadRoom(texels)), 0x3640, 1, gs::Psm::kT8, 32, 32, texels);
    }
    std::vector<u32> palette(256, 0x80FF0000);
    palette[1] = 0x80FFFFFF;
    Upload(NewBytes(path3::UploadRoom(palette)), 0x3E60, 1, gs::Psm::kCt32, 16, 16, palette);
  }

  // 640 x 224: red and nearest of all left of x = 320, black and farthest right of it.
  void PaintFrame() {
    PacketWriter frame(NewBytes(1024));
    frame.Registers({{Reg::kFrame_1, gs::Frame{.fbw = 10}},
                     {Reg::kZbuf_1, gs::Zbuf{.zbp = 0x100}},
                     {Reg::kScissor_1, gs::Scissor{.scax1 = 639, .scay1 = 223}},
                     {Reg::kXyOffset_1, gs::XyOffset{.ofx = 0x6C00, .ofy = 0x7900}},
                     {Reg::kTest_1, gs::Test{.zte = true, .ztst = gs::DepthTest::kAlways}}});
    frame.Gif(
        PackedTag(4, {GifReg::kRgbaq, GifReg::kXyzf2}, gs::Prim{.type = gs::PrimType::kSprite}));
    frame.Rgba(0xFF, 0, 0, 0x80);
    frame.Position(0x6C00, 0x7900, 0xFFFFFF);
    frame.Rgba(0xFF, 0, 0, 0x80);
    frame.Position(0x6C00 + 320 * 16, 0x7900 + 224 * 16, 0xFFFFFF);
    frame.Rgba(0, 0, 0, 0x80);
    frame.Position(0x6C00 + 320 * 16, 0x7900, 0);
    frame.Rgba(0, 0, 0, 0x80);
    frame.Position(0x6C00 + 640 * 16, 0x7900 + 224 * 16, 0);
    Send(frame);
  }

  static void Use(i32 k, u8 variant, const std::vector<double>& position,
                  const std::vector<double>& tail) {
    MiniEffectPool[k]->in_use = static_cast<i16>(k + 1);
    MiniEffectPool[k]->variant = variant;
    PlantFloats(MiniEffectPool[k]->position, position);
    PlantFloats(MiniEffectPool[k]->tail, tail);
  }

  const Ptr<void> buffers[2] = {NewBytes(2304), NewBytes(2304)};
};

TEST_F(MiniEffectPixels, ALineAndASpriteAreDrawnWhereTheSceneIsNotNearer) {
  Use(0, 0, {100, 150, 1000, 1}, {540, 150, 1000, 1});  // a green line across both halves
  Use(1, 1, {400, 100, 500, 1}, {0, 0, 0, 1});          // a white sprite 16 wide on the black
  Use(2, 1, {200, 100, 500, 1}, {0, 0, 0, 1});          // one behind the red
  Use(3, 0, {5000, 60, 1000, 1}, {400, 60, 1000, 1});   // its first end off the screen
  Run([&] {
    Boot();
    PaintFrame();
    PrepareTexture();
    DrawMiniEffects();
    hw::GifChannel->WaitUntilIdle();
    sceGsSyncPath(0, 0);
  });

  const Picture frame = GsPixels(0, 640, 224);
  frame.SavePng(testing::TempDir() + "mini_effects.png");
  EXPECT_EQ(frame.At(330, 150), kGreen);
  EXPECT_EQ(frame.At(530, 150), kGreen);
  EXPECT_EQ(frame.At(560, 150), kBlack);
  EXPECT_EQ(frame.At(200, 150), kRed);  // the scene is nearer there
  EXPECT_EQ(frame.At(394, 94), kWhite);
  EXPECT_EQ(frame.At(405, 105), kWhite);
  EXPECT_EQ(frame.At(410, 100), kBlack);
  EXPECT_EQ(frame.At(200, 100), kRed);
  EXPECT_EQ(frame.At(420, 60), kBlack);
  EXPECT_EQ(frame.At(600, 60), kBlack);
}

}  // namespace
}  // namespace lifted
