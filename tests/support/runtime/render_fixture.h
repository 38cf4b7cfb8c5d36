// Two frame buffers in the software GS, one for each drawing context.
#pragma once

#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/runtime/runtime_test.h"

namespace lifted {

constexpr u32 kWidth = 640, kHeight = 224;
constexpr u32 kPages = kWidth * kHeight * 4 / 8192;  // of one frame buffer
constexpr u32 kFrame1 = 0, kFrame2 = kPages * 32;    // in blocks
constexpr u32 kSurface = 0x204060;

class GsFixture : public RuntimeTest {
 protected:
  GsFixture() {
    Packet2dBuffers[0] = Ptr<void>(0x70001000);
    Packet2dBuffers[1] = Ptr<void>(0x70002000);
    Packet2dBufferIndex = 0;
  }

  // Context 1 draws into the first frame buffer and context 2 into the second; both blend
  // (source - destination) x source alpha + destination, and neither keeps depth.
  void Boot() {
    DmaReset(1);
    Vif1Reset(), Vu1Reset();
    GsResetPaths();
    GsInitDisplayMode(kGsFullReset, kGsInterlaced, kGsNtsc, kGsFrameMode);
    using enum gs::BlendColour;
    const gs::Alpha blend{kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination};
    const gs::Test test{.ztst = gs::DepthTest::kAlways};
    const gs::Scissor picture{.scax1 = kWidth - 1, .scay1 = kHeight - 1};
    const gs::XyOffset offset{.ofx = 1728 * 16, .ofy = 1936 * 16};
    PacketWriter packet(environment);
    packet.Registers({{gs::Reg::kFrame_1, gs::Frame{.fbp = 0, .fbw = kWidth / 64}},
                      {gs::Reg::kFrame_2, gs::Frame{.fbp = kPages, .fbw = kWidth / 64}},
                      {gs::Reg::kZbuf_1, gs::Zbuf{.zbp = 2 * kPages, .zmsk = true}},
                      {gs::Reg::kZbuf_2, gs::Zbuf{.zbp = 2 * kPages, .zmsk = true}},
                      {gs::Reg::kScissor_1, picture},
                      {gs::Reg::kScissor_2, picture},
                      {gs::Reg::kXyOffset_1, offset},
                      {gs::Reg::kXyOffset_2, offset},
                      {gs::Reg::kTest_1, test},
                      {gs::Reg::kTest_2, test},
                      {gs::Reg::kAlpha_1, blend},
                      {gs::Reg::kAlpha_2, blend}});
    // Sent from its cached alias, which the kick takes back to main memory.
    SendGifPacket(Ptr<void>(environment.address | 0x80000000), packet.Quadwords());
  }

  // A 16 x 16 texture at `block`: its left half `left` and its right half `right`, both as
  // 0xAABBGGRR words. Sent from main memory and waited for.
  void UploadTexture(u32 left, u32 right, u32 block = kTexture) {
    PacketWriter packet(NewBytes(16 * (6 + 64)));
    packet.Registers({{gs::Reg::kBitBltBuf, gs::BitBltBuf{.dbp = block, .dbw = 1}},
                      {gs::Reg::kTrxPos, gs::TrxPos{}},
                      {gs::Reg::kTrxReg, gs::TrxReg{.rrw = 16, .rrh = 16}},
                      {gs::Reg::kTrxDir, gs::TrxDir{}}});
    packet.Gif(ImageTag(64));
    for (u32 y = 0; y < 16; ++y) {
      for (u32 x = 0; x < 16; ++x) packet.Word(x < 8 ? left : right);
    }
    SendGifPacket(packet.start(), packet.Quadwords());
    sceGsSyncPath(kGsWait, 0);
  }

  // That texture, its alpha used, its colour scaled by the vertex colour (128 leaves it).
  static constexpr u64 kTextureTex0 =
      gs::Tex0{.tbp0 = 0x2000, .tbw = 1, .tw = 4, .th = 4, .tcc = true}.Encode();
  static constexpr u32 kTexture = 0x2000;

  static Picture Frame1() { return GsPixels(kFrame1, kWidth, kHeight); }
  static Picture Frame2() { return GsPixels(kFrame2, kWidth, kHeight); }

  const Ptr<void> environment = NewBytes(16 * 16);
};

}  // namespace lifted
