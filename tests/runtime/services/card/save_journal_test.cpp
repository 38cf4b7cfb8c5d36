// What a save's journal may change: the files of its own save, in one of the game's save folders,
// while they are as it left them; and a save that has ended whole stays so, whoever holds its
// journal.
#include <cerrno>
#include <filesystem>
#include <map>

#ifdef _WIN32
#include "platform/win32/win32.h"
#endif

#include "base/files.h"
#include "base/path.h"
#include "runtime/services/card/card_fixture.h"
#include "runtime/services/card/memory_card.h"
#include "runtime/services/card/save_journal.h"

namespace ps2host {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;
using namespace std::string_literals;

constexpr const char* kSave = "BAGVORATH2XXS00";

class Journal : public Card {
 protected:
  Journal() {
    SaveFolderPrefixHook = [] { return std::string("BAGVORATH2XX"); };
  }
  ~Journal() override {
    SaveFolderPrefixHook = nullptr;
    RemoveJournalFile = platform::RemoveFileDurably;
  }

  // Each file below the card's folder with its contents, and each directory.
  std::map<std::string, std::string> Folder() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ToPath(Host("")))) {
      const std::string name = entry.path().lexically_relative(ToPath(Host(""))).generic_string();
      files[name] = entry.is_regular_file() ? test::ReadText(entry.path().string()) : "<folder>";
    }
    return files;
  }

  // The game's save of one file: it looks the file up, then opens, writes and closes it.
  static i32 SaveOne(test::CardClient& card, const std::string& path, std::string_view contents) {
    card.GetDirectory(path, 1);
    const i32 file = card.Open(path, kCreate | kTruncate);
    const i32 written = card.Write(file, contents);
    return std::min(written, 0) | card.Close(file);
  }

  void PutWholeSave(const std::string& folder, const std::string& data) const {
    PutOnHost(folder + "/" + folder, data);
    PutOnHost(folder + "/view.ico", "view of " + data);
    PutOnHost(folder + "/icon.hdr", "head of " + data);
  }
};

// The game ends its save as soon as it has written its last file, before it says SAVED. Where the
// journal cannot be removed then (on Windows another program may hold it open without sharing its
// deletion), a commit mark makes the save whole: the next listing and the next start keep it, the
// journal goes once it can, and until then no other save begins there.
TEST_F(Journal, KeepsASaveThatEndedWholeWhateverHoldsItsJournal) {
  PutWholeSave(kSave, "old");
  const std::string folder = "/"s + kSave + "/";
  EXPECT_EQ(card_.GetInfo(), mc::kNewCard);
  ASSERT_EQ(SaveOne(card_, folder + kSave, "new") | SaveOne(card_, folder + "view.ico", "new view"),
            0);
  EXPECT_TRUE(EndMemoryCardSave());
  EXPECT_THAT(test::ListDirectory(Host(kSave)), ElementsAre(kSave, "icon.hdr", "view.ico"));
  EXPECT_EQ(OnHost(folder + kSave), "new");

  RemoveJournalFile = [](const std::string&) {
    errno = EBUSY;
    return false;
  };
  ASSERT_EQ(SaveOne(card_, folder + kSave, "newer") | SaveOne(card_, folder + "icon.hdr", "head"),
            0);
  EXPECT_TRUE(EndMemoryCardSave());
  EXPECT_THAT(log_.Take(), HasSubstr("the save is whole, and the journal goes at the next look"));
  EXPECT_THAT(card_.List(folder + "*"),
              UnorderedElementsAre(". 0", ".. 0", kSave + " 5"s, "icon.hdr 4", "view.ico 8"));
  const auto whole = Folder();
  EXPECT_EQ(whole.at(kSave + "/"s + kSave), "newer");
  EXPECT_EQ(whole.at(kSave + "/icon.hdr"s), "head");
  EXPECT_EQ(whole.count(kSave + "/"s + kSave + ".last-save.gv2-tmp"), 0u);

  // The next start, while the journal is still held: the save is kept, and one over it fails.
  {
    MemoryCard next_start(Host(""));
    test::CardClient next([&](u32 procedure, const RpcBytes& request) {
      return next_start.Call(procedure, request);
    });
    EXPECT_EQ(next.GetInfo(), mc::kNewCard);
    EXPECT_EQ(Folder(), whole);
    EXPECT_EQ(SaveOne(next, folder + kSave, "refused"), mc::kFailed);
    next.List("*");
    EXPECT_EQ(Folder(), whole);
  }
  // Once the journal can go, the next look at the folder finishes the save.
  RemoveJournalFile = platform::RemoveFileDurably;
  MemoryCard later_start(Host(""));
  test::CardClient later(
      [&](u32 procedure, const RpcBytes& request) { return later_start.Call(procedure, request); });
  EXPECT_EQ(later.GetInfo(), mc::kNewCard);
  EXPECT_THAT(test::ListDirectory(Host(kSave)), ElementsAre(kSave, "icon.hdr", "view.ico"));
  EXPECT_EQ(OnHost(folder + kSave) + OnHost(folder + "icon.hdr"), "newerhead");
  EXPECT_EQ(SaveOne(later, folder + kSave, "newest"), 0);
  EXPECT_TRUE(later_start.EndSave());
  EXPECT_EQ(OnHost(folder + kSave), "newest");
}

