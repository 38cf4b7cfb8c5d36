// Environment variables, as UTF-8. Any thread may read them; change them only while no other
// thread does.
#pragma once

#include <optional>
#include <string>

namespace platform {

std::optional<std::string> GetEnv(const char* name);
void SetEnv(const char* name, const std::string& value);
void UnsetEnv(const char* name);

}  // namespace platform
