// Queries of a model's nodes by id: the part, its markers in the mesh records or the packets,
// and the angles of its axis.
#include "lifted/library/math/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/render/animation/records.h"
#include "lifted/render/models/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The thresholds of a marker: a mesh entry's attributes, and a vertex's fourth quadword.
struct MarkerTests : Record {
  SIZE(16);
  FIELD(0x0, entry_x_above, F32);
  FIELD(0x4, entry_yz_below, F32);
  FIELD(0x8, vertex_y_below, F32);
  FIELD(0xC, vertex_x_above, F32);
};
GLOBAL(0x4D6E00, FirstMarkerEntryX, F32);
GLOBAL(0x4D6E04, FirstMarkerEntryYz, F32);
GLOBAL(0x4D6E08, FirstMarkerVertexX, F32);
GLOBAL(0x4D6E0C, NumberedMarkerTests, MarkerTests);
GLOBAL(0x4D6E1C, CountedMarkerTests, MarkerTests);
GLOBAL(0x4D6E2C, AxisLength, F32);
GLOBAL(0x4D6E30, AxisAngleWrap, AngleWrap);

constexpr u32 kGroupHead = 32, kGroupEntry = 32;

// An entry of a mesh group: its vector's index and three attributes.
struct MeshGroupEntry : Record {
  SIZE(0x20);
  FIELD(0x00, vector, u16);
  FIELD(0x10, attributes, Vec4);
};

Ptr<AnimationTrack> CurrentTracks(Ptr<ModelRecord> model) {
  const Ptr<AnimationState> state = model->animation;
  return state->track_table[state->current_animation];
}

bool Animated(Ptr<ModelRecord> model) { return (model->model_flags & ModelRecord::kAnimated) != 0; }

// The part, and the index of its mesh record and packet entry.
struct Node {
  i32 part;
  i32 record;
};

Node Resolve(Ptr<ModelRecord> model, i32 node_id) {
  const i32 part = FindPartByNodeId(model, node_id);
  if (!Animated(model)) return {part, part};
  return {part, CurrentTracks(model)[part]->node_id};
}

bool EntryPasses(Ptr<MeshGroupEntry> entry, F32 x_above, F32 yz_below) {
  return entry->attributes->x > x_above && entry->attributes->y < yz_below &&
         entry->attributes->z < yz_below;
}

// Calls `found` with the vector of each group's matching entries until it answers true; with
// `first_per_group` only a group's first match counts.
template <class Found>
void WalkMeshRecord(Ptr<ModelRecord> model, i32 record, F32 x_above, F32 yz_below,
                    bool first_per_group, Found found) {
  const Ptr<PartDataRecord> mesh = &model->part_data[record];
  const u16 groups = mesh->strip_count;
  Ptr<u8> head = mesh->strips.Load().As<u8>();
  const Ptr<Vec4> vectors = mesh->positions;
  for (u32 g = 0; g < groups; ++g) {
    LoopHead();
    const u16 entries = *head.As<u16>();
    const Ptr<MeshGroupEntry> first = head.As<MeshGroupEntry>(kGroupHead);
    for (u32 j = 0; j < entries; ++j) {
      LoopHead();
      const Ptr<MeshGroupEntry> entry = first + static_cast<i32>(j);
      if (!EntryPasses(entry, x_above, yz_below)) continue;
      if (found(vectors + entry->vector)) return;
      if (first_per_group) break;
    }
    head += kGroupHead + kGroupEntry * entries;
  }
}

u32 VertexCount(Ptr<ModelPacketBlock> block) { return ((block->tag_word & 0x0FFFFFFF) - 10) >> 2; }

// The queried part's vertices, through every part's blocks; the rest only stepped over.
template <class Found>
void WalkPackets(Ptr<ModelRecord> model, Ptr<ShapeEntry> entries, i32 queried, bool first_per_block,
                 Found found) {
  Ptr<ModelPacketBlock> block = model->packet_base.Load().As<ModelPacketBlock>();
  bool done = false;
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    const i32 index = Animated(model) ? i32{CurrentTracks(model)[i]->node_id} : i;
    const u16 blocks = entries[index]->packet_count;
    for (u32 b = 0; b < blocks; ++b) {
      LoopHead();
      const u32 count = VertexCount(block);
      if (i == queried && !done) {
        for (u32 j = 0; j < count; ++j) {
          LoopHead();
          const Ptr<PacketVertex> vertex = block->vertices + static_cast<i32>(j);
          if (!found.Test(vertex)) continue;
          if (found(vertex)) {
            done = true;
            break;
          }
          if (first_per_block) break;
        }
        if (done && found.Stops()) return;
      }
      block = (block->vertices + static_cast<i32>(count)).As<ModelPacketBlock>(16);
    }
  }
}

// The tests of the numbered and the counted markers.
struct VertexTest {
  F32 y_below, x_above;
  bool Test(Ptr<PacketVertex> vertex) const {
    return vertex->fourth->y < y_below && vertex->fourth->x > x_above;
  }
};

}  // namespace

