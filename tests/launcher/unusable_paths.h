// Paths that name something, but nothing the disc check can read: a named pipe, a link to itself,
// an image in a folder that may not be entered, a device and, where the system lets the test make
// one, a disc drive (a block device), with the reason that each one's reader gives.
// Permissions bind root only while its file system user is another: `AsAnotherUser` makes it so
// for the calling thread and the threads that it starts meanwhile.
#pragma once

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file.h"
#include "support/files/scratch.h"

namespace gv2::launcher {

struct UnusablePath {
  std::string path, reason;
};

class UnusablePaths {
 public:
  explicit UnusablePaths(const test::ScratchDirectory& scratch)
      : pipe{scratch / "pipe.iso", platform::kNotAFile},
        self_link{scratch / "self.iso", "Too many levels of symbolic links"},
        locked{scratch.Write("locked/game.iso", "an image"), "Permission denied"},
        device{"/dev/zero", platform::kNotAFile},
        drive{scratch.BlockDevice("drive.iso"), platform::kNotAFile},
        locked_folder_(scratch / "locked") {
    if (mkfifo(pipe.path.c_str(), 0644) != 0) throw std::runtime_error("no named pipe");
    std::filesystem::create_symlink("self.iso", self_link.path);
    std::filesystem::permissions(locked_folder_, std::filesystem::perms::none);
    // Only the locked folder keeps the other user out.
    std::filesystem::permissions(
        scratch.path(), std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
        std::filesystem::perm_options::add);
  }
  // The folder opens again, so that it can be removed.
  ~UnusablePaths() {
    std::error_code error;
    std::filesystem::permissions(locked_folder_, std::filesystem::perms::owner_all, error);
  }
  UnusablePaths(const UnusablePaths&) = delete;
  UnusablePaths& operator=(const UnusablePaths&) = delete;

  UnusablePath pipe, self_link, locked, device;
  UnusablePath drive;  // an empty path where none could be made

  std::vector<UnusablePath> All() const {
    std::vector<UnusablePath> all = {pipe, self_link, locked, device};
    if (!drive.path.empty()) all.push_back(drive);
    return all;
  }

 private:
  std::string locked_folder_;
};

class AsAnotherUser {
 public:
  AsAnotherUser() {
    if (geteuid() == 0) setfsuid(kNobody);
  }
  ~AsAnotherUser() {
    if (geteuid() == 0) setfsuid(0);
  }
  AsAnotherUser(const AsAnotherUser&) = delete;
  AsAnotherUser& operator=(const AsAnotherUser&) = delete;

 private:
  static constexpr uid_t kNobody = 65534;
};

}  // namespace gv2::launcher
