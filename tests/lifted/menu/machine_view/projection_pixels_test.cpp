// The hand-worked model of the machine view drawn by the software GS: one flat triangle in the lit
// colour of its vertices, where the projection puts it.

#include "lifted/kit/hardware.h"
#include "support/runtime/gs_path3.h"
#include "support/runtime/runtime_test.h"
#include "view_model.h"

namespace lifted {
namespace {

using gs::Reg;
using path3::Boot;
using path3::Send;
using path3::Upload;

class ProjectionPixels : public RuntimeTest {
 protected:
  ProjectionPixels() {
    Packet2dBuffers[0] = NewBytes(2048);
    Packet2dBuffers[1] = NewBytes(2048);
    Stub(KickGifScratchpadPacket, [](Ptr<void> packet, i32 quadwords) {
      hw::GifChannel->WaitUntilIdle();
      hw::GifChannel->madr = packet.address;
      hw::GifChannel->qwc = static_cast<u32>(quadwords);
      hw::GifChannel->chcr = hw::kStart | hw::kFromMemory;
    });
  }

  // 640 x 224, black and farthest; then 32 x 32 texels of index 1, which is grey at half strength
  // so that the texture leaves the vertex colour as it is.
  void Prepare() {
    PacketWriter frame(NewBytes(512));
    frame.Registers({{Reg::kFrame_1, gs::Frame{.fbw = 10}},
                     {Reg::kZbuf_1, gs::Zbuf{.zbp = 0x100}},
                     {Reg::kScissor_1, gs::Scissor{.scax1 = 639, .scay1 = 223}},
                     {Reg::kXyOffset_1, gs::XyOffset{.ofx = 0x6C00, .ofy = 0x7900}},
                     {Reg::kTest_1, gs::Test{.zte = true, .ztst = gs::DepthTest::kAlways}}});
    frame.Gif(
        PackedTag(2, {GifReg::kRgbaq, GifReg::kXyzf2}, gs::Prim{.type = gs::PrimType::kSprite}));
    frame.Rgba(0, 0, 0, 0x80);
    frame.Position(0x6C00, 0x7900, 0);
    frame.Rgba(0, 0, 0, 0x80);
    frame.Position(0x6C00 + 640 * 16, 0x7900 + 224 * 16, 0);
    Send(frame);
    const std::vector<u32> texels(256, 0x01010101);
    Upload(NewBytes(path3::UploadRoom(texels)), 0x3640, 1, gs::Psm::kT8, 32, 32, texels);
    const std::vector<u32> palette(256, 0x80808080);
    Upload(NewBytes(path3::UploadRoom(palette)), 0x3E60, 1, gs::Psm::kCt32, 16, 16, palette);
  }
  using GifReg = gs::GifReg;
};

TEST_F(ProjectionPixels, TheTriangleIsDrawnInItsLitColourWhereItWasProjected) {
  const u64 texture = gs::Tex0{.tbp0 = 0x3640,
                               .tbw = 1,
                               .psm = gs::Psm::kT8,
                               .tw = 5,
                               .th = 5,
                               .tcc = true,
                               .cbp = 0x3E60,
                               .cld = gs::ClutLoad::kAlways}
                          .Encode();
  const view_model::Model m = view_model::Plant(*this, texture);
  view_model::StubMatrices(*this);
  MachineViewLineOffset = 0;
  Run([&] {
    Boot();
    Prepare();
    Submenu3DGvProjection(m.record, view_model::kSlot);
    hw::GifChannel->WaitUntilIdle();
    sceGsSyncPath(0, 0);
  });

  // Under the view's offset of (1536, 1984) the corners are (576, 128), (448, 64) and (512, 0).
  const Picture frame = GsPixels(0, 640, 224);
  frame.SavePng(testing::TempDir() + "machine_view.png");
  constexpr u32 kLit = 0x780000 | 0x1000 | 0x10;  // (120, 16, 16) as 0xRRGGBB
  EXPECT_EQ(frame.At(512, 60), kLit);
  EXPECT_EQ(frame.At(470, 70), kLit);
  EXPECT_EQ(frame.At(560, 118), kLit);
  EXPECT_EQ(frame.At(600, 60), 0u);
  EXPECT_EQ(frame.At(460, 20), 0u);
  EXPECT_EQ(frame.At(512, 140), 0u);
}

}  // namespace
}  // namespace lifted
