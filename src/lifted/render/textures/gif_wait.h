// The wait that follows the texture code's transfers.
#pragma once

#include "lifted/kit/hardware.h"

namespace lifted::textures {

// Until channel 2 has finished and no GIF path transfers any more.
inline void WaitForGif() {
  constexpr u32 kActivePath = 0xC00;  // APATH
  do {
    hw::GifChannel->WaitUntilIdle();
  } while ((hw::GifStatus & kActivePath) != 0);
}

}  // namespace lifted::textures
