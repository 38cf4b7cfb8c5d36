// The scene's set-up: the object tables carved from the work pool, and the static chains of the
// machines and of the entities' objects.

#include "lifted/flow/memory/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/object.h"
#include "lifted/render/models/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/part_refs/routines.h"
#include "lifted/render/scene/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

// Checks the memory layout made by AllocMissionObjectTables and the DMA chains made by three
// builders: entity models, a machine with its attached models, and entity auxiliary models. The
// chain tests build small models with NewModel, let a builder write at ModelChainCursor, and read
// the raw words back with Words. Each builder takes up the cursor where it stands and moves it on,
// so the expected addresses are all counted from the cursor's value before the call. An entry
// takes 64 bytes and is written only for a part whose shape is not 255.
class SceneSetup : public GameTest {
 protected:
  SceneSetup() {
    CurrentMission = NewBytes(64).As<MissionHeader>();
    // The cursor starts 0x100 bytes into the buffer because BuildEntityModelChains writes a tag 16
    // bytes before it, which must still fall inside the allocation.
    ModelChainCursor = NewBytes(0x2000).As<u8>() + 0x100;
  }

  // A model of `parts` parts whose current animation gives them `shapes` (255: not drawn).
  Ptr<ObjectRecord> NewModel(std::vector<u8> shapes, u32 shape_count = 4) {
    const Ptr<ObjectRecord> model = New<ObjectRecord>();
    model->part_count = static_cast<u16>(shapes.size());
    model->shape_count = static_cast<u16>(shape_count);
    model->parts = New<ModelPart>(static_cast<u32>(shapes.size()));
    const Ptr<ShapeEntry> table = New<ShapeEntry>(shape_count);
    // Each shape gets a word of its own, so an address in a chain tells which shape was picked:
    // shape 3 has 0x1300.
    for (u32 k = 0; k < shape_count; ++k) table[k]->packet_word = 0x1000 + 0x100 * k;
    model->shapes = table;
    // The builders that rebase a packet word take off 96 bytes per shape and 16 more, which this
    // sum cancels. Shape 3 of four therefore comes out at 0x800000 + 0x1300 = 0x801300.
    model->packet_base = Ptr<void>(0x800000 + 16 + 96 * shape_count);
    const Ptr<AnimationState> animation = NewBytes(0x300).As<AnimationState>();
    // Animation 2 is current and only its track table is filled, so a builder that read a fixed
    // table would not find these shapes.
    animation->current_animation = 2;
    const Ptr<AnimationTrack> tracks = New<AnimationTrack>(static_cast<u32>(shapes.size()));
    for (u32 i = 0; i < shapes.size(); ++i) tracks[i]->node_id = shapes[i];
    animation->track_table[2] = tracks;
    model->animation = animation;
    model->model_flags = ModelRecord::kAnimated;
    return model;
  }

  static std::vector<u32> Words(Ptr<void> at, u32 count) {
    std::vector<u32> words;
    for (u32 i = 0; i < count; ++i) words.push_back(at.As<u32>()[i]);
    return words;
  }
};

// With two, one and one objects, records of 0x180 bytes put the pools at 0, 0x300 and 0x480. The
// entity table takes 0x200 bytes from 0x600, and the auxiliary pools repeat the object pools'
// spacing from 0x800 up to 0xE00.
TEST_F(SceneSetup, TheObjectTablesFollowEachOtherFromTheCursor) {
  StubAllBut(AllocMissionObjectTables, ClearWords);
  WorkPool = NewBytes(0x80).As<WorkPoolRecord>();
  WorkPool->mission = CurrentMission;
  CurrentMission->object_counts[0] = 2;
  CurrentMission->object_counts[1] = 1;
  CurrentMission->entity_count = 1;
  // The start is aligned so that the fixed offsets below hold; the two sort arrays' ends are
  // rounded up to 128 bytes by address, not by offset from the cursor. The extra 0x80 bytes pay
  // for the alignment.
  const Ptr<u8> x = NewBytes(0x2080).As<u8>().AlignedUp(128);
  x.As<u32>(0x300 - 4)[0] = 0xDEAD;  // the last word of pool 0, to be cleared
  x.As<u32>(0x600)[0] = 0xBEEF;      // the entity table, left as it is
  const Ptr<void> end = AllocMissionObjectTables(x);
  EXPECT_EQ(WorkPool->object_pools[0], x.As<ObjectRecord>());
  EXPECT_EQ(WorkPool->object_pools[1], x.As<ObjectRecord>(0x300));
  EXPECT_EQ(WorkPool->object_pools[2], x.As<ObjectRecord>(0x480));
  EXPECT_EQ(MissionEntities.Load(), x.As<EntityRecord>(0x600));
  EXPECT_EQ(WorkPool->aux_pools[0], x.As<ModelRecord>(0x800));
  EXPECT_EQ(WorkPool->aux_pools[1], x.As<ModelRecord>(0xB00));
  EXPECT_EQ(WorkPool->aux_pools[2], x.As<ModelRecord>(0xC80));
  // Two small word arrays come next, four bytes per object: two for pool 0 fill 0xE00 to 0xE08,
  // and one for pool 1 ends at 0xE0C.
  EXPECT_EQ(Ptr<u32>(0x4D92F4)[0], x.address + 0xE00);
  EXPECT_EQ(Ptr<u32>(0x4D92FC)[0], x.address + 0xE08);
  EXPECT_EQ(DepthSortObjects.Load(), x.As<Ptr<ObjectRecord>>(0xE0C));
  EXPECT_EQ(DepthSortEntries.Load(), x.As<DepthSortEntry>(0xE80));
  EXPECT_EQ(Ptr<u32>(0x4D9640)[0], x.address + 0xF00);
  EXPECT_EQ(end, x.As<void>(0xF00 + 0x780));
  // The second object of pool 0 is paired with the second auxiliary record, one record size after
  // the first.
  EXPECT_EQ(x.As<ObjectRecord>(0x180)->aux.Load(), x.As<ModelRecord>(0x980));
  EXPECT_EQ(x.As<ObjectRecord>(0x300)->aux.Load(), x.As<ModelRecord>(0xB00));
  EXPECT_EQ(x.As<u32>(0x300 - 4)[0], 0u);
  EXPECT_EQ(x.As<u32>(0x600)[0], 0xBEEFu);
}

