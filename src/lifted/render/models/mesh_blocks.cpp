// Tools that walk a model's mesh packet blocks: the tagged vertex near a point, moved texture
// bases, and tagged triangles collapsed to their centre.
#include "lifted/render/animation/records.h"
#include "lifted/render/models/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D6D68, BoundsTagThreshold, F32);
GLOBAL(0x4D6D6C, CollapseTagThreshold, F32);

constexpr u8 kNoMesh = 0xFF;
constexpr u32 kBlockTail = 16;

// The mesh that part `part` shows in the current animation: the byte at +2 of its track.
u8 MeshOfPart(Ptr<ModelRecord> model, i32 part) {
  const Ptr<AnimationState> state = model->animation;
  const u8 current = state->current_animation;
  return state->track_table[current][part]->node_id;
}

// Three ways in which the game steps over a block; they agree.
Ptr<MeshPacketBlock> Skipped(Ptr<MeshPacketBlock> block) {
  const u32 length = block->length_word;
  return block.As<MeshPacketBlock>(static_cast<i32>(((length * 16 - 160) & ~63u) + 176));
}
u32 VertexCount(u32 length) { return ((length & 0x0FFFFFFE) - 10) >> 2; }

// The mean of a vertex's position and those of the next two records; w is the first's.
void TriangleCentre(Ptr<Vec4> centre, Ptr<MeshVertex> first) {
  VectorCopy(centre, first->position);
  VectorAdd(centre, centre, first[1]->position);
  VectorAdd(centre, centre, first[2]->position);
  Vu0VectorDivide(centre, centre, 3.0f);
}

bool Between(F32 value, F32 low, F32 high) { return high > value && value > low; }

}  // namespace

// The first vertex, of the parts' current meshes, whose tag lies within half a unit of the point.
i32 GetPartBoundsPoint::Body(F32 x, F32 y, F32 z, Ptr<Vec4> point, Ptr<Vec4> vector,
                             Ptr<ModelRecord> model, Ptr<ShapeEntry> entries) {
  const F32 x_low = x - 0.5f, x_high = x + 0.5f, y_low = y - 0.5f, y_high = y + 0.5f,
            z_low = z - 0.5f, z_high = z + 0.5f;
  Ptr<MeshPacketBlock> block = model->packet_base.Load().As<MeshPacketBlock>();
  if (model->part_count == 0) return -1;
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    const u8 mesh = MeshOfPart(model, i);
    if (mesh == kNoMesh) continue;
    const u16 blocks = entries[mesh]->packet_count;
    if (model->parts[i]->left_out != 0) {
      for (u32 b = 0; b < blocks; ++b) {
        LoopHead();
        block = Skipped(block);
      }
      continue;
    }
    for (u32 b = 0; b < blocks; ++b) {
      LoopHead();
      const u32 count = VertexCount(block->length_word);
      const F32 threshold = count != 0 ? BoundsTagThreshold.Load() : 0.0f;
      for (u32 k = 0; k < count; ++k) {
        LoopHead();
        const Ptr<MeshVertex> vertex = block->vertices + static_cast<i32>(k);
        const Ptr<Vec4> tag = vertex->tag;
        if (!(tag->w > threshold) || !Between(tag->x, x_low, x_high) ||
            !Between(tag->y, y_low, y_high) || !Between(tag->z, z_low, z_high)) {
          continue;
        }
        TriangleCentre(point, vertex);
        VectorCopy(vector, vertex->second);
        return i;
      }
      block = (block->vertices + static_cast<i32>(count)).As<MeshPacketBlock>(kBlockTail);
    }
  }
  return -1;
}

// Once after loading: every block of the parts' current meshes moves its bases, unmasked.
i32 RelocateModelTextureBases::Body(Ptr<ModelRecord> model, i32 texture_step, i32 clut_step,
                                    Ptr<void> entry_table) {
  const Ptr<ShapeEntry> entries = entry_table.As<ShapeEntry>();
  Ptr<MeshPacketBlock> block = model->packet_base.Load().As<MeshPacketBlock>();
  if (model->part_count == 0) return -1;
  const Ptr<AnimationState> state = model->animation;
  u8 current = state->current_animation;
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    const u8 mesh = state->track_table[current][i]->node_id;
    if (mesh == kNoMesh) continue;
    const u16 blocks = entries[mesh]->packet_count;
    for (u32 b = 0; b < blocks; ++b) {
      LoopHead();
      block->texture_word += static_cast<u32>(texture_step);
      block->clut_word += static_cast<u32>(clut_step) * 32;
      block = Skipped(block);
    }
    current = state->current_animation;
  }
  return -1;
}

// Blocks whose first vertex is tagged have their first triangle shrunk to its centre.
void CollapseTaggedTriangles::Body(Ptr<ModelRecord> model, Ptr<void> packets,
                                   Ptr<ShapeEntry> entries) {
  if (model->shape_count == 0) return;
  const F32 threshold = CollapseTagThreshold;
  Local<Vec4> centre;
  Ptr<MeshPacketBlock> block = packets.As<MeshPacketBlock>();
  for (i32 i = 0; i < model->shape_count; ++i) {
    LoopHead();
    const u16 blocks = entries[i]->packet_count;
    for (u32 b = 0; b < blocks; ++b) {
      LoopHead();
      const u32 length = block->length_word;
      const Ptr<MeshVertex> first = block->vertices;
      if (first->tag->w >= threshold) {
        TriangleCentre(centre, first);
        for (i32 k = 0; k < 3; ++k) VectorCopy(first[k]->position, centre);
        block->head |= MeshPacketBlock::kCollapsed;
      }
      const u32 step = ((((length & 0x0FFFFFFF) - 10) * 16) & ~63u) + 176;
      block = block.As<MeshPacketBlock>(static_cast<i32>(step));
    }
  }
}

}  // namespace lifted
