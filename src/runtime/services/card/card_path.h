// Paths and name patterns on a memory card, and the rule that keeps them inside its host folder.
// Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ps2host {

// Whether every host takes `name` for one ordinary entry of a directory: no separator, drive,
// stream, wildcard or device, no ending that Windows would drop, and none of our temporary files.
bool IsPlainFileName(std::string_view name);

// The host path of a card path, which is taken from `current_directory` unless it begins with '/'.
// The card's root is `folder` itself. Nothing when the path climbs above the root or has a name
// that is not plain.
std::optional<std::string> ResolveCardPath(std::string_view folder,
                                           std::string_view current_directory,
                                           std::string_view path);

// The names in a card path, without empty ones and ".". False at a "..". The names are not vetted:
// ask IsPlainFileName before making a host path of them.
bool SplitCardPath(std::string_view path, std::vector<std::string>& names);

// '*' matches any run of bytes and '?' one byte. Case matters.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// Whether the path is one of the sister port's save folders at the top of the card; if so, `name`
// becomes that folder's.
bool MatchSisterSaveFolder(std::string_view path, std::string& name);

}  // namespace ps2host
