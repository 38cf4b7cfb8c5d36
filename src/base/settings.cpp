#include "base/settings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "base/files.h"
#include "base/log.h"
#include "base/path.h"
#include "base/text.h"

namespace ps2host {
namespace {

constexpr u64 kLargestFileBytes = 16 << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// As an editor marks a file that it saved in UTF-16, little-endian or big-endian.
constexpr std::string_view kWideByteOrderMarks[] = {"\xFF\xFE", "\xFE\xFF"};
constexpr std::string_view kHeading = "# The PC port's settings (PC SETTINGS in the main menu).";
constexpr std::string_view kLineEnd = "\r\n";

namespace fs = std::filesystem;

// Read as bytes, a file that an editor saved as UTF-16 would give no key that a reader asks for,
// and a save over it would leave nothing of the player's settings that one could read again.
bool IsUtf16Text(std::span<const u8> bytes) {
  return std::ranges::any_of(
      kWideByteOrderMarks, [&](std::string_view mark) { return AsText(bytes).starts_with(mark); });
}

std::string Utf16Problem(const std::string& path) {
  return "cannot read " + path + ": it is UTF-16 text, not UTF-8";
}

// Absent, following links: a link that leads nowhere is written through like any other.
bool IsAbsent(const std::string& path) {
  std::error_code error;
  return fs::status(ToPath(path), error).type() == fs::file_type::not_found;
}

// Where a write of `path` goes: the end of its chain of links, so that a linked file stays linked.
std::string WriteTarget(const std::string& path) {
  fs::path target = ToPath(path);
  std::error_code error;
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(target, error)); ++hops) {
    const fs::path next = fs::read_symlink(target, error);
    if (error) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return FromPath(target);
}

void ParseLines(std::string_view text, auto& entries) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  for (const std::string_view line : Split(text, '\n')) {
    const size_t equals = line.find('=');
    if (line.starts_with('#') || equals == std::string_view::npos) continue;
    const std::string key = TrimWhitespace(line.substr(0, equals));
    if (!key.empty()) entries[key] = TrimWhitespace(line.substr(equals + 1));
  }
}

// The format has no escapes: anything else would be read back as other keys.
bool FitsOneLine(std::string_view key, std::string_view value) {
  return key.find_first_of("=\r\n") == std::string_view::npos &&
         value.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

std::string TrimWhitespace(std::string_view text) {
  constexpr std::string_view kWhitespace = " \t\r\n";
  const size_t first = text.find_first_not_of(kWhitespace);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kWhitespace) - first + 1));
}

