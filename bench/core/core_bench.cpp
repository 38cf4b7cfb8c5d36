/*
 * Times one loop of word increments twice, through the bus and through the fast path, and reports
 * how many times longer the bus takes. Both loops touch the same 16,384 words, so only the access
 * path differs.
 */
#include "harness/figure.h"
#include "runtime/core/bus.h"
#include "runtime/core/guest_memory.h"

namespace ps2host {
namespace {

// Adds one to every word of 64 KiB of RDRAM.
template <class Load, class Store>
void IncrementWords(Load load, Store store) {
  u32 start = 0x100000;
  // Hides the constant address from the compiler, which could otherwise work out the fast path's
  // address choice beforehand.
  bench::DoNotOptimize(start);
  for (u32 address = start; address < start + 0x10000; address += 4) {
    store(address, static_cast<u32>(load(address)) + 1);
  }
}

void ThroughBus() {
  Bus& bus = GetBus();
  IncrementWords([&](u32 address) { return bus.Read(address, 4); },
                 [&](u32 address, u32 value) { bus.Write(address, value, 4); });
}

void ThroughFastPath() {
  IncrementWords([](u32 address) { return GuestLoadU32(address); },
                 [](u32 address, u32 value) { GuestStore32(address, value); });
}

const bench::Figure kRamVsBus("core.ram_vs_bus", bench::AtLeast(5),
                              [] { return bench::TimeRatio(ThroughBus, ThroughFastPath); });

}  // namespace
}  // namespace ps2host
