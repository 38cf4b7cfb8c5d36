// Files by name in a disc's ISO 9660 file system. Any thread may call these. A path may use '/' or
// '\', any letter case, and a version suffix such as ";1".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"
#include "runtime/services/disc/disc_image.h"

namespace ps2host {

// Where a file lies, as its directory claims: a damaged image may not hold all of it.
struct IsoFile {
  u32 lba = 0;
  u32 size = 0;  // in bytes
};

// The form in which names are compared: no version, no final dot, upper case.
std::string NormalizeIsoName(std::string_view name);

bool FindIsoFile(const DiscImage& disc, std::string_view path, IsoFile& file);

// Leaves `bytes` exactly as long as the file.
bool ReadDiscFile(const DiscImage& disc, std::string_view path, std::vector<u8>& bytes);

// Why a file could not be read: the image has no file system, the file is not in it, or the file
// or a directory on its way does not lie inside the image (an image cut short, damaged, or one
// whose records claim more than it holds).
enum class DiscFileFault { kNone, kNoFileSystem, kMissing, kDamaged };

// The most that a directory may be recorded as holding: 16 MiB, 8,192 sectors. That is room for
// 65,536 entries even of the longest records (255 bytes, 8 to a sector, as a record never crosses
// one), as many entries as the format has numbers for a disc's directories (16 bits), where a
// console disc's directory lists tens of files. A directory recorded as larger is damaged, and is
// not read: this bounds what a lookup or the walk below reads for any one directory.
inline constexpr u32 kLargestDirectory = 16 << 20;

// ReadDiscFile, saying why it failed. For kDamaged, `damage` says what could not be read, in the
// words that follow "damaged or incomplete: ", such as "the root directory does not lie inside the
// image" or "the volume descriptor (sector 16) cannot be read".
DiscFileFault ReadDiscFileOrFault(const DiscImage& disc, std::string_view path,
                                  std::vector<u8>& bytes, std::string* damage = nullptr);

// The first damage in the file system, in the same words, such as "DATA\ARCHIVE.BIN does not lie
// inside the image": level by level in the order of the directories' records, a file or directory
// that does not lie inside the image, a directory larger than kLargestDirectory, or a directory
// sector that cannot be read. Empty when there is none, and for an image without a file system.
// The work is bounded by the disc: each sector is read at most once, however many directories
// claim it, so a record that leads back to a directory already read (its parent, the root) costs
// nothing, and a sector that two directories share is walked once, as the first of them ends it.
std::string FindFileSystemDamage(const DiscImage& disc);

// "cdrom0:\A.BIN;1" without its device: "\A.BIN;1". A path that names no device stays whole.
constexpr std::string_view WithoutDevice(std::string_view path) {
  return path.substr(path.find(':') + 1);
}

}  // namespace ps2host
