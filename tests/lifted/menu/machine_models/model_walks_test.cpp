// The model views' node matrix walks and the attached parts' matrices.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_models/model_views.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/records/common_data.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks how the model views turn node trees and attached parts into matrices. Rotations are
// stubbed out and the interpolation returns its start key, so a node's matrix is a plain
// translation: the sum of the key positions from the root down. The walks take slots in visiting
// order through a shared index that the caller must set to 0 first, and they stop at a fixed last
// slot. The last fixture stubs the walks themselves and logs mounts, walks and tilts as text, so
// the order of the steps can be compared as well.
class ModelWalks : public GameTest {
 public:
  ModelWalks() {
    for (const Ptr<NodeWalkTuning> tuning :
         {&PreviewWalk, &PreviewWalkWithRecord, &PreviewWalkWithEntryWord, &ScreenModelWalk,
          &ModelViewWalk}) {
      // In order: the upper bound of an angle, the amount it is wrapped by, the lower bound, and
      // the extra tilt about x.
      PlantFloats(tuning, {3.0, 6.0, -3.0, 0.25});
    }
    // Returning the start key is right just for a time of 0, so the stub checks that time too.
    Stub(HermiteInterpolate,
         [](Ptr<Vec4> result, Ptr<Vec4> start, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, F32 t) {
           EXPECT_EQ(HostFloat(t), 0.0f);
           result->Set(start->x, start->y, start->z, start->w);
         });
    // The turns are taken down; the matrices stay pure translations.
    Stub(Vu0MatrixRotateX,
         [this](Ptr<Matrix4>, Ptr<Matrix4>, F32 a) { turns.push_back("x" + Text(a)); });
    Stub(Vu0MatrixRotateY, [](Ptr<Matrix4>, Ptr<Matrix4>, F32) {});
    Stub(Vu0MatrixRotateZ, [](Ptr<Matrix4>, Ptr<Matrix4>, F32) {});
    Vu0MatrixIdentity(parent);
  }

  // Cutting the text to four characters keeps two decimals of a small positive value, such as
  // 0.25.
  static std::string Text(F32 value) { return std::to_string(HostFloat(value)).substr(0, 4); }

  // Motion, child and sibling are byte offsets from the start of the model, and 0 for child or
  // sibling means there is none. The motion offset leads to the node's key.
  Ptr<MenuModelNode> Node(u32 at, u16 posed, i32 motion, i32 child, i32 sibling) {
    const Ptr<MenuModelNode> node = (model + at).As<MenuModelNode>();
    node->posed = posed;
    node->motion = motion;
    node->first_child = child;
    node->next_sibling = sibling;
    return node;
  }

  void Key(u32 at, std::vector<double> position, std::vector<double> turn = {0, 0, 0, 0}) {
    const Ptr<MenuModelKey> key = (model + at).As<MenuModelKey>();
    PlantFloats(key->position, position);
    PlantFloats(key->angles, turn);
  }

  // Root 0x10 with children C1 (with child G) and C2.
  Ptr<MenuModelNode> FourNodeTree() {
    // The nodes are visited as root, C1, G, C2, with a child taken before a sibling. C2 has no
    // pose and therefore no motion key.
    const Ptr<MenuModelNode> root = Node(0x10, 0, 0x400, 0x50, 0);
    Node(0x50, 0, 0x500, 0x90, 0xD0);
    Node(0x90, 0, 0x600, 0, 0);
    Node(0xD0, kUnposedNode, 0, 0, 0);
    Key(0x400, {1, 0, 0, 1}, {0, 4.0, -3.0, 0});
    Key(0x500, {0, 2, 0, 1});
    Key(0x600, {0, 0, 3, 1});
    return root;
  }

  static std::vector<float> At(Ptr<Matrix4> matrix) { return HostFloats(matrix->translation); }

