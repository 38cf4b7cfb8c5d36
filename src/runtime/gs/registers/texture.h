// The registers that describe a texture and how it is sampled. Pure; any thread.
#pragma once

#include "runtime/gs/registers/fields.h"
#include "runtime/gs/registers/psm.h"

namespace ps2host::gs {

enum class TextureFunction : u8 { kModulate, kDecal, kHighlight, kHighlight2 };

// How a CLUT's entries lie in local memory: as a small tile, or as a row placed by TEXCLUT.
enum class ClutStorage : u8 { kCsm1, kCsm2 };

// When a write of TEX0 or TEX2 loads the CLUT. The codes 6 and 7 act as `kAlways`.
enum class ClutLoad : u8 {
  kNever,
  kAlways,
  kAlwaysSetCbp0,
  kAlwaysSetCbp1,
  kIfNotCbp0,
  kIfNotCbp1
};

// TEX0, and TEX2 (which has only `psm` and the CLUT fields).
struct Tex0 {
  u32 tbp0 = 0;  // Base, in blocks.
  u32 tbw = 0;   // Buffer width, in 64 texels.
  Psm psm = Psm::kCt32;
  u32 tw = 0;        // log2 of the width.
  u32 th = 0;        // log2 of the height.
  bool tcc = false;  // The texture's alpha is used.
  TextureFunction tfx = TextureFunction::kModulate;
  u32 cbp = 0;  // The CLUT's base, in blocks.
  Psm cpsm = Psm::kCt32;
  ClutStorage csm = ClutStorage::kCsm1;
  u32 csa = 0;  // Where in the CLUT buffer, in 16 entries.
  ClutLoad cld = ClutLoad::kNever;

  static constexpr void Layout(auto& r, auto field) {
    field(r.tbp0, 0, 14);
    field(r.tbw, 14, 6);
    field(r.psm, 20, 6);
    field(r.tw, 26, 4);
    field(r.th, 30, 4);
    field(r.tcc, 34, 1);
    field(r.tfx, 35, 2);
    field(r.cbp, 37, 14);
    field(r.cpsm, 51, 4);
    field(r.csm, 55, 1);
    field(r.csa, 56, 5);
    field(r.cld, 61, 3);
  }
  static constexpr Tex0 Decode(u64 word) { return DecodeFields<Tex0>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }

  // The size in texels. The GS takes no more than 1024 either way.
  constexpr u32 Width() const { return 1u << (tw < 10 ? tw : 10); }
  constexpr u32 Height() const { return 1u << (th < 10 ? th : 10); }
};

enum class MinFilter : u8 {
  kNearest,
  kLinear,
  kNearestMipmapNearest,
  kNearestMipmapLinear,
  kLinearMipmapNearest,
  kLinearMipmapLinear,
};

// TEX1: filters and the level of detail, which is (log2(1 / |Q|) << l) + k / 16.
struct Tex1 {
  bool lcm = false;   // The level of detail is k alone.
  u32 mxl = 0;        // The last mip level.
  bool mmag = false;  // Magnify bilinearly.
  MinFilter mmin = MinFilter::kNearest;
  bool mtba = false;  // Levels 1 to 3 follow level 0 in memory.
  u32 l = 0;
  i32 k = 0;

  static constexpr void Layout(auto& r, auto field) {
    field(r.lcm, 0, 1);
    field(r.mxl, 2, 3);
    field(r.mmag, 5, 1);
    field(r.mmin, 6, 3);
    field(r.mtba, 9, 1);
    field(r.l, 19, 2);
    field(r.k, 32, 12);
  }
  static constexpr Tex1 Decode(u64 word) { return DecodeFields<Tex1>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

enum class WrapMode : u8 { kRepeat, kClamp, kRegionClamp, kRegionRepeat };

// CLAMP. Under `kRegionRepeat` the minimum is a mask and the maximum holds bits to set.
struct Clamp {
  WrapMode wms = WrapMode::kRepeat;
  WrapMode wmt = WrapMode::kRepeat;
  u32 minu = 0;
  u32 maxu = 0;
  u32 minv = 0;
  u32 maxv = 0;

  static constexpr void Layout(auto& r, auto field) {
    field(r.wms, 0, 2);
    field(r.wmt, 2, 2);
    field(r.minu, 4, 10);
    field(r.maxu, 14, 10);
    field(r.minv, 24, 10);
    field(r.maxv, 34, 10);
  }
  static constexpr Clamp Decode(u64 word) { return DecodeFields<Clamp>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

// MIPTBP1 (levels 1 to 3) and MIPTBP2 (levels 4 to 6): bases and buffer widths.
struct MipTbp {
  u32 tbp1 = 0;
  u32 tbw1 = 0;
  u32 tbp2 = 0;
  u32 tbw2 = 0;
  u32 tbp3 = 0;
  u32 tbw3 = 0;

  static constexpr void Layout(auto& r, auto field) {
    field(r.tbp1, 0, 14);
    field(r.tbw1, 14, 6);
    field(r.tbp2, 20, 14);
    field(r.tbw2, 34, 6);
    field(r.tbp3, 40, 14);
    field(r.tbw3, 54, 6);
  }
  static constexpr MipTbp Decode(u64 word) { return DecodeFields<MipTbp>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

// TEXA: the alpha of 24-bit and 16-bit texels.
struct Texa {
  u32 ta0 = 0;       // Without an alpha bit, or with a clear one.
  bool aem = false;  // Black is transparent.
  u32 ta1 = 0;       // With the alpha bit set.

  static constexpr void Layout(auto& r, auto field) {
    field(r.ta0, 0, 8);
    field(r.aem, 15, 1);
    field(r.ta1, 32, 8);
  }
  static constexpr Texa Decode(u64 word) { return DecodeFields<Texa>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

// TEXCLUT: where a `ClutStorage::kCsm2` CLUT lies.
struct TexClut {
  u32 cbw = 0;  // Buffer width, in 64 pixels.
  u32 cou = 0;  // x, in 16 pixels.
  u32 cov = 0;  // y.

  static constexpr void Layout(auto& r, auto field) {
    field(r.cbw, 0, 6);
    field(r.cou, 6, 6);
    field(r.cov, 12, 10);
  }
  static constexpr TexClut Decode(u64 word) { return DecodeFields<TexClut>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

}  // namespace ps2host::gs
