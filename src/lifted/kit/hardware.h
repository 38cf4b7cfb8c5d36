// The device registers and fixed memories that game code touches. Each access of a register goes to
// the bus and may start a transfer or run an interrupt handler.
#pragma once

#include "lifted/kit/control.h"
#include "lifted/kit/quadword.h"

namespace lifted::hw {

// ---- DMA

enum ChannelControl : u32 {
  kFromMemory = 0x001,     // DIR
  kChainMode = 0x004,      // MOD
  kTransferTags = 0x040,   // TTE
  kTagInterrupts = 0x080,  // TIE
  kStart = 0x100,          // STR: set while the channel runs
};

struct DmaChannel : Record {
  FIELD(0x00, chcr, u32);
  FIELD(0x10, madr, u32);
  FIELD(0x20, qwc, u32);
  FIELD(0x30, tadr, u32);
  FIELD(0x40, asr0, u32);
  FIELD(0x50, asr1, u32);
  FIELD(0x80, sadr, u32);

  bool Busy() const { return (chcr & kStart) != 0; }
  void WaitUntilIdle() const {
    do {
      LoopHead();
    } while (Busy());
  }
};

GLOBAL(0x10008000, Vif0Channel, DmaChannel);
GLOBAL(0x10009000, Vif1Channel, DmaChannel);
GLOBAL(0x1000A000, GifChannel, DmaChannel);
GLOBAL(0x1000B000, FromIpuChannel, DmaChannel);
GLOBAL(0x1000B400, ToIpuChannel, DmaChannel);
GLOBAL(0x1000C000, Sif0Channel, DmaChannel);
GLOBAL(0x1000C400, Sif1Channel, DmaChannel);
GLOBAL(0x1000D000, FromScratchpadChannel, DmaChannel);
GLOBAL(0x1000D400, ToScratchpadChannel, DmaChannel);

GLOBAL(0x1000E000, DmaControl, u32);          // D_CTRL
GLOBAL(0x1000E010, DmaStatus, u32);           // D_STAT
GLOBAL(0x1000E020, DmaPriorityControl, u32);  // D_PCR
GLOBAL(0x1000F520, DmaEnableRead, u32);       // D_ENABLER
GLOBAL(0x1000F590, DmaEnableWrite, u32);      // D_ENABLEW

// In MADR, TADR and a tag's address: the rest is an offset into the scratchpad.
inline constexpr u32 kInScratchpad = 0x80000000;

// ---- Timers and interrupts

struct Timer : Record {
  SIZE(0x800);
  FIELD(0x00, count, u32);
  FIELD(0x10, mode, u32);
  FIELD(0x20, compare, u32);
  FIELD(0x30, hold, u32);
};
GLOBAL(0x10000000, Timers, Timer[4]);

GLOBAL(0x1000F000, InterruptStatus, u32);  // INTC_STAT
GLOBAL(0x1000F010, InterruptMask, u32);    // INTC_MASK

// ---- IPU, GIF and VIF

GLOBAL(0x10002000, IpuCommand, u32);
GLOBAL(0x10002010, IpuControl, u32);
GLOBAL(0x10002020, IpuBitPosition, u32);

GLOBAL(0x10003000, GifControl, u32);
GLOBAL(0x10003010, GifMode, u32);
GLOBAL(0x10003020, GifStatus, u32);

struct VifRegisters : Record {
  FIELD(0x00, stat, u32);
  FIELD(0x10, fbrst, u32);
  FIELD(0x20, err, u32);
  FIELD(0x30, mark, u32);
};
GLOBAL(0x10003800, Vif0, VifRegisters);
GLOBAL(0x10003C00, Vif1, VifRegisters);
GLOBAL(0x10004000, Vif0Fifo, Quadword);
GLOBAL(0x10005000, Vif1Fifo, Quadword);
GLOBAL(0x10006000, GifFifo, Quadword);

// ---- The GS's privileged registers

struct GsPrivileged : Record {
  FIELD(0x0000, pmode, u64);
  FIELD(0x0020, smode2, u64);
  FIELD(0x0070, dispfb1, u64);
  FIELD(0x0080, display1, u64);
  FIELD(0x0090, dispfb2, u64);
  FIELD(0x00A0, display2, u64);
  FIELD(0x00C0, extdata, u64);
  FIELD(0x00E0, bgcolor, u64);
  FIELD(0x1000, csr, u64);
  FIELD(0x1010, imr, u64);
  FIELD(0x1040, busdir, u64);
};
GLOBAL(0x12000000, Gs, GsPrivileged);

// ---- Memories

// Each user lays its own record over it: `hw::Scratchpad.As<SortWork>()`.
GLOBAL(0x70000000, Scratchpad, u8[0x4000]);

template <class T>
constexpr Ptr<T> Uncached(Ptr<T> pointer) {
  return Ptr<T>((pointer.address & 0x0FFFFFFF) | 0x20000000);
}

// Without the segment bits, as the DMA controller wants an address of RDRAM.
constexpr u32 Physical(Ptr<void> pointer) { return pointer.address & 0x0FFFFFFF; }

}  // namespace lifted::hw
