// The models that hang on the machine: their animations and the matrices of their slots.

#include "lifted/machine/input/records.h"
#include "lifted/machine/input/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/animation/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

// Checks which matrix each attachment routine writes and which it passes on to the node tree. The
// frame model is allocated in the constructor because the aiming routine takes its heading from
// there.
class Models : public GameTest {
 protected:
  Models() { machine->frame_model = NewBytes(0x1680).As<MachineFrameModel>(); }

  // Puts a model with a single part in a slot. The part matters: it is the root handed to
  // UpdateNodeTree, and a model without one gets no tree update.
  Ptr<ObjectRecord> Attach(i32 slot) {
    const Ptr<ObjectRecord> model = New<ObjectRecord>();
    model->parts = New<ModelPart>();
    machine->attached_objects[slot] = model;
    return model;
  }

  const Ptr<MachineRecord> machine = &PlayerRecords[0];
  const Calls<Ptr<ModelRecord>>& evaluations = Stub(EvaluateAnimationAllParts);
  const Calls<Ptr<ModelPart>, Ptr<Matrix4>>& trees = Stub(UpdateNodeTree);
};

// The body model sits in slot 4. A missing model or a missing animation ends the call without
// evaluating anything, so three calls leave one evaluation. The arm routine is handed its model
// directly and evaluates at `runs` 1, but not at 2 or without an animation, where it returns 1.
TEST_F(Models, TheBodyAndArmsAnimateOnlyWithTheirRecords) {
  const Ptr<ArmAnimation> animation = NewBytes(0x100).As<ArmAnimation>();
  AnimateBodyModel(machine, animation);  // no body model yet
  const Ptr<ObjectRecord> body = Attach(4);
  AnimateBodyModel(machine, nullptr);
  AnimateBodyModel(machine, animation);
  EXPECT_THAT(evaluations, ElementsAre(FieldsAre(body)));

  const Ptr<ObjectRecord> arm = Attach(0);
  EXPECT_EQ(AnimateArmModel(arm, nullptr), 1);
  animation->runs = 2;
  EXPECT_EQ(AnimateArmModel(arm, animation), 1);
  animation->runs = 1;
  AnimateArmModel(arm, animation);
  EXPECT_THAT(evaluations, ElementsAre(FieldsAre(body), FieldsAre(arm)));
}

TEST_F(Models, ASlotsMatrixIsItsParentsTimesTheModelsAndFeedsTheNodeTree) {
  UpdateAttachmentMatrix(machine, 3);
  EXPECT_THAT(trees, IsEmpty());

  const Ptr<ObjectRecord> model = Attach(3);
  const Ptr<PoseElement> record = &machine->pose_elements[3];
  const Ptr<Matrix4> parent = New<Matrix4>();
  record->node_matrix = parent;
  // The matrices are chosen so that the order of the product shows. The model's second row (1, 0,
  // 0, 0) picks the parent's first row (1, 2, 0, 0); multiplied the other way round, the first row
  // would be (2, 1, 0, 0). The last row adds all four parent rows: (6, 9, 9, 1).
  PlantFloats(parent, {1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1});
  PlantFloats(model->matrix, {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1});
  UpdateAttachmentMatrix(machine, 3);
  // Row i: the model's row i taken through the parent.
  EXPECT_THAT(HostFloats(record->frame, 16),
              ElementsAreArray({0, 1, 0, 0, 1, 2, 0, 0, 0, 0, 2, 0, 6, 9, 9, 1}));
  // The result goes to the pose element's frame and the tree gets that frame; the model's own
  // matrix is input and must keep its values.
  EXPECT_THAT(HostFloats(model->matrix, 4), ElementsAre(0, 1, 0, 0));
  EXPECT_THAT(trees, ElementsAre(FieldsAre(model->parts.Load(), record->frame.As<Matrix4>())));
}

TEST_F(Models, AnAimedModelTakesTheParentsXAxisAndAHorizontalHeading) {
  AlignAttachmentMatrix(machine, 2);
  EXPECT_THAT(trees, IsEmpty());

  const Ptr<ObjectRecord> model = Attach(2);
  const Ptr<PoseElement> record = &machine->pose_elements[2];
  const Ptr<Matrix4> parent = New<Matrix4>();
  record->node_matrix = parent;
  PlantFloats(parent, {2, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1});
  // Only the last row is an offset the routine uses; the nines would show up in the result if the
  // rotation rows were read.
  PlantFloats(record->frame, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 1, 2, 3, 1});
  // The 9 in the heading's y must drop out, which keeps the heading horizontal.
  PlantFloats(machine->frame_model->frame->rows[2], {0.6, 9, 0.8, 4});
  PlantFloats(&AttachmentCorrection, {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  AlignAttachmentMatrix(machine, 2);
  // x = (1, 0, 0, 5); z = (0.6, 0, 0.8) less its part along x, normalized; y = z cross x. The
  // correction swaps the first two rows; the translation is the parent applied to the offset.
  EXPECT_THAT(HostFloats(model->matrix, 16),
              ElementsAreArray({0, 1, 0, 0, 1, 0, 0, 5, 0, 0, 1, 0, 12, 22, 33, 6}));
  // Here the roles are reversed from UpdateAttachmentMatrix: the frame is input and stays as it
  // was, while the model's matrix is written and passed to the tree.
  EXPECT_THAT(HostFloats(record->frame, 4), ElementsAre(9, 9, 9, 9));
  EXPECT_THAT(trees, ElementsAre(FieldsAre(model->parts.Load(), model->matrix.As<Matrix4>())));
}

TEST_F(Models, AModelWithoutNodesHasNoTreeToUpdate) {
  const Ptr<ObjectRecord> model = Attach(5);
  model->parts = nullptr;
  // The parent matrix is supplied so that the missing parts are the one thing that can keep the
  // tree from being updated.
  machine->pose_elements[5]->node_matrix = New<Matrix4>();
  UpdateAttachmentMatrix(machine, 5);
  EXPECT_THAT(trees, IsEmpty());
}

}  // namespace
}  // namespace lifted
