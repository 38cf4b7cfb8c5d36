/*
 * Turns environment variables into flags, text and numbers. SwitchText does the one lookup, and
 * the other functions differ in how they read its answer.
 */
#include "base/switches.h"

#include "base/text.h"
#include "platform/environment.h"

namespace ps2host {

bool SwitchOn(const char* name) {
  const std::string value = SwitchText(name).value_or("");
  return !value.empty() && value.front() != '0';
}

bool SwitchPresent(const char* name) { return SwitchText(name).has_value(); }

std::optional<bool> SwitchForced(const char* name) {
  const std::optional<std::string> text = SwitchText(name);
  if (!text) return std::nullopt;
  return text->starts_with('1');
}

std::optional<std::string> SwitchText(const char* name) { return platform::GetEnv(name); }

std::optional<i64> SwitchNumber(const char* name) {
  const std::string value = ToLower(Trim(SwitchText(name).value_or("")));
  // The text is in lower case by now, so "0X1F" passes too and gives 31.
  if (value.starts_with("0x")) return ParseNumber<i64>(value.substr(2), 16);
  return ParseNumber<i64>(value);
}

}  // namespace ps2host
