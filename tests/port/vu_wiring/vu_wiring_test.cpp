// The vector units as the EE, the options and the host report see them.
#include <gmock/gmock.h>

#include "base/game_identity.h"
#include "base/settings.h"
#include "port/host_command_line.h"
#include "port/wiring/vu.h"
#include "runtime/core/bus.h"
#include "runtime/core/function_table.h"
#include "runtime/kernel/vif1/worker.h"
#include "runtime/vu/vu.h"
#include "support/files/scratch.h"
#include "support/guest/elf_builder.h"
#include "support/log/log_capture.h"
#include "support/small_guest/small_guest.h"
#include "support/vu/vu_fixture.h"

namespace ps2host {
namespace {

using testing::HasSubstr;

constexpr u32 kVu1Micro = 0x11008000, kVu1Data = 0x1100C000, kVu0Data = 0x11004000;

TEST(VuWiring, TheEeWaitsForTheWorkerAndItsCodeChangesTakeEffect) {
  StartVectorUnits({});
  StartVif1Worker();
  // The E bit ends the program only after the following pair, so the ISW still runs: vi1 = 0 + 7
  // goes to y of quadword 1, which is byte 1 * 16 + 4 = 0x14 of the data memory.
  test::LoadProgram(Vu1(), "NOP[E] | IADDIU vi1, vi0, 7 \n ISW.y vi1, 1(vi0)");
  const auto post_run = [] { Vif1Enqueue([] { Vu1().Run(0); }); };

  post_run();
  // Nothing here waits for the worker explicitly; the bus read itself must, or it could return
  // what was there before the posted run.
  EXPECT_EQ(GetBus().Read(kVu1Data + 0x14, 4), 7u);
  post_run();
  // Changes the low byte of the first pair's lower word, so 7 becomes 9. The next run must execute
  // the changed code, not anything kept from the earlier runs.
  GetBus().Write(kVu1Micro, 9, 1);  // the immediate
  post_run();
  EXPECT_EQ(GetBus().Read(kVu1Data + 0x14, 4), 9u);

  // The last word of VU0's data: 0xFFC = 255 * 16 + 12, hence quadword 255, field 3.
  GetBus().Write(kVu0Data + 0xFFC, 5, 4);
  EXPECT_EQ(Vu0().data[255][3], 5u);
  EXPECT_EQ(Vu0().micro_generation, 2u);
}

TEST(VuWiring, OptionsChooseTheEngineAndTheMode) {
  test::LogCapture log;
  const auto is_fast = [](const HostOptions& options) {
    StartVectorUnits(options);
    return Vu1().fast_mode;
  };
  EXPECT_FALSE(is_fast({}));
  // From here the game's default is fast. --vu-exact beats it, --vu-fast beats --vu-exact, and the
  // log gets a line only when the default itself decides.
  VuFastFromSettings = true;
  EXPECT_FALSE(is_fast({.vu_exact = true}));
  EXPECT_TRUE(is_fast({.vu_exact = true, .vu_fast = true}));
  EXPECT_EQ(log.Take(), "");
  EXPECT_TRUE(is_fast({}));
  EXPECT_EQ(log.Take(),
            "[host] VU1 fast mode (the game's default; --vu-exact for the exact flags)\n");
  EXPECT_FALSE(Vu0().fast_mode);
  Settings::Override("vu_fast", "off");
  EXPECT_FALSE(is_fast({.vu_interpret = true}));
  EXPECT_FALSE(Vu0().accelerated_allowed || Vu1().accelerated_allowed);
}

TEST(VuWiring, TheCommandLineReachesTheSnapshotTheReportAndTheBench) {
  // The units outlive a run, and the report would count the pairs that the earlier tests of this
  // process ran: this run starts from none.
  Vu1().counters = {};
  RegisterFunctionTable(test::SmallGuest());
  const test::ScratchDirectory directory;
  const std::string runs = directory / "runs.bin";
  const std::string elf =
      directory.Write("boot.elf", test::BuildElf(test::kReturns, {{0x200000, {1}, 1}}));
  const auto output_of = [](const std::vector<std::string>& arguments) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(ParseHostCommandLine(arguments), 0);
    return testing::internal::GetCapturedStdout();
  };
  EXPECT_THAT(output_of({"gv2bh", elf, "--data", directory.path(), "--timeout", "250",
                         "--vu-snapshot", runs, "0", "1"}),
              HasSubstr("VIF1 commands:; VU: 0 instruction pairs"));
  // Reads the file that the run above wrote, so the order of the two commands matters. The guest
  // ran no VU code, yet the snapshot must still be a readable file, with 0 runs.
  EXPECT_THAT(output_of({"gv2bh", "--vu-bench", runs}), HasSubstr("vu-bench: 0 runs"));
}

}  // namespace
}  // namespace ps2host
