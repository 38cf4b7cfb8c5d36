// Elements of kinds 7 and 8: their descriptors are copied as they stand, and a routine that swings
// a value for them.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr i32 kGridWords = 8;
constexpr i32 kOutlineWords = 6;
constexpr i32 kSwingLow = 32;
constexpr i32 kSwingHigh = 224;

// Doubleword by doubleword; the first quadword goes once more as one.
void CopyDescriptor(Ptr<Menu2DElement> element, Ptr<u64> descriptor, i32 words,
                    Fn<void(Ptr<void>, Ptr<void>)> quadword_copy) {
  const Ptr<u64> payload = element->data.As<u64>();
  for (i32 n = 0; n < words; ++n) payload[n] = descriptor[n];
  quadword_copy(payload, descriptor);
}

}  // namespace

Ptr<Menu2DElement> CreateMenu2DElementK7::Body(u32 list, Ptr<u64> descriptor) {
  const Ptr<Menu2DElement> element = AllocMenu2DElement(list);
  if (!element) return element;
  element->kind = kMenu2DGridKind;
  CopyDescriptor(element, descriptor, kGridWords, VectorCopy);
  return element;
}

Ptr<Menu2DElement> CreateMenu2DElementK8::Body(u32 list, Ptr<u64> descriptor) {
  const Ptr<Menu2DElement> element = AllocMenu2DElement(list);
  if (!element) return element;
  element->kind = kMenu2DOutlineKind;
  CopyDescriptor(element, descriptor, kOutlineWords, SecondVectorCopy);
  return element;
}

// Each end looks only at the value moved in the current direction.
void UpdateMenu2DPingPong::Body(Ptr<Menu2DPingPongElement> element) {
  if (element->down != 0) {
    i32 value = element->value - element->step;
    if (value < kSwingLow + 1) {
      element->down = 0;
      value = kSwingLow;
    }
    element->value = value;
    return;
  }
  const i32 value = element->value + element->step;
  if (value > kSwingHigh - 1) {
    element->down = 1;
    element->value = kSwingHigh;
  } else {
    element->value = value;
  }
}

}  // namespace lifted