  Ptr<u8> model = New<u8>(0x1000);
  Ptr<Matrix4> parent = New<Matrix4>();
  // The slots reach beyond the 32 of a preview walk, so a write past its end lands in memory the
  // test can inspect.
  Ptr<Matrix4> matrices = New<Matrix4>(kModelBodyNodes + 4);
  // Turns about x alone are logged: one for each posed node, and one more where a tilt is added.
  std::vector<std::string> turns;
};

TEST_F(ModelWalks, APreviewWalkFillsSlotsInVisitingOrderAndWrapsEachAngleOnce) {
  // The row is the one passed as the walk's last argument, so the walk has to look up row 2 and no
  // other.
  PreviewTiltRows[2]->tilted = 1;
  NodeMatrixIndex = 0;
  BuildPreviewNodeMatrices(model, FourNodeTree(), parent, matrices, 0, 2);
  EXPECT_EQ(NodeMatrixIndex, 4);
  EXPECT_EQ(At(matrices + 0), (std::vector<float>{1, 0, 0, 1}));
  EXPECT_EQ(At(matrices + 1), (std::vector<float>{1, 2, 0, 1}));          // C1 on the root
  EXPECT_EQ(At(matrices + 2), (std::vector<float>{1, 2, 3, 1}));          // G on C1
  EXPECT_EQ(HostFloats(matrices + 3, 16), HostFloats(matrices + 0, 16));  // C2 has no pose
  // The root's y of 4 wraps once to -2, its z of -3 stays on its bound; it alone is tilted.
  EXPECT_THAT(turns, ElementsAre("x0.00", "x0.25", "x0.00", "x0.00"));
}

TEST_F(ModelWalks, EachVariantAsksItsOwnTiltOfTheRootAlone) {
  const Ptr<PreviewTiltRow> record = New<PreviewTiltRow>();
  // Giving this variant a tilt of 0.5 shows that it reads its own tuning and not that of its
  // neighbours.
  PlantFloats(PreviewWalkWithEntryWord, {3.0, 6.0, -3.0, 0.5});
  struct Case {
    std::string name;
    std::function<void()> walk;
    std::vector<std::string> turns;
  };
  // The walks run later, in the order of this list. The case that asks for no tilt relies on the
  // record still being tilted from the case before it.
  const std::vector<Case> cases = {
      {"no row",
       [&] { BuildPreviewNodeMatrices(model, FourNodeTree(), parent, matrices, 0, -1); },
       {"x0.00", "x0.00", "x0.00"}},
      {"row 0 not tilted",
       [&] { BuildPreviewNodeMatrices(model, FourNodeTree(), parent, matrices, 0, 0); },
       {"x0.00", "x0.00", "x0.00"}},
      {"record 1",
       [&] {
         record->tilted = 1;
         BuildPreviewNodeMatricesWithRecord(model, FourNodeTree(), parent, matrices, 0, 0, record);
       },
       {"x0.00", "x0.25", "x0.00", "x0.00"}},
      {"record 1, no tilt asked",
       [&] {
         // A row of -1 outweighs the record: its tilted field is 1 here and the root is still not
         // tilted.
         BuildPreviewNodeMatricesWithRecord(model, FourNodeTree(), parent, matrices, 0, -1, record);
       },
       {"x0.00", "x0.00", "x0.00"}},
      {"record 2",
       [&] {
         // The field is compared with 1, so another value that is not 0 gives no tilt.
         record->tilted = 2;
         BuildPreviewNodeMatricesWithRecord(model, FourNodeTree(), parent, matrices, 0, 0, record);
       },
       {"x0.00", "x0.00", "x0.00"}},
      {"word 15",
       [&] {
         BuildPreviewNodeMatricesWithEntryWord(model, FourNodeTree(), parent, matrices, 0, 15);
       },
       {"x0.00", "x0.50", "x0.00", "x0.00"}},
      {"word 14",
       [&] {
         // The tilt belongs to the word 15 alone, and its neighbour 14 leaves the root as it is.
         BuildPreviewNodeMatricesWithEntryWord(model, FourNodeTree(), parent, matrices, 0, 14);
       },
       {"x0.00", "x0.00", "x0.00"}},
  };
  for (const Case& c : cases) {
    turns.clear();
    // The index is global and carries on from the last walk, so without this the next case would
    // fill slots from 4 on.
    NodeMatrixIndex = 0;
    c.walk();
    EXPECT_EQ(turns, c.turns) << c.name;
    EXPECT_EQ(NodeMatrixIndex, 4) << c.name;
    EXPECT_EQ(At(matrices + 2), (std::vector<float>{1, 2, 3, 1})) << c.name;
  }
}

