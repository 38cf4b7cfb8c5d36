// The drawing of the garage's 3D preview: the colour tables, the machine with the meshes of its
// fitted parts, the separate parts and the chosen slot's own mesh, into the menu's chains. It is
// drawn twice a frame: from its own slot, and from a second slot whose pass shows what the
// list's cursor is on.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/preview_steps.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_models/tree_fit.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using garage::GarageStateByte;
using garage::PartBits;
using garage::Player;
using garage::Preview;
using garage::ShapeByte;

constexpr u32 kTest1 = 0x47, kScissor1 = 0x40;
constexpr u64 kPreviewTest = 0x7100F;  // alpha NOTEQUAL 0 into the frame only, depth GREATER
constexpr u64 kNarrowScissor = 0x00DF0000027F0130, kWideScissor = 0x00DF0000027F0000;
constexpr u32 kScissorAfterFrames = 19;
constexpr u32 kCnt = 1;
constexpr i32 kNoLink = 0;
constexpr i32 kStoredTables = 4;
constexpr i32 kClutBankOffset = 0x40;
constexpr i32 kPaletteEntries = 0x400;
constexpr i32 kHiddenRequest = 1;

i32 Shown(i32 slot) { return Preview()->parts[slot]; }
bool ChosenMeshSlot(i32 slot) { return slot >= 5 && slot <= 8; }

// The 256- and 64-entry tables of `table`, to the places of colour set `row`.
void UploadShadeTable(Ptr<u8> table, i32 row) {
  const i32 bank = MenuTextureBankSelect != 0 ? kClutBankOffset : 0;
  const i32 large = static_cast<i16>(MenuPaletteSlots[2 * row].Load());
  QueueImageTransfer(table, large + bank, 1, 0, 0, 0, 16, 16);
  const i32 small = static_cast<i16>(MenuPaletteSlots[2 * row + 1].Load());
  QueueImageTransfer(table + kPaletteEntries, small + bank, 1, 0, 0, 0, 16, 4);
}

// In the second pass the working table stands in for the tables of the slot being changed and
// of the slot the record holds; after the machine the stored tables go back.
void SwapShadeTables(bool working) {
  const i32 cur = GarageCursorSlot;
  const auto table = [&](i32 row) {
    return working ? Ptr<u8>(Preview()->shade_tables[4]) : Ptr<u8>(Preview()->shade_tables[row]);
  };
  if (cur < kStoredTables) UploadShadeTable(table(cur), cur);
  const i32 held = Preview()->held_slot;
  if (held != cur && held < kStoredTables) UploadShadeTable(table(held), held);
}

// The matrices of a node: its screen matrix to VU1's 0 to 3 and its lighting rows to 4 to 6.
void UploadNodeMatrices(Ptr<Matrix4> node, Ptr<Matrix4> screen, Ptr<Matrix4> lighting) {
  MatrixMultiply(lighting, Preview()->lighting_matrix, node);
  MatrixMultiply(screen, MenuViewProjectionMatrix, node);
  Vu1UploadAt0(screen, kCnt, kNoLink);
  Vu1UploadAt4(lighting, kCnt, kNoLink);
}

// What slot-4 entries need of the node, by slot 1's part.
bool Slot4NodeMatches(u32 n) {
  const i32 v = PartSlotTables[1][1];
  if (v == 0 || v == 3 || v == 4) return n == 8 || n == 9;
  if (v == 1 || v == 2 || v == 5) return n == 10 || n == 11;
  return false;
}

// Whether a class's range may give node n its mesh, before the cursor and the pass decide.
bool RangeApplies(Ptr<MachineNodeRange> range, u32 n) {
  const i8 first = range->first;
  if (first < 0) return false;
  const i32 s = range->slot;
  if (static_cast<i8>(Player()->class_buffers_filled[s][0].Load()) == 0) return false;
  if (static_cast<i8>(GarageNoticeByte.Load()) != 0 && (s == 0 || s == 2 || s == 3 || s == 4) &&
      SlotFilledFlags[s] == 0) {
    return false;
  }
  if (s == 0 || s == 2 || s == 3) {
    if (Shown(s) == kEmptySlot) return false;
  } else if (s == 4) {
    if (Shown(4) == kEmptySlot) return false;
    const u8 state = GarageStateByte();
    if ((state == 3 || state == 4) && Shown(3) != kEmptySlot) return false;
    if (!Slot4NodeMatches(n)) return false;
  }
  const i32 node = static_cast<i32>(n);
  return range->first <= node && node <= range->last;
}

}  // namespace

