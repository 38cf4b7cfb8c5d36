// What the HUD's packet builders share.
#pragma once

#include "lifted/hud/widgets/routines.h"

namespace lifted {

// The A+D block ahead of a HUD sprite: it clears PRIM as it is read, and the sprite's own tag
// ends the transfer.
constexpr gs::GifTag HudSetUpTag(u32 writes) {
  gs::GifTag tag = SetUpTag(writes);
  tag.eop = false;
  return tag;
}

}  // namespace lifted
