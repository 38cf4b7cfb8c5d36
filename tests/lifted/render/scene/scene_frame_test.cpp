// What the scene does each frame: the depth sort, the chain build with its markers and machines,
// the links in storage order, the area visibility and the versus halves' matrices.

#include "lifted/camera/fire_control/routines.h"
#include "lifted/flow/memory/work_areas.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/records/screen.h"
#include "lifted/render/decals/routines.h"
#include "lifted/render/entries/routines.h"
#include "lifted/render/environments/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/machine_assets/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

// Gives each test a mission, the two depth sort arrays and records with small chains of their own.
// The tests run one scene routine, then follow the tags from a link word through the chain tails
// to see what would be drawn and in what order.
class SceneFrame : public GameTest {
 protected:
  SceneFrame() {
    CurrentMission = NewBytes(0x50000).As<MissionHeader>();
    // The two arrays run in parallel: index k of one belongs to index k of the other, and a sort
    // has to move both.
    DepthSortObjects = New<Ptr<ObjectRecord>>(32);
    DepthSortEntries = New<DepthSortEntry>(32);
  }

  // A record with a chain of its own: a header, one entry and a tail tag.
  Ptr<ObjectRecord> WithChain(Ptr<ObjectRecord> object, i8 kind = 1) {
    const Ptr<u8> chain = NewBytes(0x240).As<u8>();
    object->chain_start = chain.As<DmaTagRecord>();
    object->chain_tail = chain.As<DmaTagRecord>(0x200);
    // The tail starts as an end tag. Linking overwrites it with a tag that goes on at another
    // address, so an untouched tail shows that nothing was linked behind the record.
    object->chain_tail->head = 0x70000000;
    object->kind = kind;
    return object;
  }

  // Places a record in the sorted list directly, without running the sort. Call it with k rising
  // from 0 and keys falling, since the count becomes k + 1 and the chain build expects the
  // farthest first.
  Ptr<ObjectRecord> Sorted(i32 k, double key, i8 kind = 1) {
    const Ptr<ObjectRecord> object = WithChain(New<ObjectRecord>(), kind);
    DepthSortObjects[k] = object;
    DepthSortEntries[k]->key = GuestFloat(key);
    DepthSortCount = k + 1;
    return object;
  }

  // Four words are one 16-byte tag, the usual unit of comparison here.
  static std::vector<u32> Words(Ptr<void> at, u32 count = 4) {
    std::vector<u32> words;
    for (u32 i = 0; i < count; ++i) words.push_back(at.As<u32>()[i]);
    return words;
  }
  // The tag that sends the transfer on to another address and carries no data itself.
  static std::vector<u32> NextTo(Ptr<void> to) { return {0x20000000, to.address, 0, 0}; }
};

TEST_F(SceneFrame, TheSortTakesTheDrawnRecordsOfEachSourceWithTheirViewDepths) {
  // The view moves everything 10 along z; the records' positions are their indexes along z.
  PlantFloats(SceneMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1});
  CurrentMission->object_counts[0] = 3;
  CurrentMission->entity_count = 2;
  const Ptr<ObjectRecord> scenery = New<ObjectRecord>(3), entities = New<ObjectRecord>(2);
  ObjectPools[0] = scenery, ObjectPools[2] = entities;
  // One block of memory stands behind all five records as their info, read through the placement's
  // layout, so they share the depth offset of 2.
  const Ptr<PlacementRecord> placement = NewBytes(0x80).As<PlacementRecord>();
  placement->depth_offset = 2.0f;
  struct Case {
    Ptr<ObjectRecord> record;
    u16 flags;
    double z;
  };
  // The hidden record and the finished entity must stay out, which leaves three of the five.
  const Case cases[] = {{scenery, 0, 1},
                        {scenery + 1, ObjectRecord::kHiddenByArea, 2},
                        {scenery + 2, ObjectRecord::kFinished, 3},  // only pool 2 skips it
                        {entities, ObjectRecord::kFinished, 4},
                        {entities + 1, 0, 5}};
  for (const Case& c : cases) {
    c.record->flags = c.flags;
    c.record->info = placement.As<ObjectInfoRecord>();
    c.record->draw_record = New<ObjectDrawRecord>();
    // w is ignored: the transform takes 1.
    PlantFloats(c.record->draw_record->position, {0, 0, c.z, 0});
    PlantFloats(c.record->position, {0, 0, c.z, 0});
  }
  // Machine 0 is below the always-drawn count of 1. Machines 1 and 2 are not, so their withdrawn
  // flag is looked at.
  MachineCount = 3, PadPlayerCount = 1;
  PlantFloats(MachineObjects[0]->position, {0, 0, 6, 1});
  PlantFloats(MachineObjects[1]->position, {0, 0, 7, 1});
  PlayerRecords[1]->withdrawn = 1;  // from the always-drawn count on, a withdrawn one stays out
  PlantFloats(MachineObjects[2]->position, {0, 0, 8, 1});
  SortDynamicObjects();
  ASSERT_EQ(DepthSortCount.Load(), 5);
  // Machines keep their plain depth; the others lose their offset. Farthest first.
  const std::pair<Ptr<ObjectRecord>, double> expected[] = {{&MachineObjects[2], 18},
                                                           {&MachineObjects[0], 16},
                                                           {entities + 1, 13},
                                                           {scenery + 2, 11},
                                                           {scenery, 9}};
  for (i32 k = 0; k < 5; ++k) {
    EXPECT_EQ(DepthSortObjects[k], expected[k].first) << k;
    EXPECT_EQ(HostFloat(DepthSortEntries[k]->key), expected[k].second) << k;
  }
}

