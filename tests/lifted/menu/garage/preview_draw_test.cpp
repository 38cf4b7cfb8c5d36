// The drawing of the garage's preview, as the calls it makes: the part and machine walks with
// their passes and colours, and the draw routine's tables, parts and scissor.
#include <string>
#include <tuple>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "preview_fixture.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

// 260 does not fit in a byte: cut to 8 bits it would be 4 and match neither pass.
constexpr i32 kMain = 12, kSecond = 260;

// Records what the walks send: the source of each upload at 7 as a colour, and each mesh with its
// blending, alpha and bank. Colours are compared by address, so a test sees which field of the
// preview was used and not its value.
class PreviewDrawing : public PreviewFixture {
 protected:
  PreviewDrawing() {
    preview->slot = kMain;
    preview->second_slot = kSecond;
    for (const auto upload : {Vu1UploadAt0, Vu1UploadAt4, Vu1UploadAt7, Vu1UploadAt8}) {
      Stub(upload, [this, upload](Ptr<void> source, u32 tag, i32 link) {
        EXPECT_EQ(tag, 1u);
        EXPECT_EQ(link, 0);
        if (upload.pc == Vu1UploadAt7.pc) colours.push_back(source.address);
      });
    }
    Stub(EmitDmaCallTag);
    Stub(EmitDmaRetTag);
    Stub(DrawMenuModelMesh,
         [this](Ptr<MenuModel> model, u32 mesh, i32 blended, i32, Ptr<u64> alpha, i32 bank) {
           meshes.emplace_back(model.address, mesh, blended, alpha.address, bank);
         });
    // Slot and piece can be read from the address: 0x106000 is slot 6's first piece and 0x187000
    // slot 7's second.
    for (i32 s = 0; s < 14; ++s) {
      player->class_buffers[s][0] = Ptr<u8>(0x100000 + 0x1000 * s);
      player->class_buffers[s][1] = Ptr<u8>(0x180000 + 0x1000 * s);
    }
  }

  // The calls of one drawn node: its matrices, its colour, and its mesh in a called segment.
  static std::vector<std::string> DrawnNode() {
    return {"Vu1UploadAt0",   "Vu1UploadAt4",      "Vu1UploadAt7",
            "EmitDmaCallTag", "DrawMenuModelMesh", "EmitDmaRetTag"};
  }
  // Joins the call lists of several nodes into one, in order, to be compared with the whole run of
  // calls.
  static std::vector<std::string> Repeat(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  }
  // What a node sends when it has a mesh that is not drawn in this pass.
  static const std::vector<std::string> kMatrices;

  std::vector<u32> colours;
  std::vector<std::tuple<u32, u32, i32, u32, i32>> meshes;
};
const std::vector<std::string> PreviewDrawing::kMatrices = {"Vu1UploadAt0", "Vu1UploadAt4"};

// ---- A separate part.

class PartDrawing : public PreviewDrawing {
 protected:
  PartDrawing() {
    // The root, its child, and the child's sibling.
    Node(part, 0x10, 1, 0, 0x80, 0);
    // The last two arguments are the first child and the next sibling, as offsets from the model.
    // This node has no child and leads on to 0xC0.
    Node(part, 0x80, 2, 0, 0, 0xC0);
    Node(part, 0xC0, 3, 0, 0, 0);
    // The piece must be marked as filled, or the walk leaves before its first node.
    player->class_buffers_filled[12][0] = 1;
  }
  void Draw(i32 highlight, i32 slot) {
    // The walk counts on from whatever is in the record, so each draw starts it at zero.
    preview->node_counter = 0;
    GaragePreviewDrawPart(part, (part + 16).As<MenuModelNode>(), matrices, 12, 0, highlight, slot);
  }
  const Ptr<u8> part = New<u8>(0x200);
  // Twenty matrices, the size of the block the draw routine gives each separate part.
  const Ptr<Matrix4> matrices = New<Matrix4>(20);
};

