// What falls due between two slices: callbacks, delays, alarms, timers and interrupt lines.

#include "runtime/iop/vm.h"

namespace ps2host::iop {
namespace {

// An alarm handler's result counts system clock ticks.
constexpr u32 kAlarmTicksPerMicro = 37;

// Visits a table in key order while the visitor runs IOP code, which may add or remove entries.
template <typename Table, typename Visitor>
void VisitChangingTable(Table& table, Visitor visit) {
  for (auto entry = table.begin(); entry != table.end();) {
    const u32 key = entry->first;
    visit(key, entry->second);
    entry = table.upper_bound(key);
  }
}

}  // namespace

// True when a timer is due again at once.
bool Vm::DeliverDueEvents(u64 instruction_limit) {
  RunPendingCalls(instruction_limit);
  const u64 now = IopClockMicros();
  WakeDelayedThreads(now);
  RunAlarms(now);
  const bool handler_due = RunTimerHandlers(now);
  const bool timer_due = AdvanceTimers(now);
  return handler_due || timer_due;
}

void Vm::RunPendingCalls(u64 instruction_limit) {
  // Callbacks that queue callbacks could go on for ever, so those stop with the budget.
  const size_t already_queued = pending_calls.size();
  for (size_t done = 0; !pending_calls.empty(); ++done) {
    if (done >= already_queued && instructions > instruction_limit) return;
    const Callback call = pending_calls.front();
    pending_calls.pop_front();
    CallFunction(call.function, {call.argument});
  }
}

void Vm::WakeDelayedThreads(u64 now) {
  for (auto& [id, thread] : threads) {
    if (thread.wait_kind == WaitKind::kDelayed && now >= thread.delay_due) Wake(thread, 0);
  }
}

void Vm::RunAlarms(u64 now) {
  VisitChangingTable(alarms, [&](u32 key, const Alarm& alarm) {
    if (now < alarm.due) return;
    const Callback handler = alarm.handler;
    alarms.erase(key);
    if (const u32 ticks = CallFunction(handler.function, {handler.argument})) {
      alarms[key] = {now + ticks / kAlarmTicksPerMicro, handler};
    }
  });
}

bool Vm::RunTimerHandlers(u64 now) {
  bool still_due = false;
  VisitChangingTable(hard_timers, [&](u32 id, const HardTimer& timer) {
    if (!timer.running || timer.handler.function == 0 || now < timer.due) return;
    const u32 ticks = CallFunction(timer.handler.function, {timer.handler.argument});

    HardTimer* after = Find(hard_timers, id);  // the handler may have freed it
    if (after == nullptr) return;
    if (ticks == 0) {
      after->running = false;
      return;
    }
    after->RearmHandler(ticks, now);
    still_due |= now >= after->due;
  });
  return still_due;
}

bool Vm::AdvanceTimers(u64 now) {
  bool still_due = false;
  for (auto& [id, timer] : hard_timers) {
    if (timer.mode == 0 || timer.handler.function != 0 || now < timer.due) continue;
    if (timer.ReachCompare(now)) interrupt_handlers[timer.Hardware().interrupt_line].pending = true;
    still_due |= now >= timer.due;
  }

  // Lines are never removed, so a handler cannot pull the entry away.
  for (auto& [number, line] : interrupt_handlers) {
    if (!line.enabled || !line.pending || line.handler.function == 0) continue;
    line.enabled = line.pending = false;
    if (CallFunction(line.handler.function, {line.handler.argument}) != 0) line.enabled = true;
  }
  return still_due;
}

}  // namespace ps2host::iop
