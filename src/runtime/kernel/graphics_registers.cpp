/*
 * Turns guest accesses to GS, GIF and VIF1 registers into work for the graphics link, path 3 and
 * the GIF status guess. Install puts the handlers on the bus, and from then on the guest's own
 * reads and writes drive the rest. Writes to CSR, BUSDIR and VIF1_STAT leave their state in
 * finish_ and download_, which later reads consult to build their answers. Reads that depend on
 * the GS's progress call Sync first, so they answer for work already sent.
 */
#include "runtime/kernel/graphics_registers.h"

#include "base/bits.h"
#include "base/timing.h"
#include "runtime/kernel/dma/registers.h"
#include "runtime/kernel/gif/path3.h"
#include "runtime/kernel/gif/status_guess.h"
#include "runtime/kernel/graphics_link.h"
#include "runtime/kernel/stored_register.h"
#include "runtime/kernel/vif1/worker.h"

namespace ps2host {
namespace {

constexpr u32 kGifCtrl = 0x10003000;
constexpr u32 kVif1Stat = 0x10003C00;
constexpr u32 kVif1Fifo = 0x10005000;
constexpr u32 kGsCsr = 0x12001000;
constexpr u32 kGsBusDir = 0x12001040;

constexpr u32 kDisplayRegisters[] = {
    0x12000000,  // PMODE
    0x12000020,  // SMODE2
    0x12000070,  // DISPFB1
    0x12000080,  // DISPLAY1
    0x12000090,  // DISPFB2
    0x120000A0,  // DISPLAY2
    0x120000E0,  // BGCOLOR
};

constexpr u64 kCsrFinish = 1 << 1;
constexpr u64 kCsrVsyncInterrupt = 1 << 3;
constexpr u64 kCsrReset = 1 << 9;
constexpr u64 kCsrField = 1 << 13;

constexpr u64 kBusDirToEe = 1 << 0;
constexpr u64 kGifCtrlReset = 1 << 0;

constexpr u32 kVif1StatFdr = 1 << 23;
constexpr u32 kVif1StatFqcShift = 24;
constexpr u32 kVif1StatFqc = 0x1F << kVif1StatFqcShift;
constexpr u64 kVif1FifoQuadwords = 16;

}  // namespace

void GraphicsRegisters::Install() {
  Bus& bus = GetBus();
  const auto on_write = [&](u32 address, void (GraphicsRegisters::*write)(u64)) {
    // The handler copies `this` and `write`, since the references of the outer lambda end with
    // Install. The object must outlive its handlers on the bus.
    bus.SetWriteHandler(address, [this, write](u32, u64 value) { (this->*write)(value); });
  };
  const auto on_read = [&](u32 address, u64 (GraphicsRegisters::*read)(u64)) {
    bus.SetReadHandler(address, [this, read](u32, u64 stored) { return (this->*read)(stored); });
  };

  on_write(kGsCsr, &GraphicsRegisters::GsCsrWrite);
  on_read(kGsCsr, &GraphicsRegisters::GsCsrRead);
  on_write(kGsBusDir, &GraphicsRegisters::GsBusDirWrite);
  on_write(kGifCtrl, &GraphicsRegisters::GifCtrlWrite);
  on_write(kVif1Stat, &GraphicsRegisters::Vif1StatWrite);
  on_read(kVif1Stat, &GraphicsRegisters::Vif1StatRead);
  on_write(kVif1Fifo + kQuadwordBytes - sizeof(u32), &GraphicsRegisters::Vif1FifoWrite);
  for (u32 word = 0; word < kQuadwordWords; ++word) {
    bus.SetReadHandler(kVif1Fifo + word * sizeof(u32),
                       [this, word](u32, u64 stored) { return Vif1FifoRead(word, stored); });
  }
  for (const u32 address : kDisplayRegisters) {
    const auto write = [this, address](u32, u64) { GsPrivilegedWrite(address); };
    bus.SetWriteHandler(address, write);
    // Both halves report the base address, so a write at 0x12000074 forwards the whole of DISPFB1
    // from 0x12000070.
    bus.SetWriteHandler(address + sizeof(u32), write);
  }
}

void GraphicsRegisters::GsPrivilegedWrite(u32 address) {
  graphics_.WritePrivileged(address, LoadUnaligned<u64>(&StoredRegister(address)));
}

void GraphicsRegisters::GsCsrWrite(u64 value) {
  // Writing FINISH (0x2) clears the signal and starts waiting for the next one; a reset (0x200)
  // clears it and waits for nothing.
  if ((value & (kCsrFinish | kCsrReset)) == 0) return;
  finish_.signalled = false;
  finish_.awaited = (value & kCsrReset) == 0;
}

u64 GraphicsRegisters::GsCsrRead(u64 stored) {
  // Syncs only while a FINISH is awaited, so a game that polls the field bit does not stall on the
  // GS each time.
  if (finish_.awaited && !finish_.signalled) graphics_.Sync();
  u64 value = (stored & ~(kCsrFinish | kCsrField)) | kCsrVsyncInterrupt;
  if (finish_.signalled) {
    // The bit stays set for later reads, until a CSR write clears the signal, but those reads no
    // longer need a Sync.
    finish_.awaited = false;
    value |= kCsrFinish;
  }
  return VblankCount() % 2 != 0 ? value | kCsrField : value;
}

void GraphicsRegisters::GsBusDirWrite(u64 value) {
  download_.bus_reversed = (value & kBusDirToEe) != 0;
  if (download_.bus_reversed) return;
  graphics_.Sync();
  graphics_.DropDownload();
}

void GraphicsRegisters::GifCtrlWrite(u64 value) {
  if ((value & kGifCtrlReset) == 0) return;
  guess_.AtGifReset();
  // The guess learns of the reset at once, while path 3 gets it through the same queue as the
  // FIFO's quadwords.
  Vif1Enqueue([this] { path3_.GifReset(); });
}

void GraphicsRegisters::Vif1StatWrite(u64 value) {
  download_.fifo_reversed = (value & kVif1StatFdr) != 0;
}

u64 GraphicsRegisters::Vif1StatRead(u64 stored) {
  u64 value = stored & ~(kVif1StatFdr | kVif1StatFqc);
  if (download_.fifo_reversed) value |= kVif1StatFdr;
  if (download_.Open()) {
    graphics_.Sync();
    // The count stops at the FIFO's 16 quadwords: 40 waiting read as 0x10000000, 3 as 0x03000000.
    value |= std::min(graphics_.DownloadQuadwords(), kVif1FifoQuadwords) << kVif1StatFqcShift;
  }
  return value;
}

// The quadword moves when its last word is written.
void GraphicsRegisters::Vif1FifoWrite(u64) {
  const auto words = LoadUnaligned<std::array<u32, kQuadwordWords>>(&StoredRegister(kVif1Fifo));
  guess_.AtFifoWrite(words);
  // The words are captured by value, because the guest may overwrite the register before the
  // worker gets to them.
  Vif1Enqueue([this, words] { Vif1FeedFifoQword(words); });
}

// On the VIF1 worker.
void GraphicsRegisters::Vif1FeedFifoQword(const std::array<u32, 4>& words) {
  for (const u32 word : words) graphics_.FeedVif1Word(word);
}

u64 GraphicsRegisters::Vif1FifoRead(u32 word, u64 stored) {
  if (!download_.Open()) return stored;
  // Words 1 to 3 come from the latch, so they belong to the quadword that the last read of word 0
  // fetched.
  if (word == 0) {
    graphics_.Sync();
    graphics_.ReadDownload(download_.latch);
  }
  // An even word may be the first half of an 8-byte read, for which the bus calls only once.
  const u8* bytes = download_.latch.data() + word * sizeof(u32);
  // Word 2 loads bytes 8 to 15. Word 3 loads just 12 to 15, as 8 bytes from there would run past
  // the latch.
  return word % 2 == 0 ? LoadUnaligned<u64>(bytes) : LoadUnaligned<u32>(bytes);
}

}  // namespace ps2host
