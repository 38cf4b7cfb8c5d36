// The colour editor's exit routine and the answers of its two choice dialogs: take the table's
// colour set as the row's, or throw the edits away and close the screen.
#include "lifted/menu/colour_list/records.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"

namespace lifted {
namespace {

constexpr u8 kDiscardedPhase = 3;
constexpr i32 kFirstEditWindow = 23, kLastEditWindow = 34;
constexpr i32 kWindowsShown = 1;

Ptr<TwoPageScreenWork> Editor() { return TwoPageWorkPointer; }

// A word of the row's current colour set, the row read again for each word.
Ptr<i32> RowWord(i32 g, i32 c, i32 w) { return StoredColours()->At(g, c, w); }

// Every word of the sixty in the set's order, groups outermost.
template <class Copy>
void ForEachColourWord(Copy copy) {
  for (i32 g = 0; g < kColourGroups; ++g) {
    for (i32 c = 0; c < kColourSlots; ++c) {
      for (i32 w = 0; w < kColourComponents; ++w) {
        LoopHead();
        copy(g, c, w);
      }
    }
  }
}

}  // namespace

// Once the task has ended: Up and Down stop repeating on both pads, and the task is taken away.
void ColourEditScreenExit::Body(i32) {
  if (static_cast<i8>(Editor()->close_request.Load()) == 0) return;
  PadClearRepeat(0, 0, kMenuUp);
  PadClearRepeat(0, 0, kMenuDown);
  PadClearRepeat(1, 0, kMenuUp);
  PadClearRepeat(1, 0, kMenuDown);
  RemoveScreenTasks(Editor()->task);
}

// On the first item the table's set is sent and, once it is the shown set, stored as the row's.
void ApplyTableColourSetChoice::Body() {
  if (static_cast<i8>(DialogChoiceResult.Load()) != 0) return;
  SendMenuImageToGs(ColourSettings->table_values);
  ForEachColourWord(
      [](i32 g, i32 c, i32 w) { *RowWord(g, c, w) = *ColourSettings->values->At(g, c, w); });
}

// On the first item the edits are lost: the row's stored set is shown and sent again, the screen
// is asked to close, and Left and Right stop repeating.
void DiscardColourEditChoice::Body() {
  if (static_cast<i8>(DialogChoiceResult.Load()) != 0) return;
  Editor()->state = kDiscardedPhase;
  MenuFadeAllLists = 1;
  ForEachColourWord(
      [](i32 g, i32 c, i32 w) { *ColourSettings->values->At(g, c, w) = *RowWord(g, c, w); });
  SendMenuImageToGs(ColourSettings->values);
  RequestWindowsClose(kFirstEditWindow, kLastEditWindow, kWindowsShown);
  PadClearRepeat(0, 0, kMenuLeft);
  PadClearRepeat(0, 0, kMenuRight);
  PadClearRepeat(1, 0, kMenuLeft);
  PadClearRepeat(1, 0, kMenuRight);
}

}  // namespace lifted
