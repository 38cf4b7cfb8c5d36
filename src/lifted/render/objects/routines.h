// Objects and models: their matrices, their animation and their projection.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/camera.h"
#include "lifted/records/mission.h"
#include "lifted/records/model.h"
#include "lifted/records/object.h"
#include "lifted/records/task.h"

namespace lifted {

// What the matrix builders do to an angle before they turn by it, each with a pair of its own. It
// is the remainder after p, shifted by h; nothing corrects it further.
struct AngleWrap : Record {
  SIZE(8);
  FIELD(0x0, h, F32);
  FIELD(0x4, p, F32);

  F32 Apply(F32 angle) const {
    const F32 shift = h, period = p;
    const F32 shifted = angle + shift;
    const F32 turns = ToFloat(Trunc(shifted / period));
    return shifted - period * turns - shift;
  }
};
GLOBAL(0x4D6A98, NodeAngleWrap, AngleWrap);
GLOBAL(0x4D6AA0, FacingLocalAngleWrap, AngleWrap);
GLOBAL(0x4D6AA8, ObjectLocalAngleWrap, AngleWrap);
GLOBAL(0x4D6AB0, UnbilledAngleWrap, AngleWrap);
GLOBAL(0x4D6AB8, FacingAngleWrap, AngleWrap);
GLOBAL(0x4D6AC0, ObjectAngleWrap, AngleWrap);
GLOBAL(0x4D6AC8, TaskZxyAngleWrap, AngleWrap);
GLOBAL(0x4D6AD0, TaskZyxAngleWrap, AngleWrap);
GLOBAL(0x4D6AD8, TaskBillboardAngleWrap, AngleWrap);
GLOBAL(0x4D6AE0, AttachedTaskAngleWrap, AngleWrap);

// The start of a scale and rotation matrix: scale goes on the diagonal, the rest passes through.
GLOBAL(0x2E9C00, ScaleStartMatrix, Matrix4);
GLOBAL(0x2E9B80, IdentityMatrix, Matrix4);
// The camera's rotation, inverted: what turns a camera-facing object to the viewer.
GLOBAL(0x2FC200, InverseCameraRotation, Matrix4);

// The corners of a sprite: two vertices whose x and y are GS window words.
struct SpriteCorners;

// The depth past which a sphere is not drawn.
GLOBAL(0x4D6A94, FarDepthLimit, F32);

#include "lifted/render/objects/routines.def"

}  // namespace lifted