TEST_F(PartDrawing, EveryNodeWithAMeshIsDrawnInItsPassInWalkOrder) {
  Draw(0, kMain);
  EXPECT_EQ(StubCallNames(), Repeat({DrawnNode(), DrawnNode(), DrawnNode()}));
  EXPECT_EQ(preview->node_counter, 3u);
  const u32 model = 0x100000 + 0x1000 * 12;
  // Without a highlight the part belongs to the main pass and is drawn unblended with no alpha.
  // The meshes are numbered 0, 1, 2 as the walk goes from the root to its child and then to the
  // child's sibling.
  EXPECT_THAT(meshes,
              ElementsAre(std::tuple(model, 0u, 0, 0u, 12), std::tuple(model, 1u, 0, 0u, 12),
                          std::tuple(model, 2u, 0, 0u, 12)));
  EXPECT_THAT(colours,
              ElementsAreArray(std::vector<u32>(3, Ptr<Vec4>(preview->plain_part_colour).address)));

  meshes.clear(), colours.clear();
  // A highlighted part belongs to the second pass, where it is blended and takes the highlight
  // colour.
  Draw(1, kSecond);
  EXPECT_EQ(std::get<2>(meshes[0]), 1);
  EXPECT_EQ(colours[0], Ptr<Vec4>(preview->highlight_colour).address);
}

TEST_F(PartDrawing, InTheOtherPassTheWalkStopsAtItsFirstMeshAfterItsMatrices) {
  // The root loses its mesh, so it sends nothing but is still counted. Its child is then the first
  // mesh met.
  Node(part, 0x10, kUnposedNode, 0, 0x80, 0);
  Node(part, 0x80, 2, 0, 0, 0);
  Draw(1, kMain);
  EXPECT_EQ(StubCallNames(), kMatrices);
  // Only the root is counted: the walk leaves at the child after sending its matrices and before
  // adding it.
  EXPECT_EQ(preview->node_counter, 1u);

  // A piece that is not there draws nothing and counts nothing.
  ForgetStubCalls();
  player->class_buffers_filled[12][0] = 0;
  Draw(0, kMain);
  EXPECT_THAT(StubCallNames(), IsEmpty());
  EXPECT_EQ(preview->node_counter, 0u);
}

TEST_F(PartDrawing, ANodesMatricesAreItsEntryUnderTheLightingAndTheScreenMatrices) {
  // Entry 1 belongs to the second node and moves it by 5, 6, 7. The view doubles everything, so
  // its screen matrix must end in 10, 12, 14.
  PlantFloats(matrices + 1, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1});
  PlantFloats(&MenuViewProjectionMatrix, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
  // The last element is 0 instead of 1, which drops the translation: the node's 5, 6, 7 must not
  // reach its lighting matrix.
  PlantFloats(preview->lighting_matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
  std::vector<std::vector<float>> screens, lights;
  Stub(Vu1UploadAt0, [&](Ptr<void> m, u32, i32) { screens.push_back(HostFloats(m, 16)); });
  // Twelve floats, the first three rows, are compared for the lighting.
  Stub(Vu1UploadAt4, [&](Ptr<void> m, u32, i32) { lights.push_back(HostFloats(m, 12)); });
  Draw(0, kMain);
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(screens[1], (std::vector<float>{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10, 12, 14, 1}));
  EXPECT_EQ(lights[1], (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}));
}

// ---- The machine.

class MachineDrawing : public PreviewDrawing {
 protected:
  MachineDrawing() {
    // This class picks the table of ranges that Range writes to; the two must agree.
    player->row_class = 2;
    // A first node of -1 leaves an entry blank. Blank entries do not end the search: the first
    // test fills entry 3 while 0 to 2 stay blank.
    for (i32 e = 0; e < 10; ++e) Range(e, -1, 0, 0, 0);
    // Groups of 3, 2 and 4 rows for slots 0 to 2, then 10 for each.
    for (i32 s = 0; s < 15; ++s) CategoryEntryCounts[s] = s == 0 ? 3 : s == 1 ? 2 : s == 2 ? 4 : 10;
    preview->list_cursor = 0;  // in slot 0's group
  }
  void Range(i32 e, i8 first, i8 last, i8 offset, i8 slot) {
    const Ptr<MachineNodeRange> range = GarageMachineNodeRanges[2]->ranges + e;
    range->first = first, range->last = last, range->mesh_offset = offset, range->slot = slot;
  }
  // A chain of `n` nodes, each the first child of the one before.
  void Chain(u32 n, std::vector<u32> unposed = {}) {
    for (u32 i = 0; i < n; ++i) {
      // Nodes listed as unposed have no mesh and send no matrices, but they keep their place in
      // the count.
      const bool meshless = std::find(unposed.begin(), unposed.end(), i) != unposed.end();
      Node(machine, 0x10 + 0x40 * i, meshless ? kUnposedNode : 1, 0,
           i + 1 < n ? static_cast<i32>(0x50 + 0x40 * i) : 0, 0);
    }
  }
  void Draw(i32 slot) {
    // Ranges are matched against the running count, so it must start at zero for node 0 to be the
    // root.
    preview->node_counter = 0;
    GaragePreviewDrawMachine((machine + 0x10).As<MenuModelNode>(), New<Matrix4>(), slot);
  }
  std::vector<u32> MeshIndices() const {
    std::vector<u32> indices;
    for (const auto& m : meshes) indices.push_back(std::get<1>(m));
    return indices;
  }
  static u32 Colour(Ptr<Vec4> colour) { return colour.address; }
};

