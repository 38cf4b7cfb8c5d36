// The pixel storage formats of GS local memory. Pure; any thread.
#pragma once

#include "base/types.h"

namespace ps2host::gs {

// A 6-bit format code. Registers can hold any code; those not listed store nothing.
enum class Psm : u8 {
  kCt32 = 0x00,
  kCt24 = 0x01,
  kCt16 = 0x02,
  kCt16S = 0x0A,
  kT8 = 0x13,
  kT4 = 0x14,
  kT8H = 0x1B,   // Bits 24-31 of a 32-bit pixel.
  kT4HL = 0x24,  // Bits 24-27 of a 32-bit pixel.
  kT4HH = 0x2C,  // Bits 28-31 of a 32-bit pixel.
  kZ32 = 0x30,
  kZ24 = 0x31,
  kZ16 = 0x32,
  kZ16S = 0x3A,
};

inline constexpr Psm kAllPsms[] = {Psm::kCt32, Psm::kCt24, Psm::kCt16, Psm::kCt16S, Psm::kT8,
                                   Psm::kT4,   Psm::kT8H,  Psm::kT4HL, Psm::kT4HH,  Psm::kZ32,
                                   Psm::kZ24,  Psm::kZ16,  Psm::kZ16S};

// The size of a pixel's value, which is also its size in a transfer; 0 for an unknown code.
constexpr u32 ValueBits(Psm psm) {
  switch (psm) {
    case Psm::kCt32:
    case Psm::kZ32: return 32;
    case Psm::kCt24:
    case Psm::kZ24: return 24;
    case Psm::kCt16:
    case Psm::kCt16S:
    case Psm::kZ16:
    case Psm::kZ16S: return 16;
    case Psm::kT8:
    case Psm::kT8H: return 8;
    case Psm::kT4:
    case Psm::kT4HL:
    case Psm::kT4HH: return 4;
  }
  return 0;
}

// The room that a pixel takes up in local memory.
constexpr u32 BitsPerPixel(Psm psm) {
  return psm == Psm::kT8 || psm == Psm::kT4 || ValueBits(psm) == 16 ? ValueBits(psm) : 32;
}

// Whether a pixel is an index into the CLUT.
constexpr bool IsIndexed(Psm psm) { return ValueBits(psm) == 8 || ValueBits(psm) == 4; }

constexpr bool Is16BitColour(Psm psm) { return psm == Psm::kCt16 || psm == Psm::kCt16S; }

}  // namespace ps2host::gs
