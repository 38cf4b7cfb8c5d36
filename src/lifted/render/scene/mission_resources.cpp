// The load of a mission or of a versus arena behind the loading screen: its file, its textures, the
// objects of its three kinds set up from the models in the file and placed, its table of data
// blocks, the shared model, and the chains that the frames start.
#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/models/records.h"
#include "lifted/render/models/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kSharedModelEntry = 6;
constexpr u32 kTextureBlockBytes = 0x80000;
constexpr u32 kResultGap = 0x80000;  // Left free behind the last data block.
constexpr u32 kChainGap = 16;  // Left free behind the image-set chains and the model's packets.
constexpr u32 kNoAnimationSet = 0xFFFFFFFF;  // At +8 of a kind-2 model's first block.
constexpr u32 kEntityDrawMode = 0x380000;
constexpr u32 kSpawnEntryBytes = 512;
constexpr u32 kUploadImages = 1;

// The records of one kind of object and the placements they are made from.
struct ObjectKind {
  i8 kind;  // 1, 2 or 3
  Ptr<PlacementRecord> placements;
  u32 count;
  Ptr<ObjectRecord> objects;
  Ptr<ModelRecord> companions;
};

ObjectKind KindOf(Ptr<MissionFile> file, i8 kind) {
  const u32 k = static_cast<u32>(kind - 1);
  const Ptr<MissionHeader> header = file.As<MissionHeader>(MissionFile::kHeader);
  return {kind, file->placements[k][0], header->object_counts[k], WorkPool->object_pools[k],
          WorkPool->aux_pools[k]};
}

// Calls `each(j)` for every later object of the kind that names the same model as object i; the
// whole 32-bit id is compared.
template <class Each>
void ForLaterObjectsOfModel(const ObjectKind& objects, u32 i, Each each) {
  for (u32 j = i + 1; j < objects.count; ++j) {
    LoopHead();
    if (objects.placements[j]->model_id == objects.placements[i]->model_id) each(j);
  }
}

// The draw mode of a model's batches, or the microprogram calls patched in their place, from the
// placement's flags.
void PatchDrawMode(Ptr<ObjectRecord> object, Ptr<void> first_batch, Ptr<ShapeEntry> groups,
                   Ptr<PlacementRecord> placement) {
  const u16 flags = placement->flags;
  const bool calls = flags & ObjectRecord::kReceivesNoShadow;
  const bool blended = flags & ObjectRecord::kBlended;
  if (calls) {
    if (blended) SetModelPrimitiveFlags(object, first_batch, 0x200000, groups);
    PatchModelMicroprogramCalls(object, first_batch, 0, groups.As<ModelBatchGroup>());
  } else {
    SetModelPrimitiveFlags(object, first_batch, blended ? 0x300000 : 0x100000, groups);
  }
}

// The first object of a scenery model (kinds 1 and 2) and every later object of the same model,
// from the model's blocks at `data`: a kind-2 model may begin with an animation set. Returns the
// block after the model's.
Ptr<u8> SetUpSceneryModel(const ObjectKind& objects, u32 i, Ptr<u8> data) {
  const Ptr<ObjectRecord> object = objects.objects + i;
  const Ptr<PlacementRecord> placement = objects.placements + i;
  const Ptr<ModelRecord> companion = objects.companions + i;
  object->model_id = static_cast<u16>(placement->model_id.Load());
  Ptr<u8> animation_set = nullptr;
  i32 keep_parts = 0;
  if (objects.kind == 2 && data.As<u32>(8)[0] != kNoAnimationSet) {
    animation_set = data;
    data = AttachAnimationSet(data, object, 1);
    keep_parts = 1;
  }
  const Ptr<u8> streams = InitModelFromData(data, object, keep_parts);
  PatchDrawMode(object, object->packet_base, object->shapes, placement);
  ForLaterObjectsOfModel(objects, i, [&](u32 j) {
    InitModelFromData(data, objects.objects + j, keep_parts);
    (objects.objects + j)->model_id = static_cast<u16>(placement->model_id.Load());
  });

  // The callee takes no third argument, though the game passes it the same flag.
  const Ptr<void> groups = AttachModelDataAlt(streams.As<ModelDataBlock>(), object);
  PatchDrawMode(object, object->second_packet_base, object->second_shapes, placement);
  ForLaterObjectsOfModel(objects, i, [&](u32 j) {
    AttachModelDataAlt(streams.As<ModelDataBlock>(), objects.objects + j);
  });
  if (animation_set) {
    AttachAnimationSet(animation_set, object, 0);
    ForLaterObjectsOfModel(
        objects, i, [&](u32 j) { AttachAnimationSet(animation_set, objects.objects + j, 0); });
  }

  const Ptr<void> companion_data = InitModelIndexedBlocks(groups.As<IndexedBlockSet>(), object);
  ForLaterObjectsOfModel(objects, i, [&](u32 j) {
    (objects.objects + j)->indexed_blocks = object->indexed_blocks.Load();
  });
  Ptr<void> next = InitModelPartLists(companion_data.As<PartListBlock>(), companion, 1);
  ForLaterObjectsOfModel(objects, i, [&](u32 j) {
    next = InitModelPartLists(companion_data.As<PartListBlock>(), objects.companions + j, 1);
  });
  return next.As<u8>();
}

