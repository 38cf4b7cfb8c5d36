// The draw chain of a mission's static model, compiled once at load time: for each part, one VIF1
// packet for each run of strips that share a texture, which uploads the texture's registers, the
// vertices and their GIF tags to VU1 and starts or continues its microprogram there.
#include "lifted/library/support/routines.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/models/records.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

namespace {

// A packet holds at most this many vertices: 4 x 57 + 2 quadwords of them go to VU1.
constexpr i32 kMostJoinedVertices = 57;

// Where the packets put what they carry, counted from TOPS.
constexpr u32 kVertexBlock = 0, kTextureBlock = 0x100;
constexpr ps2host::UnpackOptions kFromTops{.zero_extend = true, .add_tops = true};
constexpr u32 kTextureQuadwords = 5;
constexpr u32 kHeadQuadwords = 10;  // from the DMA tag to the vertex tags

// The first packet of a part starts the microprogram; the others carry on with it.
constexpr VifCode kStart = VifCode::Mscal(0x200 * 8);
constexpr VifCode kCarryOn = VifCode::Mscnt();

// The join flag: ADC on the first two vertices after a seam, whose triangles would span it.
constexpr u32 kJoinFlag = 0x8000;
constexpr u32 kOne = 0x3F800000;  // 1.0

// The vertex tags carry the first strip's PRIM: as it is, but unblended; and blended and fogged in
// the second context.
u32 StripTagWord(u16 prim_bits, bool second) {
  gs::Prim prim = gs::Prim::Decode(prim_bits & 0x7FF);
  prim.abe = second;
  if (second) {
    prim.fge = true;
    prim.ctxt = true;
  }
  return TagWord(3, prim);
}

// The frame's words: the vertex being written, with a second and a fourth quadword that nothing
// here writes and every vertex carries, and the textures of the open packet.
struct ChainFrame : Record {
  SIZE(0x100);
  FIELD(0x00, position, Quadword);
  FIELD(0x10, second, Quadword);
  FIELD(0x20, texture, Quadword);
  FIELD(0x30, fourth, Quadword);
  FIELD(0xC0, open_tex1, u64);
  FIELD(0xD0, open_tex0, u64);
  FIELD(0xE0, unused, u8[32]);
};

// The packet that strips are being joined to.
struct OpenPacket {
  Ptr<DmaTagRecord> start;
  i32 vertices = 0;
  VifCode closing;
};

void OpenNew(PacketWriter& chain, OpenPacket& open, Ptr<ModelStrip> strip, DmaTagId id,
             bool first_of_part) {
  const u16 n = strip->vertex_count;
  open.vertices = n;
  open.closing = first_of_part ? kStart : kCarryOn;
  open.start = chain.Dma({id, 4u * n + kHeadQuadwords});
  chain.Words(0, 0, 0,
              VifCode::Unpack(UnpackFormat::kV4_32, kTextureBlock, kTextureQuadwords, kFromTops));
  const u64 tex0 = strip->tex0;
  gs::GifTag first = SetUpTag(2);
  first.eop = false;
  chain.Gif(first);
  chain.Register(gs::Reg::kTex1_1, strip->tex1.Load());
  chain.Register(gs::Reg::kTex0_1, tex0);
  chain.Gif(SetUpTag(1));
  chain.Register(gs::Reg::kTex0_1, tex0);
  chain.Words(0, 0, 0, VifCode::Unpack(UnpackFormat::kV4_32, kVertexBlock, 4u * n + 2, kFromTops));
  chain.Put(TexturedTag(n, StripTagWord(strip->prim_bits, false)));
  chain.Put(TexturedTag(n, StripTagWord(strip->prim_bits, true)));
}

// The strip's vertices go where the packet's closing quadword was: its tag, its vertex UNPACK and
// both GIF tags grow by them. The tag's ID is the joined strip's.
void Join(PacketWriter& chain, OpenPacket& open, u16 n, DmaTagId id) {
  const Ptr<DmaTagRecord> tag = open.start;
  tag->head = (tag->quadwords + 4u * n) | static_cast<u32>(id) << 28;
  const Ptr<u32> unpack = tag.As<u32>(0x7C);
  const u8 old_num = *tag.As<u8>(0x7E);
  *unpack = (((n & 0x3FFFu) << 18) + (u32{old_num} << 16)) | 0x6C00C000;
  const Ptr<u32> tag_a = tag.As<u32>(0x80), tag_b = tag.As<u32>(0x90);
  const u32 loops = ((*tag_a & 0x7FFF) + n) | 0x8000;
  *tag_a = loops;
  *tag_b = loops;
  open.vertices += n;
  chain = PacketWriter(chain.cursor().As<void>(-16));
}

void PutVertices(PacketWriter& chain, Ptr<ChainFrame> frame, Ptr<ModelStrip> strip,
                 Ptr<PartDataRecord> part, bool joined) {
  for (i32 v = 0; v < strip->vertex_count; ++v) {
    LoopHead();
    const Ptr<ModelStripVertex> vertex = strip->vertices + v;
    const Ptr<Quadword> position = (part->positions.Load() + vertex->index).As<Quadword>();
    frame->position->words[0] = position->words[0];
    frame->position->words[1] = position->words[1];
    frame->position->words[2] = position->words[2];
    frame->position->words[3] = kOne;
    frame->texture->words[0] = vertex->s;
    frame->texture->words[1] = vertex->t;
    frame->texture->words[2] = kOne;
    frame->texture->words[3] = joined && v < 2 ? kJoinFlag : 0;
    chain.Copy(frame, 4);
  }
}

}  // namespace

// A strip joins the open packet when it is not its part's first, has the same TEX0 and TEX1, and
// keeps the packet within its vertex limit; a strip is never split. The last packet of each part
// ends with RET, so that a CALL of the chain runs one part.
Ptr<void> BuildModelVif1Chain::Body(Ptr<ModelRecord> model, Ptr<void> output) {
  Local<ChainFrame> frame;
  model->packet_base = output;
  PacketWriter chain(output);
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    MemoryFill(&frame->open_tex1, 0, 32);
    MemoryFill(frame->unused, 0, 32);
    const Ptr<PartDataRecord> part = model->part_data.Load() + i;
    bool first_of_part = true;
    OpenPacket open;
    Ptr<ModelStrip> strip = part->strips;
    for (i32 j = 0; j < part->strip_count; ++j) {
      LoopHead();
      const u16 n = strip->vertex_count;
      const bool joined = j != 0 && strip->tex0.Load() == frame->open_tex0.Load() &&
                          strip->tex1.Load() == frame->open_tex1.Load() &&
                          open.vertices + n < kMostJoinedVertices + 1;
      const DmaTagId id = j == part->strip_count - 1 ? DmaTagId::kRet : DmaTagId::kCnt;
      if (joined) {
        Join(chain, open, n, id);
      } else {
        frame->open_tex1 = strip->tex1;
        frame->open_tex0 = strip->tex0;
        OpenNew(chain, open, strip, id, first_of_part);
        first_of_part = false;
      }
      PutVertices(chain, frame, strip, part, joined);
      chain.Words(0, 0, 0, open.closing);
      strip = strip + (n + 1);
    }
  }
  return chain.cursor();
}

}  // namespace lifted
