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

}  // namespace ps2host
