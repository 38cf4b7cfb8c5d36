// The model views' draw routines and their node tree walks. Each visible node sends its screen and
// light matrices to VU1 on the menu's main chain; each of its meshes then its colour and a call of
// a sub-chain segment that holds the mesh's batches and returns.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/machine_models/model_views.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr u32 kTest1 = 0x47;
// Alpha test on (not equal to 0, failing pixels keep only the frame), depth test greater.
constexpr u64 kModelTest = 0x7100F;
constexpr u32 kCntTag = 1;
constexpr i32 kBlended = 1;
// The kinds of the attachment table: 0 to 3 need their entry word, 4 is the weapon-like kind whose
// entry word 4 chooses the nodes it may be drawn at.
constexpr i32 kLastWordKind = 3, kSelectedKind = 4;
constexpr i32 kModeWord = 3, kSelectorWord = 1;
constexpr u8 kModeNeedingEmptyWord3A = 3, kModeNeedingEmptyWord3B = 4;

Ptr<ModelViewWork> ModelView() { return ModelViewWorkPointer.Load().As<ModelViewWork>(); }

// The node's matrices to VU1: the view projection's and the light's, each after the node's own.
void UploadNodeMatrices(Ptr<ModelViewMatrices> work, Ptr<Matrix4> node_matrix) {
  const Local<Matrix4> screen;
  const Local<Matrix4> light;
  MatrixMultiply(light, work->light_matrix, node_matrix);
  MatrixMultiply(screen, MenuViewProjectionMatrix, node_matrix);
  Vu1UploadAt0(screen, kCntTag, 0);
  Vu1UploadAt4(light, kCntTag, 0);
}

// One mesh: the colour, a call of the sub-chain and the mesh's batches there, closed by a return.
void DrawMesh(Ptr<ModelViewMatrices> work, Ptr<MenuModel> model, u32 mesh, Ptr<u64> alpha,
              i32 kind) {
  Vu1UploadAt7(work->colour, kCntTag, 0);
  EmitDmaCallTag();
  DrawMenuModelMesh(model, mesh, kBlended, 0, alpha, kind);
  EmitDmaRetTag();
}

// A selected-kind unit is drawn at nodes 8 and 9 for selectors 0, 3 and 4, at nodes 10 and 11
// for 1, 2 and 5, and never for another.
bool SelectorAllowsNode(i32 selector, i32 node) {
  switch (selector) {
    case 0:
    case 3:
    case 4: return node == 8 || node == 9;
    case 1:
    case 2:
    case 5: return node == 10 || node == 11;
    default: return false;
  }
}

// Families A and B and family C differ in where the record, entry and counter are, how a kind is
// gated and which entry words it needs; the walk is the same.
struct BodyFamily {
  Ptr<PlayerDataRecord> record;
  Ptr<i32> entry;
  Ptr<ModelViewMatrices> work;
  Ptr<i32> counter;
  Ptr<u64> alpha;
  bool gate_by_mesh;         // Family C: a kind is drawn where its mesh model is set.
  bool kind1_needs_word;     // Families A and B test entry word 1 for kind 1; family C does not.
  Ptr<i32> mode_word_entry;  // The entry whose word 3 the selected kind's mode test reads.
};

bool KindGated(const BodyFamily& family, i32 kind) {
  if (family.gate_by_mesh) return family.record->class_buffers[kind][0].Load().address != 0;
  return family.record->class_buffers_filled[kind][0] != 0;
}

bool KindOccupied(const BodyFamily& family, i32 kind) {
  if (kind < 0 || kind > kSelectedKind) return true;
  if (kind <= kLastWordKind) {
    if (kind == 1 && !family.kind1_needs_word) return true;
    return family.entry[kind] != kEmptyEntryWord;
  }
  if (family.entry[kSelectedKind] == kEmptyEntryWord) return false;
  const u8 mode = family.record->fitted_slot3_type;
  if ((mode == kModeNeedingEmptyWord3A || mode == kModeNeedingEmptyWord3B) &&
      family.mode_word_entry[kModeWord] != kEmptyEntryWord) {
    return false;
  }
  return SelectorAllowsNode(family.entry[kSelectorWord], *family.counter);
}

