// Screen T2's rows: each level of the tree is a list of row windows 44 pixels apart, of which the
// band from 52 to 360 shows; the list scrolls with the selection. Entering or leaving a level
// flips between the two lists, so that the old rows close while the new ones open.
#include "lifted/menu/page_menus/tree_menu.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

Ptr<TreeMenuNode> TreeMenuNodeAt(i32 index) {
  const Ptr<u8> base = MenuT2RecordPtr->nodes;
  return base.As<TreeMenuNode>(base.As<u32>()[index]);
}

Ptr<TreeMenuSlot> TreeMenuEntry(i32 list, i32 entry) {
  return &MenuT2RecordPtr->slots[list]->entries[entry];
}

Ptr<SubmenuWindow> TreeMenuWindow(i32 list, i32 row) {
  return &MenuT2RecordPtr->windows[list]->rows[row];
}

namespace {

constexpr F32 kRowPitch = 44.0f;
constexpr F32 kBandTop = 52.0f;
constexpr F32 kBandBottom = 360.0f;
constexpr u8 kTextItem = 1;
constexpr u8 kShadowedItem = 0;
constexpr i32 kMostRowNumbers = 100;
constexpr i32 kWindowWords = 40;
constexpr i32 kTextViewState = 20;
constexpr i32 kListState = 7;
constexpr i32 kHeaderWidget = 10;
constexpr i32 kWidgetsClosing = 1;

// The rows of the current list close, the other list becomes current, and whatever it still
// held vanishes at once.
void FlipLists() {
  const i32 shown = MenuT2RecordPtr->list;
  for (i32 row = 0; row < kTreeMenuRows; ++row) {
    LoopHead();
    const Ptr<SubmenuWindow> window = TreeMenuWindow(shown, row);
    if (window->unk34 != 0) window->state = kSubmenuClosing;
  }
  MenuT2RecordPtr->list = MenuT2RecordPtr->list == 0 ? 1 : 0;
  const i32 list = MenuT2RecordPtr->list;
  for (i32 row = 0; row < kTreeMenuRows; ++row) {
    LoopHead();
    TreeMenuReleaseSlot(TreeMenuEntry(list, row + 1));
    const Ptr<SubmenuWindow> window = TreeMenuWindow(list, row);
    MenuClearWords(window.As<u32>(), kWindowWords);
    window->state = kSubmenuClosing;
  }
}

// Window widget 10 is made anew, some frames on, for the header of the list or of the text view.
void SwitchHeader() {
  RequestWindowsClose(kHeaderWidget, kHeaderWidget, kWidgetsClosing);
  MenuT2RecordPtr->header_rebuild = 1;
}

}  // namespace

i32 TreeMenuUpdateRows::Body(i32 reinit) {
  i32 settled = 1;
  const i32 cursor = MenuT2RecordPtr->cursor;
  const i32 row = MenuT2RecordPtr->row;
  const F32 offset = ToFloat(cursor + ~row) * kRowPitch;
  for (i32 list = 0; list < 2; ++list) {
    LoopHead();
    F32 y = kBandTop - offset;
    u8 delay = 0;
    for (i32 k = 0; k < kTreeMenuRows; ++k) {
      LoopHead();
      const Ptr<TreeMenuSlot> entry = TreeMenuEntry(list, k + 1);
      const Ptr<SubmenuWindow> window = TreeMenuWindow(list, k);
      if (entry->used == 0) continue;
      if (list != MenuT2RecordPtr->list) {
        window->state = kSubmenuClosing;
      } else {
        const u8 state = window->state;
        if (y < kBandTop || y > kBandBottom) {
          if (state != kSubmenuClosing) window->state = kSubmenuClosing;
        } else if (state == kSubmenuClosing || reinit != 0) {
          TreeMenuInitRow(k, entry->node);
          window->hold = delay;
          delay = static_cast<u8>(delay + 2);
        } else if (window->target_y != y) {
          window->target_y = y;
        }
      }
      y = y + kRowPitch;
      SubmenuUpdateWindow(window);
      // A closed row of the current list keeps its slot, to open again when it scrolls back;
      // the other list's rows give theirs up once closed.
      if (list == MenuT2RecordPtr->list) {
        if (window->state == kSubmenuOpening && window->settled == 0) settled = 0;
      } else if (window->state == kSubmenuClosing && window->settled != 0) {
        TreeMenuReleaseSlot(entry);
      }
    }
  }
  return settled;
}

// Rows are placed in the order of their numbers, and rows of one number in list order, the later
// taking the row. Only rows 0 to 31 have a window; a node numbered beyond them would take the
// windows of the other list or the slot tables, and is left out. The list's chain can hold no
// more nodes than the file's table names: a longer walk is a chain that loops, and ends there.
i32 TreeMenuBuildRows::Body(Ptr<TreeMenuNode> first) {
  TreeMenuRowCount = 0;
  for (i32 number = 0; number < kMostRowNumbers; ++number) {
    LoopHead();
    Ptr<TreeMenuNode> node = first;
    for (i32 walked = 0; walked < kTreeMenuNodeOffsets; ++walked) {
      LoopHead();
      if (node->row == number && number < kTreeMenuRows) {
        TreeMenuAddRow(number, node);
        TreeMenuRowCount += 1;
      }
      const i16 next = node->next;
      if (next == 0) break;
      node = TreeMenuNodeAt(next);
    }
  }
  return 0;
}

