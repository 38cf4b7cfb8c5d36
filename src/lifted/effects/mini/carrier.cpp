// Objects that ride on a node of another object's part tree.
#include "lifted/effects/mini/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

// The object takes the node's whole matrix, its attached record goes where its offset reaches
// under it, and both its heights follow that record's rise or fall.
void PlaceObjectAtNode::Body(Ptr<ObjectRecord> object, Ptr<ModelPart> part) {
  Local<Vec4> point;
  MenuCopyWords(object->matrix.As<u32>(), part->node_matrix.As<u32>(), 16);
  UpdateNodeTree(object->parts.Load() + 1, object->matrix);
  const F32 old_y = object->draw_record.Load()->position->y;
  MatrixApply(point, object->matrix, object->local_point);
  const Ptr<ObjectDrawRecord> attached = object->draw_record;
  attached->position->x = point->x;
  attached->position->y = point->y;
  attached->position->z = point->z;
  const F32 dy = point->y - old_y;
  object->lowest_y = object->lowest_y + dy;
  object->highest_y = object->highest_y + dy;
}

}  // namespace lifted