// Gives a record of an entity's object its model's id and marks its data block.
void MarkEntityModel(Ptr<ModelRecord> record, Ptr<PlacementRecord> placement) {
  record->model_id = static_cast<u16>(placement->model_id.Load());
  record->model_flags |= ModelRecord::kHasDataBlock;
}

// The part array of an entity's companion record, as many parts as the object's model.
void TakeCompanionParts(Ptr<ModelRecord> companion, Ptr<ObjectRecord> object) {
  const Ptr<void> cursor = WorkPool->cursor;
  const u16 parts = object->part_count;
  const Ptr<void> next = PoolAllocPartsForCount(cursor, companion, parts);
  WorkPool->cursor = next;
}

// The first object of an entity's model (kind 3) and every later object of the same model: the
// model, its animation set and the companion's model. The companions get parts of their own.
Ptr<u8> SetUpEntityModel(const ObjectKind& objects, u32 i, Ptr<u8> data) {
  const Ptr<ObjectRecord> object = objects.objects + i;
  const Ptr<PlacementRecord> placement = objects.placements + i;
  const Ptr<ModelRecord> companion = objects.companions + i;
  const Ptr<u8> animation_set = InitModelFromData(data, object, 1);
  MarkEntityModel(object, placement);
  SetModelPrimitiveFlags(object, object->packet_base, kEntityDrawMode, object->shapes);
  ForLaterObjectsOfModel(objects, i, [&](u32 j) {
    InitModelFromData(data, objects.objects + j, 1);
    MarkEntityModel(objects.objects + j, placement);
  });

  Ptr<u8> companion_data = AttachAnimationSet(animation_set, object, 1);
  ForLaterObjectsOfModel(objects, i, [&](u32 j) {
    companion_data = AttachAnimationSet(animation_set, objects.objects + j, 0);
  });

  Ptr<u8> next = InitModelFromData(companion_data, companion, 1);
  MarkEntityModel(companion, placement);
  TakeCompanionParts(companion, object);
  ForLaterObjectsOfModel(objects, i, [&](u32 j) {
    next = InitModelFromData(companion_data, objects.companions + j, 1);
    TakeCompanionParts(objects.companions + j, object);
    MarkEntityModel(objects.companions + j, placement);
  });
  return next;
}

void BuildPartLocalMatrices(Ptr<ObjectRecord> object) {
  for (u32 k = 0; k < object->part_count; ++k) {
    LoopHead();
    const Ptr<ModelPart> part = object->parts.Load() + k;
    BuildNodeLocalMatrix(object, part, part->node_matrix);
  }
}

void CombinePartMatrices(Ptr<ObjectRecord> object) {
  for (u32 k = 0; k < object->part_count; ++k) {
    LoopHead();
    MatrixMultiply4x4(object->parts.Load() + k);
  }
}

void PlacePartMatrices(Ptr<ObjectRecord> object) {
  for (u32 k = 0; k < object->part_count; ++k) {
    LoopHead();
    const Ptr<ModelPart> part = object->parts.Load() + k;
    MatrixMultiply(part->node_matrix, object->matrix, part->node_matrix);
  }
}

// The companion of a scenery object shares its parts, and is placed where the object is; the
// matrices it leaves in the shared parts are those that stay.
void PoseCompanion(Ptr<ObjectRecord> object) {
  const Ptr<ModelRecord> companion = object->aux;
  companion->parts = object->parts.Load();
  MakeScaleRotationMatrix(companion.As<ObjectRecord>(), object->position, object->angles,
                          object->scale);
  for (u32 k = 0; k < companion->part_count; ++k) {
    LoopHead();
    const Ptr<ModelPart> from = object->parts.Load() + k;
    const Ptr<ModelPart> to = companion->parts.Load() + k;
    BuildNodeLocalMatrix(companion, from, to->node_matrix);
    MatrixMultiply(to->node_matrix, companion->matrix, to->node_matrix);
  }
  companion->model_id = object->model_id.Load();
}

// What an entity's object takes from its placement besides its place.
void SetEntityExtents(Ptr<ObjectRecord> object, Ptr<PlacementRecord> placement) {
  object->shadow_plane_y = object->position->y.Load();
  object->radius = Abs(placement->radius_factor * object->scale->x);
  const u32 table = CommonMissionTable.Load().address;
  const u32 entry = static_cast<u32>(placement->spawn_entry.Load());
  object->spawn_parameters = Ptr<SpawnParameters>(table + entry * kSpawnEntryBytes);
  object->unk8E |= placement->unk4C;
  object->height = placement->height_factor * object->scale->y;
}

