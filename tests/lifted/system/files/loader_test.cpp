/*
 * Checks the disc loader's bookkeeping against stubbed drive calls. A load records its entry, tag
 * and destination and issues a read; a waited load finishes inside the call, while a background
 * one stays pending until PollDiscLoad or WaitDiscLoad finds the drive idle and without error. The
 * tests steer the drive through the fixture's busy, error and refusals, and compare the loader's
 * state after each step.
 */
#include "lifted/sdk/cd/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class LoaderTest : public GameTest {
 protected:
  static constexpr u32 kArchiveStart = 1000;

  LoaderTest() {
    Stub(FlushCache);
    // Only a poll can find the drive busy. A call in the waiting mode returns 0 at once, so waited
    // loads end here even with busy set.
    Stub(CdSync, [this](i32 mode) { return mode == kCdPoll ? busy : 0; });
    Stub(CdGetError, [this] { return error; });
    DiscLoader->archive->sector = kArchiveStart;
    ArchiveToc[5]->first_sector = 70;
    ArchiveToc[5]->sector_count = 12;
  }

  // What a caller can see of the loader.
  static std::vector<u32> State() {
    // Entries are kept plus one, so entry 5 shows as 6 and 0 means that there is none.
    return {u32(DiscLoader->pending_entry), DiscLoader->load_tag, u32(DiscLoader->finished_entry),
            DiscLoader->destination.Load().address};
  }

  const Calls<u32, u32, Ptr<void>, Ptr<CdReadMode>>& reads =
      Stub(CdReadSectors,
           [this](u32, u32, Ptr<void>, Ptr<CdReadMode>) { return refusals-- > 0 ? 0 : 1; });
  i32 busy = 0, error = 0, refusals = 0;
  const Ptr<void> buffer = NewBytes(64);
};

TEST_F(LoaderTest, ABackgroundLoadIsTaggedUntilAPollSeesTheDriveIdle) {
  refusals = 2;  // the drive is still busy with something else
  EXPECT_EQ(LoadDiscFile(5, buffer, 1, false), 0);
  // The table fills the first 32 sectors of the archive and the entries count from behind it: 1000
  // + 32 + 70 = 1102.
  const u32 sector = kArchiveStart + 32 + 70;
  EXPECT_THAT(reads, ElementsAre(FieldsAre(sector, 12u, buffer, &DiscLoader->read_mode),
                                 FieldsAre(sector, 12u, buffer, &DiscLoader->read_mode),
                                 FieldsAre(sector, 12u, buffer, &DiscLoader->read_mode)));
  EXPECT_EQ(State(), (std::vector<u32>{6, 1, 0, buffer.address}));
  EXPECT_EQ(DiscLoader->read_mode->spindle, 1);

  // Refused, with nothing changed, while the tagged load runs.
  EXPECT_EQ(LoadDiscFile(7, NewBytes(16), 2, true), 1);
  EXPECT_EQ(LoadDiscFilePart(7, NewBytes(16), 2, true, 1), 1);
  busy = 1;
  EXPECT_EQ(PollDiscLoad(), 0);
  EXPECT_EQ(State(), (std::vector<u32>{6, 1, 0, buffer.address}));
  EXPECT_EQ(reads.size(), 3u);

  busy = 0;
  EXPECT_EQ(PollDiscLoad(), 0);
  EXPECT_EQ(State(), (std::vector<u32>{0, 0, 6, buffer.address}));
}

TEST_F(LoaderTest, AWaitedLoadLeavesTheLoaderIdleAndAPartReadsItsOwnCount) {
  // Left over from an earlier load, this must be cleared too: a waited load reports no finished
  // entry.
  DiscLoader->finished_entry = 3;
  EXPECT_EQ(LoadDiscFile(5, buffer, 4, true), 0);
  EXPECT_EQ(State(), (std::vector<u32>{0, 0, 0, buffer.address}));
  EXPECT_EQ(LoadDiscFilePart(5, buffer, 4, true, 1), 0);
  EXPECT_EQ(State(), (std::vector<u32>{0, 0, 0, buffer.address}));
  EXPECT_THAT(reads, ElementsAre(FieldsAre(kArchiveStart + 102, 12u, buffer, testing::_),
                                 FieldsAre(kArchiveStart + 102, 1u, buffer, testing::_)));
  // Each load flushes the cache, starts the read, waits for the drive and flushes again. The order
  // matters, because the second flush must come after the data has arrived.
  EXPECT_EQ(StubCallNames(),
            (std::vector<std::string>{"FlushCache", "CdReadSectors", "CdSync", "FlushCache",
                                      "FlushCache", "CdReadSectors", "CdSync", "FlushCache"}));
}

