#include <filesystem>
#include <functional>
#include <map>

#include "base/files.h"
#include "base/path.h"
#include "platform/environment.h"
#include "runtime/services/card/capacity.h"
#include "runtime/services/card/card_fixture.h"
#include "runtime/services/card/dir_entry.h"
#include "runtime/services/card/memory_card.h"

namespace ps2host {
namespace {

using test::GuestText;
using test::GuestWord;
using test::Request;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::UnorderedElementsAre;
using namespace std::string_literals;

constexpr u32 kBuffer = test::CardClient::kBuffer;
constexpr u32 kResultArea = test::CardClient::kResultArea;

TEST_F(Card, IsNewOnceAndCountsWholeKilobytes) {
  EXPECT_EQ(card_.GetInfo(), -1);
  EXPECT_TRUE(IsDirectory(Host("")));
  EXPECT_EQ(card_.GetInfo(), 0);
  EXPECT_EQ(GuestWord(kResultArea), 2);
  EXPECT_EQ(GuestWord(kResultArea + 144), 1);
  PutOnHost("a", "1");
  PutOnHost("SAVE/b", std::string(1025, 'b'));
  EXPECT_EQ(card_.FreeKilobytes(), 7997);
  // A file that no card could hold takes none of its room; one that fills it takes it all.
  PutOnHost("huge", std::string(8 << 20, 'h'));
  EXPECT_EQ(card_.FreeKilobytes(), 7997);
  PutOnHost("full", std::string(kCardBytes - 2048, 'f'));
  EXPECT_EQ(card_.FreeKilobytes(), 0);

  EXPECT_EQ(card_.GetInfo(1), -12);
  EXPECT_EQ(GuestWord(kResultArea) | GuestWord(kResultArea + 144), 0);
  EXPECT_EQ(card_.Call(2, Request({0, 1, 0, 0, 0}, "a")), -12);
}

TEST_F(Card, IsAbsentWithoutAFolder) {
  SetMemcardFolder("");
  for (const u32 procedure : {1, 2, 12, 13, 15}) EXPECT_EQ(card_.Call(procedure, {}), -12);
}

TEST_F(Card, AnswersTheOtherProceduresAndLogsOnRequest) {
  PutOnHost("a", "kept");
  EXPECT_EQ(MemoryCardServer(254, {}), ReplyWords({0, 0x20A, 0x20E}));
  for (const u32 procedure : {3, 10, 14, 16, 20}) EXPECT_EQ(card_.Call(procedure, {}), 0);
  for (const u32 procedure : {4, 5, 6}) EXPECT_EQ(card_.Call(procedure, {}), -4);
  EXPECT_EQ(OnHost("a"), "kept");

  platform::SetEnv("PS2HOST_MC_LOG", "0");
  EXPECT_EQ(card_.Call(11, Request({1, 2, 3, 4, 5}, "name")), -5);
  EXPECT_EQ(log_.Take(),
            "[host] MC: mcserv procedure 0xB is not implemented (failed)\n"
            "[mc] procedure 0xB: 00000001 00000002 00000003 00000004 \"name\" -> -5\n");
}

TEST_F(Card, ShowsTheGameItsWritesBeforeTheHostFileChanges) {
  PutOnHost("SAVE/data", "0123456789");
  const i32 writer = card_.Open("/SAVE/data"), reader = card_.Open("SAVE/data");
  EXPECT_EQ(card_.Seek(writer, -4, 2), 6);
  EXPECT_EQ(card_.Write(writer, "abcdef"), 6);
  EXPECT_EQ(card_.Seek(writer, 1, 1), 13);
  EXPECT_EQ(card_.Write(writer, "z"), 1);

  test::PutGuestText(kResultArea, std::string(17, 'x'));
  EXPECT_EQ(card_.Read(reader, 0xFFFFFFFF), "012345abcdef\0z"s);
  EXPECT_EQ(card_.Read(reader, 1), "");
  EXPECT_EQ(GuestText(kResultArea, 17), std::string(16, '\0') + 'x');
  EXPECT_THAT(card_.List("/SAVE/d*"), ElementsAre("data 14"));
  EXPECT_EQ(card_.Close(reader), 0);
  EXPECT_EQ(OnHost("SAVE/data"), "0123456789");

  EXPECT_EQ(card_.Flush(writer), 0);
  EXPECT_EQ(OnHost("SAVE/data"), "012345abcdef\0z"s);
  EXPECT_EQ(card_.Seek(writer, -100, 1), 0);
  EXPECT_EQ(card_.Write(writer, "!"), 1);
  EXPECT_EQ(card_.Close(writer), 0);
  EXPECT_EQ(OnHost("SAVE/data"), "!12345abcdef\0z"s);
  // The save ends when the game looks at the card again.
  EXPECT_THAT(card_.List("*"), ElementsAre("SAVE 0"));
  EXPECT_THAT(test::ListDirectory(Host("SAVE")), ElementsAre("data"));
}

TEST_F(Card, CreatesAndEmptiesFilesAtTheirClose) {
  PutOnHost("old", "precious");
  EXPECT_EQ(card_.Open("/SAVE/new"), -4);
  EXPECT_EQ(card_.Open("/SAVE/new", kCreate), 0);
  EXPECT_EQ(card_.Open("/SAVE/new"), 1);
  EXPECT_EQ(card_.Open("old", kTruncate), 2);
  EXPECT_EQ(card_.Write(0, std::string(2000, 'n')), 2000);
  EXPECT_THAT(card_.List("/SAVE/*"), ElementsAre(". 0", ".. 0", "new 2000"));
  EXPECT_THAT(card_.List("*"), UnorderedElementsAre("SAVE 0", "old 0"));
  EXPECT_EQ(card_.FreeKilobytes(), 7998);
  EXPECT_FALSE(IsFile(Host("SAVE/new")));
  EXPECT_EQ(OnHost("old"), "precious");

  EXPECT_EQ(card_.Close(0) | card_.Close(2), 0);
  EXPECT_EQ(OnHost("SAVE/new").size(), 2000u);
  EXPECT_EQ(OnHost("old"), "");
}

TEST_F(Card, DoesNotTruncateWithoutAFreeDescriptor) {
  PutOnHost("data", "precious");
  for (i32 i = 0; i < 32; ++i) ASSERT_EQ(card_.Open("data", kCreate), i);
  EXPECT_EQ(card_.Open("data", kTruncate), -7);
  EXPECT_EQ(card_.Close(5), 0);
  EXPECT_EQ(card_.Open("data"), 5);
  EXPECT_EQ(card_.Read(5, 100), "precious");
}

TEST_F(Card, KeepsTheOldSaveWhenAWriteIsOutOfBounds) {
  PutOnHost("data", "precious");
  const u32 file = card_.Open("data", kTruncate);
  EXPECT_EQ(card_.Seek(file, 0x7FFFFFFF), -5);
  EXPECT_EQ(card_.Seek(file, 0, 1), 0);
  EXPECT_EQ(card_.Call(6, Request({file, 0, 0, 0xFFFFFFFF, 0, 0, kBuffer, 0})), -5);
  EXPECT_EQ(card_.Close(file), -5);
  EXPECT_EQ(OnHost("data"), "precious");
}

TEST_F(Card, KeepsTheCardsFilesTogetherWithinItsSize) {
  // 7990 kilobytes taken on the host, in a directory and out of it.
  PutOnHost("OTHER/game", std::string(7000 << 10, 'o'));
  PutOnHost("data", std::string(990 << 10, 'd'));
  const i32 file = card_.Open("SAVE/new", kCreate);
  // The last ten kilobytes fit, in pieces, the last to the card's last byte.
  EXPECT_EQ(card_.Write(file, std::string(9 << 10, 'n')), 9 << 10);
  EXPECT_EQ(card_.Write(file, std::string(1 << 10, 'n')), 1 << 10);
  EXPECT_EQ(card_.FreeKilobytes(), 0);
  // One byte more, in this file or another, does not, and neither save is kept.
  EXPECT_EQ(card_.Write(file, "n"), -5);
  EXPECT_THAT(log_.Take(), HasSubstr("the card has no room for it"));
  const i32 other = card_.Open("data");
  ASSERT_EQ(card_.Seek(other, 990 << 10), 990 << 10);
  EXPECT_EQ(card_.Write(other, "d"), -5);
  EXPECT_EQ(card_.Close(other), -5);
  EXPECT_EQ(card_.Close(file), -5);
  EXPECT_FALSE(IsFile(Host("SAVE/new")));
  EXPECT_EQ(OnHost("data"), std::string(990 << 10, 'd'));
  // A save written over in place still fits on a full card.
  PutOnHost("SAVE/new", std::string(10 << 10, 'n'));
  EXPECT_EQ(card_.FreeKilobytes(), 0);
  const i32 again = card_.Open("data");
  EXPECT_EQ(card_.Write(again, "again"), 5);
  EXPECT_EQ(card_.Close(again), 0);
  EXPECT_EQ(OnHost("data").substr(0, 6), "againd");
}

// The game's save over a file: opened for reading and writing, its length set by a write at its
// end, then its blocks from the start. A file that the card could not hold cannot be read, and a
// save over it holds just the new save.
TEST_F(Card, ReadsNoFileLargerThanTheCardAndSavesOverOneWhole) {
  constexpr u64 kLarger = u64{kCardBytes} + 100'000'000;
  const std::string save = std::string(60, 's') + "tail";
  for (const u64 size : {u64{kCardBytes}, u64{kCardBytes} + 1, kLarger}) {
    SCOPED_TRACE(size);
    const std::string name = "SAVE/data" + std::to_string(size);
    PutOnHost(name, "old");
    std::filesystem::resize_file(ToPath(Host(name)), size);
    const bool fits = size <= kCardBytes;

    const i32 reader = card_.Open(name);
    EXPECT_EQ(card_.Read(reader, 3), fits ? "old" : "error -5");
    const std::string log = log_.Take();
    EXPECT_EQ(log.find("MC: cannot read " + Host(name) + ": it is larger than 8192000 bytes") !=
                  std::string::npos,
              !fits)
        << log;
    EXPECT_EQ(card_.Close(reader), 0);

    const i32 writer = card_.Open(name, 3);
    EXPECT_EQ(card_.Seek(writer, 60), 60);
    EXPECT_EQ(card_.Write(writer, "tail"), 4);
    EXPECT_EQ(card_.Seek(writer, 0), 0);
    EXPECT_EQ(card_.Write(writer, save.substr(0, 60)), 60);
    EXPECT_EQ(card_.Close(writer), 0);
    EXPECT_THAT(log_.Take(), Not(HasSubstr("cannot save")));

    // A file that fits keeps what the save did not reach, as the card would.
    const std::string now = OnHost(name);
    EXPECT_EQ(now.size(), fits ? size : save.size());
    EXPECT_EQ(now.substr(0, save.size()), save);
    const i32 again = card_.Open(name);
    EXPECT_EQ(card_.Read(again, 64), now.substr(0, 64));
    EXPECT_EQ(card_.Close(again), 0);
    // A card filled by one file has no room for the next size's save.
    EXPECT_EQ(card_.Delete(name), 0);
  }
}

// The game's save of a file: it looks the file up, then opens, writes and closes it.
i32 SaveFile(test::CardClient& card, const std::string& path, std::string_view contents) {
  card.GetDirectory(path, 1);
  const i32 file = card.Open(path, test::CardClient::kCreate | test::CardClient::kTruncate);
  const i32 written = card.Write(file, contents);
  return std::min(written, 0) | card.Close(file);
}

// A save is three files, written one after another. The last save, whole or not, stays as it was
// until the new one is whole; the game then lists the card, which ends the save.
TEST_F(Card, KeepsTheLastSaveUntilTheNewOneIsWhole) {
  const std::map<std::string, std::string> last = {{"data", "old data"}, {"icon.hdr", "old head"}};
  struct Ending {
    const char* how;
    std::function<i32(test::CardClient&)> last_file;
  };
  const Ending endings[] = {
      {"saved", [](auto& card) { return SaveFile(card, "/SAVE/view.ico", "new view"); }},
      {"no room for the last file, found by the game's own check",
       [](auto& card) {
         card.GetDirectory("/SAVE/view.ico", 1);
         return -1;
       }},
      {"a write past the card's end",
       [](auto& card) {
         const i32 file = card.Open("/SAVE/view.ico", kCreate);
         card.Seek(file, kCardBytes);
         return card.Write(file, "x") | card.Close(file);
       }},
  };
  std::string notes;
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.how);
    for (const auto& [name, contents] : last) PutOnHost("SAVE/" + name, contents);
    RemoveEntry(Host("SAVE/view.ico"));
    const bool saves = ending.how == "saved"s;

