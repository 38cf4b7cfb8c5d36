// Object world matrices: the two builds, carried and attached objects, and moves along the
// object's own axes, against products worked out by hand.
#include <utility>
#include <vector>

#include "lifted/kit/hardware.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/render/animation/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks how an object's world matrix is built, placed on a carrier or frame, and passed on to its
// parts. The rotation stubs log their axis and angle but leave the matrix alone, so the expected
// products hold just scales and translations and can be worked out by hand. The tests call the
// update routines on an object whose entity link names its carrier and frame; without that link
// the updates do nothing. The attached fixture extends the first one with a frame, a carrier and
// an owner.
struct ModelMatrices : GameTest {
  ModelMatrices() {
    for (i32 i = 0; i < 4; ++i) ScaleStartMatrix->rows[i]->lanes[i] = 1.0f;
    // The start matrix has a translation of its own, so results built from it are shifted by (1,
    // 2, 3). The scale does not touch this row.
    ScaleStartMatrix->rows[3]->Set(1.0f, 2.0f, 3.0f, 1.0f);
    ModelAngleOffset = 2.0f;
    ModelAnglePeriod = 4.0f;
    // The camera-facing build has its own offset and period. The values differ from the model's
    // pair so that a mix-up shows: 2.5 would give -1.5 with that pair instead of 0.5.
    FacingAngleOffset = 1.0f;
    FacingAnglePeriod = 2.0f;
    const auto record = [this](char axis) {
      return [this, axis](Ptr<Matrix4> to, Ptr<Matrix4> from, F32 angle) {
        // Turns are made in place, so each one builds on the matrix left by the step before.
        EXPECT_EQ(to, from);
        turns.emplace_back(axis, HostFloat(angle));
      };
    };
    Stub(Vu0MatrixRotateX, record('x'));
    Stub(Vu0MatrixRotateY, record('y'));
    Stub(Vu0MatrixRotateZ, record('z'));
    object->parts = parts;
    object->scale->Set(1.0f, 1.0f, 1.0f);
  }

  // An object with three parts; its link record is an entity's.
  Ptr<ObjectRecord> NewLinkedObject() {
    object->entity = link;
    object->part_count = 3;
    return object;
  }

  std::vector<std::pair<char, float>> turns;
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<ModelPart> parts = New<ModelPart>(3);
  const Ptr<EntityRecord> link = New<EntityRecord>();
};

TEST_F(ModelMatrices, TheOrdinaryBuildScalesTurnsAboutZThenXThenYAndAddsTheTranslation) {
  // The ordinary build takes its translation from the argument; none of these numbers may appear
  // in the result.
  object->position->Set(70.0f, 80.0f, 90.0f);
  BuildModelMatrix(object, NewVector(10, -20, 30, 99), NewVector(-3, 1, 5), NewVector(2, 3, 0.5));

  // z: 5 + 2 = 7 holds one period, 3 is left, less 2. x: -3 + 2 = -1 has no whole period and
  // stays one period below the others. y: 1 + 2 = 3 has no whole period.
  EXPECT_THAT(turns,
              ElementsAre(std::pair('z', 1.0f), std::pair('x', -3.0f), std::pair('y', 1.0f)));
  const std::vector<float> expected{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0.5, 0, 11, -18, 33, 1};
  EXPECT_EQ(HostFloats(object->matrix, 16), expected);
  // The scratchpad keeps the scaled and turned matrix from before the translation was added, so
  // its x is still the start matrix's 1.
  EXPECT_EQ(HostFloats(hw::Scratchpad.As<Matrix4>(), 16).back(), 1.0f);
  EXPECT_EQ(HostFloats(hw::Scratchpad.As<Matrix4>(), 16)[12], 1.0f);  // not translated
}

