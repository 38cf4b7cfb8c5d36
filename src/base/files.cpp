/*
 * Reads, writes, replaces and names whole files. The path helpers convert UTF-8 names through
 * ToPath and FromPath. Whole-file transfers go through Read and Write, which give a bare reason
 * that their callers turn into a message with the path. A replacement is written to a temporary
 * file first and then renamed over the target, and the cleanup recognises leftovers by the parts
 * of that temporary name.
 */
#include "base/files.h"

#include <atomic>
#include <chrono>

#include "base/path.h"
#include "base/text.h"
#include "platform/file.h"
#include "platform/process.h"

namespace ps2host {
namespace {

namespace fs = std::filesystem;
using platform::File;
using platform::OpenMode;

constexpr std::string_view kTemporarySuffix = ".gv2-tmp";

// On failure `reason` holds Open's own text or, for a failed write or sync, the system's last
// error, taken before the file is closed on return.
bool Write(const std::string& path, std::span<const u8> contents, bool sync, std::string& reason) {
  const auto file = File::Open(path, OpenMode::kOverwrite, reason);
  if (!file) return false;
  if (file->WriteAt(0, contents) && (!sync || file->Sync())) return true;
  reason = platform::LastFileError();
  return false;
}

std::optional<std::vector<u8>> Read(const std::string& path, u64 size_limit, std::string& reason) {
  const auto file = File::Open(path, OpenMode::kRead, reason);
  if (!file) return std::nullopt;
  if (const std::optional<u64> size = file->Size()) {
    if (*size > size_limit) {
      reason = "it is larger than " + std::to_string(size_limit) + " bytes";
      return std::nullopt;
    }
    // The buffer has the size measured above, so bytes appended since then are not read. If the
    // file has shrunk, the resize below drops the tail that was not filled.
    std::vector<u8> contents(*size);
    if (const auto count = file->ReadAt(0, contents)) {
      contents.resize(*count);
      return contents;
    }
  }
  reason = platform::LastFileError();
  return std::nullopt;
}

}  // namespace

std::string JoinPath(std::string_view directory, std::string_view name) {
  return FromPath(ToPath(directory) / ToPath(name));
}

std::string ParentDirectory(std::string_view path) { return FromPath(ToPath(path).parent_path()); }

std::string FileName(std::string_view path) { return FromPath(ToPath(path).filename()); }

bool IsFile(std::string_view path) {
  std::error_code ignored;
  return fs::is_regular_file(ToPath(path), ignored);
}

bool IsDirectory(std::string_view path) {
  std::error_code ignored;
  return fs::is_directory(ToPath(path), ignored);
}

std::optional<u64> FileSize(std::string_view path) {
  std::error_code error;
  const u64 size = fs::file_size(ToPath(path), error);
  return error ? std::nullopt : std::optional(size);
}

std::vector<std::string> DirectoryNames(std::string_view path) {
  std::vector<std::string> names;
  std::error_code error;
  // An error ends the loop without an exception and keeps the names gathered so far.
  for (fs::directory_iterator entry(ToPath(path), error), end; !error && entry != end;
       entry.increment(error)) {
    names.push_back(FromPath(entry->path().filename()));
  }
  return names;
}

bool RemoveEntry(std::string_view path) {
  std::error_code ignored;
  return fs::remove(ToPath(path), ignored);
}

bool MakeDirectories(std::string_view path) {
  std::error_code ignored;
  fs::create_directories(ToPath(path), ignored);
  // Asks the file system rather than use the result of create_directories, which is also false
  // when the directory was already there.
  return IsDirectory(path);
}

std::optional<std::vector<u8>> ReadWholeFile(const std::string& path, u64 size_limit,
                                             std::string& error) {
  std::string reason;
  auto contents = Read(path, size_limit, reason);
  if (!contents) error = "cannot read " + path + ": " + reason;
  return contents;
}

bool WriteWholeFile(const std::string& path, std::span<const u8> contents, std::string& error) {
  std::string reason;
  if (Write(path, contents, /*sync=*/false, reason)) return true;
  error = "cannot write " + path + ": " + reason;
  return false;
}

bool ReplaceFileAtomically(const std::string& path, std::span<const u8> contents,
                           std::string& error) {
  const std::string temporary = TemporaryPathFor(path);
  std::string reason;
  // Synced before the rename, so that `path` does not come to name contents that have yet to reach
  // the disk.
  if (Write(temporary, contents, /*sync=*/true, reason)) {
    if (platform::RenameOver(temporary, path)) return true;
    reason = platform::LastFileError();
  }
  // `reason` is already set, so a failure of this removal cannot hide the error that matters.
  RemoveEntry(temporary);
  error = "cannot write " + path + ": " + reason;
  return false;
}

std::string TemporaryPathFor(const std::string& path) {
  static std::atomic<u32> count;
  // The process number separates running processes and the counter separates calls within one: for
  // "a.bin", process 41 gets "a.bin.41-0.gv2-tmp" and then "a.bin.41-1.gv2-tmp".
  return path + Format(".%u-%u", platform::ProcessId(), count++) + std::string(kTemporarySuffix);
}

bool IsTemporaryName(std::string_view name) { return name.ends_with(kTemporarySuffix); }

// Temporary files are named after the file they replace (see TemporaryPathFor).
void RemoveStaleTemporariesOf(const std::string& path) {
  // A killed write's temporary file is this old at least; a younger one may be another run's.
  constexpr std::chrono::seconds kStaleAfter{60};
  const std::string folder = ParentDirectory(path);
  // The dot keeps out the temporaries of files with longer names: "a.bin." does not match
  // "a.bin2.41-0.gv2-tmp".
  const std::string own = FileName(path) + ".";
  // The hyphen does the same for process numbers: the prefix of process 4 does not match a name of
  // process 41.
  const std::string mine = Format("%s%u-", own.c_str(), platform::ProcessId());
  const auto now = fs::file_time_type::clock::now();
  for (const std::string& name : DirectoryNames(folder)) {
    if (!name.starts_with(own) || !IsTemporaryName(name) || name.starts_with(mine)) continue;
    const std::string temporary = JoinPath(folder, name);
    std::error_code error;
    const auto written = fs::last_write_time(ToPath(temporary), error);
    // A file whose time cannot be read is kept, and so is one dated in the future, whose age comes
    // out negative.
    if (!error && now - written >= kStaleAfter) RemoveEntry(temporary);
  }
}

}  // namespace ps2host
