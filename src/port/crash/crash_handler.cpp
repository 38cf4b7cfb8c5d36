#include "port/crash/crash_handler.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "base/clock.h"
#include "base/files.h"
#include "base/log.h"
#include "base/path.h"
#include "base/settings.h"
#include "base/switches.h"
#include "base/text.h"
#include "platform/process.h"
#include "port/crash/crash_dialog.h"
#include "port/crash/freeze_watchdog.h"
#include "port/crash/report_archive.h"
#include "port/exit_codes.h"
#include "runtime/core/diagnostics/thread_stack.h"
#include "runtime/services/disc/disc_image.h"

namespace ps2host {
namespace {

constexpr char kChildOption[] = "--crash-report";
constexpr i64 kLongestWaitForParentNs = 20 * kNsPerSecond;

const CrashHandlerState* installed = nullptr;

[[gnu::noinline]] void CrashTestThread(int seconds) {
  PreciseSleepMs(i64{seconds} * 1000);
  volatile int* volatile nowhere = nullptr;
  *nowhere = 0;
}

std::string StemOf(const std::string& path) { return FromPath(ToPath(path).stem()); }

}  // namespace

void InstallCrashHandler(const std::string& data_dir, const std::string& log_name,
                         const AppInfo& app, bool log_written) {
  installed = new CrashHandlerState{data_dir, JoinPath(data_dir, log_name), app, log_written};
  platform::StartChildOnCrash({kChildOption, std::to_string(platform::ProcessId()),
                               installed->log_path, log_written ? "log" : "no log"});
  // The host run sets it too, but the update check and the crash test come before that.
  platform::SetCrashHandler(CrashExceptionFilter);

  if (Settings::GetBool("freeze_report", true)) {
    try {
      std::thread(FreezeWatchdog, std::cref(*installed)).detach();
    } catch (const std::system_error& error) {
      // A machine short of memory or threads at the start: the game runs without the watchdog.
      Log("[freeze] no watchdog: its thread cannot start (%s)", error.what());
    }
  }
  if (const auto delay = SwitchText("PS2HOST_TEST_CRASH")) {
    const int seconds = std::atoi(delay->c_str());
    Log("[report] a test's crash in %d s", seconds);
    std::thread(CrashTestThread, seconds).detach();
  }
}

RunLog RunLogOf(const CrashHandlerState& state) {
  return {state.data_dir, state.log_written, LogWriteFailure(), StemOf(state.log_path)};
}

bool IsCrashReportChild(std::span<const std::string> arguments) {
  return (arguments.size() == 4 || arguments.size() == 5) && arguments[1] == kChildOption;
}

int RunCrashReportChild(std::span<const std::string> arguments, const AppInfo& app) {
  if (!IsCrashReportChild(arguments)) return kExitStopped;
  const std::string& log_path = arguments[3];
  platform::WaitForProcessEnd(ParseNumber<u32>(arguments[2]).value_or(0), kLongestWaitForParentNs);
  const std::string archive =
      WriteCrashReport(ParentDirectory(log_path), log_path, app,
                       "it crashed (the [crash] lines at the end of the log say where)");
  const RunLog log = {ParentDirectory(log_path), arguments.size() == 4 || arguments[4] == "log", "",
                      StemOf(log_path)};
  ShowCrashDialog(archive, app, /*crashed=*/true, log);
  return kExitSuccess;
}

bool ReportStoppedRun(int exit_code) {
  if (!installed) return false;
  RetireFreezeWatchdog();  // or it would take the time spent in the dialog for a freeze
  std::fflush(nullptr);
  // A disc image that could not give the game its data leaves no report: the player can mend it.
  if (const std::string failed_read = GetDiscImage().FirstFailedRead(); !failed_read.empty()) {
    ShowDamagedDiscDialog(installed->app, failed_read, exit_code == kExitDamagedDisc);
    return true;
  }
  const std::string archive =
      WriteCrashReport(installed->data_dir, installed->log_path, installed->app,
                       Format("it stopped with an error (code %d)", exit_code));
  ShowCrashDialog(archive, installed->app, /*crashed=*/false, RunLogOf(*installed));
  return true;
}

}  // namespace ps2host