    EXPECT_EQ(SaveFile(card_, "/SAVE/data", "new data"), 0);
    EXPECT_EQ(SaveFile(card_, "/SAVE/icon.hdr", "new head"), 0);
    // In the middle of the save the game reads back what it wrote.
    const i32 data = card_.Open("/SAVE/data");
    EXPECT_EQ(card_.Read(data, 100), "new data");
    EXPECT_EQ(card_.Close(data), 0);
    EXPECT_EQ(ending.last_file(card_) < 0, !saves);

    EXPECT_THAT(card_.List("*"), ElementsAre("SAVE 0"));
    if (saves) {
      EXPECT_THAT(test::ListDirectory(Host("SAVE")), ElementsAre("data", "icon.hdr", "view.ico"));
      EXPECT_EQ(OnHost("SAVE/data") + OnHost("SAVE/icon.hdr"), "new datanew head");
    } else {
      EXPECT_THAT(test::ListDirectory(Host("SAVE")), ElementsAre("data", "icon.hdr"));
      for (const auto& [name, contents] : last) EXPECT_EQ(OnHost("SAVE/" + name), contents);
    }
    notes += log_.Take();
  }
  EXPECT_THAT(notes, HasSubstr("did not end whole; the last save is kept"));
}

// A disk of so many units, each of that many bytes, under the card's folder, which is its root: as
// on a disk of FAT or exFAT, each file takes whole units, and so does each directory.
struct DiskUnderTheCard {
  inline static std::string root;
  inline static u64 unit = 0, units = 0;

