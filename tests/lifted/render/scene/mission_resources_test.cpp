// The load of a mission's resources: its steps in order, the records that they fill, the sharing of
// a model's data among the objects that name it, and the placing of every object.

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
#include "support/game/game_test.h"

namespace lifted {
namespace {

// The work area starts at 0x90000 + 0x80000 = 0x110000 from the file's start, so this size leaves
// 0x10000 bytes behind it.
constexpr u32 kFileBytes = 0x120000;
constexpr u32 kTextureOffset = 0x90000;

// Steps by bytes whatever the type of the pointer, whereas adding to a typed pointer steps by
// whole records. The result is untyped, so callers cast it back with As.
template <class T>
Ptr<void> Past(Ptr<T> at, u32 bytes) {
  return Ptr<void>(at.address + bytes);
}

// Builds a mission file and a work pool in guest memory. A test sets its stubs, fills placement
// slots with Place and then calls Load. The recorded stub calls and the pool's fields show what
// the load did.
class MissionResources : public GameTest {
 protected:
  MissionResources() {
    // The tests count on this memory starting as zeros: a block that is not set has size 0, and a
    // slot that is not set has model id 0, which means empty.
    file = NewBytes(kFileBytes).As<MissionFile>();
    // The file holds this as an offset from its own start; after the load the pool holds the
    // address.
    file->texture_offset = kTextureOffset;
    file->tail_bytes = 0x44;
    WorkPool = NewBytes(0x80).As<WorkPoolRecord>();
    // The cursor is only compared as a number. With the default table stub it stays here until
    // parts are allocated, so its final value tells how many parts were taken.
    WorkPool->cursor = Ptr<void>(0x1000000);
    // Each of the three kinds gets four objects and four companions, so a test may place at most
    // four objects of one kind.
    for (u32 k = 0; k < 3; ++k) {
      WorkPool->object_pools[k] = New<ObjectRecord>(4);
      WorkPool->aux_pools[k] = New<ModelRecord>(4);
      // Scenery objects are linked to their companions when the tables are carved.
      for (u32 i = 0; k < 2 && i < 4; ++i)
        (WorkPool->object_pools[k] + i)->aux = WorkPool->aux_pools[k] + i;
    }
    // Mission 3, the one that Load asks for, gets entry 21, which leads to disc file 4000 + 21 =
    // 4021.
    MissionFileEntries[3] = 21;
  }

  Ptr<MissionHeader> Header() const { return file.As<MissionHeader>(MissionFile::kHeader); }
  // Kinds count from 1 and the pools from 0, so kind 3 is pool 2. The same shift applies to the
  // companions, the placements and the counts.
  Ptr<ObjectRecord> Object(u32 kind, u32 i) const { return WorkPool->object_pools[kind - 1] + i; }
  Ptr<ModelRecord> Companion(u32 kind, u32 i) const { return WorkPool->aux_pools[kind - 1] + i; }
  Ptr<PlacementRecord> Placement(u32 kind, u32 i) const { return file->placements[kind - 1][i]; }
  Ptr<u8> Data(u32 offset = 0) const { return file->model_data + offset; }

  // Sets the object count to the number of ids, so an id of 0 still takes up a slot. Flags may be
  // fewer than the models; the slots without one keep what they had.
  void Place(u32 kind, std::vector<u32> models, std::vector<u16> flags = {}) {
    Header()->object_counts[kind - 1] = static_cast<u16>(models.size());
    for (u32 i = 0; i < models.size(); ++i) {
      Placement(kind, i)->model_id = models[i];
      if (i < flags.size()) Placement(kind, i)->flags = flags[i];
    }
  }

