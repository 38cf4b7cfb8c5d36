#include "port/host_run.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "base/game_identity.h"
#include "base/profile.h"
#include "base/threads.h"
#include "gpu/display/window/window.h"
#include "platform/process.h"
#include "port/boot.h"
#include "port/frame/hooks.h"
#include "port/host_files.h"
#include "port/host_report.h"
#include "port/run_outcome.h"
#include "port/stuck_watchdog.h"
#include "port/wiring/audio.h"
#include "port/wiring/core.h"
#include "port/wiring/display.h"
#include "port/wiring/gs.h"
#include "port/wiring/iop.h"
#include "port/wiring/kernel.h"
#include "port/wiring/services.h"
#include "port/wiring/vu.h"
#include "runtime/gpu_frontend/captures.h"
#include "runtime/gpu_frontend/start_up.h"
#include "runtime/gpu_frontend/statistics.h"
#include "runtime/gs/ring/producers.h"
#include "runtime/kernel/timing/vblank_timer.h"
#include "runtime/kernel/vif1/worker.h"

namespace ps2host {
namespace {

// Returns the disc image that the player chose, or nothing when the player quit.
std::optional<std::string> AskLauncherForDisc(const HostOptions& options) {
  GameIdentity identity = IdentityForLauncher(options);
  if (!RunLauncherInWindow(identity)) return std::nullopt;
  if (identity.disc_verified) NoteDiscCheckedAtStart(identity.disc);
  return identity.disc;
}

// The GPU draws with --gpu, and beside the software GS with --gpu-shadow and its variants. A
// renderer that cannot be made leaves the drawing to the software GS.
void StartGpuFrontEnd(const HostOptions& options) {
  if (!options.gpu && !options.gpu_shadow) return;
  const GpuMode mode = options.gpu              ? GpuMode::kInstead
                       : options.gpu_shadow_rtt ? GpuMode::kBesideWithTargets
                                                : GpuMode::kBeside;
  std::string error;
  if (!StartGpuRenderer(error, mode, options.gpu_show)) {
    std::printf("%s: %s\n", options.gpu ? "--gpu" : "--gpu-shadow", error.c_str());
    return;
  }
  // The renderer's destructor waits for the device, which may wait for the display: a display that
  // goes away ends the run at once, before it.
  platform::RenewLibraryExitGuard();
  FrameHooks& hooks = GetFrameHooks();
  if (mode != GpuMode::kInstead) {
    // Beside the software GS, the host's own frame end compares the GPU's frames with its pixels.
    hooks.gpu_frame_report = [](u64 frame, const std::string& folder) {
      GpuFrameReport(frame, folder);
    };
    return;
  }
  // A capture takes the GPU's passes and its shown picture.
  hooks.save_passes = [](const std::string& folder, u64 first, u64 last) {
    if (GpuFrontEndState* fe = FrontEnd())
      SetPassDumps(*fe, folder, static_cast<i64>(first), static_cast<i64>(last));
  };
  hooks.save_shown_frame = [](const std::string& folder) {
    return ChooseShownFrame(FrontEnd(), folder, GetFrameHooks().video_picture);
  };
}

// A service that cannot start says so in the log, and the run goes on without it.
void StartServices(const HostOptions& options) {
  StartSampling(options);

  StartIop(options);

  StartVectorUnits(options);

  ConfigureGs(options);

  StartGpuFrontEnd(options);

  StartAudio(options);

  StartKernel(options);

  StartIopServices(options);

  if (!options.gs_inline) StartGsThreads();
}

std::atomic<bool> ended_at_time_limit = false;
std::atomic<bool> opened_no_window = false;

}  // namespace

bool RunEndedAtTimeLimit() { return ended_at_time_limit; }

std::optional<std::string> RunOpenedNoWindow() {
  return opened_no_window ? WindowFailure() : std::nullopt;
}

int RunHost(const HostOptions& options) {
  StartCore(options);
  LoadHostSettings(options);
  ChooseMemcardFolder(options);

  if (!StartWindow(options)) {
    opened_no_window = true;
    return ExitCodeBeforeTheGame();
  }

  const bool asks_launcher = options.window && options.WantsLauncher();
  const std::optional<std::string> disc =
      asks_launcher ? AskLauncherForDisc(options) : options.disc;
  if (!disc) return ExitCodeBeforeTheGame();

  StartServices(options);
  RegisterThread("EE");
  const StuckWatchdog watchdog(std::chrono::seconds(options.timeout));
  RunOutcome outcome(options, watchdog);
  outcome.Watch([&] { BootGame(options, *disc); });

  // The process ends with _exit, which runs no exit handlers: no thread is left to them. Each
  // way a run ends, the guest's exit, a closed window, a fault or a limit, comes back here.
  outcome.Watch(FinishVectorUnits);
  StopVif1Worker();
  outcome.Watch(StopGsThreads);
  StopVblankTimerThread();

  WriteProfile();
  PrintHostReport(outcome.reason(), options);
  ended_at_time_limit = outcome.ended_at_time_limit();
  return outcome.exit_code();
}

}  // namespace ps2host
