// Whether a selection row holds a machine, with the warning that it does not: a sound and a
// dialog with the warning text of the menus' text table.
#include "lifted/menu/dialogs/records.h"
#include "lifted/menu/dialogs/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

GLOBAL(0x46863C, Unk46863C, u8);
GLOBAL(0x4D9A08, EmptyRowDialogStyle, char[]);

constexpr i32 kWarningSound = 1017;
constexpr i32 kWarningSoundLevel = 127;
constexpr i64 kEmptyRowText = 8;  // the key of the warning's text

}  // namespace

// 1 when the row's word names a machine; 0 otherwise, with the warning when asked for it.
i32 Table3302PanelD::Body(i64 row_word, i32 warn) {
  if (row_word != kNoPart) return 1;
  if (static_cast<u8>(warn) == 0) return 0;
  PlaySoundEffect(kWarningSound, kWarningSoundLevel);
  Unk46863C = 0;
  const i32 index = FindTable3302Record(kEmptyRowText);
  const Ptr<char> text = MenuTexts3302[index]->text;
  Local<F32> x;
  CenteredTextX(text, x);
  Local<ChoiceDialogLayout> layout;
  layout->outer[0] = 124.0f;
  layout->outer[1] = 180.0f;
  layout->outer[2] = 516.0f;
  layout->outer[3] = 268.0f;
  layout->inner[0] = 132.0f;
  layout->inner[1] = 188.0f;
  layout->inner[2] = 508.0f;
  layout->inner[3] = 260.0f;
  layout->text_area[0] = 140.0f;
  layout->text_area[1] = 192.0f;
  layout->text_x = *x;
  layout->text_y = 220.0f;
  layout->first_choice_x = 220.0f;
  layout->first_choice_y = 244.0f;
  layout->second_choice_x = 340.0f;
  layout->second_choice_y = 244.0f;
  layout->unk40 = 104.0f;
  layout->unk44 = 0;
  layout->unk48 = 100;
  layout->unk4C = 1;
  layout->style = EmptyRowDialogStyle;
  layout->text = text;
  layout->unk58 = 2;
  OpenChoiceDialog(layout.As<ChoiceDialogArgs>());  // The dialog reads the layout as its arguments.
  MenuDialogRoutine = nullptr;                      // no follow-up
  return 0;
}

}  // namespace lifted
