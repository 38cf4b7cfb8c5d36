// How the servers put their results into guest memory. An address outside it raises MemoryFault.
// EE thread.
#pragma once

#include <array>
#include <span>
#include <type_traits>

#include "base/types.h"
#include "runtime/core/bus.h"

namespace ps2host {

inline void WriteGuestBytes(u32 address, std::span<const u8> bytes) {
  if (!bytes.empty()) GetBus().WriteBlock(address, bytes.data(), bytes.size());
}

template <class Record>
  requires std::has_unique_object_representations_v<Record>
void WriteGuestRecord(u32 address, const Record& record) {
  WriteGuestBytes(address, {reinterpret_cast<const u8*>(&record), sizeof record});
}

// The console's DMA moves whole quadwords, so a read names an "end area" (0 for none) from which
// its library copies the unaligned ends of the data. The host delivers everything in place, and
// clears the area's counts to leave the library nothing to copy.
inline void ClearEndArea(u32 address) {
  if (address != 0) WriteGuestRecord(address, std::array<u32, 4>{});
}

}  // namespace ps2host
