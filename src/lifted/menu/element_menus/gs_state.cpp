// The element routines that change the GS state between the elements of a draw pass. Each leaves
// the element alone; what it writes holds for everything drawn after it.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

constexpr u64 kTex1 = 0x14;
constexpr u64 kAlpha1 = 0x42;
constexpr u64 kTest1 = 0x47;

constexpr u64 kNormalBlend = 0x44;    // (Cs - Cd) * As + Cd
constexpr u64 kAdditiveBlend = 0x48;  // Cs * As + Cd
constexpr u64 kDepthGreater = 0x70000;
constexpr u64 kDepthAlways = 0x30000;
// Depth greater, and only pixels whose alpha is not 0.
constexpr u64 kDepthGreaterOpaque = 0x7000F;
constexpr u64 kNearestFiltering = 0;

}  // namespace

void MenuBlendNormal::Body(Ptr<Menu2DElement>) { MenuGsRegisterWrite(kAlpha1, kNormalBlend); }

void MenuBlendAdditive::Body(Ptr<Menu2DElement>) { MenuGsRegisterWrite(kAlpha1, kAdditiveBlend); }

void MenuDepthTestGreater::Body(Ptr<Menu2DElement>) { MenuGsRegisterWrite(kTest1, kDepthGreater); }

void MenuDepthTestAlways::Body(Ptr<Menu2DElement>) { MenuGsRegisterWrite(kTest1, kDepthAlways); }

// Both drawing environments' scissors go out, the first one first, each with the register number
// that its entry holds.
void MenuGsStateRestore::Body(Ptr<Menu2DElement>) {
  MenuGsRegisterWrite(kTex1, kNearestFiltering);
  MenuGsRegisterWrite(kAlpha1, kAdditiveBlend);
  MenuGsRegisterWrite(kTest1, kDepthGreaterOpaque);
  const Ptr<GsRegisterPair> first = MenuDisplayBuffers->packets[0]->draw->scissor;
  MenuGsRegisterWrite(first->reg, first->value);
  const Ptr<GsRegisterPair> second = MenuDisplayBuffers->packets[1]->draw->scissor;
  MenuGsRegisterWrite(second->reg, second->value);
}

}  // namespace lifted