void GaragePreviewDraw::Body(i32 slot) {
  if (GarageInfoPanelState == kHiddenRequest) return;
  if (Preview()->loading_count != 0) return;
  const Local<Matrix4> root;
  const Local<Matrix4> lighting;
  const Local<Matrix4> screen;
  EmitGsRegisterPacket(kTest1, kPreviewTest, kCnt, kNoLink);
  Vu1UploadAt8(Preview()->constants, kCnt, kNoLink);
  Vu0MatrixIdentity(root);
  Vu0MatrixRotateZyx(root, root, Player()->preview_angles);
  Vu0MatrixTranslate(root, root, Player()->preview_offset);
  if (Preview()->frame_count >= kScissorAfterFrames) {
    EmitGsRegisterPacket(kScissor1, kNarrowScissor, kCnt, kNoLink);
  }
  const bool second = slot == Preview()->second_slot;
  if (second) {
    SwapShadeTables(true);
  } else {
    for (i32 i = 0; i < kStoredTables; ++i) {
      LoopHead();
      if (i == GarageCursorSlot) continue;
      UploadShadeTable(Preview()->shade_tables[i], i);
    }
  }

  Preview()->node_counter = 0;
  GaragePreviewDrawMachine((Ptr<u8>(Player()->unkA378) + 16).As<MenuModelNode>(), root, slot);

  struct SeparatePart {
    i32 model, part_slot, piece;
  };
  const auto draw = [&](SeparatePart part, bool highlight) {
    Preview()->node_counter = 0;
    const Ptr<u8> model = Player()->block_rows[part.model]->buffer;
    // A tree that does not fit its block of matrices was not walked, and is not drawn.
    if (!TreeFits(model, GaragePreviewRecord::kSeparateNodes)) return;
    GaragePreviewDrawPart(model, (model + 16).As<MenuModelNode>(),
                          Preview()->nodes + SeparateEntry(part.model), part.part_slot, part.piece,
                          highlight ? 1 : 0, slot);
  };
  if (Shown(2) != kEmptySlot && Shown(9) != kEmptySlot && (PartBits() & 1) != 0) {
    draw({0, 9, 0}, GarageRefreshedSlot == 9);
    draw({1, 9, 1}, GarageRefreshedSlot == 9);
  }
  if (Shown(2) != kEmptySlot && Shown(12) != kEmptySlot && ShapeByte() == 0 &&
      !(Shown(12) == 0x16 && (Shown(3) == 0x19 || Shown(3) == 0x1A)) &&
      !(Shown(12) == 0x10 && Shown(3) == 0x1A)) {
    draw({4, 12, 0}, GarageRefreshedSlot == 12);
  }
  if (Shown(2) != kEmptySlot && Shown(13) != kEmptySlot && (PartBits() & 2) != 0) {
    draw({5, 13, 0}, GarageRefreshedSlot == 13);
  }
  if (Shown(10) != kEmptySlot) {
    draw({2, 10, 0}, static_cast<i8>(GaragePairFlag.Load()) != 0 || GarageRefreshedSlot == 10);
  }
  if (Shown(11) != kEmptySlot) {
    draw({3, 11, 0}, static_cast<i8>(GaragePairFlag.Load()) != 0 || GarageRefreshedSlot == 11);
  }

  if (ChosenMeshSlot(GarageRefreshedSlot) && Shown(GarageRefreshedSlot) != kEmptySlot) {
    const Ptr<Matrix4> mesh = Preview()->nodes + GaragePreviewRecord::kSelectedMeshEntry;
    MatrixMultiply(lighting, Preview()->lighting_matrix, mesh);
    MatrixMultiply(screen, MenuViewProjectionMatrix,
                   Preview()->nodes + GaragePreviewRecord::kSelectedMeshEntry);
    Vu1UploadAt0(screen, kCnt, kNoLink);
    Vu1UploadAt4(lighting, kCnt, kNoLink);
    Vu1UploadAt7(Preview()->chosen_mesh_colour, kCnt, kNoLink);
    EmitDmaCallTag();
    const i32 chosen = GarageRefreshedSlot;
    DrawMenuModelMesh(Player()->class_buffers[chosen][1].Load().As<MenuModel>(), 0, 0, 0, nullptr,
                      chosen);
    EmitDmaRetTag();
  }

  if (second) SwapShadeTables(false);
  if (Preview()->frame_count >= kScissorAfterFrames) {
    EmitGsRegisterPacket(kScissor1, kWideScissor, kCnt, kNoLink);
  }
}

