// SHA-1 (FIPS 180-4), which the CHD format takes for its checksums.
#pragma once

#include <array>
#include <span>

#include "base/types.h"

namespace test {

using Sha1Digest = std::array<u8, 20>;

Sha1Digest Sha1(std::span<const u8> bytes);

}  // namespace test
