// Screen T2's tree over a small list file: rows built in the order of their numbers, scrolled
// through the band of eight, flipped between the two lists on enter and back, the text view of a
// text item, and the page's set-up, windows, update and drawing.
#include <string>
#include <vector>

#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct NodeSpec {
  u8 kind;
  u8 row;
  u16 back_to;
  i16 next;
  i16 child;
  i16 parent;
};

class TreeMenu : public GameTest {
 protected:
  static constexpr u32 kNodeBytes = 0x100;

  TreeMenu() {
    MenuT2RecordPtr = record;
    record->cursor = 1;
    update_calls_ = &Stub(SubmenuUpdateWindow);
  }

  // Node i at 0x200 + 0x100 i of the file; its label is "N<i>".
  void PlantNodes(const std::vector<NodeSpec>& specs) {
    const Ptr<u8> file = NewBytes(0x200 + kNodeBytes * u32(specs.size())).As<u8>();
    for (u32 i = 0; i < specs.size(); ++i) {
      file.As<u32>()[i] = 0x200 + kNodeBytes * i;
      const Ptr<TreeMenuNode> node = Node(file, i32(i));
      const NodeSpec& s = specs[i];
      node->kind = s.kind;
      node->row = s.row;
      node->back_to = s.back_to;
      node->next = s.next;
      node->child = s.child;
      node->parent = s.parent;
      PlantString(node.As<char>(0x10), "N" + std::to_string(i));
    }
    record->nodes = file;
    MenuT2ListData = file.As<void>();
  }
  static Ptr<TreeMenuNode> Node(Ptr<u8> file, i32 i) {
    return file.As<TreeMenuNode>(0x200 + kNodeBytes * u32(i));
  }
  Ptr<TreeMenuNode> Node(i32 i) const { return Node(record->nodes, i); }
  // The top list: 0, 1, 2; node 0's list: 3 (a text item), 4; node 1's list: 5.
  void PlantTree() {
    PlantNodes({{2, 0, 0, 1, 3, -1},
                {2, 1, 1, 2, 5, -1},
                {0, 2, 2, 0, 0, -1},
                {1, 0, 3, 4, 0, 0},
                {2, 1, 4, 0, 0, 0},
                {2, 0, 5, 0, 0, 1}});
  }
  // A top list of n nodes, one after the other.
  void PlantLongList(i32 n) {
    std::vector<NodeSpec> specs;
    for (i32 i = 0; i < n; ++i) {
      specs.push_back({2, u8(i), u16(i), i16(i + 1 < n ? i + 1 : 0), 0, -1});
    }
    PlantNodes(specs);
  }
  Ptr<TreeMenuSlot> Slot(i32 list, i32 entry) const { return &record->slots[list]->entries[entry]; }
  Ptr<SubmenuWindow> Window(i32 list, i32 row) const { return &record->windows[list]->rows[row]; }
  std::vector<std::string> ShownLabels() const {
    std::vector<std::string> labels;
    for (i32 k = 1; k <= kTreeMenuRows; ++k) {
      if (Slot(record->list, k)->used != 0) {
        labels.push_back(HostString(Slot(record->list, k)->node.Load().As<char>(0x10)));
      }
    }
    return labels;
  }

  Ptr<MenuT2Record> record = New<MenuT2Record>();
  const Calls<Ptr<SubmenuWindow>>* update_calls_ = nullptr;
};

TEST_F(TreeMenu, RowsArePlacedInTheOrderOfTheirNumbersEachInItsHomeWindow) {
  // Listed 2, 0, 1, and a later node of row 1 takes the row from the earlier.
  PlantNodes({{2, 2, 0, 1, 0, -1}, {0, 0, 0, 2, 0, -1}, {2, 1, 0, 3, 0, -1}, {2, 1, 0, 0, 0, -1}});
  EXPECT_EQ(TreeMenuBuildRows(Node(0)), 0);
  EXPECT_EQ(TreeMenuRowCount, 4);
  EXPECT_EQ(Slot(0, 1)->node.Load(), Node(1));
  EXPECT_EQ(Slot(0, 2)->node.Load(), Node(3));
  EXPECT_EQ(Slot(0, 3)->node.Load(), Node(0));
  EXPECT_EQ(Slot(0, 0)->used, 0);
  EXPECT_EQ(Slot(0, 4)->used, 0);
  for (i32 row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    const Ptr<SubmenuWindow> window = Window(0, row);
    EXPECT_EQ(Slot(0, row + 1)->window.Load(), window);
    EXPECT_THAT(HostFloats(&window->target_x), ElementsAre(16, 52 + 44 * row, 376, 32));
    EXPECT_EQ(window->hold, 15 + 5 * row);
    EXPECT_EQ(window->unk34, 1);
    EXPECT_EQ(window->state, kSubmenuNew);
  }
  // Kind 0 draws its row shadowed.
  EXPECT_EQ(Window(0, 0)->shadowed, 1);
  EXPECT_EQ(Window(0, 0)->shadow_green, 77);
  EXPECT_EQ(Window(0, 1)->shadowed, 0);
}

