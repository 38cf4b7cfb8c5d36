// What the GIF side of the GS remembers between two quadwords. It belongs to the thread that
// decodes GIF data, which in split mode is not the one that draws.
#pragma once

#include <array>

#include "runtime/gs/registers/display.h"
#include "runtime/gs/registers/packed.h"
#include "runtime/gs/trace.h"
#include "runtime/gs/vertex.h"

namespace ps2host::gs {

// Paths are numbered 1 to 3. Number 0 works like the others but stands for no hardware.
inline constexpr u32 kPathCount = 4;

// How far one path has come in its current packet.
struct GifPath {
  GifTag tag;
  u32 loops_left = 0;  // At 0, the next quadword is a tag.
  u32 register_index = 0;
  // Words of a quadword that has not arrived in full.
  std::array<u32, kWordsPerQuadword> partial{};
  u32 partial_count = 0;

  bool ExpectsTag() const { return loops_left == 0; }

  // The descriptor that is due. Steps on to the next.
  GifReg NextDescriptor() {
    const GifReg descriptor = tag.Descriptor(register_index);
    if (++register_index == tag.RegisterCount()) {
      register_index = 0;
      --loops_left;
    }
    return descriptor;
  }
};

// RGBAQ, ST, UV and FOG: what the next vertex will carry besides its position.
struct VertexRegisters {
  u32 rgba = 0;
  float q = 0;
  St st;
  Uv uv;
  u32 fog = 0;
  // The Q of the last PACKED ST, which reaches `q` with the next PACKED colour.
  float packed_q = 1;

  void Set(const PackedRgba& colour) {
    rgba = static_cast<u32>(
        Rgbaq{.r = colour.r, .g = colour.g, .b = colour.b, .a = colour.a}.Encode());
    q = packed_q;
  }
  void Set(const PackedStq& stq) {
    st = {stq.s, stq.t};
    packed_q = stq.q;
  }
  void Set(const PackedUv& texel) { uv = {texel.u, texel.v}; }

  // The vertex at (x, y) in sixteenths of a pixel.
  Vertex MakeVertex(XyOffset origin, u32 x, u32 y, u32 z, u32 vertex_fog) const {
    const auto pixels = [](u32 position, u32 offset) {
      return static_cast<float>(static_cast<i32>(position - offset)) * 0.0625f;
    };
    return {pixels(x, origin.ofx),
            pixels(y, origin.ofy),
            z,
            rgba,
            st.s,
            st.t,
            q,
            uv.u,
            uv.v,
            vertex_fog};
  }
};

// The half-line rule. In field mode a game moves every other field by half a line, to suit a
// television; on a progressive screen that would only make the picture shake.
constexpr XyOffset DrawingOrigin(u64 xyoffset, u64 smode2, bool half_line_rule) {
  XyOffset origin = XyOffset::Decode(xyoffset);
  if (half_line_rule && Smode2::Decode(smode2).FieldMode()) origin.ofy -= origin.ofy % 16;
  return origin;
}

struct GifStatistics {
  std::array<u64, kPathCount> tags{};
  u64 image_quadwords = 0;
  std::array<u64, 256> register_writes{};

  void CountWrite(Reg reg) { ++register_writes[static_cast<u8>(reg)]; }
  bool operator==(const GifStatistics&) const = default;
};

struct GifState {
  std::array<GifPath, kPathCount> paths;
  VertexRegisters vertex;

  // Copies of the registers that place a vertex, so that decoding never reads the drawing side.
  PrimControl primitive;
  std::array<u64, 2> xyoffset{};
  u64 smode2 = 0;

  u32 word_address = 0;  // The guest address of the last word taken, for the trace.
  TraceSources sources;

  GifStatistics statistics;

  // Where pixel (0, 0) lies for the current primitive.
  XyOffset Origin(bool half_line_rule) const {
    return DrawingOrigin(xyoffset[Prim::Decode(primitive.Effective()).ctxt], smode2,
                         half_line_rule);
  }
};

}  // namespace ps2host::gs
