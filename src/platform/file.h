// Open files, with UTF-8 paths and 64-bit offsets. Directories are std::filesystem's business (see
// base/files.h). Any thread; several may read one file at once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class OpenMode {
  kRead,
  kUpdate,     // Read and write a file that exists.
  kOverwrite,  // Create the file or empty it.
  kCreateNew,  // Fail if it exists.
};

inline constexpr const char* kNotAFile = "not a regular file (a pipe or a device)";

class File {
 public:
  // Returns null, and the system's reason in `error`, on failure. Only a regular file opens; a
  // directory, a pipe or a device (a disc drive as well) is refused at once, with kNotAFile as the
  // reason for all but a directory.
  static std::unique_ptr<File> Open(const std::string& path, OpenMode mode, std::string& error);
  ~File();

  File(const File&) = delete;
  File& operator=(const File&) = delete;

  std::optional<std::uint64_t> Size() const;

  // Returns the number of bytes read, which is short only at the end of the file.
  std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) const;
  [[nodiscard]] bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);

  // Returns once what was written is on the medium.
  [[nodiscard]] bool Sync();

 private:
  explicit File(std::intptr_t handle) : handle_(handle) {}

  std::intptr_t handle_;
};

// Where another program holds a file open for a moment (a virus scanner, the search indexer or a
// sync client may), the two changes below wait for it a little, at most a fifth of a second, before
// the refusal stands.

// Renames `from` to `to` in one step, replacing a file of that name, and makes the change durable.
[[nodiscard]] bool RenameOver(const std::string& from, const std::string& to);

// Removes a file and makes the removal durable, so that it reaches the medium before any later
// change of the same directory does. False, with the system's reason, when the file stays: so too
// where another program holds it open sharing its deletion, and it goes only once that one lets go.
[[nodiscard]] bool RemoveFileDurably(const std::string& path);

// The room on the file system that holds a directory: the bytes that this process may still write
// there, its quota and the system's own reserve left out, and the unit in which the file system
// gives room to files (its cluster, or its fragment), of which each file takes whole ones.
struct DiskRoom {
  std::uint64_t bytes = 0;
  std::uint64_t unit = 0;
};

// Nothing when the system will not say. That is the directory's own file system, also where the
// directory is a mount point or leads to another volume.
std::optional<DiskRoom> RoomInDirectory(const std::string& directory);

// Nothing when the file or directory is not there or the system will not say.
std::optional<std::time_t> LastWriteTime(const std::string& path);

// True for a directory, but not for a symbolic link or junction that leads to one.
bool IsUnlinkedDirectory(const std::string& path);

// What a path leads to, its links followed.
enum class PathKind {
  kMissing,    // nothing, a link that leads nowhere, or a folder on the way that is not there
  kUnknown,    // the system will not say, as for a folder on the way that may not be entered
  kDirectory,  // a folder
  kFile,       // a regular file
  kOther,      // a pipe, a device or a link that leads round in a loop
};
PathKind KindOfPath(const std::string& path);

// Whether the path names a device by its own name rather than a file: on Windows, one in the
// device namespace (\\.\C:, \\.\PhysicalDrive0, \\.\pipe\x, \\?\C:) or a reserved name such
// as CON or NUL, which stands for the device in any folder. Such a path is never opened as a file.
// Elsewhere a device is a file of its own kind, which KindOfPath tells.
bool NamesADevice(const std::string& path);

// CON, nul.iso, COM1 and the like: a file name that Windows takes for its device in every folder,
// whatever follows its first dot or colon, blanks around it left out. The same on every system.
bool IsReservedDeviceName(std::string_view name);

// std::fopen for a UTF-8 path.
std::FILE* OpenStream(const std::string& path, const char* mode);

// Why the calling thread's latest call above failed.
std::string LastFileError();

}  // namespace platform
