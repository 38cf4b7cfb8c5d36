// The labelled window: a box with a label on it that opens, is shown, highlighted or dimmed, and
// closes, letting both go when its owner has asked it to close.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/list_overlays/element_parts.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"

namespace lifted {
namespace {

using namespace parts;

constexpr u32 kNormalColour = 0x57D96, kVariant2Colour = 0xFF862D;
constexpr u32 kNormalDepth = 0xF42C0, kStyledDepth = 0xF523F, kLabelDepth = 0xF42CC;
constexpr u32 kLabelColour = 210, kLitColour = 250, kDimColour = 144;

}  // namespace

// Made shown: the box open and the label at full alpha.
Ptr<LabelledWindowElement> CreateLabelledWindow::Body(i32 style, Ptr<Menu2DBoxRect> rect,
                                                      i32 window_byte, i32 x_offset, i32 y_offset,
                                                      Ptr<char> text, i32 font, i32 variant) {
  const Ptr<LabelledWindowElement> element = AllocMenu2DElement(0).As<LabelledWindowElement>();
  if (!element) return element;
  element->kind = 0;
  element->update = LabelledWindowShownRoutine.As<void(Ptr<Menu2DElement>)>();
  element->variant = static_cast<u8>(variant);
  element->window = CreateMenu2DBox(style != 0 ? 3 : 0, 0, window_byte, rect,
                                    variant == 2 ? kVariant2Colour : kNormalColour,
                                    style != 0 ? kStyledDepth : kNormalDepth, variant);

  const Local<HeaderTextDescriptor> label;
  label->x = static_cast<i16>(x_offset + Trunc(rect->x0));
  label->y = static_cast<i16>(y_offset + Trunc(rect->y0));
  label->text = text;
  label->colour = kLabelColour;
  label->alpha = 128;
  label->depth = kLabelDepth;
  label->font = static_cast<u8>(font);
  label->fade_state = kMenu2DShown;
  element->label = CreateMenu2DHeaderText(0, label.As<void>()).As<Menu2DHeaderTextElement>();
  element->state = kPartShown;
  element->close_request = 0;
  return element;
}

void ShowLabelledWindow::Body(Ptr<LabelledWindowElement> element) {
  const Ptr<Menu2DHeaderTextElement> label = element->label;
  const Ptr<Menu2DBoxElement> window = element->window;
  if (window) OpenMenu2DBox(window);
  if (label) {
    label->fade_state = kMenu2DFadingIn;
    label->alpha = 0;
  }
  element->state = kPartOpening;
  element->update = LabelledWindowOpeningRoutine.As<void(Ptr<Menu2DElement>)>();
}

void HideLabelledWindow::Body(Ptr<LabelledWindowElement> element) {
  const Ptr<Menu2DHeaderTextElement> label = element->label;
  if (label) label->fade_state = kMenu2DFadingOut;
  element->state = kPartClosing;
  const Ptr<Menu2DBoxElement> window = element->window;
  if (window) CloseMenu2DBox(window);
  element->update = LabelledWindowClosingRoutine.As<void(Ptr<Menu2DElement>)>();
}

// A missing part counts as done.
void LabelledWindowOpeningRoutine::Body(Ptr<LabelledWindowElement> element) {
  if (element->state != kPartOpening) return;
  const Ptr<Menu2DHeaderTextElement> label = element->label;
  const Ptr<Menu2DBoxElement> window = element->window;
  if ((!label || label->fade_state == kMenu2DShown) &&
      (!window || window->box_state == kBoxStanding)) {
    element->state = kPartShown;
    element->update = LabelledWindowShownRoutine.As<void(Ptr<Menu2DElement>)>();
  }
}

void LabelledWindowShownRoutine::Body(Ptr<LabelledWindowElement> element) {
  const Ptr<Menu2DBoxElement> window = element->window;
  const Ptr<Menu2DHeaderTextElement> label = element->label;
  if (element->close_request != 0) return HideLabelledWindow(element);
  if (element->state == kLabelledWindowDimmed) {
    if (window) window->box_state = kBoxHeld;
    if (label) label->colour = kDimColour;
    return;
  }
  // Back from dimmed: the box shows its variant again by itself.
  if (window && window->box_state == kBoxHeld) {
    window->box_state = kBoxStanding;
    window->colour = static_cast<i32>(kNormalColour);
  }
  if (window) window->selection = element->variant;
  if (label) label->colour = element->variant != 0 ? kLitColour : kLabelColour;
}

void LabelledWindowClosingRoutine::Body(Ptr<LabelledWindowElement> element) {
  if (element->state != kPartClosing) return;
  const Ptr<Menu2DHeaderTextElement> label = element->label;
  const Ptr<Menu2DBoxElement> window = element->window;
  if ((label && label->fade_state != kMenu2DFadedOut) ||
      (window && window->box_state != kBoxClosed)) {
    return;
  }
  element->update = nullptr;
  element->state = kPartClosed;
  if (element->close_request != 0) {
    Release(&element->window);
    Release(&element->label);
    element->remove = 1;
  }
}

}  // namespace lifted
