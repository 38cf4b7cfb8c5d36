/*
 * Reads, sets and removes process environment variables, converting names and values between
 * narrow and wide strings.
 */
#include "platform/environment.h"

#include "platform/win32/win32.h"

namespace platform {

std::optional<std::string> GetEnv(const char* name) {
  const std::wstring wide_name = Widen(name);
  const DWORD capacity = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  // The capacity counts the terminating null, so an empty value gives 1 and 0 means failure.
  if (capacity == 0) return std::nullopt;
  std::wstring value(capacity, L'\0');
  value.resize(GetEnvironmentVariableW(wide_name.c_str(), value.data(), capacity));
  return Narrow(value);
}

void SetEnv(const char* name, const std::string& value) {
  SetEnvironmentVariableW(Widen(name).c_str(), Widen(value).c_str());
}

void UnsetEnv(const char* name) { SetEnvironmentVariableW(Widen(name).c_str(), nullptr); }

}  // namespace platform
