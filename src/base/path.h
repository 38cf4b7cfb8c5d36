// The way between our paths, which are UTF-8 strings, and std::filesystem's. Building a
// std::filesystem::path straight from a std::string, or calling its string(), would go through the
// Windows code page. Kept apart from files.h because <filesystem> is slow to compile.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/utf8.h"

namespace ps2host {

inline std::filesystem::path ToPath(std::string_view utf8) {
  if constexpr (std::is_same_v<std::filesystem::path::value_type, char>) {
    return utf8;
  } else {
    return Utf8ToWide(utf8);
  }
}

inline std::string FromPath(const std::filesystem::path& path) {
  const auto& native = path.native();
  if constexpr (std::is_same_v<std::filesystem::path::value_type, char>) {
    return {native.begin(), native.end()};
  } else {
    return WideToUtf8(std::u16string(native.begin(), native.end()));
  }
}

// Whether a path stands by itself rather than below a folder. On Windows that is also one that
// begins with two separators: a network share (\\server\share\x.iso) and the long and device forms
// (\\?\C:\x.iso, \\?\UNC\server\share\x.iso, \\.\C:), and one in the system's own namespace
// (\??\C:\x.iso, as a junction's target is shown), which std::filesystem takes for paths below the
// current drive's root.
inline bool IsAbsolutePath(std::string_view utf8) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  if constexpr (!std::is_same_v<std::filesystem::path::value_type, char>) {
    if (utf8.size() >= 2 && separator(utf8[0]) && separator(utf8[1])) return true;
    if (utf8.starts_with("\\??\\")) return true;
  }
  return ToPath(utf8).is_absolute();
}

}  // namespace ps2host
