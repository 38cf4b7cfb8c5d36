// The status window of the versus set-ups: a dialog in the middle of the screen that shows one
// line of a table of status lines.
#include "lifted/library/strings/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/shared_dialogs/routines.h"

namespace lifted {
namespace {

struct MessageLine : Record {
  SIZE(80);
  FIELD(0x0, text, char[80]);
};

GLOBAL(0x496470, MessageLines, MessageLine[]);
GLOBAL(0x1CD6840, MessageText, char[80]);

// The window's place, as the dialog takes it.
constexpr F32 kOuter[4] = {124.0f, 180.0f, 516.0f, 268.0f};
constexpr F32 kInner[4] = {132.0f, 188.0f, 508.0f, 260.0f};
constexpr F32 kGeometry[5] = {208.0f, 222.0f, 248.0f, 222.0f, 104.0f};

}  // namespace

// The line goes on showing in the window until another is chosen. The index is not bounded.
Ptr<char> SelectMessageLine::Body(i32 line) {
  return StringCopy(MessageText, MessageLines[line]->text);
}

void OpenMessageWindow::Body() {
  const Local<MessageWindowParams> params;
  for (i32 i = 0; i < 4; ++i) params->outer[i] = kOuter[i];
  for (i32 i = 0; i < 4; ++i) params->inner[i] = kInner[i];
  params->label_x = 140.0f;
  params->label_y = 192.0f;
  params->text_x = 140.0f;
  params->text_y = 220.0f;
  for (i32 i = 0; i < 5; ++i) params->geometry[i] = kGeometry[i];
  params->unk44 = 1;
  params->unk48 = 100;
  params->unk4C = 1;
  params->label = DialogHeadingText;
  params->text = MessageText;
  params->unk58 = 2;
  MenuDialogRoutine = nullptr;
  CreateMessageWindow(params);
}

void CloseMessageWindow::Body() { DestroyMessageWindow(); }

}  // namespace lifted
