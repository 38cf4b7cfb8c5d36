/*
 * Counts from the first call, and adds all skipped time, including any skipped before that call.
 */
#include "runtime/iop/clock.h"

#include <atomic>

#include "base/clock.h"

namespace ps2host::iop {
namespace {

std::atomic<u64> skipped_micros{0};

}  // namespace

u64 IopClockMicros() {
  static const u64 epoch = ClockNs();
  return (ClockNs() - epoch) / kNsPerUs + skipped_micros.load();
}

void SkipIopTime(u64 micros) { skipped_micros += micros; }

}  // namespace ps2host::iop
