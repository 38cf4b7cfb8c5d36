// Screen T2's page over a small tree: its set-up, its window widgets and the header's rebuild,
// the cursor with its wrap and sounds, enter and back with their gates, the leaving phase, the
// scroll marks with their pulse, and what its two draw passes send.
#include <string>
#include <vector>

#include "lifted/menu/frame/routines.h"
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

constexpr u64 kUp = 0x10, kDown = 0x40, kCross = 0x20000000, kCircle = 0x40000000;

// Nothing here calls StubAllBut: the fixture replaces the sound, widget creation, window stepping
// and input reset, and plants a tree for the page to build its lists from. Opening and closing
// therefore happen only when a test writes the window fields.
class PageT2 : public GameTest {
 protected:
  PageT2() {
    MenuT2RecordPtr = record;
    record->cursor = 1;
    record->current_page = 1;
    ModalSubmenuPtrB = New<ModalSubmenuRecord>();
    sounds = &Stub(PlaySoundEffect);
    windows = &Stub(CreateMenuWindow);
    Stub(SubmenuUpdateWindow);
    Stub(SubmenuUpdateTextBox);
    Stub(MenuResetInput);
  }
  // A top list of n nodes; node n, a child of node 0.
  void PlantList(i32 n) {
    // The planted file starts with a table of 32-bit offsets, one per node, and the nodes follow
    // from 0x200 in steps of 0x100. The table has room for 128 entries before it would run into
    // the first node.
    const Ptr<u8> file = NewBytes(0x200 + 0x100 * u32(n + 1)).As<u8>();
    // The loop includes n, the extra child node. With n = 3, nodes 0, 1 and 2 form the top list
    // through next, where 0 ends it, and node 3 is a list of one whose parent is node 0. Each top
    // node names node 3 as its child, but the way back leads to node 0.
    for (i32 i = 0; i <= n; ++i) {
      file.As<u32>()[i] = 0x200 + 0x100 * u32(i);
      const Ptr<TreeMenuNode> node = file.As<TreeMenuNode>(0x200 + 0x100 * u32(i));
      node->kind = 2;
      node->row = static_cast<u8>(i == n ? 0 : i);
      node->next = static_cast<i16>(i + 1 < n ? i + 1 : 0);
      node->child = static_cast<i16>(n);
      node->parent = static_cast<i16>(i == n ? 0 : -1);
      node->back_to = static_cast<u16>(i == n ? 0 : i);
    }
    MenuT2ListData = file.As<void>();
    // The set-up reads the list data, so it must run after the pointer is planted. It also means
    // that planting a second list in one test restarts the page.
    MenuT2PageInit();
  }
  // Advances update_count after the page has run, so the first call sees 0. Tests of the cancel
  // gate can therefore count calls instead of setting the field.
  i32 Update(u64 events) {
    MenuInputBlock[0]->all = events;
    const i32 page = MenuT2PageUpdate();
    record->update_count += 1;
    return page;
  }
  // Every row of the current list fully open.
  void OpenRows() {
    // Opens every row window, including those beyond the planted nodes, but just for the list that
    // is current. After entering a child list the helper would have to be called again for that
    // one.
    for (i32 k = 0; k < kTreeMenuRows; ++k) {
      const Ptr<SubmenuWindow> window = &record->windows[record->list]->rows[k];
      window->state = kSubmenuOpening;
      window->settled = 1;
    }
  }
  std::vector<i32> Sounds() const {
    std::vector<i32> ids;
    for (const auto& [sound, volume] : *sounds) ids.push_back(sound);
    return ids;
  }

  Ptr<MenuT2Record> record = New<MenuT2Record>();
  const Calls<i32, i32>* sounds = nullptr;
  const Calls<Ptr<MenuWindowParams>>* windows = nullptr;
};

