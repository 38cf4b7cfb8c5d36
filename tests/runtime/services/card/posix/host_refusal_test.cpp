// The host refuses to write, for real: through a file size limit and through permissions.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "base/files.h"
#include "base/path.h"
#include "base/sha256.h"
#include "runtime/services/card/card_fixture.h"
#include "runtime/services/card/memory_card.h"
#include "runtime/services/card/save_journal.h"

namespace ps2host {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// While one lives, no file can grow beyond the limit.
class FullDisk {
 public:
  explicit FullDisk(rlim_t limit) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &before_);
    const rlimit lower{limit, before_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FullDisk() { setrlimit(RLIMIT_FSIZE, &before_); }

 private:
  rlimit before_;
};

// Permissions do not hold for the superuser.
class OrdinaryUser {
 public:
  OrdinaryUser() { EXPECT_TRUE(user_ != 0 || seteuid(kNobody) == 0); }
  ~OrdinaryUser() { EXPECT_EQ(seteuid(user_), 0); }

 private:
  static constexpr uid_t kNobody = 65534;
  const uid_t user_ = geteuid();
};

const std::string kBlock(4000, 'n');

TEST_F(Card, KeepsTheOldSaveOnAFullDisk) {
  PutOnHost("data", "precious");
  const i32 file = card_.Open("data", kTruncate);
  {
    const FullDisk full(6000);
    EXPECT_EQ(card_.Write(file, kBlock), 4000);
    EXPECT_EQ(card_.Write(file, kBlock), -5);
  }
  EXPECT_EQ(card_.Write(file, "the block after the lost one"), -5);
  EXPECT_EQ(card_.Close(file), -5);
  EXPECT_EQ(OnHost("data"), "precious");
  EXPECT_THAT(test::ListDirectory(Host("")), ElementsAre("data"));
}

// The disk fills in the save's last file, after the first has replaced its old version.
TEST_F(Card, PutsTheLastSaveBackWhenTheDiskFillsInItsLastFile) {
  PutOnHost("SAVE/data", "old data");
  PutOnHost("SAVE/view", "old view");
  const i32 data = card_.Open("SAVE/data", kTruncate);
  EXPECT_EQ(card_.Write(data, "new data"), 8);
  EXPECT_EQ(card_.Close(data), 0);
  const i32 view = card_.Open("SAVE/view", kTruncate);
  {
    const FullDisk full(6000);
    EXPECT_EQ(card_.Write(view, kBlock), 4000);
    EXPECT_EQ(card_.Write(view, kBlock), -5);
  }
  EXPECT_EQ(card_.Close(view), -5);
  EXPECT_EQ(OnHost("SAVE/data") + OnHost("SAVE/view"), "old dataold view");
  EXPECT_THAT(test::ListDirectory(Host("SAVE")), ElementsAre("data", "view"));
}

TEST_F(Card, SavesWhenTheGamesRetrySucceeds) {
  PutOnHost("data", std::string(8000, 'o'));
  const i32 file = card_.Open("data");
  {
    const FullDisk full(6000);
    EXPECT_EQ(card_.Write(file, kBlock), -5);
    EXPECT_EQ(card_.FreeKilobytes(), 7992);
  }
  EXPECT_EQ(card_.Write(file, kBlock), 4000);
  EXPECT_EQ(card_.Close(file), 0);
  EXPECT_EQ(OnHost("data"), kBlock + std::string(4000, 'o'));
}

TEST_F(Card, ReportsAnUnwritableFolderOrFile) {
  PutOnHost("LOCKED/data", "precious");
  PutOnHost("OPEN/locked", "precious");
  const std::pair<std::string, mode_t> modes[] = {
      {scratch_.path(), 0755}, {Host("LOCKED"), 0555},      {Host("LOCKED/data"), 0666},
      {Host("OPEN"), 0777},    {Host("OPEN/locked"), 0444}, {Host(""), 0755}};
  for (const auto& [path, mode] : modes) ASSERT_EQ(chmod(path.c_str(), mode), 0);
  {
    const OrdinaryUser user;
    EXPECT_EQ(card_.Open("LOCKED/new", kCreate), -5);
    EXPECT_EQ(card_.Open("LOCKED/NEW", kMakeDirectory), -5);
    EXPECT_EQ(card_.Delete("LOCKED/data"), -5);
    for (const char* name : {"LOCKED/data", "OPEN/locked"}) {
      EXPECT_EQ(card_.Open(name, kTruncate), -5);
      EXPECT_EQ(card_.Open(name), 0);
      EXPECT_EQ(card_.Write(0, "new"), -5);
      EXPECT_EQ(card_.Close(0), -5);
      EXPECT_EQ(OnHost(name), "precious");
    }
  }
  chmod(Host("LOCKED").c_str(), 0755);
}

// A pipe where a save's data file belongs is no file of the card: the listing leaves it out, so
// the game makes the file afresh, and the save replaces the pipe.
TEST_F(Card, SavesOverAPipeThatItDoesNotList) {
  PutOnHost("SAVE/icon", "i");
  ASSERT_EQ(mkfifo(Host("SAVE/data").c_str(), 0600), 0);
  EXPECT_THAT(card_.List("/SAVE/*"), ElementsAre(". 0", ".. 0", "icon 1"));
  EXPECT_EQ(card_.Open("SAVE/data"), -4);

  const i32 file = card_.Open("SAVE/data", kCreate);
  ASSERT_GE(file, 0);
  EXPECT_EQ(card_.Write(file, kBlock), 4000);
  EXPECT_EQ(card_.Close(file), 0);
  EXPECT_TRUE(IsFile(Host("SAVE/data")));
  EXPECT_EQ(card_.Read(card_.Open("SAVE/data"), 5000), kBlock);
}

// A file of a first save that the start cannot read now (another program may hold it, or it has
// lost its read permission) is not taken for another's: nothing of the save changes until it can
// be read, and then the whole save goes, with its folder.
TEST_F(Card, WaitsForAFileOfTheSaveThatCannotBeReadNow) {
  SaveJournal journal;
  for (const char* name : {"data", "icon"}) {
    const std::string contents = std::string("new ") + name;
    PutOnHost(std::string("SAVE/") + name, contents);
    Sha256 sha;
    sha.Update(AsBytes(contents));
    journal[name].written.push_back({.size = contents.size(), .digest = sha.Finish()});
  }
  std::string error;
  ASSERT_TRUE(WriteSaveJournal(Host("SAVE"), journal, error)) << error;
  const std::pair<std::string, mode_t> modes[] = {
      {scratch_.path(), 0755}, {Host(""), 0777}, {Host("SAVE"), 0777}, {Host("SAVE/icon"), 0}};
  for (const auto& [path, mode] : modes) ASSERT_EQ(chmod(path.c_str(), mode), 0);
  {
    const OrdinaryUser user;
    EXPECT_EQ(card_.GetInfo(), mc::kNewCard);
    EXPECT_THAT(card_.List("/*"), ElementsAre("SAVE 0"));
  }
  EXPECT_THAT(log_.Take(), HasSubstr("cannot read " + Host("SAVE/icon") + " now"));
  EXPECT_THAT(test::ListDirectory(Host("SAVE")),
              ElementsAre("data", "icon", "save-journal.gv2-tmp"));

  ASSERT_EQ(chmod(Host("SAVE/icon").c_str(), 0644), 0);
  test::CardClient next_start(
      [card = std::make_shared<MemoryCard>(Host(""))](u32 procedure, const RpcBytes& request) {
        return card->Call(procedure, request);
      });
  EXPECT_EQ(next_start.GetInfo(), mc::kNewCard);
  EXPECT_THAT(next_start.List("/*"), ElementsAre());
  EXPECT_FALSE(IsDirectory(Host("SAVE")));
}

// A first save on a disk that fills after the game has checked its room: the save fails, and the
// next start finds no folder of it, in whichever file the disk filled.
TEST_F(Card, LeavesNoFolderOfAFirstSaveWhereTheDiskFills) {
  for (const int full_in : {0, 1}) {
    SCOPED_TRACE(full_in == 0 ? "in its first file" : "in its second file");
    ASSERT_EQ(card_.Open("SAVE", kMakeDirectory), 0);
    for (int file = 0; file < 2; ++file) {
      const i32 open = card_.Open(file == 0 ? "SAVE/data" : "SAVE/icon", kCreate);
      ASSERT_GE(open, 0);
      if (file < full_in) {
        EXPECT_EQ(card_.Write(open, kBlock), 4000);
        EXPECT_EQ(card_.Close(open), 0);
        continue;
      }
      {
        const FullDisk full(6000);
        EXPECT_EQ(card_.Write(open, kBlock), 4000);
        EXPECT_EQ(card_.Write(open, kBlock), -5);
      }
      EXPECT_EQ(card_.Close(open), -5);
      break;
    }
    card_.List("/*");
    test::CardClient next_start(
        [card = std::make_shared<MemoryCard>(Host(""))](u32 procedure, const RpcBytes& request) {
          return card->Call(procedure, request);
        });
    EXPECT_EQ(next_start.GetInfo(), mc::kNewCard);
    EXPECT_THAT(next_start.List("/*"), ElementsAre());
    EXPECT_FALSE(IsDirectory(Host("SAVE")));
  }
}

// The same run: the game's look at the card after THE SAVE FAILED finds no folder of the first
// save, which it would take for a save in the slot, and the next save there makes it anew. A file
// that another program has put in the folder in the meantime keeps it.
TEST_F(Card, ListsNoFolderOfAFailedFirstSaveWhenTheGameLooksAgain) {
  struct Case {
    const char* what;
    int full_in;  // the file in which the disk fills
    bool players_file;
  };
  const Case cases[] = {
      {"full in its first file", 0, false},
      {"full in its second file", 1, false},
      {"beside the player's file", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(ToPath(Host("SAVE")));
    ASSERT_EQ(card_.Open("SAVE", kMakeDirectory), 0);
    for (int file = 0; file <= c.full_in; ++file) {
      const i32 open = card_.Open(file == 0 ? "SAVE/data" : "SAVE/icon", kCreate);
      ASSERT_GE(open, 0);
      if (file < c.full_in) {
        EXPECT_EQ(card_.Write(open, kBlock), 4000);
        EXPECT_EQ(card_.Close(open), 0);
        continue;
      }
      {
        const FullDisk full(6000);
        EXPECT_EQ(card_.Write(open, kBlock), 4000);
        EXPECT_EQ(card_.Write(open, kBlock), -5);
      }
      EXPECT_EQ(card_.Close(open), -5);
    }
    if (c.players_file) {
      PutOnHost("SAVE/notes.txt", "the player's");
      EXPECT_THAT(card_.List("/*"), ElementsAre("SAVE 0"));
      EXPECT_THAT(test::ListDirectory(Host("SAVE")), ElementsAre("notes.txt"));
      continue;
    }
    EXPECT_THAT(card_.List("/*"), ElementsAre());
    EXPECT_FALSE(IsDirectory(Host("SAVE")));
    ASSERT_EQ(card_.Open("SAVE", kMakeDirectory), 0);
    const i32 data = card_.Open("SAVE/data", kCreate);
    EXPECT_EQ(card_.Write(data, "new data"), 8);
    EXPECT_EQ(card_.Close(data), 0);
    card_.List("/*");
    EXPECT_THAT(test::ListDirectory(Host("SAVE")), ElementsAre("data"));
  }
}

}  // namespace
}  // namespace ps2host
