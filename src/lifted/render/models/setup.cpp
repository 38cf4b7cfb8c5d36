// Models set up from the data blocks that the loaders have read: the record's counts and
// addresses, the part array, and each part's first pose.
#include "lifted/flow/boot/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/records/mission.h"
#include "lifted/render/models/routines.h"
#include "lifted/render/objects/routines.h"

namespace lifted {

namespace {

constexpr u32 kMeshBlockHead = 32, kMeshBlockEntry = 32;  // in a part mesh block
constexpr u32 kListBlockHead = 16, kListBlockEntry = 16;  // in a part list block
constexpr u32 kListEntry = 16;

// The part array comes from the work pool, whose cursor only moves up.
void TakePartsFromPool(Ptr<ModelRecord> model) {
  const Ptr<void> end = PoolAllocParts(WorkPool->cursor, model);
  WorkPool->cursor = end;
}

void CopyPose(Ptr<ModelPart> part, Ptr<PartDataRecord> data) {
  MoveQuad(part->translation, data->translation);
  MoveQuad(part->angles, data->angles);
}

// The three lists of one part follow each other; returns what comes after them.
Ptr<u8> LinkPartLists(Ptr<PartDataRecord> part, Ptr<u8> lists) {
  part->strips = lists.As<ModelStrip>();
  for (u32 block = 0; block < part->strip_count; ++block) {
    LoopHead();
    const u16 entries = *lists.As<u16>();
    lists += kMeshBlockHead + kMeshBlockEntry * entries;
  }
  part->positions = lists.As<Vec4>();
  lists += kListEntry * part->position_count;
  part->normals = lists.As<Vec4>();
  lists += kListEntry * part->normal_count;
  return lists;
}

Ptr<u8> ListsAfter(Ptr<PartMeshBlock> block, u32 parts) {
  return (block->parts + static_cast<i32>(parts)).As<u8>();
}

}  // namespace

// The caller keeps the returned cursor; this one only records the aligned start.
Ptr<void> PoolAllocParts::Body(Ptr<void> cursor, Ptr<ModelRecord> model) {
  const Ptr<ModelPart> parts = cursor.AlignedUp(16).As<ModelPart>();
  model->parts = parts;
  return parts + model->part_count;
}

Ptr<void> PoolAllocPartsForCount::Body(Ptr<void> cursor, Ptr<ModelRecord> model, i32 count) {
  const Ptr<ModelPart> parts = cursor.AlignedUp(16).As<ModelPart>();
  model->parts = parts;
  return parts + count;
}

// The data come as bytes, since the block's length says where the next one starts.
Ptr<u8> InitModelFromData::Body(Ptr<u8> data, Ptr<ModelRecord> model, i32 keep_parts) {
  const Ptr<ModelDataBlock> block = data.As<ModelDataBlock>();
  const u16 count = block->part_count;
  model->shape_count = count;
  model->part_count = count;
  if (keep_parts == 0) TakePartsFromPool(model);
  model->shapes = block->entries.As<ShapeEntry>();
  model->part_data = (block->entries + count).As<PartDataRecord>();
  const u32 length = block->length;
  model->model_flags |= ModelRecord::kHasDataBlock;
  model->packet_base = (block->entries + count).As<PartDataRecord>() + model->part_count;
  if (keep_parts == 0 && count != 0) {
    const Ptr<PartDataRecord> data = model->part_data;
    const Ptr<ModelPart> parts = model->parts;
    for (i32 i = 0; i < count; ++i) {
      LoopHead();
      CopyPose(parts + i, data + i);
    }
  }
  model->data_length = length;
  return data + static_cast<i32>(length);
}

// The part records are those that the record already points to, and each part gets its matrix.
Ptr<void> InitModelWithMatrices::Body(Ptr<ModelDataBlock> block, Ptr<ModelRecord> model,
                                      i32 keep_parts) {
  const u16 count = block->part_count;
  model->shape_count = count;
  model->part_count = count;
  if (keep_parts == 0) TakePartsFromPool(model);
  model->shapes = block->entries.As<ShapeEntry>();
  model->model_flags |= ModelRecord::kHasDataBlock;
  model->packet_base = (block->entries + count).As<PartDataRecord>() + model->part_count;
  if (keep_parts == 0 && count != 0) {
    for (i32 i = 0; i < model->part_count; ++i) {
      LoopHead();
      const Ptr<ModelPart> part = &model->parts[i];
      CopyPose(part, &model->part_data[i]);
      BuildNodeLocalMatrix(model, part, part->node_matrix);
    }
  }
  return block.As<void>(static_cast<i32>(block->length.Load()));
}

Ptr<void> AttachModelData::Body(Ptr<ModelDataBlock> block, Ptr<ModelRecord> model) {
  const u16 count = block->part_count;
  model->shapes = block->entries.As<ShapeEntry>();
  model->part_count = count;
  const u32 length = block->length;
  model->shape_count = count;
  model->part_data = (block->entries + count).As<PartDataRecord>();
  model->model_flags |= ModelRecord::kHasDataBlock;
  model->packet_base = (block->entries + count).As<PartDataRecord>() + count;
  return block.As<void>(static_cast<i32>(length));
}

// The same, into the record's second set of shapes.
Ptr<void> AttachModelDataAlt::Body(Ptr<ModelDataBlock> block, Ptr<ModelRecord> model) {
  const u16 count = block->part_count;
  model->second_shapes = block->entries.As<ShapeEntry>();
  model->part_count = count;
  const u32 length = block->length;
  model->shape_count = count;
  model->part_data = (block->entries + count).As<PartDataRecord>();
  model->model_flags |= ModelRecord::kHasDataBlock;
  model->second_packet_base = (block->entries + count).As<PartDataRecord>() + count;
  return block.As<void>(static_cast<i32>(length));
}

Ptr<void> InitModelPartMeshes::Body(Ptr<PartMeshBlock> block, Ptr<ModelRecord> model,
                                    i32 keep_parts) {
  const u16 count = block->part_count;
  model->shape_count = count;
  model->part_count = count;
  if (keep_parts == 0) TakePartsFromPool(model);
  model->part_data = block->parts;
  Ptr<u8> lists = ListsAfter(block, model->part_count);
  const u16 parts = model->shape_count;
  const Ptr<PartDataRecord> data = model->part_data;
  for (i32 i = 0; i < parts; ++i) {
    LoopHead();
    if (keep_parts == 0) CopyPose(&model->parts[i], data + i);
    lists = LinkPartLists(data + i, lists);
  }
  return lists;
}

// The task models take their parts from the caller's cursor, and build every part's matrix.
Ptr<void> InitTaskModelPartMeshes::Body(Ptr<PartMeshBlock> block, Ptr<ModelRecord> model,
                                        Ptr<Ptr<void>> cursor) {
  const u16 count = block->part_count;
  model->shape_count = count;
  model->part_count = count;
  const Ptr<void> end = PoolAllocParts(*cursor, model);
  *cursor = end;
  model->part_data = block->parts;
  Ptr<u8> lists = ListsAfter(block, model->part_count);
  const u16 parts = model->shape_count;
  const Ptr<PartDataRecord> data = model->part_data;
  const Ptr<ModelPart> array = model->parts;
  for (i32 i = 0; i < parts; ++i) {
    LoopHead();
    CopyPose(array + i, data + i);
    lists = LinkPartLists(data + i, lists);
  }
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    const Ptr<ModelPart> part = &model->parts[i];
    BuildNodeLocalMatrix(model, part, part->node_matrix);
  }
  return lists;
}

