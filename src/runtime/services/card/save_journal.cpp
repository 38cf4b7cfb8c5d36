#include "runtime/services/card/save_journal.h"

#include <algorithm>
#include <memory>
#include <set>

#include "base/files.h"
#include "base/notes.h"
#include "base/text.h"
#include "runtime/services/card/card_path.h"

namespace ps2host {
namespace {

constexpr std::string_view kJournalName = "save-journal.gv2-tmp";
constexpr std::string_view kCommitName = "save-commit.gv2-tmp";
constexpr std::string_view kKeptSuffix = ".last-save.gv2-tmp";
constexpr u64 kLargestJournal = 1 << 20;
constexpr u64 kLargestMark = 64;  // a SHA-256 in hex

// A journal of this release is its entries between this one and the last, which holds the SHA-256
// of all before it; each of those is a mark, 'k' and the old version for a file kept aside or 'n'
// for a new one, the count of the versions written and each of them, and the name:
//   "k 36224 <digest> 1 36224 <digest> BAGVORATH2XXS00\0"
// where a version is its size and its digest in hexadecimal. An earlier release's journal has no
// first entry and no versions: each entry is 'k' or 'n' and the name.
constexpr std::string_view kFirstEntry = "GV2 save journal 2";
constexpr char kLastEntry = '=';

std::string CommitPath(const std::string& directory) { return JoinPath(directory, kCommitName); }

std::string Hex(const Sha256::Digest& digest) { return ToHex(digest); }

std::string TextOf(const FileVersion& version) {
  return Format("%llu ", static_cast<unsigned long long>(version.size)) + Hex(version.digest);
}

Sha256::Digest DigestOf(std::span<const u8> bytes) {
  Sha256 sha;
  sha.Update(bytes);
  return sha.Finish();
}

// Reads the space-separated fields of an entry of this release's journal.
class Fields {
 public:
  explicit Fields(std::string_view text) : text_(text) {}

  std::optional<u64> Number() {
    const auto field = Next();
    return field ? ParseNumber<u64>(*field) : std::nullopt;
  }

  std::optional<FileVersion> Version() {
    const std::optional<u64> size = Number();
    const auto hex = Next();
    if (!size || !hex || hex->size() != 64) return std::nullopt;
    FileVersion version{.size = *size};
    for (size_t i = 0; i < version.digest.size(); ++i) {
      const auto byte = ParseNumber<u8>(hex->substr(2 * i, 2), 16);
      if (!byte) return std::nullopt;
      version.digest[i] = *byte;
    }
    return version;
  }

  // All that is left.
  std::string_view Rest() const { return text_; }

 private:
  std::optional<std::string_view> Next() {
    const size_t end = text_.find(' ');
    if (end == text_.npos || end == 0) return std::nullopt;
    const std::string_view field = text_.substr(0, end);
    text_.remove_prefix(end + 1);
    return field;
  }

