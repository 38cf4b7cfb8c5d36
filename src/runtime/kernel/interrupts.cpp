/*
 * Runs the guest's handlers for INTC causes, DMAC channels and alarms, all through CallHandler and
 * one shared interrupt context. An INTC cause is latched and handled on the spot, whereas a DMAC
 * completion is only marked pending until DeliverTransfers drains it. Handlers may call back into
 * the kernel, so the loops here take their next item afresh after each call.
 */
#include "runtime/kernel/interrupts.h"

#include <bit>
#include <utility>

#include "base/clock.h"
#include "base/notes.h"
#include "base/profile.h"
#include "base/text.h"
#include "runtime/core/bus.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/preemption.h"
#include "runtime/kernel/hooks.h"
#include "runtime/kernel/scheduler.h"
#include "runtime/kernel/state.h"

namespace ps2host {
namespace {

namespace reg = lifted::reg;

constexpr u32 kInterruptStackTop = 0x01F80000;
constexpr u32 kIntcStat = 0x1000F000;
// Causes 0 to 14; other bits of a write to INTC_STAT are ignored.
constexpr u32 kIntcCauseBits = 0x7FFF;

// Calls a handler whose arguments are in the interrupt context already. Its other registers hold
// what the previous handler left there.
void CallHandler(EeKernelState& kernel, u32 pc) {
  lifted::Context& ctx = kernel.interrupt_context;
  ctx.gpr[reg::sp] = kInterruptStackTop;
  ctx.gpr[reg::ra] = 0;
  // Handlers address the game's globals through gp. Between threads it is borrowed from the first
  // thread in the table, and with no threads it keeps its last value.
  if (kernel.current) {
    ctx.gpr[reg::gp] = kernel.current->context.gpr[reg::gp];
  } else if (!kernel.threads.empty()) {
    ctx.gpr[reg::gp] = kernel.threads.begin()->second.context.gpr[reg::gp];
  }
  // The budget is apart from the interrupted thread's. A handler that uses it up ends the run,
  // since SchedulerHook stops a context that is not the calling thread's; -1 brings that about
  // early in an abort.
  SetBudget(ctx, kernel.abort ? -1 : kernel.slice);

  // An exception ends the run, and leaves the flag set for the host report.
  const bool was_in_interrupt = std::exchange(kernel.in_interrupt, true);
  kernel.SelectCallStack();
  CallGuestFunction(ctx, pc);
  // Restores the old value instead of false, so that a nested handler's return leaves the outer
  // one marked as in an interrupt.
  kernel.in_interrupt = was_in_interrupt;
  kernel.SelectCallStack();
}

// One thing that can become of a DMAC interrupt, noted once for each channel.
struct DmacNote {
  const char* key_suffix;
  const char* text;
  u32 noted_channels = 0;  // Spares every later delivery the strings and the notes' lock.

