// Menu strings measured with a fixed advance for each character, before they are drawn.
#include "lifted/menu/loading/routines.h"

namespace lifted {

namespace {
constexpr F32 kScreenCentre = 320.0f;
constexpr F32 kHalf = 0.5f;
}  // namespace

// The left x at which the string stands centred: 'I', 'i' and 'l' are half as wide as the rest.
i32 CenteredTextX::Body(Ptr<char> text, Ptr<F32> x) {
  i32 width = 0;
  for (Ptr<char> c = text; *c != '\0'; ++c) {
    LoopHead();
    const u8 byte = static_cast<u8>((*c).Load());
    width += byte == 'I' || byte == 'i' || byte == 'l' ? 6 : 12;
  }
  *x = kScreenCentre - ToFloat(width) * kHalf;
  return 0;
}

// The string's width in pixels, with its own advances: a space, '$' and 'I' are narrow.
i32 TextWidth::Body(Ptr<char> text) {
  i32 width = 0;
  for (Ptr<char> c = text; *c != '\0'; ++c) {
    LoopHead();
    const u8 byte = static_cast<u8>((*c).Load());
    width += byte == ' ' || byte == '$' || byte == 'I' ? 4 : 12;
  }
  return width;
}

}  // namespace lifted