// Stamps object i with its kind and index, places it and poses its parts. Kind 1 places each part
// as soon as it is built; kinds 2 and 3 build every part first, so that the pass over the tree of
// an animated model sees them all.
void PlaceAndPoseObject(const ObjectKind& objects, u32 i) {
  const Ptr<ObjectRecord> object = objects.objects + i;
  const Ptr<PlacementRecord> placement = objects.placements + i;
  object->kind = objects.kind;
  object->player = static_cast<u16>(i);
  InitObjectFromPlacement(object, placement);
  if (objects.kind == 1) {
    for (u32 k = 0; k < object->part_count; ++k) {
      LoopHead();
      const Ptr<ModelPart> part = object->parts.Load() + k;
      BuildNodeLocalMatrix(object, part, part->node_matrix);
      MatrixMultiply(part->node_matrix, object->matrix, part->node_matrix);
    }
  } else {
    BuildPartLocalMatrices(object);
    if (object->model_flags & ModelRecord::kAnimated) CombinePartMatrices(object);
    PlacePartMatrices(object);
  }
  if (objects.kind == 3) {
    SetEntityExtents(object, placement);
  } else {
    PoseCompanion(object);
  }
}

// One kind's objects from the model data at `data`: the first object of each model consumes the
// model's blocks and sets up the later objects of the model with it, which are marked through
// their model id and only placed in their own turn. Empty slots are left as they are.
Ptr<u8> SetUpObjectKind(const ObjectKind& objects, Ptr<u8> data) {
  for (u32 i = 0; i < objects.count; ++i) {
    LoopHead();
    if (objects.placements[i]->model_id == 0) continue;
    if ((objects.objects + i)->model_id == 0) {
      data = objects.kind == 3 ? SetUpEntityModel(objects, i, data)
                               : SetUpSceneryModel(objects, i, data);
    }
    PlaceAndPoseObject(objects, i);
  }
  return data;
}

// Turns the file's block offsets into addresses. Returns the end of the last non-empty block in
// table order, or `end` when every block is empty.
u32 RelocateDataBlocks(Ptr<MissionFile> file, u32 end) {
  const u32 base = file.address;
  for (u32 k = 0; k < 10; ++k) {
    const u32 offset = file->block_offsets[k];
    file->block_offsets[k] = offset + base;
    const u32 size = file->block_sizes[k];
    if (size != 0) end = offset + base + size;
  }
  return end;
}

// The model that every mission shares, from its own archive entry.
void LoadSharedModel() {
  LoadDiscFile(kSharedModelEntry, SharedModelData, 0, 0);
  SetFogColor(0, 0, 0);
  LoadingScreenLoop();
  InitModelPartMeshes(Ptr<u8>(SharedModelData).As<PartMeshBlock>(), SharedModelRecord, 0);
}

// Behind the texture block: the chains that upload saved GS images 1 and 0, and the shared model's
// packets.
void BuildWorkAreaChains() {
  Ptr<void> at = ModelChainCursor.Load();
  at = BuildGsImageSetChain1(at);
  ModelChainCursor = at.As<u8>();
  at = BuildGsImageSetChain0(at);
  ModelChainCursor = at.As<u8>() + kChainGap;
  const Ptr<void> end = BuildModelVif1Chain(SharedModelRecord, at.As<u8>() + kChainGap);
  ModelChainCursor = end.As<u8>() + kChainGap;
}

}  // namespace

// Loads mission `mission`'s file to `region` and everything its scene needs before the first frame.
// A mission and a versus arena load alike. Returns where the work memory goes on, 512 KB behind the
// file's last data block.
Ptr<u8> LoadMissionResources::Body(i32 mission, Ptr<u8> region) {
  const Ptr<MissionFile> file = region.As<MissionFile>();
  BlankDisplay();
  LoadDiscFile(MissionFileEntries[mission] + kMissionFileBase, file, 0, 0);
  SetFogColor(0, 0, 0);
  LoadingScreenLoop();

  const Ptr<u8> textures = region + file->texture_offset;
  ModelChainCursor = textures + kTextureBlockBytes;
  WorkAreaStart = textures + kTextureBlockBytes;
  WorkPool->texture_block = textures;
  UploadTextureArchive(textures, kUploadImages);
  sceGsSyncPath(0, 0);

  WorkPool->mission = file.As<MissionHeader>(MissionFile::kHeader);
  const Ptr<void> cursor = AllocMissionObjectTables(WorkPool->cursor);
  WorkPool->cursor = cursor;
  LoadingScreenTwoFrames();

  Ptr<u8> data = file->model_data;
  data = SetUpObjectKind(KindOf(file, 1), data);
  data = SetUpObjectKind(KindOf(file, 2), data);
  LoadingScreenTwoFrames();
  data = SetUpObjectKind(KindOf(file, 3), data);
  LoadingScreenTwoFrames();

  WorkPool->model_data_end = data;
  const u32 tail = file->tail_bytes;
  MissionTailBytes = tail;
  const u32 end = RelocateDataBlocks(file, data.address + tail);

  LoadSharedModel();
  WorkPool->mission_gs_image = WorkPool->texture_block.Load();
  SaveGsImageSet(1);
  BuildWorkAreaChains();
  return Ptr<u8>(end + kResultGap);
}

}  // namespace lifted
