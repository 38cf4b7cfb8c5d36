// The main page's dialog: a notice, or a question with two choices, sized to its message and
// centred on the screen.
#include "lifted/library/format/routines.h"
#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"

namespace lifted {
namespace {

inline constexpr i32 kNoticeListKind = 3;
inline constexpr i32 kQuestionListKind = 1;
inline constexpr u8 kSecondChoice = 1;

}  // namespace

// Any other kind only records itself.
void MainMenuPageOpenDialog::Body(i32 kind) {
  SubmenuPagePointer.Load()->dialog_kind = static_cast<u8>(kind);
  if (kind != kMainMenuNotice && kind != kMainMenuQuestion) return;
  const bool question = kind == kMainMenuQuestion;
  Local<char[128]> text;
  Ptr<char> message = MainMenuNoticeText;
  if (question) message = MainMenuQuestionText;
  FormatString(text, MainMenuDialogFormat, {message});
  Local<F32> measured_width, measured_height;
  SubmenuMeasureText(text, measured_width, measured_height);
  if (*measured_width < 304.0f) *measured_width = 304.0f;
  const F32 width = *measured_width + 48.0f;
  const F32 height = *measured_height + 48.0f;
  const F32 x = 320.0f - 0.5f * width;
  // The question's two choices lie in 32 more pixels below its text.
  const F32 y = question ? 224.0f - 0.5f * (height + 32.0f) : 224.0f - 0.5f * height;
  const F32 outer_height = question ? height + 48.0f : height + 16.0f;
  SubmenuInitListWindow(&SubmenuPagePointer.Load()->dialog_list,
                        question ? kQuestionListKind : kNoticeListKind, MainMenuDialogTitle, text,
                        x, y, width, height, 0.0f, x - 8.0f, y - 8.0f, width + 16.0f, outer_height);
  if (question) SubmenuPagePointer.Load()->dialog_list->choice = kSecondChoice;
}

}  // namespace lifted
