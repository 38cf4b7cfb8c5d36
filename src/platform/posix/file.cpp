/*
 * Implements file access on POSIX calls: whole reads and writes at given offsets, durable renames
 * and removals, and questions about paths. A File owns its descriptor from Open until its
 * destructor closes it. Reads and writes carry their own offset, so they neither use nor move a
 * shared file position. Changes to a directory are followed by a sync of that directory, because
 * syncing a file does not by itself make its name durable.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include "platform/posix/posix.h"

namespace platform {
namespace {

int OpenFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::kRead: return O_RDONLY;
    case OpenMode::kUpdate: return O_RDWR;
    case OpenMode::kOverwrite: return O_RDWR | O_CREAT | O_TRUNC;
    // O_EXCL makes the open fail if the path exists already, even as a dangling link.
    case OpenMode::kCreateNew: return O_RDWR | O_CREAT | O_EXCL;
  }
  return O_RDONLY;
}

void SyncDirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "a/b.txt" gives "a/", "/b.txt" gives "/", and a bare "b.txt" gives the current directory.
  const std::string name = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const UniqueDescriptor directory(open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory) fsync(directory.get());
}

}  // namespace

// Opened without blocking, so that a pipe in a file's place cannot hold the open until some writer
// comes, and refused unless it is a regular file. A disc drive is a device too: its size is not the
// file's, and nothing here reads one.
std::unique_ptr<File> File::Open(const std::string& path, OpenMode mode, std::string& error) {
  const int descriptor = Uninterrupted(
      [&] { return open(path.c_str(), OpenFlags(mode) | O_CLOEXEC | O_NONBLOCK, 0666); });
  if (descriptor < 0) {
    error = ErrorText();
    return nullptr;
  }
  // The File owns the descriptor from here, so each early return below closes it.
  std::unique_ptr<File> file(new File(descriptor));
  struct stat status;
  if (fstat(descriptor, &status) != 0) {
    error = ErrorText();
    return nullptr;
  }
  // A directory can be opened for reading without an error, so it has to be refused here.
  if (S_ISDIR(status.st_mode)) {
    error = ErrorText(EISDIR);
    return nullptr;
  }
  if (!S_ISREG(status.st_mode)) {
    error = kNotAFile;
    return nullptr;
  }
  // Non-blocking mode was wanted for the open alone.
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return file;
}

File::~File() { close(handle_); }

std::optional<std::uint64_t> File::Size() const {
  struct stat status;
  if (fstat(handle_, &status) != 0) return std::nullopt;
  return status.st_size;
}

// Repeats short reads until the span is full. A count below the span's size therefore means that
// the file ended; an error gives no value, even after some bytes were read.
std::optional<std::size_t> File::ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = Uninterrupted(
        [&] { return pread(handle_, &bytes[done], bytes.size() - done, offset + done); });
    if (count < 0) return std::nullopt;
    if (count == 0) break;
    done += count;
  }
  return done;
}

bool File::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t count =
        Uninterrupted([&] { return pwrite(handle_, bytes.data(), bytes.size(), offset); });
    // Zero counts as failure too, or a write that makes no progress would loop forever.
    if (count <= 0) return false;
    bytes = bytes.subspan(count);
    offset += count;
  }
  return true;
}

bool File::Sync() { return fsync(handle_) == 0; }

bool RenameOver(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return false;
  // The directory of the new name is the one synced.
  SyncDirectoryOf(to);
  return true;
}

bool RemoveFileDurably(const std::string& path) {
  if (unlink(path.c_str()) != 0) return false;
  SyncDirectoryOf(path);
  return true;
}

// The free blocks are counted in fragments, the unit in which files are given room; a system that
// leaves the fragment's size at 0 counts in blocks.
std::optional<DiskRoom> RoomInDirectory(const std::string& directory) {
  struct statvfs status;
  if (Uninterrupted(
          [&] { return statvfs(directory.empty() ? "." : directory.c_str(), &status); }) != 0) {
    return std::nullopt;
  }
  const std::uint64_t unit = status.f_frsize != 0 ? status.f_frsize : status.f_bsize;
  if (unit == 0) return std::nullopt;
  // f_bavail counts what an unprivileged user may fill, leaving out blocks reserved for root. With
  // 1,000 of them and a unit of 4,096, the room is 4,096,000 bytes.
  return DiskRoom{.bytes = std::uint64_t{status.f_bavail} * unit, .unit = unit};
}

std::optional<std::time_t> LastWriteTime(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return status.st_mtime;
}

bool IsUnlinkedDirectory(const std::string& path) {
  struct stat status;
  // lstat does not follow a link, so a symbolic link to a directory gives false.
  return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Follows links, so a link is judged by its target, and a dangling one is missing.
PathKind KindOfPath(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return PathKind::kDirectory;
    return S_ISREG(status.st_mode) ? PathKind::kFile : PathKind::kOther;
  }
  switch (errno) {
    case ENOENT:
    case ENOTDIR:
    // Nothing can exist under a name that is too long, so it is as good as missing.
    case ENAMETOOLONG: return PathKind::kMissing;
    // A loop of links is something present at the path, though neither file nor directory.
    case ELOOP: return PathKind::kOther;
    // Failures such as a denied permission do not show whether anything is there.
    default: return PathKind::kUnknown;
  }
}

bool NamesADevice(const std::string&) { return false; }

std::FILE* OpenStream(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

std::string LastFileError() { return ErrorText(); }

}  // namespace platform