TEST_F(ModelWalks, AWalkIntoItsOwnParentSlotLetsTheRootsSiblingsStandOnTheRoot) {
  const Ptr<MenuModelNode> root = Node(0x10, 0, 0x400, 0, 0x50);
  Node(0x50, 0, 0x500, 0, 0);
  Key(0x400, {1, 0, 0, 1});
  Key(0x500, {0, 2, 0, 1});
  Vu0MatrixIdentity(matrices);
  PlantFloats(matrices->translation, {10, 0, 0, 1});
  NodeMatrixIndex = 0;
  // Parent and first slot are the same matrix here. Writing the root's result replaces the parent
  // that its siblings are then built on.
  BuildPreviewNodeMatrices(model, root, matrices, matrices, 0, -1);
  EXPECT_EQ(At(matrices + 0), (std::vector<float>{11, 0, 0, 1}));
  // The sibling stands at x 11, on the root. With a separate parent it would stand at x 10, beside
  // it.
  EXPECT_EQ(At(matrices + 1), (std::vector<float>{11, 2, 0, 1}));
}

TEST_F(ModelWalks, APreviewWalkStopsAtItsLastSlotForALongChainAndForACycle) {
  // A chain of 40 posed nodes, each the child of the one before, each one up in x.
  for (u32 n = 0; n < 40; ++n) {
    // All nodes share one key at 0xE00, which lies beyond the last of the 40 nodes, so the two do
    // not overlap.
    Node(0x10 + 0x40 * n, 0, 0xE00, n + 1 < 40 ? static_cast<i32>(0x50 + 0x40 * n) : 0, 0);
  }
  Key(0xE00, {1, 0, 0, 1});
  // The values in slot 32 are a marker. If a walk runs one slot too far, they are overwritten.
  PlantFloats((matrices + 32)->translation, {7, 7, 7, 7});
  const Ptr<MenuModelNode> chain = (model + 0x10).As<MenuModelNode>();
  // A root that is its own child and its own sibling.
  const auto cycle = [&] { return Node(0x10, 0, 0xE00, 0x10, 0x10); };
  struct Case {
    const char* name;
    std::function<void()> walk;
  };
  // The chain cases have to come first, because building the cycle rewrites the node at 0x10,
  // which is also the chain's root.
  const Case cases[] = {
      {"chain", [&] { BuildPreviewNodeMatrices(model, chain, parent, matrices, 0, -1); }},
      {"chain, entry word",
       [&] { BuildPreviewNodeMatricesWithEntryWord(model, chain, parent, matrices, 0, 0); }},
      {"cycle", [&] { BuildPreviewNodeMatrices(model, cycle(), parent, matrices, 0, -1); }},
      {"cycle, entry word",
       [&] { BuildPreviewNodeMatricesWithEntryWord(model, cycle(), parent, matrices, 0, 0); }},
  };
  for (const Case& c : cases) {
    NodeMatrixIndex = 0;
    c.walk();
    EXPECT_EQ(NodeMatrixIndex, 32) << c.name;
    // Slot n holds x of n + 1, so slot 31 reads 32. In the cycle the child link is followed first,
    // which makes it climb like the chain.
    EXPECT_EQ(At(matrices + 31), (std::vector<float>{32, 0, 0, 1})) << c.name;
    EXPECT_EQ(At(matrices + 32), (std::vector<float>{7, 7, 7, 7})) << c.name;
  }
}