  static u64 UnitsTaken() {
    u64 taken = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ToPath(root))) {
      taken += entry.is_directory() ? 1 : (entry.file_size() + unit - 1) / unit;
    }
    return taken;
  }

  explicit DiskUnderTheCard(std::string folder) {
    root = std::move(folder);
    RoomOnTheDisk = [](const std::string&) {
      return std::optional<platform::DiskRoom>(
          {(units - std::min(units, UnitsTaken())) * unit, unit});
    };
  }
  ~DiskUnderTheCard() { RoomOnTheDisk = platform::RoomInDirectory; }
};

// The game's first save, as the game checks the card's room: for a free slot, the card's free room
// less the two kilobytes that it keeps in hand must hold 90, and before each file the free room
// less two must hold the file's kilobytes. On a disk of any unit, a first save that the game finds
// room for at the slot is found room for at each file and fits whole, with its journal, which takes
// a second unit for its rewrite beside it as the last file replaces its draft. Its files take 22
// pages of 4 KiB, 5 clusters of 32 KiB or 3 of 128 KiB; with its directory and the journal's two
// copies, 25, 8 or 6 units.
TEST_F(Card, FindsRoomForAFirstSaveJustWhereItFitsOnADiskOfAnyUnit) {
  const std::pair<std::string, u64> files[] = {
      {"BAGVORATH2XXS00", 36224}, {"view.ico", 45144}, {"icon.hdr", 964}};
  const auto has_room_for = [this](u64 kilobytes) {
    return i64{card_.FreeKilobytes()} - 2 >= static_cast<i64>(kilobytes);
  };
  struct Disk {
    u64 unit, units_that_the_save_takes, fewest_that_take_it;
  };
  const Disk disks[] = {{4 << 10, 25, 28}, {32 << 10, 8, 8}, {128 << 10, 6, 6}};
  const DiskUnderTheCard disk(Host(""));
  for (const auto& [unit, units_that_the_save_takes, fewest_that_take_it] : disks) {
    for (u64 units = units_that_the_save_takes - 3; units <= fewest_that_take_it + 1; ++units) {
      SCOPED_TRACE(testing::Message() << units << " units of " << unit << " bytes");
      std::filesystem::remove_all(ToPath(Host("BAGVORATH2XXS00")));
      DiskUnderTheCard::unit = unit, DiskUnderTheCard::units = units;
      const bool found_room = has_room_for(90);
      EXPECT_EQ(found_room, units >= fewest_that_take_it);
      if (!found_room) continue;
      EXPECT_EQ(card_.Open("/BAGVORATH2XXS00", kMakeDirectory), 0);
      for (const auto& [name, size] : files) {
        ASSERT_TRUE(has_room_for((size + 1023) / 1024)) << name;
        EXPECT_EQ(SaveFile(card_, "/BAGVORATH2XXS00/" + name, std::string(size, 's')), 0) << name;
      }
      card_.List("*");
      EXPECT_EQ(DiskUnderTheCard::UnitsTaken() + 2, units_that_the_save_takes);
    }
  }
}

