// Diagnostic and test switches, which are environment variables. Each call reads the environment,
// so callers keep the answer. Any thread.
#pragma once

#include <optional>
#include <string>

#include "base/types.h"

namespace ps2host {

// The usual rule: present, not empty, and not beginning with '0'.
bool SwitchOn(const char* name);

// Present, whatever its value.
bool SwitchPresent(const char* name);

// For a switch that overrules the program's own choice: whether it begins with '1', if present.
std::optional<bool> SwitchForced(const char* name);

std::optional<std::string> SwitchText(const char* name);

// A decimal number, or a hexadecimal one after "0x"; nothing if it is absent or malformed.
std::optional<i64> SwitchNumber(const char* name);

}  // namespace ps2host