  void Note(u32 channel) {
    const u32 bit = InterruptSource::Bit(channel);
    if ((noted_channels & bit) != 0 && !RepeatsNotes()) return;
    noted_channels |= bit;
    NoteOnce(Format("dmac %u%s", channel % 32, key_suffix),
             Format("DMAC: channel %u %s", channel % 32, text));
  }
};

// The suffixes keep the three outcomes apart: channel 5 has the keys "dmac 5 masked", "dmac 5" and
// "dmac 5 none".
DmacNote masked_note{" masked", "completed while its interrupt is disabled"};
DmacNote delivered_note{"", "interrupt delivered"};
DmacNote unhandled_note{" none", "interrupt has no handler"};

u64 IntcStatRead(u32, u64) { return GetEeKernelState().intc_status; }

void IntcStatWrite(u32, u64 value) {
  // Writing a 1 clears that bit: with 0x0204 latched, a write of 0x0004 leaves 0x0200.
  GetEeKernelState().intc_status &= ~(static_cast<u32>(value) & kIntcCauseBits);
}

}  // namespace

bool RunInterruptHandlers(const InterruptSource& source, u32 cause) {
  EeKernelState& kernel = GetEeKernelState();
  bool ran = false;
  // A handler may add and remove registrations, so the walk goes by id and holds no iterator.
  for (auto next = source.handlers.begin(); next != source.handlers.end();) {
    // A copy, because the handler may remove its own registration while it runs.
    const auto [id, handler] = *next;
    if (handler.cause == cause) {
      kernel.interrupt_context.gpr[reg::a0] = cause;
      kernel.interrupt_context.gpr[reg::a1] = handler.argument;
      CallHandler(kernel, handler.pc);
      ran = true;
    }
    // Works even when `id` is gone: if handler 2 removes itself and 3, the walk goes on at 4. A
    // handler added with a higher id is still reached in this walk.
    next = source.handlers.upper_bound(id);
  }
  return ran;
}

void RaiseIntcInterrupt(u32 cause) {
  EeKernelState& kernel = GetEeKernelState();
  // Latched before the handlers run, so that they find their cause in INTC_STAT.
  kernel.intc_status |= InterruptSource::Bit(cause);
  if (kernel.intc.Enabled(cause)) RunInterruptHandlers(kernel.intc, cause);
}

void RaiseDmacInterrupt(u32 channel) {
  // Completions of one channel before its delivery merge into a single interrupt.
  GetEeKernelState().dmac_pending |= InterruptSource::Bit(channel);
  ArmImmediatePreemption();
}

void DeliverDmacInterrupt(u32 channel) {
  EeKernelState& kernel = GetEeKernelState();
  if (!kernel.dmac.Enabled(channel)) {
    kernel.dmac_completed_while_disabled |= InterruptSource::Bit(channel);
    masked_note.Note(channel);
  } else if (RunInterruptHandlers(kernel.dmac, channel)) {
    delivered_note.Note(channel);
  } else {
    unhandled_note.Note(channel);
  }
}

void DeliverTransfers() {
  EeKernelState& kernel = GetEeKernelState();
  while (GetKernelHooks().deliver_sif0_transfer()) {
  }
  // A handler that starts the next transfer makes its channel pending again.
  while (kernel.dmac_pending != 0) {
    // The lowest channel goes first: 0x220 delivers 5, then 9.
    const auto channel = static_cast<u32>(std::countr_zero(kernel.dmac_pending));
    // Cleared before the delivery, as clearing it afterwards would lose a completion that the
    // handler itself raised.
    kernel.dmac_pending &= ~InterruptSource::Bit(channel);
    DeliverDmacInterrupt(channel);
  }
}

void DeliverLoneSif0Transfer() {
  const KernelHooks& hooks = GetKernelHooks();
  if (!GetEeKernelState().in_interrupt && hooks.sif0_queued_count() == 1) {
    hooks.deliver_sif0_transfer();
  }
}

void TimersCatchUp() {
  const auto raised = GetEeKernelState().timers.CatchUp(ClockNs());
  for (u32 timer = 0; timer < raised.size(); ++timer) {
    // Timer 2 raises cause 11. The results were collected beforehand, so a handler that changes a
    // timer does not disturb this loop.
    if (raised[timer]) RaiseIntcInterrupt(kIntcTimer0 + timer);
  }
}

void RunDueAlarms() {
  EeKernelState& kernel = GetEeKernelState();
  // The clock is read again for each alarm, so one that falls due while a handler runs is taken in
  // the same call.
  while (const std::optional<Alarm> alarm = kernel.alarms.TakeDue(ClockNs())) {
    kernel.interrupt_context.SetWord(reg::a0, static_cast<u32>(alarm->id));
    kernel.interrupt_context.gpr[reg::a1] = alarm->ticks;
    kernel.interrupt_context.gpr[reg::a2] = alarm->argument;
    CallHandler(kernel, alarm->handler);
  }
}

void RunTimerEvents() {
  TimersCatchUp();
  RunDueAlarms();
}

void RunIop(u64 budget) {
  const ProfileZone zone(Zone::kIop);
  GetKernelHooks().advance_iop(budget);
}

void InstallIntc() {
  GetBus().SetReadHandler(kIntcStat, IntcStatRead);
  GetBus().SetWriteHandler(kIntcStat, IntcStatWrite);
}

}  // namespace ps2host
