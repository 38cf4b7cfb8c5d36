// The windows drawn: a pixel-test packet on the menu chain calls into the sub-chain, where the
// window's sprites follow, closed by a return; the caps are placed against the middle piece's
// current edges. The port's widescreen layout takes the window's packets to be exactly the bytes by
// which the sub-chain grew during this call, and reads the middle piece's edges and the cap widths
// after it.
#include "lifted/kit/packet.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/widgets/windows.h"

namespace lifted {

using namespace menu_widgets;

namespace {

// Alpha test off, depth test on with every pixel passing.
constexpr u64 kDepthAlwaysPasses = 0x30000;
constexpr u32 kTest1 = static_cast<u32>(gs::Reg::kTest_1);
constexpr u32 kCallTag = static_cast<u32>(DmaTagId::kCall);
constexpr u32 kCountTag = static_cast<u32>(DmaTagId::kCnt);

u32 Texel(F32 value) { return FloatToUInt(value); }

void DrawPiece(Ptr<MenuWindowRecord> window, Ptr<MenuSpriteRecord> piece) {
  EmitSpritePacket(window->texture, piece, kCountTag);
}

// The caps against the middle piece's current edges, as wide as their widths and as tall as it.
// Every style places them alike.
void DrawCaps(Ptr<MenuWindowRecord> window) {
  const Ptr<MenuSpriteRecord> middle = window->middle;
  const Ptr<MenuSpriteRecord> left = window->left_cap;
  left->y0 = middle->y0;
  left->x0 = middle->x0 - window->left_cap_width;
  left->x1 = middle->x0;
  left->y1 = middle->y1;
  DrawPiece(window, left);
  const Ptr<MenuSpriteRecord> right = window->right_cap;
  right->y0 = middle->y0;
  right->x1 = middle->x1 + window->right_cap_width;
  right->y1 = middle->y1;
  right->x0 = middle->x1;
  DrawPiece(window, right);
}

}  // namespace

// A window not in use draws nothing: the game read the word after the pool's table as its record.
void Menu3SliceWindow::Body(i32 id) {
  const Ptr<MenuWindowRecord> window = FindWindow(id);
  if (!window || window->hidden != 0) return;
  EmitGsRegisterPacket(kTest1, kDepthAlwaysPasses, kCallTag, 1);
  DrawPiece(window, window->middle);
  DrawCaps(window);
  EmitDmaRetTag();
}

// Five sprites: a strip along the top and one along the bottom, each the middle piece widened by
// 16 on both sides and one line high with the texel rows just outside its band, then the middle
// piece and the caps. The middle piece is lent to the strips and given back as it was before it
// is drawn itself: the port's layout reads its edges after the call.
void MenuBorderedWindow::Body(i32 id) {
  const Ptr<MenuWindowRecord> window = FindWindow(id);
  if (!window) return;
  EmitGsRegisterPacket(kTest1, kDepthAlwaysPasses, kCallTag, 1);
  const Ptr<MenuSpriteRecord> middle = window->middle;
  const F32 x0 = middle->x0, y0 = middle->y0, x1 = middle->x1, y1 = middle->y1;
  const F32 v0 = UnsignedToFloat(middle->v0);
  const F32 v1 = UnsignedToFloat(middle->v1);

  const u32 top_row = Texel(UnsignedToFloat(middle->v0) - 1.0f);
  middle->v0 = top_row;
  middle->v1 = Texel(UnsignedToFloat(top_row) + 1.0f);
  const F32 top = middle->y0 - 1.0f;
  middle->y0 = top;
  middle->x1 = middle->x1 + 16.0f;
  middle->y1 = top + 1.0f;
  middle->x0 = middle->x0 - 16.0f;
  DrawPiece(window, middle);

  const u32 bottom_row = Texel(UnsignedToFloat(middle->v0) + 31.0f);
  middle->v0 = bottom_row;
  middle->v1 = Texel(UnsignedToFloat(bottom_row) + 1.0f);
  middle->y0 = y1;
  middle->y1 = y1 + 1.0f;
  DrawPiece(window, middle);

  middle->v0 = Texel(v0);
  middle->v1 = Texel(v1);
  middle->x0 = x0;
  middle->y0 = y0;
  middle->x1 = x1;
  middle->y1 = y1;
  DrawPiece(window, middle);
  DrawCaps(window);
  EmitDmaRetTag();
}

// The middle piece as the record holds it, and the caps against its edges; nothing is hidden here
// and closing is not looked at.
void MenuAltWindow::Body(i32 id) {
  const Ptr<MenuWindowRecord> window = FindWindow(id);
  if (!window) return;
  EmitGsRegisterPacket(kTest1, kDepthAlwaysPasses, kCallTag, 1);
  DrawPiece(window, window->middle);
  DrawCaps(window);
  EmitDmaRetTag();
}

}  // namespace lifted
