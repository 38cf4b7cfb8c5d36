// The mission frame's scene render, and the environment values that each set-up takes from the
// mission's data.
#include "lifted/kit/hardware.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/object.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/entries/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Eight vectors of the mission header, staged here on their way to the scene's block.
GLOBAL(0x2E9DC0, EnvironmentStaging, Vec4[8]);
// What the scene and VU1 set-up read of the mission: the staged vectors, the clear colour, two
// more header vectors and the position of the first scenery object.
GLOBAL(0x2FC740, SceneParameterBlock, Vec4[12]);

// The 64-bit clear colours of the four draw environments of the display buffers.
const Ptr<u64> kClearColours[4] = {Ptr<u64>(0x302130), Ptr<u64>(0x302220), Ptr<u64>(0x302360),
                                   Ptr<u64>(0x302450)};
constexpr u64 kClearAlphaAndQ = 0x180000000;  // alpha 0x80 and the word 1 above it

struct EnvironmentHeader : Record {
  FIELD(128, clear_colour, Vec4);
  FIELD(144, staged_second, u8[48]);
  FIELD(192, vector_9, Vec4);
  FIELD(208, vector_10, Vec4);
  FIELD(227, has_extra, u8);
  FIELD(228, extra, u32[3]);
  FIELD(240, staged_first, u8[48]);
};

}  // namespace

void SceneRender::Body(i32 full_pass) {
  UpdateSceneEntryMatrices();
  SortSceneEntriesByDepth();
  if (full_pass != 0) BuildPlanarShadowChains.From(0x130C04);
  while (hw::Vif1Channel->Busy()) LoopHead();
  sceGsSyncPath(0, 0);
  DrawSceneShadows.From(0x130C40, full_pass);
  DrawSceneEntries();
  KickVif1Chain(GsImageSetChain1);
}

// The clear colours take the header's colour; the staged vectors reach the block a set-up late for
// the first three, as the game copies them before it stages the new ones.
Ptr<void> LoadSceneEnvironment::Body(Ptr<void> cursor) {
  const Ptr<EnvironmentHeader> header = WorkPool->mission.As<EnvironmentHeader>();
  for (const Ptr<u64> clear_colour : kClearColours) {
    const u64 red = FloatToUInt64(header->clear_colour->x);
    const u64 blue = FloatToUInt64(header->clear_colour->z);
    const u64 green = FloatToUInt64(header->clear_colour->y);
    *clear_colour = red | green << 8 | blue << 16 | kClearAlphaAndQ;
  }
  MoveBlock(EnvironmentStaging + 4, header->staged_second, 48);
  const Ptr<u32> extra = (EnvironmentStaging + 7).As<u32>();
  if (header->has_extra != 0) {
    extra[0] = header->extra[0], extra[1] = header->extra[1], extra[2] = header->extra[2];
  } else {
    extra[0] = 0, extra[1] = 0, extra[2] = 0;
  }
  for (i32 v = 0; v < 8; ++v) VectorCopy(SceneParameterBlock + v, EnvironmentStaging + v);
  MoveBlock(EnvironmentStaging, header->staged_first, 48);
  VectorCopy(SceneParameterBlock + 8, header->clear_colour);
  VectorCopy(SceneParameterBlock + 9, header->vector_9);
  SecondVectorCopy(SceneParameterBlock + 10, header->vector_10);
  GameModeFlags->unk411 = 0;
  return cursor;
}

void CopyFirstObjectPosition::Body() {
  const Ptr<ObjectRecord> first = ObjectPools[0];
  VectorCopy(SceneParameterBlock + 11, first->draw_record->fog->microprogram_fog);
}

}  // namespace lifted
