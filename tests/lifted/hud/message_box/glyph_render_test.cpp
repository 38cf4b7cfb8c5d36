// A glyph and its palette go into the GS's memory by the font's uploads, and the sprite that draws
// them reaches the software GS through GIF DMA.
#include "lifted/hud/message_box/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

using gs::Reg;

constexpr u32 kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kBackground = 0x202020;
constexpr i32 kLeft = 100, kTop = 50;  // pixels

class GlyphRender : public RuntimeTest {
 protected:
  GlyphRender() {
    Packet2dBuffers[0] = buffers[0], Packet2dBuffers[1] = buffers[1];
    // What the game's kick does: the packet goes by GIF DMA, and the next waits for it.
    Stub(KickGifScratchpadPacket, [](Ptr<void> packet, i32 quadwords) {
      hw::GifChannel->WaitUntilIdle();
      hw::GifChannel->madr = packet.address;
      hw::GifChannel->qwc = static_cast<u32>(quadwords);
      hw::GifChannel->chcr = hw::kStart | hw::kFromMemory;  // normal mode
    });
  }

  static void Boot() {
    DmaReset(1);
    GsResetPaths();
    GsInitDisplayMode(kGsFullReset, kGsInterlaced, kGsNtsc, kGsFrameMode);
  }

  // A 640-pixel frame at page 0, cleared, with the usual offset of the screen into the GS's space.
  void PrepareFrame() {
    PacketWriter packet(buffers[0]);
    packet.Registers({{Reg::kFrame_1, gs::Frame{.fbw = 10}},
                      {Reg::kZbuf_1, gs::Zbuf{.zbp = 0x100, .zmsk = true}},
                      {Reg::kScissor_1, gs::Scissor{.scax1 = 639, .scay1 = 447}},
                      {Reg::kXyOffset_1, gs::XyOffset{.ofx = 0x8000, .ofy = 0x8000}},
                      {Reg::kTest_1, gs::Test{.zte = true, .ztst = gs::DepthTest::kAlways}}});
    packet.Gif(PackedTag(2, {gs::GifReg::kRgbaq, gs::GifReg::kXyzf2},
                         gs::Prim{.type = gs::PrimType::kSprite}));
    packet.Rgba(0x20, 0x20, 0x20, 0x80);
    packet.Position(0x8000, 0x8000, 0);
    packet.Rgba(0x20, 0x20, 0x20, 0x80);
    packet.Position(0x8000 + 640 * 16, 0x8000 + 448 * 16, 0);
    KickGifScratchpadPacket(buffers[0], static_cast<i32>(packet.Quadwords()));
    hw::GifChannel->WaitUntilIdle();
  }

  const Ptr<u8> buffers[2] = {NewBytes(512).As<u8>(), NewBytes(512).As<u8>()};
};

TEST_F(GlyphRender, AGlyphIsDrawnWithTheColoursOfItsUploadedPalette) {
  // A 16 x 24 glyph: red on its left half, green on its right, and a blue bar across row 20.
  const Ptr<u8> image = NewBytes(16 * 24).As<u8>();
  for (i32 y = 0; y < 24; ++y) {
    for (i32 x = 0; x < 16; ++x) image[y * 16 + x] = y == 20 ? 3 : x < 8 ? 1 : 2;
  }
  const Ptr<u32> palette = NewBytes(1024).As<u32>();
  palette[1] = 0x800000FF, palette[2] = 0x8000FF00, palette[3] = 0x80FF0000;  // A B G R

  const u64 texture = gs::Tex0{.tbp0 = 0x3B20,
                               .tbw = 1,
                               .psm = gs::Psm::kT8,
                               .tw = 4,
                               .th = 5,
                               .tcc = true,
                               .tfx = gs::TextureFunction::kDecal,
                               .cbp = 0x3FFC,
                               .cld = gs::ClutLoad::kAlways}
                          .Encode();
  const Ptr<FlatColourWords> colour = New<FlatColourWords>();
  colour->Set(kUntinted);
  const Ptr<FlatVertexPair> vertices = New<FlatVertexPair>();
  vertices->first->Set(0x8000 + kLeft * 16, 0x8000 + kTop * 16, 0, 0);
  vertices->second->Set(0x8000 + (kLeft + 16) * 16, 0x8000 + (kTop + 24) * 16, 0, 0);
  const Ptr<TexCoordPair> coordinates = New<TexCoordPair>();
  coordinates->s1 = 1.0f, coordinates->t1 = 0.75f;  // 16 of 16 texels, 24 of 32
  const u32 tag_word = TagWord(3, {.type = gs::PrimType::kSprite, .tme = true});

  Run([&] {
    Boot();
    PrepareFrame();
    UploadGlyphImage(image, palette.As<u8>(), 0x01);
    DrawTexturedSpriteClut(colour, vertices, texture, coordinates, tag_word, 1);
    hw::GifChannel->WaitUntilIdle();
    sceGsSyncPath(0, 0);
  });

  const Picture frame = GsPixels(0, 640, 448);
  frame.SavePng(testing::TempDir() + "glyph_render.png");
  EXPECT_EQ(frame.At(kLeft - 1, kTop), kBackground);
  EXPECT_EQ(frame.At(kLeft, kTop), kRed);
  EXPECT_EQ(frame.At(kLeft + 7, kTop + 10), kRed);
  EXPECT_EQ(frame.At(kLeft + 8, kTop + 10), kGreen);
  EXPECT_EQ(frame.At(kLeft + 15, kTop + 23), kGreen);
  EXPECT_EQ(frame.At(kLeft + 3, kTop + 20), kBlue);
  EXPECT_EQ(frame.At(kLeft + 16, kTop + 10), kBackground);
  EXPECT_EQ(frame.At(kLeft + 3, kTop + 24), kBackground);
}

}  // namespace
}  // namespace lifted