TEST_F(SceneFrame, TheShellSortOrdersAnyCountAndKeepsEachObjectWithItsEntry) {
  for (const i32 n : {1, 2, 5, 13, 14, 30}) {
    std::vector<double> keys;
    // The keys are out of order and repeat: k = 2 gives 8 - 7 = 1 and k = 3 gives 1 - 0 = 1. That
    // is why the order check below allows equal neighbours.
    for (i32 k = 0; k < n; ++k) keys.push_back((k * 37) % 11 - 3.5 * (k % 3));
    for (i32 k = 0; k < n; ++k) {
      // The address carries the starting index, so a sorted slot can be traced back; the pointer
      // is never followed.
      DepthSortObjects[k] = Ptr<ObjectRecord>(0x100000 + 16 * k);
      // The key shares its place with the z of the view position, the third float. The x holds the
      // starting index, which has to travel with it.
      PlantFloats(DepthSortEntries + k, {double(k), 0, keys[k], 1});
    }
    DepthSortCount = n;
    ShellSortObjectsByDepth();
    for (i32 k = 0; k < n; ++k) {
      if (k > 0)
        EXPECT_GE(HostFloat(DepthSortEntries[k - 1]->key), HostFloat(DepthSortEntries[k]->key));
      const i32 from = static_cast<i32>(HostFloat(DepthSortEntries[k]->view->x));
      // The index from the entry must match the one in the address, which proves that both arrays
      // were permuted in the same way.
      EXPECT_EQ(DepthSortObjects[k].Load().address, 0x100000u + 16 * from) << n;
      EXPECT_EQ(HostFloat(DepthSortEntries[k]->key), keys[from]);
    }
  }
  // Equal keys of two entries stay as they are.
  DepthSortObjects[0] = Ptr<ObjectRecord>(0x10), DepthSortObjects[1] = Ptr<ObjectRecord>(0x20);
  DepthSortEntries[0]->key = 1.0f, DepthSortEntries[1]->key = 1.0f;
  DepthSortCount = 2;
  ShellSortObjectsByDepth();
  EXPECT_EQ(DepthSortObjects[0].Load().address, 0x10u);
}

