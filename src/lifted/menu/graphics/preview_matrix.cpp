// The placement of a marked point of a model in the menus' machine preview: the average of the
// first three vertices that carry the marker, on the game's start matrix.
#include "lifted/menu/graphics/routines.h"
#include "lifted/render/chains/records.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr i32 kMarkers = 3;

bool IsMarker(Ptr<ModelStripVertex> vertex, F32 tag) {
  return vertex->weight > MarkerWeightThreshold && vertex->marker > tag - 0.5f &&
         vertex->marker < tag + 0.5f && Trunc(vertex->unk14) == 0 && Trunc(vertex->unk18) == 0;
}

}  // namespace

// With fewer than three markers the position holds the first one or the sum of two, and the
// normal is left alone.
void FindMarkerCentroid::Body(Ptr<MenuModelData> model, Ptr<Vec4> position, Ptr<Vec4> normal,
                              F32 tag) {
  i32 found = 0;
  for (i32 i = 0; i < model->parts; ++i) {
    LoopHead();
    const Ptr<PartDataRecord> part = model->part[i];
    Ptr<ModelStrip> strip = InMenuModel(model, part->strips.Load());
    const Ptr<Vec4> positions = InMenuModel(model, part->positions.Load());
    const Ptr<Vec4> normals = InMenuModel(model, part->normals.Load());
    const i32 strips = part->strip_count;
    for (i32 s = 0; s < strips; ++s) {
      LoopHead();
      const i32 vertices = strip->vertex_count;
      for (i32 k = 0; k < vertices; ++k) {
        LoopHead();
        const Ptr<ModelStripVertex> vertex = strip->vertices[k];
        if (!IsMarker(vertex, tag)) continue;
        const Ptr<Vec4> at = positions + vertex->index;
        if (found == 0) {
          VectorCopy(position, at);
        } else {
          VectorAdd(position, position, at);
        }
        if (++found == kMarkers) {
          VectorCopy(normal, normals + vertex->colour_index);
          Vu0VectorDivide(position, position, 3.0f);
          return;
        }
      }
      strip = (strip->vertices[vertices]).As<ModelStrip>();
    }
  }
}

// A model without the marker leaves its scratch position as the frame gave it: zero.
void BuildPreviewMatrix::Body(Ptr<PreviewPlacement> target, Ptr<MenuModelData> model, F32 tag) {
  Local<Vec4> position;
  Local<Vec4> normal;
  FindMarkerCentroid(model, position, normal, tag);
  Vu0MatrixCopy(target->matrix, IdentityMatrix);
  VectorCopy(target->matrix->rows[3], position);
}

}  // namespace lifted
