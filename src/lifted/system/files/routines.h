// The loader of the disc's archive. Nearly all of the game's data lies in one archive file, which
// begins with a table of contents of 32 sectors; the loader reads that table once at start-up and
// then loads entries by number, either before it returns or in the background, one at a time.
// Main guest thread only.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/sdk/cd/routines.h"

namespace lifted {

inline constexpr u32 kArchiveTocSectors = 32;
inline constexpr u32 kArchiveEntries = 8192;

// Where an entry lies, in sectors counted from the first sector after the table of contents.
struct ArchiveEntry : Record {
  SIZE(8);
  FIELD(0, first_sector, u32);
  FIELD(4, sector_count, u32);
};

struct DiscLoaderRecord : Record {
  SIZE(0x34);
  FIELD(0x00, archive, CdFileRecord);  // Only its start sector is read.
  FIELD(0x20, read_mode, CdReadMode);
  // The entry + 1 of the background load in flight, or 0 when the loader is idle.
  FIELD(0x24, pending_entry, i32);
  // While nonzero, further loads are refused. A load with tag 0 can be overtaken by the next.
  FIELD(0x28, load_tag, u32);
  // The entry + 1 of the last background load that finished; 0 while one is in flight.
  FIELD(0x2C, finished_entry, i32);
  FIELD(0x30, destination, Ptr<void>);
};

GLOBAL(0x2EBA00, DiscLoader, DiscLoaderRecord);
GLOBAL(0x2EBA80, ArchiveToc, ArchiveEntry[kArchiveEntries]);
GLOBAL(0x4C8F38, DataArchiveName, char[]);

#include "lifted/system/files/routines.def"

}  // namespace lifted
