// The registers that describe a primitive and its vertices. Pure; any thread.
#pragma once

#include "runtime/gs/registers/fields.h"

namespace ps2host::gs {

enum class PrimType : u8 {
  kPoint,
  kLine,
  kLineStrip,
  kTriangle,
  kTriangleStrip,
  kTriangleFan,
  kSprite,
  kReserved,
};

// PRIM, and PRMODE (whose `type` means nothing).
struct Prim {
  PrimType type = PrimType::kPoint;
  bool iip = false;  // Gouraud shading.
  bool tme = false;  // Texturing.
  bool fge = false;  // Fog.
  bool abe = false;  // Alpha blending.
  bool aa1 = false;  // Edge anti-aliasing.
  bool fst = false;  // Texture coordinates come from UV, not from ST and Q.
  u32 ctxt = 0;      // The drawing context, 0 or 1.
  bool fix = false;  // Fragment values are held fixed.

  static constexpr void Layout(auto& r, auto field) {
    field(r.type, 0, 3);
    field(r.iip, 3, 1);
    field(r.tme, 4, 1);
    field(r.fge, 5, 1);
    field(r.abe, 6, 1);
    field(r.aa1, 7, 1);
    field(r.fst, 8, 1);
    field(r.ctxt, 9, 1);
    field(r.fix, 10, 1);
  }
  static constexpr Prim Decode(u64 word) { return DecodeFields<Prim>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

constexpr bool IsTriangle(PrimType type) {
  return type == PrimType::kTriangle || type == PrimType::kTriangleStrip ||
         type == PrimType::kTriangleFan;
}

// PRIM, PRMODE and PRMODECONT, which together decide how a primitive is drawn.
struct PrimControl {
  u64 prim = 0;
  u64 prmode = 0;
  u64 prmodecont = 1;

  // `prim_word` with the attributes that are in force: its own, or else those of PRMODE.
  constexpr u64 Effective(u64 prim_word) const {
    constexpr u64 kTypeBits = 7;
    return (prmodecont & 1) != 0 ? prim_word : (prim_word & kTypeBits) | (prmode & ~kTypeBits);
  }
  constexpr u64 Effective() const { return Effective(prim); }
};

// RGBAQ: the vertex colour (0x80 is full alpha) and the texture coordinates' divisor.
struct Rgbaq {
  u32 r = 0;
  u32 g = 0;
  u32 b = 0;
  u32 a = 0;
  float q = 0;

  static constexpr void Layout(auto& r, auto field) {
    field(r.r, 0, 8);
    field(r.g, 8, 8);
    field(r.b, 16, 8);
    field(r.a, 24, 8);
    field(r.q, 32, 32);
  }
  static constexpr Rgbaq Decode(u64 word) { return DecodeFields<Rgbaq>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

// ST: texture coordinates, to be divided by Q.
struct St {
  float s = 0;
  float t = 0;

  static constexpr void Layout(auto& r, auto field) {
    field(r.s, 0, 32);
    field(r.t, 32, 32);
  }
  static constexpr St Decode(u64 word) { return DecodeFields<St>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

// UV: texel coordinates in sixteenths.
struct Uv {
  u32 u = 0;
  u32 v = 0;

  static constexpr void Layout(auto& r, auto field) {
    field(r.u, 0, 14);
    field(r.v, 16, 14);
  }
  static constexpr Uv Decode(u64 word) { return DecodeFields<Uv>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

// XYZ2 and XYZ3: a position in sixteenths of a pixel, before XYOFFSET is taken off.
struct Xyz {
  u32 x = 0;
  u32 y = 0;
  u32 z = 0;

  static constexpr void Layout(auto& r, auto field) {
    field(r.x, 0, 16);
    field(r.y, 16, 16);
    field(r.z, 32, 32);
  }
  static constexpr Xyz Decode(u64 word) { return DecodeFields<Xyz>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

// XYZF2 and XYZF3: a position with a fog value.
struct Xyzf {
  u32 x = 0;
  u32 y = 0;
  u32 z = 0;
  u32 f = 0;

  static constexpr void Layout(auto& r, auto field) {
    field(r.x, 0, 16);
    field(r.y, 16, 16);
    field(r.z, 32, 24);
    field(r.f, 56, 8);
  }
  static constexpr Xyzf Decode(u64 word) { return DecodeFields<Xyzf>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

// FOG: 255 leaves a colour as it is, 0 replaces it by FOGCOL.
struct Fog {
  u32 f = 0;

  static constexpr void Layout(auto& r, auto field) { field(r.f, 56, 8); }
  static constexpr Fog Decode(u64 word) { return DecodeFields<Fog>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

// XYOFFSET: where pixel (0, 0) lies in vertex coordinates.
struct XyOffset {
  u32 ofx = 0;
  u32 ofy = 0;

  static constexpr void Layout(auto& r, auto field) {
    field(r.ofx, 0, 16);
    field(r.ofy, 32, 16);
  }
  static constexpr XyOffset Decode(u64 word) { return DecodeFields<XyOffset>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

}  // namespace ps2host::gs
