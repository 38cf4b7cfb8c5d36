// Fixed GS work queued on the second menu chain: a blend of one frame buffer into the other, and
// copies of a rectangle of GS memory to another place.
#include "lifted/kit/packet.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"

namespace lifted {
namespace {

constexpr u32 kBlendRegisters = 19;
constexpr u32 kCopyRegisters = 4;

// The two 640 x 224 frame buffers and their halves of the blend.
struct BlendDirection {
  u64 frame;          // FRAME_1: the buffer drawn into, FBW 10, 32-bit
  u64 texture;        // TEX0_1: the other, 1024 x 1024 with alpha, modulated
  u64 first_corner;   // UV
  u64 second_corner;  // UV
};

// From buffer 1 into buffer 0, one texel row lower than the row drawn.
constexpr BlendDirection kIntoFirst = {0xA0000, 0x00000006A80288C0, 0x100000, 0xE102800};
// From buffer 0 into buffer 1, row for row.
constexpr BlendDirection kIntoSecond = {0xA0046, 0x00000006A8028000, 0, 0xE002800};

// The other buffer at 48/128 over this one: (Cs - Cd) * FIX / 128 + Cd.
constexpr u64 kBlendWeight = 0x0000003000000064;
constexpr u64 kFullScissor = 0x00DF0000027F0000;  // x 0 to 639, y 0 to 223
constexpr u64 kTexelAlphas = 0x0000008000000080;
constexpr u64 kWhiteQ1 = 0x3F80000080808080;
constexpr u64 kBlendedSprite = 0x15E;            // sprite, Gouraud, textured, blended, UV
constexpr u64 kNearCorner = 0x0000000100000000;  // (0, 0), depth 1
constexpr u64 kFarCorner = 0xE002800;            // (640, 224)
constexpr u64 kLinear = 0x60;
constexpr u64 kClampBoth = 5;

// The tag's ID and IRQ come from the low four bits of `tag_id`; its address is the sub-chain's
// place when `link` is set, as in EmitGsRegisterPacket.
void EmitFrameBlend(u32 tag_id, u64 link, const BlendDirection& direction) {
  PacketWriter packet(MenuChain2Ptr);
  packet.Words(tag_id << 28 | (kBlendRegisters + 2),
               link != 0 ? MenuSubChain2Ptr.Load().address : 0, 0, 0);
  packet.Words(VifCode::Nop(), VifCode::Nop(), VifCode::Flush(),
               VifCode::Directhl(kBlendRegisters + 1));
  packet.Gif(AddressDataTag(kBlendRegisters));
  packet.Register(gs::Reg::kPrModeCont, 1);
  packet.Register(gs::Reg::kFrame_1, direction.frame);
  packet.Register(gs::Reg::kTest_1, 0);
  packet.Register(gs::Reg::kScissor_1, kFullScissor);
  packet.Register(gs::Reg::kAlpha_1, kBlendWeight);
  packet.Register(gs::Reg::kClamp_1, kClampBoth);
  packet.Register(gs::Reg::kXyOffset_1, 0);
  packet.Register(gs::Reg::kColClamp, 1);
  packet.Register(gs::Reg::kPabe, 0);
  packet.Register(gs::Reg::kTex0_1, direction.texture);
  packet.Register(gs::Reg::kTex1_1, kLinear);
  packet.Register(gs::Reg::kTexa, kTexelAlphas);
  packet.Register(gs::Reg::kRgbaq, kWhiteQ1);
  packet.Register(gs::Reg::kPrim, kBlendedSprite);
  packet.Register(gs::Reg::kUv, direction.first_corner);
  packet.Register(gs::Reg::kXyzf2, kNearCorner);
  packet.Register(gs::Reg::kUv, direction.second_corner);
  packet.Register(gs::Reg::kXyzf2, kFarCorner);
  packet.Register(gs::Reg::kTexFlush, 0);
  MenuChain2Ptr = packet.cursor();
}

// A local-to-local copy of 32-bit pixels from (0, 0) to (0, 0), as a body of the sub-chain.
void QueueLocalCopy(u64 buffers, u64 size) {
  EmitDmaCallTag();
  PacketWriter body(MenuSubChain2Ptr);
  body.Dma({.id = DmaTagId::kCnt, .quadwords = kCopyRegisters + 2});
  body.Words(VifCode::Nop(), VifCode::Nop(), VifCode::Flush(),
             VifCode::Directhl(kCopyRegisters + 1));
  body.Gif(AddressDataTag(kCopyRegisters));
  body.Register(gs::Reg::kBitBltBuf, buffers);
  body.Register(gs::Reg::kTrxPos, 0);
  body.Register(gs::Reg::kTrxReg, size);
  body.Register(gs::Reg::kTrxDir, 2);  // local to local: the copy starts now
  MenuSubChain2Ptr = body.cursor();
  EmitDmaRetTag();
}

}  // namespace

void EmitFrameBlendPacketA::Body(u32 tag_id, u64 link) { EmitFrameBlend(tag_id, link, kIntoFirst); }

void EmitFrameBlendPacketB::Body(u32 tag_id, u64 link) {
  EmitFrameBlend(tag_id, link, kIntoSecond);
}

// 1024 x 24 pixels from block 0x1A40 to block 0x2040, both 1024 pixels wide.
void QueueLocalCopyBand::Body() { QueueLocalCopy(0x0010204000101A40, 0x0000001800000400); }

// 1024 x 1 pixels from block 0x3D40 to block 0x3D80.
void QueueLocalCopyLine::Body() { QueueLocalCopy(0x00103D8000103D40, 0x0000000100000400); }

}  // namespace lifted