TEST_F(TreeMenu, ANodeNumberedBeyondTheRowsOrAListThatLoopsEndsTheBuildSafely) {
  // Row 33 would take the second list's first window; node 2 leads back to node 1 for ever.
  PlantNodes({{2, 0, 0, 1, 0, -1}, {2, 33, 0, 2, 0, -1}, {2, 1, 0, 1, 0, -1}});
  const Ptr<u32> second_list = Window(1, 0).As<u32>();
  second_list[5] = 0x5A5A5A5A;
  TreeMenuBuildRows(Node(0));  // returns: each walk ends after the 128 nodes the file can name
  EXPECT_EQ(second_list[5], 0x5A5A5A5Au);
  EXPECT_EQ(Slot(0, 34 - 1)->used, 0);
  EXPECT_EQ(Slot(0, 2)->node.Load(), Node(2));
}

TEST_F(TreeMenu, TheBandShowsEightRowsAroundTheSelectionAndReturningRowsOpenInTurn) {
  PlantLongList(12);
  TreeMenuBuildRows(Node(0));
  record->cursor = 10;
  record->row = 7;
  EXPECT_EQ(TreeMenuUpdateRows(0), 1);  // nothing is opening: the windows stay new
  std::vector<i32> states;
  std::vector<float> targets;
  for (i32 k = 0; k < 12; ++k) {
    states.push_back(Window(0, k)->state);
    targets.push_back(HostFloat(Window(0, k)->target_y));
  }
  EXPECT_EQ(states, (std::vector<i32>{2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2}));
  EXPECT_EQ(targets[2], 52);
  EXPECT_EQ(targets[9], 360);
  EXPECT_EQ(targets[0], 52);              // a closing row keeps its place
  EXPECT_EQ(update_calls_->size(), 12u);  // one per row of the list

  // Back at the top, the closed rows 0 and 1 open again from home with delays 0 and 2; their
  // slots were kept.
  record->cursor = 1;
  record->row = 0;
  Window(0, 2)->state = kSubmenuOpening;  // still opening: the list is not settled
  EXPECT_EQ(TreeMenuUpdateRows(0), 0);
  EXPECT_EQ(Window(0, 0)->state, kSubmenuNew);
  EXPECT_EQ(Window(0, 0)->hold, 0);
  EXPECT_EQ(Window(0, 1)->hold, 2);
  EXPECT_EQ(HostFloat(Window(0, 1)->target_y), 96);
  EXPECT_EQ(Window(0, 8)->state, kSubmenuClosing);  // now below the band
}

TEST_F(TreeMenu, EnteringFlipsTheListsAndTheOldRowsCloseAndGiveUpTheirSlots) {
  PlantTree();
  record->selected = Node(0);
  TreeMenuBuildRows(Node(0));
  TreeMenuEnter();
  EXPECT_EQ(record->list, 1);
  EXPECT_EQ(record->selected.Load(), Node(3));
  EXPECT_EQ(ShownLabels(), (std::vector<std::string>{"N3", "N4"}));
  EXPECT_EQ(Window(0, 0)->state, kSubmenuClosing);
  // The old list's rows are closed by every update and released once closed.
  Window(0, 1)->settled = 3;
  TreeMenuUpdateRows(0);
  EXPECT_EQ(Slot(0, 1)->used, 1);
  EXPECT_EQ(Slot(0, 2)->used, 0);
  EXPECT_EQ(Window(0, 1)->unk34, 0);
}

