// Routines of particular missions that fill the pool of small effects at random points of a box
// about the world's origin or about player 0's camera, and that hand over to the flare and the
// small effects' drawing.
#include "lifted/effects/flares/routines.h"
#include "lifted/effects/mini/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/mission.h"

namespace lifted {

namespace {

inline constexpr i32 kParameterA = 5;
inline constexpr i32 kParameterB = 16;

// A box: each coordinate is its upper bound less a random fraction of its extent.
struct ScatterBox {
  i32 count;
  i32 kind;
  F32 half_width;  // of x and z; their extent is twice this
  F32 width;
  F32 top;  // below the eye, or the origin box's own top
  F32 depth;
};

F32 RandomFraction() {
  const i32 drawn = RandomNext();
  return ToFloat(drawn & 0xFFFF) * F32::FromBits(0x37800000);  // 2^-16
}

void ScatterAboutOrigin(const ScatterBox& box) {
  Local<Vec4> position;
  for (i32 i = 0; i < box.count; ++i) {
    const F32 r1 = RandomFraction();
    position->x = box.half_width - r1 * box.width;
    const F32 r2 = RandomFraction();
    position->y = box.top - r2 * box.depth;
    position->w = 1.0f;
    const F32 r3 = RandomFraction();
    position->z = box.half_width - r3 * box.width;
    SpawnMiniEffect(position, kParameterA, kParameterB, box.kind);
  }
}

// The eye is read again for each coordinate.
void ScatterAboutCamera(const ScatterBox& box) {
  const Ptr<Vec4> eye = &CameraRecords[0]->position;
  Local<Vec4> position;
  for (i32 i = 0; i < box.count; ++i) {
    const F32 r1 = RandomFraction();
    position->x = (eye->x + box.half_width) - r1 * box.width;
    const F32 r2 = RandomFraction();
    position->y = (eye->y - box.top) - r2 * box.depth;
    position->w = 1.0f;
    const F32 r3 = RandomFraction();
    position->z = (eye->z + box.half_width) - r3 * box.width;
    SpawnMiniEffect(position, kParameterA, kParameterB, box.kind);
  }
}

}  // namespace

void ScatterMiniEffectsA::Body() { ScatterAboutOrigin({32, 0, 3072.0f, 6144.0f, -512.0f, 768.0f}); }

void ScatterMiniEffectsB::Body() { ScatterAboutOrigin({32, 0, 1024.0f, 2048.0f, -640.0f, 256.0f}); }

void ScatterMiniEffectsNearCameraA::Body() {
  ScatterAboutCamera({72, 0, 384.0f, 768.0f, 128.0f, 192.0f});
  PickDistantObjects();
}

void ScatterMiniEffectsNearCameraB::Body() {
  ScatterAboutCamera({72, 0, 384.0f, 768.0f, 128.0f, 192.0f});
}

void ScatterMiniEffectsNearCameraC::Body() {
  ScatterAboutCamera({14, 1, 512.0f, 1024.0f, 128.0f, 192.0f});
}

void DrawMissionFlareFramed::Body() { DrawLightFlare(&CurrentMission->flare_point); }

void CallMiniEffectDrawer::Body() { DrawMiniEffects(); }

void DrawMissionFlare::Body() { DrawLightFlare(&CurrentMission->flare_point); }

}  // namespace lifted
