// What the kit costs over the same work in plain C++. The loops are kept scalar on both sides, as
// the game's are.
#include <vector>

#include "harness/figure.h"
#include "lifted/kit/kit.h"
#include "runtime/core/function_table.h"

namespace lifted {
namespace {

constexpr i32 kCount = 1024;

struct GuestNode : Record {
  SIZE(16);
  FIELD(0x4, weight, i32);
  FIELD(0x8, scale, F32);
};
GLOBAL(0x300000, GuestNodes, GuestNode[kCount]);

// Laid out like GuestNode, 16 bytes with weight at 4 and scale at 8, so both loops stride through
// memory alike.
struct HostNode {
  i32 unused = 0;
  i32 weight = 3;
  float scale = 1.25f;
  i32 padding = 0;
};
std::vector<HostNode> host_nodes(kCount);

// Runs `guest` and `host` for each index, and keeps every result.
template <class Guest, class Host>
double Ratio(Guest guest, Host host) {
  Context context;
  // Guest code needs a stack pointer, and the context must be current before the guest nodes are
  // touched.
  context.SetWord(reg::sp, 0x01FFFF00);
  const RunOn run_on(context);
  for (i32 i = 0; i < kCount; ++i) {
    // The same values as HostNode's initialisers, so both sides compute the same results.
    GuestNodes[i]->weight = 3;
    GuestNodes[i]->scale = 1.25f;
  }
  const auto loop = [](auto step) {
    return [step] {
      for (i32 i = 0; i < kCount; ++i) {
        const u32 result = step(i);
        // Demands each result in a register and declares memory changed, so the compiler can
        // neither drop a step, reuse an earlier load nor vectorise the loop.
        asm volatile("" : : "r"(result) : "memory");
      }
    };
  };
  return bench::TimeRatio(loop(guest), loop(host));
}

const bench::Figure kLoad("kit.load_vs_host", bench::AtMost(2.5), [] {
  return Ratio([](i32 i) -> i32 { return GuestNodes[i]->weight; },
               [](i32 i) { return host_nodes[i].weight; });
});

// Without noinline and the empty asm, the compiler could inline or fold the call that is to be
// timed.
[[gnu::noinline]] i32 HostAdd(i32 a, i32 b) {
  asm volatile("");
  return a + b;
}
constexpr Fn<i32(i32, i32)> GuestAdd(0x100000);

const bench::Figure kCall("kit.call_vs_host", bench::AtMost(6), [] {
  static constexpr ps2host::FunctionEntry kRows[] = {
      {GuestAdd.pc,
       [](Context& context) {
         GuestAdd.Enter(context, GuestAdd.pc, [](i32 a, i32 b) { return a + b; });
       },
       "GuestAdd"}};
  // Registered before Ratio starts, since GuestAdd is just an address until the table has a row
  // for it.
  ps2host::RegisterFunctionTable(kRows);
  return Ratio([](i32 i) { return GuestAdd(i, i); }, [](i32 i) { return HostAdd(i, i); });
});

const bench::Figure kFloat("kit.float_vs_host", bench::AtMost(6), [] {
  // Both sides return the raw bits, so no conversion from float to integer is timed.
  return Ratio([](i32 i) { return (GuestNodes[i]->scale * 1.1f).bits; },
               [](i32 i) { return __builtin_bit_cast(u32, host_nodes[i].scale * 1.1f); });
});

}  // namespace
}  // namespace lifted
