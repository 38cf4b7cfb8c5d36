// List windows: a window of colour bands with a title, a body text and a drop shadow that drops in
// and folds away like the ruled panel, glides to a moved target, and for some kinds asks a
// two-way choice or a confirm or cancel of the menu input.
#include "lifted/library/strings/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/fold_animation.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

using namespace submenus;

namespace {

// The set-up's places for each kind's colours and opening sound.
constexpr u32 kTealOnBlue = 0x28FCA4, kOrange = 0x28FCC4, kTealOnDeepBlue = 0x28FD00;
constexpr u32 kNavy = 0x28FD20;
constexpr u32 kSilentOpening = 0x28FD7C, kSoundedOpening = 0x28FD84;

constexpr i32 kTitleLimit = 17, kBodyLimit = 215;  // characters, before the NUL

void SetColours(Ptr<ListWindow> window, Rgb bands, Rgb middle) {
  window->colour->Set(bands, kFadedIn);
  window->band_colour->Set(middle, kFadedIn);
}

// The game copied both texts unbounded, the title over the fields behind its 18 bytes and the body
// over the animation's: a longer text is cut to fit.
void CopyText(Ptr<char> to, Ptr<char> from, i32 limit, u32 return_address) {
  StringCopyN.From(return_address, to, from, static_cast<u32>(limit));
  to[limit] = 0;
}

}  // namespace

// Kinds from 6 on keep the colours and the opening sound the record held.
void SubmenuInitListWindow::Body(Ptr<ListWindow> window, i64 kind, Ptr<char> title, Ptr<char> body,
                                 F32 x, F32 y, F32 width, F32 height, F32 bottom_band_height,
                                 F32 shadow_x, F32 shadow_y, F32 shadow_width, F32 shadow_height) {
  window->target_x = x;
  window->target_y = y;
  window->target_width = width;
  window->target_height = height;
  window->shadow->target_x = shadow_x;
  window->shadow->target_y = shadow_y;
  window->shadow->target_width = shadow_width;
  window->shadow->target_height = shadow_height;
  window->title_band_height = 16.0f;
  window->bottom_band_height = bottom_band_height;
  window->width = 0.0f;
  window->height = 0.0f;
  if (static_cast<u64>(kind) < kListWindowKinds) {
    const u32 colours = ListWindowColourCases[static_cast<i32>(kind)];
    switch (colours) {
      case kTealOnBlue: SetColours(window, {5, 125, 150}, {2, 99, 119}); break;
      case kOrange: SetColours(window, {159, 68, 10}, {128, 54, 8}); break;
      case kTealOnDeepBlue: SetColours(window, {5, 125, 150}, {2, 77, 99}); break;
      case kNavy: SetColours(window, {23, 66, 109}, {17, 52, 85}); break;
      default:
        return Self.JumpTo(colours, window, kind, title, body, x, y, width, height,
                           bottom_band_height, shadow_x, shadow_y, shadow_width, shadow_height);
    }
    const u32 sound = ListWindowSoundCases[static_cast<i32>(kind)];
    switch (sound) {
      case kSilentOpening: window->opening_sound = 0; break;
      case kSoundedOpening: window->opening_sound = 1; break;
      default:
        return Self.JumpTo(sound, window, kind, title, body, x, y, width, height,
                           bottom_band_height, shadow_x, shadow_y, shadow_width, shadow_height);
    }
  }
  window->delay = 0;
  window->choice = 0;
  window->shown = 0;
  window->unk5C = 0;
  window->answer = kNoAnswer;
  window->kind = static_cast<u8>(kind);
  window->input_enabled = 1;
  CopyText(window->title, title, kTitleLimit, 0x28FDB8);
  if (body) {
    CopyText(window->body, body, kBodyLimit, 0x28FDC8);
  } else {
    window->body[0] = 0;
  }
  window->state = kSubmenuNew;
}