class BodyWalks : public ModelWalks {
 public:
  BodyWalks() {
    SharedScreenRecordPointer = PlayerData[0];
    // The body walks are given a node but no model, so the model address that the offsets count
    // from comes from the record.
    PlayerData[0]->unkA378 = model.address;
    ScreenModelWorkPointer = New<ScreenModelWork>();
    ModelViewWorkPointer = New<ModelViewWork>();
  }
  // A chain of `count` posed nodes, each the child of the one before, each one up in x.
  Ptr<MenuModelNode> Chain(u32 count) {
    // The last node gets a child of 0, which ends the chain.
    for (u32 n = 0; n < count; ++n) {
      Node(0x10 + 0x40 * n, 0, 0xE00, n + 1 < count ? static_cast<i32>(0x50 + 0x40 * n) : 0, 0);
    }
    Key(0xE00, {1, 0, 0, 1});
    return (model + 0x10).As<MenuModelNode>();
  }
};

TEST_F(BodyWalks, TheBodyIsTiltedAtNodes13And17OnlyWhenItsRecordSaysSo) {
  const Ptr<ScreenModelWork> work = ScreenModelWorkPointer;
  // Different tilts for the two families make it clear which tuning each walk used.
  PlantFloats(ScreenModelWalk, {3.0, 6.0, -3.0, 0.75});
  PlantFloats(ModelViewWalk, {3.0, 6.0, -3.0, 0.5});
  for (const u8 mode : {1, 2}) {
    PlayerData[0]->fitted_slot2_type = mode;
    turns.clear();
    work->node_index = 0;
    BuildScreenModelNodeMatrices(Chain(20), parent, PlayerData[0], nullptr, work);
    // With 20 nodes the chain goes past both tilted nodes, 13 and 17.
    EXPECT_EQ(work->node_index, 20);
    EXPECT_EQ(At(work->node_matrices + 19), (std::vector<float>{20, 0, 0, 1}));
    const auto tilts = std::count(turns.begin(), turns.end(), "x0.75");
    EXPECT_EQ(tilts, mode == 1 ? 2 : 0);
    // Nodes 0 to 13 log one turn each, at positions 0 to 13, so the first tilt comes at position
    // 14.
    if (mode == 1) EXPECT_EQ(turns.at(14), "x0.75");  // after node 13's own turn about x
  }
  turns.clear();
  ModelViewWorkPointer.Load().As<ModelViewWork>()->node_index = 0;
  PlayerData[0]->fitted_slot2_type = 1;
  // Family C takes neither a record nor a work record and finds both through the shared pointers.
  // A chain of 18 ends exactly on node 17, the last one that is tilted.
  BuildModelViewNodeMatrices(Chain(18), parent);
  EXPECT_EQ(ModelViewWorkPointer.Load().As<ModelViewWork>()->node_index, 18);
  EXPECT_EQ(std::count(turns.begin(), turns.end(), "x0.50"), 2);
}

TEST_F(BodyWalks, ABodyWalkEndsAtItsLastSlotForALongChainAndForACycle) {
  const Ptr<ScreenModelWork> work = ScreenModelWorkPointer;
  const Ptr<ModelViewWork> view = ModelViewWorkPointer.Load().As<ModelViewWork>();
  // The first part matrix of each record serves as the marker for a walk that writes beyond its
  // node slots.
  PlantFloats(work->part_matrices[0][0]->translation, {7, 7, 7, 7});
  PlantFloats(view->part_matrices[0][0]->translation, {7, 7, 7, 7});
  // A root that is its own child and its own sibling, one up in x at each visit.
  const auto cycle = [&] {
    Key(0xE00, {1, 0, 0, 1});
    return Node(0x10, 0, 0xE00, 0x10, 0x10);
  };
  struct Case {
    const char* name;
    std::function<Ptr<MenuModelNode>()> tree;
  };
  // The chain has two nodes more than there are slots, so the limit has to end the walk and not
  // the tree.
  const Case cases[] = {{"chain", [&] { return Chain(kModelBodyNodes + 2); }}, {"cycle", cycle}};
  for (const Case& c : cases) {
    work->node_index = 0;
    // The tree is built anew for each family's walk, and the node index of its work record is set
    // to 0 beforehand.
    BuildScreenModelNodeMatrices(c.tree(), parent, PlayerData[0], nullptr, work);
    view->node_index = 0;
    BuildModelViewNodeMatrices(c.tree(), parent);
    // Both records can be read as ModelViewMatrices, so one set of expectations covers the two
    // families.
    for (const Ptr<ModelViewMatrices> matrices :
         {work.As<ModelViewMatrices>(), view.As<ModelViewMatrices>()}) {
      EXPECT_EQ(At(matrices->node_matrices + (kModelBodyNodes - 1)),
                (std::vector<float>{50, 0, 0, 1}))
          << c.name;
      EXPECT_EQ(At(matrices->part_matrices[0][0]), (std::vector<float>{7, 7, 7, 7})) << c.name;
    }
    EXPECT_EQ(work->node_index, kModelBodyNodes) << c.name;
    EXPECT_EQ(view->node_index, kModelBodyNodes) << c.name;
  }
}

