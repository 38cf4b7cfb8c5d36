// Chains that move pictures from main memory into GS memory over VIF1's direct path: the three
// texture rectangles of a texture set, and the two halves of a saved GS image.
#include "lifted/records/mission.h"
#include "lifted/render/scene/chain_words.h"

namespace lifted {

using namespace scene;

namespace {

GLOBAL(0x4D947C, GsImageSetChain0End, Ptr<DmaTagRecord>);

constexpr u32 kRowWidth = 64;          // pixels, in a buffer one 64-pixel unit wide
constexpr u32 kRowQuadwords = 16;      // one row of 64 PSMCT32 pixels
constexpr u32 kRegisterQuadwords = 6;  // the A+D tag, four registers and the IMAGE tag

// One rectangle: the CNT part that sets up a host-to-local transfer through DIRECTHL, then a REF
// of its pixels where they lie.
void WriteImageUploadGroup(PacketWriter& chain, u32 block, u32 rows, Ptr<void> pixels) {
  const u32 quadwords = kRowQuadwords * rows;
  chain.Dma({DmaTagId::kCnt, 7});
  chain.Words(0, 0, 0, VifCode::Directhl(quadwords + kRegisterQuadwords));
  chain.Gif(PackedTag(4, {gs::GifReg::kAddressData}, gs::Prim{}));
  chain.Register(gs::Reg::kBitBltBuf, gs::BitBltBuf{.sbw = 1, .dbp = block, .dbw = 1});
  chain.Register(gs::Reg::kTrxPos, gs::TrxPos{});
  chain.Register(gs::Reg::kTrxReg, gs::TrxReg{.rrw = kRowWidth, .rrh = rows});
  chain.Register(gs::Reg::kTrxDir, gs::TrxDir{});
  // The game leaves the A+D descriptor in the IMAGE tag, where the GIF ignores it.
  gs::GifTag image = ImageTag(quadwords);
  image.regs = gs::GifRegs({gs::GifReg::kAddressData});
  chain.Gif(image);
  chain.Dma({DmaTagId::kRef, quadwords, pixels});
}

// The three rectangles of a texture set, 409,600 bytes from `source`.
Ptr<DmaTagRecord> WriteTextureUploadChain(Ptr<void> at, Ptr<u8> source) {
  PacketWriter chain(at);
  WriteImageUploadGroup(chain, 0x2040, 1024, source);
  WriteImageUploadGroup(chain, 0x2440, 512, source + 0x40000);
  WriteImageUploadGroup(chain, 0x3D80, 64, source + 0x60000);
  return chain.Dma({DmaTagId::kEnd});
}

// A saved GS image of 64 x 2048 pixels, in two halves of 1024 rows.
Ptr<DmaTagRecord> WriteGsImageSetChain(Ptr<void> at, Ptr<void> image) {
  PacketWriter chain(at);
  WriteImageUploadGroup(chain, 0x2640, 1024, image);
  WriteImageUploadGroup(chain, 0x2A40, 1024, image.As<u8>() + 0x40000);
  return chain.Dma({DmaTagId::kEnd});
}

}  // namespace

Ptr<void> BuildGsImageSetChain1::Body(Ptr<void> at) {
  WriteGsImageSetChain(at, WorkPool->mission_gs_image);
  GsImageSetChain1 = at.As<DmaTagRecord>();
  return at.As<u8>() + 0x130;
}

Ptr<void> BuildGsImageSetChain0::Body(Ptr<void> at) {
  const Ptr<DmaTagRecord> end = WriteGsImageSetChain(at, WorkPool->gs_image);
  SceneChainTail = at.As<DmaTagRecord>();
  GsImageSetChain0End = end;
  return at.As<u8>() + 0x130;
}

// The chain at `where`, its address kept in `chain`; the result is the first byte after it.
Ptr<u8> BuildTextureUploadChain::Body(Ptr<u8> where, Ptr<Ptr<u8>> chain, Ptr<u8> data) {
  *chain = where;
  WriteTextureUploadChain(where, data);
  return where + 0x1C0;
}

// The same chain over one built before, its END tag put back; the result is that tag.
Ptr<DmaTagRecord> RebuildTextureUploadChain::Body(Ptr<u8> chain, Ptr<u8> texture_set) {
  return WriteTextureUploadChain(chain, texture_set);
}

}  // namespace lifted