namespace {

constexpr i32 kSoundVolume = 127;
constexpr u64 kChoiceButtons = 0xA0;
constexpr i8 kPulseAfterChoice = 49;
constexpr i32 kPulsePeriod = 100;
constexpr F32 kGlideStep = 4.0f;

void SetUpOpening(Ptr<ListWindow> window) {
  const F32 half_width = window->target_width * 0.5f;
  const F32 half_height = window->target_height * 0.5f;
  const F32 step = half_width / 6.0f;
  window->state = kSubmenuOpening;
  window->settled = 0;
  window->colour->a = 0;
  window->band_colour->a = 0;
  window->shadow->x = window->target_x + half_width;
  window->shadow->y = window->target_y - half_height;
  window->x = window->target_x + half_width;
  window->y = window->target_y - half_height;
  window->width = 0.0f;
  window->overshoot_numerator = step * 50.0f;
  window->height = 0.0f;
  window->shadow->width = 0.0f;
  window->shadow->height = 0.0f;
  window->pulse = 0;
  window->travel = 0.0f;
  window->closing_frames = 0;
  window->opening_step = step;
}

u64 MenuInput() { return MenuInputBlock[0]->all; }

void Close(Ptr<ListWindow> window, u8 answer) {
  window->answer = answer;
  window->settled = 0;
  window->state = kSubmenuClosing;
}

// A two-way choice: a change of choice first, then confirm, then cancel, all in one frame.
void TakeChoice(Ptr<ListWindow> window) {
  if ((MenuInput() & kChoiceButtons) != 0) {
    PlaySoundEffect.From(0x290180, kMenuCursorSound, kSoundVolume);
    window->pulse = kPulseAfterChoice;
    window->choice = window->choice == 0 ? 1 : 0;
  }
  if ((MenuInput() & MenuNewPress(kMenuCross)) != 0) {
    if (window->choice != 0) {
      window->answer = kSecondAnswer;
      PlaySoundEffect.From(0x2901DC, kMenuCancelSound, kSoundVolume);
    } else {
      window->answer = kFirstAnswer;
      PlaySoundEffect.From(0x2901C4, kMenuConfirmSound, kSoundVolume);
    }
    window->settled = 0;
    window->state = kSubmenuClosing;
  }
  if ((MenuInput() & MenuNewPress(kMenuCircle)) != 0) {
    window->answer = kSecondAnswer;
    PlaySoundEffect.From(0x29020C, kMenuCancelSound, kSoundVolume);
    window->state = kSubmenuClosing;
    window->settled = 0;
  }
  window->pulse = static_cast<i8>(RemNoTrap(window->pulse + 1, kPulsePeriod));
}

void TakeInput(Ptr<ListWindow> window) {
  if (window->input_enabled == 0 || window->settled == 0) return;
  const u8 kind = window->kind;
  if (kind == kListWindowChoice) {
    TakeChoice(window);
  } else if (static_cast<u8>(kind - 3) < 3) {
    if ((MenuInput() & MenuNewPress(kMenuCross)) != 0) Close(window, kFirstAnswer);
    if ((MenuInput() & MenuNewPress(kMenuCircle)) != 0) Close(window, kSecondAnswer);
  }
}

// An open window glides to a moved target; a changed size opens it again from where it stands.
void Open(Ptr<ListWindow> window) {
  if (WaitOutDelay(window)) return;
  if (window->opening_sound != 0) {
    PlaySoundEffect.From(0x28FEF0, kMenuWarningSound, kSoundVolume);
    window->opening_sound = 0;
  }
  if (window->settled == 0) OpeningStep(window, 0x290094);
  if (window->width == window->target_width && window->height == window->target_height) {
    CountSettled(window);
    if (window->x != window->target_x) {
      ApproachFloat.From(0x29010C, &window->x, window->target_x, kGlideStep);
    }
    if (window->y != window->target_y) {
      ApproachFloat.From(0x290134, &window->y, window->target_y, kGlideStep);
    }
  } else {
    window->settled = 0;
  }
  TakeInput(window);
}

void Fold(Ptr<ListWindow> window) {
  if (WaitOutDelay(window)) return;
  ClosingStep(window,
              {ListWindowWidenFactor, ListWindowFallAcceleration, ListWindowFadeOutStep, 0x2904A0});
}

}  // namespace

// An answer stands for the one update that gives it; the window is closing by then.
void SubmenuUpdateListWindow::Body(Ptr<ListWindow> window) {
  window->answer = kNoAnswer;
  switch (window->state) {
    case kSubmenuNew:
      SetUpOpening(window);
      Open(window);
      return;
    case kSubmenuOpening: Open(window); return;
    case kSubmenuClosing: Fold(window); return;
    default: return;
  }
}

}  // namespace lifted
