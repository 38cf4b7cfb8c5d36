// The menu model's pose: one world matrix per node of the tree, in visiting order.
#include <vector>

#include "lifted/menu/garage/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::Pointwise;

class ModelPose : public GameTest {
 public:
  ModelPose() {
    PlantFloats(&PoseAngleUpperBound, {3.0});
    PlantFloats(&PoseAnglePeriod, {6.0});
    PlantFloats(&PoseAngleLowerBound, {-3.0});
    PlantFloats(&PoseExtraAngle, {0.25});
    // At t = 0 the curve stands at its first value.
    Stub(HermiteInterpolate,
         [](Ptr<Vec4> result, Ptr<Vec4> start, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, F32 t) {
           EXPECT_EQ(HostFloat(t), 0.0f);
           result->Set(start->x, start->y, start->z, start->w);
         });
    // The rotations are taken down by angle; the matrices stay as they are.
    for (const auto rotation : {Vu0MatrixRotateX, Vu0MatrixRotateY, Vu0MatrixRotateZ}) {
      Stub(rotation,
           [this](Ptr<Matrix4>, Ptr<Matrix4>, F32 angle) { angles.push_back(HostFloat(angle)); });
    }
    PlantFloats(parent, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1});
  }

  Ptr<MenuModelNode> Node(u32 at, u16 posed, i32 motion, i32 child, i32 sibling) {
    const Ptr<MenuModelNode> node = (model + at).As<MenuModelNode>();
    node->posed = posed;
    node->motion = motion;
    node->first_child = child;
    node->next_sibling = sibling;
    return node;
  }

  void Key(u32 at, std::vector<double> position, std::vector<double> turn) {
    const Ptr<MenuModelKey> key = (model + at).As<MenuModelKey>();
    PlantFloats(key->position, position);
    PlantFloats(key->angles, turn);
  }

  Ptr<u8> model = New<u8>(0x800);
  Ptr<Matrix4> parent = New<Matrix4>();
  Ptr<Matrix4> matrices = New<Matrix4>(4);
  std::vector<float> angles;
};

TEST_F(ModelPose, ChildrenStandOnTheirParentAndSiblingsShareTheParentsMatrix) {
  const Ptr<MenuModelNode> root = Node(0x10, 0, 0x100, 0x80, 0xC0);
  Node(0x80, 0, 0x200, 0, 0);
  Node(0xC0, kUnposedNode, 0, 0, 0);
  Key(0x100, {1, 2, 3, 1}, {4.0, 0.5, -4.0, 0});
  Key(0x200, {0, 0, 5, 1}, {0, 0, 0, 0});
  MenuPoseNodeCounter = 0;
  EXPECT_EQ(BuildMenuModelPose(model, root, parent, 0, matrices, 1, 0), 3);
  EXPECT_EQ(MenuPoseNodeCounter, 3);
  // One period brings each angle back inside its bounds, once.
  EXPECT_THAT(angles, Pointwise(FloatNear(1e-6), {-2.0f, 0.5f, 2.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(HostFloats((matrices + 0)->translation), (std::vector<float>{11, 2, 3, 1}));
  EXPECT_EQ(HostFloats((matrices + 1)->translation), (std::vector<float>{11, 2, 8, 1}));
  EXPECT_EQ(HostFloats((matrices + 2)->translation), (std::vector<float>{10, 0, 0, 1}));
  EXPECT_EQ(HostFloats((matrices + 2)->rows), HostFloats(parent->rows));
}

TEST_F(ModelPose, InTheSecondModeTheFourteenthNodeTurnsOnceMore) {
  // A chain of fifteen posed nodes, each the child of the one before.
  for (u32 n = 0; n < 15; ++n) Node(0x10 + 0x40 * n, 0, 0x600, n < 14 ? 0x50 + 0x40 * n : 0, 0);
  Key(0x600, {0, 0, 0, 1}, {0, 0, 0, 0});
  const Ptr<Matrix4> many = New<Matrix4>(15);
  MenuPoseNodeCounter = 0;
  EXPECT_EQ(BuildMenuModelPose(model, (model + 0x10).As<MenuModelNode>(), parent, 0, many, 1, 0),
            15);
  EXPECT_EQ(angles.size(), 15u * 3 + 1);
  EXPECT_FLOAT_EQ(angles[13 * 3 + 3], 0.25f);  // after node 13's three turns
  angles.clear();
  MenuPoseNodeCounter = 0;
  BuildMenuModelPose(model, (model + 0x10).As<MenuModelNode>(), parent, 0, many, 0, 0);
  EXPECT_EQ(angles.size(), 15u * 3);
}

// A walk that would come back to a node it is still inside never ends: such a model gets no pose
// and no matrix is written. A node that two links reach is walked twice, as the game does.
TEST_F(ModelPose, ATreeThatComesBackOnItselfGetsNoPoseButANodeReachedTwiceIsWalkedTwice) {
  Key(0x600, {0, 0, 0, 1}, {0, 0, 0, 0});
  const struct {
    const char* what;
    i32 root_child, root_sibling, child_child, child_sibling;
    i32 count;
  } cases[] = {
      {"a child that leads back to the root", 0x80, 0, 0x10, 0, 0},
      {"a sibling of its own", 0x80, 0, 0, 0x80, 0},
      {"a root that is its own sibling", 0, 0x10, 0, 0, 0},
      {"a node reached as child and as sibling", 0x80, 0x80, 0, 0, 3},
  };
  for (const auto& c : cases) {
    const Ptr<MenuModelNode> root = Node(0x10, 0, 0x600, c.root_child, c.root_sibling);
    Node(0x80, 0, 0x600, c.child_child, c.child_sibling);
    PlantFloats(matrices, std::vector<double>(16, 7.0));
    angles.clear();
    MenuPoseNodeCounter = 0;
    EXPECT_EQ(BuildMenuModelPose(model, root, parent, 0, matrices, 0, 0), c.count) << c.what;
    EXPECT_EQ(MenuPoseNodeCounter, c.count) << c.what;
    EXPECT_EQ(angles.size(), 3u * c.count) << c.what;
    if (c.count == 0) EXPECT_EQ(HostFloats(matrices, 16), std::vector<float>(16, 7.0f)) << c.what;
  }
}

}  // namespace
}  // namespace lifted