class PartMatrices : public GameTest {
 public:
  PartMatrices() {
    SharedScreenRecordPointer = PlayerData[0];
    ScreenModelWorkPointer = New<ScreenModelWork>();
    ModelViewWorkPointer = New<ModelViewWork>();
    for (i32 part = 0; part < kAttachedParts; ++part) {
      // Each part's model has an address of its own, from which Part() works out the part number:
      // 0x102000 is part 3.
      record->block_rows[part]->buffer = Ptr<u8>(0x100000 + 0x1000 * part);
    }
    record->class_buffers[1][0] = Ptr<u8>(0x200000);  // the third and fourth parts' mounts
    record->class_buffers[2][0] = Ptr<u8>(0x300000);  // everyone else's
    PartStatistics = New<u8>(0x400).As<void>();
    // The tilts all differ, so a logged value tells which family and which entry it came from.
    PlantFloats(ScreenModelPartTilts, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6});
    PlantFloats(ModelViewPartTilts, {1.1, 1.2, 1.3, 1.4, 1.5, 1.6});
    // Logs the mount as its address divided by 0x100000, 2 or 3 here, followed by the key it is
    // placed at.
    Stub(BuildPreviewMatrix, [this](Ptr<PreviewPlacement>, Ptr<MenuModelData> source, F32 key) {
      log.push_back("mount " + std::to_string(source.address >> 20) + " " +
                    std::to_string(static_cast<i32>(HostFloat(key))));
    });
    // The two walk stubs write different words, row or word, so the log shows which variant a part
    // was sent to.
    Stub(BuildPreviewNodeMatrices, [this](Ptr<void> model, Ptr<void>, Ptr<void> parent, Ptr<void>,
                                          i32, i32 row) {
      log.push_back("walk " + Part(model) + " " + Block(parent) + " row " + std::to_string(row));
    });
    Stub(BuildPreviewNodeMatricesWithEntryWord, [this](Ptr<void> model, Ptr<void>, Ptr<void> parent,
                                                       Ptr<void>, i32, i32 word) {
      log.push_back("walk " + Part(model) + " " + Block(parent) + " word " + std::to_string(word));
    });
    Stub(Vu0MatrixRotateX, [this](Ptr<Matrix4>, Ptr<Matrix4> from, F32 angle) {
      // A tilt is expected to start from the identity matrix, not from whatever the part's matrix
      // held before.
      EXPECT_EQ(from, IdentityMatrix);
      log.push_back("tilt " + std::to_string(HostFloat(angle)).substr(0, 3));
    });
    // Any value but -1 counts as carried, so all the parts are there until a test empties their
    // words.
    for (i32 k = 0; k < 15; ++k) entry[k] = 1;
    record->shown_part_bits = 3;
  }

  static std::string Part(Ptr<void> model) {
    return std::to_string((model.address - 0x100000) / 0x1000 + 1);
  }
  // The block number is measured from ScreenModelWorkPointer, whichever record is being built.
  // Tests of family C must point it at that family's record first.
  std::string Block(Ptr<void> parent) {
    // The part blocks start at 0xD10 into the work record, 0x500 bytes each.
    return std::to_string((parent.address - ScreenModelWorkPointer.Load().address - 0xD10) / 0x500 +
                          1);
  }

  Ptr<PlayerDataRecord> record = PlayerData[0];
  Ptr<i32> entry = PlayerData[0]->class_file_rows[0];
  std::vector<std::string> log;
};