  // Every set-up routine consumes a block of a size of its own, so that the cursor shows which ran.
  void StubSetUps() {
    // The tables take no room by default, so that the cursor moves only for parts. A test that
    // wants another behaviour stubs the routine again after this helper.
    Stub(AllocMissionObjectTables, [](Ptr<void> cursor) { return cursor; });
    // The first four data blocks take 0x100, 0x200, 0x400 and 0x800 bytes, 0xF00 together, and an
    // animation set adds 0x1000. As each size is a bit of its own, a missing or extra block can be
    // read from the end address.
    Stub(InitModelFromData, [](Ptr<u8> data, Ptr<ModelRecord> model, i32) {
      // The small offsets 1 to 4 are labels: 1 and 2 mark the first stream's packets and shapes, 3
      // and 4 the second's, so a mix-up of streams shows as a wrong address.
      model->packet_base = Past(data, 1);
      model->shapes = Past(data, 2).As<ShapeEntry>();
      return data + 0x100;
    });
    Stub(AttachModelDataAlt, [](Ptr<ModelDataBlock> block, Ptr<ModelRecord> model) {
      model->second_packet_base = Past(block, 3);
      model->second_shapes = Past(block, 4).As<ShapeEntry>();
      return Past(block, 0x200);
    });
    Stub(InitModelIndexedBlocks, [](Ptr<IndexedBlockSet> set, Ptr<ModelRecord> model) {
      model->indexed_blocks = set;
      return Past(set, 0x400);
    });
    Stub(InitModelPartLists,
         [](Ptr<PartListBlock> block, Ptr<ModelRecord>, i32) { return Past(block, 0x800); });
    Stub(AttachAnimationSet, [](Ptr<u8> data, Ptr<ModelRecord>, i32) { return data + 0x1000; });
    // Each part costs 0x10 bytes, so a companion of three parts moves the cursor by 0x30.
    Stub(PoolAllocPartsForCount, [](Ptr<void> cursor, Ptr<ModelRecord>, i32 count) {
      return Past(cursor, 0x10 * static_cast<u32>(count));
    });
  }

  Ptr<u8> Load() { return LoadMissionResources(3, file.As<u8>()); }