// Where the disk refuses the commit mark as well as the journal's removal, a save that another
// writer than the game's save routine leaves (the card's listing ends it) stays open and whole: no
// other save begins, and every later call tries again to end it, until one can.
TEST_F(Journal, GoesOnEndingASaveThatCannotEndAtOnce) {
  PutWholeSave(kSave, "old");
  const std::string folder = "/"s + kSave + "/";
  // A directory where the commit mark would go, which no rename replaces.
  PutOnHost(kSave + "/save-commit.gv2-tmp/in the way"s, "x");
  RemoveJournalFile = [](const std::string&) {
    errno = EBUSY;
    return false;
  };
  ASSERT_EQ(SaveOne(card_, folder + kSave, "new"), 0);
  card_.List("/*");
  EXPECT_THAT(log_.Take(), HasSubstr("cannot end the save in"));
  EXPECT_THAT(card_.List(folder + "*"),
              UnorderedElementsAre(". 0", ".. 0", kSave + " 3"s, "icon.hdr 11", "view.ico 11"));
  EXPECT_EQ(SaveOne(card_, "/BAGVORATH2XXS01/" + "BAGVORATH2XXS01"s, "other"), mc::kFailed);
  EXPECT_EQ(OnHost(folder + kSave), "new");

  std::filesystem::remove_all(ToPath(Host(kSave + "/save-commit.gv2-tmp"s)));
  RemoveJournalFile = platform::RemoveFileDurably;
  card_.List("*");
  EXPECT_THAT(test::ListDirectory(Host(kSave)), ElementsAre(kSave, "icon.hdr", "view.ico"));
  EXPECT_EQ(OnHost(folder + kSave), "new");
  EXPECT_EQ(SaveOne(card_, "/BAGVORATH2XXS01/" + "BAGVORATH2XXS01"s, "other"), 0);
}