// Without animations the id is the part; an id that no track carries gives part 0.
i32 FindPartByNodeId::Body(Ptr<ModelRecord> model, i32 node_id) {
  if (!Animated(model)) return node_id;
  const u16 count = model->part_count;
  if (count == 0) return node_id;
  const Ptr<AnimationTrack> tracks = CurrentTracks(model);
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    if (tracks[i]->node_id == node_id) return i;
  }
  return 0;
}

// In packet geometry the output is always taken through the part's matrix: the marker's
// position, or whatever the caller left there.
void GetNodeMarkerPosition::Body(Ptr<ModelRecord> model, i32 node_id, Ptr<Vec4> position,
                                 Ptr<ShapeEntry> entries) {
  const Node node = Resolve(model, node_id);
  const Ptr<Matrix4> matrix = model->parts[node.part]->node_matrix;
  if ((model->model_flags & ModelRecord::kHasDataBlock) == 0) {
    WalkMeshRecord(model, node.record, FirstMarkerEntryX, FirstMarkerEntryYz, false,
                   [&](Ptr<Vec4> vector) {
                     MatrixApply(position, matrix, vector);
                     return true;
                   });
    return;
  }
  struct {
    Ptr<Vec4> position;
    bool Test(Ptr<PacketVertex> vertex) const { return vertex->fourth->x > FirstMarkerVertexX; }
    bool operator()(Ptr<PacketVertex> vertex) const {
      VectorCopy(position, vertex->position);
      return true;
    }
    bool Stops() const { return true; }
  } first{position};
  WalkPackets(model, entries, node.part, false, first);
  MatrixApply(position, &model->parts[node.part]->node_matrix, position);
}

// At most one marker counts per group or block; a marker past the last leaves the output alone.
void GetNodeMarkerPositionAt::Body(Ptr<ModelRecord> model, i32 node_id, Ptr<Vec4> position,
                                   i32 marker, Ptr<ShapeEntry> entries) {
  const Node node = Resolve(model, node_id);
  const Ptr<Matrix4> matrix = model->parts[node.part]->node_matrix;
  i32 left = marker;
  if ((model->model_flags & ModelRecord::kHasDataBlock) == 0) {
    WalkMeshRecord(model, node.record, NumberedMarkerTests->entry_x_above,
                   NumberedMarkerTests->entry_yz_below, true, [&](Ptr<Vec4> vector) {
                     if (left != 0) return --left, false;
                     MatrixApply(position, matrix, vector);
                     return true;
                   });
    return;
  }
  struct : VertexTest {
    i32* left;
    Ptr<Vec4> position;
    Ptr<Matrix4> matrix;
    bool operator()(Ptr<PacketVertex> vertex) const {
      if (*left != 0) return --*left, false;
      VectorCopy(position, vertex->position);
      MatrixApply(position, matrix, position);
      return true;
    }
    bool Stops() const { return true; }
  } numbered;
  numbered.y_below = NumberedMarkerTests->vertex_y_below;
  numbered.x_above = NumberedMarkerTests->vertex_x_above;
  numbered.left = &left, numbered.position = position, numbered.matrix = matrix;
  WalkPackets(model, entries, node.part, true, numbered);
}

// This one takes its geometry from the node-reference flag, the other way round.
i32 CountNodeMarkers::Body(Ptr<ModelRecord> model, i32 node_id, Ptr<ShapeEntry> entries) {
  const Node node = Resolve(model, node_id);
  i32 count = 0;
  if ((model->model_flags & ModelRecord::kHasNodeReferences) != 0) {
    WalkMeshRecord(model, node.record, CountedMarkerTests->entry_x_above,
                   CountedMarkerTests->entry_yz_below, true, [&](Ptr<Vec4>) {
                     ++count;
                     return false;
                   });
    return count;
  }
  struct : VertexTest {
    i32* count;
    bool operator()(Ptr<PacketVertex>) const { return ++*count, false; }
    bool Stops() const { return false; }
  } counted;
  counted.y_below = CountedMarkerTests->vertex_y_below;
  counted.x_above = CountedMarkerTests->vertex_x_above;
  counted.count = &count;
  WalkPackets(model, entries, node.part, true, counted);
  return count;
}

// The elevation and heading of the part's z axis, the elevation wrapped.
void GetNodeAxisAngles::Body(Ptr<ModelRecord> model, i32 node_id, Ptr<Vec4> angles) {
  Local<Vec4[2]> work;
  const Ptr<Vec4> axis = work, turned = work + 1;
  MemoryFill(axis, 0, SizeOf<Vec4>());
  axis->z = AxisLength;
  const i32 part = FindPartByNodeId(model, node_id);
  RotateVector(turned, model->parts[part]->node_matrix, axis);
  // The console's square root gives no NaN, so the library's is never needed here.
  const F32 across = Sqrt(turned->x * turned->x + turned->z * turned->z);
  const F32 elevation = FloatArcTangent2(turned->y, across);
  angles->x = AxisAngleWrap->Apply(elevation);
  angles->y = FloatArcTangent2(turned->x, turned->z);
  angles->w = 1.0f;
  angles->z = 0.0f;
}

}  // namespace lifted
