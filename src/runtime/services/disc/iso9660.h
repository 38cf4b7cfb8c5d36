// Files by name in a disc's ISO 9660 file system. Any thread may call these. A path may use '/' or
// '\', any letter case, and a version suffix such as ";1".
#pragma once

#include <span>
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

// Where the file lies, as ReadDiscFileOrFault would find it, without reading any of it: kNone only
// for a file that lies whole inside the image.
DiscFileFault FindDiscFileOrFault(const DiscImage& disc, std::string_view path, IsoFile& file,
                                  std::string* damage = nullptr);

// `out.size()` bytes of the file from byte `offset`, which lie inside the file. Reads only the
// sectors that hold them.
bool ReadDiscFileBytes(const DiscImage& disc, IsoFile file, u64 offset, std::span<u8> out);

// ReadDiscFile, saying why it failed. For kDamaged, `damage` says what could not be read, in the
// words that follow "damaged or incomplete: ", such as "the root directory does not lie inside the
// image" or "the volume descriptor (sector 16) cannot be read".
DiscFileFault ReadDiscFileOrFault(const DiscImage& disc, std::string_view path,
                                  std::vector<u8>& bytes, std::string* damage = nullptr);

// The most directories that a file system may name: 65,536, as many as the format has numbers for
// a disc's directories. The walk below keeps one entry for each (its place, its name, its parent),
// so this bounds what it holds, however many records name them.
inline constexpr u32 kMostDirectories = 65'536;

// The first damage in the file system, in the same words, such as "DATA\ARCHIVE.BIN does not lie
// inside the image": level by level in the order of the directories' records (the sector where a
// directory ends partway later, as below), a file or directory that does not lie inside the image,
// a directory larger than kLargestDirectory, a directory sector that cannot be read, or more than
// kMostDirectories directories. Empty when there is none, and for an image without a file system.
// Every record of every directory is checked, and the work is bounded by the disc: a directory is
// kept once for its place (the sector it starts at), however many records name it, so a record
// that leads back to a directory already met (its parent, the root) costs nothing; and each sector
// is read once, as far as the directories that claim it use it. A directory that ends partway into
// a sector has that sector checked once the directories known by then are walked, for all of them
// at once; only a directory found after that which uses more of such a sector has it read again,
// for the records past what was checked.
std::string FindFileSystemDamage(const DiscImage& disc);

// "cdrom0:\A.BIN;1" without its device: "\A.BIN;1". A path that names no device stays whole.
constexpr std::string_view WithoutDevice(std::string_view path) {
  return path.substr(path.find(':') + 1);
}

}  // namespace ps2host