// A body node: its matrices and the units the attachment table hangs on it, then
// the count one up whether or not it was drawn.
void DrawBodyNode(const BodyFamily& family, Ptr<MenuModelNode> node) {
  if (node->posed != kUnposedNode) {
    const i32 n = *family.counter;
    UploadNodeMatrices(family.work, family.work->node_matrices + n);
    const Ptr<ModelAttachmentRow> row =
        GarageMachineNodeRanges.As<ModelAttachmentRow>() + family.record->row_class;
    for (i32 e = 0; e < kAttachmentsPerClass; ++e) {
      const Ptr<ModelAttachment> attachment = row->entries[e];
      const i8 first = attachment->first, last = attachment->last;
      const i8 offset = attachment->part_offset, kind = attachment->kind;
      if (first < 0) continue;
      if (!KindGated(family, kind)) continue;
      if (!KindOccupied(family, kind)) continue;
      const i32 at = *family.counter;
      if (at < first || at > last) continue;
      DrawMesh(family.work, family.record->class_buffers[kind][0].Load().As<MenuModel>(),
               static_cast<u32>(at + offset), family.alpha, kind);
    }
  }
  *family.counter = *family.counter + 1;
}

// Draws part node after node: one mesh each, part record = the node's count.
void DrawPartNode(Ptr<ModelViewMatrices> work, Ptr<MenuModelNode> node, Ptr<Matrix4> matrices,
                  Ptr<MenuModel> mesh_model, Ptr<i32> counter, Ptr<u64> alpha, i32 part) {
  if (node->posed != kUnposedNode) {
    UploadNodeMatrices(work, matrices + *counter);
    DrawMesh(work, mesh_model, static_cast<u32>(*counter), alpha, part);
  }
  *counter = *counter + 1;
}

// Family C's order of the parts: the ones that need the carrier word first.
constexpr i32 kModelViewPartOrder[kAttachedParts] = {kSidePartA, kSidePartB, kFifthPart,
                                                     kBackPart,  kThirdPart, kFourthPart};

void DrawPartsOfScreenModel(Ptr<PlayerDataRecord> record, Ptr<i32> entry,
                            Ptr<ScreenModelWork> work) {
  for (i32 part = 0; part < kAttachedParts; ++part) {
    if (!CarriesPart(record, entry, part) || !PartFitsBlock(record, part)) continue;
    const Ptr<u8> model = PartModel(record, part);
    ScreenModelPartNodeIndex = 0;
    DrawScreenModelPartTree(model, (model + kModelFirstNode).As<MenuModelNode>(),
                            work->part_matrices[part], kAttachedPartList[part].number,
                            kAttachedPartList[part].side, record, work);
  }
}

// The draw packet's start, common to the three families: the depth and alpha test, and the light
// colours to VU1.
void BeginModelPacket(Ptr<ModelViewMatrices> work, Ptr<Matrix4> placement) {
  EmitGsRegisterPacket(kTest1, kModelTest, kCntTag, 0);
  Vu1UploadAt8(work->light_colour_matrix, kCntTag, 0);
  Vu0MatrixIdentity(placement);
}

}  // namespace

// Nothing at all while hidden. The body walk only hands the matrix on.
void DrawScreenModel::Body(i32 slot) {
  const Ptr<ScreenModelWork> work = ScreenModelWorkPointer;
  if (work->hidden != 0) return;
  const Local<Matrix4> placement;
  BeginModelPacket(work, placement);
  const Ptr<PlayerDataRecord> record = SharedScreenRecordPointer;
  const Ptr<i32> entry = CurrentClassFileRow;
  work->node_index = 0;
  DrawScreenModelBodyTree((ModelData(record) + kModelFirstNode).As<MenuModelNode>(), placement,
                          slot, record, entry, work);
  DrawPartsOfScreenModel(record, entry, work);
}

// The second machine record's model takes its textures from the second bank.
void DrawScreenModelB::Body(i32 slot) {
  const Ptr<ScreenModelWork> work = ScreenModelWorkPointerB;
  if (work->hidden != 0) return;
  const Local<Matrix4> placement;
  BeginModelPacket(work, placement);
  const Ptr<PlayerDataRecord> record = PlayerData[1];
  const Ptr<i32> entry = CurrentEntryOf(record);
  MenuTextureBankSelect = 1;
  work->node_index = 0;
  DrawScreenModelBodyTree((ModelData(record) + kModelFirstNode).As<MenuModelNode>(), placement,
                          slot, record, entry, work);
  DrawPartsOfScreenModel(record, entry, work);
  MenuTextureBankSelect = 0;
}

// Always drawn, its parts in an order of their own.
void DrawModelView::Body(i32 slot) {
  const Ptr<ModelViewWork> work = ModelView();
  const Local<Matrix4> placement;
  BeginModelPacket(work, placement);
  Vu0MatrixRotateZyx(placement, placement, SharedScreenRecordPointer.Load()->preview_angles);
  Vu0MatrixTranslate(placement, placement, SharedScreenRecordPointer.Load()->preview_offset);
  work->node_index = 0;
  DrawModelViewBodyTree(
      (ModelData(SharedScreenRecordPointer) + kModelFirstNode).As<MenuModelNode>(), placement,
      slot);
  for (const i32 part : kModelViewPartOrder) {
    const Ptr<PlayerDataRecord> record = SharedScreenRecordPointer;
    if (!CarriesPart(record, CurrentEntryOf(record), part) || !PartFitsBlock(record, part)) {
      continue;
    }
    const Ptr<u8> model = PartModel(record, part);
    work->node_index = 0;
    DrawModelViewPartTree(model, (model + kModelFirstNode).As<MenuModelNode>(),
                          work->part_matrices[part], kAttachedPartList[part].number,
                          kAttachedPartList[part].side);
  }
}

