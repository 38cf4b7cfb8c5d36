#include "platform/file_lock.h"

#include "platform/win32/win32.h"

namespace platform {

// The lock is on the file's first byte and belongs to this handle, which no child inherits. Every
// open of the file asks for it to be removed at its close, so the system removes it when the last
// open of it closes, even in a process that was killed, and all who open it meanwhile share it.
std::unique_ptr<FileLock> FileLock::TryTake(const std::string& path, std::string& error) {
  const HANDLE handle =
      CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = ErrorText();
    return nullptr;
  }
  std::unique_ptr<FileLock> lock(new FileLock(reinterpret_cast<std::intptr_t>(handle), path));
  OVERLAPPED start{};
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start)) {
    const DWORD code = GetLastError();
    error = code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING ? kLockHeld : ErrorText(code);
    return nullptr;
  }
  return lock;
}

FileLock::~FileLock() { CloseHandle(reinterpret_cast<HANDLE>(handle_)); }

}  // namespace platform