// A first save that stopped after the game made its directory leaves that directory empty: the
// game's next look at the card removes it, and the next save, in the same slot, is found room just
// where a first save fits. An empty directory that stays (another program's, such as a sync client
// that brings back the one that a save stopped in) is one that the game lists, and it saves in the
// next slot, whose directory is still to be made: that save is found room only where it fits
// beside the empty one, which takes a unit of its own.
TEST_F(Card, FindsRoomForASaveInTheNextSlotBesideTheEmptyDirectoryOfOneThatStopped) {
  const auto has_room_for = [this](u64 kilobytes) {
    return i64{card_.FreeKilobytes()} - 2 >= static_cast<i64>(kilobytes);
  };
  const std::pair<u64, u64> disks[] = {{4 << 10, 28}, {32 << 10, 8}, {128 << 10, 6}};
  const DiskUnderTheCard disk(Host(""));
  // The run's first look at the card, which the game makes at its start, before it makes any
  // directory: a directory left empty by a save that stopped in an earlier run goes then.
  card_.FreeKilobytes();
  for (const bool stays : {false, true}) {
    const std::string next = stays ? "BAGVORATH2XXS01" : "BAGVORATH2XXS00";
    const std::pair<std::string, u64> files[] = {
        {next, 36224}, {"view.ico", 45144}, {"icon.hdr", 964}};
    for (const auto& [unit, fewest_for_a_first_save] : disks) {
      for (const u64 units : {fewest_for_a_first_save, fewest_for_a_first_save + 1}) {
        SCOPED_TRACE(testing::Message() << units << " units of " << unit << " bytes"
                                        << (stays ? ", the empty directory staying" : ""));
        for (const char* folder : {"BAGVORATH2XXS00", "BAGVORATH2XXS01"}) {
          std::filesystem::remove_all(ToPath(Host(folder)));
        }
        DiskUnderTheCard::unit = unit, DiskUnderTheCard::units = units;
        if (stays) {
          ASSERT_TRUE(MakeDirectories(Host("BAGVORATH2XXS00")));
        } else {
          ASSERT_EQ(card_.Open("/BAGVORATH2XXS00", kMakeDirectory), 0);
        }
        card_.List("*");
        EXPECT_EQ(IsDirectory(Host("BAGVORATH2XXS00")), stays);
        const bool found_room = has_room_for(90);
        EXPECT_EQ(found_room, units > fewest_for_a_first_save || !stays);
        if (!found_room) continue;
        EXPECT_EQ(card_.Open("/" + next, kMakeDirectory), 0);
        for (const auto& [name, size] : files) {
          ASSERT_TRUE(has_room_for((size + 1023) / 1024)) << name;
          EXPECT_EQ(SaveFile(card_, "/" + next + "/" + name, std::string(size, 's')), 0) << name;
        }
        card_.List("*");
        EXPECT_LE(DiskUnderTheCard::UnitsTaken() + 2, units);
      }
    }
  }
}

