#include <atomic>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/path.h"
#include "launcher/launcher.h"
#include "platform/file.h"
#include "runtime/services/disc/boot_check.h"
#include "runtime/services/disc/disc_image.h"
#include "runtime/services/disc/iso9660.h"
#include "runtime/services/disc/start_needs.h"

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

namespace {

using DiscOpener = decltype(LauncherHooks::open_disc_image);

// VerifyDiscImageText, with the image opened by `open_image` unless that is empty.
DiscCheckResult VerifyDiscImage(const std::string& path, const std::string& expected_boot_file,
                                const std::string& expected_digest, const std::atomic<bool>* stop,
                                const DiscOpener& open_image) {
  DiscCheckResult result;
  result.path = path;
  if (path.empty()) return result;

  // Only nothing at the path, or a folder, is no file. What else cannot be used (a pipe, a device,
  // a link that leads round in a loop, a folder that may not be entered) is the reader's to refuse,
  // with its reason: the same one that a start without the launcher gives.
  const platform::PathKind kind = platform::KindOfPath(path);
  if (kind == platform::PathKind::kMissing || kind == platform::PathKind::kDirectory) {
    return Fail(std::move(result), NoFile, "There's no file at that path.");
  }
  std::error_code error;
  const std::uintmax_t size = kind == platform::PathKind::kFile
                                  ? std::filesystem::file_size(ps2host::ToPath(path), error)
                                  : 0;
  if (kind == platform::PathKind::kFile && !error) {
    result.size = size;
    result.has_size = true;
  }

  ps2host::DiscImage image;
  image.StopReadsWhen(stop);
  const auto open = [&](std::string* reason) {
    return open_image ? open_image(image, path, reason) : image.Open(path, reason);
  };
  // The reader's reason, such as a CHD whose hunk map goes round in a loop, follows as a sentence
  // of its own: the player sees what is wrong with the file.
  if (std::string reason; !open(&reason)) {
    std::string message = "This file isn't a disc image the launcher can read.";
    if (!reason.empty()) {
      reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
      message += " " + reason + ".";
    }
    return Fail(std::move(result), Unreadable, std::move(message));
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
  const std::string shown = ps2host::BootFileLabel(boot_path);
  result.region = RegionOfBootFile(boot_file);

  if (!expected_boot_file.empty() && Upper(expected_boot_file) != Upper(boot_file)) {
    return Fail(
        std::move(result), WrongDisc,
        "This is another game's disc (" + shown + "). The port needs " + expected_boot_file + ".");
  }
  // Found in any case, though only read for the digest: the game cannot start without it.
  ps2host::IsoFile executable;
  switch (ps2host::FindDiscFileOrFault(image, boot_path, executable, &damage)) {
    case ps2host::DiscFileFault::kNone: break;
    case ps2host::DiscFileFault::kDamaged:
      return Fail(std::move(result), Unreadable, Damaged(damage));
    case ps2host::DiscFileFault::kNoFileSystem:
    case ps2host::DiscFileFault::kMissing:
      return Fail(std::move(result), WrongDisc,
                  "This disc names " + shown + " in SYSTEM.CNF, but the file is missing.");
  }
  if (damage = ps2host::FindFileSystemDamage(image); !damage.empty()) {
    return Fail(std::move(result), Unreadable, Damaged(damage));
  }
  if (!expected_digest.empty()) {
    result.digest = ps2host::Sha256OfDiscFile(image, executable);
    if (result.digest.empty()) {
      return Fail(std::move(result), Unreadable, Damaged(shown + " cannot be read"));
    }
    if (Upper(result.digest) != Upper(expected_digest)) {
      std::string message =
          "This " + shown +
          " image's checksum doesn't match (bad dump or unsupported revision; got " +
          result.digest.substr(0, 12) + "...).";
      return Fail(std::move(result), ChecksumMismatch, std::move(message));
    }
  }
  if (const std::string lacking = ps2host::FindStartProblem(image, !expected_digest.empty());
      !lacking.empty()) {
    return Fail(std::move(result), Unreadable,
                "This disc image is damaged or incomplete: " + lacking + ".");
  }
  result.state = Verified;
  result.message =
      "Verified: " + boot_file + (result.region.empty() ? "." : " (" + result.region + ").");
  return result;
}

}  // namespace

DiscCheckResult VerifyDiscImageText(const std::string& path, const std::string& expected_boot_file,
                                    const std::string& expected_digest,
                                    const std::atomic<bool>* stop) {
  return VerifyDiscImage(path, expected_boot_file, expected_digest, stop, nullptr);
}

namespace {

// On the UI thread: the worker gets copies of the stand-ins, which the UI thread may change later.
DiscVerifier VerifierInUse() {
  const LauncherHooks& hooks = GetLauncherHooks();
  if (hooks.verify_disc) return hooks.verify_disc;
  if (!hooks.open_disc_image) return VerifyDiscImageText;
  return [open = hooks.open_disc_image](const std::string& path, const std::string& boot_file,
                                        const std::string& digest, const std::atomic<bool>* stop) {
    return VerifyDiscImage(path, boot_file, digest, stop, open);
  };
}

// Hands a worker's result over. After this the worker touches nothing shared but its record.
void HandOverDiscResult(DiscCheckHandOver& hand_over, DiscCheckResult result) {
  std::lock_guard lock(hand_over.mutex);
  hand_over.result = std::move(result);
  hand_over.ready = true;
  hand_over.ended = true;
}

struct DiscCheckJob {
  std::shared_ptr<DiscCheckHandOver> hand_over;
  std::string path, boot_file, digest;
  DiscVerifier verify;
};

void DiscCheckWorker(DiscCheckJob job) {
  HandOverDiscResult(*job.hand_over,
                     job.verify(job.path, job.boot_file, job.digest, &job.hand_over->dropped));
}

bool IsDiscExtension(const std::filesystem::path& file) {
  const std::string name = ps2host::FromPath(file.filename());
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  std::string extension = name.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".iso" || extension == ".chd" || extension == ".bin" || extension == ".cue";
}

struct DiscSearchJob {
  std::shared_ptr<DiscCheckHandOver> hand_over;
  std::vector<std::string> folders;
  std::string boot_file, digest;
  DiscVerifier verify;
};

// The first image of the folders, in their order and as each lists its files, that checks out;
// else the result of no image chosen. A link to a file is taken as that file, under the link's
// name; folders, and links to anything else, are passed over. A request that has been dropped
// stops at its next read, and before the next file.
void DiscSearchWorker(DiscSearchJob job) {
  const std::atomic<bool>& dropped = job.hand_over->dropped;
  for (const std::string& folder : job.folders) {
    if (folder.empty()) continue;
    std::error_code error;
    std::filesystem::directory_iterator it(ps2host::ToPath(folder), error);
    for (; !error && !dropped && it != std::filesystem::directory_iterator(); it.increment(error)) {
      const std::string path = ps2host::FromPath(it->path());
      if (!IsDiscExtension(it->path()) || platform::KindOfPath(path) != platform::PathKind::kFile) {
        continue;
      }
      DiscCheckResult result = job.verify(path, job.boot_file, job.digest, &dropped);
      if (result.state == Verified) {
        HandOverDiscResult(*job.hand_over, std::move(result));
        return;
      }
    }
  }
  HandOverDiscResult(*job.hand_over, DiscCheckResult{});
}

}  // namespace

LauncherHooks& GetLauncherHooks() {
  static LauncherHooks hooks;
  return hooks;
}

// A worker that has handed its result over is joined: that waits only for its last steps. One that
// is still checking is told to stop, and left to end alone at its next read, with its own record,
// so that neither the next check nor the launcher's end waits for a read that may never return;
// its result is never read.
void LattorinLauncher::LetGoOfDiscWorker() {
  if (!pending_disc) return;
  pending_disc->dropped = true;
  if (!disc_thread.joinable()) return;
  bool ended = false;
  {
    std::lock_guard lock(pending_disc->mutex);
    ended = pending_disc->ended;
  }
  if (ended) {
    disc_thread.join();
  } else {
    disc_thread.detach();
  }
}

std::shared_ptr<DiscCheckHandOver> LattorinLauncher::BeginDiscRequest(const std::string& path,
                                                                      bool from_player) {
  LetGoOfDiscWorker();
  auto hand_over = std::make_shared<DiscCheckHandOver>();
  hand_over->request = ++disc_request;
  hand_over->path = path;
  hand_over->from_player = from_player;
  pending_disc = hand_over;  // What the previous request stored and was not taken is dropped.
  disc.path = path;
  disc.state = Checking;
  disc.message = "Checking disc image...";
  return hand_over;
}

void LattorinLauncher::StartDiscCheck(const std::string& path, bool from_player) {
  // The same image is being checked still: that check goes on, now for the player too, rather than
  // a second one beside it that a hanging read would hold as well.
  if (!path.empty() && pending_disc && disc_thread.joinable() && disc.state == Checking) {
    std::lock_guard lock(pending_disc->mutex);
    if (pending_disc->path == path && !pending_disc->ended) {
      pending_disc->from_player = pending_disc->from_player || from_player;
      return;
    }
  }
  const std::shared_ptr<DiscCheckHandOver> hand_over = BeginDiscRequest(path, from_player);
  if (path.empty()) {
    disc.state = None;
    disc.message = kChooseDiscMessage;
    return;
  }
  try {
    disc_thread = std::thread(DiscCheckWorker, DiscCheckJob{hand_over, path, config->boot_file,
                                                            config->boot_sha256, VerifierInUse()});
  } catch (const std::system_error&) {
    // Without a worker the check cannot end by itself: say so instead of checking for ever.
    disc.state = Unreadable;
    disc.message = "The disc image could not be checked. Try CHECK again.";
  }
}

void LattorinLauncher::StartDiscSearch() {
  std::error_code error;
  const std::string working = ps2host::FromPath(std::filesystem::current_path(error));
  const std::shared_ptr<DiscCheckHandOver> hand_over = BeginDiscRequest("", false);
  try {
    disc_thread = std::thread(DiscSearchWorker,
                              DiscSearchJob{hand_over,
                                            {config->data_dir, config->install_dir, working},
                                            config->boot_file,
                                            config->boot_sha256,
                                            VerifierInUse()});
  } catch (const std::system_error&) {
    disc.state = None;
    disc.message = kChooseDiscMessage;
    main_focus = 1;
  }
}

}  // namespace gv2::launcher