// Where the journal cannot be removed and no commit mark can be written, nothing on the disk would
// keep the next start from rolling the save back. So the game's save routine learns at once, before
// it says SAVED, that its save failed, and the card holds the last save byte for byte, or none of a
// first save's files. The journal that is left has nothing to put back, and goes once it can.
TEST_F(Journal, PutsTheLastSaveBackWhereTheGamesSaveCanBeMadeTheCardsNeitherWay) {
  const std::string folder = "/"s + kSave + "/", journal = kSave + "/save-journal.gv2-tmp"s;
  for (const bool over_a_save : {true, false}) {
    SCOPED_TRACE(over_a_save ? "over a save" : "a first save");
    std::filesystem::remove_all(ToPath(Host("")));
    if (over_a_save) PutWholeSave(kSave, "old");
    // A directory where the commit mark would go, which no rename replaces.
    PutOnHost(kSave + "/save-commit.gv2-tmp/in the way"s, "x");
    const auto before = Folder();
    RemoveJournalFile = [](const std::string&) {
      errno = EBUSY;
      return false;
    };
    MemoryCard start(Host(""));
    test::CardClient card(
        [&](u32 procedure, const RpcBytes& request) { return start.Call(procedure, request); });
    ASSERT_EQ(SaveOne(card, folder + kSave, "new") | SaveOne(card, folder + "view.ico", "view") |
                  SaveOne(card, folder + "icon.hdr", "head"),
              0);
    EXPECT_FALSE(start.EndSave());
    auto left = Folder();
    EXPECT_EQ(left.erase(journal), 1u);
    EXPECT_EQ(left, before);
    if (over_a_save) {
      EXPECT_THAT(log_.Take(), HasSubstr("cannot end the save in"));  // noted once
    }

    RemoveJournalFile = platform::RemoveFileDurably;
    MemoryCard next_start(Host(""));
    test::CardClient next([&](u32 procedure, const RpcBytes& request) {
      return next_start.Call(procedure, request);
    });
    EXPECT_EQ(next.GetInfo(), mc::kNewCard);
    next.List("/*");
    EXPECT_EQ(Folder(), before);
  }
}

#ifdef _WIN32
// Another program (a virus scanner, a backup or a sync client) may hold a fresh journal open
// without sharing its deletion, and some share neither its reading. The save is whole all the same,
// as the game says: a start while the journal is held finds the new save, and the first after the
// holder has let go finishes it.
TEST_F(Journal, KeepsASaveWhoseJournalAnotherProgramHoldsHoweverItShares) {
  struct Case {
    const char* what;
    DWORD sharing;
    bool over_a_save;
  };
  const Case cases[] = {
      {"denying deletion, over a save", FILE_SHARE_READ | FILE_SHARE_WRITE, true},
      {"denying reading, over a save", FILE_SHARE_WRITE, true},
      {"sharing nothing, over a save", 0, true},
      {"denying reading, a first save", FILE_SHARE_WRITE, false},
      {"sharing nothing, a first save", 0, false},
  };
  const std::string folder = "/"s + kSave + "/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(ToPath(Host("")));
    if (c.over_a_save) PutWholeSave(kSave, "old");
    MemoryCard start(Host(""));
    test::CardClient card(
        [&](u32 procedure, const RpcBytes& request) { return start.Call(procedure, request); });
    ASSERT_EQ(SaveOne(card, folder + kSave, "new") | SaveOne(card, folder + "view.ico", "view") |
                  SaveOne(card, folder + "icon.hdr", "head"),
              0);
    const HANDLE holder =
        CreateFileW(platform::Widen(Host(kSave + "/save-journal.gv2-tmp"s)).c_str(), GENERIC_READ,
                    c.sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(start.EndSave());
    const auto new_save = [&] {
      EXPECT_EQ(OnHost(folder + kSave) + OnHost(folder + "view.ico") + OnHost(folder + "icon.hdr"),
                "newviewhead");
    };
    {
      MemoryCard held_start(Host(""));
      test::CardClient held([&](u32 procedure, const RpcBytes& request) {
        return held_start.Call(procedure, request);
      });
      EXPECT_EQ(held.GetInfo(), mc::kNewCard);
      EXPECT_THAT(held.List(folder + "*"),
                  UnorderedElementsAre(". 0", ".. 0", kSave + " 3"s, "icon.hdr 4", "view.ico 4"));
      new_save();
    }
    CloseHandle(holder);
    MemoryCard later_start(Host(""));
    test::CardClient later([&](u32 procedure, const RpcBytes& request) {
      return later_start.Call(procedure, request);
    });
    EXPECT_EQ(later.GetInfo(), mc::kNewCard);
    EXPECT_THAT(test::ListDirectory(Host(kSave)), ElementsAre(kSave, "icon.hdr", "view.ico"));
    new_save();
  }
}
#endif

