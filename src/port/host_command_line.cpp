/*
 * Decides from the arguments what the process does, and returns its exit code. The cores are set
 * first, then the options are parsed, and then the first match wins: a GS replay, a VU benchmark,
 * or a run of the host. A parsing mistake, or a line that leaves nothing to run, is reported with
 * the usage text and gives kExitUsage.
 */
#include "port/host_command_line.h"

#include <cinttypes>

#include "base/log.h"
#include "base/switches.h"
#include "base/text.h"
#include "platform/console.h"
#include "platform/dialogs/dialogs.h"
#include "platform/machine.h"
#include "port/app_info.h"
#include "port/exit_codes.h"
#include "port/host_options.h"
#include "port/host_run.h"
#include "port/wiring/gs.h"
#include "port/wiring/vu.h"
#include "runtime/gs/replay/replay_tool.h"

namespace ps2host {
namespace {

// Comes before the options are parsed, so it holds for the offline tools too. A mask of 0 leaves
// the process as it was.
void HoldToChosenCores() {
  const u64 mask = CoreMaskOf(SwitchText("PS2HOST_CORES").value_or(""));
  if (mask != 0 && platform::SetProcessAffinity(mask)) {
    Log("[host] held to cores 0x%" PRIX64 " (PS2HOST_CORES)", mask);
  }
}

}  // namespace

// "4" gives 0xF, the four lowest cores, while "0xF0" picks cores 4 to 7.
u64 CoreMaskOf(const std::string& text) {
  if (ToLower(text).starts_with("0x")) return ParseNumber<u64>(text.substr(2), 16).value_or(0);
  const u32 count = ParseNumber<u32>(text).value_or(0);
  // Shifting a 64-bit number by 64 or more is undefined, so such counts give 0. A count of 0 comes
  // out as 0 by itself.
  return count < 64 ? (u64{1} << count) - 1 : 0;
}

namespace {

std::string HostUsage(const std::string& program) {
  return Format(
      "usage: %s <executable from the game disc> | --disc <image> [--trace] [--notes] "
      "[--watch addr] [--peek addr] [--budget N] [--limit N] [--timeout seconds]",
      program.c_str());
}

}  // namespace

void LogHostUsage(const std::string& program) { Log("%s", HostUsage(program).c_str()); }

void ReportUsageError(const std::string& program, const std::string& mistake) {
  LogHostUsage(program);
  if (platform::HasConsole()) return;
  const std::string title = ThisApp().title;
  platform::ShowMessageDialog({platform::MessageDialog::kError, title,
                               Format("%s cannot start: %s.\n\n%s", title.c_str(), mistake.c_str(),
                                      HostUsage(program).c_str())});
}

// Needs at least the program's name in `arguments`, since the first element is skipped and also
// used in the messages.
int ParseHostCommandLine(std::span<const std::string> arguments) {
  HoldToChosenCores();
  std::string mistake;
  const std::optional<HostOptions> options = ParseHostOptions(arguments.subspan(1), &mistake);
  if (!options) {
    ReportUsageError(arguments[0], mistake);
    return kExitUsage;
  }

  if (const auto& replay = options->gs_replay) {
    ConnectReplayToGpu();
    return ReplayGsStream(replay->file, replay->directory);
  }

  if (!options->vu_bench.empty()) return RunVuBench(*options);

  // With neither a disc nor an executable, only a wanted launcher lets the run start.
  if (!options->disc.empty() || !options->executable.empty() || options->WantsLauncher()) {
    return RunHost(*options);
  }
  ReportUsageError(arguments[0], "it names neither a disc image nor an executable to run");
  return kExitUsage;
}

}  // namespace ps2host
