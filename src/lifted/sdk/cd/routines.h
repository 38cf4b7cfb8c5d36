// The CD/DVD library. A read or a seek runs in the background: it is refused, with 0, while another
// does, and CdSync tells when it is over. The other calls wait for their answer.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

inline constexpr i32 kCdWait = 0, kCdPoll = 1;  // CdSync's modes
inline constexpr i32 kCdMediaDvd = 2;

struct CdFileRecord : Record {
  SIZE(32);
  FIELD(0x00, sector, u32);
  FIELD(0x04, size, u32);  // in bytes
  FIELD(0x08, name, char[16]);
  FIELD(0x18, date, u8[8]);
};

struct CdReadMode : Record {
  SIZE(4);
  FIELD(0, retries, u8);
  FIELD(1, spindle, u8);
  FIELD(2, pattern, u8);  // 0 for sectors of 2048 bytes
  FIELD(3, unused, u8);
};

#include "lifted/sdk/cd/routines.def"

}  // namespace lifted