// Only the lists; the entries that follow them become the record's node references.
Ptr<void> LinkModelPartMeshes::Body(Ptr<PartMeshBlock> block, Ptr<ModelRecord> model) {
  const u16 count = block->part_count;
  model->part_count = count;
  model->shape_count = count;
  model->part_data = block->parts;
  Ptr<u8> lists = ListsAfter(block, count);
  const Ptr<PartDataRecord> data = model->part_data;
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    lists = LinkPartLists(data + i, lists);
  }
  model->node_references = lists.As<NodeReference>();
  model->model_flags |= ModelRecord::kHasNodeReferences;
  return lists + static_cast<i32>(kListEntry * model->part_count);
}

Ptr<void> InitModelPartLists::Body(Ptr<PartListBlock> block, Ptr<ModelRecord> model,
                                   i32 keep_parts) {
  const u16 count = block->part_count;
  model->shape_count = count;
  model->part_count = count;
  if (keep_parts == 0) TakePartsFromPool(model);
  model->part_lists = block->parts;
  Ptr<u8> lists = (block->parts + model->part_count).As<u8>();
  const u16 parts = model->shape_count;
  const Ptr<PartListRecord> records = model->part_lists;
  for (i32 i = 0; i < parts; ++i) {
    LoopHead();
    const Ptr<PartListRecord> part = records + i;
    part->mesh_blocks = lists;
    for (u32 b = 0; b < part->mesh_block_count; ++b) {
      LoopHead();
      const u16 entries = *lists.As<u16>();
      lists += kListBlockHead + kListBlockEntry * entries;
    }
    part->second_list = lists;
    lists += kListEntry * part->second_count;
  }
  return lists;
}

