// The node matrices of the parts attached to a machine's body: each part is hung on a body node by
// a mount point of a mount source model, the third and fourth perhaps tilted about x, and its tree
// walked into its own block of the work record.
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_models/model_views.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/records/common_data.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"

namespace lifted {
namespace {

constexpr i32 kNoTilt = -1;
constexpr i32 kPlainRow = 0;

// Where each part hangs: the body node its mount is on, and the mount point's key.
struct Mount {
  i32 body_node;
  F32 key;
};
constexpr i32 kSidePartANode = 17, kSidePartBNode = 13, kUpperPartsNode = 3, kFifthPartNode = 20,
              kBackPartNode = 15;

// Entry words 24 to 27 of the fifth part hang it on the mount point of key 11, others on 10.
constexpr i32 kHighMountFirst = 24, kHighMountLast = 27;
// The kinds of a part's statistics row, and the entry words that tilt it.
constexpr i8 kAlwaysTilted = 2, kTiltedIfAllowed = 3;
constexpr u8 kNoTiltModes[] = {0, 1};
constexpr i32 kTiltingWordA = 38, kTiltingWordB = 39;
constexpr u32 kStatRowBytes = 128, kStatRowKind = 3;

// The record's mount source models: the third and fourth parts', and everyone else's.
Ptr<MenuModelData> UpperMountModel(Ptr<PlayerDataRecord> record) {
  return record->class_buffers[1][0].As<MenuModelData>();
}
Ptr<MenuModelData> MountModel(Ptr<PlayerDataRecord> record) {
  return record->class_buffers[2][0].As<MenuModelData>();
}

// Slot 0 of the part's block = the body node's matrix after the mount's.
Ptr<Matrix4> HangPart(Ptr<ModelViewMatrices> work, i32 part, Ptr<MenuModelData> source, Mount mount,
                      Ptr<PreviewPlacement> scratch) {
  BuildPreviewMatrix(scratch, source, mount.key);
  const Ptr<Matrix4> block = work->part_matrices[part];
  Vu0MatrixMultiply(block, work->node_matrices + mount.body_node, scratch->matrix);
  NodeMatrixIndex = 0;
  return block;
}

void WalkPart(Ptr<PlayerDataRecord> record, i32 part, Ptr<Matrix4> block, i32 tilt_row) {
  if (!PartFitsBlock(record, part)) return;
  const Ptr<u8> model = PartModel(record, part);
  BuildPreviewNodeMatrices(model, model + kModelFirstNode, block, block, 0, tilt_row);
}

// The tilt of the third or fourth part: by its statistics row's kind, or by the record's current
// entry word of the part (the record's own, whatever entry the gates were asked of).
void TiltUpperPart(Ptr<PlayerDataRecord> record, i32 part, Ptr<Matrix4> block,
                   Ptr<PartTiltTable> tilts) {
  const bool third = part == kThirdPart;
  const u32 row = third ? record->part3_stat_row : record->part4_stat_row;
  const i8 kind =
      (PartStatistics.Load().As<u8>() + (kStatRowBytes * row + kStatRowKind)).As<i8>()[0];
  const Ptr<F32> angles = third ? Ptr<F32>(tilts->part3) : Ptr<F32>(tilts->part4);
  Ptr<F32> angle = nullptr;
  if (kind == kAlwaysTilted) {
    angle = angles + 0;
  } else if (kind == kTiltedIfAllowed && (third ? record->unk8B60 : record->unk8C00) == 0 &&
             record->fitted_slot3_type != kNoTiltModes[0] &&
             record->fitted_slot3_type != kNoTiltModes[1]) {
    angle = angles + 1;
  } else {
    const i32 word = CurrentEntryOf(record)[kAttachedPartList[part].number];
    if (word == kTiltingWordA || word == kTiltingWordB) angle = angles + 2;
  }
  if (!angle) return;
  const Local<Matrix4> turn;
  Vu0MatrixRotateX(turn, IdentityMatrix, *angle);
  Vu0MatrixMultiply(block, block, turn);
}

F32 FifthPartKey(Ptr<i32> entry) {
  const i32 word = entry[kAttachedPartList[kFifthPart].number];
  return word >= kHighMountFirst && word <= kHighMountLast ? F32(11.0f) : F32(10.0f);
}

// The six parts in order, each only when the machine carries it. `side_part_row` gives the tilt row
// or entry word of the two side parts' walk; the twins differ in it, their scratch and their tilts.
void BuildPartMatrices(Ptr<PlayerDataRecord> record, Ptr<i32> entry, Ptr<ModelViewMatrices> work,
                       Ptr<PreviewPlacement> scratch, Ptr<PartTiltTable> tilts,
                       const auto& walk_side_part) {
  if (CarriesPart(record, entry, kSidePartA)) {
    walk_side_part(kSidePartA,
                   HangPart(work, kSidePartA, MountModel(record), {kSidePartANode, 6.0f}, scratch));
    walk_side_part(kSidePartB,
                   HangPart(work, kSidePartB, MountModel(record), {kSidePartBNode, 4.0f}, scratch));
  }
  for (const i32 part : {kThirdPart, kFourthPart}) {
    if (!CarriesPart(record, entry, part)) continue;
    const F32 key = part == kThirdPart ? F32(2.0f) : F32(0.0f);
    const Ptr<Matrix4> block =
        HangPart(work, part, UpperMountModel(record), {kUpperPartsNode, key}, scratch);
    TiltUpperPart(record, part, block, tilts);
    WalkPart(record, part, block, kNoTilt);
  }
  if (CarriesPart(record, entry, kFifthPart)) {
    const Ptr<Matrix4> block = HangPart(work, kFifthPart, MountModel(record),
                                        {kFifthPartNode, FifthPartKey(entry)}, scratch);
    WalkPart(record, kFifthPart, block, kNoTilt);
  }
  if (CarriesPart(record, entry, kBackPart)) {
    const Ptr<Matrix4> block =
        HangPart(work, kBackPart, MountModel(record), {kBackPartNode, 8.0f}, scratch);
    WalkPart(record, kBackPart, block, kNoTilt);
  }
}

}  // namespace

// Families A and B. The side parts take the entry word of the work record's second machine record,
// when it names one, for their root's tilt.
void BuildScreenModelPartMatrices::Body(Ptr<PlayerDataRecord> record, Ptr<i32> entry,
                                        Ptr<ScreenModelWork> work) {
  BuildPartMatrices(record, entry, work, ScreenModelMount, ScreenModelPartTilts,
                    [&](i32 part, Ptr<Matrix4> block) {
                      if (!PartFitsBlock(record, part)) return;
                      const i8 source = work->part_source;
                      if (source < 0) {
                        WalkPart(record, part, block, kPlainRow);
                        return;
                      }
                      const Ptr<PlayerDataRecord> second = PlayerData[source];
                      const i32 word = CurrentEntryOf(second)[kCarrierWord];
                      const Ptr<u8> model = PartModel(record, part);
                      BuildPreviewNodeMatricesWithEntryWord(model, model + kModelFirstNode, block,
                                                            block, 0, word);
                    });
}

// Family C's, over the screen's record and its current entry.
void BuildModelViewPartMatrices::Body() {
  const Ptr<PlayerDataRecord> record = SharedScreenRecordPointer;
  BuildPartMatrices(record, CurrentEntryOf(record), ModelViewWorkPointer.Load().As<ModelViewWork>(),
                    ModelViewMount, ModelViewPartTilts, [&](i32 part, Ptr<Matrix4> block) {
                      WalkPart(record, part, block, kPlainRow);
                    });
}

}  // namespace lifted
