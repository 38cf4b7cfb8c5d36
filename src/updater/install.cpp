/*
 * Turns one release into an InstallResult by passing a row of gates, each of which returns early
 * with a message. The first gates touch nothing on disk. Once the staging folder exists, failures
 * leave through `fail`, which removes it again. Progress stages 1 to 5 follow the same path:
 * downloading, verifying, unpacking, installing, restarting. The cancel flag is consulted only
 * while the package and its checksum list are fetched; from unpacking on, the run goes to its end.
 */
#include "updater/install.h"

#include "base/log.h"
#include "base/text.h"
#include "updater/download.h"
#include "updater/leftovers.h"
#include "updater/package.h"
#include "updater/text.h"

namespace gv2::updater {
namespace {

// An empty callback is allowed; calling an empty std::function would throw.
void ReportProgress(const ProgressCallback& progress, i32 stage, u64 done, u64 total,
                    const std::string& text) {
  if (progress) progress(Progress{stage, done, total, text});
}

// A total of 0 stands for an unknown size, so only the amount done is shown. A megabyte is
// 1,000,000 bytes here: 1,500,000 of 3,000,000 bytes reads "1.5 / 3.0 MB".
std::string DownloadText(const std::string& version, u64 done, u64 total) {
  char text[128];
  if (total) {
    // snprintf cuts the text at 127 characters, so an overlong version shortens the message and
    // cannot overrun the buffer.
    std::snprintf(text, sizeof(text), "Downloading v%s... %.1f / %.1f MB", version.c_str(),
                  static_cast<double>(done) / 1e6, static_cast<double>(total) / 1e6);
  } else {
    std::snprintf(text, sizeof(text), "Downloading v%s... %.1f MB", version.c_str(),
                  static_cast<double>(done) / 1e6);
  }
  return text;
}

}  // namespace

InstallResult DownloadAndInstall(const Config& config, const ReleaseInfo& release,
                                 const std::atomic<bool>& cancel,
                                 const ProgressCallback& progress) {
  namespace fs = std::filesystem;
  using ps2host::Format;
  InstallResult result;
  const std::string& version = release.version;
  if (release.asset_name.empty() || release.asset_download_url.empty()) {
    result.message = "This release does not include a package for your platform.";
    return result;
  }
  if (ManagedByOutsideLauncher()) {
    result.message = "Pelorin keeps this up to date.";
    return result;
  }
  // With an empty folder the staging path below would be relative to whatever the current
  // directory is.
  if (config.install_dir.empty()) {
    result.message = "Install folder is unknown.";
    return result;
  }
  // The version and the asset name become a file name and reach tar's command line.
  if (!IsSafeVersion(version) ||
      release.asset_name != config.package_name + "-" + version + "-windows-x64.zip") {
    // The asset must carry exactly the name built from the configuration: package "app" at version
    // 1.2.0 passes only as "app-1.2.0-windows-x64.zip".
    result.message = "This release's name is not safe to use.";
    return result;
  }

  HttpsCall call;
  call.user_agent = MakeUserAgent(config);
  // The flag is borrowed, so it has to outlive the whole call.
  call.cancel = &cancel;
  call.token = AccessToken();
  call.service = config.service;
  call.voice = Voice::kLauncher;
  // The API address is used only when there is a token to send with it; without either one, the
  // public download address serves. `api` stays false in both cases, because the answer wanted is
  // the file and not JSON.
  call.url = !call.token.empty() && !release.asset_api_url.empty() ? release.asset_api_url
                                                                   : release.asset_download_url;
  call.timeout_ms = kPackageTimeoutMs;

  const fs::path install = PathFromUtf8(config.install_dir);
  const fs::path staging = install / kStagingFolder;
  std::string error;
  if (!MakeStagingFolder(install, error)) {
    result.message = "Could not create update folder (" + error + ").";
    return result;
  }
  // Returns a copy of `result` as it stands, so `cancelled` has to be set before this is called,
  // not after.
  const auto fail = [&](std::string message) {
    RemoveStagingFolder(install);
    result.message = std::move(message);
    return result;
  };

  ReportProgress(progress, 1, 0, release.size, "Downloading v" + version + "...");
  const fs::path file = staging / PathFromUtf8(release.asset_name);
  const CheckedPackage checked = FetchCheckedPackage({
      .call = call,
      .file = file,
      .release_size = release.size,
      .digest = {release.asset_name, release.sha256, release.sums_download_url,
                 release.sums_api_url},
      .after_chunk =
          [&](const Download& so_far) {
            ReportProgress(progress, 1, so_far.written, so_far.expected_total,
                           DownloadText(version, so_far.written, so_far.expected_total));
            // Turns false as soon as the flag is set, which makes a cancel take effect between two
            // chunks.
            return !cancel.load();
          },
      .before_list =
          [&](const Download& whole) {
            ReportProgress(progress, 2, whole.written, whole.expected_total,
                           "Verifying SHA-256 checksum...");
          },
      .stopped = [&] { return cancel.load(); },
  });
  const Download& download = checked.download;
  // Every case but kNone returns, so nothing below runs on a package that failed a check. A new
  // fault needs its own returning case here, or it would fall through to unpacking.
  switch (checked.fault) {
    case CheckedPackage::kNone: break;
    case CheckedPackage::kNotWritten: return fail("Could not write download file.");
    case CheckedPackage::kStopped:
      result.cancelled = true;
      return fail("Update download cancelled.");
    case CheckedPackage::kWriteFailed: return fail("Disk write failed while downloading.");
    case CheckedPackage::kStalled:
      return fail(
          "The download stalled: less than 1 KiB a second for 30 seconds. Try again later.");
    case CheckedPackage::kTooLarge:
      // A release that states no size (0) is held to kPackageLimit, and the message then names
      // that limit instead.
      return fail(
          Format("The download is larger than the release's %llu bytes.",
                 static_cast<unsigned long long>(release.size ? release.size : kPackageLimit)));
    case CheckedPackage::kNotFetched:
      return fail(checked.error.empty() ? "Download failed." : checked.error);
    case CheckedPackage::kWrongSize:
      return fail(Format("Downloaded size mismatch (%llu of %llu bytes).",
                         static_cast<unsigned long long>(download.written),
                         static_cast<unsigned long long>(release.size)));
    case CheckedPackage::kListStopped: result.cancelled = true; return fail("Update cancelled.");
    case CheckedPackage::kListUnreadable:
      return fail("Could not fetch the release's SHA-256 checksums.");
    case CheckedPackage::kNonePublished:
      return fail("This release publishes no SHA-256 checksum for its package.");
    case CheckedPackage::kWrongDigest:
      return fail("SHA-256 checksum mismatch. The download may be corrupted.");
  }
  ps2host::Log("[update] verified %s (%llu bytes, sha256=%s, matched)", release.asset_name.c_str(),
               static_cast<unsigned long long>(download.written), download.sha256.c_str());

  ReportProgress(progress, 3, download.written, download.expected_total,
                 "Unpacking v" + version + "...");
  const std::string executable = ExecutableFileName(config.executable_name);
  const UnpackResult unpacked = UnpackPackage(staging, file, executable, config.service.tar_program,
                                              Voice::kLauncher, UnpackedSizeLimit());
  if (!unpacked.ok) return fail(unpacked.error);

  ReportProgress(progress, 4, download.written, download.expected_total,
                 "Installing v" + version + "...");
  std::string install_error;
  // A failed install has already rolled itself back, so `fail` only has staging left to remove.
  // The error text may also name files that could not be restored, which is why it is passed on
  // whole.
  if (!InstallStagedFiles(unpacked.root, install, install_error, Voice::kLauncher)) {
    return fail(install_error.empty() ? "Could not install update." : install_error);
  }
  // The new files were copied out of staging, so it can go now, before the new program starts in
  // this folder.
  RemoveStagingFolder(install);
  ReportProgress(progress, 5, download.written, download.expected_total,
                 "Restarting Quorrel v" + version + "...");
  // Set before the restart is tried: if the program does not start, the update still counts as
  // installed and the message asks the player to launch it.
  result.installed = true;
  if (StartProgram(install / PathFromUtf8(executable), install, error)) {
    result.restarted = true;
  } else {
    result.message =
        "Installed v" + version + ", but could not restart automatically. Launch it again.";
  }
  return result;
}

}  // namespace gv2::updater