// Every call of this walk, the first and each for a child or sibling, goes through the dispatcher,
// so that a host override of it sees every node.
void DrawScreenModelBodyTree::Body(Ptr<MenuModelNode> node, Ptr<Matrix4> parent, i32 slot,
                                   Ptr<PlayerDataRecord> record, Ptr<i32> entry,
                                   Ptr<ScreenModelWork> work) {
  const BodyFamily family{.record = record,
                          .entry = entry,
                          .work = work,
                          .counter = &work->node_index,
                          .alpha = &work->alpha_blend,
                          .gate_by_mesh = false,
                          .kind1_needs_word = true,
                          .mode_word_entry = entry};
  if (*family.counter >= kModelBodyNodes) return;  // where the matrix walk stopped
  DrawBodyNode(family, node);
  const i32 index = *family.counter - 1;
  if (const i32 child = node->first_child) {
    Self((ModelData(record) + child).As<MenuModelNode>(), work->node_matrices + index, slot, record,
         entry, work);
  }
  if (const i32 sibling = node->next_sibling) {
    Self((ModelData(record) + sibling).As<MenuModelNode>(), parent, slot, record, entry, work);
  }
}

void DrawModelViewBodyTree::Body(Ptr<MenuModelNode> node, Ptr<Matrix4> parent, i32 slot) {
  const Ptr<PlayerDataRecord> record = SharedScreenRecordPointer;
  const Ptr<ModelViewWork> work = ModelView();
  const BodyFamily family{.record = record,
                          .entry = CurrentEntryOf(record),
                          .work = work,
                          .counter = &work->node_index,
                          .alpha = &work->alpha_blend,
                          .gate_by_mesh = true,
                          .kind1_needs_word = false,
                          .mode_word_entry = CurrentClassFileRow};
  if (*family.counter >= kModelBodyNodes) return;  // where the matrix walk stopped
  DrawBodyNode(family, node);
  const i32 index = *family.counter - 1;
  if (const i32 child = node->first_child) {
    Self((ModelData(SharedScreenRecordPointer) + child).As<MenuModelNode>(),
         ModelView()->node_matrices + index, slot);
  }
  if (const i32 sibling = node->next_sibling) {
    Self((ModelData(SharedScreenRecordPointer) + sibling).As<MenuModelNode>(), parent, slot);
  }
}

// A part whose draw flag is clear draws nothing, and its count stays.
void DrawScreenModelPartTree::Body(Ptr<u8> model, Ptr<MenuModelNode> node, Ptr<Matrix4> matrices,
                                   i32 part, i32 side, Ptr<PlayerDataRecord> record,
                                   Ptr<ScreenModelWork> work) {
  if (record->class_buffers_filled[part][side] == 0) return;
  DrawPartNode(work, node, matrices, record->class_buffers[part][side].Load().As<MenuModel>(),
               &ScreenModelPartNodeIndex, &work->alpha_blend, part);
  if (const i32 child = node->first_child) {
    Self(model, (model + child).As<MenuModelNode>(), matrices, part, side, record, work);
  }
  if (const i32 sibling = node->next_sibling) {
    Self(model, (model + sibling).As<MenuModelNode>(), matrices, part, side, record, work);
  }
}

// Family C's is gated by the part's mesh model, and counts in its work record.
void DrawModelViewPartTree::Body(Ptr<u8> model, Ptr<MenuModelNode> node, Ptr<Matrix4> matrices,
                                 i32 part, i32 side) {
  const Ptr<PlayerDataRecord> record = SharedScreenRecordPointer;
  const Ptr<MenuModel> mesh_model = record->class_buffers[part][side].Load().As<MenuModel>();
  if (!mesh_model) return;
  const Ptr<ModelViewWork> work = ModelView();
  DrawPartNode(work, node, matrices, mesh_model, &work->node_index, &work->alpha_blend, part);
  if (const i32 child = node->first_child) {
    Self(model, (model + child).As<MenuModelNode>(), matrices, part, side);
  }
  if (const i32 sibling = node->next_sibling) {
    Self(model, (model + sibling).As<MenuModelNode>(), matrices, part, side);
  }
}

}  // namespace lifted