TEST_F(ModelMatrices, TheCameraFacingBuildKeepsTheRollAndTurnsWithTheCameraAtTheOwnPosition) {
  // This flag alone selects the camera-facing build.
  object->placement_flags = ObjectRecord::kFacesCamera;
  object->position->Set(100.0f, 200.0f, 300.0f);
  // Only the z angle is used, as the roll; the sevens must leave no turn in the log.
  object->angles->Set(7.0f, 7.0f, 2.5f);
  // The camera's rotation swaps x and z.
  PlantFloats(InverseCameraRotation, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1});

  // The translation and angles passed here are ignored in favour of the object's own. The swap
  // turns (1, 2, 3) into (3, 2, 1), and adding the position gives (103, 202, 301).
  BuildModelMatrix(object, NewVector(10, 20, 30), NewVector(-3, -3, -3), NewVector(2, 3, 4));

  // 2.5 + 1 = 3.5 holds one period of 2, so 1.5 less 1.
  EXPECT_THAT(turns, ElementsAre(std::pair('z', 0.5f)));
  // Rows of diag(2, 3, 4) with (1, 2, 3, 1) below, carried by the swap, then moved.
  const std::vector<float> expected{0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 0, 103, 202, 301, 1};
  EXPECT_EQ(HostFloats(object->matrix, 16), expected);
}

TEST_F(ModelMatrices, AnUnlinkedObjectIsLeftAsItIs) {
  // The parts are there but the entity link is null, and that must be enough for all three updates
  // to stop early.
  object->part_count = 3;
  PlantFloats(object->matrix, std::vector<double>(16, 5.0));
  const auto& trees = Stub(UpdateNodeTree);
  const auto& nodes = Stub(UpdateNodeMatrix);

  UpdateChildNodeMatrix(object);
  UpdateChildNodeMatrixFlat(object);
  UpdateAttachedModelMatrix(object);

  EXPECT_THAT(turns, IsEmpty());
  EXPECT_THAT(HostFloats(parts->node_matrix, 16), testing::Each(0.0f));
  EXPECT_THAT(trees, IsEmpty());
  EXPECT_THAT(nodes, IsEmpty());
}

TEST_F(ModelMatrices, ACarriedObjectIsPlacedOnItsCarrierAndTakesItsWorldPosition) {
  NewLinkedObject();
  const auto& trees = Stub(UpdateNodeTree);
  const Ptr<ObjectRecord> carrier = New<ObjectRecord>();
  // The carrier doubles and moves by (100, 0, -50).
  PlantFloats(carrier->matrix, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 100, 0, -50, 1});
  link->heading_source = carrier;
  // A carried object is built at this point instead of at its own position, and then multiplied by
  // the carrier's matrix.
  link->reference_point->Set(5.0f, 6.0f, 7.0f, 1.0f);
  object->position->Set(-1.0f, -1.0f, -1.0f, 1.0f);

  UpdateChildNodeMatrix(object);

  // (1 + 5, 2 + 6, 3 + 7) on the carrier: doubled and moved.
  const std::vector<float> expected{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 112, 16, -30, 1};
  EXPECT_EQ(HostFloats(object->matrix, 16), expected);
  // The position is overwritten with the world translation: x is 2 * 6 + 100 = 112, y is 2 * 8 =
  // 16 and z is 2 * 10 - 50 = -30.
  EXPECT_THAT(HostFloats(object->position), ElementsAre(112, 16, -30, 1));
  EXPECT_EQ(HostFloats(parts->node_matrix, 16), expected);
  // The first part takes the object's matrix directly, so the tree walk starts at the second part
  // with that matrix as its parent.
  EXPECT_THAT(trees, ElementsAre(FieldsAre(parts + 1, Ptr<Matrix4>(object->matrix))));
}

TEST_F(ModelMatrices, AFreeObjectIsBuiltAtItsOwnPositionAndOnePartSkipsTheTree) {
  NewLinkedObject();
  // With one part there is no second part for the tree walk to start from.
  object->part_count = 1;
  const auto& trees = Stub(UpdateNodeTree);
  object->position->Set(10.0f, 20.0f, 30.0f, 1.0f);

  UpdateChildNodeMatrix(object);

  EXPECT_THAT(HostFloats(parts->node_matrix->rows[3]), ElementsAre(11, 22, 33, 1));
  // Without a carrier the position is only read. Writing the translation (11, 22, 33) back would
  // add the start matrix's offset again on each update.
  EXPECT_THAT(HostFloats(object->position), ElementsAre(10, 20, 30, 1));
  EXPECT_THAT(trees, IsEmpty());
}

