// Which improved textures exist and which are in use. The GPU front end says what exists and draws
// accordingly; the window's Tab key and the settings menus switch them. Any thread.
#pragma once

#include <atomic>

#include "base/types.h"

namespace ps2gpu {

struct TextureSwitches {
  std::atomic<u64> texturePackImageCount{0};
  std::atomic<bool> hdUpscalerAvailable{false};
  std::atomic<bool> hdTexturesOn{false};
  std::atomic<bool> texturePackOn{false};
  std::atomic<u32> hdUpscaleFactor{4};  // 2 or 4.
  // Textures made under an earlier generation are stale.
  std::atomic<u64> textureGeneration{0};

  // For either of the two switches above.
  void Set(std::atomic<bool>& which, bool on) {
    if (which.exchange(on) != on) ++textureGeneration;
  }
};

inline TextureSwitches& GetTextureSwitches() {
  static TextureSwitches switches;
  return switches;
}

}  // namespace ps2gpu
