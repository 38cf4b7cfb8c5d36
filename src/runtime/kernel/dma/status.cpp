#include "runtime/kernel/dma/status.h"

#include "runtime/kernel/dma/registers.h"
#include "runtime/kernel/interrupts.h"
#include "runtime/kernel/stored_register.h"

namespace ps2host {
namespace {

constexpr u32 kStatusBits = 0x0000FFFF;  // Writing 1 clears these, and toggles the others.

// Kept apart because the bus has overwritten the backing word by the time the handler runs.
u32 DStat = 0;

void SetDStat(u32 value) { StoredRegister(kDStatAddress) = DStat = value; }

void DStatWrite(u32, u64 value) {
  const auto written = static_cast<u32>(value);
  SetDStat((DStat & ~(written & kStatusBits)) ^ (written & ~kStatusBits));
}

}  // namespace

void CompleteDmaChannel(u32 channel) {
  SetDStat(DStat | 1u << channel);
  RaiseDmacInterrupt(channel);
}

void InstallDmaStatus() { GetBus().SetWriteHandler(kDStatAddress, DStatWrite); }

}  // namespace ps2host
