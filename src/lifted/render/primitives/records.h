// The arguments of the 2D drawers. They are laid out as the GIF's PACKED mode sends them, and are
// 16-byte aligned.
#pragma once

#include "lifted/kit/hardware.h"
#include "lifted/kit/kit.h"
#include "lifted/kit/packet.h"
#include "runtime/gs/registers/gif_tag.h"
#include "runtime/gs/registers/vertex.h"

namespace lifted {

namespace gs = ps2host::gs;

// As a colour it leaves a texel as it is, and as an alpha it is opaque.
inline constexpr i32 kFullStrength = 128;

struct Rgb {
  i32 r, g, b;
};
inline constexpr Rgb kUntinted{kFullStrength, kFullStrength, kFullStrength};

struct FlatColourWords : Record {
  SIZE(16);
  FIELD(0x0, r, i32);
  FIELD(0x4, g, i32);
  FIELD(0x8, b, i32);
  FIELD(0xC, a, i32);

  void Set(Rgb colour, i32 alpha = kFullStrength) const {
    r = colour.r, g = colour.g, b = colour.b, a = alpha;
  }
};

// Two corners or ends, in the GS's 12.4 words.
struct GsBox {
  i32 x0, y0, x1, y1;
};

// In each vertex z is the depth word and w the fog word: their values shifted left by four.
struct FlatVertexPair : Record {
  static constexpr i32 kFrontDepth = 0xFFFFF0;
  static constexpr i32 kUsualFog = 16;
  SIZE(32);
  FIELD(0x00, first, IntVec4);
  FIELD(0x10, second, IntVec4);

  void Set(GsBox box, i32 depth_word = kFrontDepth) const {
    first->Set(box.x0, box.y0, depth_word, kUsualFog);
    second->Set(box.x1, box.y1, depth_word, kUsualFog);
  }
};

struct TexCoordPair : Record {
  SIZE(16);
  FIELD(0x0, s0, F32);
  FIELD(0x4, t0, F32);
  FIELD(0x8, s1, F32);
  FIELD(0xC, t1, F32);
};

// The drawers take the upper word of their GIF tag: how many registers make a vertex, and PRIM.
constexpr u32 TagWord(u32 registers, gs::Prim prim) {
  const gs::GifTag tag{.pre = true, .prim = static_cast<u32>(prim.Encode()), .nreg = registers};
  return static_cast<u32>(tag.Encode() >> 32);
}

inline constexpr u32 kBlendedLine = TagWord(2, {.type = gs::PrimType::kLine, .abe = true});
inline constexpr u32 kBlendedRect = TagWord(2, {.type = gs::PrimType::kSprite, .abe = true});
inline constexpr u32 kFlatLine = TagWord(2, {.type = gs::PrimType::kLine});
inline constexpr u32 kBlendedSprite =
    TagWord(3, {.type = gs::PrimType::kSprite, .tme = true, .abe = true});

// ---- The 2D packet double buffer

// Each 2D packet is built at the start of the current buffer, sent, and the other buffer made
// current, while the first may still be on its way to the GS. Both lie in the scratchpad.
GLOBAL(0x4D92A4, Packet2dBufferIndex, i32);
GLOBAL(0x4D93E8, Packet2dBuffers, Ptr<void>[2]);

// Words of the scratchpad where the 2D drawers stage their GIF tags and keep their write pointers.
// The model drawers stage vertices over them, so each drawer writes what it reads.
struct Staging2dWords : Record {
  FIELD(0x90, vertex_tag, Quadword);
  FIELD(0xA0, texture_tag, Quadword);  // the A+D tag of a texture's state
  FIELD(0xB0, palette_tag, Quadword);  // the A+D tag of a palette's
  FIELD(0xE0, flat_cursor, Ptr<void>);
  FIELD(0xE4, texture_cursor, Ptr<void>);
};
inline Ptr<Staging2dWords> Staging2d() { return hw::Scratchpad.As<Staging2dWords>(); }

// A vertex tag: `loops` vertices of the registers listed, under the caller's upper word.
inline Quad VertexTag(u32 loops, GifDescriptors descriptors, u32 tag_word) {
  const gs::GifTag tag = PackedTag(loops, descriptors);
  return {(tag.Encode() & 0xFFFFFFFF) | u64{tag_word} << 32, tag.regs};
}

// The tag of a flat primitive: two loops of RGBAQ and XYZF2.
inline Quad FlatTag(u32 tag_word) {
  return VertexTag(2, {gs::GifReg::kRgbaq, gs::GifReg::kXyzf2}, tag_word);
}

// The tag of a textured one: ST, RGBAQ and XYZF2 for each vertex.
inline Quad TexturedTag(u32 loops, u32 tag_word) {
  return VertexTag(loops, {gs::GifReg::kSt, gs::GifReg::kRgbaq, gs::GifReg::kXyzf2}, tag_word);
}

// The tag of an A+D block that also clears PRIM as it is read.
constexpr gs::GifTag SetUpTag(u32 writes) {
  gs::GifTag tag = AddressDataTag(writes);
  tag.pre = true;
  return tag;
}

}  // namespace lifted
