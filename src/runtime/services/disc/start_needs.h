// What a start needs of a disc beyond the name and checksum of its boot file: a boot file that the
// loader can load, and the file that the game's code looks for before it goes on. Any thread may
// call FindStartProblem once the game's port has set DataArchiveNameAddress.
#pragma once

#include <string>

#include "base/types.h"
#include "runtime/core/elf_file.h"
#include "runtime/services/disc/disc_image.h"
#include "runtime/services/disc/iso9660.h"

namespace ps2host {

// Where the boot file's loaded data holds the path of the game's data archive, which its start-up
// searches the disc for until it is found; 0 while no game's port has said so.
inline u32 DataArchiveNameAddress = 0;

// The file on the disc as the ELF reader and the loader read it: only the bytes that they ask for.
// The source reads through `disc`, which must outlive it.
ElfSource ElfSourceOnDisc(const DiscImage& disc, IsoFile file);

// Why the disc, whose SYSTEM.CNF names a boot file that it holds whole, cannot start the game, in
// the words that follow "damaged or incomplete: "; empty when it can. A boot file that a checksum
// has shown to be the expected one is taken as loadable.
std::string FindStartProblem(const DiscImage& disc, bool boot_file_checksummed);

}  // namespace ps2host