TEST_F(SceneFrame, MarkersGoBeforeTheFirstObjectNearerThanThemAndTheChainEndsAsAsked) {
  StubPending();
  // The stub fills nothing and returns the address behind the header, where the build writes the
  // part entries.
  Stub(FillModelChainHeader, [](Ptr<ObjectRecord>, Ptr<ModelChainHeader> header) {
    return (header + 1).As<ModelChainEntry>();
  });
  const Ptr<ObjectRecord> far = Sorted(0, 900), middle = Sorted(1, 600), near = Sorted(2, 300);
  GameModeFlags->depth_markers = 1;
  DepthMarkerCount = 3;
  // Both 720 and 660 lie between the first two objects, at 900 and 600, while 100 is nearer than
  // all three.
  const double depths[] = {720, 660, 100};
  for (i32 j = 0; j < 3; ++j) {
    DepthMarkerTable[j]->active = 1;
    DepthMarkerTable[j]->depth = GuestFloat(depths[j]);
    DepthMarkerTable[j]->gs_depth = 0x1000 + j;
  }
  SceneChainTail = Ptr<DmaTagRecord>(0x123450);
  // Marker packets have fixed places, 384 bytes apart, and each ends in a tag at byte 240 that is
  // patched to go on.
  const Ptr<u8> packets(0x1C1B4F0);
  // The first argument decides the end of the chain: 1 goes on into the scene's tail chain, 0 ends
  // at the last object.
  BuildScene3dPackets(1, 0);
  EXPECT_EQ(ObjectChainLinkA.Load(), Ptr<void>(far->chain_start));
  EXPECT_EQ(Words(far->chain_tail), NextTo(packets));
  EXPECT_EQ(Words(packets + 240), NextTo(middle->chain_start));
  // Each object takes at most one marker before it. The one at 660 is farther than the middle
  // object too, but 720 has taken that place, so it goes before the near object.
  EXPECT_EQ(Words(middle->chain_tail), NextTo(packets + 384));
  EXPECT_EQ(Words(packets + 384 + 240), NextTo(near->chain_start));
  // The third marker lies behind nothing: the chain goes on into the tail chain.
  EXPECT_EQ(Words(near->chain_tail), NextTo(Ptr<void>(0x123450)));

  // An inactive marker stops the rest; a marker before the first object is dropped.
  DepthMarkerTable[0]->depth = 1000.0f;
  DepthMarkerTable[1]->active = 0;
  BuildScene3dPackets(0, 0);
  // The tails still point at marker packets from the first build, so this also shows that each
  // build writes them anew.
  EXPECT_EQ(Words(far->chain_tail), NextTo(middle->chain_start));
  EXPECT_EQ(Words(middle->chain_tail), NextTo(near->chain_start));
  // With 0 the last tail has to become an end tag again, replacing the link to the tail chain.
  EXPECT_THAT(Words(near->chain_tail), ElementsAre(0x70000000, 0, 0, 0));
}

TEST_F(SceneFrame, AMarkersPacketDrawsTheLastPictureAcrossTheField) {
  struct Case {
    double inset;
    i32 buffer, odd;
    u32 tex0_low, y0, y1;
    double s0, s1;
  };
  // The inset trims both sides of a 640-wide picture in a texture 1024 wide: 5 gives 5 / 1024 and
  // 635 / 1024. An odd field adds 8, half a line, to both y values.
  const Case cases[] = {{0, 0, 0, 0x28028000, 0x78F8, 0x86F8, 0, 0.625},
                        {5, 1, 1, 0x280288C0, 0x7900, 0x8700, 5 / 1024.0, 635 / 1024.0}};
  const Ptr<DmaTagRecord> slot = New<DmaTagRecord>();
  for (const Case& c : cases) {
    ShownBuffer[0] = c.buffer, OddField = c.odd;
    DepthMarkerTable[2]->inset = GuestFloat(c.inset);
    DepthMarkerTable[2]->alpha = 0x40;
    const Ptr<DmaTagRecord> end = BuildDepthMarkerPacket(slot, 2, 0x4321);
    // Marker 2 has its packet at 2 * 384 = 768 bytes.
    const Ptr<u8> p(0x1C1B4F0 + 768);
    // The return value is the packet's closing tag, which the caller overwrites to link what comes
    // next.
    EXPECT_EQ(end, p.As<DmaTagRecord>(240));
    EXPECT_EQ(Words(slot), NextTo(p));
    // The tag counts 14 quadwords, 16 + 14 * 16 = 240 bytes, which is where the closing tag lies.
    // The unpack code before the first GIF tag covers 12 of them, bytes 32 to 224.
    EXPECT_THAT(Words(p, 12),
                ElementsAre(0x1000000E, 0, 0, 0, 0, 0, 0, 0x6C0CC100, 0x8004, 0x10004000, 0xE, 0));
    EXPECT_THAT(Words(p + 48, 16), ElementsAre(0x44, 0, 0x42, 0, 0x71001, 0, 0x47, 0, 0x60, 0, 0x14,
                                               0, c.tex0_low, 0x8007E086, 0x06, 0));
    EXPECT_THAT(Words(p + 112), ElementsAre(0x8002, 0x302B4000, 0x412, 0));
    // A vertex is its texture coordinates, its colour and its position. From this corner to the
    // other x grows by 0x2800, 640 pixels in sixteenths, and y by 0xE00, 224 lines.
    EXPECT_THAT(Words(p + 128, 12), ElementsAre(GuestFloat(c.s0).bits, 0, GuestFloat(1).bits, 0,
                                                128, 128, 128, 0x40, 0x6BF8, c.y0, 0x4321, 16));
    EXPECT_THAT(Words(p + 176, 12),
                ElementsAre(GuestFloat(c.s1).bits, GuestFloat(0.875).bits, GuestFloat(1).bits, 0,
                            128, 128, 128, 0x40, 0x93F8, c.y1, 0x4321, 16));
    // The start code for the microprogram is the last word before the closing tag, behind the data
    // that it needs.
    EXPECT_THAT(Words(p + 224, 8), ElementsAre(0, 0, 0, 0x140005C0, 0x70000000, 0, 0, 0));
  }
}

