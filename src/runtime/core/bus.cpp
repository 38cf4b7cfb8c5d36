/*
 * Carries out guest accesses by address. Each single access is folded to one form of the address,
 * waits for the VIF1 worker if it touches something that worker may be using, and is translated to
 * a host pointer. A read loads first and lets the register's handler replace the value; a write
 * stores first and runs the handlers afterwards. Handlers and counters lie in parallel arrays that
 * share one slot number per register word.
 */
#include "runtime/core/bus.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstring>
#include <limits>
#include <new>

#include "base/log.h"
#include "base/text.h"
#include "runtime/core/call_stack.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/sized_copy.h"

namespace ps2host {

namespace {

constexpr MemoryRegion kGifStat = {0x10003020, 4};
constexpr MemoryRegion kVif1Registers = {0x10003C00, 0x400};
constexpr MemoryRegion kVif1Fifo = {0x10005000, 0x1000};
constexpr MemoryRegion kGifFifo = {0x10006000, 0x1000};
constexpr MemoryRegion kVu0MicroWindow = {0x11000000, 0x4000};
constexpr MemoryRegion kVu1Micro = {0x11008000, 0x4000};
constexpr MemoryRegion kVu1Data = {0x1100C000, 0x4000};

// The device registers take the slots from 0, one per 4 bytes, and the GS privileged registers
// follow from here.
constexpr u32 kFirstGsSlot = kDeviceRegisters.size / 4;
constexpr int kLoggedCallers = 10;

bool WorkerOwns(u32 address) {
  return kGifStat.Contains(address) || kGifFifo.Contains(address) || kVu1Micro.Contains(address) ||
         kVu1Data.Contains(address);
}

// The VIF1 registers are not in this set: the EE reads them while the worker is busy, but waits
// before it writes them.
bool ReadWaitsForWorker(u32 address) { return WorkerOwns(address) || kVif1Fifo.Contains(address); }

// A write to the VIF1 FIFO does not wait: its handler queues work for the worker.
bool WriteWaitsForWorker(u32 address) {
  return WorkerOwns(address) || kVif1Registers.Contains(address);
}

bool IsPlainMemory(u32 address) {
  return kRdram.Contains(address) || kScratchpad.Contains(address) || kIopRam.Contains(address);
}

// The inverse of HandlerIndex: slot 2 is the device register at base + 8, and slot kFirstGsSlot +
// 2 is the GS register at its own base + 8.
u32 SlotAddress(u32 slot) {
  return slot < kFirstGsSlot ? kDeviceRegisters.base + 4 * slot
                             : kGsPrivilegedRegisters.base + 4 * (slot - kFirstGsSlot);
}

// "0x00100200 < 00100100 < 00100000": the running guest function and its callers.
std::string DescribeCallChain() {
  // One entry for the running function and ten for its callers. With an empty stack nothing is
  // copied, and the zeroed array makes the text 0x00000000.
  std::array<u32, 1 + kLoggedCallers> chain = {};
  const int count = CurrentGuestCallStack().CopyInnermostFirst(chain.data(), chain.size());
  std::string text = Format("0x%08X", chain[0]);
  for (int i = 1; i < count; ++i) text += Format(" < %08X", chain[i]);
  return text;
}

}  // namespace

Bus::Store::Store(MemoryRegion region)
    : region_(region), bytes_(static_cast<u8*>(std::calloc(region.size, 1))) {
  if (!bytes_) throw std::bad_alloc();
}

Bus::Bus()
    : read_handlers_(kHandlerSlots),
      write_handlers_(kHandlerSlots),
      read_counts_(kHandlerSlots),
      write_counts_(kHandlerSlots) {}

u8* Bus::Translate(u32 address, u32 size) const {
  const u32 physical = UnmirrorRdram(FoldGuestAddress(address));
  // The top byte only picks the candidate. Find then checks the whole range, so an access that
  // runs past the end of its memory gives null, and a top byte with no case is tried as RDRAM.
  switch (physical >> 24) {
    case kDeviceRegisters.base >> 24: return io_.Find(physical, size);
    case kVuMemories.base >> 24: return vu_.Find(physical, size);
    case kGsPrivilegedRegisters.base >> 24: return gs_privileged_.Find(physical, size);
    case kIopRam.base >> 24: return iop_ram_.Find(physical, size);
    case kBootRom.base >> 24: return boot_rom_.Find(physical, size);
    case kScratchpad.base >> 24: return scratchpad_.Find(physical, size);
    default: return rdram_.Find(physical, size);
  }
}

u64 Bus::Read(u32 address, u32 size) {
  address = FoldGuestAddress(address);
  // Only a 4-byte read by the EE at exactly this address counts as a poll. A byte read of the same
  // register waits for the worker, and the worker's own reads do not reach the hooks.
  const bool polls_gif_stat = address == kGifStat.base && size == 4 && !OnVif1Worker();
  if (ReadWaitsForWorker(address) && WorkerHasJobs()) {
    u64 guess = 0;
    // A successful guess ends the read here: no join, no handler, no count and no after_read.
    if (polls_gif_stat && gif_stat_hooks.guess && gif_stat_hooks.guess(address, guess))
      return guess;
    JoinWorker("read", address);
  }

  const u8* bytes = Translate(address, size);
  if (!bytes) throw MemoryFault{address, false};
  const u64 value = RunReadHandler(address, LoadSized(bytes, size));
  if (polls_gif_stat && gif_stat_hooks.after_read) gif_stat_hooks.after_read(address, value);
  return value;
}

void Bus::Write(u32 address, u64 value, u32 size) {
  address = FoldGuestAddress(address);
  // The join comes before the announcement and the store, so that jobs already queued do not see
  // the new contents.
  if (WriteWaitsForWorker(address) && WorkerHasJobs()) JoinWorker("write", address);
  AnnounceMicroMemoryWrite(address);
  LogWatchedWrite(address, value, size);

  u8* bytes = Translate(address, size);
  if (!bytes) throw MemoryFault{address, true};
  // A write to the boot ROM is dropped without a fault, but a watch on the address has logged it
  // by now.
  if (kBootRom.Contains(address)) return;
  StoreSized(bytes, value, size);
  RunWriteHandlers(address, value, size);
}

void Bus::WriteBlock(u32 address, const u8* data, u64 length) {
  if (length == 0) return;
  // The length test protects the cast below: a length of 2^32 + 16 would be translated as 16 bytes
  // and then copied whole.
  if (IsPlainMemory(FoldGuestAddress(address)) && write_watches_.empty() &&
      length <= std::numeric_limits<u32>::max()) {
    // Null means that the block does not fit in one memory. The byte loop then stores up to the
    // first byte that has no memory, where Write throws.
    if (u8* bytes = Translate(address, static_cast<u32>(length))) {
      std::memmove(bytes, data, length);  // DMA hands in pointers into guest memory
      return;
    }
  }
  for (u64 i = 0; i < length; ++i) Write(address + static_cast<u32>(i), data[i], 1);
}

// The division drops the low two bits, so base + 4 and base + 6 both give slot 1.
std::optional<u32> Bus::HandlerIndex(u32 word_address) {
  if (kDeviceRegisters.Contains(word_address)) return (word_address - kDeviceRegisters.base) / 4;
  if (kGsPrivilegedRegisters.Contains(word_address)) {
    return kFirstGsSlot + (word_address - kGsPrivilegedRegisters.base) / 4;
  }
  return std::nullopt;
}

void Bus::SetReadHandler(u32 word_address, ReadHandler handler) {
  // value() throws for an address without a slot, so a wrong registration fails here and cannot
  // land on another register.
  read_handlers_[HandlerIndex(word_address).value()] = std::move(handler);
}

void Bus::SetWriteHandler(u32 word_address, WriteHandler handler) {
  write_handlers_[HandlerIndex(word_address).value()] = std::move(handler);
}

std::map<u32, u64> Bus::AccessCounts(bool writes) const {
  const std::vector<u64>& counts = writes ? write_counts_ : read_counts_;
  std::map<u32, u64> by_address;
  for (u32 slot = 0; slot < kHandlerSlots; ++slot) {
    if (counts[slot] != 0) by_address[SlotAddress(slot)] = counts[slot];
  }
  return by_address;
}

// Without the hook the answer is no, so no access waits.
bool Bus::WorkerHasJobs() const { return vu_hooks.worker_has_jobs && vu_hooks.worker_has_jobs(); }

void Bus::JoinWorker(const char* reason, u32 address) const {
  if (vu_hooks.join_worker) vu_hooks.join_worker(reason, address);
}

void Bus::AnnounceMicroMemoryWrite(u32 address) const {
  const bool in_vu1 = kVu1Micro.Contains(address);
  if ((in_vu1 || kVu0MicroWindow.Contains(address)) && vu_hooks.micro_memory_written) {
    vu_hooks.micro_memory_written(in_vu1 ? 1 : 0);
  }
}

void Bus::WatchWrites(u32 address) {
  write_watches_.push_back(address);
  // The span starts inverted, low at 0xFFFFFFFF and high at 0, so the first watch sets both ends.
  // MayCoverWatch may therefore say yes for an address between two watches, and the exact test is
  // left to LogWatchedWrite.
  watched_low_ = std::min(watched_low_, address);
  watched_high_ = std::max(watched_high_, address);
}

void Bus::LogWatchedWrite(u32 address, u64 value, u32 size) const {
  for (const u32 watched : write_watches_) {
    // The store is treated as a region: 8 bytes at 0x100 cover a watch at 0x104 but not one at
    // 0x108.
    if (!MemoryRegion{address, size}.Contains(watched)) continue;
    Log("[write] 0x%08X <- 0x%" PRIX64 " (%u bytes) in %s", address, value, size,
        DescribeCallChain().c_str());
  }
}

// Only the EE counts, so that the worker never races it on a counter.
u64 Bus::RunReadHandler(u32 address, u64 stored) {
  // A read counts once and runs one handler, that of the word where it starts.
  const std::optional<u32> slot = HandlerIndex(address);
  if (!slot) return stored;
  if (!OnVif1Worker()) ++read_counts_[*slot];
  const ReadHandler& handler = read_handlers_[*slot];
  return handler ? handler(address, stored) : stored;
}

void Bus::RunWriteHandlers(u32 address, u64 value, u32 size) {
  // An 8-byte write makes two rounds: the first word's handler gets the value and the second
  // word's gets it shifted right by 32. A smaller write makes one round with the aligned address
  // of its word.
  for (u32 offset = 0; offset < size; offset += 4) {
    const u32 word_address = (address & ~3u) + offset;
    const std::optional<u32> slot = HandlerIndex(word_address);
    // A write to plain memory leaves here in its first round.
    if (!slot) return;
    if (!OnVif1Worker()) ++write_counts_[*slot];
    const WriteHandler& handler = write_handlers_[*slot];
    if (handler) handler(word_address, value >> (8 * offset));
  }
}

}  // namespace ps2host