TEST_F(PageT2, TheSetUpBuildsTheTopListAndLeavesThePageBusyWithTheTextViewClosed) {
  // List 1 and a pulse of 50 are planted before the set-up, so that the return to list 0 and a
  // pulse of 0 is a visible change.
  record->list = 1;
  record->pulse = 50.0f;
  PlantList(3);
  EXPECT_EQ(record->nodes.Load().As<void>(), MenuT2ListData.Load());
  EXPECT_EQ(record->selected.Load(), record->nodes.Load().As<TreeMenuNode>(0x200));
  EXPECT_EQ(record->list, 0);
  EXPECT_EQ(record->list_busy, 1);
  EXPECT_EQ(record->text_box->state, kSubmenuClosing);
  EXPECT_EQ(HostFloat(record->pulse), 0);
  EXPECT_EQ(TreeMenuRowCount, 3);
  EXPECT_EQ(record->slots[1]->entries[33]->index, 33);
  EXPECT_EQ(MenuUnk4685C4, 7);
  EXPECT_EQ(MenuT2PageInit(), 1);
}

TEST_F(PageT2, WidgetsComeOnFrames5And11AndTheHeaderIsRebuiltAtCount14) {
  const Ptr<MenuWindowParams> blocks = ModalSubmenuPtrB.Load()->windows;
  // Frames 4 and 17 lie beside the two creating frames and must add nothing.
  for (const i32 frame : {4, 5, 11, 17}) {
    record->page_frame = frame;
    MenuT2PageWindows();
  }
  ASSERT_EQ(windows->size(), 2u);
  EXPECT_EQ(std::get<0>((*windows)[0]), blocks + 0);
  EXPECT_EQ(std::get<0>((*windows)[1]), blocks + 1);
  // Frame 0 creates no widget, so from here any new one comes from the rebuild count.
  record->page_frame = 0;
  // A running count from 1 to 13 goes up by one. 0 is idle and stays 0, and 15 is past the trigger
  // and also stays, so neither starts a rebuild.
  const u8 counts[] = {0, 1, 13, 15};
  const u8 after[] = {0, 2, 14, 15};
  for (i32 i = 0; i < 4; ++i) {
    record->header_rebuild = counts[i];
    MenuT2PageWindows();
    EXPECT_EQ(record->header_rebuild, after[i]) << i;
  }
  EXPECT_EQ(windows->size(), 2u);
  // At 14 the header's block is filled in again, its widget is created and the count returns to 0.
  // The text view decides the right edge: without it the block ends at 464.
  record->header_rebuild = 14;
  record->text_view = 1;
  MenuT2PageWindows();
  EXPECT_EQ(record->header_rebuild, 0);
  ASSERT_EQ(windows->size(), 3u);
  EXPECT_THAT(HostFloats(&blocks[0]->left), ElementsAre(164, 24, 488, 40));
  EXPECT_EQ(blocks[0]->slot_request, 10);
  EXPECT_EQ(blocks[0]->item_word, -1);
  EXPECT_EQ(blocks[0]->extra, 0xFF);
  record->header_rebuild = 14;
  record->text_view = 0;
  MenuT2PageWindows();
  EXPECT_EQ(HostFloat(blocks[0]->right), 464);
}

