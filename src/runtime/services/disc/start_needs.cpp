#include "runtime/services/disc/start_needs.h"

#include <vector>

#include "runtime/core/elf_file.h"
#include "runtime/services/disc/boot_check.h"
#include "runtime/services/disc/iso9660.h"

namespace ps2host {
namespace {

// As the game's CD library copies a path into its search request: up to the first zero byte,
// and no more than 255 bytes.
constexpr u32 kLongestSearchedPath = 255;

std::string LoadedText(const ElfFile& elf, u32 address) {
  std::string text;
  for (u32 i = 0; i < kLongestSearchedPath; ++i) {
    const u8 byte = LoadedByte(elf, address + i);
    if (byte == 0) break;
    text += static_cast<char>(byte);
  }
  return text;
}

}  // namespace

std::string FindStartProblem(const DiscImage& disc, bool boot_file_checksummed) {
  const std::string boot_path = ParseSystemCnf(disc);
  std::vector<u8> executable;
  if (!ReadDiscFile(disc, boot_path, executable)) return {};  // the boot check's to report

  // The checksum this build carries is of the game's own boot file, which loads.
  std::string problem;
  const std::optional<ElfFile> elf = ReadElfFile(BootFileName(boot_path), executable, problem);
  if (!elf) return boot_file_checksummed ? "" : problem;

  if (DataArchiveNameAddress == 0) return {};
  // The search that the game repeats until it succeeds, with the same path: a boot file without
  // a path there searches for "", which finds the root directory, and goes on.
  const std::string archive = LoadedText(*elf, DataArchiveNameAddress);
  IsoFile found;
  if (FindIsoFile(disc, archive, found)) return {};
  return "the data archive " + BootFileName(archive) + " is not on the disc";
}

}  // namespace ps2host