TEST_F(MachineDrawing, ARangeGivesItsNodesTheMeshesOfItsSlotInThePassOfTheCursor) {
  Chain(5, {1});
  // Nodes 0 to 3 take slot 6's meshes, numbered two higher: node 0 gives mesh 2, node 2 gives 4
  // and node 3 gives 5. Node 1 has no mesh, and node 4 is past the range and sends only its
  // matrices.
  Range(3, 0, 3, 2, 6);
  player->class_buffers_filled[6][0] = 1;
  Draw(kMain);
  EXPECT_EQ(StubCallNames(), Repeat({DrawnNode(), DrawnNode(), DrawnNode(), kMatrices}));
  EXPECT_EQ(preview->node_counter, 5u);
  const u32 model = 0x100000 + 0x6000;
  EXPECT_THAT(meshes, ElementsAre(std::tuple(model, 2u, 0, 0u, 6), std::tuple(model, 4u, 0, 0u, 6),
                                  std::tuple(model, 5u, 0, 0u, 6)));
  EXPECT_EQ(colours[0], Colour(preview->plain_colour));

  ForgetStubCalls(), meshes.clear(), colours.clear();
  Draw(kSecond);
  // Slot 6 is not under the cursor, so the second pass draws none of it. Unlike a separate part's
  // walk, this one goes on to the end and sends the matrices of all four posed nodes.
  EXPECT_EQ(StubCallNames(), Repeat({kMatrices, kMatrices, kMatrices, kMatrices}));

  // Slots 0 to 2 take rows 0 to 8 and slots 3 to 5 ten each, so slot 6 begins at row 39. Its
  // meshes now move to the second pass, blended and highlighted.
  preview->list_cursor = 9 + 10 * 3;  // the first row of slot 6's group
  Draw(kSecond);
  EXPECT_THAT(MeshIndices(), ElementsAre(2, 4, 5));
  EXPECT_EQ(std::get<2>(meshes[0]), 1);
  EXPECT_EQ(colours[0], Colour(preview->highlight_colour));
}

TEST_F(MachineDrawing, TheWalkStopsAtTheMachines50EntriesForALongChainAndForACycle) {
  // No range is set, so the nodes send matrices and nothing else.
  Chain(60);
  Draw(kMain);
  EXPECT_EQ(preview->node_counter, 50u);
  ForgetStubCalls();
  // The root becomes its own sibling, a loop that only the limit of 50 can end.
  Node(machine, 0x10, 1, 0, 0, 0x10);
  Draw(kMain);
  EXPECT_EQ(preview->node_counter, 50u);
  EXPECT_EQ(StubCallNames(), Repeat(std::vector<std::vector<std::string>>(50, kMatrices)));
}

