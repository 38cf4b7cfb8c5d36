// The colour pick: each Cross makes the colour under the cursor the current one, until Circle.
#include "lifted/menu/image_editor/panels.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace panels;

// The create routine fills the tool record and installs the update routine, which waits for the
// guide bar and then polls the buttons each frame. A pick reads one byte of the image grid into
// the colour word, which the caller owns and passes in by pointer. The image itself is not
// written, so no undo snapshot is taken, and the panel stays active for further picks.
constexpr u16 kPickPanel = 11;
constexpr u16 kFirstVariant = 0xFFFF;  // The help text shows the variant after it.

}  // namespace

Ptr<Menu2DElement> CreateMenu2DPickPanel::Body(Ptr<Menu2DRowBar> guide,
                                               Ptr<CellDisplayElement> messages,
                                               Ptr<i32> count_word, Ptr<i32> pending_word,
                                               Ptr<Menu2DImageEditorPanel> view,
                                               Ptr<i32> colour_word) {
  const Ptr<Menu2DElement> panel = AllocMenu2DElement(0);
  if (!panel) return panel;
  const Ptr<Menu2DPickTool> tool = ToolOf<Menu2DPickTool>(panel);
  panel->kind = 0;
  tool->guide = guide;
  panel->update = Menu2DPickPanelUpdate;
  tool->messages = messages;
  tool->view = view;
  tool->own_flag = 0;
  tool->close_request = 0;
  tool->state = kToolOpening;
  tool->suspendable = 0;
  // Undo is refused while picking, and the guide's undo entry is left empty to match.
  tool->undo_allowed = 0;
  tool->colour_word = colour_word;
  tool->count_word = count_word;
  tool->pending_word = pending_word;
  tool->panel = kPickPanel;
  tool->page = kFirstVariant;
  SetRowBarEntries(guide, kEmpty, 0, 3, kEmpty, kEmpty);
  return panel;
}

// Circle before Cross: a frame with both closes without a pick.
void Menu2DPickPanelUpdate::Body(Ptr<Menu2DElement> panel) {
  const Ptr<Menu2DPickTool> tool = ToolOf<Menu2DPickTool>(panel);
  const Ptr<Menu2DImageEditorPanel> view = tool->view;
  const u8 state = tool->state;
  const Ptr<Menu2DRowBar> guide = tool->guide;
  if (state == kToolOpening) {
    if (guide->frame_state != 1) return;
    tool->state = kToolActive;
    // The signed cast matters: 0xFFFF becomes -1 and the sum is 0, whereas the unsigned value
    // would give 65536.
    ShowCellEntry(tool->messages, static_cast<i16>(tool->panel.Load()),
                  static_cast<i16>(tool->page.Load()) + 1);
    return;
  }
  if (state != kToolActive) return;
  view->input_enable = 1;
  if (Backed()) {
    PlaySoundEffect(kMenuCancelSound, kLoudest);
    SetRowBarEntries(guide, 6, 0, 3, kEmpty, UndoEntryIf(tool->count_word));
    view->input_enable = 0;
    tool->close_request = 1;
    return;
  }
  // Only a new press counts, so holding the button picks once; nothing is picked while free_move
  // is set.
  if (!Confirmed() || view->free_move != 0) return;
  PlaySoundEffect(kMenuSwitchSound, kLoudest);
  const i32 x = *view->column_word;
  const i32 y = *view->row_word;
  *tool->colour_word = static_cast<i32>(GetGridByte(x, y));
}

}  // namespace lifted
