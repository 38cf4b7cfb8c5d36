// The package's checks: its published digest, the member names of the archive, unpacking with the
// system's tar, and the staged install with its way back. Each blocks the calling thread.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"
#include "updater/download.h"
#include "updater/https.h"
#include "updater/records.h"

namespace gv2::updater {

inline constexpr u64 kChecksumListLimit = 1024 * 1024;
inline constexpr int kPackageTimeoutMs = 20000;

struct DigestSource {
  std::string asset_name;
  std::string sha256;  // the asset's own, as the release list gave it
  std::string sums_download_url;
  std::string sums_api_url;
};

struct ExpectedDigest {
  enum Outcome { kFound, kNonePublished, kListUnreadable, kCancelled };
  Outcome outcome = kNonePublished;
  std::string sha256;  // lower case
};

// The asset's own digest first, else the line for the asset in the release's checksum list.
ExpectedDigest FetchExpectedSha256(const HttpsCall& base, const DigestSource& source);

// What both updaters ask of a package before they unpack it: that it downloads whole, at the
// release's size, and has the digest that the release vouches for.
struct PackageFetch {
  HttpsCall call;  // the package's; the checksum list is fetched with it too
  std::filesystem::path file;
  u64 release_size = 0;  // 0: not given
  DigestSource digest;
  std::function<bool(const Download&)> after_chunk;
  std::function<void(const Download&)> before_list;  // may be empty
  std::function<bool()> stopped;                     // asked after the download and after the list
};

struct CheckedPackage {
  enum Fault {
    kNone,
    kNotWritten,  // the file could not be made
    kStopped,     // during the download
    kWriteFailed,
    kTooLarge,
    kStalled,     // see StallWatch
    kNotFetched,  // `error` says why
    kWrongSize,
    kListStopped,  // while the checksum list was fetched
    kListUnreadable,
    kNonePublished,
    kWrongDigest,
  };
  Fault fault = kNone;
  Download download;
  std::string error;
};
CheckedPackage FetchCheckedPackage(const PackageFetch& fetch);

// The digest of the checksum list's line for `asset_name`, if it has one.
std::optional<std::string> FindListedDigest(std::string_view list, std::string_view asset_name);

// One line of tar's listing: false for an absolute name, a drive and a ".." component.
bool IsSafeArchivePath(std::string_view line);

// Runs a program with arguments (never through a shell) and waits at most `timeout_ms`. The exit
// code, or -1 when it did not start, ran over its time, or wrote more than `output_limit` bytes.
int RunProcessCaptured(const std::string& program, const std::vector<std::string>& arguments,
                       u32 timeout_ms, std::string* output, u64 output_limit = 4 << 20);

// Unpacks `archive` into staging/new after checking its member names, refuses links and any file
// outside the folder, and finds the package root that holds the executable.
struct UnpackResult {
  bool ok = false;
  std::filesystem::path root;
  std::string error;
};
// Nothing is unpacked from an archive that would unpack to more than `unpacked_limit` bytes.
UnpackResult UnpackPackage(const std::filesystem::path& staging,
                           const std::filesystem::path& archive, const std::string& executable,
                           const std::string& tar_program, Voice voice, u64 unpacked_limit);

// A few times the running executable (taken as at least 256 MiB), which a release of the same
// program resembles: 1 GiB at least.
u64 UnpackedSizeLimit();

// The sum of the sizes in a `tar -tvf` listing (the fifth field of each line); nothing when a line
// does not read so.
std::optional<u64> ListedSize(std::string_view listing);

// Copies every file of the staged tree into the install folder: each is written whole beside its
// target and flushed, and then renamed into place, with a journal in the install folder that lets
// the next start finish or undo an install that was killed (see journal.h). A file that is replaced
// is kept aside under ".old"; after any failure every step is undone. `fail_step`, for tests, is
// asked before each change and makes it fail when it answers true.
bool InstallStagedFiles(const std::filesystem::path& staging_root,
                        const std::filesystem::path& install_folder, std::string& error,
                        Voice voice = Voice::kLauncher,
                        const std::function<bool()>& fail_step = nullptr);

}  // namespace gv2::updater