// A run that stopped in the middle of a save left its journal: the next run puts the last save
// back before the game sees the card, or, where the save had ended, drops what was kept aside. A
// file whose old version is not aside holds the one there is, which the rollback leaves.
TEST_F(Card, PutsBackTheSaveThatAStoppedRunLeftHalfDone) {
  PutOnHost("SAVE/data", "new data");
  PutOnHost("SAVE/data.last-save.gv2-tmp", "old data");
  PutOnHost("SAVE/view.ico", "new view");
  PutOnHost("SAVE/save-journal.gv2-tmp", "kdata\0nview.ico\0nicon.hdr\0"s);
  PutOnHost("ENDED/data", "new data");
  PutOnHost("ENDED/data.last-save.gv2-tmp", "old data");
  PutOnHost("NOTHING-ASIDE/data", "new data");
  PutOnHost("NOTHING-ASIDE/icon.sys", "new icon");
  PutOnHost("NOTHING-ASIDE/save-journal.gv2-tmp", "kdata\0kicon.sys\0"s);
  EXPECT_EQ(card_.FreeKilobytes(), 7996);
  EXPECT_THAT(test::ListDirectory(Host("SAVE")), ElementsAre("data"));
  EXPECT_EQ(OnHost("SAVE/data"), "old data");
  EXPECT_THAT(test::ListDirectory(Host("ENDED")), ElementsAre("data"));
  EXPECT_EQ(OnHost("ENDED/data"), "new data");
  EXPECT_THAT(test::ListDirectory(Host("NOTHING-ASIDE")), ElementsAre("data", "icon.sys"));
  EXPECT_EQ(OnHost("NOTHING-ASIDE/data") + OnHost("NOTHING-ASIDE/icon.sys"), "new datanew icon");
}