TEST_F(PageT2, AShortListWrapsBothWaysAndALongOneStopsWithTheMoveSoundStill) {
  PlantList(3);
  record->windows[0]->rows[2]->state = kSubmenuOpening;  // still opening: busy
  Update(kUp);
  EXPECT_EQ(record->list_busy, 1);
  EXPECT_EQ(record->cursor, 1);
  OpenRows();
  // The busy flag is cleared within an update, so one idle call is needed before a move can be
  // taken.
  Update(0);
  EXPECT_EQ(record->list_busy, 0);
  Update(kUp);
  EXPECT_EQ(record->cursor, 3);
  EXPECT_EQ(record->row, 2);
  // Entries are numbered from 1 like the cursor, while row counts from 0: cursor 3 is row 2 and
  // entry 3.
  EXPECT_EQ(record->selected.Load(), record->slots[0]->entries[3]->node.Load());
  Update(kDown);
  EXPECT_EQ(record->cursor, 1);
  EXPECT_EQ(record->row, 0);
  // Up and down in one frame: up first.
  Update(kUp | kDown);
  EXPECT_EQ(record->cursor, 1);
  EXPECT_THAT(Sounds(), ElementsAre(1001, 1001, 1001, 1001));  // none while busy

  // Nine nodes are one more than the eight rows shown, which is enough to turn wrapping off.
  PlantList(9);
  OpenRows();
  Update(0);
  Update(kUp);
  EXPECT_EQ(record->cursor, 1);
  // Eight moves lead from 1 to 9. The row stops at 7, the last of the eight, so the ninth node is
  // reached by scrolling the list by one.
  for (i32 i = 0; i < 8; ++i) Update(kDown);
  EXPECT_EQ(record->cursor, 9);
  EXPECT_EQ(record->row, 7);  // the list scrolled under the last row
  EXPECT_EQ(record->last_move, 2);
  Update(kDown);
  EXPECT_EQ(record->cursor, 9);
  // The first up, the eight moves and the last down make ten sounds, two of them for moves that
  // the ends of the list refused.
  EXPECT_EQ(Sounds().size(), 4u + 10u);
}

TEST_F(PageT2, BackWaitsFor21FramesAnd16UpdatesAndLeavesFromTheTopList) {
  PlantList(3);
  OpenRows();
  Update(0);
  Update(kCross);  // into node 0's list
  EXPECT_EQ(record->list, 1);
  EXPECT_EQ(record->action_frames, 0);
  // Both gates must be open for a back. The enter reset action_frames, so at the fifteenth circle
  // the update count is already 16 but too few frames have passed, and the wait goes on to the
  // twenty-first.
  for (i32 i = 0; i < 15; ++i) Update(kCircle);
  EXPECT_EQ(record->list, 1);  // 16 updates, but 15 frames since the enter
  for (i32 i = 0; i < 5; ++i) Update(kCircle);
  EXPECT_EQ(record->list, 1);
  Update(kCircle);  // the 21st frame
  EXPECT_EQ(record->list, 0);
  EXPECT_EQ(record->action_frames, 0);
  EXPECT_THAT(Sounds(), ElementsAre(1002, 1003));

  const auto& modes = Stub(RequestWindowsClose);
  // The back reset the frame count again, so twenty idle updates come first and the circle is the
  // twenty-first. In the top list there is no parent to return to, and the same event begins the
  // leaving.
  for (i32 i = 0; i < 20; ++i) Update(0);
  Update(kCircle);
  EXPECT_THAT(modes, ElementsAre(FieldsAre(10, 11, 1)));
  EXPECT_EQ(record->close_count, 1);
  // Leaving: the request waits for 16 counts and every row of both lists closed.
  for (i32 i = 0; i < 20; ++i) Update(0);
  EXPECT_EQ(record->leave_request, 0);
  // The rows of both lists are closed, since the request waits for the list that is not current as
  // well. As on the other screen's first page, leaving is told by leave_request while the update
  // still answers 1.
  for (i32 list = 0; list < 2; ++list) {
    for (i32 k = 0; k < kTreeMenuRows; ++k) {
      record->windows[list]->rows[k]->state = kSubmenuClosing;
      record->windows[list]->rows[k]->settled = 1;
    }
  }
  EXPECT_EQ(Update(0), 1);
  EXPECT_EQ(record->leave_request, 1);
}