TEST_F(PartMatrices, EachCarriedPartIsHungOnItsMountAndWalkedIntoItsBlock) {
  ScreenModelWorkPointer.Load()->part_source = -1;
  entry[12] = 27;  // the fifth part on the mount of key 11
  BuildScreenModelPartMatrices(record, entry, ScreenModelWorkPointer);
  // Each part is mounted before it is walked, as the walk starts from the mounted matrix. The side
  // parts pass row 0 and can be tilted, the others pass -1.
  EXPECT_THAT(log, ElementsAre("mount 3 6", "walk 1 1 row 0", "mount 3 4", "walk 2 2 row 0",
                               "mount 2 2", "walk 3 3 row -1", "mount 2 0", "walk 4 4 row -1",
                               "mount 3 11", "walk 5 5 row -1", "mount 3 8", "walk 6 6 row -1"));
  log.clear();
  // With the carrier word empty only the third and fourth parts are built; 28 keys the fifth 10.
  entry[2] = -1;
  entry[12] = 28;
  BuildScreenModelPartMatrices(record, entry, ScreenModelWorkPointer);
  EXPECT_THAT(log, ElementsAre("mount 2 2", "walk 3 3 row -1", "mount 2 0", "walk 4 4 row -1"));
  log.clear();
  entry[2] = 1;
  // Clearing the low bit together with the mode of 1 leaves out both side parts and the fifth
  // part, while the third, fourth and sixth remain.
  record->shown_part_bits = 2;
  record->fitted_slot2_type = 1;
  BuildScreenModelPartMatrices(record, entry, ScreenModelWorkPointer);
  EXPECT_THAT(log, ElementsAre("mount 2 2", "walk 3 3 row -1", "mount 2 0", "walk 4 4 row -1",
                               "mount 3 8", "walk 6 6 row -1"));
}

TEST_F(PartMatrices, APartWhoseTreeOutgrowsItsBlockIsNotWalked) {
  // A source of -1 sends the side parts to the walk that takes a row, not to the one that takes an
  // entry word.
  ScreenModelWorkPointer.Load()->part_source = -1;
  // A chain of `count` nodes from the model's first node.
  const auto chain = [](i32 part, u32 count) {
    const Ptr<u8> model(0x100000 + 0x1000 * part);
    for (u32 n = 0; n < count; ++n) {
      (model + 0x10 + 0x40 * n).As<MenuModelNode>()->first_child =
          n + 1 < count ? static_cast<i32>(0x50 + 0x40 * n) : 0;
    }
  };
  // One part is filled to exactly its last slot and two go one over, which pins down the limit
  // from both sides.
  chain(kSidePartB, kAttachedPartNodes + 1);
  chain(kThirdPart, kAttachedPartNodes);
  chain(kBackPart, kAttachedPartNodes + 1);
  // The fifth part's root is its own sibling.
  Ptr<u8>(0x100000 + 0x1000 * kFifthPart).As<MenuModelNode>(0x10)->next_sibling = 0x10;
  BuildScreenModelPartMatrices(record, entry, ScreenModelWorkPointer);
  // Parts 2, 5 and 6 have a mount but no walk, so the size of a tree is looked at after the mount
  // has been built. The parts in between are not affected.
  EXPECT_THAT(
      log, ElementsAre("mount 3 6", "walk 1 1 row 0", "mount 3 4", "mount 2 2", "walk 3 3 row -1",
                       "mount 2 0", "walk 4 4 row -1", "mount 3 10", "mount 3 8"));
  log.clear();
  // Block() counts from this pointer, so it has to hold family C's record before that family's
  // walks are logged.
  ScreenModelWorkPointer = ModelViewWorkPointer.Load().As<ScreenModelWork>();
  BuildModelViewPartMatrices();
  EXPECT_THAT(
      log, ElementsAre("mount 3 6", "walk 1 1 row 0", "mount 3 4", "mount 2 2", "walk 3 3 row -1",
                       "mount 2 0", "walk 4 4 row -1", "mount 3 10", "mount 3 8"));
}

