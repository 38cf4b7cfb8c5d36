/*
 * Collects the report's parts in memory as pairs of name and contents, has BuildZip join them into
 * one string, and writes that to a file that did not exist before. A part that cannot be read is
 * left out and the report goes on; only an archive over the format's limits, a folder that cannot
 * be made or a failed write gives it up. One local time, taken at the start, serves the
 * description, the archive's name and the dates inside it.
 */
#include "port/crash/report_archive.h"

#include <algorithm>
#include <vector>

#include "base/files.h"
#include "base/log.h"
#include "base/path.h"
#include "base/settings.h"
#include "base/text.h"
#include "platform/file.h"
#include "platform/machine.h"
#include "platform/process.h"
#include "port/crash/zip_writer.h"
#include "port/startup/directories.h"

namespace ps2host {
namespace {

namespace fs = std::filesystem;
using platform::File;

constexpr u64 kMiB = 1 << 20;

std::string FormatLocalTime(const char* format, const std::tm& time) {
  char text[64];
  // strftime returns the length, or 0 when the result does not fit, which gives an empty string.
  return {text, std::strftime(text, sizeof text, format, &time)};
}

std::string OrUnknown(const std::string& fact) { return fact.empty() ? "?" : fact; }

std::string ReportText(const AppInfo& app, const std::string& what_happened, const std::tm& now) {
  // The divisor is 2^30, so 17179869184 bytes read as 16.0 GB. A size of 0 is shown as unknown.
  const double gigabytes = static_cast<double>(platform::PhysicalMemoryBytes()) / (1024 * kMiB);
  const std::string lines[] = {
      app.title + " " + app.version,
      "Executable: " + FileName(platform::ExecutablePath()),
      "When: " + FormatLocalTime("%Y-%m-%d %H:%M:%S", now),
      "What happened: " + what_happened,
      platform::SystemName() + (": " + OrUnknown(platform::SystemVersion())),
      "Processor: " + OrUnknown(platform::ProcessorName()),
      "Memory: " + (gigabytes > 0 ? Format("%.1f GB", gigabytes) : "?"),
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Uses the calls that set an error code instead of throwing. A missing folder gives an empty list,
// and an error on the way keeps the entries found so far.
std::vector<fs::directory_entry> EntriesOf(const fs::path& directory) {
  std::vector<fs::directory_entry> entries;
  std::error_code error;
  for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    entries.push_back(*entry);
  }
  return entries;
}

// The newest capture, if it was made within the last hour.
std::optional<fs::path> RecentCapture(const std::string& data_dir) {
  std::optional<fs::path> newest;
  // Starting from an hour ago lets one comparison test both age and order. At 15:00, a capture
  // from 13:50 fails, one from 14:10 is taken and raises the bar, and one from 14:40 replaces it.
  fs::file_time_type newest_time = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const fs::directory_entry& entry : EntriesOf(ToPath(data_dir) / "captures")) {
    std::error_code error;
    const fs::file_time_type time = entry.last_write_time(error);
    if (error || !entry.is_directory(error) || time <= newest_time) continue;
    newest = entry.path();
    newest_time = time;
  }
  return newest;
}

// Leaves out what would make the archive too large to attach.
void AddCapture(const fs::path& folder, std::vector<ReportFile>& files) {
  constexpr u64 kLargestFile = 16 * kMiB;
  for (const fs::directory_entry& entry : EntriesOf(folder)) {
    const std::string name = FromPath(entry.path().filename());
    std::error_code error;
    // Subfolders are not regular files, so they are left out and not searched. When the size
    // cannot be read, file_size returns the largest value, which fails the limit too.
    const bool wanted = name != "trace.txt" && name != "replay.bin" &&
                        entry.is_regular_file(error) && entry.file_size(error) <= kLargestFile;
    if (std::string data; wanted && ReadFileForReport(FromPath(entry.path()), data)) {
      files.push_back({"capture/" + FromPath(folder.filename()) + "/" + name, std::move(data)});
    }
  }
}

// A second report within the same second gets a number. Returns whether `path` was written, else
// sets `reason`.
bool WriteUnderFreeName(const std::string& stem, const std::string& contents, std::string& path,
                        std::string& reason) {
  std::unique_ptr<File> file;
  // Creating only new files means that an existing report is never overwritten, even when two are
  // written at once. The names tried are stem.zip, stem-2.zip, stem-3.zip and so on, and `path`
  // ends as the last one tried.
  for (int number = 2; !(file = File::Open(path, platform::OpenMode::kCreateNew, reason));
       ++number) {
    // With no file at the path, the name was not the problem and another number would not help.
    // The reason is the one from Open.
    if (!IsFile(path)) return false;
    path = Format("%s-%d.zip", stem.c_str(), number);
  }
  if (file->WriteAt(0, AsBytes(contents)) && file->Sync()) return true;
  // Read before the file is closed and removed, since those calls may replace the last error.
  // Closing comes before removing because Windows can refuse to delete an open file.
  reason = platform::LastFileError();
  file.reset();
  std::error_code ignored;
  fs::remove(ToPath(path), ignored);
  return false;
}

// Why the folder cannot hold the archive; empty when it can.
std::string FolderProblem(const std::string& folder) {
  if (MakeDirectories(folder)) return "";
  return IsFile(folder) ? "a file is in the folder's place" : "the folder cannot be made";
}

std::string ReadRange(const File& file, u64 offset, u64 size) {
  std::string text(size, '\0');
  // Cuts the text to what was really read, so a file that shrank leaves no zero bytes at the end.
  // A failed read gives an empty text.
  text.resize(file.ReadAt(offset, {reinterpret_cast<u8*>(text.data()), text.size()}).value_or(0));
  return text;
}

std::string ReplaceIgnoringCase(const std::string& text, const std::string& wanted,
                                std::string_view replacement) {
  // Matches are found in the folded text but copied from the original, so ToLower must keep every
  // byte at its position.
  const std::string folded_text = ToLower(text);
  const std::string folded_wanted = ToLower(wanted);
  std::string result;
  size_t from = 0;
  // An empty `wanted` would match at the same place forever. HideUserProfile keeps that out by its
  // check of the length.
  for (size_t at; (at = folded_text.find(folded_wanted, from)) != text.npos;) {
    result.append(text, from, at - from).append(replacement);
    from = at + wanted.size();
  }
  return result.append(text, from);
}

}  // namespace

std::string WriteCrashReport(const std::string& data_dir, const std::string& log_path,
                             const AppInfo& app, const std::string& what_happened) {
  const std::tm now = platform::LocalTimeNow();
  std::vector<ReportFile> files = {{"report.txt", ReportText(app, what_happened, now)}};
  for (const std::string& path :
       {log_path, PreviousLogPath(log_path), JoinPath(data_dir, kSettingsFileName)}) {
    // An unreadable file is passed over: on a first run, for example, there may be no earlier log.
    if (std::string text; ReadFileForReport(path, text)) {
      files.push_back({FileName(path), HideUserProfile(text, platform::HomeDirectory())});
    }
  }
  if (const auto capture = RecentCapture(data_dir)) AddCapture(*capture, files);

  const std::string folder = JoinPath(data_dir, "crash reports");
  const std::string stem = JoinPath(
      folder, app.executable + "-" + app.version + "-" + FormatLocalTime("%Y%m%d-%H%M%S", now));
  std::string path = stem + ".zip";
  const std::optional<std::string> archive = BuildZip(files, now);
  std::string reason = archive ? FolderProblem(folder) : "too much for one archive";
  // The order matters: an empty reason means that the archive exists, so it is dereferenced only
  // then.
  if (!reason.empty() || !WriteUnderFreeName(stem, *archive, path, reason)) {
    Log("[report] could not write %s (%s)", path.c_str(), reason.c_str());
    return "";
  }
  Log("[report] %s: %zu files", path.c_str(), files.size());
  return path;
}

bool ReadFileForReport(const std::string& path, std::string& data) {
  constexpr u64 kKeptStart = 8 * kMiB;
  constexpr u64 kKeptEnd = 40 * kMiB;
  std::string error;
  const auto file = File::Open(path, platform::OpenMode::kRead, error);
  if (!file) return false;
  const u64 size = file->Size().value_or(0);
  if (size <= kKeptStart + kKeptEnd) {
    data = ReadRange(*file, 0, size);
  } else {
    // The two ranges cannot overlap, as the size is over 48 MiB here. Of a 100 MiB file, the first
    // 8 MiB and the bytes from 60 MiB on are kept.
    data = ReadRange(*file, 0, kKeptStart) +
           "\n\n[report] ... (the middle of the file left out) ...\n\n" +
           ReadRange(*file, size - kKeptEnd, kKeptEnd);
  }
  return true;
}

std::string HideUserProfile(const std::string& text, std::string profile) {
  constexpr std::string_view kMask = "%USERPROFILE%";
  constexpr size_t kDriveRootLength = 3;
  // An unknown home folder is empty, and one such as "C:\" would mask the start of every path on
  // the drive.
  if (profile.size() <= kDriveRootLength) return text;
  const std::string masked = ReplaceIgnoringCase(text, profile, kMask);
  std::ranges::replace(profile, '\\', '/');
  return ReplaceIgnoringCase(masked, profile, kMask);
}

}  // namespace ps2host
