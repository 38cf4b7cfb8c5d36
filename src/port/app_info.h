// What this port is called, and which game it is a port of.
#pragma once

#include <string>

namespace ps2host {

struct AppInfo {
  std::string title;
  std::string version;
  std::string executable;  // its base name
  std::string repository;  // of the releases and the issues: "owner/name"
};

AppInfo ThisApp();

inline constexpr char kGameDisplayName[] = "Gorvath 2: Brineholt (SLUS-29906)";

// Stores the game's identity. The directories may be empty until they are known.
void RegisterGameIdentity(const std::string& data_dir, const std::string& exe_dir);

}  // namespace ps2host
