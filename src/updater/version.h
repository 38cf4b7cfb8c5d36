// Release versions: whether a release is newer than the running program. Two orders: the launcher's
// (numbers, then a ranked pre-release suffix) and the start-up's (numbers alone). Pure; any thread.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/types.h"
#include "updater/records.h"

namespace gv2::updater {

// Blanks trimmed, then one leading "v" or "V" removed.
std::string NormaliseVersion(std::string_view text);

// PS2HOST_TEST_VERSION when it is set and not empty, else the Config's version; normalised.
std::string RunningVersion(const Config& config);

struct ParsedVersion {
  std::vector<u64> numbers;
  std::string prerelease;
};
ParsedVersion ParseVersion(std::string_view text);

using PrereleaseIdentifier = std::variant<u64, std::string>;
std::vector<PrereleaseIdentifier> SplitPrereleaseIdentifiers(std::string_view prerelease);
int PrereleaseTagRank(std::string_view identifier);  // dev 0, a/alpha 1, b/beta 2, rc 3, else 4

// -1 when a is older than b, 0 when equal, 1 when newer. Raw tags may be given.
int CompareVersions(std::string_view a, std::string_view b);

// The start-up's order: one leading "v" skipped, numbers up to the first other character.
std::vector<i32> ParseHostVersion(std::string_view text);
int CompareHostVersions(std::string_view a, std::string_view b);

}  // namespace gv2::updater
