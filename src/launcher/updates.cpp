// The update check and the install, each on a worker of its own.
#include <system_error>

#include "base/settings.h"
#include "launcher/launcher.h"
#include "updater/install.h"
#include "updater/releases.h"

namespace gv2::launcher {
namespace {

using ps2host::Settings;

// Runs the update check and the update install on separate threads and derives from their results
// what the updates page can offer. The check writes into a shared slot of its own, so it can
// outlive the launcher; the install works on the launcher itself and must be joined before that
// goes away. Neither changes the page's state directly: both leave a result and a flag, which
// TakeWorkerResults picks up.
struct UpdateCheckJob {
  std::shared_ptr<HandOver<gv2::updater::CheckResult>> slot;
  gv2::updater::Config config;
};

void UpdateCheckWorker(UpdateCheckJob job) {
  // The network request runs before the lock is taken, so a reader of the slot never waits for it.
  gv2::updater::CheckResult result = gv2::updater::CheckForUpdates(job.config);
  std::lock_guard lock(job.slot->mutex);
  job.slot->value = std::move(result);
  job.slot->ready = true;
}

}  // namespace

void LattorinLauncher::StartUpdateCheck() {
  if (managed) {
    SetStatus("Pelorin keeps this up to date.");
    return;
  }
  if (update_checking || installing) return;
  // update_checking is cleared only once the result was taken or the start failed, so this join
  // waits at most for a worker that is about to return.
  if (update_thread.joinable()) update_thread.join();
  update_checking = true;
  // A fresh slot for each check, shared with the worker through the job.
  pending_update = std::make_shared<HandOver<gv2::updater::CheckResult>>();
  try {
    update_thread = std::thread(UpdateCheckWorker, UpdateCheckJob{pending_update, updater_config});
  } catch (const std::system_error&) {
    update_checking = false;
    SetError(kThreadFailed);
  }
}

bool LattorinLauncher::UpdateInstallable() const {
  const gv2::updater::ReleaseInfo& release = update_result.release;
  return !update_checking && update_checked && update_result.update_available &&
         !release.asset_name.empty() && !release.asset_download_url.empty() && can_self_update;
}

// One button while managed or installing, otherwise two, and a third only when the release can be
// installed from here.
i32 LattorinLauncher::UpdateButtonCount() const {
  if (managed || installing) return 1;
  return UpdateInstallable() ? 3 : 2;
}

void LattorinLauncher::StartUpdateInstall() {
  // A call made while an install is still running would block here until it ends.
  if (install_thread.joinable()) install_thread.join();
  installing = true;
  // These are reset before the thread starts; done later, the reset could wipe out a cancel or a
  // result that belongs to the new install.
  cancel_install = false;
  {
    std::lock_guard lock(mutex);
    install_done = false;
    progress = {1, 0, update_result.release.size, "Starting download..."};
  }
  try {
    install_thread = std::thread(&LattorinLauncher::UpdateInstallWorker, this,
                                 UpdateInstallJob{updater_config, update_result.release});
  } catch (const std::system_error&) {
    installing = false;
    SetError(kThreadFailed);
  }
}

// The mutex is held only for each progress report and for the final result, so the status line can
// be drawn during the download.
void LattorinLauncher::UpdateInstallWorker(UpdateInstallJob job) {
  gv2::updater::InstallResult result = gv2::updater::DownloadAndInstall(
      job.config, job.release, cancel_install,
      [this](const gv2::updater::Progress& report) { OnUpdateProgress(report); });
  std::lock_guard lock(mutex);
  install_result = std::move(result);
  install_done = true;
}

void LattorinLauncher::OnUpdateProgress(const gv2::updater::Progress& report) {
  std::lock_guard lock(mutex);
  progress = report;
}

std::string LattorinLauncher::ReleasesPageUrl() const {
  if (update_checked && !update_result.release.html_url.empty()) {
    return update_result.release.html_url;
  }
  if (updater_config.repository.empty()) return {};
  // The parts are simply joined, so a release_pages setting must end in a slash. With no
  // repository configured the answer is empty.
  return Settings::Get("release_pages", "https://github.com/") + updater_config.repository +
         "/releases";
}

}  // namespace gv2::launcher
