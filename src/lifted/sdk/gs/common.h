// What the graphics library's files share.
#pragma once

#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/sdk/gs/routines.h"

namespace lifted {

// As GsInitDisplayMode was last given it.
struct GsVideoMode : Record {
  FIELD(0, interlaced, i16);
  FIELD(2, standard, i16);
  FIELD(4, frame_mode, i16);  // each field shows all lines of a buffer of half the height
};
GLOBAL(0x4C4EB0, GsCurrentMode, GsVideoMode);

namespace sdk {

inline constexpr i32 kTimedOut = -1;

enum GsCsr : u64 { kCsrFinish = 1 << 1, kCsrReset = 1 << 9, kCsrField = 1 << 13 };

// The library's parameters are 16 bits wide.
constexpr i32 Short(i32 argument) { return static_cast<i16>(argument); }

// For a register field, which cuts it to its own width.
constexpr u32 Field(i32 value) { return static_cast<u32>(value); }

inline void WriteVif1Fifo(Quad codes) {
  for (i32 i = 0; i < 4; ++i) hw::Vif1Fifo->words[i] = codes.Word(i);
}

}  // namespace sdk
}  // namespace lifted