  std::string_view text_;
};

struct Entry {
  std::string name;
  bool kept = false;
  JournalEntry versions;  // empty in an earlier release's journal
};

struct ReadJournal {
  std::vector<u8> bytes;
  bool versioned = false;   // this release's, whole and checked
  bool unreadable = false;  // there, but not to be read now: another program may hold it
  std::vector<Entry> entries;
  size_t uncertain = 0;    // entries that cannot be read with certainty
  size_t passed_over = 0;  // names that are not of the journal's directory
};

std::optional<Entry> ParseVersionedEntry(std::string_view text) {
  if (text.size() < 2 || (text[0] != 'k' && text[0] != 'n') || text[1] != ' ') return std::nullopt;
  Entry entry{.kept = text[0] == 'k'};
  Fields fields(text.substr(2));
  if (entry.kept && !(entry.versions.kept = fields.Version())) return std::nullopt;
  const std::optional<u64> count = fields.Number();
  if (!count || *count == 0) return std::nullopt;
  for (u64 i = 0; i < *count; ++i) {
    const std::optional<FileVersion> version = fields.Version();
    if (!version) return std::nullopt;
    entry.versions.written.push_back(*version);
  }
  entry.name = fields.Rest();
  return entry;
}

// A journal of this release is written in one step, so one that does not read whole is damaged:
// none of its entries can be trusted.
void ParseVersioned(ReadJournal& journal, std::string_view text) {
  std::vector<std::string_view> entries = Split(text, '\0');
  const size_t last = entries.size() - 1;  // after the final zero byte, empty
  const bool whole =
      entries.size() >= 3 && entries[last].empty() && entries[last - 1].size() == 65 &&
      entries[last - 1][0] == kLastEntry &&
      entries[last - 1].substr(1) == Hex(DigestOf(AsBytes(text.substr(0, text.size() - 66))));
  if (whole) {
    for (size_t i = 1; i + 1 < last; ++i) {
      std::optional<Entry> entry = ParseVersionedEntry(entries[i]);
      if (!entry) break;
      journal.entries.push_back(std::move(*entry));
    }
  }
  if (!whole || journal.entries.size() != last - 2) {
    journal.entries.clear();
    journal.uncertain = 1;
    return;
  }
  journal.versioned = true;
}

// An earlier release's: each entry stands alone, and one cut short or with an unknown mark does
// nothing.
void ParseEarlier(ReadJournal& journal, std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\0', at);
    if (end == text.npos) {
      ++journal.uncertain;
      break;
    }
    const std::string_view entry = text.substr(at, end - at);
    at = end + 1;
    if (entry.empty()) continue;
    if (entry[0] != 'k' && entry[0] != 'n') {
      ++journal.uncertain;
      continue;
    }
    if (entry.size() > 1)
      journal.entries.push_back({std::string(entry.substr(1)), entry[0] == 'k'});
  }
}

std::optional<ReadJournal> ReadSaveJournal(const std::string& directory) {
  std::string error;
  std::optional<std::vector<u8>> bytes =
      ReadWholeFile(SaveJournalPath(directory), kLargestJournal, error);
  if (!bytes && !IsFile(SaveJournalPath(directory))) return std::nullopt;
  ReadJournal journal;
  if (!bytes) {
    // Nothing in it can be trusted. One larger than any journal stays so; any other may be read
    // once the program that holds it lets it go.
    journal.uncertain = 1;
    journal.unreadable = FileSize(SaveJournalPath(directory)) <= kLargestJournal;
    return journal;
  }
  journal.bytes = std::move(*bytes);
  const std::string_view text = AsText(journal.bytes);
  if (text.starts_with(std::string(kFirstEntry) + '\0')) {
    ParseVersioned(journal, text);
  } else {
    ParseEarlier(journal, text);
  }
  // The journal comes with the card's folder, which may have been copied from anywhere: a name
  // that is not one entry of the save's directory would have the roll-back remove or replace a
  // file elsewhere, so it is refused as the card's own paths are.
  const size_t before = journal.entries.size();
  std::erase_if(journal.entries, [](const Entry& entry) { return !IsPlainFileName(entry.name); });
  journal.passed_over = before - journal.entries.size();
  if (journal.passed_over != 0) {
    NoteOnce("mc journal names " + directory,
             Format("MC: the save journal in %s names %zu files that are not in its directory; "
                    "they are passed over",
                    directory.c_str(), journal.passed_over));
  }
  return journal;
}

// The bytes that WriteSaveJournal writes for the journal.
std::string JournalText(const SaveJournal& journal) {
  std::string text = std::string(kFirstEntry) + '\0';
  for (const auto& [name, versions] : journal) {
    text += versions.kept ? "k " + TextOf(*versions.kept) + ' ' : std::string("n ");
    text += Format("%zu ", versions.written.size());
    for (const FileVersion& version : versions.written) text += TextOf(version) + ' ';
    text += name + '\0';
  }
  return text + kLastEntry + Hex(DigestOf(AsBytes(text))) + '\0';
}

// The journal as the save under way wrote it, which is known whatever another program lets the
// save read of it now. It reads as ReadSaveJournal reads the file where that was written whole.
ReadJournal AsWritten(const SaveJournal& written) {
  ReadJournal journal{.versioned = true};
  const std::string text = JournalText(written);
  journal.bytes.assign(text.begin(), text.end());
  for (const auto& [name, versions] : written) {
    journal.entries.push_back(
        {.name = name, .kept = versions.kept.has_value(), .versions = versions});
  }
  return journal;
}

// The names of a directory as the card takes them, byte for byte: a journal acts on a file only
// under the very name that the directory lists. Where the directory does not list that name but
// lists another that the host may take for the same file (Windows folds the case of names), the
// journal cannot tell what an action on its name would change.
class Names {
 public:
  explicit Names(const std::string& directory) : names_(DirectoryNames(directory)) {}