TEST_F(SceneFrame, AComputersMachineIsWrappedInItsTextureUploads) {
  StubPending();
  // The stub's return value stands for the tail of the upload chain, 0x100 bytes in, where the
  // build adds its link.
  const auto& uploads = Stub(RebuildTextureUploadChain,
                             [](Ptr<u8> chain, Ptr<u8>) { return chain.As<DmaTagRecord>(0x100); });
  Stub(FillComputedModelChainHeader, [](Ptr<ObjectRecord>, Ptr<ModelChainHeader> header) {
    return (header + 1).As<ModelChainEntry>();
  });
  PadPlayerCount = 1;
  CurrentMission->entity_count = 1;  // with none, and one always-drawn machine, nothing is restored
  const Ptr<ObjectRecord> machine = Sorted(0, 50, 4);
  // With a pad player count of 1, slot 1 is the first one that gets uploads.
  machine->player = 1;
  machine->part_count = 3;
  machine->parts = New<ModelPart>(3);
  (machine->parts.Load() + 2)->left_out = 1;
  const Ptr<ShapeEntry> shapes = New<ShapeEntry>(3);
  for (i32 k = 0; k < 3; ++k) shapes[k]->packet_word = 0x700000 + 0x100 * k;
  machine->shapes = shapes;
  const Ptr<AnimationState> animation = NewBytes(0x300).As<AnimationState>();
  const Ptr<AnimationTrack> tracks = New<AnimationTrack>(3);
  // Part 0 draws shape 2, part 1 has none and part 2 draws shape 0, so the order of the entries
  // cannot be mistaken for the order of the shapes.
  tracks[0]->node_id = 2, tracks[1]->node_id = 255, tracks[2]->node_id = 0;
  animation->track_table[0] = tracks;
  machine->animation = animation;
  PlantFloats((machine->parts.Load() + 1)->node_matrix, {9, 8, 7});
  PlayerTextureChains[1] = NewBytes(0x200).As<u8>();
  PlayerTextureFiles[1] = Ptr<u8>(0x600000);
  TextureRestoreChains[1] = NewBytes(0x200).As<u8>();
  SavedGsMemory = Ptr<u8>(0x610000);

  for (const i32 viewer : {1, 0}) {
    BuildScene3dPackets(0, viewer);
    // The scene starts in the texture uploads, runs through the machine and ends in the chain that
    // restores the textures.
    EXPECT_EQ(ObjectChainLinkA.Load(), Ptr<void>(PlayerTextureChains[1]));
    EXPECT_EQ(Words(PlayerTextureChains[1] + 0x100), NextTo(machine->chain_start));
    EXPECT_EQ(Words(machine->chain_tail), NextTo(TextureRestoreChains[1]));
    EXPECT_THAT(Words(TextureRestoreChains[1] + 0x100), ElementsAre(0x70000000, 0, 0, 0));
    // The entries start at 0x1C0, right behind the header. Part 1 has no shape and takes no entry,
    // so the second entry belongs to part 2.
    const Ptr<ModelChainEntry> entries = machine->chain_start.As<ModelChainEntry>(0x1C0);
    // Track shape 2 selects the packet word 0x700000 + 2 * 0x100.
    EXPECT_THAT(Words(entries[0]->shape_tag), ElementsAre(0x50000000, 0x700200, 0, 0));
    // The viewer's own machine leaves out its marked parts.
    EXPECT_THAT(Words(entries[1]->shape_tag), viewer == 1
                                                  ? ElementsAre(0x10000000, 0, 0, 0)
                                                  : ElementsAre(0x50000000, 0x700000, 0, 0));
  }
  // Two builds with two uploads each: the machine's own textures first, then the saved memory.
  EXPECT_EQ(uploads.size(), 4u);
  EXPECT_EQ(std::get<1>(uploads[1]), Ptr<u8>(0x610000));
  // Every part's matrix is copied, the one without a shape too.
  EXPECT_EQ(HostFloat((machine->parts.Load() + 1)->draw_matrix->rows[0]->y), 8.0f);

  // A machine of a slot below the always-drawn count has no uploads.
  PadPlayerCount = 2;
  // Raising the count to 2 puts slot 1 below it, so the same machine is now linked directly.
  BuildScene3dPackets(0, 0);
  EXPECT_EQ(ObjectChainLinkA.Load(), Ptr<void>(machine->chain_start));
  EXPECT_THAT(Words(machine->chain_tail), ElementsAre(0x70000000, 0, 0, 0));
  EXPECT_EQ(uploads.size(), 4u);
}

