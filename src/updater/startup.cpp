/*
 * Offers and carries out an update before the game starts. CheckForUpdate gives the request to a
 * detached thread and waits a limited time on a Check that both threads share. If a newer release
 * turns up, the player chooses, and Update downloads, verifies, unpacks, installs and starts it,
 * in that order, with a progress window until the install is done. When a step fails, Update
 * returns at once with a text, and CheckForUpdate logs it, clears the staging folder and lets the
 * game start.
 */
#include "updater/startup.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "base/log.h"
#include "base/settings.h"
#include "base/text.h"
#include "platform/dialogs/dialogs.h"
#include "platform/environment.h"
#include "updater/download.h"
#include "updater/https.h"
#include "updater/leftovers.h"
#include "updater/package.h"
#include "updater/progress_window.h"
#include "updater/releases.h"
#include "updater/text.h"

namespace gv2::updater {

namespace fs = std::filesystem;
using ps2host::Format;
using ps2host::Log;

namespace {

constexpr long long kWaitSeconds = 4;

// Shared by the waiting main thread and the check thread; the lock guards the fields below it. The
// release and error mean something only once done is set, and found tells which of them to read.
struct Check {
  std::mutex lock;
  std::condition_variable answered;
  bool done = false;
  bool found = false;
  Release release;
  std::string error;
};

// Holds copies of the game and version, not references: the detached thread may still run after
// CheckForUpdate has returned.
struct CheckArgument {
  std::shared_ptr<Check> check;
  UpdateGame game;
  std::string running;
};

void UpdateCheckThread(std::unique_ptr<CheckArgument> argument) {
  if (const auto delay = platform::GetEnv("PS2HOST_TEST_UPDATE_DELAY")) {
    const long milliseconds = std::strtol(delay->c_str(), nullptr, 10);
    // Text without a number reads as 0 and adds no delay. A value of 5000 outlasts the 4-second
    // wait and so exercises the path without an answer.
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  Release release;
  std::string error;
  // The request runs without the lock. A timed wait must take the lock again before it returns, so
  // holding it here would keep the main thread waiting past its deadline.
  const bool found = NewestRelease(argument->game, argument->running, release, error);
  Check& check = *argument->check;
  // This local is destroyed before the argument, so the mutex is unlocked before the thread's
  // reference to the Check, perhaps the last one, goes away.
  std::lock_guard hold(check.lock);
  check.done = true;
  check.found = found;
  check.release = std::move(release);
  check.error = std::move(error);
  check.answered.notify_all();
}

std::string Title(const UpdateGame& game) { return game.title + " - update"; }

int AskPlayer(const UpdateGame& game, const Release& release, const std::string& running) {
  platform::MessageDialog box{platform::MessageDialog::kInformation,
                              Title(game),
                              OfferText(game, release, running),
                              {{0, "Update now", true, false},
                               {1, "Open the release page"},
                               {2, "Continue without updating", false, true}}};
  platform::BringWindowToFront(box.title);
  // The numbers are the button ids that CheckForUpdate acts on. A dialog that gives no answer
  // counts as 2, going on without the update.
  return platform::ShowMessageDialog(box).value_or(2);
}

void ReportFailure(const UpdateGame& game, const Release& release, const std::string& error) {
  platform::MessageDialog box{platform::MessageDialog::kWarning,
                              Title(game),
                              "The update could not be installed:\n" + error +
                                  "\n\nThe game starts as it is. The release page has the new "
                                  "version to download.",
                              {{1, "Open the release page"}, {2, "Continue", true, true}}};
  platform::BringWindowToFront(box.title);
  if (platform::ShowMessageDialog(box).value_or(2) == 1) OpenReleasePage(release.html_url);
}

std::string ProgressText(const std::string& version, u64 written, u64 total) {
  char text[128];
  // The buffer suffices for a version that passed IsSafeVersion: at most 80 characters up to the
  // line break, and 39 for two u64 sizes, make 119 and the terminator. A megabyte is 10^6 bytes
  // here, so 1500000 shows as 1.5.
  std::snprintf(text, sizeof(text), "Downloading %s...\n%.1f of %.1f MB", version.c_str(),
                static_cast<double>(written) / 1e6, static_cast<double>(total) / 1e6);
  return text;
}

}  // namespace

std::string OfferText(const UpdateGame& game, const Release& release, const std::string& running) {
  std::string text =
      game.title + " " + release.version + " is available. You have " + running + ".\n\n";
  std::string items;
  int count = 0;
  std::string_view notes = release.body;
  while (!notes.empty() && count < 6) {
    const std::size_t end = notes.find('\n');
    std::string_view line = notes.substr(0, end);
    notes = end == std::string_view::npos ? std::string_view() : notes.substr(end + 1);
    // Notes may have CRLF line ends; without this a carriage return would end up inside the item.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The blank after the third mark is part of the test, so "## " and "#### " headings do not
    // match. "### Faster loading" becomes "  - Faster loading", and only matching lines count
    // towards the six.
    if (line.size() >= 4 && line.starts_with("### ")) {
      items += "  - " + std::string(line.substr(4)) + "\n";
      ++count;
    }
  }
  // Notes without such headings leave out the whole section, its title included.
  if (!items.empty()) text += "New in it:\n" + items + "\n";
  return text +
         "Updating keeps your memory card, settings and captures; the game starts again when it "
         "is done.";
}

void OpenReleasePage(const std::string& address) { OpenWebPage(address); }

bool Update(const fs::path& install_folder, const UpdateGame& game, const Release& release,
            std::string& error) {
  const std::string& version = release.version;
  // The version becomes part of a file name below, so it is tested here too, whatever the caller
  // did to choose the release.
  if (!IsSafeVersion(version)) {
    error = "the release's version is not safe to use";
    return false;
  }
  std::string reason;
  // Made before the download, so a folder that cannot be written is reported without fetching
  // anything. The failure returns below leave the staging folder behind; CheckForUpdate removes
  // it.
  if (!MakeStagingFolder(install_folder, reason)) {
    error = "the game's folder cannot be written (" + reason + ")";
    return false;
  }
  const fs::path staging = install_folder / kStagingFolder;
  const fs::path file = staging / PathFromUtf8(PackageAssetName(game.package_name, version));

  auto window = std::make_unique<ProgressWindow>(Title(game));
  window->SetText("Downloading " + version + "...");

  HttpsCall call;
  call.user_agent = MakeUserAgent(game);
  call.token = AccessToken();
  call.service = game.service;
  call.voice = Voice::kStartUp;
  // The API address is used only when there is both a token and such an address; otherwise the
  // public download address serves.
  call.url = !call.token.empty() && !release.asset_api_url.empty() ? release.asset_api_url
                                                                   : release.asset_download_url;
  call.timeout_ms = kPackageTimeoutMs;

  using Clock = std::chrono::steady_clock;
  Clock::time_point last_refresh;
  // Makes the first chunk update the text at once, as last_refresh holds no real time until then.
  bool refreshed = false;
  const CheckedPackage checked = FetchCheckedPackage({
      .call = call,
      .file = file,
      .release_size = release.size,
      .digest = {PackageAssetName(game.package_name, version), release.sha256,
                 release.sums_download_url, release.sums_api_url},
      .after_chunk =
          [&](const Download& so_far) {
            const Clock::time_point now = Clock::now();
            // At most about ten updates a second. SetText also handles the window's messages, so
            // the close box is noticed through these calls; dropping them would make the stop test
            // below blind during the download.
            if (!refreshed || now - last_refresh > std::chrono::milliseconds(100)) {
              refreshed = true;
              last_refresh = now;
              window->SetText(ProgressText(version, so_far.written, so_far.expected_total));
            }
            return !ProgressWindow::StopRequested();
          },
      .stopped = [] { return ProgressWindow::StopRequested(); },
  });
  const Download& download = checked.download;
  // Only kNone goes on to unpacking. A new fault needs its own case here, as a value without one
  // would fall out of the switch and be treated like kNone.
  switch (checked.fault) {
    case CheckedPackage::kNone: break;
    case CheckedPackage::kNotWritten:
    case CheckedPackage::kWriteFailed: error = "could not write the download"; return false;
    case CheckedPackage::kStopped:
    case CheckedPackage::kListStopped: error = "the download was stopped"; return false;
    case CheckedPackage::kStalled:
      error = "the download stalled (less than 1 KiB a second for 30 seconds)";
      return false;
    case CheckedPackage::kTooLarge:
      // Names the published size when there is one, and the general limit when the size is 0.
      error = Format("the download is larger than %llu bytes",
                     static_cast<unsigned long long>(release.size ? release.size : kPackageLimit));
      return false;
    case CheckedPackage::kNotFetched: error = checked.error; return false;
    case CheckedPackage::kWrongSize:
      error = Format("the download is %llu bytes, not %llu",
                     static_cast<unsigned long long>(download.written),
                     static_cast<unsigned long long>(release.size));
      return false;
    case CheckedPackage::kListUnreadable:
      error = "could not fetch the release's SHA-256 list";
      return false;
    case CheckedPackage::kNonePublished:
      error = "GitHub gave no SHA-256 to check the download against";
      return false;
    case CheckedPackage::kWrongDigest:
      error = "the download's SHA-256 is not the release's";
      return false;
  }
  Log("[update] downloaded %llu bytes, SHA-256 %s (as GitHub's)",
      static_cast<unsigned long long>(download.written), download.sha256.c_str());

  window->SetText("Unpacking " + version + "...");
  const std::string executable = ExecutableFileName(game.executable_name);
  const UnpackResult unpacked = UnpackPackage(staging, file, executable, game.service.tar_program,
                                              Voice::kStartUp, UnpackedSizeLimit());
  if (!unpacked.ok) {
    error = unpacked.error;
    return false;
  }
  window->SetText("Installing " + version + "...");
  // Once this succeeds the new files are in place, so a failure further down still leaves the new
  // version installed.
  if (!InstallStagedFiles(unpacked.root, install_folder, error, Voice::kStartUp)) return false;
  // The window stays on top of others, so it is closed before the new program appears.
  window.reset();
  RemoveStagingFolder(install_folder);
  std::string start_error;
  if (!StartProgram(install_folder / PathFromUtf8(executable), install_folder, start_error)) {
    error = "installed, but could not start it (" + start_error + "): start the game again";
    return false;
  }
  return true;
}

bool CheckForUpdate(const fs::path& install_folder, const UpdateGame& game) {
  if (game.repository.empty() || game.package_name.empty()) return false;
  if (ManagedByOutsideLauncher()) {
    Log("[update] skipped: managed by Pelorin");
    return false;
  }
  // Runs before the setting is read, so leftovers of an earlier update go away even when the check
  // is turned off. A copy managed from outside has returned by now, with its folder untouched.
  RemoveRecordedLeftovers(
      install_folder, [](const std::string& name) { Log("[update] removed %s", name.c_str()); });
  if (!ps2host::Settings::GetBool("update_check", true)) {
    Log("[update] the check is off (update_check=0)");
    return false;
  }
  // The override replaces the version in the comparison, the offer and the log, so a test can make
  // a published release look newer.
  const std::string running = platform::GetEnv("PS2HOST_TEST_VERSION").value_or(game.version);

  auto check = std::make_shared<Check>();
  try {
    std::thread(UpdateCheckThread,
                std::make_unique<CheckArgument>(CheckArgument{check, game, running}))
        .detach();
  } catch (const std::system_error&) {
    Log("[update] no update: the check could not start");
    return false;
  }

  std::unique_lock hold(check->lock);
  // A steady clock keeps the deadline fixed when the system time changes. The predicate covers an
  // answer that came before the wait began, and spurious wake-ups.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
  if (!check->answered.wait_until(hold, deadline, [&] { return check->done; })) {
    Log("[update] no update: GitHub did not answer within %lld s", kWaitSeconds);
    // The thread is not stopped. It keeps the Check alive through its own pointer and writes a
    // late answer that nobody reads.
    return false;
  }
  if (!check->found) {
    Log("[update] no update: %s", check->error.c_str());
    return false;
  }
  // Copied while the lock is held, which is then released so that it is not kept during the dialog
  // and the download.
  const Release release = check->release;
  hold.unlock();

  Log("[update] %s is available (this is %s): %s", release.version.c_str(), running.c_str(),
      release.html_url.c_str());
  int answer;
  if (const auto test_answer = platform::GetEnv("PS2HOST_TEST_UPDATE")) {
    Log("[update] a test's answer: %s", test_answer->c_str());
    // The same numbers as the dialog's buttons; a text other than "update" or "page" means going
    // on without the update.
    answer = *test_answer == "update" ? 0 : *test_answer == "page" ? 1 : 2;
  } else {
    answer = AskPlayer(game, release, running);
  }
  if (answer == 1) {
    OpenReleasePage(release.html_url);
    return false;
  }
  if (answer == 2) {
    Log("[update] the player goes on with %s", running.c_str());
    return false;
  }
  std::string error;
  if (Update(install_folder, game, release, error)) {
    Log("[update] %s installed and started", release.version.c_str());
    return true;
  }
  Log("[update] the update failed: %s", error.c_str());
  // Clears what Update left behind when it returned early.
  RemoveStagingFolder(install_folder);
  // With a test's answer set, no dialog may wait for a player, so the failure is only logged.
  if (!platform::GetEnv("PS2HOST_TEST_UPDATE")) ReportFailure(game, release, error);
  return false;
}

}  // namespace gv2::updater
