#include "platform/file.h"

#include <algorithm>
#include <bit>
#include <filesystem>

#include "platform/win32/win32.h"

namespace platform {
namespace {

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

DWORD Disposition(OpenMode mode) {
  switch (mode) {
    case OpenMode::kOverwrite: return CREATE_ALWAYS;
    case OpenMode::kCreateNew: return CREATE_NEW;
    default: return OPEN_EXISTING;
  }
}

OVERLAPPED Position(std::uint64_t offset) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return position;
}

DWORD ChunkSize(std::size_t remaining) { return std::min<std::size_t>(remaining, 1 << 30); }

// A virus scanner, the search indexer or a sync client may hold a fresh file for a moment without
// sharing its deletion, and the system then refuses to rename or remove it: the change is tried
// again a few times before the refusal stands. The last refusal's code stays the thread's error.
template <typename Change>
bool RetryWhileHeld(const Change& change) {
  constexpr int kAttempts = 10;
  constexpr DWORD kPauseMs = 20;
  for (int attempt = 1;; ++attempt) {
    if (change()) return true;
    const DWORD code = GetLastError();
    const bool held = code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION;
    if (!held || attempt == kAttempts) {
      SetLastError(code);
      return false;
    }
    Sleep(kPauseMs);
  }
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool SameLetters(std::string_view text, std::string_view upper) {
  return std::ranges::equal(text, upper, [](char a, char b) {
    return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
  });
}

// \\.\ or \\?\, before a path in the system's own namespace, or that namespace's own name, \??\,
// which the system takes as the long form's prefix.
bool HasNamespacePrefix(std::string_view path) {
  if (path.starts_with("\\??\\")) return true;
  return path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) &&
         (path[2] == '.' || path[2] == '?') && IsSeparator(path[3]);
}

// A drive and a colon at the head of a path.
bool IsDriveName(std::string_view name) {
  return name.size() == 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// What the system says of a path that it did not find.
bool IsNotFound(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NETNAME_DELETED:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY: return true;
    default: return false;
  }
}

}  // namespace

bool NamesADevice(const std::string& path) {
  const std::string_view text = path;
  if (HasNamespacePrefix(text)) {
    // A device by its name alone (\\.\C:, \\.\CdRom0, \\?\Volume{...}), or a pipe or mailslot;
    // a path below one (\\?\C:\game.iso, \\?\UNC\server\share) names a file.
    const std::string_view rest = text.substr(4);
    const size_t separator = rest.find_first_of("\\/");
    const std::string_view first = rest.substr(0, separator);
    if (separator == std::string_view::npos || SameLetters(first, "PIPE") ||
        SameLetters(first, "MAILSLOT")) {
      return true;
    }
    // Below a drive or a share the long form takes every name as it stands.
    if (text[2] == '?' && (IsDriveName(first) || SameLetters(first, "UNC"))) return false;
  } else if (text.size() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1])) {
    return false;  // a share's names are its server's: CON stands for the device in local folders
  }
  const size_t last = text.find_last_of("\\/");
  std::string_view name = text.substr(last == std::string_view::npos ? 0 : last + 1);
  if (last == std::string_view::npos && name.size() > 2 && IsDriveName(name.substr(0, 2))) {
    name.remove_prefix(2);  // C:NUL
  }
  return IsReservedDeviceName(name);
}

// The attributes tell a file from a folder. A link is followed by opening what it leads to, and so
// is what has none to give, as a pipe or a device under Wine: opened without access, it is asked
// what it is.
PathKind KindOfPath(const std::string& path) {
  if (path.empty()) return PathKind::kMissing;
  if (NamesADevice(path)) return PathKind::kOther;
  const std::wstring wide = Widen(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::kDirectory : PathKind::kFile;
  }
  const UniqueHandle handle(
      CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (handle.get() == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (IsNotFound(code)) return PathKind::kMissing;
    return code == ERROR_CANT_RESOLVE_FILENAME ? PathKind::kOther : PathKind::kUnknown;
  }
  BY_HANDLE_FILE_INFORMATION record;
  if (GetFileType(handle.get()) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(handle.get(), &record)) {
    return PathKind::kOther;
  }
  return record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::kDirectory
                                                            : PathKind::kFile;
}

std::unique_ptr<File> File::Open(const std::string& path, OpenMode mode, std::string& error) {
  if (NamesADevice(path)) {  // which opening may wait for, or take from another program
    error = kNotAFile;
    return nullptr;
  }
  const DWORD access = mode == OpenMode::kRead ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  const HANDLE handle = CreateFileW(Widen(path).c_str(), access,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    Disposition(mode), FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = ErrorText();
    return nullptr;
  }
  std::unique_ptr<File> file(new File(reinterpret_cast<std::intptr_t>(handle)));
  // A pipe or a console is of another type. A disc drive or a volume may be of this one, but has
  // no size or record of a file to give.
  LARGE_INTEGER size;
  BY_HANDLE_FILE_INFORMATION record;
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size) ||
      !GetFileInformationByHandle(handle, &record)) {
    error = kNotAFile;
    return nullptr;
  }
  return file;
}

