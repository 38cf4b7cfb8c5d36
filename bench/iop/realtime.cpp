#include "harness/figure.h"
#include "runtime/iop/modules/loader.h"
#include "runtime/iop/vm.h"
#include "support/iop/modules.h"

namespace ps2host::iop {
namespace {

// Interpreted instructions a second, over the console's cycles a second, on compiled C.
const bench::Figure kRealtime("iop.realtime", bench::AtLeast(3), [] {
  i32 compute = 0;
  if (!LoadModule("compute", test::ComputeModule(), {}, compute)) return 0.0;

  Vm& vm = GetVm();
  u64 instructions = 0;
  const double seconds = bench::Seconds([&] {
    const u64 before = vm.instructions;
    bench::DoNotOptimize(vm.CallFunction(static_cast<u32>(compute), {0, 1600, 1, 2}));
    instructions = vm.instructions - before;
  });
  return static_cast<double>(instructions) / seconds / kSystemClockHz;
});

}  // namespace
}  // namespace ps2host::iop
