// The package download that both variants share: streamed to a file and hashed as it arrives, so
// that memory use does not grow with the package, and bounded by the size the release gives.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "updater/digest.h"
#include "updater/https.h"

namespace gv2::updater {

// Without a size from the release, no package may be larger than this.
inline constexpr u64 kPackageLimit = u64{2} << 30;

struct Download {
  u64 written = 0;
  u64 expected_total = 0;  // the release's size, or the length the server announced
  bool opened = false;
  bool write_failed = false;
  bool too_large = false;
  std::string sha256;  // after a complete download
};

// `after_chunk` runs after each piece is on disk and returns false to stop.
bool DownloadPackage(HttpsCall call, const std::filesystem::path& file, u64 release_size,
                     const std::function<bool(const Download&)>& after_chunk, Download& download,
                     std::string& error);

// Whether to start a program by its path now; the started child is left to run.
bool StartProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                  std::string& error);

}  // namespace gv2::updater