// Each entry's index becomes the address of its slot in the scratchpad's table, in place: a
// second run over the same set would take those addresses for indices.
Ptr<void> InitModelIndexedBlocks::Body(Ptr<IndexedBlockSet> set, Ptr<ModelRecord> model) {
  const i32 blocks = set->block_count;
  model->indexed_blocks = set;
  Ptr<u8> cursor = set->blocks;
  set->first_block = cursor;
  const Ptr<Quadword> slots = hw::Scratchpad.As<Quadword>(kIndexedSlotTable);
  for (i32 b = 0; b < blocks; ++b) {
    LoopHead();
    const u16 entries = *cursor.As<u16>();
    cursor += 32;
    for (u32 e = 0; e < entries; ++e) {
      LoopHead();
      const Ptr<u32> index = cursor.As<u32>();
      const u32 slot = *index;
      *index = (slots + static_cast<i32>(slot)).address;
      cursor += kListEntry;
    }
  }
  const Ptr<IndexedBlockSet> again = model->indexed_blocks;
  const u16 extra = again->extra_count;
  const u32 plain = again->entry_count;
  again->blocks_end = cursor;
  again->entries_end = cursor + static_cast<i32>(kListEntry * plain);
  return cursor + static_cast<i32>(kListEntry * plain + kListEntry * extra);
}

// The guarded loaders ask a switch first, which in the game always says to skip: then they only
// print which loader they stand for.
namespace {

bool SkipLoader(i32 label, Ptr<char> text) {
  if (ReturnOne() == 0) return false;
  PrintFormat(GuardedLoaderFormat, {label});
  PrintFormat(text, {});
  return true;
}

}  // namespace

Ptr<void> GuardedInitModelPartMeshes::Body(i32 label, Ptr<PartMeshBlock> block,
                                           Ptr<ModelRecord> model, i32 keep_parts) {
  if (SkipLoader(label, GuardedPartMeshesText)) return block;
  return InitModelPartMeshes(block, model, keep_parts);
}

Ptr<void> GuardedInitModelFromData::Body(i32 label, Ptr<ModelDataBlock> block,
                                         Ptr<ModelRecord> model, i32 keep_parts) {
  if (SkipLoader(label, GuardedModelDataText)) return block;
  return InitModelFromData(block.As<u8>(), model, keep_parts);
}

Ptr<void> GuardedAttachModelData::Body(i32 label, Ptr<ModelDataBlock> block,
                                       Ptr<ModelRecord> model) {
  if (SkipLoader(label, GuardedModelDataText)) return block;
  return AttachModelData(block, model);
}

// This one links the lists whatever the switch says.
Ptr<void> GuardedLinkModelPartMeshes::Body(i32 label, Ptr<PartMeshBlock> block,
                                           Ptr<ModelRecord> model) {
  SkipLoader(label, GuardedLinkText);
  return LinkModelPartMeshes(block, model);
}

Ptr<void> GuardedInitModelIndexedBlocks::Body(i32 label, Ptr<IndexedBlockSet> set,
                                              Ptr<ModelRecord> model) {
  if (SkipLoader(label, GuardedIndexedBlocksText)) {
    model->indexed_blocks = nullptr;
    return set;
  }
  return InitModelIndexedBlocks(set, model);
}

}  // namespace lifted
