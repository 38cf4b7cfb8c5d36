// The world matrix of each node of a menu model, from the first key of its motion.
#include <unordered_map>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/sdk/vu0/routines.h"

namespace lifted {
namespace {

constexpr i32 kExtraRotationMode = 1;
constexpr i32 kFirstTurnedNode = 13;
constexpr i32 kSecondTurnedNode = 17;

// An angle outside its bounds is brought back by one period, once.
void WrapOnce(Ptr<F32> angle) {
  const F32 value = *angle;
  if (value > PoseAngleUpperBound) {
    *angle = value - PoseAnglePeriod;
  } else if (value < PoseAngleLowerBound) {
    *angle = value + PoseAnglePeriod;
  }
}

// Whether the walk from `root` would come back to a node that it is still inside: a child or a
// sibling link that leads to the node itself or to one the walk came through. Such a walk would
// never end. A node reached twice along different ways is walked twice, and ends.
bool WalkComesBack(Ptr<u8> model, Ptr<MenuModelNode> root) {
  enum Mark : u8 { kInside = 1, kDone = 2 };
  std::unordered_map<u32, Mark> marks;
  struct Step {
    Ptr<MenuModelNode> node;
    i32 links_taken;
  };
  std::vector<Step> inside{{root, 0}};
  marks[root.address] = kInside;
  while (!inside.empty()) {
    Step& step = inside.back();
    if (step.links_taken == 2) {
      marks[step.node.address] = kDone;
      inside.pop_back();
      continue;
    }
    const i32 link = step.links_taken++ == 0 ? step.node->first_child : step.node->next_sibling;
    if (link == 0) continue;
    const Ptr<MenuModelNode> next = (model + link).As<MenuModelNode>();
    const auto [mark, first_visit] = marks.try_emplace(next.address, kInside);
    if (first_visit) {
      inside.push_back({next, 0});
    } else if (mark->second == kInside) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Nodes go into the array in visiting order: a node, its children's subtrees, then its later
// siblings, which share its parent's matrix. The curves are evaluated at their start, so each
// node stands at its first key.
i32 BuildMenuModelPose::Body(Ptr<u8> model, Ptr<MenuModelNode> node, Ptr<Matrix4> parent,
                             u32 passed_on, Ptr<Matrix4> matrices, i32 mode, u32 passed_on_too) {
  // The game trusted the tree, and a model whose links come back on themselves had the walk write
  // matrices past the array for ever. Its caller starts the count at 0 and every nested call finds
  // it above 0, so the root's call looks at the whole tree once: such a model gets no pose.
  if (MenuPoseNodeCounter == 0 && WalkComesBack(model, node)) return 0;
  if (node->posed == kUnposedNode) {
    CopyMatrix((matrices + MenuPoseNodeCounter).As<Quadword>(), parent.As<Quadword>());
  } else {
    const Ptr<MenuModelKey> key = (model + node->motion).As<MenuModelKey>();
    const Ptr<MenuModelKey> next = key + 1;
    const Local<Matrix4> local;
    const Local<Vec4> angles;
    const Local<Vec4> position;
    HermiteInterpolate(angles, key->angles, next->angles, key->angles_leaving,
                       next->angles_entering, 0.0f);
    WrapOnce(&angles->x);
    WrapOnce(&angles->y);
    WrapOnce(&angles->z);
    MatrixIdentity(local);
    Vu0MatrixRotateX(local, local, angles->x);
    Vu0MatrixRotateY(local, local, angles->y);
    Vu0MatrixRotateZ(local, local, angles->z);
    HermiteInterpolate(position, key->position, next->position, key->position_leaving,
                       next->position_entering, 0.0f);
    const i32 index = MenuPoseNodeCounter;
    if (static_cast<i8>(mode) == kExtraRotationMode &&
        (index == kFirstTurnedNode || index == kSecondTurnedNode)) {
      Vu0MatrixRotateX(local, local, PoseExtraAngle);
    }
    Vu0MatrixTranslate(local, local, position);
    Vu0MatrixMultiply(matrices + MenuPoseNodeCounter, parent, local);
  }
  const i32 index = MenuPoseNodeCounter;
  MenuPoseNodeCounter = index + 1;
  i32 counted = index + 1;
  if (const i32 child = node->first_child) {
    counted = Self(model, (model + child).As<MenuModelNode>(), matrices + index, passed_on,
                   matrices, static_cast<i8>(mode), passed_on_too);
  }
  if (const i32 sibling = node->next_sibling) {
    counted = Self(model, (model + sibling).As<MenuModelNode>(), parent, passed_on, matrices,
                   static_cast<i8>(mode), passed_on_too);
  }
  return counted;
}

}  // namespace lifted
