// The menu screens' own memory routines. The copies go strictly forward one element at a time, so
// a destination just above its source fills with repeats of the first elements.

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"

namespace lifted {

void MenuClearWords::Body(Ptr<u32> to, u32 count) {
  for (u32 i = 0; i < count; ++i) to[i] = 0;
}

void MenuClearBytes::Body(Ptr<u8> to, u32 count) {
  for (u32 i = 0; i < count; ++i) to[i] = 0;
}

void MenuCopyWords::Body(Ptr<u32> to, Ptr<u32> from, i32 count) {
  const u32 n = static_cast<u32>(count);
  for (u32 i = 0; i < n; ++i) to[i] = u32{from[i]};
}

void MenuCopyBytes::Body(Ptr<void> to, Ptr<void> from, u32 bytes) {
  const Ptr<u8> target = to.As<u8>();
  const Ptr<u8> source = from.As<u8>();
  for (u32 i = 0; i < bytes; ++i) target[i] = u8{source[i]};
}

void MenuCopyHalfwords::Body(Ptr<u16> to, Ptr<u16> from, u32 count) {
  for (u32 i = 0; i < count; ++i) to[i] = u16{from[i]};
}

u32 RoundUpMultiple::Body(u32 value, u32 multiple) {
  constexpr u32 kRemainderTrap = 0x28D8A8;
  const u32 r = RemUnsigned(value, multiple, kRemainderTrap);
  return r == 0 ? value : value + multiple - r;
}

}  // namespace lifted