TEST_F(SceneSetup, EmptyPoolsStillLeaveRoomForTheMachinesInTheSortArrays) {
  StubAllBut(AllocMissionObjectTables, ClearWords);
  WorkPool = NewBytes(0x80).As<WorkPoolRecord>();
  WorkPool->mission = CurrentMission;
  const Ptr<u8> x = NewBytes(0x400).As<u8>() + 0x70;  // not aligned: only the arrays are
  const Ptr<void> end = AllocMissionObjectTables(x);
  EXPECT_EQ(DepthSortObjects.Load(), x.As<Ptr<ObjectRecord>>());
  // With no objects at all the pointer array still takes 16 bytes, room for four 4-byte pointers,
  // and the entry array 64 bytes. Only then is each end rounded up to 128.
  EXPECT_EQ(DepthSortEntries.Load().address, (x.address + 16 + 0x7F) & ~0x7Fu);
  EXPECT_EQ(end.address, (DepthSortEntries.Load().address + 64 + 0x7F) & ~0x7Fu);
}

TEST_F(SceneSetup, TheEntitiesChainsRunIntoEachOtherAndSkipUndrawnParts) {
  // One call is expected per object, not per drawn part: two objects, though four parts are drawn.
  const auto& patched = Stub(CollapseTaggedTriangles);
  const Ptr<ObjectRecord> pool = New<ObjectRecord>(2);
  MoveRecord<ObjectRecord>(pool, NewModel({1, 255, 3}));
  MoveRecord<ObjectRecord>(pool + 1, NewModel({0, 2}));
  ObjectPools[2] = pool;
  CurrentMission->entity_count = 2;
  ObjectChainLinkC = Ptr<DmaTagRecord>(0x1234);
  const Ptr<u8> m = ModelChainCursor;
  BuildEntityModelChains();
  EXPECT_EQ(patched.size(), 2u);
  EXPECT_EQ(pool->chain_start.Load(), m.As<DmaTagRecord>());
  // The NEXT tag goes just before the chain and leads to it, so a chain already ending there would
  // run on into this one.
  EXPECT_THAT(Words(m - 16, 4), ElementsAre(0x20000000, m.address, 0, 0));
  // The third part takes the second entry, with its own matrix and shape 3's packet.
  const Ptr<ModelChainEntry> second = m.As<ModelChainEntry>(448 + 64);
  // The matrix reference follows the part's index, 2, while the entry's place follows the count of
  // parts drawn so far. Using one number for both would pair matrices and packets wrongly after a
  // skipped part.
  EXPECT_THAT(Words(second, 16),
              ElementsAre(0x10000001, 0, 0, 0, 0, 0, 0, 0x6C040004, 0x30000004,
                          (pool->parts.Load() + 2).address, 0, 0, 0x50000000, 0x801300, 0, 0));
  // The second chain's NEXT tag stands where the first one's END tag was.
  EXPECT_EQ(pool->chain_tail.Load(), m.As<DmaTagRecord>(576));
  EXPECT_THAT(Words(m + 576, 4), ElementsAre(0x20000000, m.address + 592, 0, 0));
  EXPECT_EQ((pool + 1)->chain_tail.Load(), m.As<DmaTagRecord>(1168));
  EXPECT_THAT(Words(m + 1168, 4), ElementsAre(0x70000000, 0, 0, 0));
  EXPECT_EQ(ModelChainCursor.Load(), m + 1184);
  // The link planted above must be cleared by the builder, or an old chain address would survive
  // the rebuild.
  EXPECT_EQ(ObjectChainLinkC.Load(), nullptr);
}

