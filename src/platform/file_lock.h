// A lock that one open of a file holds at a time, whether the others are in this process or in
// another. The system lets it go when the process ends, however it ends, so a lock that a killed
// or crashed run took never stands in the way of the next. Any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

inline constexpr const char* kLockHeld = "another open of it holds the lock";

class FileLock {
 public:
  // Creates the file where it is not there, and never waits: returns null, with kLockHeld as the
  // reason in `error` where another holds the lock, or the system's reason on another failure.
  static std::unique_ptr<FileLock> TryTake(const std::string& path, std::string& error);
  // Lets the lock go and removes the file, unless another is taking the lock in it at the time. A
  // process that ends while it holds a lock may leave the file, which blocks no one.
  ~FileLock();

  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  FileLock(std::intptr_t handle, std::string path) : handle_(handle), path_(std::move(path)) {}

  std::intptr_t handle_;
  std::string path_;
};

}  // namespace platform
