#include "updater/package.h"

#include <algorithm>
#include <chrono>

#include "base/text.h"
#include "platform/file.h"
#include "platform/process.h"
#include "updater/leftovers.h"
#include "updater/releases.h"
#include "updater/text.h"

namespace gv2::updater {

namespace fs = std::filesystem;
using ps2host::Format;

constexpr int kChecksumListTimeoutMs = 10000;

std::optional<std::string> FindListedDigest(std::string_view list, std::string_view asset_name) {
  while (!list.empty()) {
    const std::size_t end = list.find('\n');
    std::string_view line = TrimBlanks(list.substr(0, end));
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    if (line.size() < 66) continue;
    const std::string digest = AsciiLower(line.substr(0, 64));
    if (!IsLowerHexDigest(digest) || (line[64] != ' ' && line[64] != '\t')) continue;
    std::string_view name = TrimBlanks(line.substr(65));
    if (name.starts_with("*")) name.remove_prefix(1);
    if (name.size() > 1 && name.starts_with("./")) name.remove_prefix(2);
    if (name == asset_name) return digest;
  }
  return std::nullopt;
}

ExpectedDigest FetchExpectedSha256(const HttpsCall& base, const DigestSource& source) {
  ExpectedDigest expected;
  if (!source.sha256.empty()) {
    expected.outcome = ExpectedDigest::kFound;
    expected.sha256 = AsciiLower(source.sha256);
    return expected;
  }
  if (source.sums_download_url.empty()) return expected;
  HttpsCall call = base;
  call.url = !call.token.empty() && !source.sums_api_url.empty() ? source.sums_api_url
                                                                 : source.sums_download_url;
  call.api = false;
  call.on_size = nullptr;
  std::string body, error;
  call.on_chunk = [&](const u8* data, u64 size) {
    return CollectBody(body, data, size, kChecksumListLimit);
  };
  if (!HttpsRequest(call, error)) {
    expected.outcome = base.cancel && base.cancel->load() ? ExpectedDigest::kCancelled
                                                          : ExpectedDigest::kListUnreadable;
    return expected;
  }
  if (const auto digest = FindListedDigest(body, source.asset_name)) {
    expected.outcome = ExpectedDigest::kFound;
    expected.sha256 = *digest;
  }
  return expected;
}

CheckedPackage FetchCheckedPackage(const PackageFetch& fetch) {
  CheckedPackage result;
  const auto fault = [&result](CheckedPackage::Fault fault) {
    result.fault = fault;
    return result;
  };
  const Download& download = result.download;
  const bool fetched = DownloadPackage(fetch.call, fetch.file, fetch.release_size,
                                       fetch.after_chunk, result.download, result.error);
  if (!download.opened) return fault(CheckedPackage::kNotWritten);
  if (fetch.stopped()) return fault(CheckedPackage::kStopped);
  if (download.write_failed) return fault(CheckedPackage::kWriteFailed);
  if (download.too_large) return fault(CheckedPackage::kTooLarge);
  if (download.stalled) return fault(CheckedPackage::kStalled);
  if (!fetched) return fault(CheckedPackage::kNotFetched);
  if (fetch.release_size != 0 && download.written != fetch.release_size) {
    return fault(CheckedPackage::kWrongSize);
  }

  if (fetch.before_list) fetch.before_list(download);
  HttpsCall list_call = fetch.call;
  list_call.timeout_ms = kChecksumListTimeoutMs;
  const ExpectedDigest expected = FetchExpectedSha256(list_call, fetch.digest);
  if (fetch.stopped() || expected.outcome == ExpectedDigest::kCancelled) {
    return fault(CheckedPackage::kListStopped);
  }
  // A package is installed only against a digest that the release vouches for.
  if (expected.outcome == ExpectedDigest::kListUnreadable) {
    return fault(CheckedPackage::kListUnreadable);
  }
  if (expected.outcome == ExpectedDigest::kNonePublished) {
    return fault(CheckedPackage::kNonePublished);
  }
  if (expected.sha256 != download.sha256) return fault(CheckedPackage::kWrongDigest);
  return result;
}

bool IsSafeArchivePath(std::string_view line) {
  const std::string_view name = TrimBlanks(line);
  if (name.empty()) return true;
  if (name.front() == '/' || name.front() == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  for (std::string_view part : ps2host::SplitAtAny(name, "/\\")) {
    if (part == "..") return false;
  }
  return true;
}

int RunProcessCaptured(const std::string& program, const std::vector<std::string>& arguments,
                       u32 timeout_ms, std::string* output, u64 output_limit) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  const auto left = [&] {
    return std::max<std::int64_t>(
        0, std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count());
  };
  std::string error;
  platform::ProcessOptions options;
  options.output = output ? platform::ChildOutput::kCapture : platform::ChildOutput::kDiscard;
  auto child = platform::Process::Start(program, arguments, options, error);
  if (!child) return -1;
  bool over = false;
  if (output) {
    // The time limit covers the reading too: a child that keeps its output open is ended.
    while (true) {
      const auto piece = child->Read(left());
      if (!piece) break;
      output->append(*piece);
      if (output->size() > output_limit || (piece->empty() && left() == 0)) {
        over = true;
        break;
      }
    }
  }
  const auto code = over ? std::nullopt : child->Wait(left());
  if (!code) {
    child->Kill();
    child->Wait();
    return -1;
  }
  return *code;
}

namespace {

bool PathExists(const fs::path& path) {
  std::error_code failure;
  return fs::exists(fs::symlink_status(path, failure));
}

// Only folders and plain files, each with a single name, may come out of an archive.
bool HoldsOnlyPlainFiles(const fs::path& folder) {
  std::error_code failure;
  fs::recursive_directory_iterator walk(folder, failure), end;
  if (failure) return false;
  for (; walk != end; walk.increment(failure)) {
    if (failure) return false;
    const fs::file_status status = walk->symlink_status(failure);
    if (failure) return false;
    if (fs::is_directory(status) && platform::IsUnlinkedDirectory(Utf8FromPath(walk->path()))) {
      continue;
    }
    if (!fs::is_regular_file(status) || walk->hard_link_count(failure) != 1 || failure) {
      return false;
    }
  }
  return !failure;
}

}  // namespace

std::optional<u64> ListedSize(std::string_view listing) {
  u64 total = 0;
  for (const std::string_view line : ps2host::Split(listing, '\n')) {
    if (TrimBlanks(line).empty()) continue;
    std::vector<std::string_view> fields;
    for (const std::string_view field : ps2host::SplitAtAny(line, " \t\r")) {
      if (!field.empty()) fields.push_back(field);
      if (fields.size() == 5) break;
    }
    const std::optional<u64> size =
        fields.size() == 5 ? ps2host::ParseNumber<u64>(fields[4]) : std::nullopt;
    if (!size || *size > ~u64{0} - total) return std::nullopt;
    total += *size;
  }
  return total;
}

// The executable is taken as no smaller than kLeastExecutable: a build for tests or development is
// far smaller than a release, whose package holds two executables and more.
u64 UnpackedSizeLimit() {
  constexpr u64 kTimesTheExecutable = 4;
  constexpr u64 kLeastExecutable = u64{256} << 20;
  std::error_code failure;
  const std::uintmax_t size = fs::file_size(PathFromUtf8(platform::ExecutablePath()), failure);
  return kTimesTheExecutable * (failure ? kLeastExecutable : std::max<u64>(size, kLeastExecutable));
}

UnpackResult UnpackPackage(const fs::path& staging, const fs::path& archive,
                           const std::string& executable, const std::string& tar_program,
                           Voice voice, u64 unpacked_limit) {
  const bool launcher = voice == Voice::kLauncher;
  UnpackResult result;
  const fs::path unpack = staging / "new";
  std::error_code failure;
  fs::create_directories(unpack, failure);

  const bool named_by_path = tar_program.find_first_of("/\\") != std::string::npos;
  if (tar_program.empty() || (named_by_path && !PathExists(PathFromUtf8(tar_program)))) {
    result.error = launcher ? "Windows tar.exe is missing (requires Windows 10 1803 or newer)."
                            : "Windows' tar.exe is missing (Windows 10 1803 or later has it)";
    return result;
  }
  const std::string archive_text = Utf8FromPath(archive);
  std::string listing;
  const int listed = RunProcessCaptured(tar_program, {"-tf", archive_text}, 60000, &listing);
  if (listed != 0) {
    result.error = launcher ? "Could not inspect downloaded zip archive."
                            : Format("could not list the download (tar: %d)", listed);
    return result;
  }
  for (std::string_view line : ps2host::Split(listing, '\n')) {
    if (!IsSafeArchivePath(line)) {
      result.error =
          launcher ? "Archive contains an unsafe path." : "the download holds an unsafe path";
      return result;
    }
  }
  std::string sizes;
  const int sized = RunProcessCaptured(tar_program, {"-tvf", archive_text}, 60000, &sizes);
  const std::optional<u64> unpacked_size = sized == 0 ? ListedSize(sizes) : std::nullopt;
  if (!unpacked_size) {
    result.error = launcher ? "Could not inspect downloaded zip archive."
                            : Format("could not list the download's sizes (tar: %d)", sized);
    return result;
  }
  if (*unpacked_size > unpacked_limit) {
    const auto bytes = static_cast<unsigned long long>(*unpacked_size);
    const auto limit = static_cast<unsigned long long>(unpacked_limit);
    result.error =
        launcher ? Format(
                       "The archive would unpack to %llu bytes, more than the %llu an update "
                       "may take.",
                       bytes, limit)
                 : Format("the download would unpack to %llu bytes, more than %llu", bytes, limit);
    return result;
  }
  const int unpacked = RunProcessCaptured(
      tar_program, {"-xf", archive_text, "-C", Utf8FromPath(unpack)}, 120000, nullptr);
  if (unpacked != 0) {
    result.error = launcher ? Format("Could not unpack zip archive (tar exit %d).", unpacked)
                            : Format("could not unpack the download (tar: %d)", unpacked);
    return result;
  }
  if (!HoldsOnlyPlainFiles(unpack)) {
    result.error =
        launcher ? "Archive contains an unsafe path." : "the download holds an unsafe path";
    return result;
  }

  result.root = unpack;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(unpack, failure), end; !failure && it != end;
       it.increment(failure)) {
    entries.push_back(*it);
  }
  if (entries.size() == 1 && entries[0].is_directory(failure)) result.root = entries[0].path();
  if (!PathExists(result.root / PathFromUtf8(executable))) {
    result.error = launcher ? "Downloaded archive does not contain " + executable + "."
                            : "the download has no " + executable;
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace gv2::updater
