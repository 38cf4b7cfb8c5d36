/*
 * Writes the DMA tags that draw a model part by part: each entry sends a matrix and calls a shape,
 * while next and end tags join or stop the chain.
 */
#include "lifted/render/scene/chain_words.h"
#include "lifted/render/scene/records.h"

namespace lifted::scene {

// `part` must have a track in the current animation, as nothing is checked here.
u8 TrackShape(Ptr<ModelRecord> model, i32 part) {
  const Ptr<AnimationState> animation = model->animation;
  const Ptr<AnimationTrack> tracks = animation->track_table[animation->current_animation];
  return tracks[part]->node_id;
}

void WritePartEntry(Ptr<ModelChainEntry> entry, Ptr<void> matrix, Ptr<void> shape) {
  entry->unpack_tag->head = kOneQuadword;
  entry->unpack_tag->address = nullptr;
  entry->unpack_tag->vif_codes[0] = 0;
  entry->unpack_tag->vif_codes[1] = 0;
  entry->unpack_codes[0] = 0;
  entry->unpack_codes[1] = 0;
  entry->unpack_codes[2] = 0;
  // It takes the quadword's last word so that the matrix sent by the next tag follows as its data.
  entry->unpack_codes[3] = kPartMatrixUnpack;
  entry->matrix_tag->head = kPartMatrixRef;
  entry->matrix_tag->address = matrix;
  entry->matrix_tag->vif_codes[0] = 0;
  entry->matrix_tag->vif_codes[1] = 0;
  // The called chain must finish with a ret tag for the DMA to resume after this entry.
  entry->shape_tag->head = kCallHead;
  entry->shape_tag->address = shape;
  entry->shape_tag->vif_codes[0] = 0;
  entry->shape_tag->vif_codes[1] = 0;
}

void WriteEnd(Ptr<DmaTagRecord> slot) {
  slot->head = kEndHead;
  slot->address = nullptr;
  slot->vif_codes[0] = 0;
  slot->vif_codes[1] = 0;
}

void LinkSlot(Ptr<DmaTagRecord> slot, Ptr<void> to) {
  slot->head = kNextHead;
  slot->address = to;
  slot->vif_codes[0] = 0;
  slot->vif_codes[1] = 0;
}

void WriteLeadingNext(Ptr<DmaTagRecord> start) {
  // The quadword before `start` is overwritten, so the caller must keep it spare.
  const Ptr<DmaTagRecord> tag = start - 1;
  tag->head = kNextHead;
  tag->vif_codes[1] = 0;
  tag->address = start;
  tag->vif_codes[0] = 0;
}

}  // namespace lifted::scene