TEST_F(PartMatrices, TheSidePartsTakeTheSecondRecordsEntryWordAndFamilyCNever) {
  ScreenModelWorkPointer.Load()->part_source = 1;
  // The word is taken from the second record's current row, so the row number and the word inside
  // that row both have to be set.
  PlayerData[1]->class_file_row = 2;
  PlayerData[1]->class_file_rows[2][2] = 15;
  // Words 10 to 13 belong to the third to sixth parts. Emptying them leaves the two side parts,
  // which share word 9.
  for (const i32 k : {10, 11, 12, 13}) entry[k] = -1;
  BuildScreenModelPartMatrices(record, entry, ScreenModelWorkPointer);
  EXPECT_THAT(log, ElementsAre("mount 3 6", "walk 1 1 word 15", "mount 3 4", "walk 2 2 word 15"));
  log.clear();
  // Family C's blocks lie at the same offsets of its own record.
  ScreenModelWorkPointer = ModelViewWorkPointer.Load().As<ScreenModelWork>();
  BuildModelViewPartMatrices();
  // Family C walks the side parts with row 0 although the second record still holds the word 15.
  EXPECT_THAT(log, ElementsAre("mount 3 6", "walk 1 1 row 0", "mount 3 4", "walk 2 2 row 0"));
}

TEST_F(PartMatrices, TheUpperPartsTiltByTheirStatisticsRowOrTheirEntryWord) {
  // With these words empty the third and fourth parts are the ones left, and they are the ones
  // that can tilt.
  for (const i32 k : {9, 12, 13}) entry[k] = -1;
  // The parts use separate rows, so each case can give them different kinds.
  record->part3_stat_row = 2;
  record->part4_stat_row = 3;
  const Ptr<u8> rows = PartStatistics.Load().As<u8>();
  struct Case {
    i8 kind3, kind4;
    u8 mode, switch3;
    i32 word3, word4;
    std::vector<std::string> tilts;
  };
  const Case cases[] = {
      {2, 3, 2, 0, 0, 0, {"tilt 0.1", "tilt 0.5"}},   // kind 2 always; kind 3 when allowed
      {2, 3, 1, 1, 0, 38, {"tilt 0.1", "tilt 0.6"}},  // kind 3 not allowed: the word's tilt
      {3, 3, 1, 0, 39, 40, {"tilt 0.3"}},             // mode 1 stops the kind-3 tilt
      {3, 0, 2, 1, 0, 0, {}},                         // part 3's own switch stops it
  };
  for (const Case& c : cases) {
    // A row is 128 bytes long and the kind is its byte 3, so the third part's kind in row 2 is at
    // 259.
    rows[128 * 2 + 3] = static_cast<u8>(c.kind3);
    rows[128 * 3 + 3] = static_cast<u8>(c.kind4);
    record->fitted_slot3_type = c.mode;
    record->unk8B60 = c.switch3;
    entry[10] = c.word3;
    entry[11] = c.word4;
    log.clear();
    BuildScreenModelPartMatrices(record, entry, ScreenModelWorkPointer);
    std::vector<std::string> tilts;
    // Mounts and walks are logged as well, and they are dropped here so that a case lists its
    // tilts alone.
    for (const std::string& line : log) {
      if (line.starts_with("tilt")) tilts.push_back(line);
    }
    EXPECT_EQ(tilts, c.tilts) << int(c.kind3) << " " << int(c.kind4);
  }
}

}  // namespace
}  // namespace lifted
