// timrman.

#include <algorithm>

#include "runtime/iop/exports/library.h"
#include "runtime/iop/exports/result_codes.h"

namespace ps2host::iop {
namespace {

// The timers that can count the fewest sources are given away first.
constexpr std::array<u32, 6> kAllocationOrder{2, 5, 4, 3, 0, 1};

// Gives out the first free timer, in the order above, that has exactly the asked width, can count
// at least one of the asked sources and reaches the prescale.
i32 AllocHardTimer(Vm& vm, u32 source, u32 width, u32 prescale) {
  for (const u32 index : kAllocationOrder) {
    const TimerHardware& hardware = HardwareTimerTable[index];
    // The top four bits hold the index plus one and the shifted address fills the rest. An id is
    // therefore never 0, and as the largest top digit is 6 it stays positive as an i32, apart from
    // the negative errors.
    const u32 id = (index + 1) << 28 | hardware.register_address >> 4;
    const bool fits = width == hardware.width && (source & hardware.sources) != 0 &&
                      prescale <= hardware.largest_prescale;
    if (!fits || vm.hard_timers.contains(id)) continue;

    HardTimer& timer = vm.hard_timers[id];
    timer.index = index;
    timer.source = source;
    // A prescale of 0 is taken as 1, here and in SetupHardTimer.
    timer.prescale = std::max(prescale, 1u);
    // The line starts switched off, whatever the timer's former owner left it at.
    vm.interrupt_handlers[hardware.interrupt_line].enabled = false;
    return static_cast<i32>(id);
  }
  return kNoFreeTimer;
}

i32 FreeHardTimer(Vm& vm, u32 id) { return vm.hard_timers.erase(id) ? kOk : kUnknownTimer; }

// Looks up the timer and applies the change only if it exists. SetTimerMode and SetTimerCompare
// return nothing, so with them an unknown id passes silently.
template <typename Change>
i32 ChangeTimer(Vm& vm, u32 id, Change change) {
  HardTimer* timer = Find(vm.hard_timers, id);
  if (timer == nullptr) return kUnknownTimer;
  change(*timer);
  return kOk;
}

void SetTimerMode(Vm& vm, u32 id, u32 mode) {
  ChangeTimer(vm, id, [&](HardTimer& timer) { timer.SetMode(mode, IopClockMicros()); });
}

void SetTimerCompare(Vm& vm, u32 id, u32 compare) {
  ChangeTimer(vm, id, [&](HardTimer& timer) { timer.SetCompare(compare, IopClockMicros()); });
}

i32 SetTimerHandler(Vm& vm, u32 id, u32 compare, u32 function, u32 argument) {
  return ChangeTimer(vm, id, [&](HardTimer& timer) {
    // Stores the values only. A running timer keeps its due time, because StartHardTimer is what
    // works it out from compare.
    timer.compare = compare;
    timer.handler = {function, argument};
  });
}

i32 SetupHardTimer(Vm& vm, u32 id, u32 source, u32 /*mode*/, u32 prescale) {
  return ChangeTimer(vm, id, [&](HardTimer& timer) {
    timer.source = source;
    timer.prescale = std::max(prescale, 1u);
  });
}

i32 StartHardTimer(Vm& vm, u32 id) {
  return ChangeTimer(vm, id, [](HardTimer& timer) {
    timer.running = true;
    // A full period from now, taken from the compare value of this moment, so SetTimerHandler
    // belongs before the start.
    timer.due = IopClockMicros() + timer.Period(timer.compare);
  });
}

i32 StopHardTimer(Vm& vm, u32 id) {
  // The settings stay, so a later start runs a full period again instead of the remainder.
  return ChangeTimer(vm, id, [](HardTimer& timer) { timer.running = false; });
}

i32 GetTimerStatus(Vm& vm, u32 id) {
  HardTimer* timer = Find(vm.hard_timers, id);
  if (timer == nullptr) return kUnknownTimer;
  // Reading clears the latched bits: they show up in one answer and are gone from the next, while
  // the mode bits stay.
  const u32 latched = std::exchange(timer->status, 0);
  return static_cast<i32>(timer->mode | latched | HardTimer::kNoInterruptRequest);
}

i32 GetHardTimerIntrCode(Vm& vm, u32 id) {
  const HardTimer* timer = Find(vm.hard_timers, id);
  return timer != nullptr ? static_cast<i32>(timer->Hardware().interrupt_line) : kUnknownTimer;
}

}  // namespace

void AddTimerExports(IopExportTable& table) {
  AddLibrary(table, "timrman",
             {
                 {4, AllocHardTimer},
                 {6, FreeHardTimer},
                 {7, SetTimerMode},
                 {8, GetTimerStatus},
                 {11, SetTimerCompare},
                 {16, GetHardTimerIntrCode},
                 {20, SetTimerHandler},
                 {22, SetupHardTimer},
                 {23, StartHardTimer},
                 {24, StopHardTimer},
             });
}

}  // namespace ps2host::iop
