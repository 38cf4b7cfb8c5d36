// The records that pass between the updater and its two callers: the launcher's update page and the
// port's start-up. Plain values; texts are UTF-8. Any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace gv2::updater {

// Where the updater asks and how it unpacks. The defaults are the build's settings; a test hands in
// its own server, certificate authority and tar.
struct Service {
  std::string api_host;     // host, or host:port, of the release service
  std::string ca_file;      // PEM file of the authorities to trust; empty: the system's
  std::string tar_program;  // the program that lists and unpacks a zip archive
};
Service DefaultService();
// "owner/name" of the release repository.
std::string DefaultRepository();

struct Config {
  std::string title;
  std::string version;
  std::string executable_name;
  std::string repository;
  std::string package_name;
  std::string install_dir;
  Service service = DefaultService();
};

struct ReleaseInfo {
  std::string tag;
  std::string version;
  std::string name;
  std::string html_url;
  std::string published_at;
  std::string body;
  bool prerelease = false;
  std::string asset_name;
  std::string asset_download_url;
  std::string asset_api_url;
  std::string sha256;
  std::string sums_download_url;
  std::string sums_api_url;
  u64 size = 0;
};

struct CheckResult {
  bool ok = false;
  bool update_available = false;
  bool has_release = false;
  std::string current_version;
  ReleaseInfo release;
  std::string message;
};

struct Progress {
  i32 stage = 0;  // 1 download, 2 checksum, 3 unpack, 4 install, 5 restart
  u64 done = 0;
  u64 total = 0;
  std::string text;
};

struct InstallResult {
  bool installed = false;
  bool cancelled = false;
  bool restarted = false;
  std::string message;
};

// What the port's start-up tells its updater about the game.
struct UpdateGame {
  std::string title;
  std::string version;
  std::string executable_name;
  std::string repository;
  std::string package_name;
  Service service = DefaultService();
};

// One release as the start-up updater reads it.
struct Release {
  std::string version;
  std::string html_url;
  std::string body;
  std::string asset_download_url;
  std::string sha256;
  std::string asset_api_url;
  u64 size = 0;
  // The release's checksum list, which vouches for the package when the asset carries no digest.
  std::string sums_download_url;
  std::string sums_api_url;
};

// Display lines of release notes: heading marks dropped, "- " and "* " made bullets.
std::vector<std::string> ReleaseNotesLines(std::string_view body, std::size_t max_lines);

// The program's file name for its base name: with ".exe" on Windows.
std::string ExecutableFileName(std::string_view base_name);

}  // namespace gv2::updater