// A piece that is not there draws nothing. Otherwise each node with a mesh sends its matrices,
// and draws in the pass that its highlight belongs to; in the other pass the walk stops at the
// first such node, leaving its later siblings unvisited.
void GaragePreviewDrawPart::Body(Ptr<u8> model, Ptr<MenuModelNode> node, Ptr<Matrix4> matrices,
                                 i32 part_slot, i32 piece, i32 highlight, i32 slot) {
  if (static_cast<i8>(Player()->class_buffers_filled[part_slot][piece].Load()) == 0) return;
  if (node->posed != kUnposedNode) {
    const Local<Matrix4> screen;
    const Local<Matrix4> lighting;
    MatrixMultiply(lighting, Preview()->lighting_matrix,
                   matrices + static_cast<i32>(Preview()->node_counter.Load()));
    MatrixMultiply(screen, MenuViewProjectionMatrix,
                   matrices + static_cast<i32>(Preview()->node_counter.Load()));
    Vu1UploadAt0(screen, kCnt, kNoLink);
    Vu1UploadAt4(lighting, kCnt, kNoLink);
    if (highlight != 0) {
      if (Preview()->second_slot != slot) return;
      Vu1UploadAt7(Preview()->highlight_colour, kCnt, kNoLink);
    } else {
      if (Preview()->slot != slot) return;
      Vu1UploadAt7(Preview()->plain_part_colour, kCnt, kNoLink);
    }
    EmitDmaCallTag();
    DrawMenuModelMesh(Player()->class_buffers[part_slot][piece].Load().As<MenuModel>(),
                      Preview()->node_counter, highlight, 0, nullptr, part_slot);
    EmitDmaRetTag();
  }
  Preview()->node_counter = Preview()->node_counter + 1;
  if (const i32 child = node->first_child) {
    Self(model, (model + child).As<MenuModelNode>(), matrices, part_slot, piece, highlight, slot);
  }
  if (const i32 sibling = node->next_sibling) {
    Self(model, (model + sibling).As<MenuModelNode>(), matrices, part_slot, piece, highlight, slot);
  }
}

// Each node takes its meshes from the fitted parts' models by the ranges of the machine's class;
// a range whose slot holds the list's cursor is drawn in the second pass, highlighted.
void GaragePreviewDrawMachine::Body(Ptr<MenuModelNode> node, Ptr<Matrix4> parent, i32 slot) {
  // The walk stops at the machine's 50 entries, as the pose does.
  if (Preview()->node_counter >= static_cast<u32>(GaragePreviewRecord::kMachineNodes)) return;
  const Local<Ptr<Matrix4>> kept_parent;  // the sibling's parent, kept in the frame
  *kept_parent = parent;
  if (node->posed != kUnposedNode) {
    const Local<Matrix4> screen;
    const Local<Matrix4> lighting;
    UploadNodeMatrices(Preview()->nodes + static_cast<i32>(Preview()->node_counter.Load()), screen,
                       lighting);
    const Ptr<MachineNodeRange> ranges =
        GarageMachineNodeRanges[Player()->row_class.Load()]->ranges;
    for (i32 e = 0; e < 10; ++e) {
      LoopHead();
      const Ptr<MachineNodeRange> range = ranges + e;
      const u32 n = Preview()->node_counter;
      if (!RangeApplies(range, n)) continue;
      const i32 s = range->slot;
      i32 match = CumulativeIndexMatches(Preview()->list_cursor, s);
      const i32 chosen = GarageRefreshedSlot;
      if (s == 1 && ChosenMeshSlot(chosen)) {
        if (Preview()->slot == slot) continue;
        Vu1UploadAt7(Preview()->body_colour, kCnt, kNoLink);
        match = 1;
      } else if (s == 5 && ChosenMeshSlot(chosen)) {
        if (Preview()->second_slot == slot) continue;
        Vu1UploadAt7(Preview()->chosen_mesh_colour, kCnt, kNoLink);
        continue;
      } else if (match != 0) {
        if (Preview()->second_slot != slot) continue;
        Vu1UploadAt7(Preview()->highlight_colour, kCnt, kNoLink);
      } else {
        if (Preview()->slot != slot) continue;
        Vu1UploadAt7(Preview()->plain_colour, kCnt, kNoLink);
      }
      EmitDmaCallTag();
      const u32 mesh = Preview()->node_counter + static_cast<u32>(range->mesh_offset.Load());
      if (range->slot == 2 && match == 0) {
        DrawMenuModelMesh(Player()->class_buffers[2][0].Load().As<MenuModel>(), mesh, 1, 0,
                          &Preview()->slot2_alpha, 2);
      } else {
        const i32 from = range->slot;
        DrawMenuModelMesh(Player()->class_buffers[from][0].Load().As<MenuModel>(), mesh, match, 0,
                          nullptr, from);
      }
      EmitDmaRetTag();
    }
  }
  const u32 n = Preview()->node_counter;
  Preview()->node_counter = n + 1;
  if (const i32 child = node->first_child) {
    Self((Ptr<u8>(Player()->unkA378) + child).As<MenuModelNode>(),
         Preview()->nodes + static_cast<i32>(n), slot);
  }
  if (const i32 sibling = node->next_sibling) {
    Self((Ptr<u8>(Player()->unkA378) + sibling).As<MenuModelNode>(), *kept_parent, slot);
  }
}

// Whether list row `index` lies in group `group`, the groups running through the rows in order.
i32 CumulativeIndexMatches::Body(i64 index, i32 group) {
  const i32 count = group + 1;
  if (count <= 0) return 0;
  i32 sum = 0;
  const Ptr<i32> sizes = &CategoryEntryCounts[0];
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    sum += sizes[i];
    if (index < sum) return i == group ? 1 : 0;
  }
  return 0;
}

}  // namespace lifted
