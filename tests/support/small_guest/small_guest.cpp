/*
 * Pairs guest addresses with small host functions, each ending a run or prolonging it in one way.
 * The nested cases reach one another by address through CallGuestFunction, not by a direct C++
 * call.
 */
#include "support/small_guest/small_guest.h"

#include "base/settings.h"
#include "runtime/core/cop2.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/guest_memory.h"
#include "runtime/core/preemption.h"
#include "runtime/core/syscall.h"
#include "runtime/kernel/scheduler.h"

namespace test {
namespace {

using namespace ps2host;
using namespace lifted::reg;
using lifted::Context;

// The system call number goes in v1 and its first argument in a0, so this is call 4 with the value
// 5.
void ExitWithFive(Context& ctx) {
  ctx.SetWord(v1, 4);
  ctx.SetWord(a0, 5);
  Syscall(ctx);
}

void Loop(Context& ctx) {
  for (;;) CheckPreemption(ctx, kLoops + 4);
}

// Unlike Loop, it registers the address it polls from as idle before the first check.
void WaitForBlanks(Context& ctx) {
  AddIdlePc(kWaitsForBlanks);
  for (;;) CheckPreemption(ctx, kWaitsForBlanks);
}

void SaveSettingsForEver(Context&) {
  for (u32 i = 0;; ++i)
    Settings::Set("long", std::string(100'000, static_cast<char>('a' + i % 26)));
}

// The target is a template argument, so each instantiation fits the table as a plain function. The
// deepest chain runs from 0x100800 to 0x100810 to 0x100300, whose trap names 0x100308.
template <u32 kPc>
void Call(Context& ctx) {
  CallGuestFunction(ctx, kPc);
}

constexpr FunctionEntry kFunctions[] = {
    {kExitsWithFive, ExitWithFive},
    {kReturns, [](Context&) {}},
    {kStoresOutsideMemory, [](Context&) { GuestStore32(0x82000000, 1); }},
    {kTraps, [](Context&) { GuestTrap(kTraps + 8); }, "Trap"},
    {kUsesUnknownCop2, [](Context& ctx) { Cop2Macro(ctx, 0x4A000038); }},
    {kCallsMissingCode, Call<0x200010>},
    {kLoops, Loop},
    {kWaitsForBlanks, WaitForBlanks},
    {kTrapsThreeCallsDeep, Call<kTrapsThreeCallsDeep + 0x10>},
    {kTrapsThreeCallsDeep + 0x10, Call<kTraps>},
    {kSavesSettingsForEver, SaveSettingsForEver},
};

}  // namespace

std::span<const FunctionEntry> SmallGuest() { return kFunctions; }

}  // namespace test