TEST_F(TreeMenu, ATextItemOpensItsTextViewAsTheNewListsOnlyRow) {
  PlantTree();
  const auto& boxes = Stub(SubmenuInitTextBox);
  const auto& texts = Stub(SubmenuInitMessage);
  const auto& modes = Stub(RequestWindowsClose);
  record->selected = Node(3);
  TreeMenuEnter();
  EXPECT_EQ(ShownLabels(), (std::vector<std::string>{"N3"}));
  EXPECT_EQ(HostFloat(Window(1, 0)->target_y), 52);
  EXPECT_THAT(boxes, ElementsAre(FieldsAre(&record->text_box, TreeMenuTextCaption.As<char>(), 20u,
                                           GuestFloat(36), GuestFloat(92), GuestFloat(564),
                                           GuestFloat(304), GuestFloat(1))));
  EXPECT_EQ(record->text_box->translucent, 1);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(std::get<1>(texts[0]), Node(3).As<u8>(0xD0));
  EXPECT_EQ(std::get<2>(texts[0]), 1u);
  EXPECT_THAT(modes, ElementsAre(FieldsAre(10, 10, 1)));
  EXPECT_EQ(record->text_view, 1);
  EXPECT_EQ(record->header_rebuild, 1);
  EXPECT_EQ(MenuUnk4685C4, 20);
  EXPECT_EQ(MenuFrameReport, 1);
  EXPECT_EQ(record->selected.Load(), Node(3));

  // Back closes it and rebuilds the list that holds the text item, on the node it names.
  TreeMenuBack();
  EXPECT_EQ(record->text_view, 0);
  EXPECT_EQ(record->text_box->state, kSubmenuClosing);
  EXPECT_EQ(MenuUnk4685C4, 7);
  EXPECT_EQ(ShownLabels(), (std::vector<std::string>{"N3", "N4"}));
  EXPECT_EQ(record->selected.Load(), Node(3));
  EXPECT_EQ(record->cursor, 1);
  EXPECT_EQ(modes.size(), 2u);
}

TEST_F(TreeMenu, BackGoesToTheParentsListOnTheParentAndAnswersMinusOneAtTheTop) {
  PlantTree();
  record->selected = Node(5);  // in node 1's list
  EXPECT_EQ(TreeMenuBack(), 0);
  EXPECT_EQ(ShownLabels(), (std::vector<std::string>{"N0", "N1", "N2"}));
  EXPECT_EQ(record->cursor, 2);
  EXPECT_EQ(record->row, 1);
  EXPECT_EQ(record->selected.Load(), Node(1));
  const i32 list = record->list;
  EXPECT_EQ(TreeMenuBack(), -1);
  EXPECT_NE(record->list, list);  // flipped, and the new list is empty
  EXPECT_TRUE(ShownLabels().empty());
  EXPECT_EQ(record->selected.Load(), Node(1));
}

TEST_F(TreeMenu, BackToAParentOnRowEightOrBelowPutsItOnTheLastRowShown) {
  std::vector<NodeSpec> specs;
  for (i32 i = 0; i < 10; ++i) specs.push_back({2, u8(i), u16(i), i16(i < 9 ? i + 1 : 0), 0, -1});
  specs.push_back({2, 0, 0, 0, 0, 9});  // node 10: the child of node 9
  specs[9].child = 10;
  PlantNodes(specs);
  record->selected = Node(10);
  TreeMenuBack();
  EXPECT_EQ(record->cursor, 10);
  EXPECT_EQ(record->row, 7);
  EXPECT_EQ(record->selected.Load(), Node(9));
}

TEST_F(TreeMenu, ReleasingASlotFreesItAndItsWindow) {
  const Ptr<TreeMenuSlot> slot = Slot(0, 3);
  EXPECT_FALSE(TreeMenuReleaseSlot(slot));
  slot->used = 1;
  EXPECT_FALSE(TreeMenuReleaseSlot(slot));  // used, but with no window
  slot->used = 1;
  slot->window = Window(0, 2);
  Window(0, 2)->unk34 = 1;
  EXPECT_EQ(TreeMenuReleaseSlot(slot), Window(0, 2));
  EXPECT_EQ(slot->used, 0);
  EXPECT_EQ(Window(0, 2)->unk34, 0);
}

}  // namespace
}  // namespace lifted