void SettingsStore::Load(std::string_view path) {
  const std::lock_guard lock(lock_);
  path_ = path;
  saved_.clear();
  load_problem_.clear();
  save_failed_ = false;
  std::string reason;
  auto bytes = ReadWholeFile(path_, kLargestFileBytes, reason);
  if (bytes && IsUtf16Text(*bytes)) {
    reason = Utf16Problem(path_);
    bytes.reset();
  }
  if (bytes) {
    ParseLines(AsText(*bytes), saved_);
  } else if (!IsAbsent(path_)) {  // There is no file before the first change of a setting.
    load_problem_ =
        reason + ". The game runs on the default settings and leaves that file as it is.";
    load_problem_[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
  }
  values_ = saved_;
  unsaved_.clear();
  RemoveStaleTemporaries();
}

void SettingsStore::RemoveStaleTemporaries() const { RemoveStaleTemporariesOf(WriteTarget(path_)); }

std::string SettingsStore::FilePath() const {
  const std::lock_guard lock(lock_);
  return path_;
}

std::string SettingsStore::LoadProblem() const {
  const std::lock_guard lock(lock_);
  return load_problem_;
}

bool SettingsStore::SaveFailed() const {
  const std::lock_guard lock(lock_);
  return save_failed_;
}

std::string SettingsStore::Get(std::string_view key, std::string_view fallback) const {
  const std::lock_guard lock(lock_);
  for (const Map* layer : {&overrides_, &values_}) {
    if (const auto found = layer->find(key); found != layer->end()) return found->second;
  }
  return std::string(fallback);
}

bool SettingsStore::GetBool(std::string_view key, bool fallback) const {
  const std::string value = Get(key, fallback ? "on" : "off");
  return value == "1" || value == "on" || value == "yes" || value == "true";
}

bool SettingsStore::Has(std::string_view key) const {
  const std::lock_guard lock(lock_);
  return overrides_.contains(key) || values_.contains(key);
}

void SettingsStore::Set(std::string_view key, std::string_view value) {
  const std::lock_guard lock(lock_);
  const std::string name(key);
  values_[name] = value;
  if (!FitsOneLine(key, value)) {
    Log("[settings] %s is not saved: it does not fit on one line",
        name.substr(0, name.find_first_of("\r\n")).c_str());
    return;
  }
  if (const auto found = saved_.find(key); found != saved_.end() && found->second == value) return;
  saved_[name] = value;
  unsaved_[name] = std::string(value);
  Save();
}

void SettingsStore::Erase(std::string_view key) {
  const std::lock_guard lock(lock_);
  const std::string name(key);
  values_.erase(name);
  if (saved_.erase(name) == 0) return;
  unsaved_[name] = std::nullopt;
  Save();
}

void SettingsStore::SetUnsaved(std::string_view key, std::string_view value) {
  const std::lock_guard lock(lock_);
  values_[std::string(key)] = value;
}

void SettingsStore::Override(std::string_view key, std::string_view value) {
  const std::lock_guard lock(lock_);
  overrides_[std::string(key)] = value;
}

bool SettingsStore::IsOverridden(std::string_view key) const {
  const std::lock_guard lock(lock_);
  return overrides_.contains(key);
}

void SettingsStore::ScheduleAt(std::string_view key, std::string_view value, u64 frame) {
  const std::lock_guard lock(lock_);
  scheduled_.push_back({std::string(key), std::string(value), frame});
}

void SettingsStore::ApplyScheduled(u64 frame) {
  const std::lock_guard lock(lock_);
  for (const ScheduledValue& scheduled : scheduled_) {
    if (scheduled.frame == frame) values_[scheduled.key] = scheduled.value;
  }
}

void SettingsStore::Save() {
  if (path_.empty()) return;
  if (!load_problem_.empty()) {
    Log("[settings] not saved: %s could not be read, and is kept as it is", path_.c_str());
    save_failed_ = true;
    return;
  }
  // Another copy of the game, or the player's editor, may have written the file since this run
  // read it. One saved as UTF-16 meanwhile is kept as it is, as it would be at a load; a file that
  // cannot be read now for another reason is written from what this run knows.
  std::string ignored;
  const auto bytes = ReadWholeFile(path_, kLargestFileBytes, ignored);
  if (bytes && IsUtf16Text(*bytes)) {
    Log("[settings] not saved: %s", Utf16Problem(path_).c_str());
    save_failed_ = true;
    return;
  }
  if (bytes) {
    Map on_disk;
    ParseLines(AsText(*bytes), on_disk);
    for (const auto& [key, value] : unsaved_) {
      if (value) {
        on_disk[key] = *value;
      } else {
        on_disk.erase(key);
      }
    }
    saved_ = std::move(on_disk);
  }
  std::string text = std::string(kHeading).append(kLineEnd);
  for (const auto& [key, value] : saved_) {
    // A key read from an indented line may begin with the comment mark; the indent keeps it a key.
    if (key.starts_with('#')) text.append(" ");
    text.append(key).append("=").append(value).append(kLineEnd);
  }
  std::string error;
  const std::string target = WriteTarget(path_);
  save_failed_ = !ReplaceFileAtomically(target, AsBytes(text), error);
  if (save_failed_) {
    // The error names the target, which is the file's own name unless it is a link.
    const std::string named = "cannot write " + target + ": ";
    const std::string reason = error.starts_with(named) ? error.substr(named.size()) : error;
    Log("[settings] cannot write %s (%s)", path_.c_str(), reason.c_str());
    return;
  }
  unsaved_.clear();
}

SettingsStore& Settings::Store() {
  static auto& store = *new SettingsStore;  // Other threads read it until the process ends.
  return store;
}

}  // namespace ps2host