  bool Has(std::string_view name) const { return std::ranges::find(names_, name) != names_.end(); }

  std::vector<std::string> Others(std::string_view name) const {
    std::vector<std::string> others;
    for (const std::string& listed : names_) {
      if (listed != name && EqualsIgnoringCase(listed, name)) others.push_back(listed);
    }
    return others;
  }

  // The old versions that saves have set aside.
  std::vector<std::string> Kept() const {
    std::vector<std::string> kept;
    for (const std::string& name : names_) {
      if (name.ends_with(kKeptSuffix)) kept.push_back(name);
    }
    return kept;
  }

 private:
  std::vector<std::string> names_;
};

bool IsWritten(const JournalEntry& versions, const std::optional<FileVersion>& version) {
  return version && std::ranges::find(versions.written, *version) != versions.written.end();
}

// What the roll-back of a save does, decided from the whole journal and the whole folder before
// anything changes: it puts the whole last save back, or it changes nothing of it.
struct RollBackPlan {
  std::vector<std::pair<std::string, std::string>> put_back;  // a kept version, over its file
  std::vector<std::string> remove;
  // Why nothing can be decided now (a file that another program holds cannot be read): nothing
  // changes, and the roll-back is tried again later.
  std::optional<std::string> wait;
  // Why the last save cannot be put back whole, whenever it is tried; the names in the folder,
  // besides the old versions kept aside, whose bytes the roll-back cannot place.
  std::optional<std::string> unproven;
  std::set<std::string> unplaced;
  std::set<std::string> named_kept;  // old versions that an entry names exactly
  size_t uncertain = 0;              // entries that cannot be read with certainty
};

// Adds to the plan what the roll-back of one entry takes. A file that cannot be read now is not
// taken for another's: the entry waits until it can be.
void RollBackEntry(const std::string& directory, const Names& names, const Entry& entry,
                   bool versioned, RollBackPlan& plan) {
  const std::string path = JoinPath(directory, entry.name), kept = KeptPathOf(path);
  const std::string kept_name = FileName(kept);
  const auto version = [&plan](const std::string& file) {
    std::optional<FileVersion> version = VersionOf(file);
    if (!version && !plan.wait) {
      plan.wait = "cannot read " + file + " now: " + platform::LastFileError();
    }
    return version;
  };
  const auto unproven = [&plan](std::string reason) {
    if (!plan.unproven) plan.unproven = std::move(reason);
  };
  if (!entry.kept) {
    if (!names.Has(entry.name)) {
      plan.uncertain += names.Others(entry.name).empty() ? 0 : 1;
      return;
    }
    if (!IsFile(path)) return;  // none of the save's files
    // A file that the save did not write is not the save's to remove.
    if (!versioned || IsWritten(entry.versions, version(path))) plan.remove.push_back(path);
    return;
  }
  if (!names.Has(kept_name)) {
    // Put back already, or never set aside; unless the host takes another name for it.
    if (!names.Others(kept_name).empty()) {
      unproven("the folder lists " + names.Others(kept_name).front() + " in place of " + kept);
    }
    return;
  }
  plan.named_kept.insert(kept_name);
  if (!IsFile(kept)) return unproven(kept + " is not a file");
  if (versioned) {
    const std::optional<FileVersion> aside = version(kept);
    if (aside && aside != entry.versions.kept) {
      unproven(kept + " is not the version that the save kept aside");
    }
  }
  if (names.Has(entry.name)) {
    // What is aside goes back over what the save wrote, or over the same bytes.
    if (!IsFile(path)) {
      plan.unplaced.insert(entry.name);
      return unproven(path + " is not a file");
    }
    if (versioned) {
      const std::optional<FileVersion> now = version(path);
      if (now && now != entry.versions.kept && !IsWritten(entry.versions, now)) {
        plan.unplaced.insert(entry.name);
        return unproven(path + " has changed since the save wrote it");
      }
    }
  } else if (const std::vector<std::string> others = names.Others(entry.name); !others.empty()) {
    plan.unplaced.insert(others.begin(), others.end());
    return unproven("the folder lists " + others.front() + " in place of " + path);
  }
  plan.put_back.emplace_back(kept, path);
}

RollBackPlan PlanRollBack(const std::string& directory, const ReadJournal& journal) {
  const Names names(directory);
  RollBackPlan plan{.uncertain = journal.uncertain};
  for (const Entry& entry : journal.entries) {
    RollBackEntry(directory, names, entry, journal.versioned, plan);
  }
  if (journal.unreadable) {
    plan.wait = "cannot read its journal now: " + platform::LastFileError();
  }
  // An old version that no entry names exactly may be of the last save, and nothing says where it
  // goes back: so no old version goes back, and none is dropped with the journal.
  for (const std::string& kept : names.Kept()) {
    if (plan.named_kept.contains(kept) || plan.unproven) continue;
    plan.unproven = plan.uncertain != 0
                        ? Format("%zu of its entries cannot be read with certainty", plan.uncertain)
                        : JoinPath(directory, kept) + " is set aside by none of its entries";
  }
  return plan;
}

void NoteStuck(const std::string& directory, const std::string& reason) {
  const std::string text = "MC: cannot put the last save in " + directory + " back: " + reason +
                           "; the folder takes no save until it is, and it is tried again at " +
                           "each save there and at the next start";
  NoteOnce(text, text);
}

// A new folder beside the save's for what its recovery cannot place. Its name is temporary, so
// the card neither lists nor counts it and the game cannot name it: the game never takes it for a
// save, and it takes none of the card's room. No other folder there has its name in any case.
std::string UnplacedFolderBeside(const std::string& directory) {
  const std::vector<std::string> beside = DirectoryNames(ParentDirectory(directory));
  for (u32 number = 1;; ++number) {
    const std::string name = FileName(directory) + Format(".not-put-back-%u.gv2-tmp", number);
    const auto taken = [&name](const std::string& other) {
      return EqualsIgnoringCase(other, name);
    };
    if (std::ranges::none_of(beside, taken)) return JoinPath(ParentDirectory(directory), name);
  }
}

// Moves the names, in their order, out of the directory into a new folder beside it, which it
// returns; nothing where one cannot be moved, with the reason in `error`, and what was moved stays
// there.
std::optional<std::string> MoveOutOf(const std::string& directory,
                                     const std::vector<std::string>& names, std::string& error) {
  const std::string place = UnplacedFolderBeside(directory);
  if (!MakeDirectories(place)) {
    error = "cannot make " + place;
    return std::nullopt;
  }
  for (const std::string& name : names) {
    if (!platform::RenameOver(JoinPath(directory, name), JoinPath(place, name))) {
      error = "cannot move " + name + " to " + place + ": " + platform::LastFileError();
      return std::nullopt;
    }
  }
  return place;
}

// The last save cannot be put back whole, and no later try would change that. Every byte that the
// roll-back cannot place leaves the folder together: the old versions kept aside, the files that
// it cannot take for the save's, then the journal and its commit mark, so that a move cut short
// leaves the journal with what it still names. The folder then holds what is left of the save
// that did not end, and takes a new save.
bool MoveUnplaced(const std::string& directory, const RollBackPlan& plan) {
  std::vector<std::string> names = Names(directory).Kept();
  names.insert(names.end(), plan.unplaced.begin(), plan.unplaced.end());
  for (const std::string& path : {SaveJournalPath(directory), CommitPath(directory)}) {
    if (IsFile(path)) names.push_back(FileName(path));
  }
  std::string error;
  const std::optional<std::string> place = MoveOutOf(directory, names, error);
  if (!place) {
    NoteStuck(directory, *plan.unproven + ", and " + error);
    return false;
  }
  const std::string text = "MC: cannot put the last save in " + directory +
                           " back: " + *plan.unproven +
                           "; its journal, the old versions kept aside and " +
                           "the files that are not the save's are moved to " + *place +
                           ", and the folder takes saves again";
  NoteOnce(text, text);
  return true;
}

// A commit mark binds whichever journal has the bytes that it names, and a save that writes just
// what was there writes the same journal again: one that outlived its journal would make such a
// save whole wherever a kill stopped it. So it goes as a journal does, and no save begins beside
// it. Whether none is left.
bool RemoveCommitMark(const std::string& directory) {
  const std::string mark = CommitPath(directory);
  if (!IsFile(mark)) {
    RemoveEntry(mark);  // nothing that binds a journal
    return true;
  }
  if (RemoveJournalFile(mark)) return true;
  const std::string text = "MC: cannot remove the commit mark in " + directory + ": " +
                           platform::LastFileError() +
                           "; the folder takes no save until it is, and it is tried again at "
                           "each save there and at the next start";
  NoteOnce(text, text);
  return false;
}

bool RollBack(const std::string& directory, const ReadJournal& journal) {
  const RollBackPlan plan = PlanRollBack(directory, journal);
  if (plan.wait) {
    NoteStuck(directory, *plan.wait);
    return false;
  }
  if (plan.unproven) return MoveUnplaced(directory, plan);
  // After a kill in the middle of these, the next roll-back finds the rest to do.
  for (const auto& [kept, path] : plan.put_back) {
    if (!platform::RenameOver(kept, path)) {
      NoteStuck(directory, "cannot put " + kept + " back: " + platform::LastFileError());
      return false;
    }
  }
  for (const std::string& path : plan.remove) {
    if (!RemoveEntry(path)) {
      NoteStuck(directory, "cannot remove " + path + ": " + platform::LastFileError());
      return false;
    }
  }
  if (plan.uncertain != 0) {
    NoteOnce("mc journal unread " + directory,
             Format("MC: the save journal in %s has %zu entries that cannot be read with "
                    "certainty; they are passed over",
                    directory.c_str(), plan.uncertain));
  }
  if (!RemoveJournalFile(SaveJournalPath(directory))) {
    NoteStuck(directory, "cannot remove its journal: " + platform::LastFileError());
    return false;
  }
  NoteOnce("mc rolled back " + directory,
           "MC: the save in " + directory + " did not end whole; the last save is kept");
  return RemoveCommitMark(directory);  // another journal's, if any
}

// The old versions that a whole save kept aside are no longer needed.
void RemoveKept(const std::string& directory, const ReadJournal& journal) {
  const Names names(directory);
  for (const Entry& entry : journal.entries) {
    const std::string kept = KeptPathOf(JoinPath(directory, entry.name));
    if (entry.kept && names.Has(FileName(kept))) RemoveEntry(kept);
  }
}

// Whether the commit mark beside the journal is this journal's.
bool IsCommitted(const std::string& directory, const ReadJournal& journal) {
  if (!journal.versioned) return false;
  std::string error;
  const auto mark = ReadWholeFile(CommitPath(directory), kLargestMark, error);
  return mark && AsText(*mark) == Hex(DigestOf(journal.bytes));
}

// The save is whole: what is left of it goes, the journal before the mark that stands for it. An
// old version that the journal does not name exactly is none of its save's to drop, and it would
// go with the journal: it is moved out of the folder first.
bool RollForward(const std::string& directory, const ReadJournal& journal) {
  std::vector<std::string> unnamed = Names(directory).Kept();
  std::erase_if(unnamed, [&journal](const std::string& kept) {
    return std::ranges::any_of(journal.entries, [&kept](const Entry& entry) {
      return entry.kept && entry.name + std::string(kKeptSuffix) == kept;
    });
  });
  std::string error;
  if (!unnamed.empty()) {
    const std::optional<std::string> place = MoveOutOf(directory, unnamed, error);
    const std::string text =
        "MC: the save journal in " + directory + " names " + Format("%zu", unnamed.size()) +
        " old versions beside it as none " + "of its save's; " +
        (place ? "they are moved to " + *place : error + "; the journal stays until they can be");
    NoteOnce(text, text);
    if (!place) return false;
  }
  RemoveKept(directory, journal);
  if (!RemoveJournalFile(SaveJournalPath(directory))) {
    const std::string text = "MC: cannot finish the save in " + directory +
                             ": cannot remove its journal: " + platform::LastFileError() +
                             "; the save is whole, and the journal goes at the next look at it";
    NoteOnce(text, text);
    return false;
  }
  return RemoveCommitMark(directory);
}

}  // namespace

