#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "platform/posix/posix.h"

namespace platform {
namespace {

bool IsSameFile(int descriptor, const std::string& path) {
  struct stat held, named;
  return fstat(descriptor, &held) == 0 && stat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

// flock, not fcntl: its lock belongs to the open file, so that two opens in one process exclude
// each other as two processes do. The descriptor is not passed on to child processes, which would
// otherwise hold the lock after this one has ended. A holder removes the file before it lets go,
// so a lock taken on a file that its path no longer names excludes no one, and is taken again on
// the file that is there now.
std::unique_ptr<FileLock> FileLock::TryTake(const std::string& path, std::string& error) {
  constexpr int kTries = 100;  // each one that fails is another's lock let go in the meantime
  for (int tries = 0; tries < kTries; ++tries) {
    const int descriptor =
        Uninterrupted([&] { return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666); });
    if (descriptor < 0) {
      error = ErrorText();
      return nullptr;
    }
    std::unique_ptr<FileLock> lock(new FileLock(descriptor, path));
    if (Uninterrupted([&] { return flock(descriptor, LOCK_EX | LOCK_NB); }) != 0) {
      error = errno == EWOULDBLOCK ? kLockHeld : ErrorText();
      lock->path_.clear();
      return nullptr;
    }
    if (IsSameFile(descriptor, path)) return lock;
    lock->path_.clear();
  }
  error = kLockHeld;
  return nullptr;
}

FileLock::~FileLock() {
  if (!path_.empty()) unlink(path_.c_str());
  close(static_cast<int>(handle_));
}

}  // namespace platform
