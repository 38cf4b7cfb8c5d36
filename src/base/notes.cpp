/*
 * Remembers the keys of notes in one set under a mutex and sends new notes to LogDiagnostic.
 * NoteOnce inserts the key and decides in one step; WouldNote only looks, so another thread may
 * have printed the note by the time its caller acts.
 */
#include "base/notes.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>

#include "base/log.h"
#include "base/text.h"

namespace ps2host {
namespace {

struct NotedKeys {
  std::mutex mutex;
  // The transparent comparator lets `contains` take a string_view without building a string.
  std::set<std::string, std::less<>> keys;
};

NotedKeys& GetNotedKeys() {
  static auto& noted = *new NotedKeys;
  return noted;
}

std::atomic<bool> repeat_notes = false;

}  // namespace

void NoteOnce(std::string_view key, std::string_view text) {
  NotedKeys& noted = GetNotedKeys();
  const std::lock_guard lock(noted.mutex);
  const bool is_new = noted.keys.emplace(key).second;
  if (is_new || repeat_notes) {
    // Logged under the lock, so a key's first line comes before its repeats.
    LogDiagnostic(Format("[host] %s%s", std::string(text).c_str(), is_new ? "" : " (again)"));
  }
}

bool WouldNote(std::string_view key) {
  NotedKeys& noted = GetNotedKeys();
  const std::lock_guard lock(noted.mutex);
  return repeat_notes || !noted.keys.contains(key);
}

void SetRepeatNotes(bool repeat) { repeat_notes = repeat; }

bool RepeatsNotes() { return repeat_notes; }

}  // namespace ps2host