TEST_F(MachineDrawing, Slot2sPlainMeshesTakeTheRecordsAlphaAndSlot5sOnlyAColour) {
  Chain(1);
  // Both ranges cover node 0. Its matrices go once, then each range adds its own calls in table
  // order: a blended mesh for slot 2, and a lone colour for slot 5.
  Range(0, 0, 0, 0, 2);
  Range(1, 0, 0, 0, 5);
  player->class_buffers_filled[2][0] = 1;
  player->class_buffers_filled[5][0] = 1;
  preview->parts[2] = 4;
  GarageRefreshedSlot = 7;
  Draw(kMain);
  EXPECT_EQ(StubCallNames(), Repeat({DrawnNode(), {"Vu1UploadAt7"}}));
  EXPECT_THAT(meshes, ElementsAre(std::tuple(0x102000u, 0u, 1,
                                             Ptr<u64>(&preview->slot2_alpha).address, 2)));
  EXPECT_THAT(colours,
              ElementsAre(Colour(preview->plain_colour), Colour(preview->chosen_mesh_colour)));

  // With a slot of 5 to 8 chosen, slot 1's meshes are drawn in the second pass only, coloured
  // as the body.
  Range(0, 0, 0, 0, 1);
  player->class_buffers_filled[1][0] = 1;
  meshes.clear(), colours.clear();
  Draw(kMain);
  EXPECT_THAT(meshes, IsEmpty());
  Draw(kSecond);
  EXPECT_THAT(meshes, ElementsAre(std::tuple(0x101000u, 0u, 1, 0u, 1)));
  // The colours of both passes are kept together: the main pass sent slot 5's colour and no mesh,
  // and the second pass sent the body colour for slot 1.
  EXPECT_THAT(colours,
              ElementsAre(Colour(preview->chosen_mesh_colour), Colour(preview->body_colour)));
}

TEST_F(MachineDrawing, Slot4sRangesFollowSlot1sPartAndTheGarageState) {
  Chain(12);
  // The range covers all twelve nodes with no offset, so mesh numbers equal node numbers and
  // whatever is missing was left out by slot 4's own rules.
  Range(0, 0, 20, 0, 4);
  player->class_buffers_filled[4][0] = 1;
  preview->parts[4] = 1;
  // Slot 1's part decides first: 3 keeps nodes 8 and 9, 2 keeps 10 and 11, and 6 keeps none. With
  // part 0 the type byte of slot 3's record and slot 3's part count: state 3 with part 5 draws
  // nothing, while the two cases after it draw 8 and 9.
  struct Case {
    i32 slot1_part;
    u8 garage_state;
    i32 slot3_part;
    std::vector<u32> nodes;
  } const cases[] = {
      {3, 0, kEmptySlot, {8, 9}}, {2, 0, kEmptySlot, {10, 11}},
      {6, 0, kEmptySlot, {}},     {0, 3, 5, {}},
      {0, 2, 5, {8, 9}},          {0, 4, kEmptySlot, {8, 9}},
  };
  for (const Case& c : cases) {
    PartSlotTables[1][1] = c.slot1_part;
    GaragePartRecords[PartRecordOffset(3) + kTypeByte] = c.garage_state;
    preview->parts[3] = c.slot3_part;
    meshes.clear();
    Draw(kMain);
    EXPECT_EQ(MeshIndices(), c.nodes) << c.slot1_part << " " << int{c.garage_state};
  }
}

TEST_F(MachineDrawing, TheGateSwitchHoldsBackSlotsWhoseGateIsClosedAndEmptySlotsDrawNothing) {
  Chain(1);
  Range(0, 0, 0, 0, 3);
  Range(1, 0, 0, 0, 1);
  player->class_buffers_filled[3][0] = 1;
  player->class_buffers_filled[1][0] = 1;
  preview->parts[3] = 2;
  GarageNoticeByte = 1;
  // With the notice byte set, a zero flag holds slot 3 back although its part and model are there.
  // Slot 1, covering the same node, is still drawn.
  SlotFilledFlags[3] = 0;
  Draw(kMain);
  EXPECT_THAT(meshes, ElementsAre(std::tuple(0x101000u, 0u, 0, 0u, 1)));
  SlotFilledFlags[3] = 1;
  // The gate is open now, and the empty part is what keeps slot 3 out.
  preview->parts[3] = kEmptySlot;
  meshes.clear();
  Draw(kMain);
  EXPECT_EQ(meshes.size(), 1u);
  player->class_buffers_filled[1][0] = 0;  // a slot whose model is not there
  meshes.clear();
  Draw(kMain);
  EXPECT_THAT(meshes, IsEmpty());
}

