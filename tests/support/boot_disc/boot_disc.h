// A disc that boots the game's start-up with nothing of the game's on it: a SYSTEM.CNF, a boot
// executable whose only contents are made-up data at the addresses that the start-up reads (texts,
// module lists and their arguments, jump tables, a float), placeholders for the IOP image and the
// modules that the host stands in for, and the data archive with two splash pictures drawn here.
//
//   const std::vector<u8> iso = test::MakeBootDisc();
//   const std::vector<u8> chd = test::ToChd(iso);
#pragma once

#include <vector>

#include "base/types.h"

namespace test {

inline constexpr char kBootExecutableName[] = "SLUS_299.06";
inline constexpr char kDataArchivePath[] = "DATA.BIN";

std::vector<u8> MakeBootExecutable();

// The archive: a table of contents of 32 sectors, then the files by number.
std::vector<u8> MakeDataArchive();

std::vector<u8> MakeBootDisc();

// The two splash pictures as the player sees them at full strength: 640 x 512 pixels of
// 0xAABBGGRR, row by row; `splash` is 1 or 2.
inline constexpr int kSplashWidth = 640, kSplashHeight = 512;
std::vector<u32> SplashPicture(int splash);

}  // namespace test
