#include "port/startup/port_main.h"

#include <cstdio>

#include "base/game_identity.h"
#include "base/log.h"
#include "base/text.h"
#include "base/window_title.h"
#include "gpu/display/window/window.h"
#include "platform/console.h"
#include "platform/dialogs/dialogs.h"
#include "platform/process.h"
#include "port/crash/crash_handler.h"
#include "port/host_command_line.h"
#include "port/host_options.h"
#include "port/host_run.h"
#include "port/startup/port_options.h"
#include "port/startup/start_paths.h"
#include "port/wiring/audio.h"
#include "runtime/core/function_table.h"
#include "runtime/core/sdk_routines.h"
#include "updater/leftovers.h"
#include "updater/startup.h"
#include "video/mpeg/mpeg_library.h"

namespace ps2host {
namespace {

void RegisterGame(const GameCode& game) {
  SetWindowTitle(ThisApp().title);
  RegisterGameIdentity("", "");
  RegisterFunctionTable(game.functions);
  SetSdkLibraryBinder(BindMpegRoutinesFromTable);
  InstallSdkOverrides(game.functions);
  if (game.install) game.install();
}

// The update is installed beside the executable, wherever the data directory lies.
bool CheckForUpdateBeforeStart(const Directories& directories) {
  const AppInfo app = ThisApp();
  const gv2::updater::UpdateGame game{app.title, app.version, app.executable,
                                      gv2::updater::DefaultRepository(), "GV2BH-PC"};
  return gv2::updater::CheckForUpdate(gv2::updater::PathFromUtf8(directories.exe_dir), game);
}

int RunHostWith(std::span<const std::string> arguments) {
  const AppInfo app = ThisApp();
  Log("[port] %s, version %s", app.title.c_str(), app.version.c_str());
  // The display's library ends the process when its display goes away during the run: as a stopped
  // run, and without the static destructors, which the run's other threads would meet.
  platform::ExitWithIfALibraryExits(kExitStopped);
  const int exit_code = ParseHostCommandLine(arguments);

  StopAudio();

  if (ps2gpu::Display* display = CurrentDisplay()) display->StopRumble();
  return exit_code;
}

// On the terminal that started the game, when its output goes into the log; else in a box.
void TellWhyItCannotStart(const std::string& reason) {
  const std::string title = ThisApp().title;
  const std::string text = Format("%s cannot start: %s.", title.c_str(), reason.c_str());
  const bool output_in_log = LogFileIsWritten() && LogWriteFailure().empty();
  if (!output_in_log) {
    Log("[port] %s", text.c_str());
  } else if (!platform::WriteToConsole("[port] " + text + "\n")) {
    platform::ShowMessageDialog({platform::MessageDialog::kError, title, text});
  }
}

// An empty path would stand for no option at all: no disc named, or the data beside the executable.
// The option is named as it was typed.
bool LogEmptyPath(const PortOptions& options, std::string& mistake) {
  for (const auto& [option, path] :
       {std::pair{options.game_without_image, "the disc image's path"},
        std::pair{options.data_without_directory, "the data directory's path"}}) {
    if (!option.empty()) Log("%s", (mistake = option + " needs " + path).c_str());
  }
  return options.NamesAnEmptyPath();
}

int RunForPlayer(const std::string& program, const PortOptions& options) {
  // Before anything starts: a misspelt option is the player's mistake, not a stopped run.
  std::string mistake;
  if (LogEmptyPath(options, mistake) || !ParseHostOptions(options.pass_through, &mistake)) {
    ReportUsageError(program, mistake);
    return kExitUsage;
  }
  const Directories directories = ResolveDataDirectory(options.data);
  const Start start = options.TakesLauncherPath()
                          ? StartWithLauncher(directories, options.game)
                          : StartDirect(directories, options.game, SystemDiscPrompts());
  if (start.host_options.empty()) return start.exit_code;

  std::vector<std::string> arguments = {program};
  arguments.insert(arguments.end(), start.host_options.begin(), start.host_options.end());
  arguments.insert(arguments.end(), options.pass_through.begin(), options.pass_through.end());

  if (!StartedByOutsideLauncher()) {
    InstallCrashHandler(directories.data_dir, directories.LogName(), ThisApp(), LogFileIsWritten());
    if (CheckForUpdateBeforeStart(directories)) return kExitSuccess;
  }
  const int exit_code = RunHostWith(arguments);
  // Not 1, when the display goes away under the dialog and its library ends the process.
  platform::ExitWithIfALibraryExits(exit_code);
  // A time limit that the player's command line set is no crash: the run ends without the dialog.
  if (exit_code == kExitSuccess || RunEndedAtTimeLimit()) return exit_code;
  // Nor is a machine without a display, which the player is told of where they look.
  if (const std::optional<std::string> reason = RunOpenedNoWindow()) {
    TellWhyItCannotStart(*reason);
  } else {
    ReportStoppedRun(exit_code);
  }
  return exit_code;
}

int Run(std::span<const std::string> arguments, const GameCode& game) {
  // A terminal, pipe or display that goes away fails the writes to it; the run ends as it would.
  platform::IgnoreBrokenPipes();
  // Nor does a file size limit: the log, the settings and the card report a failed write as on a
  // full disk.
  platform::FailWritesPastTheFileSizeLimit();
  platform::AttachParentConsole();
  if (IsCrashReportChild(arguments)) return RunCrashReportChild(arguments, ThisApp());
  // The notes of the start-up are for the log; a player's terminal shows only what concerns them.
  HoldDiagnostics();
  RegisterGame(game);
  const PortOptions options = ParsePortOptions(arguments.subspan(1));
  if (!options.IsDeveloperMode()) return RunForPlayer(arguments[0], options);
  ReleaseDiagnostics();  // a developer's terminal is the log
  return RunHostWith(arguments);
}

}  // namespace

void PortMain(std::span<const std::string> arguments, const GameCode& game) {
  const int exit_code = Run(arguments, game);
  std::fflush(nullptr);
  platform::ExitNow(exit_code);
}

}  // namespace ps2host
