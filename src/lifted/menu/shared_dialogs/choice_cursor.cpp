// The choice cursor of the dialogs: two buttons side by side, left and right move the choice with
// a sound, the chosen button's alpha pulses, and on the dialog's commit both fade out.
#include "lifted/library/soft_float/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

constexpr i32 kSoundVolume = 127;
// The age counter stops one past this, at 1000000, so it cannot wrap back to 0, the value by which
// RunButtonPass knows the cursor's first frame.
constexpr u32 kOldestAge = 999999;
constexpr u8 kAddScaledSource = 0x48;  // ALPHA: (source - 0) * source alpha + destination

constexpr u32 kTestRegister = 0x47;
constexpr u64 kDepthAlways = 0x30000;
constexpr u32 kCallTag = 5;
constexpr u32 kSpriteTag = 1;

// The two dialog styles that have a cursor; the style also says which button is chosen when the
// cursor appears.
constexpr i8 kStartFirst = 2, kStartSecond = 3;

// Cuts the pad's word to its low 32 bits, where the new-press bits tested here lie.
u32 PadWord(i32 pad) { return static_cast<u32>(MenuInputBlock[pad]->all.Load()); }

bool Pressed(u32 bits) { return (PadWord(0) & bits) != 0 || (PadWord(1) & bits) != 0; }

// A direction counts on a pad that has neither confirm nor cancel newly pressed.
bool Moved(u32 direction) {
  // The mask keeps the direction, confirm and cancel bits, and the comparison holds when the
  // direction alone is left. Left together with confirm fails for that pad, yet left by itself on
  // the other pad still counts.
  return (PadWord(0) & (MenuNewPress(kMenuCross) | MenuNewPress(kMenuCircle) | direction)) ==
             direction ||
         (PadWord(1) & (MenuNewPress(kMenuCross) | MenuNewPress(kMenuCircle) | direction)) ==
             direction;
}

void SetColour(Ptr<MenuSpriteRecord> button, F32 red, F32 green, F32 blue, F32 alpha) {
  button->red = red;
  button->green = green;
  button->blue = blue;
  button->alpha = alpha;
}

void SetCorners(Ptr<MenuSpriteRecord> button, Ptr<DialogRect> rect) {
  button->x0 = rect->left;
  button->z0 = 1.0f;
  button->y0 = rect->top;
  button->x1 = rect->right;
  button->z1 = 1.0f;
  button->y1 = rect->bottom;
}

void SetTexels(Ptr<MenuSpriteRecord> button, Ptr<DialogRect> rect) {
  button->u0 = static_cast<i32>(FloatToUInt(rect->left));
  button->v0 = static_cast<i32>(FloatToUInt(rect->top));
  button->u1 = static_cast<i32>(FloatToUInt(rect->right));
  button->v1 = static_cast<i32>(FloatToUInt(rect->bottom));
}

// The selectors replace the low byte of the ALPHA word and keep the rest.
void SetBlending(Ptr<MenuSpriteRecord> button) {
  const u64 blend = button->blend;
  button->blended = 1;
  button->blend = (blend & ~u64{0xFF}) | kAddScaledSource;
  button->blend_fix = 0;
}

// Sets alpha 255 with the flag still rising, so the next Pulse only clamps and turns the flag, and
// the fall starts on the one after. `DialogChoice` repeats the choice for the dialogs, which pick
// their closing sound by it.
void ChooseFirst(Ptr<ChoiceCursorRecord> cursor) {
  cursor->first_rising = 1;
  SetColour(cursor->first, 255.0f, 160.0f, 144.0f, 255.0f);
  SetColour(cursor->second, 48.0f, 64.0f, 64.0f, 128.0f);
  cursor->second_rising = 0;
  cursor->choice = 0;
  DialogChoice = 0;
}

// The mirror of ChooseFirst. The button not chosen rests at alpha 128, because the pulse runs on
// the chosen one alone.
void ChooseSecond(Ptr<ChoiceCursorRecord> cursor) {
  cursor->first_rising = 0;
  SetColour(cursor->first, 64.0f, 48.0f, 40.0f, 128.0f);
  SetColour(cursor->second, 128.0f, 180.0f, 200.0f, 255.0f);
  cursor->second_rising = 1;
  cursor->choice = 1;
  DialogChoice = 1;
}

