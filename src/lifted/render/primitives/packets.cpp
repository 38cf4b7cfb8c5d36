// The kicks that send GIF packets on path 3, and the flat-colour 2D primitives.
#include "lifted/kit/hardware.h"
#include "lifted/kit/vu0.h"
#include "lifted/records/screen.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

namespace {

// Main-memory packets point the chain address at this game word, which a kick of no quadwords
// would then walk.
constexpr u32 kIdleChain = 0x435490;

// The controller sends the whole packet within the control write, which must come last.
void Kick(u32 control, u32 address, i32 quadwords) {
  hw::GifChannel->WaitUntilIdle();
  hw::GifChannel->qwc = static_cast<u32>(quadwords);
  hw::GifChannel->madr = address;
  hw::GifChannel->chcr = control;
}

constexpr u32 kChained = hw::kFromMemory | hw::kChainMode | hw::kStart;
constexpr u32 kNormal = hw::kFromMemory | hw::kStart;

}  // namespace

i32 Send2d(Ptr<void> end) {
  const Ptr<void> start = CurrentBuffer2d();
  const i32 quadwords = ShiftRightSigned(static_cast<i32>(BytesBetween(start, end)), 4);
  if (quadwords == 0) return Packet2dBufferIndex;
  KickGifScratchpadPacket(start, quadwords);
  Packet2dBufferIndex = Packet2dBufferIndex == 0 ? 1 : 0;
  return Packet2dBufferIndex;
}

void KickGifScratchpadPacket::Body(Ptr<void> packet, i32 quadwords) {
  Kick(kChained, packet.address | hw::kInScratchpad, quadwords);
}

void KickGifScratchpadPacketNormal::Body(Ptr<void> packet, i32 quadwords) {
  Kick(kNormal, packet.address | hw::kInScratchpad, quadwords);
}

void SendGifPacket::Body(Ptr<void> packet, i32 quadwords) {
  FlushCache(0);
  hw::GifChannel->WaitUntilIdle();
  hw::GifChannel->qwc = static_cast<u32>(quadwords);
  hw::GifChannel->madr = packet.address & ~hw::kInScratchpad;
  hw::GifChannel->tadr = kIdleChain;
  hw::GifChannel->chcr = kChained;
}

// The tag goes by way of the staging words, and each vertex is copied word by word, so the records
// need only be word aligned. The colour goes before each vertex.
void DrawFlatRect::Body(Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> vertices, u32 tag_word) {
  const Ptr<Staging2dWords> staging = Staging2d();
  const Quad tag = FlatTag(tag_word);
  staging->vertex_tag->words[0] = tag.Word(0);
  staging->flat_cursor = CurrentBuffer2d();
  staging->vertex_tag->words[1] = tag_word;
  staging->vertex_tag->words[2] = tag.Word(2);
  staging->vertex_tag->words[3] = 0;

  PacketWriter packet(staging->flat_cursor);
  packet.Copy(staging->vertex_tag);
  staging->flat_cursor = packet.cursor();
  Ptr<IntVec4> vertex = vertices->first;
  for (i32 pass = 0; pass < 2; ++pass, ++vertex) {
    LoopHead();
    packet.Rgba(colour->r, colour->g, colour->b, colour->a);
    packet.Position(vertex->x, vertex->y, vertex->z, vertex->w);
    staging->flat_cursor = packet.cursor();
  }
  Send2d(staging->flat_cursor);
}

// The same packet from aligned records, by way of VU0.
void DrawFlatRectVec::Body(Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> vertices,
                           u32 tag_word) {
  using namespace vu0;
  PacketWriter packet(CurrentBuffer2d());
  packet.Put(FlatTag(tag_word));
  Load(vf16, colour);
  Load(vf17, vertices);
  Load(vf18, vertices.PlusBytes(16));
  Store(packet.Skip(), vf16);
  Store(packet.Skip(), vf17);
  Store(packet.Skip(), vf16);
  Store(packet.Skip(), vf18);
  Send2d(packet.cursor());
}

// Rows are frame lines, halved into field lines.
void DrawFlatLine::Body(Ptr<FlatColourWords> colour, i32 x0, i32 y0, i32 x1, i32 y1,
                        i32 depth_word) {
  Local<FlatVertexPair> ends;
  ends->first->Set(ScreenX(x0), ScreenY(y0 / 2), depth_word, FlatVertexPair::kUsualFog);
  ends->second->Set(ScreenX(x1), ScreenY(y1 / 2), depth_word, FlatVertexPair::kUsualFog);
  DrawFlatRectVec(colour, ends, kFlatLine);
}

}  // namespace lifted
