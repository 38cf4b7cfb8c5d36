/*
 * Tests how a guest address becomes a call to a host function, through the function table,
 * overrides, overlays and copied code, and what is said when none applies. The table's functions
 * return distinct numbers in v0, so a result tells which one ran. The fixture registers the table
 * and refills the program's code before each test, because matching works on the bytes in guest
 * memory. Logs, refusal texts and run statistics are checked as closely as results. The last tests
 * cover the guest call stack and preemption on their own.
 */
#include "runtime/core/dispatch.h"

#include <cstring>
#include <thread>

#include "core_test_support.h"
#include "runtime/core/copied_code.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/function_table.h"
#include "runtime/core/guest_memory.h"
#include "runtime/core/preemption.h"
#include "runtime/core/run_statistics.h"

namespace ps2host {
namespace {

using lifted::Abort;
using lifted::Context;
using namespace lifted::reg;
using Pcs = std::vector<u32>;

template <u32 kValue>
void Return(Context& ctx) {
  ctx.gpr[v0] = kValue;
}

template <u32 kPc>
void Call(Context& ctx) {
  CallGuestFunction(ctx, kPc);
}

// Each row gives address, function, name and size in bytes. 0x100300 is listed without a function,
// so its address is known but a call to it is refused.
constexpr FunctionEntry kTable[] = {
    {0x100000, Return<1>, nullptr, 4},      {0x100100, Return<2>, "Second", 16},
    {0x100200, Return<3>, nullptr, 16},     {0x100300, nullptr, nullptr, 16},
    {0x100400, Call<0x100500>, nullptr, 0}, {0x100500, [](Context&) { GuestTrap(0x100504); }},
    {0x100600, Call<0>, "CallsNowhere", 0}, {0x110000, Return<4>, nullptr, 4},
};

class Dispatch : public testing::Test {
 protected:
  // Every word of the program differs, except that the third function repeats the second.
  Dispatch() {
    RegisterFunctionTable(kTable);
    ProgramCodeRange = {0x100000, 0x101000};
    for (u32 pc = ProgramCodeRange.lo; pc < ProgramCodeRange.hi; pc += 4) GuestStore32(pc, pc);
    Copy(0x100200, 0x100100, 16);
  }

  // The source must be an RDRAM offset, since it is added to RdramBase directly, while the
  // destination may be any mapped address. The two ranges must not overlap.
  static void Copy(u32 to, u32 from, u32 size) {
    std::memcpy(TranslateGuestAddress(to, size), RdramBase + from, size);
  }

  u64 ResultOf(u32 pc) {
    CallGuestFunction(ctx, pc);
    return ctx.gpr[v0];
  }

  // Fails the test when the call goes through, and otherwise returns the text of the refusal.
  std::string RefusalOf(u32 pc) {
    return Thrown<Unimplemented>([&] { ResultOf(pc); }).text;
  }

