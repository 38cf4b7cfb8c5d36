// The creators of sprites, rectangles, header texts and numbers, and the fade of the last two.
// Each takes a slot of the given list and copies its descriptor into the element's payload; from a
// full list it gets 0 and writes nothing.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr i32 kFadeInStep = 16;
constexpr i32 kFadeOutStep = 25;
constexpr i32 kOpaque = 128;

// The payload of an element, seen as the record that its drawer reads.
template <class T>
Ptr<T> PayloadOf(Ptr<Menu2DElement> element) {
  return element->data.As<T>();
}

// Both fades are one routine over the fields of their kind.
template <class Element>
void StepFade(Ptr<Element> element) {
  if (element->close_request != 0) element->fade_state = kMenu2DFadingOut;
  const i8 state = element->fade_state;
  if (state == kMenu2DFadingOut) {
    const i32 alpha = element->alpha - kFadeOutStep;
    element->alpha = alpha;
    if (alpha <= 0) {
      element->alpha = 0;
      element->fade_state = kMenu2DFadedOut;
      if (element->close_request != 0) element->remove = 1;
    }
  } else if (state == kMenu2DFadingIn) {
    const i32 alpha = element->alpha + kFadeInStep;
    element->alpha = alpha;
    if (alpha >= kOpaque) {
      element->alpha = kOpaque;
      element->fade_state = kMenu2DShown;
    }
  }
}

}  // namespace

// Copied field by field: the three bytes after `blend_mode` keep what the slot held.
Ptr<Menu2DElement> CreateMenu2DSprite::Body(u32 list, Ptr<Menu2DSprite> descriptor) {
  const Ptr<Menu2DElement> element = AllocMenu2DElement(list);
  if (!element) return element;
  element->kind = kMenu2DSpriteKind;
  const Ptr<Menu2DSprite> sprite = PayloadOf<Menu2DSprite>(element);
  sprite->tex0 = descriptor->tex0;
  sprite->size_and_left = descriptor->size_and_left;
  sprite->top_and_right = descriptor->top_and_right;
  sprite->tex_bottom = descriptor->tex_bottom;
  sprite->x = descriptor->x;
  sprite->y = descriptor->y;
  sprite->alpha = descriptor->alpha;
  sprite->colour = descriptor->colour;
  sprite->depth = descriptor->depth;
  sprite->blend_mode = descriptor->blend_mode;
  return element;
}

// The corners go twice: last as one quadword from the descriptor's address rounded down to 16, so a
// descriptor that is not 16-byte aligned leaves the quadword below it there.
Ptr<Menu2DElement> CreateMenu2DRect::Body(u32 list, Ptr<Menu2DRect> descriptor) {
  const Ptr<Menu2DElement> element = AllocMenu2DElement(list);
  if (!element) return element;
  element->kind = kMenu2DRectKind;
  const Ptr<Menu2DRect> rect = PayloadOf<Menu2DRect>(element);
  for (i32 n = 0; n < 6; ++n) rect->words[n] = descriptor->words[n];
  SecondVectorCopy(rect, descriptor);
  return element;
}

Ptr<Menu2DElement> CreateMenu2DHeaderText::Body(u32 list, Ptr<void> descriptor) {
  const Ptr<Menu2DElement> element = AllocMenu2DElement(list);
  if (!element) return element;
  element->kind = kMenu2DHeaderTextKind;
  element->update = Menu2DElementRoutine(FadeMenu2DHeaderText.pc);
  MoveBlock(element->data, descriptor, kMenu2DHeaderTextBytes);
  element.As<Menu2DHeaderTextElement>()->close_request = 0;
  return element;
}

// Once a pass: up by 16 to 128 while fading in, down by 25 to 0 while fading out; a text asked to
// close is freed by the pass after the one that ends its fade.
void FadeMenu2DHeaderText::Body(Ptr<Menu2DHeaderTextElement> element) { StepFade(element); }

Ptr<Menu2DElement> CreateMenu2DHeaderNumber::Body(u32 list, Ptr<void> descriptor) {
  const Ptr<Menu2DElement> element = AllocMenu2DElement(list);
  if (!element) return element;
  element->kind = kMenu2DHeaderNumberKind;
  element->update = Menu2DElementRoutine(FadeMenu2DHeaderNumber.pc);
  MoveBlock(element->data, descriptor, kMenu2DHeaderNumberBytes);
  element.As<Menu2DHeaderNumberElement>()->close_request = 0;
  return element;
}

void FadeMenu2DHeaderNumber::Body(Ptr<Menu2DHeaderNumberElement> element) { StepFade(element); }

}  // namespace lifted
