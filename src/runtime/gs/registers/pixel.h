// The registers that steer a pixel's tests, blending and writes. Pure; any thread.
#pragma once

#include "runtime/gs/registers/fields.h"
#include "runtime/gs/registers/psm.h"

namespace ps2host::gs {

// SCISSOR: the pixels that may be drawn, both ends included.
struct Scissor {
  u32 scax0 = 0;
  u32 scax1 = 0;
  u32 scay0 = 0;
  u32 scay1 = 0;

  static constexpr void Layout(auto& r, auto field) {
    field(r.scax0, 0, 11);
    field(r.scax1, 16, 11);
    field(r.scay0, 32, 11);
    field(r.scay1, 48, 11);
  }
  static constexpr Scissor Decode(u64 word) { return DecodeFields<Scissor>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

// The reserved code 3 acts as `kZero`.
enum class BlendColour : u8 { kSource, kDestination, kZero };

// The reserved code 3 acts as `kFixed`.
enum class BlendFactor : u8 { kSourceAlpha, kDestinationAlpha, kFixed };

// ALPHA: the blended colour is ((a - b) * c >> 7) + d.
struct Alpha {
  BlendColour a = BlendColour::kSource;
  BlendColour b = BlendColour::kSource;
  BlendFactor c = BlendFactor::kSourceAlpha;
  BlendColour d = BlendColour::kSource;
  u32 fix = 0;

  static constexpr void Layout(auto& r, auto field) {
    field(r.a, 0, 2);
    field(r.b, 2, 2);
    field(r.c, 4, 2);
    field(r.d, 6, 2);
    field(r.fix, 32, 8);
  }
  static constexpr Alpha Decode(u64 word) { return DecodeFields<Alpha>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

enum class AlphaTest : u8 {
  kNever,
  kAlways,
  kLess,
  kLessEqual,
  kEqual,
  kGreaterEqual,
  kGreater,
  kNotEqual,
};

// What a pixel that fails the alpha test still writes.
enum class AlphaFail : u8 { kKeep, kFrameOnly, kDepthOnly, kRgbOnly };

enum class DepthTest : u8 { kNever, kAlways, kGreaterEqual, kGreater };

// TEST: the alpha, destination alpha and depth tests.
struct Test {
  bool ate = false;
  AlphaTest atst = AlphaTest::kNever;
  u32 aref = 0;
  AlphaFail afail = AlphaFail::kKeep;
  bool date = false;
  bool datm = false;  // The top bit that a frame pixel must have.
  bool zte = false;
  DepthTest ztst = DepthTest::kNever;

  static constexpr void Layout(auto& r, auto field) {
    field(r.ate, 0, 1);
    field(r.atst, 1, 3);
    field(r.aref, 4, 8);
    field(r.afail, 12, 2);
    field(r.date, 14, 1);
    field(r.datm, 15, 1);
    field(r.zte, 16, 1);
    field(r.ztst, 17, 2);
  }
  static constexpr Test Decode(u64 word) { return DecodeFields<Test>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

// FOGCOL, and BGCOLOR among the privileged registers.
struct FogCol {
  u32 r = 0;
  u32 g = 0;
  u32 b = 0;

  static constexpr void Layout(auto& r, auto field) {
    field(r.r, 0, 8);
    field(r.g, 8, 8);
    field(r.b, 16, 8);
  }
  static constexpr FogCol Decode(u64 word) { return DecodeFields<FogCol>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

// FRAME: the buffer that is drawn into.
struct Frame {
  u32 fbp = 0;  // Base, in pages.
  u32 fbw = 0;  // Width, in 64 pixels.
  Psm psm = Psm::kCt32;
  u32 fbmsk = 0;  // Bits that drawing leaves alone.

  static constexpr void Layout(auto& r, auto field) {
    field(r.fbp, 0, 9);
    field(r.fbw, 16, 6);
    field(r.psm, 24, 6);
    field(r.fbmsk, 32, 32);
  }
  static constexpr Frame Decode(u64 word) { return DecodeFields<Frame>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

// ZBUF: the depth buffer, which is as wide as the frame buffer.
struct Zbuf {
  u32 zbp = 0;  // Base, in pages.
  Psm psm = Psm::kZ32;
  bool zmsk = false;  // Depth is not written.

  static constexpr void Layout(auto& r, auto field) {
    field(r.zbp, 0, 9);
    field(r.psm, 24, 4);
    field(r.zmsk, 32, 1);
  }
  static constexpr Zbuf Decode(u64 word) {
    // The register holds only the low four bits of the format's code.
    Zbuf zbuf = DecodeFields<Zbuf>(word);
    zbuf.psm = static_cast<Psm>(static_cast<u8>(zbuf.psm) | static_cast<u8>(Psm::kZ32));
    return zbuf;
  }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

}  // namespace ps2host::gs
