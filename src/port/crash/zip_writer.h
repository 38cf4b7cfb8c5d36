// ZIP archives of uncompressed files with UTF-8 names. Any thread.
#pragma once

#include <ctime>
#include <optional>
#include <span>
#include <string>

namespace ps2host {

struct ReportFile {
  std::string name;  // with '/' between folders
  std::string data;
};

// The archive's bytes; nothing when the files are too many or too large for the format.
std::optional<std::string> BuildZip(std::span<const ReportFile> files, const std::tm& modified);

}  // namespace ps2host