// The game started twice on one card folder: whatever the second copy does while the first is in
// the middle of a save, the first one's save ends whole, and the second saves there once it has.
TEST_F(Card, KeepsTheSaveThatAnotherCopyHasUnderWayWhole) {
  struct Meddling {
    const char* what;
    std::function<bool(test::CardClient&)> done;
    bool refused;
  };
  const Meddling meddlings[] = {
      {"sees the card first", [](auto& card) { return card.GetInfo() == mc::kNewCard; }, false},
      {"opens a file of the save", [](auto& card) { return card.Open("/SAVE/icon.hdr") >= 0; },
       false},
      {"lists the save", [](auto& card) { return card.GetDirectory("/SAVE/*") >= 0; }, false},
      {"deletes a file of the save", [](auto& card) { return card.Delete("/SAVE/icon.hdr") == 0; },
       true},
      {"saves there itself",
       [](auto& card) { return SaveFile(card, "/SAVE/icon.hdr", "their head") == 0; }, true},
  };
  for (const Meddling& meddling : meddlings) {
    SCOPED_TRACE(meddling.what);
    PutOnHost("SAVE/data", "old data");
    PutOnHost("SAVE/icon.hdr", "old head");
    MemoryCard first_copy(Host("")), second_copy(Host(""));
    test::CardClient first([&](u32 procedure, const RpcBytes& request) {
      return first_copy.Call(procedure, request);
    });
    test::CardClient second([&](u32 procedure, const RpcBytes& request) {
      return second_copy.Call(procedure, request);
    });
    EXPECT_EQ(first.GetInfo(), mc::kNewCard);
    ASSERT_EQ(SaveFile(first, "/SAVE/data", "new data"), 0);
    EXPECT_NE(meddling.done(second), meddling.refused);
    ASSERT_EQ(SaveFile(first, "/SAVE/icon.hdr", "new head"), 0);
    EXPECT_THAT(first.List("/SAVE/*"), UnorderedElementsAre(". 0", ".. 0", "data 8", "icon.hdr 8"));
    EXPECT_THAT(test::ListDirectory(Host("SAVE")), ElementsAre("data", "icon.hdr"));
    EXPECT_EQ(OnHost("SAVE/data") + OnHost("SAVE/icon.hdr"), "new datanew head");

    EXPECT_EQ(SaveFile(second, "/SAVE/icon.hdr", "last head"), 0);
    second.List("*");
    EXPECT_EQ(OnHost("SAVE/icon.hdr"), "last head");
  }
  EXPECT_THAT(log_.Take(), HasSubstr("another copy of the game is saving there"));
}

