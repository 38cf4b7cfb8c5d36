// The replay stream ("replay.bin"): GS input that can be executed again without the game.
//
// It is the magic, the 4 MiB of local memory, and records to the end of the file. A record is a tag
// byte and the fields listed below, little-endian and without padding.
#pragma once

#include <string_view>

#include "runtime/gs/memory/layout.h"

namespace ps2host::gs {

inline constexpr std::string_view kStreamMagic = "GSRP1";
inline constexpr size_t kStreamHeaderBytes = kStreamMagic.size() + kMemoryBytes;

enum class RecordTag : u8 {
  kRegister = 'R',    // u32 register number, u64 value.
  kPrivileged = 'P',  // u32 address, u64 value.
  kGifData = 'W',     // u8 path, u32 byte count, the words.
  kNative = 'N',      // u32 word count, the words.
  kMesh = 'M',        // u64 key, u32 word count, the words. Written by the GPU front end.
  kPictureEnd = 'V',  // Nothing.
};

}  // namespace ps2host::gs