TEST_F(SceneFrame, AnObjectOfNoKnownKindIsLeftOutOfTheChain) {
  StubPending();
  Stub(FillModelChainHeader, [](Ptr<ObjectRecord>, Ptr<ModelChainHeader> header) {
    return (header + 1).As<ModelChainEntry>();
  });
  const Ptr<ObjectRecord> first = Sorted(0, 9, 0), second = Sorted(1, 8), third = Sorted(2, 7, 9),
                          fourth = Sorted(3, 6);
  BuildScene3dPackets(0, 0);
  EXPECT_EQ(ObjectChainLinkA.Load(), Ptr<void>(first->chain_start));
  EXPECT_THAT(Words(first->chain_tail), ElementsAre(0x70000000, 0, 0, 0));
  // The record of kind 9 between these two is passed over, and the link goes straight to the next
  // known kind.
  EXPECT_EQ(Words(second->chain_tail), NextTo(fourth->chain_start));
  EXPECT_THAT(Words(third->chain_tail), ElementsAre(0x70000000, 0, 0, 0));

  DepthSortCount = 0;
  BuildScene3dPackets(1, 0);
  // An empty list clears the link, even where a tail chain was asked for.
  EXPECT_EQ(ObjectChainLinkA.Load(), nullptr);
}

TEST_F(SceneFrame, TheStorageOrderLinksTakeEachPoolsClassAndFlags) {
  StubPending();
  const auto& fills = Stub(FillModelChainHeader, [](Ptr<ObjectRecord>, Ptr<ModelChainHeader> h) {
    return (h + 1).As<ModelChainEntry>();
  });
  const auto& computed = Stub(
      FillComputedModelChainHeader,
      [](Ptr<ObjectRecord>, Ptr<ModelChainHeader> h) { return (h + 1).As<ModelChainEntry>(); });
  // Every record in these pools keeps kind 1, so differences in treatment come from the pool and
  // the flags, not from the kind.
  const Ptr<ObjectRecord> pool0 = New<ObjectRecord>(3), pool1 = New<ObjectRecord>(2),
                          pool2 = New<ObjectRecord>(2);
  ObjectPools[0] = pool0, ObjectPools[1] = pool1, ObjectPools[2] = pool2;
  CurrentMission->object_counts[0] = 3, CurrentMission->object_counts[1] = 2;
  CurrentMission->entity_count = 2;
  for (i32 j = 0; j < 3; ++j) WithChain(pool0 + j);
  for (i32 j = 0; j < 2; ++j) WithChain(pool1 + j), WithChain(pool2 + j);
  (pool0 + 1)->placement_flags = ObjectRecord::kBlended;
  (pool0 + 2)->placement_flags = ObjectRecord::kBlended;
  (pool0 + 2)->flags = ObjectRecord::kLeftOutOfScene;  // B links it in pool 0
  (pool1 + 0)->placement_flags = ObjectRecord::kBlended;
  (pool1 + 0)->flags = ObjectRecord::kLeftOutOfScene;  // B skips it in pool 1
  (pool1 + 1)->placement_flags = ObjectRecord::kBlended;
  (pool2 + 0)->flags = ObjectRecord::kFinished;
  (pool2 + 1)->flags = ObjectRecord::kLeftOutOfScene;  // linked: pool 2 does not test it
  MachineCount = 2;
  for (i32 i = 0; i < 2; ++i) WithChain(&MachineObjects[i], 4);
  MachineObjects[1]->flags = ObjectRecord::kNotDrawn;
  MachineObjects[0]->part_count = 1;
  MachineObjects[0]->parts = New<ModelPart>();
  PlantFloats(MachineObjects[0]->parts->node_matrix, {4, 5});
  MachineSubModels[5][0]->part_count = 1;
  MachineSubModels[5][0]->parts = New<ModelPart>();
  PlantFloats(MachineSubModels[5][0]->parts->node_matrix, {6});

  // The first list takes records without the blended flag: one from pool 0, none from pool 1, the
  // second of pool 2, then the machine that is drawn.
  LinkObjectChainsA();
  EXPECT_EQ(ObjectChainLinkA.Load(), Ptr<void>(pool0->chain_start));
  EXPECT_EQ(Words(pool0->chain_tail), NextTo((pool2 + 1)->chain_start));
  EXPECT_EQ(Words((pool2 + 1)->chain_tail), NextTo(MachineObjects[0]->chain_start));
  EXPECT_THAT(Words(MachineObjects[0]->chain_tail), ElementsAre(0x70000000, 0, 0, 0));
  // Three records were linked and three headers filled, one by the plain routine and two by the
  // computed one.
  EXPECT_EQ(fills.size(), 1u);
  EXPECT_EQ(computed.size(), 2u);
  // Linking a machine also copies its node matrices into the draw matrices, and those of its
  // sub-models with them.
  EXPECT_EQ(HostFloat(MachineObjects[0]->parts->draw_matrix->rows[0]->y), 5.0f);
  EXPECT_EQ(HostFloat(MachineSubModels[5][0]->parts->draw_matrix->rows[0]->x), 6.0f);

  // The second list has its own link word and takes the blended records of pools 0 and 1.
  LinkObjectChainsB();
  EXPECT_EQ(ObjectChainLinkB.Load(), Ptr<void>((pool0 + 1)->chain_start));
  EXPECT_EQ(Words((pool0 + 1)->chain_tail), NextTo((pool0 + 2)->chain_start));
  EXPECT_EQ(Words((pool0 + 2)->chain_tail), NextTo((pool1 + 1)->chain_start));
  EXPECT_THAT(Words((pool1 + 1)->chain_tail), ElementsAre(0x70000000, 0, 0, 0));
}

