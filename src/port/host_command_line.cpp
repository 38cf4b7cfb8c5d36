#include "port/host_command_line.h"

#include <cinttypes>

#include "base/log.h"
#include "base/switches.h"
#include "base/text.h"
#include "platform/machine.h"
#include "port/exit_codes.h"
#include "port/host_options.h"
#include "port/host_run.h"
#include "port/wiring/gs.h"
#include "port/wiring/vu.h"
#include "runtime/gs/replay/replay_tool.h"

namespace ps2host {
namespace {

void HoldToChosenCores() {
  const u64 mask = CoreMaskOf(SwitchText("PS2HOST_CORES").value_or(""));
  if (mask != 0 && platform::SetProcessAffinity(mask)) {
    Log("[host] held to cores 0x%" PRIX64 " (PS2HOST_CORES)", mask);
  }
}

}  // namespace

u64 CoreMaskOf(const std::string& text) {
  if (ToLower(text).starts_with("0x")) return ParseNumber<u64>(text.substr(2), 16).value_or(0);
  const u32 count = ParseNumber<u32>(text).value_or(0);
  return count < 64 ? (u64{1} << count) - 1 : 0;
}

void LogHostUsage(const std::string& program) {
  Log("usage: %s <executable from the game disc> | --disc <image> [--trace] [--notes] "
      "[--watch addr] [--peek addr] [--budget N] [--limit N] [--timeout seconds]",
      program.c_str());
}

int ParseHostCommandLine(std::span<const std::string> arguments) {
  HoldToChosenCores();
  const std::optional<HostOptions> options = ParseHostOptions(arguments.subspan(1));
  if (!options) {
    LogHostUsage(arguments[0]);
    return kExitUsage;
  }

  if (const auto& replay = options->gs_replay) {
    ConnectReplayToGpu();
    return ReplayGsStream(replay->file, replay->directory);
  }

  if (!options->vu_bench.empty()) return RunVuBench(*options);

  if (!options->disc.empty() || !options->executable.empty() || options->WantsLauncher()) {
    return RunHost(*options);
  }
  LogHostUsage(arguments[0]);
  return kExitUsage;
}

}  // namespace ps2host
