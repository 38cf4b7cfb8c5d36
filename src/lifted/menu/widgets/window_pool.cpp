// The window pool, and how a window lives: it opens sideways from its centre while it fades in,
// and on request collapses to a line while it spreads and fades out, then is freed in the final
// pass of the frame in which it finished.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/widgets/windows.h"

namespace lifted {

namespace menu_widgets {

Ptr<MenuWindowRecord> FindWindow(i32 id) {
  for (i32 k = 0; k < kMenuWindows; ++k) {
    LoopHead();
    const Ptr<MenuWindowRecord> window = MenuWindowPool[k];
    if (window->in_use != 0 && window->id == id) return window;
  }
  return nullptr;
}

// The game's search ran on past the table when every record was in use, and took the word after
// it, the list pool's first entry, for a record.
Ptr<MenuWindowRecord> TakeFreeWindow() {
  for (i32 k = 0; k < kMenuWindows; ++k) {
    LoopHead();
    const Ptr<MenuWindowRecord> window = MenuWindowPool[k];
    if (window->in_use == 0) {
      window->in_use = 1;
      return window;
    }
  }
  return nullptr;
}

void ReleaseWindow(Ptr<MenuWindowRecord> window) {
  const i32 slot = window->id;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
  window->in_use = 0;
}

void RegisterWindowSlot(i32 slot, MenuSlotRoutine update, MenuSlotRoutine draw,
                        MenuSlotRoutine final) {
  MenuSlotTables->updates[slot] = update;
  MenuSlotTables->draws[slot] = draw;
  MenuSlotTables->finals[slot] = final;
}

void StartMiddleAsLine(Ptr<MenuWindowRecord> window, F32 centre, F32 top, F32 bottom) {
  const Ptr<MenuSpriteRecord> middle = window->middle;
  middle->x0 = centre;
  middle->x1 = centre;
  middle->y0 = top;
  middle->y1 = bottom;
  middle->z0 = 1.0f;
  middle->z1 = 1.0f;
  middle->red = window->base_colour[0];
  middle->green = window->base_colour[1];
  middle->blue = window->base_colour[2];
  middle->alpha = 0.0f;
  middle->blended = 1;
  // Selectors A = Cs, B = Cd, C = As, D = Cd, one pair at a time; the other bits stay.
  middle->blend = middle->blend & ~u64{0x03};
  middle->blend = (middle->blend & ~u64{0x0C}) | 0x04;
  middle->blend = middle->blend & ~u64{0x30};
  middle->blend = (middle->blend & ~u64{0xC0}) | 0x40;
  middle->blend_fix = 0;
}

void CopyMiddleToCaps(Ptr<MenuWindowRecord> window) {
  CopyWidgetParams(window->left_cap, window->middle);
  CopyWidgetParams(window->right_cap, window->middle);
}

// The running sum grows on every opening frame, also once the edges have settled; while the sides
// move, the top and bottom stand out by the excess over the sum.
void OpenWindowStep(Ptr<MenuWindowRecord> window) {
  const Ptr<MenuSpriteRecord> middle = window->middle;
  const F32 step = window->opening_step;
  window->spread = window->spread + step;
  const F32 left = middle->x0 - step;
  if (window->target_left < left) {
    const F32 excess = window->excess_numerator / window->spread;
    middle->x0 = left;
    window->opening_excess = excess;
    middle->y0 = window->target_top - excess;
  } else {
    middle->x0 = window->target_left;
    middle->y0 = window->target_top;
  }
  const F32 right = middle->x1 + step;
  if (right < window->target_right) {
    const F32 excess = window->excess_numerator / window->spread;
    middle->x1 = right;
    window->opening_excess = excess;
    middle->y1 = window->target_bottom + excess;
  } else {
    middle->x1 = window->target_right;
    middle->y1 = window->target_bottom;
  }
  const F32 alpha = middle->alpha + window->fade_step;
  if (window->target_alpha > alpha) {
    middle->alpha = alpha;
    window->left_cap->alpha = window->left_cap->alpha + window->fade_step;
    window->right_cap->alpha = window->right_cap->alpha + window->fade_step;
  } else {
    middle->alpha = window->target_alpha;
    window->right_cap->alpha = window->target_alpha;
    window->left_cap->alpha = window->target_alpha;
  }
}

// On closing frame j the collapse speed is j * K2 and the spread K1 * (2^2 + ... + (j + 1)^2).
void CloseWindowStep(Ptr<MenuWindowRecord> window, Ptr<WindowClosing> closing) {
  const Ptr<MenuSpriteRecord> middle = window->middle;
  const i32 frames = window->closing_frames;
  if (frames == 0) {
    window->closing_line = (window->target_bottom + window->target_top) * 0.5f;
    window->spread = 0.0f;
    window->collapse_speed = 0.0f;
  }
  const F32 square = UnsignedToFloat(static_cast<u32>((frames + 2) * (frames + 2)));
  window->closing_frames = frames + 1;
  const F32 collapse = window->collapse_speed + closing->collapse_step;
  const F32 spread = window->spread + square * closing->spread_factor;
  window->collapse_speed = collapse;
  window->spread = spread;
  middle->x0 = middle->x0 - spread;
  const F32 top = middle->y0 + collapse;
  middle->y0 = top < window->closing_line ? top : window->closing_line;
  middle->x1 = middle->x1 + spread;
  const F32 bottom = middle->y1 - collapse;
  middle->y1 = window->closing_line < bottom ? bottom : window->closing_line;
  const F32 alpha = middle->alpha - closing->fade_step;
  if (alpha > 0.0f) {
    middle->alpha = alpha;
    window->left_cap->alpha = window->left_cap->alpha - closing->fade_step;
    window->right_cap->alpha = window->right_cap->alpha - closing->fade_step;
  } else {
    middle->alpha = 0.0f;
    window->finished = 1;
    window->right_cap->alpha = 0.0f;
    window->left_cap->alpha = 0.0f;
  }
}

void CountWindowAge(Ptr<MenuWindowRecord> window) {
  const u32 age = window->age;
  if (age < kMaximumWindowAge) window->age = age + 1;
}

}  // namespace menu_widgets

using namespace menu_widgets;

i32 InitMenuWindowPool::Body(Ptr<MenuWindowRecord> area) {
  for (i32 k = 0; k < kMenuWindows; ++k) {
    LoopHead();
    MenuWindowPool[k] = area + k;
    MenuWindowPool[k]->in_use = 0;
  }
  return kMenuWindows * SizeOf<MenuWindowRecord>();
}

namespace {

// The highlight ramps all three pieces a quarter of the way to the lit colour each frame while the
// cursor is on the window, and back to the base colour while it is not. Only the middle piece's
// red decides when a ramp ends.
constexpr F32 kLitColour[3] = {240.0f, 110.0f, 15.0f};

Ptr<F32> ColourOf(Ptr<MenuSpriteRecord> piece, i32 channel) { return &piece->red + channel; }

void SetPieceColours(Ptr<MenuWindowRecord> window, i32 channel, F32 value) {
  *ColourOf(window->middle, channel) = value;
  *ColourOf(window->left_cap, channel) = value;
  *ColourOf(window->right_cap, channel) = value;
}

// Each channel of each piece moves by the channel's step, towards the lit colour or away from it.
void StepPieceColours(Ptr<MenuWindowRecord> window, bool towards_lit) {
  for (i32 channel = 0; channel < 3; ++channel) {
    const F32 step = window->highlight_steps[channel];
    const Ptr<MenuSpriteRecord> pieces[] = {window->middle, window->left_cap, window->right_cap};
    for (const Ptr<MenuSpriteRecord> piece : pieces) {
      const Ptr<F32> colour = ColourOf(piece, channel);
      *colour = towards_lit ? *colour + step : *colour - step;
    }
  }
}

void Highlight(Ptr<MenuWindowRecord> window) {
  const bool by_group = MenuInputPhase == kMenuInputOpen && window->highlight_group != kNoHighlight;
  if (!by_group && window->follows_cursor == 0) return;
  const i32 selection = MenuCursorTable[window->cursor_entry];
  const Ptr<MenuSpriteRecord> middle = window->middle;
  if (selection == window->item) {
    if (middle->red + window->highlight_steps[0] < kLitColour[0]) {
      StepPieceColours(window, true);
    } else {
      for (i32 channel = 0; channel < 3; ++channel) {
        SetPieceColours(window, channel, kLitColour[channel]);
      }
    }
  } else if (middle->red - window->highlight_steps[0] > window->base_colour[0]) {
    StepPieceColours(window, false);
  } else {
    for (i32 channel = 0; channel < 3; ++channel) {
      SetPieceColours(window, channel, window->base_colour[channel]);
    }
  }
}

}  // namespace

// A window asked to close that is not visible stays as it is, and so never finishes.
void UpdateMenuWindow::Body(i32 id) {
  const Ptr<MenuWindowRecord> window = FindWindow(id);
  if (!window) return;
  if (MenuLeaveRequest != 0 || window->close_requested != 0) {
    if (window->visible != 0) CloseWindowStep(window, StandardWindowClosing);
  } else {
    OpenWindowStep(window);
  }
  Highlight(window);
  CountWindowAge(window);
}

void UpdateBorderedWindow::Body(i32 id) {
  const Ptr<MenuWindowRecord> window = FindWindow(id);
  if (!window) return;
  if (MenuLeaveRequest != 0 || window->close_requested != 0) {
    CloseWindowStep(window, BorderedWindowClosing);
  } else {
    OpenWindowStep(window);
  }
  CountWindowAge(window);
}

// The alternative style does not heed the request to close every window.
void UpdateAltWindow::Body(i32 id) {
  const Ptr<MenuWindowRecord> window = FindWindow(id);
  if (!window) return;
  if (window->close_requested != 0) {
    CloseWindowStep(window, AltWindowClosing);
  } else {
    OpenWindowStep(window);
  }
  CountWindowAge(window);
}

i32 FinishMenuWindow::Body(i32 id) {
  const Ptr<MenuWindowRecord> window = FindWindow(id);
  if (!window || window->finished == 0) return 0;
  ReleaseWindow(window);
  return window->close_mode;
}

}  // namespace lifted