// True once the button has faded out.
bool FadeOut(Ptr<MenuSpriteRecord> button, F32 step) {
  // Holds the alpha at 0 instead of letting it go negative: with 5 left and a step of 8 it becomes
  // 0 and the answer is true, as it is on later calls.
  const F32 alpha = button->alpha - step;
  if (alpha > 0.0f) {
    button->alpha = alpha;
    return false;
  }
  button->alpha = 0.0f;
  return true;
}

// Swings the alpha between 96 and 255 and turns at either end after clamping. With a step of 8, a
// rising 250 becomes 255 and turns, and the next call gives 247.
void Pulse(Ptr<MenuSpriteRecord> button, Ptr<i8> rising, F32 step) {
  if (*rising != 0) {
    const F32 alpha = button->alpha + step;
    if (alpha < 255.0f) {
      button->alpha = alpha;
    } else {
      button->alpha = 255.0f;
      *rising = 0;
    }
  } else {
    const F32 alpha = button->alpha - step;
    if (alpha > 96.0f) {
      button->alpha = alpha;
    } else {
      button->alpha = 96.0f;
      *rising = 1;
    }
  }
}

// One button's pass of the normal mode. Both passes read the pads, so a move runs twice a frame.
void RunButtonPass(i32 button, F32 step) {
  Ptr<ChoiceCursorRecord> cursor = ChoiceCursorPointer;
  // A new confirm on either pad ends the pass, so the choice cannot move and the alpha holds in
  // the frame that decides the dialog. At age 0 the pass goes on in spite of it.
  if ((PadWord(0) & MenuNewPress(kMenuCross)) != 0 ||
      (PadWord(1) & MenuNewPress(kMenuCross)) != 0) {
    if (cursor->age != 0) return;
  }
  // Left is tested first, so it wins when the pads disagree. A move takes the place of the pulse
  // in its pass; the second pass sets the same choice and colours again and repeats the sound
  // call.
  if (Moved(MenuNewPress(kMenuLeft))) {
    PlaySoundEffect.From(0x1FF440, kMenuCursorSound, kSoundVolume);
    ChooseFirst(ChoiceCursorPointer);
  } else if (Moved(MenuNewPress(kMenuRight))) {
    PlaySoundEffect.From(0x1FF4B4, kMenuCursorSound, kSoundVolume);
    ChooseSecond(ChoiceCursorPointer);
  } else if (cursor->choice == button) {
    // Without a move just one of the two passes matches the choice, so the chosen button takes one
    // pulse step a frame.
    if (button == 0) {
      Pulse(cursor->first, &cursor->first_rising, step);
    } else {
      Pulse(cursor->second, &cursor->second_rising, step);
    }
  }
}

}  // namespace

// A taken slot registers nothing; the dialog then has no cursor, and its commit only answers.
void CreateChoiceCursor::Body(Ptr<ChoiceCursorParams> params) {
  const i32 slot = FindFreeMenuSlot.From(0x1FEF94, params->widget);
  Ptr<ChoiceCursorRecord> cursor = ChoiceCursorPointer;
  if (slot >= 0) {
    MenuSlotTables->updates[slot] = ChoiceCursorUpdate;
    MenuSlotTables->draws[slot] = ChoiceCursorDraw;
    MenuSlotTables->finals[slot] = ChoiceCursorFinish;
  }
  cursor->closing = 0;
  cursor->slot = slot;
  cursor->age = 0;
  cursor->unkCC = 0;
  cursor->finished = 0;
  cursor->unkD3 = 0;
  cursor->texture = params->unk40;
  cursor->confirmed = 0;
  cursor->unkD4 = 0;
  cursor->fading_first = 0;

  // The result starts as the opposite of the choice and stands until CommitChoiceCursor writes it.
  // Another style would leave the choice, the pulse flags and the colours as the record last had
  // them.
  const i8 kind = static_cast<i8>(params->style.Load());
  if (kind == kStartFirst) {
    cursor->first_rising = 1;
    cursor->second_rising = 0;
    cursor->choice = 0;
    DialogChoiceResult = 1;
    DialogChoice = 0;
  } else if (kind == kStartSecond) {
    cursor->first_rising = 0;
    cursor->second_rising = 1;
    cursor->choice = 1;
    DialogChoice = 1;
    DialogChoiceResult = 0;
  }

  SetCorners(cursor->first, params->first);
  SetTexels(ChoiceCursorPointer.Load()->first, params->first_image);
  cursor = ChoiceCursorPointer;
  if (kind == kStartFirst) SetColour(cursor->first, 255.0f, 160.0f, 144.0f, 255.0f);
  if (kind == kStartSecond) SetColour(cursor->first, 64.0f, 48.0f, 40.0f, 128.0f);
  SetBlending(cursor->first);

  SetCorners(cursor->second, params->second);
  SetTexels(ChoiceCursorPointer.Load()->second, params->second_image);
  cursor = ChoiceCursorPointer;
  if (kind == kStartFirst) SetColour(cursor->second, 48.0f, 64.0f, 64.0f, 128.0f);
  if (kind == kStartSecond) SetColour(cursor->second, 128.0f, 180.0f, 200.0f, 255.0f);
  SetBlending(cursor->second);
}

