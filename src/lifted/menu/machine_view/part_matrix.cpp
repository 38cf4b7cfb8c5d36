// The matrix of one node of one part of the machine in the view: stored in the view's record, or,
// for the kinds that hang on another part, built for all the part's nodes from a marker point.

#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_models/tree_fit.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/machine_view/view_math.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/records/common_data.h"
#include "lifted/records/menu.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"

namespace lifted {
namespace {

using machine_view::Multiply;

constexpr i32 kNoMatrix = -1;
constexpr i16 kEmptySlot = -1;
constexpr i32 kPartNumbersPerKind = 100;
constexpr i32 kSetKind = 4;  // the kind whose stored set its part number chooses
constexpr i32 kFirstComputedKind = 9;
constexpr u32 kComputedKinds = 5;

// The entries of the computed kinds' cases in the case table.
constexpr u32 kMarkerCase = 0x283ECC;
constexpr u32 kTiltCaseA = 0x284054;
constexpr u32 kTiltCaseB = 0x284678;
constexpr u32 kMarkedPartCase = 0x284C98;
constexpr u32 kFixedMarkerCase = 0x284DBC;

// The markers' keys.
constexpr F32 kMarkerKeyFirst = 6.0f, kMarkerKeySecond = 4.0f;
constexpr F32 kTiltKeyHigh = 2.0f, kTiltKeyLow = 0.0f;
constexpr F32 kMarkedPartKeyHigh = 11.0f, kMarkedPartKeyLow = 10.0f;
constexpr i32 kMarkedPartFirstHigh = 24, kMarkedPartHighCount = 4;
constexpr F32 kFixedMarkerKey = 8.0f;

// A part's data record, as far as the tilts go.
constexpr u32 kPartRecordBytes = 0xA0, kCarrierRecordBytes = 0xD0;
constexpr u32 kPartUntilted = 0x80;     // u8: not 0, no second tilt
constexpr u32 kPartSpecIndex = 0x84;    // u16
constexpr u32 kCarrierTiltMode = 0x88;  // u8: 0 and 1 give no second tilt
constexpr u32 kPartSpecBytes = 128;
constexpr u32 kPartSpecType = 3;  // i8
constexpr i8 kTiltedOnce = 2, kTiltedIfAllowed = 3;

constexpr i32 kModelRootNode = 0x10;
constexpr u32 kPlacementBytes = 0x50;
constexpr i32 kNoTiltRow = -1;

// The frame's work: the marker matrix, the node matrices and the tilt's rotation. The game walked
// a part's tree whole into the frame's 20 node matrices: a tree of more nodes wrote over the
// frame's other locals and its caller's. A case whose tree does not fit now gives no matrix.
constexpr i32 kNodeMatrices = 20;
struct Work {
  Ptr<PreviewPlacement> placement;
  Ptr<Matrix4> nodes;
  Ptr<Matrix4> turn;
};

// The variant's node tree of a kind; a variant is an index into the slot's words as it stands.
Ptr<u8> NodeModel(Ptr<MachineViewRecord> record, i32 kind, i32 variant) {
  return (record->part_slots[kind]->node_models + variant)[0];
}

// Node 0 = the placement (its row 3 made a point) x the carrying matrix.
void PlaceRoot(const Work& work, Ptr<MenuModelData> marker_model, F32 key, Ptr<Matrix4> carrier) {
  BuildPreviewMatrix(work.placement, marker_model, key);
  work.placement->matrix->translation->w = 1.0f;
  Multiply(work.nodes, work.placement->matrix, carrier);
}

// Hung on a marker of the second part's model A; the walk reads the tilt from its data record.
bool MarkerCase(Ptr<MachineViewRecord> record, i32 kind, i32 variant, const Work& work) {
  const Ptr<PartSlot> carrier = record->part_slots + 2;
  if (carrier->part_id == kEmptySlot) return false;
  const Ptr<MenuModelData> marker_model = carrier->models[0];
  if (variant == 0) {
    PlaceRoot(work, marker_model, kMarkerKeyFirst, record->marker_matrix_a);
  } else {
    PlaceRoot(work, marker_model, kMarkerKeySecond, record->marker_matrix_b);
  }
  const Ptr<u8> tilt_record = carrier->data[0];
  const Ptr<u8> model = NodeModel(record, kind, variant);
  if (!TreeFits(model, kNodeMatrices)) return false;
  NodeMatrixIndex = 0;
  BuildPreviewNodeMatricesWithRecord(model, model + kModelRootNode, work.nodes, work.nodes, 0, 0,
                                     tilt_record);
  return true;
}

// Node 0 turned about its own x axis: (the unit matrix x Rx) x node 0.
void Tilt(const Work& work, F32 angle) {
  Vu0MatrixRotateX(work.turn, IdentityMatrix, angle);
  Vu0MatrixMultiply(work.nodes, work.nodes, work.turn);
}

i8 PartSpecType(Ptr<u8> part_copy) {
  const u16 spec = (part_copy + kPartSpecIndex).As<u16>()[0];
  const Ptr<u8> table = PartStatistics.Load().As<u8>();
  return (table + (kPartSpecBytes * spec + kPartSpecType)).As<i8>()[0];
}

// Hung on the carrier matrix at a marker of the first part's model A, tilted by what the part's
// spec says. `block` is 0 to 3: the case and whether the variant is 0.
bool TiltCase(Ptr<MachineViewRecord> record, i32 kind, i32 variant, const Work& work, i32 data_slot,
              F32 key, i32 block) {
  if (record->part_slots[3]->part_id == kEmptySlot) return false;
  const Local<u8[kPartRecordBytes]> part_copy;
  const Local<u8[kCarrierRecordBytes]> carrier_copy;
  MoveBlock(part_copy, record->part_slots[data_slot]->data[0], kPartRecordBytes);
  MoveBlock(carrier_copy, record->part_slots[3]->data[0], kCarrierRecordBytes);
  PlaceRoot(work, record->part_slots[1]->models[0], key, record->carrier_matrix);

  NodeMatrixIndex = 0;
  if (PartSpecType(part_copy) == kTiltedOnce) Tilt(work, PartTiltAngles[2 * block]);
  // The type is read again, so a type-2 part is not turned a second time.
  if (PartSpecType(part_copy) == kTiltedIfAllowed && part_copy[kPartUntilted] == 0) {
    const u8 mode = carrier_copy[kCarrierTiltMode];
    if (mode != 0 && mode != 1) Tilt(work, PartTiltAngles[2 * block + 1]);
  }
  const Ptr<u8> model = NodeModel(record, kind, variant);
  if (!TreeFits(model, kNodeMatrices)) return false;
  BuildPreviewNodeMatrices(model, model + kModelRootNode, work.nodes, work.nodes, 0, kNoTiltRow);
  return true;
}

// Hung on a marker of the second part's model A, with the key by the part's own number.
bool MarkerKeyCase(Ptr<MachineViewRecord> record, i32 kind, i32 variant, const Work& work, F32 key,
                   Ptr<Matrix4> carrier) {
  if (record->part_slots[2]->part_id == kEmptySlot) return false;
  PlaceRoot(work, record->part_slots[2]->models[0], key, carrier);
  NodeMatrixIndex = 0;
  const Ptr<u8> model = NodeModel(record, kind, variant);
  if (!TreeFits(model, kNodeMatrices)) return false;
  BuildPreviewNodeMatrices(model, model + kModelRootNode, work.nodes, work.nodes, 0, kNoTiltRow);
  return true;
}

F32 MarkedPartKey(Ptr<MachineViewRecord> record, i32 kind) {
  const i32 remainder = Rem(record->part_slots[kind]->part_id, kPartNumbersPerKind);
  // Remainders 24 to 27 only; a negative one is far above as unsigned.
  return static_cast<u32>(remainder - kMarkedPartFirstHigh) < kMarkedPartHighCount
             ? kMarkedPartKeyHigh
             : kMarkedPartKeyLow;
}

i32 Copied(Ptr<Matrix4> output, Ptr<Matrix4> from) {
  MoveQuads(output, from, 4);
  return static_cast<i32>(from.address);
}

}  // namespace

i32 MachinePartMatrix::Body(Ptr<MachineViewRecord> record, i32 kind, i32 variant, i32 index,
                            Ptr<Matrix4> output) {
  const i16 part = record->part_slots[1]->part_id;
  if (part == kEmptySlot) return kNoMatrix;
  const i32 word = MachineViewSlotWords[kind];
  if (word > 0) {
    if (kind != kSetKind) return Copied(output, record->stored_matrices + (word + index));
    const i32 remainder = Rem(part, kPartNumbersPerKind);
    const bool first_set = remainder == 0 || remainder == 3 || remainder == 4;
    return Copied(output, first_set ? record->stored_set_a + index : record->stored_set_b + index);
  }

  // Without a case the node matrices are not written, and the slot copied is what the frame held.
  const Local<u8[kPlacementBytes]> placement;
  const Local<Matrix4[kNodeMatrices]> nodes;
  const Local<Matrix4> turn;
  const Work work{placement.As<PreviewPlacement>(), nodes, turn};
  const u32 case_index = static_cast<u32>(kind - kFirstComputedKind);
  if (word == 0 && case_index < kComputedKinds) {
    const u32 target = MachinePartCaseTable[case_index];
    bool computed = false;
    switch (target) {
      case kMarkerCase: computed = MarkerCase(record, kind, variant, work); break;
      case kTiltCaseA:
        computed = TiltCase(record, kind, variant, work, 10,
                            variant == 0 ? kTiltKeyHigh : kTiltKeyLow, variant == 0 ? 0 : 1);
        break;
      case kTiltCaseB:
        computed = TiltCase(record, kind, variant, work, 11,
                            variant == 0 ? kTiltKeyLow : kTiltKeyHigh, variant == 0 ? 2 : 3);
        break;
      case kMarkedPartCase:
        if (record->part_slots[2]->part_id == kEmptySlot) return kNoMatrix;
        computed = MarkerKeyCase(record, kind, variant, work, MarkedPartKey(record, kind),
                                 record->marker_matrix_c4);
        break;
      case kFixedMarkerCase:
        computed =
            MarkerKeyCase(record, kind, variant, work, kFixedMarkerKey, record->marker_matrix_c5);
        break;
      default:
        return Self.JumpTo(target, Ptr<MachineViewRecord>(target), kind, variant, index, output);
    }
    if (!computed) return kNoMatrix;
  }
  return Copied(output, nodes + index);
}

}  // namespace lifted
