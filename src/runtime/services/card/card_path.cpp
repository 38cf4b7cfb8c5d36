#include "runtime/services/card/card_path.h"

#include <algorithm>

#include "base/files.h"
#include "base/text.h"

namespace ps2host {
namespace {

constexpr std::string_view kSisterSavePrefix = "BASLUS-27731";

// Windows opens a device for these names in any directory, whatever extension follows.
bool IsDeviceName(std::string_view name) {
  constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  constexpr std::string_view kSuperscripts[] = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
  const auto is_one_of = [](std::string_view text, const auto& choices) {
    return std::ranges::find(choices, text) != std::end(choices);
  };

  const std::string stem = ToUpper(Trim(name.substr(0, name.find('.'))));
  if (!stem.starts_with("COM") && !stem.starts_with("LPT")) return is_one_of(stem, kDevices);
  const std::string number = stem.substr(3);
  return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') ||
         is_one_of(number, kSuperscripts);
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
  const auto is_control = [](unsigned char c) { return c < ' '; };
  return !name.empty() && !name.ends_with('.') && !name.ends_with(' ') &&
         name.find_first_of("/\\:*?\"<>|") == name.npos && std::ranges::none_of(name, is_control) &&
         !IsDeviceName(name) && !IsTemporaryName(ToLower(name));
}

std::optional<std::string> ResolveCardPath(std::string_view folder,
                                           std::string_view current_directory,
                                           std::string_view path) {
  std::string full(path);
  if (!path.starts_with('/')) full = std::string(current_directory) + '/' + full;

  std::vector<std::string_view> names;
  for (const std::string_view name : SplitAtAny(full, "/")) {
    if (name == "..") {
      if (names.empty()) return std::nullopt;
      names.pop_back();
    } else if (name != ".") {
      names.push_back(name);
    }
  }
  if (!std::ranges::all_of(names, IsPlainFileName)) return std::nullopt;

  std::string host_path(folder);
  for (const std::string_view name : names) host_path = JoinPath(host_path, name);
  return host_path;
}

bool SplitCardPath(std::string_view path, std::vector<std::string>& names) {
  names.clear();
  for (const std::string_view name : SplitAtAny(path, "/")) {
    if (name == "..") return false;
    if (name != ".") names.emplace_back(name);
  }
  return true;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // On a mismatch only the latest '*' need take one more byte, so no pattern takes long.
  std::optional<size_t> after_star;
  size_t star_taken_to = 0;
  size_t p = 0;
  for (size_t n = 0; n < name.size();) {
    if (p < pattern.size() && pattern[p] == '*') {
      after_star = ++p;
      star_taken_to = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (after_star) {
      p = *after_star;
      n = ++star_taken_to;
    } else {
      return false;
    }
  }
  return pattern.find_first_not_of('*', p) == pattern.npos;
}

bool MatchSisterSaveFolder(std::string_view path, std::string& name) {
  path.remove_prefix(std::min(path.find_first_not_of('/'), path.size()));
  if (!path.starts_with(kSisterSavePrefix) || path.find('/') != path.npos) return false;
  name = path;
  return true;
}

}  // namespace ps2host
