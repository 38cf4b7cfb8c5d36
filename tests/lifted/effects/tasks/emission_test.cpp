// Children of an emitting task: what they copy, the matrix each attach mode freezes into them,
// and their tint and fade.

#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "task_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

// Emits children from a prepared parent and checks what arrives in the new record: copied fields,
// tint, fade per frame and matrix. The parent takes slot 0 with the allocation cursor just past
// it, so the first child lands in slot 1. The target matrix holds 1 to 16 and each stubbed builder
// plants a different negative number, so the first float of a child's own matrix tells which route
// made it.
class Emission : public TaskTest {
 protected:
  Emission() {
    parent->slot_number = 1;
    taskAllocCursor = 1;
    parent->kind_bytes = 0x1F220001;  // kind flags 0x1F, draw mode 0x22, type 0
    parent->model = Ptr<ModelRecord>(0x372900 + 0x180);
    parent->kind_param = 0x99;
    parent->attach_target = target;
    // Side and owner are non-zero so that the zeros in the child show they are not inherited.
    parent->side = 2;
    parent->owner = 1;
    PlantFloats(parent->position, {1, 2, 3, 1});
    PlantFloats(parent->rotation, {0.5, 0, 0, 0});
    PlantFloats(parent->scale, {2, 2, 2, 1});
    PlantFloats(parent->colour, {100, 50, 20, 80});
    std::vector<double> rows;
    for (i32 i = 0; i < 16; ++i) rows.push_back(i + 1);
    PlantFloats(target, rows);
    // Marks the matrix with which builder made it.
    const auto mark = [](double tag) {
      return [tag](Ptr<Matrix4> m, Ptr<TaskRecord>) { PlantFloats(m, {tag}); };
    };
    Stub(BuildObjectMatrix, mark(-1));
    Stub(BuildObjectMatrixZYX, mark(-2));
    Stub(BuildCameraFacingObjectMatrix, mark(-3));
  }

  const Ptr<TaskRecord> parent = &TaskPool[0];
  const Ptr<Matrix4> target = New<Matrix4>();
};

// A factor of 0.5 halves red, green and blue, and velocity becomes the fade per frame, minus the
// tinted colour over 4: -50 / 4 = -12.5. Life is the 4 frames plus 2, and kind flag 0x10 is
// dropped (0x1F to 0x0F).
TEST_F(Emission, TheChildCopiesTheParentFadesAndIsLeftToItsType) {
  std::vector<u32> inits;
  // Borrowed as the init routine of type 0x2F, to see that the new type's init runs once, on the
  // child.
  Stub(EndTaskOnContact, [&](Ptr<TaskRecord> t, i32, u32) {
    inits.push_back(t.address);
    return 0;
  });
  taskTypeTable[0x2F]->init_routine =
      Fn<i32(Ptr<TaskRecord>, Ptr<TaskRecord>)>(EndTaskOnContact.pc);
  const Ptr<TaskRecord> child = EmitChildTask(parent, 4, GuestFloat(0.5));
  ASSERT_EQ(child, &TaskPool[1]);
  EXPECT_THAT(inits, ElementsAre(child.address));
  EXPECT_EQ(child->spawn_flags, 0x05);
  EXPECT_EQ(child->model, parent->model.Load());
  EXPECT_EQ(child->kind_param, 0x99u);
  EXPECT_EQ(child->kind_flags, 0x0F);
  EXPECT_EQ(child->draw_mode, 0x22);
  EXPECT_EQ(child->type, 0x2F);
  EXPECT_EQ(child->lifetime, 6);
  EXPECT_THAT(HostFloats(&child->position, 12), ElementsAre(1, 2, 3, 1, 0.5, 0, 0, 0, 2, 2, 2, 1));
  EXPECT_THAT(HostFloats(child->colour), ElementsAre(50, 25, 10, 80));
  EXPECT_THAT(HostFloats(child->velocity), ElementsAre(-12.5, -6.25, -2.5, -20));
  EXPECT_EQ(child->side, 0);
  EXPECT_EQ(child->owner, 0);
  EXPECT_EQ(child->descriptor, Ptr<TaskDescriptor>(nullptr));
  EXPECT_THAT(HostFloats(parent->colour), ElementsAre(100, 50, 20, 80));
}

