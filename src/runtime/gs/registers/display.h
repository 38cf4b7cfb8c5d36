// The privileged registers that decide what is shown. Pure; any thread.
#pragma once

#include "runtime/gs/registers/fields.h"
#include "runtime/gs/registers/psm.h"

namespace ps2host::gs {

// PMODE: the two read circuits and how they are mixed.
struct Pmode {
  bool en1 = false;
  bool en2 = false;
  u32 crtmd = 0;
  bool mmod = false;  // Mix by `alp`, not by circuit 1's alpha.
  bool amod = false;
  bool slbg = false;  // Mix with BGCOLOR, not with circuit 2.
  u32 alp = 0;

  static constexpr void Layout(auto& r, auto field) {
    field(r.en1, 0, 1);
    field(r.en2, 1, 1);
    field(r.crtmd, 2, 3);
    field(r.mmod, 5, 1);
    field(r.amod, 6, 1);
    field(r.slbg, 7, 1);
    field(r.alp, 8, 8);
  }
  static constexpr Pmode Decode(u64 word) { return DecodeFields<Pmode>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

// SMODE2: interlacing.
struct Smode2 {
  bool interlaced = false;  // INT.
  bool ffmd = false;
  u32 dpms = 0;

  static constexpr void Layout(auto& r, auto field) {
    field(r.interlaced, 0, 1);
    field(r.ffmd, 1, 1);
    field(r.dpms, 2, 2);
  }
  static constexpr Smode2 Decode(u64 word) { return DecodeFields<Smode2>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }

  // The frame buffer holds one field, half the rows of the picture.
  constexpr bool FieldMode() const { return interlaced && ffmd; }
};

// DISPFB1 and DISPFB2: the buffer that a circuit reads.
struct DispFb {
  u32 fbp = 0;  // Base, in pages.
  u32 fbw = 0;  // Width, in 64 pixels.
  Psm psm = Psm::kCt32;
  u32 dbx = 0;
  u32 dby = 0;

  static constexpr void Layout(auto& r, auto field) {
    field(r.fbp, 0, 9);
    field(r.fbw, 9, 6);
    field(r.psm, 15, 5);
    field(r.dbx, 32, 11);
    field(r.dby, 43, 11);
  }
  static constexpr DispFb Decode(u64 word) { return DecodeFields<DispFb>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

// DISPLAY1 and DISPLAY2: where a circuit's picture lies on the screen.
struct Display {
  u32 dx = 0;
  u32 dy = 0;
  u32 magh = 0;  // Clocks for each pixel, less one.
  u32 magv = 0;  // Lines for each row, less one.
  u32 dw = 0;    // Width in clocks, less one.
  u32 dh = 0;    // Height in lines, less one.

  static constexpr void Layout(auto& r, auto field) {
    field(r.dx, 0, 12);
    field(r.dy, 12, 11);
    field(r.magh, 23, 4);
    field(r.magv, 27, 2);
    field(r.dw, 32, 12);
    field(r.dh, 44, 11);
  }
  static constexpr Display Decode(u64 word) { return DecodeFields<Display>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

}  // namespace ps2host::gs