TEST_F(SceneFrame, SceneryOutsideTheViewersVisibleAreasIsHidden) {
  CurrentMission->area_count = 4;
  // A list ends at its first 0xFF, and what follows does not count, such as the ones in list 1.
  // List 2 has no end mark, so all 63 places count.
  const u8 lists[4][6] = {{0xFF}, {2, 3, 0xFF, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, {1, 0xFF}};
  for (i32 a = 0; a < 4; ++a) {
    for (i32 i = 0; i < 63; ++i) CurrentMission->visibility[a]->areas[i] = i < 6 ? lists[a][i] : 0;
  }
  CountAreaVisibilityLists();
  EXPECT_EQ(CurrentMission->visibility[0]->count, 0);
  EXPECT_EQ(CurrentMission->visibility[1]->count, 2);
  EXPECT_EQ(CurrentMission->visibility[2]->count, 63);
  EXPECT_EQ(CurrentMission->visibility[3]->count, 1);

  const Ptr<ObjectRecord> pool0 = New<ObjectRecord>(4), pool1 = New<ObjectRecord>(1);
  ObjectPools[0] = pool0, ObjectPools[1] = pool1;
  CurrentMission->object_counts[0] = 4, CurrentMission->object_counts[1] = 1;
  for (i32 j = 0; j < 4; ++j) (pool0 + j)->area = static_cast<u8>(j);
  // The second flag must outlast both passes, since only the area bit may change.
  pool0->flags = ObjectRecord::kHiddenByArea | ObjectRecord::kNotDrawn;
  pool1->area = 0;
  const Ptr<ObjectRecord> viewer = &MachineObjects[0];
  // The viewer's area is read from the object that it stands on.
  viewer->ground = New<ObjectRecord>();
  viewer->ground->area = 1;
  viewer->last_visible_area = 1;
  // Record 0 is out of sight from area 1 in any case, but records 1 to 3 would stay as they are
  // too: the routine returns early while the area equals the last one.
  UpdateAreaVisibility(viewer);  // the same area: nothing changes
  EXPECT_EQ(pool0->flags, ObjectRecord::kHiddenByArea | ObjectRecord::kNotDrawn);

  viewer->last_visible_area = 0;
  UpdateAreaVisibility(viewer);
  const u16 hidden = ObjectRecord::kHiddenByArea;
  EXPECT_EQ(pool0->flags, hidden | ObjectRecord::kNotDrawn);
  EXPECT_EQ((pool0 + 1)->flags, 0);  // its own area
  // Areas 2 and 3 are the two entries in the list of area 1.
  EXPECT_EQ((pool0 + 2)->flags, 0);
  EXPECT_EQ((pool0 + 3)->flags, 0);
  EXPECT_EQ(pool1->flags, hidden);
  // The area is remembered, so the next call from the same place does no work.
  EXPECT_EQ(viewer->last_visible_area, 1);
  EXPECT_EQ(IsObjectAreaVisible(pool0 + 3, viewer), 1);
  EXPECT_EQ(IsObjectAreaVisible(pool0, viewer), 0);

  // From area 0 nothing is listed: only area 0 stays, and the answer is never 0.
  viewer->ground->area = 0;
  ApplyAreaVisibility(viewer);
  // The area bit is cleared again once the record's area is the viewer's own, and the other flag
  // stays.
  EXPECT_EQ(pool0->flags, ObjectRecord::kNotDrawn);
  EXPECT_EQ((pool0 + 1)->flags, hidden);
  EXPECT_NE(IsObjectAreaVisible(pool0 + 1, viewer), 0);
}

TEST_F(SceneFrame, TheVersusHalvesSwapTheCameraMatricesAroundTheEntries) {
  StubPending();
  auto mark = [](u32 address) { return HostFloat(Ptr<Matrix4>(address)->rows[0]->x); };
  // Marks nine matrices, 0x80 bytes apart, with their own offsets, so that a copied matrix tells
  // where it came from.
  for (u32 a = 0x2FC200; a <= 0x2FC600; a += 0x80) {
    Ptr<Matrix4>(a)->rows[0]->x = GuestFloat(a - 0x2FC000);
  }
  std::vector<float> seen;
  // The entries are updated in the middle of the swap, so the stub has to note the matrices at
  // that moment.
  Stub(UpdateSceneEntryMatrices, [&] { seen = {mark(0x2FC200), mark(0x2FC380), mark(0x2FC500)}; });
  UpdateVersusSceneEntryMatrices();
  // During the update each of the three places holds the matrix from 0x80 bytes behind it.
  EXPECT_THAT(seen, ElementsAre(0x280, 0x400, 0x580));
  // These two places have their own matrices back afterwards.
  EXPECT_EQ(mark(0x2FC380), 0x380);
  EXPECT_EQ(mark(0x2FC500), 0x500);
  EXPECT_EQ(mark(0x2FC200), 0x280);
  // What each place held before the swap is kept 0x100 bytes behind it: 0x200 at 0x300, 0x380 at
  // 0x480 and 0x500 at 0x600.
  EXPECT_EQ(mark(0x2FC300), 0x200);
  EXPECT_EQ(mark(0x2FC480), 0x380);
  EXPECT_EQ(mark(0x2FC600), 0x500);

  const auto& reticles = Stub(DrawFcsReticles);
  struct Case {
    i8 state, pause;
    i32 view;
    bool drawn;
  };
  // One case draws. The others each change the match state, the pause stage or the view, and each
  // of them gives no reticles.
  const Case cases[] = {{0, 0, 1, true}, {-1, 0, 0, false}, {0, 1, 0, false}, {0, 0, 2, false}};
  for (const Case& c : cases) {
    GameModeFlags->match_state = c.state, GameModeFlags->pause_stage = c.pause;
    GameModeFlags->view = c.view;
    // The list keeps growing over the loop, so each case is judged by its increase.
    const size_t before = reticles.size();
    DrawVersusFcsReticles(7, 1);
    EXPECT_EQ(reticles.size(), before + (c.drawn ? 1 : 0)) << c.view;
  }
  // The second argument, 1, is the one passed on, not the 7.
  EXPECT_EQ(std::get<0>(reticles[0]), 1);
}

}  // namespace
}  // namespace lifted