TEST_F(ModelMatrices, TheFlatUpdatePutsEachPartUnderTheObjectAlone) {
  NewLinkedObject();
  const auto& trees = Stub(UpdateNodeTree);
  const auto& nodes = Stub(UpdateNodeMatrix);

  EXPECT_EQ(UpdateChildNodeMatrixFlat(object), 0);

  const Ptr<Matrix4> matrix = object->matrix;
  // Each part after the first gets the object's matrix as its parent, whatever the tree's own
  // links are.
  EXPECT_THAT(nodes, ElementsAre(FieldsAre(parts + 1, matrix), FieldsAre(parts + 2, matrix)));
  EXPECT_THAT(trees, IsEmpty());
  EXPECT_THAT(HostFloats(parts->node_matrix->rows[3]), ElementsAre(1, 2, 3, 1));
}

// Links the records an attached object is reached through: the entity names the frame and the
// carrier, the frame names the matrix that carries it, and the carrier's ground is the owner whose
// marks are copied. The object's matrix starts filled with fives so that a skipped update can be
// seen.
struct AttachedMatrices : ModelMatrices {
  AttachedMatrices() {
    NewLinkedObject();
    Stub(UpdateNodeTree);
    // The link holds the frame as a plain matrix pointer, while the carrier's matrix is read
    // through the larger record at the same address.
    link->attach_matrix = frame.As<Matrix4>();
    // The frame moves by (0, 10, 0), its carrier triples.
    for (i32 i = 0; i < 4; ++i) frame->frame->rows[i]->lanes[i] = 1.0f;
    frame->frame->rows[3]->y = 10.0f;
    PlantFloats(carrier_matrix, {3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1});
    frame->carrier_matrix = carrier_matrix;
    link->heading_source = carrier;
    carrier->ground = owner;
    owner->info = NewBytes(0x80).As<ObjectInfoRecord>();
    object->info = NewBytes(0x80).As<ObjectInfoRecord>();
    object->position->Set(4.0f, 5.0f, 6.0f, 1.0f);
    PlantFloats(object->matrix, std::vector<double>(16, 5.0));
  }

  // Room for two matrices is set aside, as the record holds a pointer besides its matrix.
  const Ptr<AttachmentFrame> frame = New<Matrix4>(2).As<AttachmentFrame>();
  const Ptr<Matrix4> carrier_matrix = New<Matrix4>();
  const Ptr<ObjectRecord> carrier = New<ObjectRecord>();
  const Ptr<ObjectRecord> owner = New<ObjectRecord>();
};

TEST_F(AttachedMatrices, AnAttachedObjectRidesOnTheFrameAndItsCarrierAndTakesItsOwnersMarks) {
  owner->info.Load()->unk3C = 0x5A;
  owner->flags = ObjectRecord::kHiddenByArea;
  object->flags = 0x0101;

  UpdateAttachedModelMatrix(object);

  // (1 + 4, 2 + 5 + 10, 3 + 6) tripled.
  const std::vector<float> expected{3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 15, 51, 27, 1};
  EXPECT_EQ(HostFloats(object->matrix, 16), expected);
  EXPECT_EQ(HostFloats(parts->node_matrix, 16), expected);
  // Unlike a carried object, an attached one keeps its own position, which is an input to the next
  // build.
  EXPECT_THAT(HostFloats(object->position), ElementsAre(4, 5, 6, 1));
  EXPECT_EQ(object->info.Load()->unk3C, 0x5A);
  // Only the owner's hidden bit, 0x20, is added to 0x0101.
  EXPECT_EQ(object->flags, 0x0121);

  // The owner now has each flag except the hidden one, so the update must clear that bit on the
  // object and copy none of the others.
  owner->flags = 0xFFFF & ~ObjectRecord::kHiddenByArea;
  UpdateAttachedModelMatrix(object);
  EXPECT_EQ(object->flags, 0x0101);
}

