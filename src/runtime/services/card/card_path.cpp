/*
 * Turns the paths and patterns that a game gives for its memory card into host paths and matches.
 * ResolveCardPath settles "." and ".." on a list of names before it joins any to the host folder,
 * and IsPlainFileName vets what is left. SplitCardPath does no such vetting.
 */
#include "runtime/services/card/card_path.h"

#include <algorithm>

#include "base/files.h"
#include "base/text.h"
#include "platform/file.h"

namespace ps2host {
namespace {

constexpr std::string_view kSisterSavePrefix = "BASLUS-27731";

}  // namespace

bool IsPlainFileName(std::string_view name) {
  // Taking the byte as unsigned keeps those from 0x80 up, as in UTF-8 names, from counting as
  // negative and so as control characters.
  const auto is_control = [](unsigned char c) { return c < ' '; };
  return !name.empty() && !name.ends_with('.') && !name.ends_with(' ') &&
         name.find_first_of("/\\:*?\"<>|") == name.npos && std::ranges::none_of(name, is_control) &&
         !platform::IsReservedDeviceName(name) && !IsTemporaryName(ToLower(name));
}

std::optional<std::string> ResolveCardPath(std::string_view folder,
                                           std::string_view current_directory,
                                           std::string_view path) {
  std::string full(path);
  if (!path.starts_with('/')) full = std::string(current_directory) + '/' + full;

  std::vector<std::string_view> names;
  for (const std::string_view name : SplitAtAny(full, "/")) {
    if (name == "..") {
      // From "/A", "../B" gives B in the root, but "../../B" finds the list empty here and fails.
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
    // `names` then still holds those before the "..".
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
      // With "*ab" on "aab", 'b' fails at the second 'a'; the star takes the first 'a', and "ab"
      // matches from there.
      p = *after_star;
      n = ++star_taken_to;
    } else {
      return false;
    }
  }
  // Pattern left over once the name is used up may only be stars, which match nothing.
  return pattern.find_first_not_of('*', p) == pattern.npos;
}

bool MatchSisterSaveFolder(std::string_view path, std::string& name) {
  // An empty path or one of slashes alone gives npos, which min cuts to the path's size.
  path.remove_prefix(std::min(path.find_first_not_of('/'), path.size()));
  if (!path.starts_with(kSisterSavePrefix) || path.find('/') != path.npos) return false;
  name = path;
  return true;
}

}  // namespace ps2host