  Context ctx;
};

TEST_F(Dispatch, FunctionsThatShareACacheEntryStayApart) {
  CallCounting = true;
  const std::string log = LogOf([&] {
    // The two addresses take turns in one cache entry, yet each must reach its own function. The
    // log names a function at its first call only, while the counts include the repeats: 3 and 2.
    for (const u32 pc : {0x100000, 0x100000, 0x110000, 0x100000, 0x110000}) {
      EXPECT_EQ(ResultOf(pc), pc == 0x100000 ? 1u : 4u);
    }
  });
  EXPECT_EQ(log, "[call] 0x00100000\n[call] 0x00110000\n");
  EXPECT_EQ(GetRunStatistics().call_counts, (std::map<u32, u64>{{0x100000, 3}, {0x110000, 2}}));
}

TEST_F(Dispatch, AnOverrideReplacesACachedFunctionAndCanStillReachIt) {
  // This first call puts the function in the cache, so the override has to displace a cached
  // entry.
  EXPECT_EQ(ResultOf(0x100100), 2u);
  const auto add_ten = [](Context& context) {
    // Goes past the override; CallGuestFunction would come straight back here without end.
    CallTranslatedFunction(context, 0x100100);
    context.gpr[v0] += 10;
  };
  RegisterOverride(0x100100, add_ten, "adds ten");
  EXPECT_EQ(ResultOf(0x100100), 12u);
  EXPECT_EQ(DescribeGuestPc(0x100100), "0x00100100 adds ten");
  ClearOverrides();
  EXPECT_EQ(ResultOf(0x100100), 2u);
}

TEST_F(Dispatch, AnOverlayRowCountsOnlyWhileItsCodeIsLoaded) {
  const FunctionEntry row = {0x110000, Return<7>, nullptr, 2};
  const OverlayModule::Signature signature = {0xAB, 0xCD, 0xEF};
  const OverlayModule module = {"arena", 0x110000, 0x120000, &row, 1, &signature};
  RegisterOverlayModules({&module, 1});
  // The module covers this address, so the plain row for 0x110000 in kTable does not answer while
  // the overlay's bytes are absent.
  EXPECT_EQ(FindGuestFunction(0x110000), nullptr);
  // Stored low byte first, this is AB CD. The row is two bytes long, so the third signature byte
  // need not be in memory.
  GuestStore16(0x110000, 0xCDAB);
  EXPECT_EQ(ResultOf(0x110000), 7u);
  RegisterModuleOverride("arena", 0x110000, Return<8>, "replaced");
  EXPECT_EQ(ResultOf(0x110000), 8u);
}

TEST_F(Dispatch, ACopyRunsTheFirstFunctionWithItsBytes) {
  // The source is the third function, but its bytes equal the second's, and the first match in the
  // table wins: the result is 2, not 3.
  Copy(0x70000000, 0x100200, 16);
  const std::string log = LogOf([&] {
    EXPECT_EQ(ResultOf(0x70000000), 2u);
    EXPECT_EQ(ResultOf(0x70000000), 2u);
  });
  EXPECT_EQ(log,
            "[host] code at 0x70000000 is a copy of 0x00100100 Second; running its translation\n"
            "[call] 0x70000000\n");
}

TEST_F(Dispatch, MissingCodeIsExplained) {
  const std::string rest = ", not translated yet (port translates it for the next build)";
  Copy(0x200000, 0x100000, 32);  // too short a function to be recognised
  EXPECT_EQ(RefusalOf(0x200000),
            "a call to 0x00200000, code copied from 0x00100000 at run time" + rest);
  EXPECT_EQ(RefusalOf(0x100300), "a call to 0x00100300, code no function covers" + rest);
  EXPECT_EQ(RefusalOf(0), "a call to 0x00000000, which has no translated function");
  EXPECT_EQ(RefusalOf(0x50000000), "a call to 0x50000000, which has no translated function");
  // Four refusals leave two records, the copy at 0x200000 being the first.
  ASSERT_EQ(GetRunStatistics().discovered_copies.size(), 2u);
  EXPECT_EQ(GetRunStatistics().discovered_copies[0].origin, 0x100000u);
}

// Zeroed memory matches any routine whose own bytes are zeroed too, as a disc's code is before it
// is loaded; it is no copy of one, and the stop names the routine that made the call.
TEST_F(Dispatch, ACallIntoZeroedMemoryStopsAndNamesItsCaller) {
  // With these bytes cleared, the zeros at 0x300000 would match Second if zeroed code were
  // accepted as a pattern.
  std::memset(TranslateGuestAddress(0x100100, 16), 0, 16);
  std::memset(TranslateGuestAddress(0x100700, 32), 0, 32);
  EXPECT_EQ(RefusalOf(0x100600),
            "a call to 0x00000000 from 0x00100600 CallsNowhere, which has no translated function");
  EXPECT_EQ(RefusalOf(0x300000), "a call to 0x00300000, which has no translated function");
  // Zeroed as well, but inside ProgramCodeRange, so it is still described as code that no function
  // covers.
  EXPECT_EQ(RefusalOf(0x100700),
            "a call to 0x00100700, code no function covers, not translated yet (port translates "
            "it for the next build)");
}

TEST_F(Dispatch, TheFirstFailureKeepsBothCallStacks) {
  GuestCallStack thread;
  thread.Push(0x123000);
  // Passing true sets the thread's stack aside as the interrupted one, and calls are recorded on
  // another that starts empty.
  SelectGuestCallStack(&thread, true);
  EXPECT_EQ(Thrown<Abort>([&] { ResultOf(0x100400); }).pc, 0x100504u);
  EXPECT_EQ(CurrentGuestCallStack().Size(), 0u);
  SelectGuestCallStack(&thread, false);
  // This second failure must not replace what the first one saved. The saved chain runs from the
  // outermost call inward.
  Thrown<Abort>([&] { ResultOf(0x100500); });
  EXPECT_EQ(GetRunStatistics().saved_call_stack, (Pcs{0x100400, 0x100500}));
  EXPECT_EQ(GetRunStatistics().saved_interrupted_stack, Pcs{0x123000});
}

TEST_F(Dispatch, WatchingSeesEveryCall) {
  // An unwatched call first, so that watching has to work for a function already in the cache.
  ResultOf(0x100100);
  WatchGuestFunction(0x100100);
  // SetWord extends the sign, which the log shows as FFFFFFFF80000000.
  ctx.SetWord(a1, 0x80000000);
  const std::string once = LogOf([&] { ResultOf(0x100100); });
  EXPECT_TRUE(
      once.starts_with("[watch] 0x00100100 Second a0=0000000000000000 a1=FFFFFFFF80000000"));
  EXPECT_NE(once.find("Second returned v0=0000000000000002"), once.npos);
  EXPECT_EQ(LogOf([&] { ResultOf(0x100100); }), once);
}

TEST(GuestCallStack, SurvivesCallsDeeperThanItRecords) {
  GuestCallStack stack;
  // Calls beyond the capacity are still counted, so the matching pops end with the first three
  // entries intact.
  for (u32 depth = 1; depth <= 2 * GuestCallStack::kCapacity; ++depth) stack.Push(depth);
  for (u32 depth = 2 * GuestCallStack::kCapacity; depth > 3; --depth) stack.Pop();
  Pcs chain(2);
  // The chain is empty until the stack is selected; afterwards it lists the innermost call first,
  // up to the given length.
  EXPECT_EQ(GuestCallChain(chain.data(), 2), 0);
  SelectGuestCallStack(&stack, false);
  EXPECT_EQ(GuestCallChain(chain.data(), 2), 2);
  EXPECT_EQ(chain, (Pcs{3, 2}));
}

TEST(Preemption, TheCheckAfterTheBudgetStopsALoop) {
  Context ctx;
  // Checks 1 to 3 use up the budget and the fourth throws, hence the pc of 4.
  ctx.budget = 3;
  u32 pc = 0;
  const Abort stop = Thrown<Abort>([&] {
    for (;;) CheckPreemption(ctx, ++pc);
  });
  EXPECT_EQ(stop.pc, 4u);
  EXPECT_EQ(stop.reason, Abort::kBudgetExhausted);
}

TEST(Preemption, AnotherThreadCanStopALoop) {
  Context ctx;
  // The budget cannot run out here, so only ForcePreemption can end the loop.
  ctx.budget = INT64_MAX;
  SetPreemptionHook([](Context&, u32 pc) { throw GuestExit{static_cast<i32>(pc)}; });
  // Declared after ctx, so the thread is joined before the context it uses is destroyed.
  const std::jthread timer([&] { ForcePreemption(ctx); });
  const GuestExit stop = Thrown<GuestExit>([&] {
    for (;;) CheckPreemption(ctx, 0x40);
  });
  EXPECT_EQ(stop.code, 0x40);
}

}  // namespace
}  // namespace ps2host