TEST_F(LoaderTest, AnUntaggedLoadIsOvertakenByTheNext) {
  const Ptr<void> second = NewBytes(16);
  EXPECT_EQ(LoadDiscFile(5, buffer, 0, false), 0);
  // Tag 0 does not protect a load, so this one is accepted while entry 5 is pending and takes its
  // place.
  EXPECT_EQ(LoadDiscFile(9, second, 0, false), 0);
  EXPECT_EQ(State(), (std::vector<u32>{10, 0, 0, second.address}));
}

TEST_F(LoaderTest, WithNothingInFlightPollingAndWaitingDoNothing) {
  PollDiscLoad();
  WaitDiscLoad();
  EXPECT_TRUE(stub_calls().empty());
  EXPECT_EQ(State(), (std::vector<u32>{0, 0, 0, 0}));
}

TEST_F(LoaderTest, AWaitPollsUntilTheLoadIsOver) {
  LoadDiscFile(5, buffer, 1, false);
  busy = 1;
  i32 polls = 0;
  // This replaces the fixture's answer, so busy no longer counts. Three busy polls and one idle
  // one make four.
  Stub(CdSync, [&](i32) { return ++polls < 4 ? 1 : 0; });
  WaitDiscLoad();
  EXPECT_EQ(polls, 4);
  EXPECT_EQ(State(), (std::vector<u32>{0, 0, 6, buffer.address}));
}

TEST_F(LoaderTest, ADriveErrorIssuesTheLoadAgainWithItsTag) {
  LoadDiscFile(5, buffer, 3, false);
  // The error is seen once the drive is idle. The load then stays pending with its tag 3 and is
  // read a second time, and only the poll without an error finishes it.
  error = 1;
  PollDiscLoad();
  EXPECT_EQ(reads.size(), 2u);
  EXPECT_EQ(State(), (std::vector<u32>{6, 3, 0, buffer.address}));
  error = 0;
  PollDiscLoad();
  EXPECT_EQ(State(), (std::vector<u32>{0, 0, 6, buffer.address}));
}

TEST_F(LoaderTest, TheTableIsReadWholeAndASeekGoesToTheEntrysFirstSector) {
  refusals = 1;
  Stub(CdSeekSector, [](u32 sector) { return i32(sector); });
  EXPECT_EQ(ReadArchiveToc(kArchiveStart, ArchiveToc), 0);
  EXPECT_THAT(reads, ElementsAre(FieldsAre(kArchiveStart, 32u, &ArchiveToc, testing::_),
                                 FieldsAre(kArchiveStart, 32u, &ArchiveToc, testing::_)));
  EXPECT_EQ(SeekDiscFile(5), i32(kArchiveStart + 102));
  DiscLoader->load_tag = 9;
  EXPECT_EQ(ClearDiscLoadTag(), 0);
  EXPECT_EQ(DiscLoader->load_tag, 0u);
}

TEST_F(LoaderTest, ADiscWithoutTheArchiveStopsTheRunInsteadOfSearchingForEver) {
  i32 searches = 0;
  // Two failed searches are still within the loader's patience, and the third finds the file. The
  // plain stub further down never finds it, and there the run must stop.
  Stub(CdSearchFile, [&](Ptr<CdFileRecord>, Ptr<char>) { return ++searches < 3 ? 0 : 1; });
  EXPECT_EQ(FindDataArchive(NewString("\\A.DAT;1")), 1);
  Stub(CdSearchFile);
  EXPECT_THAT(StopTextOf([&] { FindDataArchive(NewString("\\A.DAT;1")); }),
              testing::HasSubstr("a disc without the data archive"));
}

}  // namespace
}  // namespace lifted
