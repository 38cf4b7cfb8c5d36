// The effect matrix: built once by the spawns and refreshed every frame by the types that attach
// tasks to it.
#include "lifted/effects/pool/matrix.h"

#include "lifted/effects/pool/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The attach block: a matrix, then the address of its parent's.
struct AttachBlock : Record {
  FIELD(0x00, matrix, Matrix4);
  FIELD(0x40, parent, Ptr<Matrix4>);
};

// The constants are read at every use; each step is one float operation in this order.
F32 Wrapped(F32 angle_plus_offset, EffectAngleWrap wrap) {
  const F32 period = *wrap.period;
  const F32 whole = ToFloat(Trunc(angle_plus_offset / period));
  const F32 rest = angle_plus_offset - whole * period;
  return rest - *wrap.offset;
}

}  // namespace

GLOBAL(0x4D8708, SpawnAngleOffset, F32);
GLOBAL(0x4D870C, SpawnAnglePeriod, F32);
GLOBAL(0x4D8710, NodeSpawnAngleOffset, F32);
GLOBAL(0x4D8714, NodeSpawnAnglePeriod, F32);

void BuildOwnEffectMatrix(Ptr<EffectRecord> effect, EffectAngleWrap wrap) {
  Local<Matrix4> m;
  Vu0MatrixCopy(m, &IdentityMatrix);
  m->rows[0]->x = m->rows[0]->x * effect->scale->x;
  m->rows[1]->y = m->rows[1]->y * effect->scale->y;
  m->rows[2]->z = m->rows[2]->z * effect->scale->z;
  Vu0MatrixRotateZ(m, m, Wrapped(effect->angles->z + *wrap.offset, wrap));
  Vu0MatrixRotateX(m, m, Wrapped(*wrap.offset - effect->angles->x, wrap));
  Vu0MatrixRotateY(m, m, Wrapped(effect->angles->y + *wrap.offset, wrap));
  Vu0MatrixTranslate(&effect->matrix, m, &effect->position);
}

void RefreshEffectMatrix(Ptr<EffectRecord> effect, EffectAngleWrap wrap) {
  const Ptr<AttachBlock> block = effect->attach.Load().As<AttachBlock>();
  Ptr<Matrix4> parent = nullptr;
  if (block) parent = block->parent;
  if (block && parent) {
    MatrixMultiply(&effect->matrix, parent, &block->matrix);
    VectorCopy(&effect->position, &effect->matrix->translation);
    VectorToAngles(&effect->angles, &effect->matrix);
    return;
  }
  BuildOwnEffectMatrix(effect, wrap);
}

void PlaceEffectAtSpawn::Body(Ptr<EffectRecord> effect) {
  BuildOwnEffectMatrix(effect, {&SpawnAngleOffset, &SpawnAnglePeriod});
}

void PlaceEffectAtSpawnOnNode::Body(Ptr<EffectRecord> effect) {
  RefreshEffectMatrix(effect, {&NodeSpawnAngleOffset, &NodeSpawnAnglePeriod});
}

}  // namespace lifted
