// The scene entries' screen matrices, chosen by orientation mode and checked against values worked
// out on the host, and their sort by depth.

#include "lifted/effects/pool/routines.h"
#include "lifted/records/camera.h"
#include "lifted/render/entries/routines.h"
#include "lifted/render/host_matrices.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using namespace host;

using testing::ElementsAreArray;

// Builds one task with a model, known position, angles, scale and depth offset, and a known
// camera, so the matrix builders can be run on it and compared with products worked out in
// doubles. The builders leave two results, the model's matrix and the screen matrix, and the tests
// check both. The mode and sort tests plant their own entry lists and use none of the shared task.
class SceneEntries : public GameTest {
 protected:
  SceneEntries() {
    // The angles planted below, 0.3 to 0.7, lie well inside pi, so the expected matrices can use
    // them unwrapped.
    for (const Ptr<AngleWrap> wrap : std::initializer_list<Ptr<AngleWrap>>{
             TaskZxyAngleWrap, TaskZyxAngleWrap, TaskBillboardAngleWrap, AttachedTaskAngleWrap}) {
      PlantFloats(wrap, {kPi, 2 * kPi});
    }
    PlantFloats(IdentityMatrix, Flat(Scaled(1, 1, 1)));
    PlantFloats(CameraMatrixOfFrame, Flat(view));
    // This turn is unrelated to the one in the view, so a billboard built from the wrong camera
    // matrix would not match.
    PlantFloats(InverseCameraRotation, Flat(Turn(1, 0.4)));
    task->model = model;
    PlantFloats(task->position, {10, 20, 30, 1});
    PlantFloats(task->rotation, {0.3, 0.5, 0.7, 0});
    PlantFloats(task->scale, {2, 3, 4, 1});
    PlantFloats(&task->depth_offset, {0.25});
  }

  // The screen matrix: the model's, then the view's, with the depth offset on its depth.
  Rows Screen(const Rows& placed) const {
    // Row 3 holds the translation, so the offset moves depth alone, after the view has been
    // applied.
    Rows screen = Product(placed, view);
    screen[3][2] += 0.25;
    return screen;
  }

  // A view that moves and turns, so that its product tells the orders apart.
  const Rows view = Placed(Product(Turn(0, 0.2), Scaled(1, 2, 3)), {5, 6, 7});
  const Ptr<TaskRecord> task = New<TaskRecord>();
  const Ptr<ModelRecord> model = New<ModelRecord>();
  const Ptr<Matrix4> screen = New<Matrix4>();
};

TEST_F(SceneEntries, TheOrientedBuildersTurnAboutZThenXBackwardsAndY) {
  const Rows zxy =
      Placed(Product(Product(Product(Scaled(2, 3, 4), Turn(2, 0.7)), Turn(0, -0.3)), Turn(1, 0.5)),
             {10, 20, 30});
  BuildTaskMatrixZXY(task, screen);
  EXPECT_THAT(HostFloats(model->matrix, 16), Is(zxy));
  EXPECT_THAT(HostFloats(screen, 16), Is(Screen(zxy), 1e-3f));

  // Only the X and Y turns change places. With both angles nonzero the two products differ, so a
  // builder using the other order fails here.
  const Rows zyx =
      Placed(Product(Product(Product(Scaled(2, 3, 4), Turn(2, 0.7)), Turn(1, 0.5)), Turn(0, -0.3)),
             {10, 20, 30});
  BuildTaskMatrixZYX(task, screen);
  EXPECT_THAT(HostFloats(model->matrix, 16), Is(zyx));
  EXPECT_THAT(HostFloats(screen, 16), Is(Screen(zyx), 1e-3f));
}

TEST_F(SceneEntries, AnAttachedTaskIsCarriedByItsMatrixAndABillboardFacesTheCamera) {
  const Ptr<Matrix4> attached = New<Matrix4>();
  // The carrier acts last: the task's origin (10, 20, 30) is turned by 1 radian and moved by 100,
  // to about (88.6, 19.2, 30).
  const Rows carrier = Placed(Turn(2, 1.0), {100, 0, 0});
  PlantFloats(attached, Flat(carrier));
  task->attach_target = attached;
  const Rows own =
      Placed(Product(Product(Product(Scaled(2, 3, 4), Turn(2, 0.7)), Turn(0, -0.3)), Turn(1, 0.5)),
             {10, 20, 30});
  BuildAttachedTaskMatrix(task, screen);
  EXPECT_THAT(HostFloats(model->matrix, 16), Is(Product(own, carrier), 1e-3f));
  EXPECT_THAT(HostFloats(screen, 16), Is(Screen(Product(own, carrier)), 2e-3f));

  // The X and Y angles and the Z scale are not read.
  PlantFloats(task->rotation, {9, 9, 0.7, 0});
  PlantFloats(task->scale, {2, 3, 99, 1});
  // The camera's turn takes the place of the X and Y turns, and 1 replaces the planted Z scale of
  // 99.
  const Rows facing =
      Placed(Product(Product(Scaled(2, 3, 1), Turn(2, 0.7)), Turn(1, 0.4)), {10, 20, 30});
  BuildTaskBillboardMatrix(task, screen);
  EXPECT_THAT(HostFloats(model->matrix, 16), Is(facing));
  EXPECT_THAT(HostFloats(screen, 16), Is(Screen(facing), 1e-3f));
}