// A commit mark binds the journal whose bytes it names, and a save that writes just what was there
// writes the same journal again: a mark that outlives its journal (another program holds it, so
// it cannot go) would make the next such save whole wherever a kill stops it. So no save begins
// beside one; once it can go, saves begin again.
TEST_F(Journal, BeginsNoSaveBesideACommitMarkThatOutlivedItsJournal) {
  PutWholeSave(kSave, "same");
  const std::string folder = "/"s + kSave + "/";
  RemoveJournalFile = [](const std::string& path) {
    if (!path.ends_with("save-journal.gv2-tmp")) return platform::RemoveFileDurably(path);
    errno = EBUSY;
    return false;
  };
  EXPECT_EQ(card_.GetInfo(), mc::kNewCard);
  ASSERT_EQ(SaveOne(card_, folder + kSave, "same"), 0);
  EXPECT_TRUE(EndMemoryCardSave());
  ASSERT_TRUE(IsFile(Host(kSave + "/save-commit.gv2-tmp"s)));

  // The journal can go now, and its mark cannot.
  RemoveJournalFile = [](const std::string& path) {
    if (!path.ends_with("save-commit.gv2-tmp")) return platform::RemoveFileDurably(path);
    errno = EBUSY;
    return false;
  };
  MemoryCard next_start(Host(""));
  test::CardClient next(
      [&](u32 procedure, const RpcBytes& request) { return next_start.Call(procedure, request); });
  EXPECT_EQ(next.GetInfo(), mc::kNewCard);
  next.List("/*");
  const auto held = Folder();
  EXPECT_EQ(held.count(kSave + "/save-journal.gv2-tmp"s), 0u);
  EXPECT_EQ(SaveOne(next, folder + kSave, "same"), mc::kFailed);
  EXPECT_EQ(Folder(), held);
  EXPECT_THAT(log_.Take(), HasSubstr("the folder takes no save until it is"));

  RemoveJournalFile = platform::RemoveFileDurably;
  EXPECT_EQ(SaveOne(next, folder + kSave, "same"), 0);
  EXPECT_TRUE(next_start.EndSave());
  EXPECT_THAT(test::ListDirectory(Host(kSave)), ElementsAre(kSave, "icon.hdr", "view.ico"));
  EXPECT_EQ(OnHost(folder + kSave), "same");
}

