#include "runtime/services/card/save_journal.h"

#include "base/files.h"
#include "base/notes.h"
#include "base/text.h"
#include "platform/file.h"
#include "runtime/services/card/card_path.h"

namespace ps2host {
namespace {

constexpr std::string_view kJournalName = "save-journal.gv2-tmp";
constexpr std::string_view kKeptSuffix = ".last-save.gv2-tmp";

// Each file as a mark, 'k' for kept aside or 'n' for new, its name and a zero byte.
std::optional<SaveJournal> ReadSaveJournal(const std::string& directory) {
  std::string error;
  const auto bytes = ReadWholeFile(SaveJournalPath(directory), 1 << 20, error);
  if (!bytes) return std::nullopt;
  SaveJournal journal;
  size_t passed_over = 0;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\0', at);
    if (end == text.npos) break;  // cut short while it was written, which cannot happen in place
    const std::string_view entry = text.substr(at, end - at);
    // The journal comes with the card's folder, which may have been copied from anywhere: a name
    // that is not one entry of the save's directory would have the roll-back remove or replace a
    // file elsewhere, so it is refused as the card's own paths are.
    if (entry.size() > 1) {
      std::string name(entry.substr(1));
      if (IsPlainFileName(name)) {
        journal[std::move(name)] = entry[0] == 'k';
      } else {
        ++passed_over;
      }
    }
    at = end + 1;
  }
  if (passed_over != 0) {
    NoteOnce("mc journal names " + directory,
             Format("MC: the save journal in %s names %zu files that are not in its directory; "
                    "they are passed over",
                    directory.c_str(), passed_over));
  }
  return journal;
}

}  // namespace

std::string SaveJournalPath(const std::string& directory) {
  return JoinPath(directory, kJournalName);
}

std::string KeptPathOf(const std::string& path) { return path + std::string(kKeptSuffix); }

bool IsSaveJournalName(std::string_view name) {
  return name == kJournalName || name.ends_with(kKeptSuffix);
}

bool WriteSaveJournal(const std::string& directory, const SaveJournal& journal,
                      std::string& error) {
  std::string text;
  for (const auto& [name, kept] : journal) text += (kept ? 'k' : 'n') + name + '\0';
  return ReplaceFileAtomically(SaveJournalPath(directory), AsBytes(text), error);
}

// A kept file that is no longer aside has been put back already.
void RollBackSave(const std::string& directory) {
  const std::optional<SaveJournal> journal = ReadSaveJournal(directory);
  if (!journal) return;
  bool restored = true;
  for (const auto& [name, kept] : *journal) {
    const std::string path = JoinPath(directory, name);
    if (!kept) {
      if (IsFile(path) && !RemoveEntry(path)) restored = false;
    } else if (IsFile(KeptPathOf(path)) && !platform::RenameOver(KeptPathOf(path), path)) {
      restored = false;
    }
  }
  if (!restored) {
    const std::string text = "MC: cannot put the last save in " + directory +
                             " back: " + platform::LastFileError() +
                             "; it is tried again at the next start";
    NoteOnce(text, text);
    return;
  }
  RemoveEntry(SaveJournalPath(directory));
  NoteOnce("mc rolled back " + directory,
           "MC: the save in " + directory + " did not end whole; the last save is kept");
}

// The journal's removal is the commit, and it reaches the disk before any old version's does: a
// journal found after a power cut then still has every old version that it keeps aside.
void FinishSave(const std::string& directory) {
  const std::optional<SaveJournal> journal = ReadSaveJournal(directory);
  if (!journal || !platform::RemoveFileDurably(SaveJournalPath(directory))) return;
  for (const auto& [name, kept] : *journal) {
    if (kept) RemoveEntry(KeptPathOf(JoinPath(directory, name)));
  }
}

void RecoverSave(const std::string& directory) {
  RollBackSave(directory);
  if (IsFile(SaveJournalPath(directory))) return;
  for (const std::string& name : DirectoryNames(directory)) {
    if (name.ends_with(kKeptSuffix)) RemoveEntry(JoinPath(directory, name));
  }
}

}  // namespace ps2host
