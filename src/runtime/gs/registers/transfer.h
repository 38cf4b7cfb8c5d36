// The registers that set up a transfer into, out of or within local memory. Pure; any thread.
#pragma once

#include "runtime/gs/registers/fields.h"
#include "runtime/gs/registers/psm.h"

namespace ps2host::gs {

// BITBLTBUF: the source and destination buffers. Bases count blocks, widths 64 pixels.
struct BitBltBuf {
  u32 sbp = 0;
  u32 sbw = 0;
  Psm spsm = Psm::kCt32;
  u32 dbp = 0;
  u32 dbw = 0;
  Psm dpsm = Psm::kCt32;

  static constexpr void Layout(auto& r, auto field) {
    field(r.sbp, 0, 14);
    field(r.sbw, 16, 6);
    field(r.spsm, 24, 6);
    field(r.dbp, 32, 14);
    field(r.dbw, 48, 6);
    field(r.dpsm, 56, 6);
  }
  static constexpr BitBltBuf Decode(u64 word) { return DecodeFields<BitBltBuf>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

// TRXPOS: the upper left corners of the source and destination rectangles.
struct TrxPos {
  u32 ssax = 0;
  u32 ssay = 0;
  u32 dsax = 0;
  u32 dsay = 0;
  u32 dir = 0;  // The corner at which a local copy starts.

  static constexpr void Layout(auto& r, auto field) {
    field(r.ssax, 0, 11);
    field(r.ssay, 16, 11);
    field(r.dsax, 32, 11);
    field(r.dsay, 48, 11);
    field(r.dir, 59, 2);
  }
  static constexpr TrxPos Decode(u64 word) { return DecodeFields<TrxPos>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

// TRXREG: the rectangle's size in pixels.
struct TrxReg {
  u32 rrw = 0;
  u32 rrh = 0;

  static constexpr void Layout(auto& r, auto field) {
    field(r.rrw, 0, 12);
    field(r.rrh, 32, 12);
  }
  static constexpr TrxReg Decode(u64 word) { return DecodeFields<TrxReg>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

enum class TransferDirection : u8 { kHostToLocal, kLocalToHost, kLocalToLocal, kNone };

// TRXDIR: writing it starts the transfer.
struct TrxDir {
  TransferDirection xdir = TransferDirection::kHostToLocal;

  static constexpr void Layout(auto& r, auto field) { field(r.xdir, 0, 2); }
  static constexpr TrxDir Decode(u64 word) { return DecodeFields<TrxDir>(word); }
  constexpr u64 Encode() const { return EncodeFields(*this); }
};

}  // namespace ps2host::gs
