#include <filesystem>
#include <system_error>
#include <vector>

#include "base/path.h"
#include "base/sha256.h"
#include "launcher/launcher.h"
#include "runtime/services/disc/boot_check.h"
#include "runtime/services/disc/disc_image.h"
#include "runtime/services/disc/iso9660.h"

namespace gv2::launcher {
namespace {

std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

// `damage` says what of the image failed, such as "the root directory does not lie inside the
// image".
std::string Damaged(const std::string& damage) {
  return "This disc image is damaged or incomplete: " + damage + ".";
}

DiscCheckResult Fail(DiscCheckResult result, DiscState state, std::string message) {
  result.state = state;
  result.message = std::move(message);
  return result;
}

}  // namespace

std::string RegionOfBootFile(const std::string& boot_file) {
  if (boot_file.size() < 4) return {};
  const std::string prefix = Upper(boot_file.substr(0, 4));
  if (prefix == "SLUS" || prefix == "SCUS") return "NTSC-U";
  if (prefix == "SLES" || prefix == "SCES") return "PAL";
  if (prefix == "SLPS" || prefix == "SLPM" || prefix == "SCPS") return "NTSC-J";
  return {};
}

DiscCheckResult VerifyDiscImageText(const std::string& path, const std::string& expected_boot_file,
                                    const std::string& expected_digest) {
  DiscCheckResult result;
  result.path = path;
  if (path.empty()) return result;

  std::error_code error;
  const std::filesystem::path file = ps2host::ToPath(path);
  if (!std::filesystem::is_regular_file(file, error) || error) {
    return Fail(std::move(result), NoFile, "There's no file at that path.");
  }
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (!error) {
    result.size = size;
    result.has_size = true;
  }

  ps2host::DiscImage image;
  if (!image.Open(path)) {
    return Fail(std::move(result), Unreadable,
                "This file isn't a disc image the launcher can read.");
  }
  ps2host::DiscFileFault fault = ps2host::DiscFileFault::kNone;
  std::string damage;
  const std::string boot_path = ps2host::ParseSystemCnf(image, &fault, &damage);
  if (fault == ps2host::DiscFileFault::kDamaged) {
    return Fail(std::move(result), Unreadable, Damaged(damage));
  }
  if (boot_path.empty()) {
    return Fail(std::move(result), WrongDisc,
                "This isn't a PlayStation 2 game disc (no SYSTEM.CNF BOOT2 line).");
  }
  std::string boot_file = boot_path.substr(0, boot_path.find(';'));
  boot_file.erase(0, boot_file.find_first_not_of("\\/") == std::string::npos
                         ? boot_file.size()
                         : boot_file.find_first_not_of("\\/"));
  result.boot_file = boot_file;
  result.region = RegionOfBootFile(boot_file);

  if (!expected_boot_file.empty() && Upper(expected_boot_file) != Upper(boot_file)) {
    return Fail(std::move(result), WrongDisc,
                "This is another game's disc (" + boot_file + "). The port needs " +
                    expected_boot_file + ".");
  }
  std::vector<u8> bytes;  // Read whole in any case: the game cannot start from less.
  switch (ps2host::ReadDiscFileOrFault(image, boot_path, bytes, &damage)) {
    case ps2host::DiscFileFault::kNone: break;
    case ps2host::DiscFileFault::kDamaged:
      return Fail(std::move(result), Unreadable, Damaged(damage));
    case ps2host::DiscFileFault::kNoFileSystem:
    case ps2host::DiscFileFault::kMissing:
      return Fail(std::move(result), WrongDisc,
                  "This disc names " + boot_file + " in SYSTEM.CNF, but the file is missing.");
  }
  if (damage = ps2host::FindFileSystemDamage(image); !damage.empty()) {
    return Fail(std::move(result), Unreadable, Damaged(damage));
  }
  if (!expected_digest.empty()) {
    result.digest = ps2host::Sha256HexDigest(bytes);
    if (Upper(result.digest) != Upper(expected_digest)) {
      std::string message =
          "This " + boot_file +
          " image's checksum doesn't match (bad dump or unsupported revision; got " +
          result.digest.substr(0, 12) + "...).";
      return Fail(std::move(result), ChecksumMismatch, std::move(message));
    }
  }
  result.state = Verified;
  result.message =
      "Verified: " + boot_file + (result.region.empty() ? "." : " (" + result.region + ").");
  return result;
}

namespace {

struct DiscCheckJob {
  LattorinLauncher* launcher;
  std::string path, boot_file, digest;
  u64 request;
  bool from_player;
};

void DiscCheckWorker(DiscCheckJob job) {
  DiscCheckResult result = VerifyDiscImageText(job.path, job.boot_file, job.digest);
  LattorinLauncher& self = *job.launcher;
  std::lock_guard lock(self.mutex);
  if (job.request != self.disc_request.load()) return;  // A newer check has started.
  self.pending_disc = std::move(result);
  self.pending_disc_from_player = job.from_player;
  self.pending_disc_ready = true;
}

}  // namespace

void LattorinLauncher::StartDiscCheck(const std::string& path, bool from_player) {
  if (disc_thread.joinable()) disc_thread.join();
  const u64 request = ++disc_request;
  {
    std::lock_guard lock(mutex);
    pending_disc_ready = false;
  }
  disc.path = path;
  disc.state = path.empty() ? None : Checking;
  disc.message = path.empty() ? kChooseDiscMessage : "Checking disc image...";
  if (path.empty()) return;

  try {
    disc_thread = std::thread(
        DiscCheckWorker,
        DiscCheckJob{this, path, config->boot_file, config->boot_sha256, request, from_player});
  } catch (const std::system_error&) {
    // Without a worker the check cannot end by itself: say so instead of checking for ever.
    disc.state = Unreadable;
    disc.message = "The disc image could not be checked. Try CHECK again.";
  }
}

}  // namespace gv2::launcher