  Ptr<MissionFile> file;
};

TEST_F(MissionResources, AnEmptyMissionLoadsInItsStepsAndRelocatesItsBlocks) {
  // The reference is to the list of recorded calls, which fills up during Load, so it can be taken
  // before the load runs.
  const auto& loads = Stub(LoadDiscFile);
  const auto& tables =
      Stub(AllocMissionObjectTables, [](Ptr<void> cursor) { return Past(cursor, 0x40); });
  Stub(BuildGsImageSetChain1, [](Ptr<void> at) { return Past(at, 304); });
  Stub(BuildGsImageSetChain0, [](Ptr<void> at) { return Past(at, 304); });
  const auto& packets =
      Stub(BuildModelVif1Chain, [](Ptr<ModelRecord>, Ptr<void> at) { return Past(at, 0x70); });
  const auto& textures = Stub(UploadTextureArchive);
  const auto& meshes = Stub(InitModelPartMeshes);
  const auto& images = Stub(SaveGsImageSet);
  // The two catch-all stubs come after the specific ones, whose results the load still uses.
  StubPending();
  StubAllBut(LoadMissionResources);
  // Two blocks and an empty one after them: the empty one does not end the used area.
  const u32 offsets[10] = {0x100, 0x300, 0x80, 0, 0, 0, 0, 0, 0, 0};
  const u32 sizes[10] = {0x20, 0x10, 0, 0, 0, 0, 0, 0, 0, 0};
  for (u32 k = 0; k < 10; ++k) {
    file->block_offsets[k] = offsets[k];
    file->block_sizes[k] = sizes[k];
  }
  const u32 b = file.address;
  const u32 t = b + kTextureOffset;

  const Ptr<u8> result = Load();

  // Both disc loads are followed by SetFogColor and LoadingScreenLoop before their data is handed
  // on: the first file's textures to UploadTextureArchive, the second file to InitModelPartMeshes.
  EXPECT_THAT(StubCallNames(),
              ElementsAre("BlankDisplay", "LoadDiscFile", "SetFogColor", "LoadingScreenLoop",
                          "UploadTextureArchive", "sceGsSyncPath", "AllocMissionObjectTables",
                          "LoadingScreenTwoFrames", "LoadingScreenTwoFrames",
                          "LoadingScreenTwoFrames", "LoadDiscFile", "SetFogColor",
                          "LoadingScreenLoop", "InitModelPartMeshes", "SaveGsImageSet",
                          "BuildGsImageSetChain1", "BuildGsImageSetChain0", "BuildModelVif1Chain"));
  EXPECT_THAT(loads, ElementsAre(FieldsAre(4021, file.As<void>(), 0u, 0),
                                 FieldsAre(6, Ptr<void>(0x33E900), 0u, 0)));
  EXPECT_THAT(textures, ElementsAre(FieldsAre(Ptr<void>(t), 1)));
  EXPECT_THAT(tables, ElementsAre(FieldsAre(Ptr<void>(0x1000000))));
  // The mesh block is the address that disc file 6 was loaded to, and the record is the shared
  // model that the packets are built for below.
  EXPECT_THAT(meshes,
              ElementsAre(FieldsAre(Ptr<PartMeshBlock>(0x33E900), Ptr<ModelRecord>(0x33E780), 0)));
  EXPECT_THAT(images, ElementsAre(FieldsAre(1)));
  // The packets of the shared model start 304 + 304 + 16 bytes behind the texture block.
  const u32 work = t + 0x80000;
  EXPECT_THAT(packets, ElementsAre(FieldsAre(Ptr<ModelRecord>(0x33E780), Ptr<void>(work + 624))));
  // The cursor starts one 16-byte step behind the end that the packet stub returned: 624 + 112 +
  // 16 = 752 bytes into the work area.
  EXPECT_EQ(ModelChainCursor.Load().address, work + 624 + 0x70 + 16);
  EXPECT_EQ(WorkAreaStart.Load().address, work);

  EXPECT_EQ(WorkPool->mission.Load(), Header());
  EXPECT_EQ(WorkPool->cursor.Load().address, 0x1000040u);
  EXPECT_EQ(WorkPool->texture_block.Load().address, t);
  EXPECT_EQ(WorkPool->mission_gs_image.Load().address, t);
  // With no objects placed, the end of the model data is still its start.
  EXPECT_EQ(WorkPool->model_data_end.Load(), Data());
  EXPECT_EQ(MissionTailBytes.Load(), 0x44u);
  // Each of the ten offsets becomes an address, those of empty blocks too; an offset of 0 becomes
  // the file's own start.
  for (u32 k = 0; k < 10; ++k) EXPECT_EQ(file->block_offsets[k], b + offsets[k]) << k;
  // Block 1 ends last, at 0x300 + 0x10 = 0x310, and 0x80000 is added to that. The tail bytes do
  // not count here.
  EXPECT_EQ(result.address, b + 0x310 + 0x80000);
}

TEST_F(MissionResources, WithEveryBlockEmptyTheUsedAreaEndsBehindTheModelData) {
  StubSetUps();
  StubPending();
  StubAllBut(LoadMissionResources);
  Place(1, {9});

  const Ptr<u8> result = Load();

  // One model: its four blocks, the last one the companion's.
  const Ptr<u8> end = Data(0x100 + 0x200 + 0x400 + 0x800);
  EXPECT_EQ(WorkPool->model_data_end.Load(), end);
  // Without a filled block the area is measured from the end of the model data, and here the 0x44
  // tail bytes are added before the 0x80000.
  EXPECT_EQ(result.address, end.address + 0x44 + 0x80000);
  EXPECT_EQ(file->block_offsets[9], file.address);
}

TEST_F(MissionResources, ObjectsOfOneModelShareItsDataAndEmptySlotsAreLeftAlone) {
  StubSetUps();
  const auto& placed = Stub(InitObjectFromPlacement);
  StubPending();
  StubAllBut(LoadMissionResources);
  // Objects 0 and 2 share a model; object 3's id differs from theirs only in its upper half.
  Place(1, {0x7, 0, 0x7, 0x10007});
  ForgetStubCalls();

  Load();

  // The first model's four blocks take 0xF00 bytes, so the next new model starts there.
  const Ptr<u8> second = Data(0xF00);
  // Three objects load only two models: 2 * 0xF00 = 0x1E00. A second copy for object 2 would end
  // at 0x2D00.
  EXPECT_EQ(WorkPool->model_data_end.Load(), Data(0x1E00));
  EXPECT_EQ(Object(1, 2)->indexed_blocks.Load(), Object(1, 0)->indexed_blocks.Load());
  // The indexed blocks follow the blocks of 0x100 and 0x200 bytes, hence 0x300 into the second
  // model.
  EXPECT_EQ(Object(1, 3)->indexed_blocks.Load().address, second.address + 0x300);
  EXPECT_THAT(placed, ElementsAre(FieldsAre(Object(1, 0), Placement(1, 0)),
                                  FieldsAre(Object(1, 2), Placement(1, 2)),
                                  FieldsAre(Object(1, 3), Placement(1, 3))));
  for (u32 i : {0u, 2u, 3u}) {
    // Models are told apart by the full 32-bit id, but the record gets only the lower half, so
    // 0x10007 is stored as 7 too.
    EXPECT_EQ(Object(1, i)->model_id, 7) << i;
    EXPECT_EQ(Object(1, i)->kind, 1) << i;
    // The number is the slot's index, and the empty slot is counted: the last object gets 3, not
    // 2.
    EXPECT_EQ(Object(1, i)->player, i) << i;
    EXPECT_EQ(Companion(1, i)->model_id, 7) << i;
  }
  EXPECT_EQ(Object(1, 1)->model_id, 0);
  EXPECT_EQ(Object(1, 1)->kind, 0);
  EXPECT_EQ(Object(1, 1)->player, 0);
}

TEST_F(MissionResources, ThePlacementFlagsChooseTheDrawModeOfBothStreams) {
  StubSetUps();
  const auto& modes = Stub(SetModelPrimitiveFlags);
  const auto& calls = Stub(PatchModelMicroprogramCalls);
  StubPending();
  StubAllBut(LoadMissionResources);
  // Four different models keep the data apart, so that each object causes calls of its own. The
  // flags are the four combinations of 0x02 and 0x40.
  Place(1, {1, 2, 3, 4}, {0x42, 0x02, 0x40, 0x00});

  Load();

  using Mode = std::tuple<Ptr<ModelRecord>, Ptr<void>, u32, Ptr<ShapeEntry>>;
  using Call = std::tuple<Ptr<ModelRecord>, Ptr<void>, i32, Ptr<ModelBatchGroup>>;
  std::vector<Mode> want_modes;
  std::vector<Call> want_calls;
  for (u32 i = 0; i < 4; ++i) {
    const Ptr<ObjectRecord> r = Object(1, i);
    for (bool second : {false, true}) {
      const Ptr<void> batch = second ? r->second_packet_base.Load() : r->packet_base.Load();
      const Ptr<ShapeEntry> groups = second ? r->second_shapes.Load() : r->shapes.Load();
      // Flags 0x42 give 0x200000, 0x40 alone gives 0x300000 and no flags give 0x100000. With 0x02
      // alone the mode is left as it is, and the 0 here means that no call is expected.
      const u32 bits[4] = {0x200000, 0, 0x300000, 0x100000};
      if (bits[i]) want_modes.emplace_back(r, batch, bits[i], groups);
      // Only the first two objects have flag 0x02, which asks for the microprogram calls to be
      // patched.
      if (i < 2) want_calls.emplace_back(r, batch, 0, groups.As<ModelBatchGroup>());
    }
  }
  EXPECT_EQ(modes, want_modes);
  EXPECT_EQ(calls, want_calls);
  // Guards the test itself: if both streams had one address, a load that handled the first stream
  // twice would pass.
  EXPECT_NE(Object(1, 0)->packet_base.Load(), Object(1, 0)->second_packet_base.Load());
}

TEST_F(MissionResources, AKind2ModelTakesAnAnimationSetOnlyWhereItsFirstBlockHasOne) {
  StubSetUps();
  const auto& sets =
      Stub(AttachAnimationSet, [](Ptr<u8> data, Ptr<ModelRecord>, i32) { return data + 0x1000; });
  const auto& inits =
      Stub(InitModelFromData, [](Ptr<u8> data, Ptr<ModelRecord>, i32) { return data + 0x100; });
  StubPending();
  StubAllBut(LoadMissionResources);
  Place(2, {5, 6, 6});
  // The third word of a kind 2 model's data tells whether a set comes first; all ones mean that
  // the model data starts at once.
  Data().As<u32>(8)[0] = 0xFFFFFFFF;  // model 5: no set
  const Ptr<u8> six = Data(0xF00);    // model 6 follows model 5's four blocks

  Load();

  // Model 6 starts with its set of 0x1000 bytes, so its model data lies behind that, and the last
  // argument is 1 instead of 0. Its two objects read the same data.
  EXPECT_THAT(inits, ElementsAre(FieldsAre(Data(), Object(2, 0), 0),
                                 FieldsAre(six + 0x1000, Object(2, 1), 1),
                                 FieldsAre(six + 0x1000, Object(2, 2), 1)));
  // The call with 1 is made once for the model, on the first object that names it. The call with 0
  // is made for each of its objects.
  EXPECT_THAT(sets, ElementsAre(FieldsAre(six, Object(2, 1), 1), FieldsAre(six, Object(2, 1), 0),
                                FieldsAre(six, Object(2, 2), 0)));
  // Model 6 counts once in the end address, and its set once, although three calls were given the
  // set.
  EXPECT_EQ(WorkPool->model_data_end.Load(), six + 0x1000 + 0xF00);
}

TEST_F(MissionResources, AnEntitysObjectsShareTheirModelAndTheirCompanionsTakeParts) {
  StubSetUps();
  const auto& inits = Stub(InitModelFromData, [](Ptr<u8> data, Ptr<ModelRecord> model, i32) {
    model->part_count = 3;
    model->packet_base = Past(data, 1);
    model->shapes = Past(data, 2).As<ShapeEntry>();
    return data + 0x100;
  });
  const auto& modes = Stub(SetModelPrimitiveFlags);
  StubPending();
  StubAllBut(LoadMissionResources);
  CommonMissionTable = Ptr<void>(0x500000);
  Place(3, {8, 8});
  const Ptr<PlacementRecord> p = Placement(3, 1);
  // Spawn entries are 512 bytes each, so entry 4 lies at 0x500000 + 0x800.
  p->spawn_entry = 4;
  p->unk4C = 0x0F00;
  // A bit that is already set must survive: the load adds the placement's bits to it, 0x0011 |
  // 0x0F00 = 0x0F11.
  Object(3, 1)->unk8E = 0x0011;

  Load();

  // For kind 3 the file order is the object's model data, the animation set, then the companion's
  // model data.
  const Ptr<u8> set = Data(0x100);
  const Ptr<u8> companion = set + 0x1000;
  // Both objects are set up before either companion, each pair from one copy of the data.
  EXPECT_THAT(inits,
              ElementsAre(FieldsAre(Data(), Object(3, 0), 1), FieldsAre(Data(), Object(3, 1), 1),
                          FieldsAre(companion, Companion(3, 0), 1),
                          FieldsAre(companion, Companion(3, 1), 1)));
  // One call serves both objects, since they draw from the same packets.
  EXPECT_THAT(modes, ElementsAre(FieldsAre(Object(3, 0), Past(Data(), 1), 0x380000u,
                                           Past(Data(), 2).As<ShapeEntry>())));
  // The two companions take three parts each, 0x30 bytes; the objects themselves take nothing from
  // the pool.
  EXPECT_EQ(WorkPool->cursor.Load().address, 0x1000000u + 2 * 0x30);
  EXPECT_EQ(WorkPool->model_data_end.Load(), companion + 0x100);
  for (u32 i = 0; i < 2; ++i) {
    EXPECT_EQ(Object(3, i)->model_flags & ModelRecord::kHasDataBlock, ModelRecord::kHasDataBlock);
    EXPECT_EQ(Companion(3, i)->model_flags & ModelRecord::kHasDataBlock,
              ModelRecord::kHasDataBlock);
    EXPECT_EQ(Companion(3, i)->model_id, 8);
    EXPECT_EQ(Object(3, i)->kind, 3);
  }
  const Ptr<ObjectRecord> r = Object(3, 1);
  EXPECT_EQ(r->model_id, 8);
  EXPECT_EQ(r->spawn_parameters.Load().address, 0x500000u + 4 * 512);
  EXPECT_EQ(r->unk8E, 0x0F11);
}

TEST_F(MissionResources, AnEntitysExtentsComeFromItsPlacementAndItsScale) {
  StubSetUps();
  // The extents need what the placing writes, so the stub does that part of its work: the height
  // of the object and its scale.
  Stub(InitObjectFromPlacement, [](Ptr<ObjectRecord> object, Ptr<PlacementRecord> placement) {
    object->position->y = 7.0f;
    object->scale->x = placement->scale->x.Load();
    object->scale->y = placement->scale->y.Load();
  });
  StubPending();
  StubAllBut(LoadMissionResources);
  Place(3, {8});
  const Ptr<PlacementRecord> p = Placement(3, 0);
  p->scale->x = -2.0f;
  p->scale->y = 3.0f;
  p->radius_factor = 1.5f;
  p->height_factor = -0.25f;

  Load();

  const Ptr<ObjectRecord> r = Object(3, 0);
  // The radius takes the size of the x scale without its sign: 2 * 1.5 = 3. The height keeps its
  // sign: 3 * -0.25 = -0.75.
  EXPECT_EQ(r->radius, F32(3.0f));
  EXPECT_EQ(r->height, F32(-0.75f));
  // The plane takes the y that the placing stub wrote, so it must be set after that call.
  EXPECT_EQ(r->shadow_plane_y, F32(7.0f));
}

// The calls of the posing of one object of each kind, with two parts.
TEST_F(MissionResources, Kind1PlacesEachPartAtOnceAndKind2BuildsAllFirst) {
  StubSetUps();
  Stub(InitModelFromData, [this](Ptr<u8> data, Ptr<ModelRecord> model, i32) {
    model->part_count = 2;
    model->parts = New<ModelPart>(2);
    return data + 0x100;
  });
  Stub(InitModelPartLists, [](Ptr<PartListBlock> block, Ptr<ModelRecord> companion, i32) {
    companion->part_count = 2;
    return Past(block, 0x800);
  });
  const auto& products = Stub(MatrixMultiply);
  StubPending();
  StubAllBut(LoadMissionResources);
  Place(1, {1});
  Place(2, {2});
  // The kind 2 model lies behind the 0xF00 bytes of the kind 1 model. Marking it as having no set
  // keeps animation out of the call list.
  Data(0xF00).As<u32>(8)[0] = 0xFFFFFFFF;
  ForgetStubCalls();

  Load();

  std::vector<std::string> pose;
  for (const std::string& name : StubCallNames()) {
    // MatrixMultiply4x4 is let through although neither model should cause it, so that a stray
    // call would break the comparison.
    if (name == "BuildNodeLocalMatrix" || name == "MatrixMultiply" || name == "MatrixMultiply4x4" ||
        name == "MakeScaleRotationMatrix") {
      pose.push_back(name);
    }
  }
  const std::string b = "BuildNodeLocalMatrix", m = "MatrixMultiply", s = "MakeScaleRotationMatrix";
  // The scale matrix separates the object's pass from its companion's. Both companions build and
  // place each part in turn; only the kind 2 object builds both parts before it places them.
  EXPECT_EQ(pose, (std::vector<std::string>{b, m, b, m, s, b, m, b, m,     // kind 1
                                            b, b, m, m, s, b, m, b, m}));  // kind 2
  const Ptr<ModelRecord> c = Companion(2, 0);
  EXPECT_EQ(c->parts.Load(), Object(2, 0)->parts.Load());
  const Ptr<Matrix4> last = (c->parts.Load() + 1)->node_matrix;
  // The companion's pass works on the parts that it shares with its object, and multiplies the
  // last node matrix in place by the companion's matrix.
  EXPECT_EQ(products.back(), std::make_tuple(last, Ptr<Matrix4>(c->matrix), last));
}

TEST_F(MissionResources, AnAnimatedModelsPartsAreCombinedAfterTheyAreAllBuilt) {
  StubSetUps();
  Stub(InitModelFromData, [this](Ptr<u8> data, Ptr<ModelRecord> model, i32) {
    model->part_count = 2;
    model->parts = New<ModelPart>(2);
    // The flag is set by the model's own set-up, before the posing reads it.
    model->model_flags = ModelRecord::kAnimated;
    return data + 0x100;
  });
  StubPending();
  StubAllBut(LoadMissionResources);
  Place(3, {4});

  Load();

  std::vector<std::string> pose;
  for (const std::string& name : StubCallNames()) {
    if (name == "BuildNodeLocalMatrix" || name == "MatrixMultiply" || name == "MatrixMultiply4x4") {
      pose.push_back(name);
    }
  }
  const std::string b = "BuildNodeLocalMatrix", m = "MatrixMultiply", t = "MatrixMultiply4x4";
  // Three full passes over the two parts: build, combine, place. No further calls follow for the
  // companion, unlike those of kinds 1 and 2.
  EXPECT_EQ(pose, (std::vector<std::string>{b, b, t, t, m, m}));
}

}  // namespace
}  // namespace lifted