std::optional<FileVersion> VersionOf(const std::string& path) {
  std::string error;
  const std::unique_ptr<platform::File> file =
      platform::File::Open(path, platform::OpenMode::kRead, error);
  if (!file) return std::nullopt;
  Sha256 sha;
  std::vector<u8> block(1 << 20);
  u64 size = 0;
  for (;;) {
    const std::optional<size_t> read = file->ReadAt(size, block);
    if (!read) return std::nullopt;
    if (*read == 0) break;
    sha.Update(std::span(block).first(*read));
    size += *read;
  }
  return FileVersion{.size = size, .digest = sha.Finish()};
}

std::string SaveJournalPath(const std::string& directory) {
  return JoinPath(directory, kJournalName);
}

std::string KeptPathOf(const std::string& path) { return path + std::string(kKeptSuffix); }

bool IsSaveJournalName(std::string_view name) {
  return name == kJournalName || name == kCommitName || name.ends_with(kKeptSuffix);
}

bool WriteSaveJournal(const std::string& directory, const SaveJournal& journal,
                      std::string& error) {
  return ReplaceFileAtomically(SaveJournalPath(directory), AsBytes(JournalText(journal)), error);
}

bool RollBackSave(const std::string& directory) {
  const std::optional<ReadJournal> journal = ReadSaveJournal(directory);
  return !journal || RollBack(directory, *journal);
}

