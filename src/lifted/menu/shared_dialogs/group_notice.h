// What the build screens check of a choice that needs an item of a group, and the message they show
// when the player holds none.
#pragma once

#include "lifted/menu/loading/routines.h"
#include "lifted/menu/shared_dialogs/choice_layout.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

inline constexpr i32 kItemFlagGroupBytes = 64;

// Whether any item of the group is flagged in one of the ItemFlagTables.
inline bool AnyItemFlag(Ptr<u8> table, i32 group) {
  const Ptr<u8> flags = table + kItemFlagGroupBytes * group;
  for (i32 k = 0; k < kItemFlagGroupBytes; ++k) {
    if (flags[k] != 0) return true;
  }
  return false;
}

// The refusal sound, then a message in the middle of the screen: the text of the record after
// table 3302's record of key 0, closed by a press or after a while. The screen stays as it is
// under it while the dialog holds the keys.
inline void ShowMissingGroupNotice(Ptr<void> style) {
  constexpr i32 kLoudest = 127;
  constexpr i32 kNoticeKey = 0;
  PlaySoundEffect(kMenuWarningSound, kLoudest);
  const i32 k = FindTable3302Record(kNoticeKey);
  const Ptr<char> text = MenuTexts3302[k + 1]->text;
  Local<F32> x;
  CenteredTextX(text, x);
  constexpr ChoiceDialogPlaces kPlaces = {.outer = {100.0f, 180.0f, 540.0f, 268.0f},
                                          .inner = {108.0f, 188.0f, 532.0f, 260.0f},
                                          .title = {116.0f, 192.0f},
                                          .text_y = 220.0f,
                                          .choices = {208.0f, 222.0f, 248.0f, 222.0f}};
  Local<ChoiceDialogLayout> layout;
  FillChoiceDialogLayout(layout, kPlaces, *x, style, text);
  MenuDialogRoutine = nullptr;
  OpenChoiceDialog(layout.As<ChoiceDialogArgs>());  // The dialog reads the layout as its arguments.
}

}  // namespace lifted
