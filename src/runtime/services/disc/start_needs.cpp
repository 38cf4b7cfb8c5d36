#include "runtime/services/disc/start_needs.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/core/elf_file.h"
#include "runtime/services/disc/boot_check.h"
#include "runtime/services/disc/iso9660.h"

namespace ps2host {
namespace {

// As the game's CD library copies a path into its search request: up to the first zero byte,
// and no more than 255 bytes.
constexpr u32 kLongestSearchedPath = 255;

// Nothing when the text cannot be read.
std::optional<std::string> LoadedText(const ElfFile& elf, u32 address) {
  std::string text;
  for (u32 i = 0; i < kLongestSearchedPath; ++i) {
    const std::optional<u8> byte = LoadedByte(elf, address + i);
    if (!byte) return std::nullopt;
    if (*byte == 0) break;
    text += static_cast<char>(*byte);
  }
  return text;
}

}  // namespace

ElfSource ElfSourceOnDisc(const DiscImage& disc, IsoFile file) {
  // The headers and the archive's path are read a few bytes at a time: the sector that holds them
  // is kept for the next read.
  struct Kept {
    u64 sector = ~u64{0};
    std::array<u8, kSectorSize> bytes;
  };
  return {file.size, [&disc, file, kept = std::make_shared<Kept>()](u64 offset, std::span<u8> out) {
            const u64 sector = offset / kSectorSize;
            if (out.empty() || (offset + out.size() - 1) / kSectorSize != sector) {
              return ReadDiscFileBytes(disc, file, offset, out);
            }
            if (kept->sector != sector) {
              kept->sector = ~u64{0};
              const u64 start = sector * kSectorSize;
              const auto whole =
                  std::span(kept->bytes)
                      .first(static_cast<size_t>(std::min<u64>(kSectorSize, file.size - start)));
              if (!ReadDiscFileBytes(disc, file, start, whole)) return false;
              kept->sector = sector;
            }
            std::copy_n(kept->bytes.begin() + offset % kSectorSize, out.size(), out.begin());
            return true;
          }};
}

std::string FindStartProblem(const DiscImage& disc, bool boot_file_checksummed) {
  const std::string boot_path = ParseSystemCnf(disc);
  IsoFile executable;
  if (FindDiscFileOrFault(disc, boot_path, executable) != DiscFileFault::kNone) {
    return {};  // the boot check's to report
  }

  // The checksum this build carries is of the game's own boot file, which loads.
  std::string problem;
  const std::optional<ElfFile> elf =
      ReadElfFile(BootFileLabel(boot_path), ElfSourceOnDisc(disc, executable), problem);
  if (!elf) return boot_file_checksummed ? "" : problem;

  if (DataArchiveNameAddress == 0) return {};
  // The search that the game repeats until it succeeds, with the same path: a boot file without
  // a path there searches for "", which finds the root directory, and goes on.
  const std::optional<std::string> archive = LoadedText(*elf, DataArchiveNameAddress);
  if (!archive) return BootFileLabel(boot_path) + " cannot be read";
  IsoFile found;
  if (FindIsoFile(disc, *archive, found)) return {};
  return "the data archive " + BootFileName(*archive) + " is not on the disc";
}

}  // namespace ps2host
