// The registers that the GS model keeps, as the words that were written. registers.h decodes them.
#pragma once

#include <array>

#include "runtime/gs/registers/numbers.h"
#include "runtime/gs/registers/transfer.h"
#include "runtime/gs/registers/vertex.h"

namespace ps2host::gs {

// One of the two drawing contexts.
struct ContextRegisters {
  u64 tex0 = 0;
  u64 clamp = 0;
  u64 tex1 = 0;
  u64 xyoffset = 0;
  u64 scissor = 0;
  u64 alpha = 0;
  u64 test = 0;
  u64 fba = 0;
  u64 frame = 0;
  u64 zbuf = 0;
  u64 miptbp1 = 0;
  u64 miptbp2 = 0;

  bool operator==(const ContextRegisters&) const = default;
};

// The general registers, except those that only feed vertices (see `VertexRegisters`).
struct RegisterFile {
  std::array<ContextRegisters, 2> contexts;
  PrimControl primitive;
  u64 texclut = 0;
  u64 texa = 0;
  u64 fogcol = 0;
  u64 dthe = 0;
  u64 colclamp = 1;
  u64 pabe = 0;
  u64 bitbltbuf = 0;
  u64 trxpos = 0;
  u64 trxreg = 0;
  TransferDirection trxdir = TransferDirection::kNone;

  // The context that an effective primitive is drawn in.
  const ContextRegisters& ContextOf(u64 prim) const { return contexts[Prim::Decode(prim).ctxt]; }

  // The word that holds `reg`, or null when none does.
  u64* Find(Reg reg);
  const u64* Find(Reg reg) const { return const_cast<RegisterFile*>(this)->Find(reg); }
};

// The privileged registers that decide what is shown. The rest belong to the device layer.
struct DisplayRegisters {
  u64 pmode = 0;
  u64 smode2 = 0;
  u64 dispfb1 = 0;
  u64 dispfb2 = 0;
  u64 display1 = 0;
  u64 display2 = 0;
  u64 bgcolor = 0;

  // The word that holds the register at a guest address, or null when none does.
  u64* Find(u32 address);
  const u64* Find(u32 address) const { return const_cast<DisplayRegisters*>(this)->Find(address); }

  bool operator==(const DisplayRegisters&) const = default;
};

}  // namespace ps2host::gs