// Journals that a start finds beside the player's saves, and what each may change: a save's own
// files where they are as it left them, in a save folder of the game's. The rest of the folder
// stays byte for byte; a journal that still has something to put back stays too.
TEST_F(Journal, ChangesOnlyWhatItsOwnSaveLeft) {
  struct Case {
    const char* what;
    std::string folder;  // where the journal lies
    std::string journal;
    std::function<void()> put;
    std::map<std::string, std::string> changes;  // of the folder, "" for a file that goes
  };
  const std::string kept = kSave + "/"s + kSave + ".last-save.gv2-tmp";
  const auto killed_over_the_last = [&] {
    PutWholeSave(kSave, "old");
    PutOnHost(kept, "old");
    PutOnHost(kSave + "/"s + kSave, "new");
  };
  const auto save_journal = [](std::string name, std::string contents) {
    SaveJournal journal;
    FileVersion version{.size = contents.size()};
    Sha256 sha;
    sha.Update(AsBytes(contents));
    version.digest = sha.Finish();
    journal[std::move(name)].written.push_back(version);
    return journal;
  };
  const std::string other = "BASLUS-99999OTHER";
  const Case cases[] = {
      {"an unknown mark x",
       kSave,
       "x"s + kSave + '\0',
       [&] { PutWholeSave(kSave, "s"); },
       {{kSave + "/save-journal.gv2-tmp"s, ""}}},
      {"an unknown mark K",
       kSave,
       "K"s + kSave + '\0',
       [&] { PutWholeSave(kSave, "s"); },
       {{kSave + "/save-journal.gv2-tmp"s, ""}}},
      {"an unknown mark N",
       kSave,
       "N"s + kSave + '\0',
       [&] { PutWholeSave(kSave, "s"); },
       {{kSave + "/save-journal.gv2-tmp"s, ""}}},
      {"an unknown mark, a space",
       kSave,
       " "s + kSave + '\0',
       [&] { PutWholeSave(kSave, "s"); },
       {{kSave + "/save-journal.gv2-tmp"s, ""}}},
      // As Windows would take the name for the data file's.
      {"a name that folds onto another",
       kSave,
       "n"s + "bagvorath2xxs00" + '\0',
       [&] {
         PutWholeSave(kSave, "s");
         PutOnHost(kSave + "/bagvorath2xxs00"s, "s");
       },
       {{kSave + "/save-journal.gv2-tmp"s, ""}}},
      {"the last entry cut short", kSave, "k"s + kSave, killed_over_the_last, {}},
      {"a whole last entry",
       kSave,
       "k"s + kSave + '\0',
       killed_over_the_last,
       {{kept, ""}, {kSave + "/"s + kSave, "old"}, {kSave + "/save-journal.gv2-tmp"s, ""}}},
      {"another game's folder, a new file",
       other,
       "n" + other + '\0',
       [&] { PutOnHost(other + "/" + other, "theirs"); },
       {}},
      {"another game's folder, a file kept aside",
       other,
       "kDATA\0"s,
       [&] {
         PutOnHost(other + "/DATA", "theirs");
         PutOnHost(other + "/DATA.last-save.gv2-tmp", "planted");
       },
       {}},
      {"the card's root", "", "nMYFILE\0"s, [&] { PutOnHost("MYFILE", "the player's"); }, {}},
      {"a new file that the save did not write",
       kSave,
       [&] {
         std::string error;
         MakeDirectories(Host(kSave));
         EXPECT_TRUE(
             WriteSaveJournal(Host(kSave), save_journal(kSave, "what the save wrote"), error));
         return test::ReadText(Host(kSave + "/save-journal.gv2-tmp"s));
       }(),
       [&] { PutWholeSave(kSave, "s"); },
       {{kSave + "/save-journal.gv2-tmp"s, ""}}},
      {"a commit mark of another journal",
       kSave,
       [&] {
         std::string error;
         MakeDirectories(Host(kSave));
         EXPECT_TRUE(WriteSaveJournal(Host(kSave), save_journal("icon.hdr", "new head"), error));
         return test::ReadText(Host(kSave + "/save-journal.gv2-tmp"s));
       }(),
       [&] {
         PutOnHost(kSave + "/icon.hdr"s, "new head");
         PutOnHost(kSave + "/save-commit.gv2-tmp"s, std::string(64, '0'));
       },
       {{kSave + "/icon.hdr"s, ""},
        {kSave + "/save-journal.gv2-tmp"s, ""},
        {kSave + "/save-commit.gv2-tmp"s, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(ToPath(Host("")));
    c.put();
    PutOnHost(JoinPath(c.folder, "save-journal.gv2-tmp"), c.journal);
    auto expected = Folder();
    for (const auto& [name, contents] : c.changes) {
      if (contents.empty()) {
        expected.erase(name);
      } else {
        expected[name] = contents;
      }
    }
    MemoryCard start(Host(""));
    test::CardClient card(
        [&](u32 procedure, const RpcBytes& request) { return start.Call(procedure, request); });
    EXPECT_EQ(card.GetInfo(), mc::kNewCard);
    card.List("/*");
    card.List("/" + c.folder + "/*");
    EXPECT_EQ(Folder(), expected);
  }
}

// On a disk that tells names apart by case, the player's folder may also hold a file whose name
// differs from one of the save's only so. A save stopped before it set anything aside there has
// nothing to put back, so its journal goes and the folder takes saves again; one stopped after it
// set the file aside waits, as the host may take the two names for one file.
TEST_F(Journal, DropsAJournalWithNothingToPutBackBesideANameOfAnotherCase) {
  const auto version_of = [](std::string_view contents) {
    Sha256 sha;
    sha.Update(AsBytes(contents));
    return FileVersion{.size = contents.size(), .digest = sha.Finish()};
  };
  const std::string folder = kSave + "/"s, kept = folder + kSave + ".last-save.gv2-tmp";
  SaveJournal journal;
  journal[kSave] = {.written = {version_of("new")}, .kept = version_of("old")};
  struct Case {
    const char* what;
    bool set_aside;
    bool takes_a_save;
  };
  for (const Case c : {Case{"stopped before the old data went aside", false, true},
                       Case{"stopped with the old data aside", true, false}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(ToPath(Host("")));
    PutWholeSave(kSave, "old");
    PutOnHost(folder + "bagvorath2xxs00", "the player's");
    if (test::ListDirectory(Host(kSave)).size() != 4) {
      GTEST_SKIP() << "this file system takes names that differ only by case for one";
    }
    if (c.set_aside) {
      std::filesystem::rename(ToPath(Host(folder + kSave)), ToPath(Host(kept)));
      PutOnHost(folder + kSave, "new");
    }
    std::string error;
    ASSERT_TRUE(WriteSaveJournal(Host(kSave), journal, error)) << error;
    const auto before = Folder();

    MemoryCard start(Host(""));
    test::CardClient card(
        [&](u32 procedure, const RpcBytes& request) { return start.Call(procedure, request); });
    EXPECT_EQ(card.GetInfo(), mc::kNewCard);
    card.List("/*");
    EXPECT_EQ(SaveOne(card, "/" + folder + kSave, "newer"), c.takes_a_save ? 0 : mc::kFailed);
    EXPECT_TRUE(start.EndSave());
    if (c.takes_a_save) {
      EXPECT_THAT(test::ListDirectory(Host(kSave)),
                  ElementsAre(kSave, "bagvorath2xxs00", "icon.hdr", "view.ico"));
      EXPECT_EQ(OnHost(folder + kSave) + OnHost(folder + "bagvorath2xxs00"), "newerthe player's");
    } else {
      EXPECT_EQ(Folder(), before);
    }
  }
}

// A stopped run's journal that cannot be rolled back now (a file of the save is held, or, here, a
// directory stands where a kept file goes back) keeps its folder from a new save, which would
// write its own journal over it and set the mixed save's file aside in place of the last one.
TEST_F(Journal, TakesNoSaveWhereTheLastOneIsNotPutBack) {
  PutWholeSave(kSave, "old");
  const std::string folder = kSave + "/"s;
  PutOnHost(folder + "view.ico.last-save.gv2-tmp", "old view");
  std::filesystem::remove(ToPath(Host(folder + "view.ico")));
  PutOnHost(folder + "view.ico/in the way", "x");
  PutOnHost(folder + "save-journal.gv2-tmp", "kview.ico\0"s);
  const auto before = Folder();

  EXPECT_EQ(card_.GetInfo(), mc::kNewCard);
  EXPECT_EQ(SaveOne(card_, "/" + folder + kSave, "new"), mc::kFailed);
  card_.List("*");
  EXPECT_EQ(Folder(), before);
  EXPECT_THAT(log_.Take(), HasSubstr("the folder takes no save until it is"));

  std::filesystem::remove_all(ToPath(Host(folder + "view.ico")));
  EXPECT_EQ(SaveOne(card_, "/" + folder + kSave, "new"), 0);
  EXPECT_TRUE(EndMemoryCardSave());
  EXPECT_THAT(test::ListDirectory(Host(kSave)), ElementsAre(kSave, "icon.hdr", "view.ico"));
  EXPECT_EQ(OnHost(folder + kSave) + OnHost(folder + "view.ico"), "newold view");
}

}  // namespace
}  // namespace ps2host
