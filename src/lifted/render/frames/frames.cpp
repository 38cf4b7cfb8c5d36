// Frame-buffer blends, sent straight down the GIF channel from the routine's frame, and the saved
// frame, copied through the GS in 64 x 32 pieces.
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/records/screen.h"
#include "lifted/render/frames/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

namespace {

// Both frame buffers are 640 x 224 of 32-bit colour, 640 wide; the saved frame lies behind them.
constexpr u32 kFrameBuffer0 = 0, kFrameBuffer1 = 0x8C0;  // in blocks
constexpr u32 kSavedFrame = 0x1180;
constexpr u32 kBufferWidth = 640 / 64;

struct Blend {
  u32 target, source;
  u32 first_v;  // of the texture, in 12.4: 1.0 samples one line lower
};

constexpr u32 Fixed(u32 value) { return 16 * value; }

// A sprite of the source texture over the whole target, (source - target) x 48 / 128 + target.
void BlendFrameBuffer(const Blend& blend) {
  using enum gs::BlendColour;
  Local<Quadword[20]> packet;
  PacketWriter writer(packet);
  writer.Put({0, 0});
  StoreQuad(packet, {AddressDataTag(19).Encode(), AddressDataTag(19).regs});
  writer.Register(gs::Reg::kPrModeCont, 1);
  writer.Register(gs::Reg::kFrame_1, gs::Frame{.fbp = blend.target / 32, .fbw = kBufferWidth});
  writer.Register(gs::Reg::kTest_1, gs::Test{});
  writer.Register(gs::Reg::kScissor_1, gs::Scissor{.scax1 = 639, .scay1 = 223});
  writer.Register(gs::Reg::kAlpha_1,
                  gs::Alpha{kSource, kDestination, gs::BlendFactor::kFixed, kDestination, 0x30});
  writer.Register(gs::Reg::kClamp_1,
                  gs::Clamp{.wms = gs::WrapMode::kClamp, .wmt = gs::WrapMode::kClamp});
  writer.Register(gs::Reg::kXyOffset_1, gs::XyOffset{});
  writer.Register(gs::Reg::kColClamp, 1);
  writer.Register(gs::Reg::kPabe, 0);
  writer.Register(
      gs::Reg::kTex0_1,
      gs::Tex0{.tbp0 = blend.source, .tbw = kBufferWidth, .tw = 10, .th = 10, .tcc = true});
  writer.Register(gs::Reg::kTex1_1, gs::Tex1{.mmag = true, .mmin = gs::MinFilter::kLinear});
  writer.Register(gs::Reg::kTexa, gs::Texa{.ta0 = 0x80, .ta1 = 0x80});
  writer.Register(gs::Reg::kRgbaq, gs::Rgbaq{.r = 0x80, .g = 0x80, .b = 0x80, .a = 0x80, .q = 1});
  writer.Register(
      gs::Reg::kPrim,
      gs::Prim{.type = gs::PrimType::kSprite, .iip = true, .tme = true, .abe = true, .fst = true});
  writer.Register(gs::Reg::kUv, gs::Uv{.u = 0, .v = blend.first_v});
  writer.Register(gs::Reg::kXyzf2, gs::Xyzf{.z = 1});
  writer.Register(gs::Reg::kUv, gs::Uv{.u = Fixed(640), .v = blend.first_v + Fixed(224)});
  writer.Register(gs::Reg::kXyzf2, gs::Xyzf{.x = Fixed(640), .y = Fixed(224)});
  writer.Register(gs::Reg::kTexFlush, 0);

  // The channel is not waited for first.
  FlushCache(0);
  hw::GifChannel->qwc = (packet->low & 0x7FFF) + 1;
  hw::GifChannel->madr = packet.address & 0x0FFFFFFF;
  FlushCache(0);
  hw::GifChannel->chcr = hw::kFromMemory | hw::kStart;
  hw::GifChannel->WaitUntilIdle();
}

// Only the low 24 bits of each pixel move, so the HUD's atlases in the top bytes of the saved
// frame's area survive, and a restore leaves the frame's alpha alone.
enum class Direction { kSave, kRestore };

i32 CopyFrame(Direction direction) {
  sceGsSyncPath(kGsWait, 0);
  const u32 frame = ShownBuffer[0] != 0 ? kFrameBuffer0 : kFrameBuffer1;
  const u32 from = direction == Direction::kSave ? frame : kSavedFrame;
  const u32 to = direction == Direction::kSave ? kSavedFrame : frame;
  constexpr u32 kCt24 = static_cast<u32>(gs::Psm::kCt24);
  for (u32 column = 0; column < 10; ++column) {
    for (u32 row = 0; row < 7; ++row) {
      LoopHead();
      const u32 x = 64 * column, y = 32 * row;
      GsLocalCopy(from, kBufferWidth, kCt24, x, y, 64, 32, to, kBufferWidth, kCt24, x, y);
    }
  }
  return sceGsSyncPath(kGsWait, 0);
}

}  // namespace

// The source is sampled one line lower than the target: the last line reads the first line past
// the second buffer.
void BlendFrameBuffer1Onto0::Body() {
  BlendFrameBuffer({.target = kFrameBuffer0, .source = kFrameBuffer1, .first_v = Fixed(1)});
}

void BlendFrameBuffer0Onto1::Body() {
  BlendFrameBuffer({.target = kFrameBuffer1, .source = kFrameBuffer0, .first_v = 0});
}

i32 SaveFrameImage::Body() { return CopyFrame(Direction::kSave); }

i32 RestoreFrameImage::Body() { return CopyFrame(Direction::kRestore); }

}  // namespace lifted