// A card folder copied from elsewhere may hold a journal that names files outside the card, as a
// new file that the next start would remove or a kept one that it would put back over another.
// Such names are passed over; the save's own files are still put back.
TEST_F(Card, PutsBackNothingOutsideTheCardThatAJournalNames) {
  const std::string outside = scratch_.Write("outside", "theirs");
  const std::string kept = scratch_.Write("kept", "theirs");
  scratch_.Write("kept.last-save.gv2-tmp", "planted");
  PutOnHost("SAVE/data", "new data");
  PutOnHost("SAVE/data.last-save.gv2-tmp", "old data");
  // Each entry is its mark, 'k' for kept aside or 'n' for new, and its name.
  std::string journal = "kdata\0"s;
  for (const std::string& entry :
       {"n../../outside"s, "n..\\..\\outside"s, "n" + outside, "nSAVE/../../../outside"s,
        "k../../kept"s, "k..\\..\\kept"s, "k" + kept, "n.."s, "k."s}) {
    journal += entry + '\0';
  }
  PutOnHost("SAVE/save-journal.gv2-tmp", journal);

  EXPECT_EQ(card_.FreeKilobytes(), 7999);
  EXPECT_EQ(test::ReadText(outside), "theirs");
  EXPECT_EQ(test::ReadText(kept), "theirs");
  EXPECT_EQ(test::ReadText(scratch_ / "kept.last-save.gv2-tmp"), "planted");
  EXPECT_THAT(test::ListDirectory(Host("SAVE")), ElementsAre("data"));
  EXPECT_EQ(OnHost("SAVE/data"), "old data");
  EXPECT_THAT(log_.Take(), HasSubstr("names 9 files that are not in its directory"));
}

TEST_F(Card, GoesOnReportingAFailedSave) {
  PutOnHost("data", "precious");
  const i32 file = card_.Open("data");
  EXPECT_EQ(card_.Write(file, "new"), 3);
  for (const std::string& name : test::ListDirectory(Host(""))) {
    if (name != "data") RemoveEntry(Host(name));
  }
  EXPECT_EQ(card_.Write(file, "er"), -5);
  EXPECT_THAT(log_.Take(), HasSubstr("MC: cannot save "));
  EXPECT_EQ(card_.Flush(file), -5);
  for (int attempt = 0; attempt < 3; ++attempt) EXPECT_EQ(card_.Close(file), -5);

  EXPECT_EQ(card_.Open("data"), file);
  EXPECT_EQ(card_.Read(file, 100), "precious");
  EXPECT_EQ(card_.Close(file), 0);
}