File::~File() { CloseHandle(Native(handle_)); }

std::optional<std::uint64_t> File::Size() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(Native(handle_), &size)) return std::nullopt;
  return size.QuadPart;
}

std::optional<std::size_t> File::ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    OVERLAPPED position = Position(offset + done);
    DWORD count = 0;
    if (!ReadFile(Native(handle_), &bytes[done], ChunkSize(bytes.size() - done), &count,
                  &position) &&
        GetLastError() != ERROR_HANDLE_EOF) {
      return std::nullopt;
    }
    if (count == 0) break;
    done += count;
  }
  return done;
}

bool File::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    OVERLAPPED position = Position(offset);
    DWORD count = 0;
    if (!WriteFile(Native(handle_), bytes.data(), ChunkSize(bytes.size()), &count, &position) ||
        count == 0) {
      return false;
    }
    bytes = bytes.subspan(count);
    offset += count;
  }
  return true;
}

bool File::Sync() { return FlushFileBuffers(Native(handle_)); }

bool RenameOver(const std::string& from, const std::string& to) {
  const std::wstring source = Widen(from);
  const std::wstring target = Widen(to);
  return RetryWhileHeld([&] {
    return MoveFileExW(source.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  });
}

// The directory's entries go to the medium when its own handle is flushed, as a rename's do with
// MOVEFILE_WRITE_THROUGH. A file that another program holds open sharing its deletion is only
// marked for deletion: its name stays, and the file with it where the system stops before that
// program lets go, so it is not removed until the directory no longer lists it.
bool RemoveFileDurably(const std::string& path) {
  const std::wstring wide = Widen(path);
  bool marked = false;
  const auto removed = [&] {
    if (!marked && DeleteFileW(wide.c_str()) == 0) return false;
    marked = true;
    WIN32_FIND_DATAW found;
    const HANDLE listed = FindFirstFileW(wide.c_str(), &found);
    if (listed == INVALID_HANDLE_VALUE) return true;
    FindClose(listed);
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
  };
  if (!RetryWhileHeld(removed)) return false;
  const std::filesystem::path parent = std::filesystem::path(wide).parent_path();
  const std::wstring folder = parent.empty() ? L"." : parent.wstring();
  const HANDLE directory = CreateFileW(folder.c_str(), GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (directory != INVALID_HANDLE_VALUE) {
    FlushFileBuffers(directory);
    CloseHandle(directory);
  }
  return true;
}

// The system is asked about the directory itself: the C++ library asks about its parent, which
// may lie on another volume, and takes a full disk for one whose room it does not know. With a
// separator at its end, a mount point stands for the volume mounted there. The room that a quota
// leaves comes from one call, and the volume's cluster from the other.
std::optional<DiskRoom> RoomInDirectory(const std::string& directory) {
  std::wstring folder = directory.empty() ? L"." : Widen(directory);
  if (!folder.ends_with(L'\\') && !folder.ends_with(L'/')) folder += L'\\';
  ULARGE_INTEGER available;
  DWORD sectors_per_cluster = 0, bytes_per_sector = 0, free_clusters = 0, clusters = 0;
  if (!GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr)) return std::nullopt;
  // Where the volume does not tell its cluster, the room is still known: it is counted in the
  // 4 KiB clusters that the usual file systems have.
  constexpr std::uint64_t kUsualCluster = 4096;
  std::uint64_t unit = 0;
  if (GetDiskFreeSpaceW(folder.c_str(), &sectors_per_cluster, &bytes_per_sector, &free_clusters,
                        &clusters)) {
    unit = std::uint64_t{sectors_per_cluster} * bytes_per_sector;
  }
  return DiskRoom{.bytes = available.QuadPart, .unit = unit != 0 ? unit : kUsualCluster};
}

std::optional<std::time_t> LastWriteTime(const std::string& path) {
  constexpr std::int64_t kTicksPerSecond = 10'000'000;
  constexpr std::int64_t kTicksFrom1601To1970 = 116'444'736'000'000'000;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return (std::bit_cast<std::int64_t>(data.ftLastWriteTime) - kTicksFrom1601To1970) /
         kTicksPerSecond;
}

bool IsUnlinkedDirectory(const std::string& path) {
  const std::wstring wide = Widen(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return true;

  // A folder that a cloud drive keeps is a reparse point too, and is no link: a link is one whose
  // tag names another file (a junction, a symbolic link and the like), or one whose tag the system
  // does not give, as Wine shows its host's links.
  WIN32_FIND_DATAW data;
  const HANDLE search = FindFirstFileW(wide.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  const DWORD tag = data.dwReserved0;
  return tag != 0 && !IsReparseTagNameSurrogate(tag);
}

std::FILE* OpenStream(const std::string& path, const char* mode) {
  return _wfopen(Widen(path).c_str(), Widen(mode).c_str());
}

std::string LastFileError() { return ErrorText(); }

}  // namespace platform
