// The package download that both variants share: streamed to a file and hashed as it arrives, so
// that memory use does not grow with the package, and bounded by the size the release gives.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "updater/digest.h"
#include "updater/https.h"

namespace gv2::updater {

// Without a size from the release, no package may be larger than this.
inline constexpr u64 kPackageLimit = u64{2} << 30;

// A download that brings fewer than kStallBytes in kStallWindow has stalled: a server that trickles
// a few bytes a second would otherwise hold it open for ever.
inline constexpr std::chrono::seconds kStallWindow{30};
inline constexpr u64 kStallBytes = 30 * 1024;

class StallWatch {
 public:
  using Time = std::chrono::steady_clock::time_point;

  explicit StallWatch(Time start) : window_start_(start) {}

  // Counts `bytes` that arrived at `now`; true once a whole window has brought too few.
  bool Stalled(Time now, u64 bytes);

 private:
  Time window_start_;
  u64 window_bytes_ = 0;
};

struct Download {
  u64 written = 0;
  u64 expected_total = 0;  // the release's size, or the length the server announced
  bool opened = false;
  bool write_failed = false;
  bool too_large = false;
  bool stalled = false;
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
