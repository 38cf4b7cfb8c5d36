// Whether a selection row holds a machine, with the warning that it does not: a sound and a
// dialog with the warning text of the menus' text table.
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/shared_dialogs/choice_layout.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

GLOBAL(0x46863C, Unk46863C, u8);
GLOBAL(0x4D9A08, EmptyRowDialogStyle, char[]);

constexpr i32 kWarningSoundLevel = 127;
constexpr i64 kEmptyRowText = 8;  // the key of the warning's text

}  // namespace

// 1 when the row's word names a machine; 0 otherwise, with the warning when asked for it.
i32 Table3302PanelD::Body(i64 row_word, i32 warn) {
  if (row_word != kNoPart) return 1;
  if (static_cast<u8>(warn) == 0) return 0;
  PlaySoundEffect(kMenuWarningSound, kWarningSoundLevel);
  Unk46863C = 0;
  const i32 index = FindTable3302Record(kEmptyRowText);
  const Ptr<char> text = MenuTexts3302[index]->text;
  Local<F32> x;
  CenteredTextX(text, x);
  constexpr ChoiceDialogPlaces kPlaces = {.outer = {124.0f, 180.0f, 516.0f, 268.0f},
                                          .inner = {132.0f, 188.0f, 508.0f, 260.0f},
                                          .title = {140.0f, 192.0f},
                                          .text_y = 220.0f,
                                          .choices = {220.0f, 244.0f, 340.0f, 244.0f}};
  Local<ChoiceDialogLayout> layout;
  FillChoiceDialogLayout(layout, kPlaces, *x, EmptyRowDialogStyle.As<void>(), text);
  OpenChoiceDialog(layout.As<ChoiceDialogArgs>());  // The dialog reads the layout as its arguments.
  MenuDialogRoutine = nullptr;                      // no follow-up
  return 0;
}

}  // namespace lifted