// The first mode bit that is set picks the builder; each entry gets the slot of its own index.
TEST_F(SceneEntries, TheModeBitsPickTheBuilderForEachEntryInListOrder) {
  // The values come in telling pairs: 0x52 and 0x50 differ only in bit 0x02, 0x11 and 0x01 only in
  // bit 0x10. The last three have none of 0x80, 0x40, 0x20 and 0x01, and fall to the plain
  // billboard.
  const u8 modes[] = {0xFF, 0x22, 0x52, 0x50, 0x11, 0x01, 0x12, 0x0C, 0x00};
  const Ptr<TaskRecord> tasks = New<TaskRecord>(9);
  for (u32 i = 0; i < 9; ++i) {
    tasks[i]->attach_mode = modes[i];
    // Made-up addresses serve because the builders and the multiply are stubbed; they only need to
    // be told apart.
    tasks[i]->attach_target = Ptr<Matrix4>(0x1000 + i);
    activeTaskList[i] = tasks + i;
  }
  activeTaskCount = 9;
  const auto& multiplied = Stub(MatrixMultiply);
  Stub(BuildCameraFacingSceneMatrix);
  Stub(BuildAttachedBillboardSceneMatrix);
  Stub(BuildAttachedTaskMatrix);
  Stub(BuildTaskMatrixZYX);
  Stub(BuildTaskMatrixZXY);
  const auto& billboards = Stub(BuildTaskBillboardMatrix);
  UpdateSceneEntryMatrices();
  EXPECT_THAT(StubCallNames(),
              ElementsAre("MatrixMultiply", "BuildCameraFacingSceneMatrix",
                          "BuildAttachedBillboardSceneMatrix", "BuildAttachedTaskMatrix",
                          "BuildTaskMatrixZYX", "BuildTaskMatrixZXY", "BuildTaskBillboardMatrix",
                          "BuildTaskBillboardMatrix", "BuildTaskBillboardMatrix"));
  // Mode 0xFF calls no builder: the attached matrix is multiplied with the camera's straight into
  // slot 0.
  EXPECT_THAT(multiplied,
              ElementsAre(FieldsAre(Ptr<Matrix4>(0x435500), Ptr<Matrix4>(CameraMatrixOfFrame),
                                    Ptr<Matrix4>(0x1000))));
  // A matrix takes 64 bytes, so entry 6 has its slot at 0x435500 + 0x180 = 0x435680.
  EXPECT_THAT(billboards, ElementsAre(FieldsAre(tasks + 6, Ptr<Matrix4>(0x435500 + 64 * 6)),
                                      FieldsAre(tasks + 7, Ptr<Matrix4>(0x435500 + 64 * 7)),
                                      FieldsAre(tasks + 8, Ptr<Matrix4>(0x435500 + 64 * 8))));

  // No entries, no calls.
  activeTaskCount = 0;
  UpdateSceneEntryMatrices();
  // The recorded names accumulate, so the nine from the first run must still be the whole list.
  EXPECT_EQ(StubCallNames().size(), 9u);
}

// The copy of the list and the matrices go into ascending order of depth; the list stays.
TEST_F(SceneEntries, TheSortOrdersTheCopyAndTheMatricesByDepth) {
  const std::vector<double> depths = {5, -1, 3, 0.5, -7, 2};
  for (u32 i = 0; i < depths.size(); ++i) {
    // No task is planted at these addresses; the depths stand only in the matrices.
    activeTaskList[i] = Ptr<TaskRecord>(0x1000 * (i + 1));
    Rows m = Numbered(i);
    // Row 3, column 2 is the sort key. The other elements still carry the entry's number, which
    // shows whether a whole matrix moved with its key.
    m[3][2] = depths[i];
    PlantFloats(SceneEntryMatrices[i], Flat(m));
  }
  activeTaskCount = static_cast<i32>(depths.size());
  SortSceneEntriesByDepth();
  // Original indices by rising depth: -7 is entry 4, -1 entry 1, 0.5 entry 3, 2 entry 5, 3 entry 2
  // and 5 entry 0.
  const u32 order[] = {4, 1, 3, 5, 2, 0};
  for (u32 i = 0; i < depths.size(); ++i) {
    EXPECT_EQ(SortedSceneEntries[i], Ptr<TaskRecord>(0x1000 * (order[i] + 1))) << i;
    Rows m = Numbered(order[i]);
    m[3][2] = depths[order[i]];
    // Sorting only moves matrices, so the tolerance is 0.
    EXPECT_THAT(HostFloats(SceneEntryMatrices[i], 16), Is(m, 0)) << i;
    EXPECT_EQ(activeTaskList[i], Ptr<TaskRecord>(0x1000 * (i + 1)));
  }
}

}  // namespace
}  // namespace lifted
