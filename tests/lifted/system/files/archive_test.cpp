// The loader against the host's CD/DVD services, on a made-up archive.
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"
#include "support/disc/game_archive.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

constexpr u32 kSector = test::kArchiveSector;

// An archive of three entries; entry 1 lies after entry 2.
struct MadeUpArchive : test::GameArchive {
  // The entries as they should arrive in memory, kept for the comparison at the end.
  std::vector<std::vector<u8>> files;

  MadeUpArchive() {
    const u32 sectors[] = {1, 3, 2};
    for (u32 n = 0; n < 3; ++n) {
      std::vector<u8> file(sectors[n] * kSector);
      // The factor on n tells the entries apart. i * 7 alone would repeat every 256 bytes, and i /
      // 301 shifts it so that misplaced data shows.
      for (u32 i = 0; i < file.size(); ++i) file[i] = static_cast<u8>(n * 37 + i * 7 + i / 301);
      files.push_back(std::move(file));
    }
    // Stored in the order 0, 2, 1, entry 1 starts after 1 + 2 sectors, at sector 3. A loader that
    // summed sizes in entry order would get 1.
    for (const u32 n : {0, 2, 1}) Add(n, files[n]);
  }
};

using LoaderOnDisc = RuntimeTest;

TEST_F(LoaderOnDisc, EntriesOfTheArchiveAreLoadedWaitingAndInTheBackground) {
  const MadeUpArchive archive;
  InsertDisc(test::IsoBuilder()
                 .AddText("SYSTEM.CNF", "BOOT2 = cdrom0:\\MAIN.ELF;1\n")
                 .Add("DATA/GAME.DAT", archive.bytes));
  const Ptr<void> first = NewBytes(3 * kSector), second = NewBytes(3 * kSector);
  i32 polls = 0;
  Run([&] {
    EXPECT_EQ(InitDiscDrive(), 0);
    EXPECT_EQ(FindDataArchive(NewString("\\DATA\\GAME.DAT;1")), 1);
    EXPECT_EQ(ReadArchiveToc(DiscLoader->archive->sector, ArchiveToc), 0);
    EXPECT_EQ(ArchiveToc[1]->first_sector, 3u);

    EXPECT_EQ(LoadDiscFile(1, first, 0, true), 0);
    EXPECT_EQ(LoadDiscFile(2, second, 1, false), 0);
    // Refused because the load of entry 2 carries a tag, so the first buffer keeps entry 1.
    EXPECT_EQ(LoadDiscFile(0, first, 1, false), 1);
    // The finished entry is stored plus one, so 3 means entry 2 and 0 means none.
    while (DiscLoader->finished_entry != 3) {
      PollDiscLoad();
      ++polls;
    }
    EXPECT_EQ(DiscLoader->load_tag, 0u);
    EXPECT_EQ(LoadDiscFilePart(1, NewBytes(kSector), 0, true, 1), 0);
  });
  EXPECT_GT(polls, 1);  // the read ran while the game went on
  EXPECT_EQ(HostBytes(first, 3 * kSector), archive.files[1]);
  EXPECT_EQ(HostBytes(second, 2 * kSector), archive.files[2]);
}

}  // namespace
}  // namespace lifted