TEST_F(PageT2, TheMarksShowRowsBeyondTheBandAndPulseBetween28And128) {
  // Rates are planted so that both ends are overshot: 38 - 30 would be 8 and is held at 28, and
  // 108 + 40 would be 148 and is held at 128. The direction turns at each end.
  TreeMenuPulseRise = 40.0f;
  TreeMenuPulseFall = 30.0f;
  PlantList(12);
  OpenRows();
  Update(0);
  EXPECT_EQ(record->mark_up, 0);
  EXPECT_EQ(record->mark_down, 1);
  std::vector<float> pulse;
  for (i32 i = 0; i < 7; ++i) {
    Update(0);
    pulse.push_back(HostFloat(record->pulse));
  }
  // It fell from 128 on the first frame with a mark shown.
  EXPECT_EQ(pulse, (std::vector<float>{98, 68, 38, 28, 68, 108, 128}));
  // Seven moves bring the cursor to the eighth and last visible row without scrolling, so nothing
  // lies above the band yet.
  for (i32 i = 0; i < 7; ++i) Update(kDown);
  EXPECT_EQ(record->mark_up, 0);
  Update(kDown);  // the ninth row: one row lies above the band now
  EXPECT_EQ(record->mark_up, 1);
  EXPECT_EQ(record->last_move, 2);
  EXPECT_EQ(record->pulse_state, 2);
  // While the rows are not ready the marks are off and the pulse holds.
  record->windows[0]->rows[5]->settled = 0;
  const float held = HostFloat(record->pulse);
  Update(0);
  EXPECT_EQ(record->marks, 0);
  EXPECT_EQ(HostFloat(record->pulse), held);
}

TEST_F(PageT2, TheDrawCentresEachLabelOnItsWindowAndDimsTheMarkAgainstTheMove) {
  PlantList(2);
  // Two different depths are planted, so the 0.5 found with the second mark shows that each mark
  // has its own entry.
  PlantFloats(TreeMenuAnchoredMarkDepths, {0.25, 0.5});
  const Ptr<SubmenuWindow> window = &record->windows[0]->rows[1];
  window->y = 100.0f;
  // With no height the window's middle is y itself, and the label's top goes 12 above that: 100
  // gives 88.
  window->height = 0.0f;  // still closed: the label stands 12 above it
  window->alpha = 77;
  std::vector<std::vector<float>> places;
  std::vector<u32> alphas;
  Stub(SubmenuDrawText, [&](Ptr<u8>, i32, i32, Ptr<void> colour, F32 x, F32 y, F32) {
    places.push_back({HostFloat(x), HostFloat(y)});
    alphas.push_back(colour.As<u32>()[3]);
  });
  Stub(SubmenuDrawWindow);
  Stub(SubmenuDrawTextBox);
  Stub(SubmenuDrawMessageText);
  Stub(SubmenuDrawIcon);
  MenuT2PageDraw();
  // Two nodes give two labels, so the remaining rows of the band send no text.
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[1], (std::vector<float>{24, 88}));
  EXPECT_EQ(alphas[1], 77u);

  Stub(SubmenuDrawWindowCorners);
  Stub(SubmenuDrawTextBoxMarks);
  const auto& marks = Stub(SubmenuDrawIconAnchored);
  record->mark_up = 1;
  record->mark_down = 1;
  record->pulse = 90.0f;
  const u8 moves[] = {0, 1, 2, 3};
  // The mark that points against the last move drops to 28, the low end of the pulse, while the
  // other keeps the pulse's 90. A last move of 2, a step down, dims the upper mark; 1 dims the
  // lower, 3 dims both and 0 neither.
  const float up[] = {90, 90, 28, 28};
  const float down[] = {90, 28, 90, 28};
  for (i32 i = 0; i < 4; ++i) {
    record->last_move = moves[i];
    MenuT2PageOrnaments();
    // Each pass sends the upper mark and then the lower, so pass i holds records 2 * i and 2 * i +
    // 1.
    EXPECT_EQ(std::get<4>(marks[2 * i]), GuestFloat(up[i])) << i;
    EXPECT_EQ(std::get<4>(marks[2 * i + 1]), GuestFloat(down[i])) << i;
  }
  EXPECT_THAT(marks[1],
              FieldsAre(1, GuestFloat(404), GuestFloat(368), GuestFloat(0.5), GuestFloat(90)));
}

}  // namespace
}  // namespace lifted
