/*
 * Sums joins and microseconds under each pair of label and argument, and logs the sums at exit or
 * on request.
 */
#include "runtime/kernel/vif1/join_log.h"

#include <cinttypes>
#include <cstdlib>

#include "base/log.h"
#include "base/switches.h"

namespace ps2host {

void JoinLog::Add(const char* label, u32 argument, u64 micros) {
  const std::lock_guard lock(mutex_);
  Totals& totals = totals_[{label != nullptr ? label : "?", argument}];
  ++totals.joins;
  totals.micros += micros;
}

void JoinLog::Report() {
  const std::lock_guard lock(mutex_);
  for (const auto& [key, totals] : totals_) {
    Log("[join] %s %08X: %" PRIu64 " joins, %" PRIu64 " us", key.first.c_str(), key.second,
        totals.joins, totals.micros);
  }
  // A further report, such as the one at exit, then covers only later joins.
  totals_.clear();
}

JoinLog* GetJoinLog() {
  static JoinLog* const log = []() -> JoinLog* {
    if (!SwitchPresent("PS2HOST_JOIN_LOG")) return nullptr;
    std::atexit(ReportJoinLog);
    // Never deleted, so it can still be used while the process exits.
    return new JoinLog;
  }();
  return log;
}

void ReportJoinLog() {
  if (JoinLog* log = GetJoinLog()) log->Report();
}

}  // namespace ps2host
