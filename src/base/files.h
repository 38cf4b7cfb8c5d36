// Whole files and their names. Paths are UTF-8; an `error` names the file and the reason. Any
// thread. For more of std::filesystem see base/path.h, for open files platform/file.h.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace ps2host {

// An absolute `name` stands as it is.
std::string JoinPath(std::string_view directory, std::string_view name);
std::string ParentDirectory(std::string_view path);
std::string FileName(std::string_view path);

bool IsFile(std::string_view path);
bool IsDirectory(std::string_view path);

// Nothing for what is not a file.
std::optional<u64> FileSize(std::string_view path);

// The names in a directory, in the system's order; as many as could be read.
std::vector<std::string> DirectoryNames(std::string_view path);

// Removes a file or an empty directory. False if it was not there or is there still.
bool RemoveEntry(std::string_view path);

// With any missing parents. True if the directory exists afterwards.
bool MakeDirectories(std::string_view path);

// A file of more than `size_limit` bytes is refused before anything is allocated.
std::optional<std::vector<u8>> ReadWholeFile(const std::string& path, u64 size_limit,
                                             std::string& error);

// Writes in place: for dumps and reports, which nobody misses after a crash.
[[nodiscard]] bool WriteWholeFile(const std::string& path, std::span<const u8> contents,
                                  std::string& error);

// Whenever the process or the machine stops, `path` holds all of its old contents or all of the
// new. A crash may leave a temporary file beside it, whose name IsTemporaryName knows.
[[nodiscard]] bool ReplaceFileAtomically(const std::string& path, std::span<const u8> contents,
                                         std::string& error);

// A fresh name beside `path`, unique among running processes and their threads.
std::string TemporaryPathFor(const std::string& path);
bool IsTemporaryName(std::string_view name);
// Removes the temporary files of replacements of `path` that an ended run left (killed, or ended
// while it wrote): those of other processes that are old enough that none is still being written.
void RemoveStaleTemporariesOf(const std::string& path);

}  // namespace ps2host
