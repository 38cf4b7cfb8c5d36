// The client of the IOP's remote sound library, through which the EE sets the sound processor's
// parameters and streams the sound of a movie:
//
//   SoundRemoteCall(kSoundRemoteWait, kSoundSetParameter, {code, value});
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

inline constexpr i32 kSoundRemoteWait = 1;

enum SoundRemoteCommand : u32 {
  kSoundSetParameter = 0x8010,         // code, value
  kSoundBlockTransfer = 0x80E0,        // channel, mode, IOP address, size
  kSoundBlockTransferStatus = 0x8100,  // channel, 0
};

#include "lifted/sdk/sound/routines.def"

}  // namespace lifted
