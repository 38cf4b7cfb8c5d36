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

// ReadDiscFile, saying why it failed.
DiscFileFault ReadDiscFileOrFault(const DiscImage& disc, std::string_view path,
                                  std::vector<u8>& bytes);

// The path of the first file or directory, level by level in the order of the directories'
// records, that does not lie inside the image, such as "DATA\ARCHIVE.BIN" ("the root directory"
// for the root itself, or a directory's path when one of its sectors cannot be read); empty when
// all of them lie inside, and for an image without a file system. Each directory is read once, so a
// record that leads back to a directory already listed is not followed.
std::string FindFileOutsideImage(const DiscImage& disc);

// "cdrom0:\A.BIN;1" without its device: "\A.BIN;1". A path that names no device stays whole.
constexpr std::string_view WithoutDevice(std::string_view path) {
  return path.substr(path.find(':') + 1);
}

}  // namespace ps2host
