// Writes a disc image as a CHD of one data track, with its hunks stored as they are.
//
// Version 5 of the format: a header, a map of one 32-bit hunk number per hunk, the hunks of 8 CD
// frames of 2448 bytes (the 2048 bytes of a sector, then zeros for the rest of the raw sector and
// its subcode), and the track's metadata. Both checksums are filled in, so that the format's own
// checker accepts the file too.
#pragma once

#include <span>
#include <vector>

#include "base/types.h"

namespace test {

// `image` is whole 2048-byte sectors.
std::vector<u8> ToChd(std::span<const u8> image);

}  // namespace test
