// The guest memory bus: it owns every guest memory, decodes guest addresses, and routes accesses of
// device registers to their handlers. The game's code reaches RDRAM and the scratchpad without it
// (guest_memory.h).
//
// The bus has no lock. It serves the EE thread and the VIF1 worker, and keeps them apart by making
// the EE wait for the worker before it touches what the worker owns. Any thread may call Translate.
#pragma once

#include <bit>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/thread_value.h"
#include "runtime/core/memory_map.h"

namespace ps2host {

// Takes the folded address and the stored value; returns what the reader receives.
using ReadHandler = std::function<u64(u32 address, u64 stored)>;
// Runs after the store, once for each word that the store touches.
using WriteHandler = std::function<void(u32 word_address, u64 value)>;

// True on the VIF1 worker thread, which marks itself when it starts. The EE asks at each access of
// a device register.
struct OnVif1WorkerTag;
using OnVif1WorkerFlag = platform::ThreadValue<OnVif1WorkerTag, bool>;
inline bool OnVif1Worker() { return OnVif1WorkerFlag::OfThisThread(); }

class Bus {
 public:
  // What the bus needs of the vector units. Any hook may be empty.
  struct VuHooks {
    std::function<bool()> worker_has_jobs;
    std::function<void(const char* reason, u32 address)> join_worker;
    std::function<void(u32 unit)> micro_memory_written;  // 0 for VU0, 1 for VU1
  };

  // The game polls GIF_STAT often; a guessed answer spares the wait for the worker.
  struct GifStatHooks {
    std::function<bool(u32 address, u64& value)> guess;      // true when it has answered
    std::function<void(u32 address, u64 value)> after_read;  // after each real read
  };

  static constexpr u32 kHandlerSlots = (kDeviceRegisters.size + kGsPrivilegedRegisters.size) / 4;

  Bus();

  // The host address of `size` guest bytes, or null unless they all lie in one memory. No handler
  // runs and nothing is counted or waited for. The pointer is valid as long as the bus.
  u8* Translate(u32 address, u32 size) const;

  // Accesses of 1, 2, 4 or 8 bytes. Both throw MemoryFault.
  u64 Read(u32 address, u32 size);
  void Write(u32 address, u64 value, u32 size);
  // One copy into plain memory; anywhere else, or while stores are watched, a Write for each byte.
  void WriteBlock(u32 address, const u8* data, u64 length);

  // The slot of a device register or GS privileged register.
  static std::optional<u32> HandlerIndex(u32 word_address);
  // A later handler replaces the earlier one. `word_address` must have a slot.
  void SetReadHandler(u32 word_address, ReadHandler handler);
  void SetWriteHandler(u32 word_address, WriteHandler handler);

  // How often the EE wrote, or read, each register that it touched.
  std::map<u32, u64> AccessCounts(bool writes) const;

  // Stores that cover this folded address are logged from now on. See also WatchGuestWrites.
  void WatchWrites(u32 address);
  // False when a store of `size` bytes at the folded `address` covers no watch for certain.
  bool MayCoverWatch(u32 address, u64 size) const {
    return address <= watched_high_ && address + size > watched_low_;
  }
  // Logs the store of `size` bytes at the folded `address` for each watch that it covers.
  void LogWatchedWrite(u32 address, u64 value, u32 size) const;
  VuHooks vu_hooks;
  GifStatHooks gif_stat_hooks;

 private:
  // Zero-filled memory whose pages the system supplies when they are first touched.
  class Store {
   public:
    explicit Store(MemoryRegion region);
    u8* Find(u32 address, u32 size) const {
      return region_.Holds(address, size) ? bytes_.get() + (address - region_.base) : nullptr;
    }

   private:
    struct Free {
      void operator()(u8* bytes) const { std::free(bytes); }
    };
    MemoryRegion region_;
    std::unique_ptr<u8, Free> bytes_;
  };

  bool WorkerHasJobs() const;
  void JoinWorker(const char* reason, u32 address) const;
  void AnnounceMicroMemoryWrite(u32 address) const;
  u64 RunReadHandler(u32 address, u64 stored);
  void RunWriteHandlers(u32 address, u64 value, u32 size);

  std::vector<u32> write_watches_;
  u32 watched_low_ = ~0u;  // the span of the watches, empty while there are none
  u32 watched_high_ = 0;
  Store rdram_{kRdram};
  Store scratchpad_{kScratchpad};
  Store io_{kDeviceRegisters};
  Store vu_{kVuMemories};
  Store gs_privileged_{kGsPrivilegedRegisters};
  Store iop_ram_{kIopRam};
  Store boot_rom_{kBootRom};
  std::vector<ReadHandler> read_handlers_;
  std::vector<WriteHandler> write_handlers_;
  std::vector<u64> read_counts_;
  std::vector<u64> write_counts_;
};

// Inline, as every access of guest memory that leaves the fast path asks for it.
inline Bus& GetBus() {
  static auto& bus = *new Bus;
  return bus;
}

// A 32-bit guest word, and the float it holds, read through the bus.
inline u32 ReadGuestWord(u32 address) { return static_cast<u32>(GetBus().Read(address, 4)); }
inline float ReadGuestFloat(u32 address) { return std::bit_cast<float>(ReadGuestWord(address)); }

}  // namespace ps2host