TEST_F(MachineDrawing, ARowLiesInTheGroupWhoseRunningSumFirstPassesIt) {
  // The first three groups have 3, 2 and 4 rows, so the sums run 3, 5, 9. Row 3 is first passed by
  // 5 and lies in group 1; row 5 is first passed by 9 and so is not in group 1. Row -1 is below
  // the first sum and counts as group 0, and a negative group matches nothing.
  struct Case {
    i64 row;
    i32 group, expected;
  } const cases[] = {{3, 1, 1}, {5, 1, 0}, {2, 0, 1},  {-1, 0, 1}, {4, 0, 0},
                     {8, 2, 1}, {9, 2, 0}, {0, -1, 0}, {0, -5, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(CumulativeIndexMatches(c.row, c.group), c.expected) << c.row << " " << c.group;
  }
}

// ---- The draw routine.

class PreviewDraw : public PreviewDrawing {
 protected:
  PreviewDraw() {
    // The walk must be given the root, 16 bytes into the model, with the node counter already at
    // zero.
    Stub(GaragePreviewDrawMachine, [this](Ptr<MenuModelNode> node, Ptr<Matrix4>, i32 slot) {
      EXPECT_EQ(preview->node_counter, 0u);
      EXPECT_EQ(node.address, machine.address + 16);
      EXPECT_EQ(slot, pass);
    });
    Stub(GaragePreviewDrawPart, [this](Ptr<u8> model, Ptr<MenuModelNode> node, Ptr<Matrix4> m,
                                       i32 part_slot, i32 piece, i32 highlight, i32 slot) {
      EXPECT_EQ(preview->node_counter, 0u);
      EXPECT_EQ(node.address, model.address + 16);
      EXPECT_EQ(slot, pass);
      // The matrix address is turned into an index into the preview's nodes, at 64 bytes a matrix.
      parts.emplace_back(part_slot, piece, highlight,
                         (m.address - Ptr<Matrix4>(preview->nodes).address) / 64);
      // Leaves the counter dirty on purpose: the next part's check for zero fails unless the draw
      // routine resets it before each walk.
      preview->node_counter = 7;
    });
    Stub(EmitGsRegisterPacket, [this](u32 reg, u64 value, u32 tag, u64 link) {
      EXPECT_EQ(tag, 1u);
      EXPECT_EQ(link, 0u);
      registers.emplace_back(reg, value);
    });
    // The source is recorded as an offset into the preview record. The tables are 16 entries wide,
    // and their spacing fits 4 bytes an entry: 16 rows take 0x400 bytes and 4 rows 0x100.
    Stub(QueueImageTransfer,
         [this](Ptr<void> pixels, i32 block, i32 width, i32 format, i32 x, i32 y, i32 w, i32 h) {
           EXPECT_EQ(width, 1);
           EXPECT_EQ(format, 0);
           EXPECT_EQ(x, 0);
           EXPECT_EQ(y, 0);
           EXPECT_EQ(w, 16);
           transfers.emplace_back(static_cast<i32>(pixels.address - preview.address), block, h);
         });
    // Each palette slot gets its own block, 0x10, 0x110 and so on up to 0x710, so a transfer shows
    // which slot it was meant for.
    for (i32 i = 0; i < 8; ++i) MenuPaletteSlots[i] = static_cast<u16>(0x100 * i + 0x10);
    for (i32 k = 0; k < 6; ++k) player->block_rows[k]->buffer = Ptr<u8>(0x300000 + 0x10000 * k);
    // With every slot empty no separate part is drawn until a test fits one.
    for (i32 s = 0; s < kPartSlots; ++s) preview->parts[s] = kEmptySlot;
  }
  void Draw(i32 slot) {
    // The stubs compare the slot they receive with this, so it must be set before the call.
    pass = slot;
    GaragePreviewDraw(slot);
  }

  i32 pass = 0;
  std::vector<std::tuple<i32, i32, i32, u32>> parts;
  std::vector<std::pair<u32, u64>> registers;
  std::vector<std::tuple<i32, i32, i32>> transfers;  // table offset, block, height
};

TEST_F(PreviewDraw, ItDrawsNothingWhileHiddenOrLoading) {
  GarageInfoPanelState = 1;
  Draw(kMain);
  // The panel state changes before the second draw, leaving the loading count to hold the drawing
  // back.
  GarageInfoPanelState = 2;
  preview->loading_count = 3;
  Draw(kMain);
  EXPECT_THAT(StubCallNames(), IsEmpty());
}

TEST_F(PreviewDraw, TheScissorNarrowsFromTheNineteenthFrame) {
  const auto pair = [](u32 r, u64 v) { return std::pair<u32, u64>(r, v); };
  // The last value shows that the count is compared as unsigned: read as -1 it would fall below 19
  // and leave the scissor wide.
  for (const u32 frames : {18u, 19u, 0xFFFFFFFFu}) {
    preview->frame_count = frames;
    registers.clear();
    Draw(kMain);
    if (frames == 18) {
      EXPECT_THAT(registers, ElementsAre(pair(0x47, 0x7100F)));
    } else {
      // The narrowed scissor runs from 0x130 to 0x27F, columns 304 to 639, at full height. The
      // full screen is put back at the end.
      EXPECT_THAT(registers, ElementsAre(pair(0x47, 0x7100F), pair(0x40, 0x00DF0000027F0130),
                                         pair(0x40, 0x00DF0000027F0000)));
    }
  }
}

TEST_F(PreviewDraw, TheMainPassSendsTheStoredTablesButTheChangedSlots) {
  GarageCursorSlot = 2;
  Draw(kMain);
  // The stored tables come in pairs 0x500 bytes apart. With the cursor on slot 2 the third pair,
  // at 0xA00 and 0xE00 for blocks 0x410 and 0x510, is left out.
  EXPECT_THAT(transfers, ElementsAre(std::tuple(0x0, 0x10, 16), std::tuple(0x400, 0x110, 4),
                                     std::tuple(0x500, 0x210, 16), std::tuple(0x900, 0x310, 4),
                                     std::tuple(0xF00, 0x610, 16), std::tuple(0x1300, 0x710, 4)));
  transfers.clear();
  // Slot 4 has no stored pair, so all four pairs go: 8 transfers.
  GarageCursorSlot = 4;
  MenuTextureBankSelect = -1;  // the second bank: every table 0x40 blocks on
  Draw(kMain);
  ASSERT_EQ(transfers.size(), 8u);
  EXPECT_EQ(transfers[7], std::tuple(0x1300, 0x750, 4));
}

TEST_F(PreviewDraw, TheSecondPassPutsTheWorkingTableInPlaceAndTheStoredOnesBack) {
  // The working pair at 0x1400 and 0x1800 goes to the blocks of the cursor's slot and of the held
  // slot, then the stored pairs return to the same blocks. When both are slot 1 it is sent once,
  // and slot 5 has no pair to replace.
  struct Case {
    i32 cur;
    i8 held;
    std::vector<std::tuple<i32, i32, i32>> transfers;
  } const cases[] = {
      {1, 1, {{0x1400, 0x210, 16}, {0x1800, 0x310, 4}, {0x500, 0x210, 16}, {0x900, 0x310, 4}}},
      {1,
       3,
       {{0x1400, 0x210, 16},
        {0x1800, 0x310, 4},
        {0x1400, 0x610, 16},
        {0x1800, 0x710, 4},
        {0x500, 0x210, 16},
        {0x900, 0x310, 4},
        {0xF00, 0x610, 16},
        {0x1300, 0x710, 4}}},
      {5, 5, {}},
  };
  for (const Case& c : cases) {
    GarageCursorSlot = c.cur;
    preview->held_slot = c.held;
    transfers.clear();
    Draw(kSecond);
    EXPECT_EQ(transfers, c.transfers) << c.cur << " " << int{c.held};
  }
  // Without a second slot every pass is a main pass.
  preview->second_slot = -1;
  // As a main pass this sends the eight stored tables less slot 1's pair, which makes 6.
  GarageCursorSlot = 1;
  transfers.clear();
  Draw(kSecond);
  EXPECT_EQ(transfers.size(), 6u);
}

TEST_F(PreviewDraw, TheSeparatePartsFollowTheMachineInTheirOrderWithTheirHighlights) {
  for (i32 s = 0; s < 14; ++s) preview->parts[s] = 1;
  // With 3 in the byte after slot 2's type, both pieces of slot 9 are drawn.
  GaragePartRecords[PartRecordOffset(2) + kTypeByte + 1] = 0x3;
  GarageRefreshedSlot = 12;
  Draw(kMain);
  // The last number is the part's matrix block: the machine has the first 50, then come six blocks
  // of 20 from 50 to 150. The drawing order differs from the block order, with slots 12 and 13
  // ahead of 10 and 11.
  EXPECT_THAT(parts, ElementsAre(std::tuple(9, 0, 0, 50u), std::tuple(9, 1, 0, 70u),
                                 std::tuple(12, 0, 1, 130u), std::tuple(13, 0, 0, 150u),
                                 std::tuple(10, 0, 0, 90u), std::tuple(11, 0, 0, 110u)));
  parts.clear();
  GaragePairFlag = 0xFF;
  // Without slot 2's part the parts of slots 9, 12 and 13 are gone, though their own slots are
  // still filled. Slots 10 and 11 stay and are now highlighted.
  preview->parts[2] = kEmptySlot;
  Draw(kMain);
  EXPECT_THAT(parts, ElementsAre(std::tuple(10, 0, 1, 90u), std::tuple(11, 0, 1, 110u)));
}

// Each separate part has a block of 20 matrices: a tree of more nodes is not drawn.
TEST_F(PreviewDraw, ASeparatePartThatOutgrowsItsTwentyMatricesIsNotDrawn) {
  for (i32 s = 0; s < 14; ++s) preview->parts[s] = 1;
  GaragePartRecords[PartRecordOffset(2) + kTypeByte + 1] = 0x3;
  // The first model gets one node too many and the other exactly fills its block, so the limit is
  // tried from both sides.
  for (const auto [model, count] : {std::pair(0x300000u, 21), std::pair(0x350000u, 20)}) {
    for (i32 n = 0; n < count; ++n) {
      Ptr<u8>(model).As<MenuModelNode>(0x10 + 0x40 * n)->first_child =
          n + 1 < count ? 0x50 + 0x40 * n : 0;
    }
  }
  Draw(kMain);
  // Only the first piece of slot 9 is missing. The second piece and the other parts keep their own
  // blocks, so one refused tree does not shift the rest.
  EXPECT_THAT(parts, ElementsAre(std::tuple(9, 1, 0, 70u), std::tuple(12, 0, 0, 130u),
                                 std::tuple(13, 0, 0, 150u), std::tuple(10, 0, 0, 90u),
                                 std::tuple(11, 0, 0, 110u)));
}

TEST_F(PreviewDraw, Slot12sPartIsLeftOutForSomePartsOfSlot3) {
  // Slot 12's part is drawn only with a part in slot 2, so this must be set for the cases to tell
  // anything.
  preview->parts[2] = 1;
  // Slot 3's part 0x1A leaves out both parts tried in slot 12, while 0x19 leaves out 0x16 but not
  // 0x10. With 0x18 the shape in slot 2's record decides: 0 draws the part and 1 does not.
  struct Case {
    i32 slot12, slot3;
    u8 shape;
    bool drawn;
  } const cases[] = {{0x16, 0x19, 0, false}, {0x16, 0x1A, 0, false}, {0x10, 0x19, 0, true},
                     {0x10, 0x1A, 0, false}, {0x16, 0x18, 0, true},  {0x16, 0x18, 1, false}};
  for (const Case& c : cases) {
    preview->parts[12] = c.slot12;
    preview->parts[3] = c.slot3;
    GaragePartRecords[PartRecordOffset(2) + kTypeByte] = c.shape;
    parts.clear();
    Draw(kMain);
    EXPECT_EQ(parts.size(), c.drawn ? 1u : 0u) << c.slot12 << " " << c.slot3;
  }
}

TEST_F(PreviewDraw, TheChosenSlotsOwnMeshIsDrawnInBothPasses) {
  GarageCursorSlot = 9;
  GarageRefreshedSlot = 7;
  preview->parts[7] = 3;
  // The machine walk is stubbed here, so this mesh comes from the draw routine itself. It uses
  // slot 7's second piece at 0x187000, unblended in either pass.
  for (const i32 slot : {kMain, kSecond}) {
    ForgetStubCalls(), meshes.clear();
    Draw(slot);
    EXPECT_THAT(meshes, ElementsAre(std::tuple(0x187000u, 0u, 0, 0u, 7))) << slot;
    EXPECT_EQ(colours.back(), Ptr<Vec4>(preview->chosen_mesh_colour).address);
  }
  // An empty slot 7 has no mesh of its own to draw, and neither has slot 4 below, even with a part
  // fitted.
  preview->parts[7] = kEmptySlot;
  meshes.clear();
  Draw(kMain);
  GarageRefreshedSlot = 4;
  preview->parts[4] = 3;
  Draw(kMain);
  EXPECT_THAT(meshes, IsEmpty());
}

}  // namespace
}  // namespace lifted