// Draw mode 0x44 puts the factor on alpha alone, 80 * 0.5 = 40, but all four components still fade
// to nothing over the given frames.
TEST_F(Emission, AnAlphaTintedChildFadesItsAlphaOnly) {
  parent->draw_mode = 0x44;
  const Ptr<TaskRecord> child = EmitChildTask(parent, 4, GuestFloat(0.5));
  EXPECT_THAT(HostFloats(child->colour), ElementsAre(100, 50, 20, 40));
  EXPECT_THAT(HostFloats(child->velocity), ElementsAre(-25, -12.5, -5, -10));
  const Ptr<TaskRecord> quick = EmitChildTask(parent, 1, GuestFloat(1));
  EXPECT_EQ(quick->lifetime, 3);
  EXPECT_THAT(HostFloats(quick->velocity), ElementsAre(-100, -50, -20, -80));
}

// Bit 0x80 wins over the others: 0xA1 copies the target. Where a matrix is made, it belongs to the
// child, whose mode becomes 0x80 and whose target becomes its own_matrix; otherwise mode and
// target stay the parent's.
TEST_F(Emission, EachAttachModeFreezesItsOwnMatrixOrNone) {
  struct Case {
    u8 mode;
    float first;  // of the child's own matrix; 0 when none was made
    u8 mode_after;
    bool own_target;
  };
  // Mode 0x40: the built matrix (-1 then zeros) times the target: -1 times its first row.
  const Case cases[] = {
      {0x80, 1, 0x80, true},  {0xA1, 1, 0x80, true},  {0x20, -3, 0x80, true},
      {0x40, -1, 0x80, true}, {0x42, 0, 0x42, false}, {0x11, -2, 0x80, true},
      {0x01, -1, 0x80, true}, {0x00, 0, 0x00, false}, {0x12, 0, 0x12, false},
  };
  for (const Case& c : cases) {
    parent->attach_mode = c.mode;
    const Ptr<TaskRecord> child = EmitChildTask(parent, 2, GuestFloat(1));
    EXPECT_EQ(child->own_matrix->rows[0]->x, GuestFloat(c.first)) << int(c.mode);
    EXPECT_EQ(child->attach_mode, c.mode_after) << int(c.mode);
    EXPECT_EQ(child->attach_target, c.own_target ? Ptr<Matrix4>(&child->own_matrix) : target)
        << int(c.mode);
  }
  parent->attach_mode = 0x80;
  const Ptr<TaskRecord> copy = EmitChildTask(parent, 2, GuestFloat(1));
  target->rows[0]->x = 50.0f;  // the child does not follow the parent's matrix
  EXPECT_THAT(HostFloats(&copy->own_matrix, 16),
              ElementsAreArray({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  // The comma sets the mode before the emission runs. The target's first float is now 50, so the
  // product's first row is -1 times (50, 2, 3, 4).
  const Ptr<TaskRecord> product =
      (parent->attach_mode = 0x40, EmitChildTask(parent, 2, GuestFloat(1)));
  EXPECT_THAT(HostFloats(&product->own_matrix, 4), ElementsAre(-50, -2, -3, -4));
}

TEST_F(Emission, NoParentOrAFullPoolMakesNoChild) {
  EXPECT_EQ(EmitChildTask(Ptr<TaskRecord>(nullptr), 4, GuestFloat(1)), Ptr<TaskRecord>(nullptr));
  FillPool();
  EXPECT_EQ(EmitChildTask(parent, 4, GuestFloat(1)), Ptr<TaskRecord>(nullptr));
  EXPECT_THAT(StubCallNames(), testing::Each(testing::Ne("BuildObjectMatrix")));
}

}  // namespace
}  // namespace lifted
