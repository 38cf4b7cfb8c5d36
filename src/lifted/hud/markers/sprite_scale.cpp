// Resizing a HUD sprite about its centre, for the banners that pop in or grow.
#include "lifted/hud/markers/routines.h"

namespace lifted {

// Opposite edges move by equal and opposite amounts: the difference between the nominal half
// size and the scaled one.
void ScaleSpriteAboutCenter::Body(Ptr<FlatVertexPair> sprite, i32 width, i32 height, F32 scale) {
  const i32 x0 = sprite->first->x;
  const i32 x1 = sprite->second->x;
  const i32 y0 = sprite->first->y;
  const i32 y1 = sprite->second->y;
  const i32 half_width = width / 2;
  const i32 half_height = height / 2;
  const i32 scaled_width = Trunc(ToFloat(half_width) * scale);
  const i32 scaled_height = Trunc(ToFloat(half_height) * scale);
  sprite->first->x = x0 + 16 * (half_width - scaled_width);
  sprite->second->y = y1 + 8 * (scaled_height - half_height);
  sprite->second->x = x1 + 16 * (scaled_width - half_width);
  sprite->first->y = y0 + 8 * (half_height - scaled_height);
}

}  // namespace lifted
