// The record that lets a save over several files end whole or not at all. Before the first file
// of a save replaces its old version, the journal in the save's directory names it, and the old
// version is kept aside under a temporary name. A save that ends whole drops the journal, which is
// the moment that the new save becomes the card's, and then what was kept aside; one that does not
// puts every kept file back and removes those that the save made. A start after a kill finds the
// journal and does the same, so the card holds the old save or the new one, whole. Any thread.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace ps2host {

// The files of a save by name, each with whether an old version of it was kept aside.
using SaveJournal = std::map<std::string, bool>;

// Both are temporary names, which no listing shows and no game can give.
std::string SaveJournalPath(const std::string& directory);
std::string KeptPathOf(const std::string& path);
bool IsSaveJournalName(std::string_view name);

// Written in one step, and durable when it returns true.
[[nodiscard]] bool WriteSaveJournal(const std::string& directory, const SaveJournal& journal,
                                    std::string& error);

// Nothing happens where the directory has no journal. After a kill in the middle, doing it again
// finishes it.
void RollBackSave(const std::string& directory);
void FinishSave(const std::string& directory);

// Rolls back the save that a stopped run left in the directory, and removes the old versions that
// a finished one left.
void RecoverSave(const std::string& directory);

}  // namespace ps2host
