// The lighting and fog page: one of 32 fog settings and one of 32 light sets of the mission, edited
// in colours of 0 to 255 and directions as pitch and yaw in degrees, with a line on the screen for
// each light's direction. L1, L2, R1 and R2 together save the three tables.
#include "lifted/effects/mini/routines.h"
#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/pad.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/file_io/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/debug/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kEditedLights = 3, kColourRows = 4;
constexpr u32 kShoulderButtons = kButtonL1 | kButtonL2 | kButtonR1 | kButtonR2;

u32 PressedLow() {
  return PadEdgeWords[1]->held_low & static_cast<u16>(PadEdgeWords[1]->up_before);
}

void ComputeFogOf(Ptr<F32> offset, Ptr<F32> scale) {
  const Ptr<FogRange> range = &LightingEdit->fog_range;
  ComputeFogCoefficients(offset, scale, range->near_amount, range->far_amount, range->near_depth,
                         range->far_depth);
}

}  // namespace

void DebugEditLighting::Body() {
  StepWordValue(PressedLow(), kButtonR1, kButtonL1, &LightSetEditIndex, 1, 0, kLightingSettings - 1,
                1);
  StepWordValue(PressedLow(), kButtonR2, kButtonL2, &FogEditIndex, 1, 0, kLightingSettings - 1, 1);
  const i32 fog = FogEditIndex;
  const Ptr<MissionHeader> mission = CurrentMission;
  const i32 set = LightSetEditIndex;
  const Ptr<FogRange> range = &mission->fog_ranges[fog];
  const Ptr<FogEntry> fog_entry = &mission->fog_table[fog];
  const Ptr<LightSetEntry> lights = &mission->light_sets[set];
  MoveBlock(&LightingEdit->fog_range, range, 16);
  ComputeFogOf(&FogOffsetBefore, &FogScaleBefore);
  VectorFromInt(&LightingEdit->fog_components, &fog_entry->components);
  for (i32 i = 0; i < kColourRows; ++i) {
    for (i32 c = 0; c < 3; ++c) {
      LightingEdit->colours[i]->lanes[c] = 255.0f * lights->colours[i]->lanes[c];
    }
  }
  for (i32 i = 0; i < kEditedLights; ++i) {
    const Local<Vec4> direction;
    for (i32 c = 0; c < 4; ++c) direction->lanes[c] = lights->directions[c][i];
    const Local<F32[2]> angles;
    DirectionToPitchYaw(angles, direction);
    LightingEdit->angles[i][0] = angles[0] * 180.0f / HalfTurnInRadians;
    LightingEdit->angles[i][1] = angles[1] * 180.0f / HalfTurnInRadians;
  }
  EditFloatEntriesNoWrap(LightingRows, 27);
  MoveBlock(range, &LightingEdit->fog_range, 16);
  VectorToInt(&fog_entry->components, &LightingEdit->fog_components);
  ComputeFogOf(&fog_entry->offset, &fog_entry->scale);
  for (i32 i = 0; i < kColourRows; ++i) {
    for (i32 c = 0; c < 3; ++c) {
      lights->colours[i]->lanes[c] = LightingEdit->colours[i]->lanes[c] / 255.0f;
    }
  }
  for (i32 i = 0; i < kEditedLights; ++i) {
    const F32 pitch = LightingEdit->angles[i][0] * HalfTurnFactor / 180.0f;
    const F32 yaw = LightingEdit->angles[i][1] * HalfTurnFactor / 180.0f;
    const Local<Matrix4> rotation;
    Vu0MatrixRotateX(rotation, &IdentityMatrix, pitch);
    Vu0MatrixRotateY(rotation, rotation, yaw);
    // The third row is the light's new direction; its fourth component stays.
    const Ptr<Vec4> row = &rotation->rows[2];
    DrawLightDirection(row, &lights->colours[i]);
    lights->directions[0][i] = row->x;
    lights->directions[1][i] = row->y;
    lights->directions[2][i] = row->z;
  }
  if (PadEdgeWords[1]->held != kShoulderButtons) return;
  if ((PadEdgeWords[1]->up_before & kShoulderButtons) == 0) return;
  FormatString(LightingEdit->file_name, LightingFileFormat, {Match->mission, Match->mission});
  SaveLightingTables(LightingEdit->file_name);
}

namespace {

constexpr i32 kLineOriginX = 0x8E00, kLineOriginY = 0x8480;  // 12.4
constexpr u32 kAntialiasedLine = 0x2060C000;                 // the GIF tag's upper word

}  // namespace

// From a fixed point of the screen to where the direction points.
void DrawLightDirection::Body(Ptr<Vec4> direction, Ptr<Vec4> colour) {
  const Local<Matrix4> view;
  for (i32 row = 0; row < 3; ++row) MoveQuad(&view->rows[row], &SceneMatrix->rows[row]);
  const Local<Vec4> point;
  MatrixApply(point, view, direction);
  point->z = 0.0f;
  MatrixApply(point, &ProjectionMatrix, point);
  const i32 x = Trunc(point->x);
  const i32 y = Trunc(point->y);
  const Local<FlatColourWords> line_colour;
  line_colour->r = Trunc(colour->x * 255.0f);
  line_colour->g = Trunc(colour->y * 255.0f);
  line_colour->b = Trunc(colour->z * 255.0f);
  line_colour->a = 128;
  const Local<FlatVertexPair> ends;
  ends->first->x = kLineOriginX + x;
  ends->first->y = kLineOriginY + y;
  ends->second->x = kLineOriginX;
  ends->second->y = kLineOriginY;
  DrawFlatRectVec(line_colour, ends, kAntialiasedLine);
}

namespace {

constexpr i32 kCreateAndWrite = 0x202, kWrite = 2;

}  // namespace

// The game opens the file through its debug print, which opens nothing: the name is printed twice
// and nothing is written.
i32 SaveLightingTables::Body(Ptr<char> name) {
  FileIoClose(DebugPrint.As<i32(Ptr<char>, i32)>()(name, kCreateAndWrite));
  const i32 file = DebugPrint.As<i32(Ptr<char>, i32)>()(name, kWrite);
  if (file < 0) return 0;
  FlushCache(0);
  FileIoWrite(file, &CurrentMission.Load()->fog_table, 0x400);
  FileIoWrite(file, &CurrentMission.Load()->light_sets, 0x1000);
  FileIoWrite(file, &CurrentMission.Load()->fog_ranges, 0x200);
  FileIoClose(file);
  return 1;
}

}  // namespace lifted
