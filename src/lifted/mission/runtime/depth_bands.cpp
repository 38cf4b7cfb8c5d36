// The depths at which one mission's full-screen sprites lie between the objects, worked out with
// the camera's projection.
#include "lifted/kit/vu0.h"
#include "lifted/library/support/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/render/scene/records.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/debug/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

using namespace vu0;

namespace {

inline constexpr i32 kBands = 5;
inline constexpr i32 kWriteBackDataCache = 0;

// The view-axis depth of a point (0, 0, z, 1) in 12.4 fixed point, by the matrix in vf1 to vf4.
i32 ProjectedDepth(Ptr<Vec4> point) {
  Local<IntVec4> projected;
  Load(vf16, point);
  ACC = vf1 * vf16.x;
  ACC = ACC + vf2 * vf16.y;
  ACC = ACC + vf3 * vf16.z;
  vf16 = ACC + vf4 * vf16.w;
  Q = vf0.w / vf16.w;
  vf26.xyz = vf16 * Q;
  // The game's w lane is left over from other registers, and nothing reads it.
  vf16 = ToFixed(vf26, 4);
  Store(projected, vf16);
  return projected->z;
}

}  // namespace

void SetupSceneDepthBands::Body() {
  Local<Vec4> point;
  MemoryFill(point, 0, 16);
  GameModeFlags->depth_markers = 1;
  DepthMarkerCount = kBands;

  struct Band {
    u8 alpha;
    F32 inset;
    F32 depth;  // beyond 400 along the view axis
  };
  const Band bands[kBands] = {
      {0x40, 5.0f, 720.0f}, {0x40, 4.0f, 660.0f}, {0x60, 3.0f, 580.0f},
      {0x60, 1.0f, 480.0f}, {0x60, 0.0f, 0.0f},
  };
  for (i32 i = 0; i < kBands; ++i) {
    DepthMarkerTable[i]->depth = bands[i].depth;
    DepthMarkerTable[i]->inset = bands[i].inset;
    DepthMarkerTable[i]->alpha = bands[i].alpha;
  }
  point->w = 1.0f;

  LoadMatrixVu0(&ProjectionMatrix);
  for (i32 i = 0; i < DepthMarkerCount; ++i) {
    const Ptr<DepthMarker> band = DepthMarkerTable[i];
    point->z = 400.0f + band->depth;
    band->gs_depth = u32(ProjectedDepth(point));
    band->active = 1;
    FlushCache(kWriteBackDataCache);
  }
  // The last band lies at the eye itself, without the 400.
  const Ptr<DepthMarker> last = DepthMarkerTable[kBands - 1];
  point->z = last->depth;
  const i32 depth = ProjectedDepth(point);
  last->active = 1;
  last->gs_depth = u32(depth);
  FlushCache(kWriteBackDataCache);
}

}  // namespace lifted