TEST_F(SceneSetup, AMachinesChainHoldsItsBodyAndItsAttachedModelsUnderOneEnd) {
  StubPending();
  const auto& flagged = Stub(SetModelPrimitiveFlags);
  const Ptr<ObjectRecord> body = NewModel({0, 255, 1});
  (body->parts.Load() + 2)->left_out = 1;
  const Ptr<Ptr<ModelRecord>> attached = New<Ptr<ModelRecord>>(2);
  attached[0] = NewModel({2}, 3);
  attached[1] = NewModel({255, 1}, 3);
  const Ptr<u8> h = ModelChainCursor;
  const Ptr<DmaTagRecord> result = BuildMachineModelChain(body, 2, attached);
  // One call for the body and one for each attached model.
  ASSERT_EQ(flagged.size(), 3u);
  EXPECT_EQ(std::get<2>(flagged[0]), 0x180000u);
  // The four drawn parts fill four entries in a row after the 448-byte head: two from the body,
  // then one from each attached model. The undrawn parts leave no gaps.
  const Ptr<ModelChainEntry> entries = h.As<ModelChainEntry>(448);
  // The body's shape words are used as they are; its third part sends the substitute matrix.
  EXPECT_EQ(entries[0]->shape_tag->address, Ptr<void>(0x1000));
  EXPECT_EQ(entries[1]->shape_tag->address, Ptr<void>(0x1100));
  EXPECT_EQ(entries[1]->matrix_tag->address, Ptr<void>(LeftOutPartBlock));
  EXPECT_EQ(entries[0]->matrix_tag->address, Ptr<void>(body->parts));
  // An attached model's packets lie at its data's start plus the word.
  EXPECT_EQ(entries[2]->shape_tag->address, Ptr<void>(0x800000 + 0x1200));
  EXPECT_EQ(entries[3]->shape_tag->address, Ptr<void>(0x800000 + 0x1100));
  EXPECT_EQ(entries[3]->matrix_tag->address, Ptr<void>(attached[1]->parts.Load() + 1));
  const Ptr<DmaTagRecord> end = (entries + 4).As<DmaTagRecord>();
  EXPECT_THAT(Words(end, 4), ElementsAre(0x70000000, 0, 0, 0));
  EXPECT_EQ(body->chain_tail.Load(), end);
  EXPECT_EQ(result, end);
  // The cursor stops on the END tag itself, unlike the entity builder, which steps past it. The
  // tag lies where the next chain would be written.
  EXPECT_EQ(ModelChainCursor.Load(), end.As<u8>());
  EXPECT_EQ(body->chain_start.Load(), h.As<DmaTagRecord>());
  EXPECT_THAT(Words(h, 4), ElementsAre(0x10000009, 0, 0, 0));
}

TEST_F(SceneSetup, TheAuxiliaryChainsFollowTheObjectsPartsWithAnEmptyHead) {
  Stub(RecolourModelPacketTranslucent);
  // The mark is set on the object's part, not on the auxiliary model's, yet entry 1 of the
  // auxiliary chain must send the substitute matrix.
  const Ptr<ObjectRecord> object = NewModel({0, 1, 2});
  (object->parts.Load() + 1)->left_out = 1;
  ObjectPools[2] = object;
  CurrentMission->entity_count = 1;
  const Ptr<ModelRecord> aux = New<ModelRecord>();
  aux->parts = New<ModelPart>(3);
  // No shape count is set on the auxiliary record. The 96 * 4 taken off below comes from the
  // object's four shapes.
  aux->shapes = object->shapes;
  aux->packet_base = Ptr<void>(0x900000);
  Ptr<Ptr<ModelRecord>>(0x4D92DC)[0] = aux;
  const Ptr<u8> c = ModelChainCursor;
  c.As<u32>(16)[0] = 0x5555;  // the head is left alone
  BuildEntityAuxModelChains();
  EXPECT_EQ(aux->chain_start.Load(), c.As<DmaTagRecord>(16));
  EXPECT_THAT(Words(c, 4), ElementsAre(0x20000000, c.address + 16, 0, 0));
  EXPECT_EQ(c.As<u32>(16)[0], 0x5555u);
  // This chain's head is 48 bytes, from 16 to 64. Three entries bring the tail to 64 + 192 = 256,
  // and the cursor ends one tag later at 272.
  const Ptr<ModelChainEntry> entries = c.As<ModelChainEntry>(64);
  EXPECT_EQ(entries[0]->matrix_tag->address, Ptr<void>(aux->parts));
  EXPECT_EQ(entries[1]->matrix_tag->address, Ptr<void>(LeftOutPartBlock));
  EXPECT_EQ(entries[2]->shape_tag->address, Ptr<void>(0x900000 + 0x1200 - 96 * 4 - 16));
  EXPECT_EQ(aux->chain_tail.Load(), c.As<DmaTagRecord>(256));
  EXPECT_EQ(ModelChainCursor.Load(), c + 272);
}

}  // namespace
}  // namespace lifted
