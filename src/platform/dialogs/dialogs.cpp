/*
 * Shows a message box through SDL, the same way on every system. The dialog's kind, texts and
 * buttons are translated into SDL's structures, which only borrow the strings, and the call then
 * blocks until there is an answer.
 */
#include "platform/dialogs/dialogs.h"

#include <SDL3/SDL_messagebox.h>

#include "platform/process.h"

namespace platform {
namespace {

SDL_MessageBoxFlags IconOf(MessageDialog::Kind kind) {
  switch (kind) {
    case MessageDialog::kError: return SDL_MESSAGEBOX_ERROR;
    case MessageDialog::kWarning: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
  }
}

}  // namespace

std::optional<int> ShowMessageDialog(const MessageDialog& dialog) {
  std::vector<SDL_MessageBoxButtonData> buttons;
  for (const DialogButton& button : dialog.buttons) {
    const SDL_MessageBoxButtonFlags keys =
        (button.on_return ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0) |
        (button.on_escape ? SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT : 0);
    // Button ids should not be negative, since a negative answer is taken as no choice.
    buttons.push_back({keys, button.id, button.text});
  }
  const SDL_MessageBoxData box = {
      .flags = IconOf(dialog.kind) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
      .title = dialog.title.c_str(),
      .message = dialog.text.c_str(),
      .numbuttons = static_cast<int>(buttons.size()),
      .buttons = buttons.data(),
  };
  // Stays -1 unless SDL reports a button, so a closed box and a failed call both give nothing.
  int answer = -1;
  // On X11 the box is drawn by a forked child, which calls exit() if the display goes away.
  EndForkedChildrenAtOnce();
  if (!SDL_ShowMessageBox(&box, &answer) || answer < 0) return std::nullopt;
  return answer;
}

}  // namespace platform
