/*
 * Holds the text and version rules shared by the updater, plus the test for an outside launcher.
 */
#include "updater/text.h"

#include "platform/environment.h"

namespace gv2::updater {

// The result is a view into the caller's text, which must outlive it; all blanks give an empty
// view.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Bytes outside A to Z stay as they are, so UTF-8 sequences survive and the locale has no
// influence.
std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool IsLowerHexDigest(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool ManagedByOutsideLauncher() {
  const auto value = platform::GetEnv("PELORIN");
  return value && !value->empty() && *value != "0";
}

bool IsSafeVersion(std::string_view version) {
  if (version.empty() || version.size() > 64 || version.front() == '.') return false;
  for (char c : version) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    c == '.' || c == '_' || c == '+' || c == '-';
    if (!ok) return false;
  }
  // Two dots in a row are refused as well: "1.2.3" passes, "1..2" does not.
  return version.find("..") == std::string_view::npos;
}

}  // namespace gv2::updater
