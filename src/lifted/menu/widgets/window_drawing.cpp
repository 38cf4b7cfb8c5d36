// The standard window drawn: a pixel-test packet on the menu chain calls into the sub-chain, where
// the middle piece and the two caps placed against its current edges follow, closed by a return.
// The port's widescreen layout takes the window's packets to be exactly the bytes by which the
// sub-chain grew during this call, and reads the middle piece's edges and the cap widths after it.
#include "lifted/kit/packet.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/widgets/windows.h"

namespace lifted {

using namespace menu_widgets;

namespace {

// Alpha test off, depth test on with every pixel passing.
constexpr u64 kDepthAlwaysPasses = 0x30000;
constexpr u32 kCallTag = static_cast<u32>(DmaTagId::kCall);
constexpr u32 kCountTag = static_cast<u32>(DmaTagId::kCnt);

}  // namespace

// A window not in use draws nothing: the game read the word after the pool's table as its record.
void Menu3SliceWindow::Body(i32 id) {
  const Ptr<MenuWindowRecord> window = FindWindow(id);
  if (!window || window->hidden != 0) return;
  EmitGsRegisterPacket(static_cast<u32>(gs::Reg::kTest_1), kDepthAlwaysPasses, kCallTag, 1);
  const Ptr<MenuSpriteRecord> middle = window->middle;
  EmitSpritePacket(window->texture, middle, kCountTag);

  const Ptr<MenuSpriteRecord> left = window->left_cap;
  left->y0 = middle->y0;
  left->x0 = middle->x0 - window->left_cap_width;
  left->x1 = middle->x0;
  left->y1 = middle->y1;
  EmitSpritePacket(window->texture, left, kCountTag);

  const Ptr<MenuSpriteRecord> right = window->right_cap;
  right->y0 = middle->y0;
  right->x1 = middle->x1 + window->right_cap_width;
  right->y1 = middle->y1;
  right->x0 = middle->x1;
  EmitSpritePacket(window->texture, right, kCountTag);
  EmitDmaRetTag();
}

}  // namespace lifted
