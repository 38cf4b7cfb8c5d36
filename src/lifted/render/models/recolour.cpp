// Copies of a model's packets recoloured for the translucent and the solid passes: every vertex
// takes one colour, the primitive's attribute bits are reset, and each part's first block starts
// the microprogram.
#include "lifted/kit/packet.h"
#include "lifted/library/support/routines.h"
#include "lifted/render/models/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4C9B10, SolidPassColour, Vec4);

constexpr u32 kPrimAttributes = 0x03FC0000;  // IIP to FIX, in the GIF tag's upper word
constexpr u32 kAlphaBlend = 0x00200000;      // ABE there
constexpr u32 kProgramStart = 0x600;

// `colour_of` gives the colour of a vertex before it is overwritten.
template <class ColourOf>
void Recolour(Ptr<ModelRecord> owner, Ptr<void> packet, Ptr<ShapeEntry> entries, u32 set_bits,
              ColourOf colour_of) {
  const u32 start = VifCode::Make(ps2host::VifCommand::kMscal, kProgramStart).word;
  const u32 resume = VifCode::Make(ps2host::VifCommand::kMscnt).word;
  Ptr<ModelPacketBlock> block = packet.As<ModelPacketBlock>();
  for (i32 i = 0; i < owner->shape_count; ++i) {
    LoopHead();
    const u16 blocks = entries[i]->packet_count;
    for (u32 b = 0; b < blocks; ++b) {
      LoopHead();
      const u32 tag = block->tag_word;
      block->gif_tag_high = (block->gif_tag_high & ~kPrimAttributes) | set_bits;
      const u32 count = ((tag & 0x0FFFFFFF) - 10) >> 2;
      Ptr<PacketVertex> vertex = block->vertices;
      for (u32 j = 0; j < count; ++j, ++vertex) {
        LoopHead();
        VectorCopy(vertex->fourth, colour_of(vertex));
      }
      vertex.As<u32>()[3] = b == 0 ? start : resume;
      block = vertex.As<ModelPacketBlock>(16);
    }
  }
}

}  // namespace

// Black, half transparent (64 of 128), blended.
void RecolourModelPacketTranslucent::Body(Ptr<ModelRecord> owner, Ptr<void> packet,
                                          Ptr<ShapeEntry> entries) {
  Local<Vec4> shadow;
  MemoryFill(shadow, 0, SizeOf<Vec4>());
  shadow->w = 64.0f;
  Recolour(owner, packet, entries, kAlphaBlend,
           [&](Ptr<PacketVertex>) -> Ptr<Vec4> { return shadow; });
}

// The pass's colour, except for vertices whose alpha is above 254, which take nothing.
void RecolourModelPacketSolid::Body(Ptr<ModelRecord> owner, Ptr<void> packet,
                                    Ptr<ShapeEntry> entries) {
  Local<Vec4[2]> colours;
  const Ptr<Vec4> colour = colours, none = colours + 1;
  MoveQuad(colour, SolidPassColour);
  MemoryFill(none, 0, SizeOf<Vec4>());
  Recolour(owner, packet, entries, 0, [&](Ptr<PacketVertex> vertex) -> Ptr<Vec4> {
    return vertex->fourth->w > 254.0f ? none : colour;
  });
}

}  // namespace lifted
