// The settings of the process: strings by key, kept in pc_settings.ini. Any thread may call.
//
// A read sees, from the top: the overrides, the values, the default that the reader passes. The
// store knows no keys and no defaults of its own. Keys, values and the path are UTF-8.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace ps2host {

inline constexpr char kSettingsFileName[] = "pc_settings.ini";

// The text without the spaces, tabs, CRs and LFs at its ends.
std::string TrimWhitespace(std::string_view text);

class SettingsStore {
 public:
  // Replaces the values with the file's; a missing file has none. Overrides and the schedule stay.
  // A file that is there but cannot be read is, until a Load reads it, never written over: the
  // values are the defaults, changes last for this run, and LoadProblem says why. Temporary files
  // that a killed write left beside the file are removed.
  void Load(std::string_view path);
  // Empty before the first Load, and until then nothing is written.
  std::string FilePath() const;
  // Why the file that the last Load found could not be read, as a sentence for the player; empty
  // when it could (or when there was none). The one who loads tells the player.
  std::string LoadProblem() const;
  // The last change that the file should have taken is not in it: the file could not be written,
  // or is kept as it is for its load problem. A write that succeeds, and a Load, clear it.
  bool SaveFailed() const;

  std::string Get(std::string_view key, std::string_view fallback) const;
  // True for exactly "1", "on", "yes" and "true".
  bool GetBool(std::string_view key, bool fallback) const;
  bool Has(std::string_view key) const;

  // These rewrite the file when they change what it holds. An entry that the file cannot hold (one
  // with a line break, say) is reported and lasts for this run only.
  void Set(std::string_view key, std::string_view value);
  void SetBool(std::string_view key, bool value) { Set(key, value ? "on" : "off"); }
  void Erase(std::string_view key);

  // A value that lasts until the next Load and is never written.
  void SetUnsaved(std::string_view key, std::string_view value);
  // A value that hides all others for the life of the process and is never written.
  void Override(std::string_view key, std::string_view value);
  bool IsOverridden(std::string_view key) const;

  // An unsaved value that takes effect when ApplyScheduled is called with `frame`.
  void ScheduleAt(std::string_view key, std::string_view value, u64 frame);
  void ApplyScheduled(u64 frame);

 private:
  using Map = std::map<std::string, std::string, std::less<>>;
  struct ScheduledValue {
    std::string key;
    std::string value;
    u64 frame;
  };

  void Save();  // With the lock held.
  void RemoveStaleTemporaries() const;

  mutable std::mutex lock_;
  std::string path_;
  std::string load_problem_;  // While not empty, nothing is written.
  mutable bool save_failed_ = false;
  Map values_;
  Map saved_;  // What the file holds.
  // This run's changes that no save has written yet: a value, or none for an erased key. A save
  // puts them over what the file then holds, so that what another run saved meanwhile stays.
  std::map<std::string, std::optional<std::string>, std::less<>> unsaved_;
  Map overrides_;
  std::vector<ScheduledValue> scheduled_;
};

// The process's store.
class Settings {
 public:
  using Text = std::string_view;

  static SettingsStore& Store();

  static void Load(Text path) { Store().Load(path); }
  static std::string FilePath() { return Store().FilePath(); }
  static std::string Get(Text key, Text fallback) { return Store().Get(key, fallback); }
  static bool GetBool(Text key, bool fallback) { return Store().GetBool(key, fallback); }
  static bool Has(Text key) { return Store().Has(key); }
  static void Set(Text key, Text value) { Store().Set(key, value); }
  static void SetBool(Text key, bool value) { Store().SetBool(key, value); }
  static void Erase(Text key) { Store().Erase(key); }
  static void SetUnsaved(Text key, Text value) { Store().SetUnsaved(key, value); }
  static void Override(Text key, Text value) { Store().Override(key, value); }
  static bool IsOverridden(Text key) { return Store().IsOverridden(key); }
  static void ScheduleAt(Text key, Text value, u64 frame) { Store().ScheduleAt(key, value, frame); }
  static void ApplyScheduled(u64 frame) { Store().ApplyScheduled(frame); }
};

}  // namespace ps2host
