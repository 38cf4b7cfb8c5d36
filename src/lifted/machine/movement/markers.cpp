// The marker frames of a machine: for each numbered marker of its models, a matrix that places
// the marker in the frame of the part that carries it, with that part's matrix.

#include "lifted/library/soft_float/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/models/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

GLOBAL(0x447FA0, MarkerUp, Vec4);
GLOBAL(0x4C9E40, MarkerParallelLimit, F64);  // Of the direction's dot product with up.

namespace {

// What a marker gives: its point and its direction in its part's frame.
struct MarkerPoint : Record {
  SIZE(0x20);
  FIELD(0x00, point, Vec4);
  FIELD(0x10, direction, Vec4);
};

constexpr i32 kFirstFrames[12] = {0, 2, 4, 6, 8, -1, 61, 63, 64, 65, 66, 69};  // -1: the kind's
constexpr u8 kArmSourceBoth = 2;

// The mounting part says which model carries the arm markers.
struct ArmSourceRecord : Record {
  FIELD(0x88, arm_markers, u8);
};
constexpr i32 kPositionOnlyFrames[] = {0, 1, 4, 5, 22, 23};

// Both builders share these steps; they differ only in what they report.
i32 FillMarkerFrame(Ptr<PoseElement> frame, Ptr<ModelRecord> model, i32 fallback, F32 marker) {
  if (!model) {
    if (fallback != 0) {
      frame->node_matrix = Ptr<Matrix4>(IdentityMatrix);
      Vu0MatrixCopy(&frame->frame, IdentityMatrix);
    }
    return -1;
  }
  const Local<MarkerPoint> found;
  const i32 part = GetPartBoundsPoint(marker, 0.0f, 0.0f, &found->point, &found->direction, model,
                                      model->shapes);
  if (part < 0) {
    if (fallback != 0) {
      frame->node_matrix = &model->parts->node_matrix;
      Vu0MatrixCopy(&frame->frame, IdentityMatrix);
    }
    return -1;
  }
  found->direction->w = 0.0f;
  frame->node_matrix = &(model->parts.Load() + part)->node_matrix;
  VectorScale(&found->direction, &found->direction, -1.0f);
  BuildBasisFromDirection(&frame->frame, &found->direction);
  VectorCopy(&frame->frame->translation, &found->point);
  return part;
}

}  // namespace

// Row 2 is the direction; row 1 is up made square to it, or straight along z when the direction
// is nearly up or down.
void BuildBasisFromDirection::Body(Ptr<Matrix4> matrix, Ptr<Vec4> direction) {
  Vu0MatrixCopy(matrix, IdentityMatrix);
  const Ptr<Vec4> forward = &matrix->rows[2];
  const Ptr<Vec4> up = &matrix->rows[1];
  VectorCopy(forward, direction);
  const F32 dot = (forward->y * MarkerUp->y + forward->x * MarkerUp->x) + forward->z * MarkerUp->z;
  F64 size = FloatToDouble(dot);
  if (DoubleCompare(size, 0.0) < 0) size = DoubleSubtract(0.0, size);
  if (DoubleCompare(size, MarkerParallelLimit) < 0) {
    VectorScale(up, forward, dot);
    VectorSubtract(up, MarkerUp, up);
    Vu0VectorNormalize(up, up);
  } else {
    up->w = 0.0f;
    if (dot >= 0.0f) {
      up->z = -1.0f;
    } else {
      up->z = 1.0f;
    }
    up->x = 0.0f;
    up->y = 0.0f;
  }
  VectorCross(&matrix->rows[0], up, forward);
}

i32 BuildMarkerFrame::Body(Ptr<PoseElement> frame, Ptr<ModelRecord> model, i32 fallback,
                           F32 marker) {
  return FillMarkerFrame(frame, model, fallback, marker) >= 0 ? 1 : 0;
}

// A marker on part 0 reports 0, as a missing one does.
i32 BuildMarkerFramePart::Body(Ptr<PoseElement> frame, Ptr<ModelRecord> model, i32 fallback,
                               F32 marker) {
  const i32 part = FillMarkerFrame(frame, model, fallback, marker);
  return part >= 0 ? part : 0;
}

void BuildMachineMarkerFrames::Body(Ptr<MachineRecord> machine) {
  const Ptr<PoseElement> frames = machine->pose_elements;
  for (i32 k = 0; k < 12; ++k) {
    const F32 marker =
        kFirstFrames[k] < 0 ? ToFloat(machine->spec->marker5_number) : ToFloat(kFirstFrames[k]);
    BuildMarkerFrame(frames + k, machine->object, 1, marker);
  }
  machine->joint_group1_count = machine->spec->shares_effect_vectors != 0 ? 2 : 0;
  BuildMarkerFrame(frames + 12, machine->object, 1, 72.0f);
  BuildMarkerFrame(frames + 13, machine->object, 1, 73.0f);
  // Frames 14 to 21 take the markers 74 to 77, 100 and 101, then 78 and 79.
  machine->joint_group2_count = 0;
  for (i32 k = 14; k < 18; ++k) {
    if (BuildMarkerFrame(frames + k, machine->object, 1, ToFloat(60 + k)) != 0) {
      machine->joint_group2_count = machine->joint_group2_count + 1;
    }
  }
  machine->joint_group3_count = 0;
  for (i32 k = 20; k < 22; ++k) {
    const u8 part =
        static_cast<u8>(BuildMarkerFramePart(frames + k, machine->object, 1, ToFloat(80 + k)));
    machine->marker_parts[k - 18] = part;
    if (part != 0) machine->joint_group3_count = machine->joint_group3_count + 1;
  }
  for (i32 k = 18; k < 20; ++k) {
    machine->marker_parts[k - 18] =
        static_cast<u8>(BuildMarkerFramePart(frames + k, machine->object, 1, ToFloat(60 + k)));
  }
  const Ptr<ArmSourceRecord> arm_source = machine->spec->mounting_part.As<ArmSourceRecord>();
  if (arm_source->arm_markers == kArmSourceBoth) {
    BuildMarkerFrame(frames + 22, machine->object, 1, 12.0f);
    BuildMarkerFrame(frames + 23, machine->object, 1, 13.0f);
  } else {
    BuildMarkerFrame(frames + 22, machine->attached_objects[4], 1, 12.0f);
  }
  for (const i32 k : kPositionOnlyFrames) {
    MoveQuads(&(frames + k)->frame->rows[0], &IdentityMatrix->rows[0], 3);
  }
}

}  // namespace lifted
