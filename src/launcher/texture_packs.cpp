// Where the texture pack lies, and the worker that counts its pictures.
#include <cctype>
#include <filesystem>
#include <system_error>

#include "base/clock.h"
#include "base/path.h"
#include "base/settings.h"
#include "launcher/launcher.h"
#include "platform/file.h"

namespace gv2::launcher {
namespace {

using ps2host::Settings;

// Works out which folder holds the texture pack and counts its pictures on a worker thread.
// StartTexturePackScan resolves the folder, decides whether a new scan is due and starts the
// worker, which walks the tree without holding the launcher's mutex. The mutex guards the scan's
// shared fields: the worker takes it once at the end to publish the folder's existence, the count
// and the time together.
bool IsAbsoluteWindowsPath(const std::string& value) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  // "C:\x" and "C:/x" pass, while "C:x" does not, as it is relative to the drive's current folder.
  // The cast is needed because isalpha is undefined for negative char values.
  if (value.size() >= 3 && std::isalpha(static_cast<unsigned char>(value[0])) && value[1] == ':' &&
      separator(value[2])) {
    return true;
  }
  // Two leading separators mark a network or device path such as \\server\share.
  if (value.size() >= 3 && separator(value[0]) && separator(value[1])) return true;
  return ps2host::IsAbsolutePath(value);  // on Windows also \??\C:\x.iso
}

i64 NowNs() { return static_cast<i64>(ps2host::MonotonicNanoseconds()); }

struct TexturePackScanJob {
  LattorinLauncher* launcher;
  std::string folder;
};

void TexturePackScanWorker(TexturePackScanJob job) {
  LattorinLauncher& self = *job.launcher;
  std::error_code error;
  const std::filesystem::path root = ps2host::ToPath(job.folder);
  const bool exists = std::filesystem::is_directory(root, error) && !error;
  i32 count = 0;
  if (exists) {
    std::filesystem::recursive_directory_iterator it(
        root, std::filesystem::directory_options::skip_permission_denied, error);
    // Stepping with an error code keeps a failed step from throwing out of the thread, which would
    // end the program; the pictures counted so far are kept.
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      // Closing is polled at each entry so that the destructor's join does not wait for a large
      // tree, and the count stops at 100000.
      if (self.closing.load() || count >= 100000) break;
      // A separate error code, so that one unreadable entry is skipped without ending the walk.
      std::error_code status_error;
      if (!it->is_regular_file(status_error) || status_error) continue;
      std::string extension = ps2host::FromPath(it->path().extension());
      for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (extension == ".png" || extension == ".dds") ++count;
    }
  }
  std::lock_guard done(self.mutex);
  self.pack_folder_exists = exists;
  self.pack_file_count = count;
  self.pack_scan_end = NowNs();
  self.pack_scan_running = false;
}

}  // namespace

// A device's own name (NUL, CON) stands for the device in whatever folder, and is kept as given.
std::string ResolveBelow(const std::string& folder, const std::string& value) {
  if (IsAbsoluteWindowsPath(value) || platform::NamesADevice(value)) return value;
  // The path is tidied as text alone, without touching the disk: "../c" below "a/b" gives "a/c".
  return ps2host::FromPath((ps2host::ToPath(folder) / ps2host::ToPath(value)).lexically_normal());
}

// The two bases differ: a relative setting is taken from the install folder, the default from the
// data folder.
std::string TexturePackFolder(const LauncherConfig& config) {
  const std::string value = Settings::Get("texture_pack_dir", "");
  if (!value.empty()) return ResolveBelow(config.install_dir, value);
  return ResolveBelow(config.data_dir, "texture pack");
}

void LattorinLauncher::StartTexturePackScan(bool force) {
  const std::string folder = TexturePackFolder(*config);
  const i64 now = NowNs();
  std::lock_guard lock(mutex);
  if (pack_scan_running) return;
  // The same folder is left alone for 5 seconds after its last scan ended, so 3 seconds is too
  // soon and 6 is not. A changed folder is scanned at once; force skips this wait but not the
  // running test above.
  if (!force && folder == pack_scan_folder && now - pack_scan_end < 5'000'000'000) return;
  pack_scan_running = true;
  pack_scan_folder = folder;
  // Joining with the mutex held cannot deadlock: pack_scan_running was seen false under it, so the
  // old worker has already finished its locked block.
  if (pack_scan_thread.joinable()) pack_scan_thread.join();
  try {
    pack_scan_thread = std::thread(TexturePackScanWorker, TexturePackScanJob{this, folder});
  } catch (const std::system_error&) {
    pack_scan_running = false;  // The next frame may try again.
  }
}

}  // namespace gv2::launcher
