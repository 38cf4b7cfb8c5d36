// Small text rules that the updater's readers share. Any thread.
#pragma once

#include <string>
#include <string_view>

#include "base/types.h"

namespace gv2::updater {

// Blanks are exactly space, tab, line feed and carriage return.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
std::string_view TrimBlanks(std::string_view text);

std::string AsciiLower(std::string_view text);
bool IsLowerHexDigest(std::string_view text);  // 64 digits of 0-9 and a-f

// PELORIN counts as set when it is neither empty nor exactly "0".
bool ManagedByOutsideLauncher();

// A release version that may stand in a file name and on a command line: letters, digits and
// ". _ + -", at most 64 of them, not starting with a dot.
bool IsSafeVersion(std::string_view version);

}  // namespace gv2::updater
