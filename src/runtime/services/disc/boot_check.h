// Which executable a disc boots, and whether it is the expected one. Any thread may call these.
#pragma once

#include <string>
#include <string_view>

#include "runtime/services/disc/disc_image.h"
#include "runtime/services/disc/iso9660.h"

namespace ps2host {

// The most of SYSTEM.CNF that is read: 16 KiB, eight sectors. Its few lines (BOOT2, VER, VMODE)
// take under a hundred bytes, so over a hundred times that is room enough, whatever size it is
// recorded as.
inline constexpr u32 kSystemCnfBytesRead = 16 << 10;

// The path on SYSTEM.CNF's BOOT2 line without its device, such as "\SLUS_299.06;1", ready for
// ReadDiscFile. Empty when the disc has none; `fault` then says whether SYSTEM.CNF could not be
// read (kNone when it has no BOOT2 line), and `damage`, for kDamaged, what of the image failed, as
// ReadDiscFileOrFault says it. Only the lines that end within its first kSystemCnfBytesRead bytes
// count, and a last line that the file itself ends; the file must still lie whole inside the
// image.
std::string ParseSystemCnf(const DiscImage& disc, DiscFileFault* fault = nullptr,
                           std::string* damage = nullptr);

// A boot path without its leading separators and its version: "SLUS_299.06".
std::string BootFileName(std::string_view boot_path);

// How messages name the boot file: BootFileName, or, where that is empty, "the root directory" for
// a path of separators only (BOOT2 = cdrom0:\), else the path as SYSTEM.CNF gives it.
std::string BootFileLabel(std::string_view boot_path);

// The file's SHA-256 as 64 lower-case hexadecimal digits, read a piece at a time, so that no more
// than a piece of it is held however large it is recorded as; empty when it cannot be read.
std::string Sha256OfDiscFile(const DiscImage& disc, IsoFile file);

// True when the disc boots `expected_name`, that file and every other file and directory of the
// disc lie whole inside the image (FindFileSystemDamage finds nothing), and the boot file's SHA-256
// is `expected_digest`, in either letter case (an empty digest is not checked), and
// FindStartProblem finds nothing. Of the boot file only its headers are read, and the whole of it
// only for the digest. Otherwise `error` says what is wrong.
bool CheckBootDisc(const DiscImage& disc, const std::string& expected_name,
                   const std::string& expected_digest, std::string* error);

}  // namespace ps2host