void TreeMenuEnter::Body() {
  FlipLists();
  const Ptr<TreeMenuNode> node = MenuT2RecordPtr->selected;
  if (node->kind == kTextItem) {
    TreeMenuAddRow(0, node);
    TreeMenuOpenNumberEntry(MenuT2RecordPtr->selected);
    MenuT2RecordPtr->text_view = 1;
    MenuFrameReport = 1;
    MenuUnk4685C4 = kTextViewState;
    SwitchHeader();
    return;
  }
  const Ptr<TreeMenuNode> first = TreeMenuNodeAt(node->child);
  MenuT2RecordPtr->selected = first;
  TreeMenuBuildRows(first);
}

// From the text view, back to the list that holds the text item; else to the list that holds
// the selection's parent, unless the selection is in the top list. The selection lands on the
// node that the left node's word names, at its row, the screen row at most the last shown.
i32 TreeMenuBack::Body() {
  FlipLists();
  u8 row = 0;
  u16 select = 0;
  i32 first = 0;
  if (MenuT2RecordPtr->text_view != 0) {
    MenuT2RecordPtr->text_box->state = kSubmenuClosing;
    MenuUnk4685C4 = kListState;
    MenuFrameReport = 1;
    SwitchHeader();
    const Ptr<TreeMenuNode> node = MenuT2RecordPtr->selected;
    row = node->row;
    select = node->back_to;
    first = TreeMenuNodeAt(node->parent)->child;
    MenuT2RecordPtr->text_view = 0;
    LoopHead();
  } else {
    const Ptr<TreeMenuNode> node = MenuT2RecordPtr->selected;
    const i16 parent_index = node->parent;
    if (parent_index == -1) return -1;
    const Ptr<TreeMenuNode> parent = TreeMenuNodeAt(parent_index);
    row = parent->row;
    select = parent->back_to;
    const i16 grandparent = parent->parent;
    first = grandparent == -1 ? 0 : TreeMenuNodeAt(grandparent)->child.Load();
  }
  TreeMenuBuildRows(TreeMenuNodeAt(first));
  MenuT2RecordPtr->row = row < kTreeMenuShownRows ? i16(row) : i16(kTreeMenuShownRows - 1);
  MenuT2RecordPtr->cursor = static_cast<i16>(row + 1);
  MenuT2RecordPtr->selected = TreeMenuNodeAt(select);
  return 0;
}

void TreeMenuOpenNumberEntry::Body(Ptr<TreeMenuNode> node) {
  const Ptr<SubmenuTextBox> box = &MenuT2RecordPtr->text_box;
  SubmenuInitTextBox(box, TreeMenuTextCaption, 20, 36.0f, 92.0f, 564.0f, 304.0f, 1.0f);
  MenuT2RecordPtr->text_box->translucent = 1;
  SubmenuInitMessage(&MenuT2RecordPtr->text, &node->body, 1, nullptr, nullptr);
}

Ptr<SubmenuWindow> TreeMenuReleaseSlot::Body(Ptr<TreeMenuSlot> entry) {
  if (entry->used == 0) return nullptr;
  const Ptr<SubmenuWindow> window = entry->window;
  entry->used = 0;
  if (window) window->unk34 = 0;
  return window;
}

Ptr<SubmenuWindow> TreeMenuAddRow::Body(i32 row, Ptr<TreeMenuNode> node) {
  const Ptr<TreeMenuSlot> entry = TreeMenuEntry(MenuT2RecordPtr->list, row + 1);
  entry->used = 1;
  entry->node = node;
  const Ptr<SubmenuWindow> window = TreeMenuInitRow(row, node);
  entry->window = window;
  return window;
}

// Its home place is the row's own; the update moves it to the scrolled one.
Ptr<SubmenuWindow> TreeMenuInitRow::Body(i32 row, Ptr<TreeMenuNode> node) {
  const Ptr<SubmenuWindow> window = TreeMenuWindow(MenuT2RecordPtr->list, row);
  const F32 y = ToFloat(row) * kRowPitch + kBandTop;
  SubmenuInitWindow(window, 2, 99, 119, 255, 134, 45, static_cast<u32>(5 * row + 15), 16.0f, y,
                    376.0f, 32.0f, 4.0f);
  window->unk34 = 1;
  if (node->kind == kShadowedItem) {
    window->shadowed = 1;
    window->shadow_red = 2;
    window->shadow_green = 77;
    window->shadow_blue = 99;
  }
  return window;
}

}  // namespace lifted
