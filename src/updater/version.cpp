/*
 * Orders version strings in two ways. CompareVersions splits each string into leading numbers and
 * a pre-release suffix, and turns to the suffix only when the numbers tie. CompareHostVersions
 * looks at the numbers alone and holds them in 32 bits. Both go through LeadingNumbers and
 * CompareNumbers, so they treat dots and missing places alike. Nothing is kept between calls.
 */
#include "updater/version.h"

#include <algorithm>

#include "platform/environment.h"
#include "updater/text.h"

namespace gv2::updater {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads dot-separated runs of digits from the start; Number wraps as its type does.
template <typename Number>
std::vector<Number> LeadingNumbers(std::string_view text) {
  std::vector<Number> numbers;
  std::size_t at = 0;
  while (at < text.size() && IsDigit(text[at])) {
    using Unsigned = std::make_unsigned_t<Number>;
    // Unsigned arithmetic makes overflow wrap where a signed type would be undefined. The cast
    // back keeps the bits: 4294967295 read as i32 becomes -1.
    Unsigned value = 0;
    while (at < text.size() && IsDigit(text[at])) {
      value = static_cast<Unsigned>(value * 10u + static_cast<Unsigned>(text[at] - '0'));
      ++at;
    }
    numbers.push_back(static_cast<Number>(value));
    // A dot is stepped over only when something follows it, and the outer loop then needs a digit
    // there: "1.2." and "1.2.x" both give {1, 2}.
    if (at + 1 < text.size() && text[at] == '.') {
      ++at;
    } else {
      break;
    }
  }
  return numbers;
}

// Places missing from the shorter list count as 0: 1.2 equals 1.2.0 and is older than 1.2.1.
template <typename Number>
int CompareNumbers(const std::vector<Number>& a, const std::vector<Number>& b) {
  const std::size_t count = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < count; ++i) {
    const Number x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// A number is older than a word, and words go by tag rank first. Spelling decides only within one
// rank: "a" is older than "alpha", though both rank 1.
int CompareIdentifiers(const PrereleaseIdentifier& a, const PrereleaseIdentifier& b) {
  const u64* x = std::get_if<u64>(&a);
  const u64* y = std::get_if<u64>(&b);
  if (x && y) return *x == *y ? 0 : (*x < *y ? -1 : 1);
  if (x) return -1;
  if (y) return 1;
  const std::string& s = std::get<std::string>(a);
  const std::string& t = std::get<std::string>(b);
  const int rank_s = PrereleaseTagRank(s), rank_t = PrereleaseTagRank(t);
  if (rank_s != rank_t) return rank_s < rank_t ? -1 : 1;
  const int order = s.compare(t);  // unsigned bytes; a prefix is older
  return order == 0 ? 0 : (order < 0 ? -1 : 1);
}

}  // namespace

std::string NormaliseVersion(std::string_view text) {
  // Blanks go first, or a "v" behind them would not be at the front.
  text = TrimBlanks(text);
  if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
  return std::string(text);
}

std::string RunningVersion(const Config& config) {
  const auto test_version = platform::GetEnv("PS2HOST_TEST_VERSION");
  return NormaliseVersion(test_version && !test_version->empty() ? *test_version : config.version);
}

ParsedVersion ParseVersion(std::string_view text) {
  const std::string normal = NormaliseVersion(text);
  std::string_view rest = normal;
  // Build metadata is cut before the dash is sought: the dash in "1.2+a-b" must not start a
  // pre-release.
  rest = rest.substr(0, rest.find('+'));
  ParsedVersion parsed;
  std::string_view core = rest;
  // The first dash splits, so "1.0-rc-2" keeps "rc-2". A dash with nothing behind it leaves the
  // suffix empty, which compares as a full release.
  if (const std::size_t dash = rest.find('-'); dash != std::string_view::npos) {
    core = rest.substr(0, dash);
    parsed.prerelease = std::string(rest.substr(dash + 1));
  }
  parsed.numbers = LeadingNumbers<u64>(core);
  return parsed;
}

// Cuts at separators and also where letters meet digits, so "rc10" and "rc.10" both give {"rc",
// 10}, and rc10 is newer than rc9. Separators leave no empty identifiers, and a number past 64
// bits wraps.
std::vector<PrereleaseIdentifier> SplitPrereleaseIdentifiers(std::string_view text) {
  std::vector<PrereleaseIdentifier> identifiers;
  std::size_t at = 0;
  const auto is_separator = [](char c) { return c == '-' || c == '.' || c == '_'; };
  while (at < text.size()) {
    if (is_separator(text[at])) {
      ++at;
    } else if (IsDigit(text[at])) {
      u64 value = 0;
      while (at < text.size() && IsDigit(text[at])) value = value * 10 + (text[at++] - '0');
      identifiers.emplace_back(value);
    } else {
      const std::size_t start = at;
      while (at < text.size() && !is_separator(text[at]) && !IsDigit(text[at])) ++at;
      identifiers.emplace_back(AsciiLower(text.substr(start, at - start)));
    }
  }
  return identifiers;
}

int PrereleaseTagRank(std::string_view identifier) {
  const std::string lower = AsciiLower(identifier);
  if (lower == "dev") return 0;
  if (lower == "a" || lower == "alpha") return 1;
  if (lower == "b" || lower == "beta") return 2;
  if (lower == "rc") return 3;
  return 4;
}

int CompareVersions(std::string_view a, std::string_view b) {
  const ParsedVersion x = ParseVersion(a), y = ParseVersion(b);
  if (const int order = CompareNumbers(x.numbers, y.numbers)) return order;
  // With equal numbers, the version without a suffix is newer: 1.0 comes after 1.0-rc1.
  if (x.prerelease.empty() || y.prerelease.empty()) {
    if (x.prerelease.empty() && y.prerelease.empty()) return 0;
    return x.prerelease.empty() ? 1 : -1;
  }
  const auto s = SplitPrereleaseIdentifiers(x.prerelease);
  const auto t = SplitPrereleaseIdentifiers(y.prerelease);
  for (std::size_t i = 0; i < std::min(s.size(), t.size()); ++i) {
    if (const int order = CompareIdentifiers(s[i], t[i])) return order;
  }
  // The shared identifiers are all equal, so the longer list is newer: 1.0-rc is older than
  // 1.0-rc.1.
  if (s.size() == t.size()) return 0;
  return s.size() < t.size() ? -1 : 1;
}

// Blanks are not trimmed here: one at the front leaves the list empty, which compares as zeros.
std::vector<i32> ParseHostVersion(std::string_view text) {
  if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
  return LeadingNumbers<i32>(text);
}

int CompareHostVersions(std::string_view a, std::string_view b) {
  return CompareNumbers(ParseHostVersion(a), ParseHostVersion(b));
}

}  // namespace gv2::updater
