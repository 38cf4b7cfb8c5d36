#include "lifted/sdk/cd/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

// The console's disc always holds the archive and the search finds it at once; a disc without it
// would have the game search for ever.
constexpr i32 kArchiveSearches = 16;

void SetReadMode() {
  DiscLoader->read_mode->spindle = 1;
  DiscLoader->read_mode->unused = 0;
  DiscLoader->read_mode->retries = 0;
  DiscLoader->read_mode->pattern = 0;
}

u32 EntrySector(i32 entry) {
  const u32 start = DiscLoader->archive->sector;
  return start + ArchiveToc[entry]->first_sector + kArchiveTocSectors;
}

// The drive refuses a read while another runs; the game tries again until it takes it.
void ReadSectors(u32 sector, u32 count, Ptr<void> destination) {
  while (CdReadSectors(sector, count, destination, DiscLoader->read_mode) == 0) LoopHead();
}

void BeginLoad(i32 entry, Ptr<void> destination, u32 tag) {
  DiscLoader->load_tag = tag;
  DiscLoader->read_mode->spindle = 1;
  DiscLoader->pending_entry = entry + 1;
  DiscLoader->read_mode->retries = 0;
  DiscLoader->read_mode->pattern = 0;
  DiscLoader->read_mode->unused = 0;
  DiscLoader->finished_entry = 0;
  DiscLoader->destination = destination;
  FlushCache(kWriteBackData);
}

void FinishIfWaiting(i32 wait) {
  if (wait == 0) return;
  CdSync(kCdWait);
  FlushCache(kWriteBackData);
  DiscLoader->pending_entry = 0;
  DiscLoader->load_tag = 0;
}

}  // namespace

i32 InitDiscDrive::Body() {
  while (CdInitDrive(0) == 0) LoopHead();
  CdSetMediaMode(kCdMediaDvd);
  return 0;
}

i32 FindDataArchive::Body(Ptr<char> name) {
  for (i32 tries = 1; CdSearchFile(&DiscLoader->archive, name) == 0; ++tries) {
    if (tries == kArchiveSearches) StopRun("a disc without the data archive, searched for", tries);
    LoopHead();
  }
  FlushCache(kWriteBackData);
  return 1;
}

i32 SeekDiscFile::Body(i32 entry) {
  const u32 first = ArchiveToc[entry]->first_sector;
  return CdSeekSector(first + DiscLoader->archive->sector + kArchiveTocSectors);
}

i32 ReadArchiveToc::Body(u32 start, Ptr<ArchiveEntry> toc) {
  SetReadMode();
  FlushCache(kWriteBackData);
  ReadSectors(start, kArchiveTocSectors, toc);
  CdSync(kCdWait);
  FlushCache(kWriteBackData);
  return 0;
}

// The entry number is not checked against the table's size, as in the game.
i32 LoadDiscFile::Body(i32 entry, Ptr<void> destination, u32 tag, i32 wait) {
  if (DiscLoader->load_tag != 0) return 1;
  BeginLoad(entry, destination, tag);
  for (;;) {
    const u32 sector = EntrySector(entry);
    if (CdReadSectors(sector, ArchiveToc[entry]->sector_count, destination,
                      DiscLoader->read_mode) != 0) {
      break;
    }
    LoopHead();
  }
  FinishIfWaiting(wait);
  return 0;
}

i32 LoadDiscFilePart::Body(i32 entry, Ptr<void> destination, u32 tag, i32 wait, u32 sectors) {
  if (DiscLoader->load_tag != 0) return 1;
  BeginLoad(entry, destination, tag);
  for (;;) {
    if (CdReadSectors(EntrySector(entry), sectors, destination, DiscLoader->read_mode) != 0) break;
    LoopHead();
  }
  FinishIfWaiting(wait);
  return 0;
}

i32 ClearDiscLoadTag::Body() {
  DiscLoader->load_tag = 0;
  return 0;
}

i32 DiscDriveBusy::Body() { return CdSync(kCdPoll); }

i32 PollDiscLoad::Body() {
  if (DiscLoader->pending_entry == 0) return 0;
  if (DiscDriveBusy() != 0) return 0;
  if (CdGetError() != 0) {
    // The failed load is issued again as it was. The tag is cleared first, or the loader would
    // refuse its own load; the new load then holds the same tag.
    const i32 entry = DiscLoader->pending_entry - 1;
    const Ptr<void> destination = DiscLoader->destination;
    const u32 tag = DiscLoader->load_tag;
    DiscLoader->load_tag = 0;
    LoadDiscFile(entry, destination, tag, false);
    return 0;
  }
  const i32 pending = DiscLoader->pending_entry;
  DiscLoader->pending_entry = 0;
  DiscLoader->finished_entry = pending;
  DiscLoader->load_tag = 0;
  FlushCache(kWriteBackData);
  return 0;
}

void WaitDiscLoad::Body() {
  if (DiscLoader->pending_entry == 0) return;
  while (DiscLoader->pending_entry != 0) {
    PollDiscLoad();
    LoopHead();
  }
}

}  // namespace lifted
