// The shapes of a disc's sectors.
#pragma once

#include "base/types.h"

namespace ps2host {

inline constexpr u32 kSectorSize = 2048;  // the user data of a sector
inline constexpr u32 kRawSectorSize =
    2352;  // a CD sector with its sync, header and error correction

// Offsets in a raw sector.
namespace raw_sector {
inline constexpr u32 kHeader = 12;  // minute, second, frame, mode
inline constexpr u32 kMode = 15;
inline constexpr u32 kMode1Data = 16;
inline constexpr u32 kSubmode = 18;
inline constexpr u32 kSubmodeCopy = 22;
inline constexpr u32 kMode2Data = 24;
}  // namespace raw_sector

inline constexpr u32 kVolumeDescriptorSector = 16;

// The bytes that a sector yields in one of the CD library's data patterns.
constexpr u32 PatternSectorSize(u8 pattern) {
  switch (pattern) {
    case 1: return kRawSectorSize - raw_sector::kMode2Data;
    case 2: return kRawSectorSize - raw_sector::kHeader;
    default: return kSectorSize;
  }
}

constexpr u64 SectorsFor(u64 bytes) { return (bytes + kSectorSize - 1) / kSectorSize; }

constexpr u8 ToBcd(u32 value) { return static_cast<u8>(value + 6 * (value / 10)); }

}  // namespace ps2host