void ChoiceCursorUpdate::Body(i32) {
  Ptr<ChoiceCursorRecord> cursor = ChoiceCursorPointer;
  // Confirm is tested before cancel, so pressing both in one frame leaves the flag at 1.
  if ((PadWord(0) & MenuNewPress(kMenuCross)) != 0 ||
      (PadWord(1) & MenuNewPress(kMenuCross)) != 0) {
    cursor->confirmed = 1;
  } else if (Pressed(MenuNewPress(kMenuCircle))) {
    cursor->confirmed = 0;
  }

  // Either the commit or a request to leave the menu starts the fade, and from then on the pads no
  // longer move the choice. The button that reaches 0 first sets `finished`.
  if (MenuLeaveRequest != 0 || cursor->closing != 0) {
    const F32 step = ChoiceCursorFadeStep;
    if (FadeOut(cursor->first, step)) cursor->finished = 1;
    if (FadeOut(cursor->second, step)) cursor->finished = 1;
  } else if (cursor->fading_first != 0) {
    cursor->first->alpha = cursor->first->alpha - ChoiceCursorAltFadeStep;
  } else {
    const F32 step = ChoiceCursorPulseStep;
    RunButtonPass(0, step);
    RunButtonPass(1, step);
  }

  cursor = ChoiceCursorPointer;
  const u32 age = cursor->age;
  if (age <= kOldestAge) cursor->age = age + 1;
}

// The depth test is set to pass always before the two sprites, so what was drawn earlier cannot
// hide the buttons. The return tag ends the packets and has to stay last.
void ChoiceCursorDraw::Body(i32) {
  EmitGsRegisterPacket.From(0x1FF6BC, kTestRegister, kDepthAlways, kCallTag, 1);
  EmitSpritePacket.From(0x1FF6CC, ChoiceCursorPointer.Load()->texture,
                        ChoiceCursorPointer.Load()->first, kSpriteTag);
  EmitSpritePacket.From(0x1FF6E0, ChoiceCursorPointer.Load()->texture,
                        ChoiceCursorPointer.Load()->second, kSpriteTag);
  EmitDmaRetTag.From(0x1FF6E8);
}

// A cursor made without a slot has none to free.
void ChoiceCursorFinish::Body(i32) {
  // Does nothing until the update's fade has set `finished`; the three entries are then cleared
  // together, so that no routine of this cursor is left in the slot.
  const Ptr<ChoiceCursorRecord> cursor = ChoiceCursorPointer;
  if (cursor->finished == 0) return;
  const i32 slot = cursor->slot;
  if (slot < 0) return;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
}

// A cancel on either pad answers 1, whichever button is chosen.
i32 CommitChoiceCursor::Body() {
  // The dialogs call this in the frame that decides them, while the press is still new. Without a
  // cancel the answer is the chosen button, 0 or 1, and `closing` then turns the update to its
  // fade.
  if ((PadWord(0) & MenuNewPress(kMenuCircle)) != 0) {
    DialogChoiceResult = 1;
  } else {
    const Ptr<ChoiceCursorRecord> cursor = ChoiceCursorPointer;
    if ((PadWord(1) & MenuNewPress(kMenuCircle)) != 0) {
      DialogChoiceResult = 1;
    } else {
      DialogChoiceResult = static_cast<u8>(cursor->choice.Load());
    }
  }
  ChoiceCursorPointer.Load()->closing = 1;
  return 1;
}

}  // namespace lifted