TEST_F(Card, ReportsWhatItCannotCreateOrRead) {
  PutOnHost("file", "x");
  EXPECT_EQ(card_.Open("SAVE", kMakeDirectory), 0);
  EXPECT_EQ(card_.Open("SAVE", kMakeDirectory), -4);
  EXPECT_EQ(card_.Open("file/SAVE", kMakeDirectory), -5);
  for (const char* name : {"file/data", "SAVE", "/", "../outside", "NUL"}) {
    EXPECT_EQ(card_.Open(name, kCreate), -5) << name;
  }
  EXPECT_THAT(test::ListDirectory(Host("")), ElementsAre("SAVE", "file"));

  const i32 file = card_.Open("file");
  RemoveEntry(Host("file"));
  EXPECT_EQ(card_.Read(file, 1), "error -5");
  EXPECT_EQ(card_.Write(file, "y"), -5);
}

TEST_F(Card, DeletesFilesAndEmptyDirectoriesButNeverItself) {
  PutOnHost("SAVE/old", "x");
  const i32 old = card_.Open("SAVE/old"), fresh = card_.Open("SAVE/new", kCreate);
  EXPECT_EQ(card_.Write(old, "y"), 1);
  EXPECT_EQ(card_.Delete("SAVE/old"), 0);
  EXPECT_EQ(card_.Delete("SAVE"), -5);
  EXPECT_EQ(card_.Delete("SAVE/new"), 0);
  EXPECT_EQ(card_.Close(old) | card_.Close(fresh), 0);
  EXPECT_EQ(card_.Delete("SAVE/new"), -4);

  PutOnHost(TemporaryPathFor("SAVE/old"), "left by a crash");
  EXPECT_EQ(card_.Delete("SAVE"), 0);
  for (const char* root : {"/", "", ".", "SAVE/.."}) EXPECT_EQ(card_.Delete(root), -5) << root;
  EXPECT_THAT(test::ListDirectory(Host("")), IsEmpty());
}

TEST_F(Card, ListsInInstalmentsFromTheCurrentDirectory) {
  PutOnHost("SAVE/" + std::string(40, 'n'), "123");
  EXPECT_THAT(card_.List("/*"), ElementsAre("SAVE 0"));
  EXPECT_EQ(GuestWord(kBuffer + 20), 0x8427);
  EXPECT_THAT(card_.List("/SAVE/*", 2), ElementsAre(". 0", ".. 0"));
  EXPECT_THAT(card_.List("", 2, true), ElementsAre(std::string(31, 'n') + " 3"));
  EXPECT_EQ(GuestWord(kBuffer + 20), 0x8417);
  EXPECT_EQ(card_.GetDirectory("", 2, true), 0);
  EXPECT_EQ(card_.GetDirectory("/NONE/*"), -4);

  EXPECT_EQ(card_.ChangeDirectory("SAVE"), 0);
  EXPECT_EQ(card_.GetDirectory("*"), 1);
  EXPECT_EQ(card_.ChangeDirectory("../.."), -4);
  EXPECT_EQ(GuestText(kResultArea, 7), "//SAVE\0"s);
}

TEST_F(Card, StampsEntriesWithTheLocalTimeOfTheLastWrite) {
  PutOnHost("data", "x");
  std::tm local{.tm_sec = 9,
                .tm_min = 7,
                .tm_hour = 14,
                .tm_mday = 5,
                .tm_mon = 2,
                .tm_year = 126,
                .tm_isdst = -1};
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
  std::filesystem::last_write_time(ToPath(Host("data")), std::chrono::file_clock::from_sys(when));
  ASSERT_EQ(card_.GetDirectory("data"), 1);
  EXPECT_EQ(ToHex(AsBytes(GuestText(kBuffer, 16))),
            "0009070e0503ea07"
            "0009070e0503ea07");

  WriteCardDirEntry(kBuffer, Host("absent"), "absent");
  EXPECT_EQ(GuestWord(kBuffer + 16), -1);
}

}  // namespace
}  // namespace ps2host