TEST_F(AttachedMatrices, WithoutAFrameOrAMatrixToCarryItNothingIsWritten) {
  // Each missing pointer is tried by itself: first a frame with no carrier matrix, then no frame
  // at all.
  frame->carrier_matrix = nullptr;
  UpdateAttachedModelMatrix(object);
  link->attach_matrix = nullptr;
  UpdateAttachedModelMatrix(object);

  EXPECT_THAT(turns, IsEmpty());
  EXPECT_THAT(HostFloats(object->matrix, 16), testing::Each(5.0f));
  EXPECT_THAT(HostFloats(parts->node_matrix, 16), testing::Each(0.0f));
}

TEST_F(AttachedMatrices, CopyingTheFrameMakesItTheWorldMatrixAndItsTranslationThePosition) {
  // A null object is accepted and ignored.
  CopyAttachFrameToModel(nullptr);
  CopyAttachFrameToModel(object);

  // The carrier matrix plays no part in the copy: the frame's y stays 10 and is not tripled.
  const std::vector<float> expected{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 10, 0, 1};
  EXPECT_EQ(HostFloats(object->matrix, 16), expected);
  EXPECT_EQ(HostFloats(parts->node_matrix, 16), expected);
  EXPECT_THAT(HostFloats(object->position), ElementsAre(0, 10, 0, 1));
  EXPECT_THAT(turns, IsEmpty());

  link->attach_matrix = nullptr;
  // Fives replace the copied frame, so that a second copy made without a frame would be noticed.
  PlantFloats(object->matrix, std::vector<double>(16, 5.0));
  CopyAttachFrameToModel(object);
  EXPECT_THAT(HostFloats(object->matrix, 16), testing::Each(5.0f));
}

TEST_F(ModelMatrices, AMoveGoesAgainstTheObjectsXAndZAxesAfterTheRebuild) {
  NewLinkedObject();
  Stub(UpdateNodeTree);
  // Turned a quarter about y: its x axis is the world's -z, its z axis the world's x.
  PlantFloats(ScaleStartMatrix, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1});
  // The w of 7 is there to show that a move keeps the position's own w.
  object->position->Set(10.0f, 20.0f, 30.0f, 7.0f);

  // The x and z parts of the step are reversed but y is not, which gives 10 - 3 = 7, 20 + 2 = 22
  // and 30 + 1 = 31.
  MoveModelAlongOwnAxes(object, NewVector(1, 2, 3, 0));
  // -1 x (0, 0, -1) + 2 x (0, 1, 0) - 3 x (1, 0, 0).
  EXPECT_THAT(HostFloats(object->position), ElementsAre(7, 22, 31, 7));

  // A step with w = 1 adds the rebuilt matrix's translation, the position before this move.
  MoveModelAlongOwnAxes(object, NewVector(0, 0, 0, 1));
  // The start matrix has no translation in this test, so the rebuilt one holds exactly (7, 22, 31)
  // and the position doubles.
  EXPECT_THAT(HostFloats(object->position), ElementsAre(14, 44, 62, 7));
}

TEST_F(ModelMatrices, TheWrappersStepAlongZAndAlongXAndZ) {
  std::vector<std::vector<float>> steps;
  Stub(MoveModelAlongOwnAxes, [&](Ptr<ObjectRecord> moved, Ptr<Vec4> step) {
    EXPECT_EQ(moved, object);
    steps.push_back(HostFloats(step));
  });

  MoveModelAlongOwnZ(object, 2.5f);
  MoveModelAlongOwnXZ(object, -1.5f, 4.0f);

  // The wrappers must leave w at 0; a 1 there would add the object's translation to the move.
  EXPECT_THAT(steps, ElementsAre(ElementsAre(0, 0, 2.5, 0), ElementsAre(-1.5, 0, 4, 0)));
}

}  // namespace
}  // namespace lifted