// Before its first entry is written a save has changed nothing, and it leaves no journal.
bool RollBackSave(const std::string& directory, const SaveJournal& written) {
  return written.empty() ? RollBackSave(directory) : RollBack(directory, AsWritten(written));
}

// The journal's removal is the commit, and it reaches the disk before any old version's does: a
// journal found after a power cut then still has every old version that it keeps aside. Where the
// journal cannot go, the commit mark is the commit, and it too reaches the disk first. The mark
// names the digest of the journal that the save wrote, which is the journal's on the disk, whole:
// nothing that another program does to the file while it holds it open changes what it binds.
// A journal that the folder still lists is there, whether or not the host lets it be looked at.
SaveEnd FinishSave(const std::string& directory, const SaveJournal& written) {
  const ReadJournal journal = AsWritten(written);
  const std::string path = SaveJournalPath(directory);
  if (RemoveJournalFile(path) || !Names(directory).Has(kJournalName)) {
    RemoveKept(directory, journal);
    (void)RemoveCommitMark(directory);
    return SaveEnd::kFinished;
  }
  const std::string reason = platform::LastFileError();
  std::string error;
  if (!IsCommitted(directory, journal) &&
      !ReplaceFileAtomically(CommitPath(directory), AsBytes(Hex(DigestOf(journal.bytes))), error)) {
    const std::string text = "MC: cannot end the save in " + directory + ": cannot remove its " +
                             "journal: " + reason + ", and " + error;
    NoteOnce(text, text);
    return SaveEnd::kNotWhole;
  }
  RemoveKept(directory, journal);
  const std::string text = "MC: cannot remove the save journal in " + directory + ": " + reason +
                           "; the save is whole, and the journal goes at the next look at it";
  NoteOnce(text, text);
  return SaveEnd::kWhole;
}

bool RecoverSave(const std::string& directory) {
  const std::optional<ReadJournal> journal = ReadSaveJournal(directory);
  if (journal) {
    if (IsCommitted(directory, *journal)) return RollForward(directory, *journal);
    // A mark that another program holds may be this journal's, which makes the save whole: nothing
    // is rolled back until it can be read. One larger than any mark is none.
    if (const std::string mark = CommitPath(directory);
        journal->versioned && IsFile(mark) && FileSize(mark) <= kLargestMark) {
      std::string error;
      if (!ReadWholeFile(mark, kLargestMark, error)) {
        NoteStuck(directory, "cannot read its commit mark now: " + error);
        return false;
      }
    }
    return RollBack(directory, *journal);
  }
  // A commit mark without its journal binds nothing, and old versions without one are what a
  // finished save left.
  for (const std::string& name : DirectoryNames(directory)) {
    if (name.ends_with(kKeptSuffix)) RemoveEntry(JoinPath(directory, name));
  }
  return RemoveCommitMark(directory);
}

}  // namespace ps2host
