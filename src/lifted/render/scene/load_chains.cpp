// The static chains of the machines and of the entities' objects, built once when their models
// have been loaded.
#include "lifted/records/object.h"
#include "lifted/render/models/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/part_refs/routines.h"
#include "lifted/render/scene/chain_words.h"

namespace lifted {

using namespace scene;

namespace {

constexpr u32 kMachinePacketBits = 0x180000;

// A part marked in its substitute byte sends the game's substitute matrix instead of its own.
Ptr<void> MatrixOf(Ptr<ModelPart> marked, Ptr<ModelPart> own) {
  if (marked->left_out != 0) return LeftOutPartBlock;
  return own;
}

// Entries from `entry` on for the parts of `model` that the current animation draws, the shape of
// each found by `shape_address`. Returns where the END tag goes.
template <class ShapeAddress>
Ptr<ModelChainEntry> AppendTrackedParts(Ptr<ModelRecord> model, Ptr<ModelChainEntry> entry,
                                        ShapeAddress shape_address) {
  const i32 parts = model->part_count;
  if (parts == 0) return entry;
  for (i32 i = 0; i < parts; ++i) {
    LoopHead();
    if (TrackShape(model, i) == AnimationTrack::kNoShape) continue;
    const Ptr<ModelPart> part = model->parts.Load() + i;
    WritePartEntry(entry, MatrixOf(part, part), shape_address(TrackShape(model, i)));
    ++entry;
  }
  return entry;
}

}  // namespace

// The machine's main model keeps absolute addresses in its shape words; its attached models keep
// offsets into their data. One END tag closes all, and the cursor is left on it.
Ptr<DmaTagRecord> BuildMachineModelChain::Body(Ptr<ModelRecord> body, i32 count,
                                               Ptr<Ptr<ModelRecord>> models) {
  const Ptr<ModelChainHeader> start = ModelChainCursor.As<ModelChainHeader>();
  WriteLeadingNext(start.As<DmaTagRecord>());
  body->chain_start = start.As<DmaTagRecord>();
  Ptr<ModelChainEntry> entry = WriteModelChainHeader(body, start);
  ModelChainCursor = entry.As<u8>();
  SetModelPrimitiveFlags(body, body->packet_base, kMachinePacketBits, body->shapes);
  CollapseTaggedTriangles(body, body->packet_base, body->shapes);
  entry = AppendTrackedParts(
      body, entry, [body](u8 shape) { return Ptr<void>(body->shapes.Load()[shape]->packet_word); });
  WriteEnd(entry.As<DmaTagRecord>());
  ModelChainCursor = entry.As<u8>();
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    SetModelPrimitiveFlags(models[i], models[i]->packet_base, kMachinePacketBits,
                           models[i]->shapes);
    CollapseTaggedTriangles(models[i], models[i]->packet_base, models[i]->shapes);
    const Ptr<ModelRecord> model = models[i];
    entry = AppendTrackedParts(model, ModelChainCursor.As<ModelChainEntry>(), [model](u8 shape) {
      return ShapePacket(model->packet_base, model->shapes.Load()[shape]->packet_word,
                         model->shape_count);
    });
    WriteEnd(entry.As<DmaTagRecord>());
    ModelChainCursor = entry.As<u8>();
  }
  body->chain_tail = ModelChainCursor.As<DmaTagRecord>();
  return entry.As<DmaTagRecord>();
}

// Every object of pool 2, each part with the shape of the current animation.
void BuildEntityModelChains::Body() {
  const i32 count = CurrentMission->entity_count;
  const Ptr<ObjectRecord> pool = ObjectPools[2];
  for (i32 j = 0; j < count; ++j) {
    LoopHead();
    const Ptr<ObjectRecord> object = pool + j;
    CollapseTaggedTriangles(object, object->packet_base, object->shapes);
    const Ptr<ModelChainHeader> start = ModelChainCursor.As<ModelChainHeader>();
    WriteLeadingNext(start.As<DmaTagRecord>());
    object->chain_start = start.As<DmaTagRecord>();
    const Ptr<ModelChainEntry> entries = WriteModelChainHeader(object, start);
    const i32 parts = object->part_count;
    Ptr<ModelChainEntry> entry = entries;
    for (i32 i = 0; i < parts; ++i) {
      LoopHead();
      if (TrackShape(object, i) == AnimationTrack::kNoShape) continue;
      const Ptr<ModelPart> part = object->parts.Load() + i;
      const Ptr<void> shape = ShapePacket(object->packet_base,
                                          object->shapes.Load()[TrackShape(object, i)]->packet_word,
                                          object->shape_count);
      WritePartEntry(entry, part, shape);
      ++entry;
    }
    WriteEnd(entry.As<DmaTagRecord>());
    ModelChainCursor = (entry.As<DmaTagRecord>() + 1).As<u8>();
    object->chain_tail = entry.As<DmaTagRecord>();
  }
  ObjectChainLinkC = nullptr;
}

// A second chain for each object of pool 2, of its auxiliary model, whose parts follow the
// object's: the object's animation chooses the shapes and the object's substitute bytes the
// matrices. The 48-byte head is the frame's.
void BuildEntityAuxModelChains::Body() {
  const i32 count = CurrentMission->entity_count;
  const Ptr<ObjectRecord> pool = ObjectPools[2];
  ModelChainCursor = ModelChainCursor.Load() + 16;
  const Ptr<ModelRecord> auxes = EntityAuxRecords;
  for (i32 j = 0; j < count; ++j) {
    LoopHead();
    const Ptr<ObjectRecord> object = pool + j;
    const Ptr<ModelRecord> aux = auxes + j;
    RecolourModelPacketTranslucent(aux, aux->packet_base, aux->shapes);
    const Ptr<DmaTagRecord> start = ModelChainCursor.As<DmaTagRecord>();
    const i32 parts = object->part_count;
    WriteLeadingNext(start);
    aux->chain_start = start;
    Ptr<ModelChainEntry> entry = (start + 3).As<ModelChainEntry>();
    for (i32 i = 0; i < parts; ++i) {
      LoopHead();
      if (TrackShape(object, i) == AnimationTrack::kNoShape) continue;
      const Ptr<ModelPart> marked = object->parts.Load() + i;
      const Ptr<void> shape =
          ShapePacket(aux->packet_base, aux->shapes.Load()[TrackShape(object, i)]->packet_word,
                      object->shape_count);
      WritePartEntry(entry, MatrixOf(marked, aux->parts.Load() + i), shape);
      ++entry;
    }
    WriteEnd(entry.As<DmaTagRecord>());
    ModelChainCursor = (entry.As<DmaTagRecord>() + 1).As<u8>();
    aux->chain_tail = entry.As<DmaTagRecord>();
  }
  ObjectChainLinkD = nullptr;
}

}  // namespace lifted
