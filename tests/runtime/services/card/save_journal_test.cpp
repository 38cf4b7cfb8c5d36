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
#include "base/text.h"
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

  // A file of the game's save, as the last save and as a save over it wrote it; of the same
  // contents whatever the case of its name.
  static std::string OldOf(std::string_view name) { return "old " + ToLower(name); }
  static std::string NewOf(std::string_view name) { return "new " + ToLower(name); }
  static FileVersion VersionOfText(std::string_view contents) {
    Sha256 sha;
    sha.Update(AsBytes(contents));
    return {.size = contents.size(), .digest = sha.Finish()};
  }

  // The last save, and a save over it that had replaced some of its files when it was killed.
  void KilledOverTheLast(const std::vector<std::string>& replaced) const {
    for (const std::string name : {kSave, "icon.hdr", "view.ico"}) {
      const std::string path = kSave + "/"s + name;
      const bool new_one = std::ranges::count(replaced, name) != 0;
      PutOnHost(path, new_one ? NewOf(name) : OldOf(name));
      if (new_one) PutOnHost(path + ".last-save.gv2-tmp", OldOf(name));
    }
  }

  // The journal of such a save, naming the files so.
  static SaveJournal Versioned(const std::vector<std::string>& names) {
    SaveJournal journal;
    for (const std::string& name : names) {
      journal[name] = {.written = {VersionOfText(NewOf(name))}, .kept = VersionOfText(OldOf(name))};
    }
    return journal;
  }
  std::string JournalText(const SaveJournal& journal) const {
    const std::string directory = Host("../journal");
    std::string error;
    EXPECT_TRUE(MakeDirectories(directory) && WriteSaveJournal(directory, journal, error)) << error;
    return test::ReadText(SaveJournalPath(directory));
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

// A test that leaves a save under way leaves nothing of it behind: the save ends before the test's
// folder goes, and the card lets go of the save's lock file. Where the system removes a file that
// is held open, what holds it is a descriptor that names it.
TEST(JournalFixture, EndsASaveLeftUnderWayBeforeItsFolderGoes) {
  struct LeftUnderWay : Journal {
    void TestBody() override {}
    std::string SaveWithoutTheEnd() {
      PutWholeSave(kSave, "old");
      EXPECT_EQ(SaveOne(card_, "/"s + kSave + "/" + kSave, "new"), 0);
      EXPECT_TRUE(IsFile(Host(kSave + "/save-lock.gv2-tmp"s)));
      return Host("");
    }
  };
  std::string folder;
  {
    LeftUnderWay test;
    folder = test.SaveWithoutTheEnd();
  }
  EXPECT_FALSE(IsDirectory(folder));
#ifndef _WIN32
  for (const auto& descriptor : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code unreadable;
    const std::string target = std::filesystem::read_symlink(descriptor, unreadable).string();
    EXPECT_FALSE(target.starts_with(folder)) << target;
  }
#endif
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
// without sharing its deletion, and some share neither its reading; the search indexer shares
// everything, so that the journal's removal only marks it for deletion, and it stays, readable,
// until the holder lets go. The save is whole all the same, as the game says: a start while the
// journal is held finds the new save, and the first after the holder has let go finishes it.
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
      {"sharing its deletion and reading, a first save", FILE_SHARE_READ | FILE_SHARE_DELETE,
       false},
      {"sharing everything, a first save", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
       false},
      {"sharing everything, over a save", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
       true},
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

// A save that ended with a commit mark is whole: a start while another program holds the mark
// without sharing its reading waits for it, and rolls nothing back.
TEST_F(Journal, KeepsASaveWhoseCommitMarkAnotherProgramHoldsAtTheNextStart) {
  const std::string folder = "/"s + kSave + "/";
  for (const bool over_a_save : {false, true}) {
    SCOPED_TRACE(over_a_save ? "over a save" : "a first save");
    std::filesystem::remove_all(ToPath(Host("")));
    if (over_a_save) PutWholeSave(kSave, "old");
    const auto hold = [](const std::string& path, DWORD sharing) {
      return CreateFileW(platform::Widen(path).c_str(), GENERIC_READ, sharing, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    {
      MemoryCard start(Host(""));
      test::CardClient card(
          [&](u32 procedure, const RpcBytes& request) { return start.Call(procedure, request); });
      ASSERT_EQ(SaveOne(card, folder + kSave, "new") | SaveOne(card, folder + "view.ico", "view") |
                    SaveOne(card, folder + "icon.hdr", "head"),
                0);
      const HANDLE journal =
          hold(Host(kSave + "/save-journal.gv2-tmp"s), FILE_SHARE_READ | FILE_SHARE_WRITE);
      ASSERT_NE(journal, INVALID_HANDLE_VALUE);
      EXPECT_TRUE(start.EndSave());
      CloseHandle(journal);
    }
    ASSERT_TRUE(IsFile(Host(kSave + "/save-commit.gv2-tmp"s)));
    const auto new_save = [&] {
      EXPECT_EQ(OnHost(folder + kSave) + OnHost(folder + "view.ico") + OnHost(folder + "icon.hdr"),
                "newviewhead");
    };
    const HANDLE mark = hold(Host(kSave + "/save-commit.gv2-tmp"s), 0);
    ASSERT_NE(mark, INVALID_HANDLE_VALUE);
    {
      MemoryCard held_start(Host(""));
      test::CardClient held([&](u32 procedure, const RpcBytes& request) {
        return held_start.Call(procedure, request);
      });
      held.GetInfo();
      held.List(folder + "*");
      new_save();
    }
    CloseHandle(mark);
    MemoryCard later_start(Host(""));
    test::CardClient later([&](u32 procedure, const RpcBytes& request) {
      return later_start.Call(procedure, request);
    });
    later.GetInfo();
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
      {"a name that the folder lists in another case",
       kSave,
       "n"s + "bagvorath2xxs00" + '\0',
       [&] { PutWholeSave(kSave, "s"); },
       {{kSave + "/save-journal.gv2-tmp"s, ""}}},
      // What it cannot place leaves the folder, which takes saves again.
      {"the last entry cut short",
       kSave,
       "k"s + kSave,
       killed_over_the_last,
       {{kept, ""},
        {kSave + "/save-journal.gv2-tmp"s, ""},
        {kSave + ".not-put-back-1.gv2-tmp"s, "<folder>"},
        {kSave + ".not-put-back-1.gv2-tmp/"s + kSave + ".last-save.gv2-tmp", "old"},
        {kSave + ".not-put-back-1.gv2-tmp/save-journal.gv2-tmp"s, "k"s + kSave}}},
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
       // And with them the folder that the save made.
       {{kSave + "/icon.hdr"s, ""},
        {kSave + "/save-journal.gv2-tmp"s, ""},
        {kSave + "/save-commit.gv2-tmp"s, ""},
        {kSave, ""}}},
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

// A stopped run's journal that cannot be rolled back now (here the journal cannot be removed, as
// where another program holds it) keeps its folder from a new save, which would write its own
// journal over it; once it can go, the folder takes saves again, and nothing is lost.
TEST_F(Journal, TakesNoSaveUntilTheLastOneIsPutBack) {
  const std::string folder = kSave + "/"s;
  KilledOverTheLast({kSave, "view.ico"});
  PutOnHost(folder + "save-journal.gv2-tmp", JournalText(Versioned({kSave, "view.ico"})));
  RemoveJournalFile = [](const std::string&) {
    errno = EBUSY;
    return false;
  };
  EXPECT_EQ(card_.GetInfo(), mc::kNewCard);
  EXPECT_EQ(SaveOne(card_, "/" + folder + kSave, "newer"), mc::kFailed);
  card_.List("*");
  EXPECT_THAT(log_.Take(), HasSubstr("the folder takes no save until it is"));
  EXPECT_EQ(OnHost(folder + kSave) + OnHost(folder + "view.ico"), OldOf(kSave) + OldOf("view.ico"));
  EXPECT_TRUE(IsFile(Host(folder + "save-journal.gv2-tmp")));

  RemoveJournalFile = platform::RemoveFileDurably;
  EXPECT_EQ(SaveOne(card_, "/" + folder + kSave, "newer"), 0);
  EXPECT_TRUE(EndMemoryCardSave());
  EXPECT_THAT(test::ListDirectory(Host(kSave)), ElementsAre(kSave, "icon.hdr", "view.ico"));
  EXPECT_EQ(OnHost(folder + kSave) + OnHost(folder + "view.ico"), "newer" + OldOf("view.ico"));
}

// Journals that a save over the last one may leave, killed after it had set the old versions
// aside, and what the next start makes of them. It puts the whole last save back where the journal
// names every old version aside exactly, and where it does not, it puts back none of them and
// deletes none: they leave the folder with the journal, and the folder takes saves again.
TEST_F(Journal, PutsTheWholeLastSaveBackOrNoneOfIt) {
  const std::string folder = kSave + "/"s;
  const std::string aside = kSave + ".not-put-back-1.gv2-tmp/"s;
  const std::vector<std::string> all = {kSave, "icon.hdr", "view.ico"};
  struct Case {
    const char* what;
    std::vector<std::string> replaced;  // by the killed save, its old version aside
    std::string journal;
    std::function<void()> put;                   // beside the killed save
    std::map<std::string, std::string> changes;  // of the folder, "" for a file that goes
  };
  const auto moved = [&](std::vector<std::string> names, const std::string& journal) {
    std::map<std::string, std::string> changes{{kSave + ".not-put-back-1.gv2-tmp"s, "<folder>"},
                                               {folder + "save-journal.gv2-tmp", ""},
                                               {aside + "save-journal.gv2-tmp", journal}};
    for (const std::string& name : names) {
      changes[folder + name + ".last-save.gv2-tmp"] = "";
      changes[aside + name + ".last-save.gv2-tmp"] = OldOf(name);
    }
    return changes;
  };
  const std::string left_out = JournalText(Versioned({"icon.hdr", "view.ico"}));
  const std::string other_case =
      JournalText(Versioned({"bagvorath2xxs00", "ICON.HDR", "VIEW.ICO"}));
  const std::string cut = "k"s + kSave + "\0kview.ico"s;
  std::map<std::string, std::string> put_back{{folder + "save-journal.gv2-tmp", ""}};
  for (const std::string& name : all) {
    put_back[folder + name] = OldOf(name);
    put_back[folder + name + ".last-save.gv2-tmp"] = "";
  }
  const Case cases[] = {
      {"a journal that leaves out the data file", all, left_out, [] {}, moved(all, left_out)},
      {"a journal that names every file in another case", all, other_case, [] {},
       moved(all, other_case)},
      {"an earlier release's journal, its last zero byte cut",
       {kSave, "view.ico"},
       cut,
       [] {},
       moved({kSave, "view.ico"}, cut)},
      {"the player's file of a name that differs only by case", all, JournalText(Versioned(all)),
       [&] { PutOnHost(folder + "ICON.HDR", "the player's"); }, put_back},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(ToPath(Host("")));
    KilledOverTheLast(c.replaced);
    c.put();
    PutOnHost(folder + "save-journal.gv2-tmp", c.journal);
    const auto listed = test::ListDirectory(Host(kSave));
    if (c.changes == put_back && std::ranges::count(listed, "ICON.HDR") == 0) {
      continue;  // this file system takes names that differ only by case for one
    }
    auto expected = Folder();
    for (const auto& [name, contents] : c.changes) {
      if (contents.empty()) {
        expected.erase(name);
      } else {
        expected[name] = contents;
      }
    }
    // Two starts: what one leaves, the next keeps.
    for (int start = 0; start < 2; ++start) {
      MemoryCard next(Host(""));
      test::CardClient card(
          [&](u32 procedure, const RpcBytes& request) { return next.Call(procedure, request); });
      EXPECT_EQ(card.GetInfo(), mc::kNewCard);
      EXPECT_THAT(card.List("/*"), ElementsAre(kSave + " 0"s));
      card.List("/" + folder + "*");
    }
    EXPECT_EQ(Folder(), expected);
  }
}

// States of a folder that no later try would put back, after a save over the last one was
// killed: each time, what cannot be placed leaves the folder together, into a folder beside it that
// neither the game nor the card's room sees and that no later one takes the name of, and the next
// save in the folder goes ahead.
TEST_F(Journal, TakesTheNextSaveWhereTheLastCannotBePutBack) {
  const std::string folder = kSave + "/"s;
  const std::vector<std::string> all = {kSave, "icon.hdr", "view.ico"};
  struct Case {
    const char* what;
    std::function<std::string()> change;  // after the kill; the journal
    std::vector<std::string> moved;       // besides the old versions and the journal
  };
  const Case cases[] = {
      {"another program changed a file of the save",
       [&] {
         PutOnHost(folder + "icon.hdr", "a sync client's head");
         return JournalText(Versioned(all));
       },
       {"icon.hdr"}},
      {"an old version is no longer as kept",
       [&] {
         PutOnHost(folder + "view.ico.last-save.gv2-tmp", "an editor's view");
         return JournalText(Versioned(all));
       },
       {}},
      {"a damaged journal", [&] { return JournalText(Versioned(all)).substr(0, 150); }, {}},
      {"a directory where an old version goes back",
       [&] {
         std::filesystem::remove(ToPath(Host(folder + "view.ico")));
         PutOnHost(folder + "view.ico/in the way", "x");
         return "kview.ico\0"s;
       },
       {"view.ico"}},
      {"an old version listed in another case",
       [&] {
         std::filesystem::rename(ToPath(Host(folder + "icon.hdr.last-save.gv2-tmp")),
                                 ToPath(Host(folder + "ICON.HDR.last-save.gv2-tmp")));
         return JournalText(Versioned(all));
       },
       {}},
  };
  u32 number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(ToPath(Host(kSave)));  // and not what the cases before set aside
    KilledOverTheLast(all);
    PutOnHost(folder + "save-journal.gv2-tmp", c.change());
    if (std::string_view(c.what).ends_with("another case") &&
        std::ranges::count(test::ListDirectory(Host(kSave)), "ICON.HDR.last-save.gv2-tmp") == 0) {
      continue;  // this host keeps the case that a name had, where only its case changes
    }
    std::map<std::string, std::string> before;
    for (const auto& [name, contents] : Folder()) {
      if (name.starts_with(folder)) before[name.substr(folder.size())] = contents;
    }

    MemoryCard next(Host(""));
    test::CardClient card(
        [&](u32 procedure, const RpcBytes& request) { return next.Call(procedure, request); });
    EXPECT_EQ(card.GetInfo(), mc::kNewCard);
    EXPECT_THAT(card.List("/*"), ElementsAre(kSave + " 0"s));
    const std::string aside = Format("%s.not-put-back-%u.gv2-tmp", kSave, ++number);
    EXPECT_THAT(log_.Take(), HasSubstr("are moved to " + Host(aside) + ", and the folder takes"));
    EXPECT_EQ(SaveOne(card, "/" + folder + kSave, "newer"), 0);
    EXPECT_TRUE(next.EndSave());

    // Every byte that the folder held is in one of the two.
    std::map<std::string, std::string> after;
    for (const auto& [name, contents] : Folder()) {
      if (name.starts_with(aside + "/")) after[name.substr(aside.size() + 1)] = contents;
    }
    std::vector<std::string> in_the_folder = test::ListDirectory(Host(kSave));
    for (const std::string& name : in_the_folder) {
      if (name != kSave && !IsDirectory(Host(folder + name))) after[name] = OnHost(folder + name);
    }
    before.erase(kSave);
    EXPECT_EQ(after.erase(kSave), 0u);
    std::erase_if(before, [](const auto& entry) { return entry.second == "<folder>"; });
    std::erase_if(after, [](const auto& entry) { return entry.second == "<folder>"; });
    EXPECT_EQ(after, before);
    EXPECT_EQ(OnHost(folder + kSave), "newer");
    for (const std::string& name : c.moved)
      EXPECT_TRUE(std::ranges::count(in_the_folder, name) == 0);
    // The card's room counts the save alone.
    EXPECT_EQ(card.FreeKilobytes(), 8000 - 3 + static_cast<i32>(c.moved.size()));
  }
}

// A first save that did not end whole is rolled back to nothing: the folder that it made goes, so
// that the game finds no save there; a folder that holds anything else stays with it.
TEST_F(Journal, RemovesTheFolderOfAFirstSaveThatDidNotEnd) {
  const std::string folder = kSave + "/"s;
  SaveJournal first;
  first[kSave] = {.written = {VersionOfText(NewOf(kSave))}};
  first["icon.hdr"] = {.written = {VersionOfText(NewOf("icon.hdr"))}};
  struct Case {
    const char* what;
    std::function<void()> put;
    bool stays;
  };
  const Case cases[] = {
      {"killed before its commit",
       [&] {
         PutOnHost(folder + kSave, NewOf(kSave));
         PutOnHost(folder + "icon.hdr", NewOf("icon.hdr"));
         PutOnHost(folder + "save-journal.gv2-tmp", JournalText(first));
         PutOnHost(folder + "save-lock.gv2-tmp", "");
       },
       false},
      {"killed as it synced its first file",
       [&] { PutOnHost(folder + kSave + ".1234-1.gv2-tmp", "new b"); }, false},
      {"killed once it had made the folder", [&] { MakeDirectories(Host(kSave)); }, false},
      {"beside the player's file",
       [&] {
         PutOnHost(folder + "notes.txt", "the player's");
         PutOnHost(folder + kSave, NewOf(kSave));
         PutOnHost(folder + "save-journal.gv2-tmp", JournalText(first));
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(ToPath(Host("")));
    c.put();
    MemoryCard next(Host(""));
    test::CardClient card(
        [&](u32 procedure, const RpcBytes& request) { return next.Call(procedure, request); });
    EXPECT_EQ(card.GetInfo(), mc::kNewCard);
    if (c.stays) {
      EXPECT_THAT(card.List("/*"), ElementsAre(kSave + " 0"s));
      EXPECT_THAT(test::ListDirectory(Host(kSave)), ElementsAre("notes.txt"));
    } else {
      EXPECT_THAT(card.List("/*"), ElementsAre());
      EXPECT_FALSE(IsDirectory(Host(kSave)));
    }
  }
}

}  // namespace
}  // namespace ps2host
