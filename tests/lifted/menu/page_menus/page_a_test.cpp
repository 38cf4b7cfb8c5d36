// Screen T1's two-way choice: its set-up, its widgets' schedule, the cursor, confirm and cancel
// with their sounds, the closing that ends in a page switch or a leave, and the labels it draws.
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "t1_drawing_test.h"

namespace lifted {
namespace {

// Each constant is one bit of the event word, so a test can OR several together and have them
// arrive in the same frame. The order in which the update then handles them is part of what is
// tested.
constexpr u64 kUp = 0x10, kDown = 0x40, kCross = 0x20000000, kCircle = 0x40000000;

// Runs the page's own routines against a record the test can read and write. StubAllBut leaves
// just the named routines real, so window stepping does not move on by itself and a test sets the
// state and settled fields by hand.
class PageA : public GameTest {
 protected:
  // The members below are initialised before this body runs, so t1 already exists when the global
  // pointer takes it. An update count of 20 lies past the gate of 16 that a cancel needs, so tests
  // not concerned with that gate start on its open side.
  PageA() {
    MenuT1RecordPtr = t1;
    ModalSubmenuPtrA = New<ModalSubmenuRecord>();
    StubAllBut(MenuT1PageAInit, MenuT1PageAWindows, MenuT1PageAUpdate, MenuT1PageADraw,
               MenuT1PageAOrnaments, MenuT1AnimateTitleWindow);
    t1->current_page = 1;
    t1->cursor = 1;
    t1->update_count = 20;
  }

  // The update takes an item as arrived when state is 1 and settled is 1. Both items must be in
  // that condition before the cursor and the confirm respond.
  void OpenItems() {
    for (i32 k = 0; k < 2; ++k) {
      t1->item_windows[k]->state = 1;
      t1->item_windows[k]->settled = 1;
    }
  }

  // Overwrites the whole event word before the call, so events last for one update and
  // UpdateWith(0) is a frame without input. It leaves update_count alone, which is why the gate
  // test sets that field itself.
  i32 UpdateWith(u64 events) {
    MenuInputBlock[0]->all = events;
    return MenuT1PageAUpdate();
  }

  const Calls<i32, i32>& sounds = Stub(PlaySoundEffect);
  Ptr<MenuT1Record> t1 = New<MenuT1Record>();
};

TEST_F(PageA, TheFirstStartUploadsTheImagesAndEveryStartResetsThePagesButNotItsCursor) {
  const auto& uploads = Stub(UploadSubmenuImages);
  const auto& windows = Stub(SubmenuInitWindow);
  const auto& resets = Stub(MenuResetInput);
  LoadBuffer = Ptr<void>(0x00700000);
  // With needs_load set, the first start uploads from LoadBuffer and again from 0x10420 bytes
  // further on, then clears the flag. The second start must therefore add no upload, although it
  // sets up both windows again: two starts of two windows give the four calls checked below.
  t1->needs_load = 1;
  t1->cursor = 2;
  t1->chosen_page = 3;
  t1->list_cursor_index = 4;
  EXPECT_EQ(MenuT1PageAInit(), 1);
  EXPECT_EQ(MenuT1PageAInit(), 1);
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(Ptr<TextureImage>(0x00700000)),
                                   FieldsAre(Ptr<TextureImage>(0x00710420))));
  EXPECT_EQ(t1->needs_load, 0);
  ASSERT_EQ(windows.size(), 4u);
  // The second item's window lies 160 bytes after the first, at 368 against 208. Its position goes
  // from 56 to 86, and the argument before the coordinates goes from 3 to 6.
  EXPECT_THAT(windows[1], FieldsAre(t1.As<SubmenuWindow>(368), 5, 125, 150, 255, 134, 45, 6u,
                                    F32(16.0f), F32(86.0f), F32(180.0f), F32(24.0f), F32(4.0f)));
  EXPECT_EQ(std::get<0>(windows[0]), t1.As<SubmenuWindow>(208));
  EXPECT_EQ(std::get<7>(windows[0]), 3u);
  EXPECT_EQ(std::get<9>(windows[0]), F32(56.0f));
  EXPECT_THAT(resets, ElementsAre(FieldsAre(0), FieldsAre(0)));
  // The page's own cursor survives a restart, while the option page's and the list's cursors go
  // back to 1 with index 0. The cursor fields count from 1 and their indexes from 0.
  EXPECT_EQ(t1->cursor, 2);
  EXPECT_EQ(t1->chosen_page, 0);
  EXPECT_EQ(t1->items_not_ready, 1);
  EXPECT_EQ(t1->option_cursor_index, 0);
  EXPECT_EQ(t1->option_cursor, 1);
  EXPECT_EQ(t1->list_cursor_index, 0);
  EXPECT_EQ(t1->list_cursor, 1);
}

TEST_F(PageA, ItsWidgetsAreCreatedOnFramesFiveAndElevenWhileThePageIsLive) {
  const auto& created = Stub(CreateMenuWindow);
  for (i32 frame = 0; frame < 20; ++frame) {
    t1->page_frame = frame;
    MenuT1PageAWindows();
  }
  // Any creation from here on would be a third entry in the list. A nonzero close_count marks the
  // page as closing, so frame 5 must now pass without a new widget.
  t1->close_count = 1;
  t1->page_frame = 5;
  MenuT1PageAWindows();
  const Ptr<MenuWindowParams> blocks = ModalSubmenuPtrA.Load().As<MenuWindowParams>();
  EXPECT_THAT(created, ElementsAre(FieldsAre(blocks), FieldsAre(blocks + 1)));
}

TEST_F(PageA, TheCursorAndTheConfirmFollowTheEventsOfTheFrame) {
  struct Case {
    i16 cursor;
    u64 events;
    std::vector<i32> sounds;
    i16 cursor_after, index_after;
    u8 chosen;
  };
  // Moves are applied before the confirm, and the chosen page is the cursor plus 1. In the fifth
  // case up takes the cursor from 1 to 2 and cross then chooses page 3. In the last case cross
  // wins over circle, so 1003 is not heard, and the index stays 0 because it is rewritten by a
  // move and not by a confirm.
  for (const Case& c : std::vector<Case>{
           {1, kUp, {1001}, 2, 1, 0},
           {2, kUp, {1001}, 1, 0, 0},
           {1, kDown, {1001}, 2, 1, 0},
           {1, kUp | kDown, {1001, 1001}, 1, 0, 0},
           {1, kUp | kCross, {1001, 1002}, 2, 1, 3},
           {1, kCross, {1002}, 1, 0, 2},
           {2, kCross | kCircle, {1002}, 2, 0, 3},
       }) {
    const auto& heard = Stub(PlaySoundEffect);
    // A confirm leaves close_count at 1, so reusing the record would start the next case on a
    // closing page. The new record must also go into the global pointer, which is where the update
    // finds it.
    t1 = New<MenuT1Record>();
    MenuT1RecordPtr = t1;
    t1->current_page = 1;
    t1->update_count = 20;
    t1->cursor = c.cursor;
    OpenItems();
    EXPECT_EQ(UpdateWith(c.events), 1);
    std::vector<i32> ids;
    for (const auto& [id, volume] : heard) {
      ids.push_back(id);
      EXPECT_EQ(volume, 127);
    }
    EXPECT_EQ(ids, c.sounds) << c.events;
    EXPECT_EQ(t1->cursor, c.cursor_after) << c.events;
    EXPECT_EQ(t1->cursor_index, c.index_after) << c.events;
    EXPECT_EQ(t1->chosen_page, c.chosen) << c.events;
    EXPECT_EQ(t1->close_count, c.chosen ? 1 : 0);
    EXPECT_EQ(t1->title_window->state, 0);  // A confirm leaves the title window open.
  }
}

TEST_F(PageA, WhileTheItemsOpenOnlyALateCancelIsTaken) {
  // The item windows are left unopened, so the flag cannot clear itself during these updates.
  t1->items_not_ready = 1;
  EXPECT_EQ(UpdateWith(kUp | kDown | kCross), 1);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(t1->items_not_ready, 1);
  // 15 is the last count at which a cancel is refused and 16 the first at which it is taken, even
  // with the items still opening.
  t1->update_count = 15;
  UpdateWith(kCircle);
  EXPECT_TRUE(sounds.empty());
  t1->update_count = 16;
  UpdateWith(kCircle);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(1003, 127)));
  // State 2 is closing. A cancel closes the title window as well, because it leaves the screen
  // instead of switching page.
  EXPECT_EQ(t1->title_window->state, 2);
  EXPECT_EQ(t1->close_count, 1);
}

TEST_F(PageA, OpenItemsAreMarkedReadyAndTheOneUnderTheCursorGlows) {
  const auto& closing = Stub(RequestWindowsClose);
  // The index is still 0 here, so the glow on the second item shows that it follows the cursor
  // field. The item without the cursor has its phase cleared, and an idle one under it is started
  // at 1, even before the items are ready.
  t1->cursor = 2;
  t1->item_windows[0]->glow_phase = 3;
  t1->item_windows[1]->glow_phase = 0;
  UpdateWith(0);
  EXPECT_EQ(t1->items_not_ready, 1);
  EXPECT_EQ(t1->items_open, 0);
  EXPECT_EQ(t1->item_windows[0]->glow_phase, 0);
  EXPECT_EQ(t1->item_windows[1]->glow_phase, 1);
  t1->item_windows[1]->glow_phase = 3;
  OpenItems();
  UpdateWith(0);
  EXPECT_EQ(t1->items_not_ready, 0);
  EXPECT_EQ(t1->items_open, 1);
  EXPECT_EQ(t1->item_windows[1]->glow_phase, 3);  // A running glow goes on.
  EXPECT_TRUE(closing.empty());
}

TEST_F(PageA, AConfirmClosesTheItemsAndSwitchesOnceTheyHaveClosed) {
  const auto& closing = Stub(RequestWindowsClose);
  OpenItems();
  t1->cursor = 2;
  // A leftover hold is planted to show that the confirm clears it when it sets the item closing.
  t1->item_windows[0]->hold = 9;
  EXPECT_EQ(UpdateWith(kCross), 1);
  EXPECT_THAT(closing, ElementsAre(FieldsAre(10, 11, 1)));
  for (i32 k = 0; k < 2; ++k) {
    EXPECT_EQ(t1->item_windows[k]->state, 2);
    EXPECT_EQ(t1->item_windows[k]->hold, 0);
    t1->item_windows[k]->settled = 1;  // Closed at once.
  }
  // The confirm left close_count at 1 and each update adds one, so the fifteenth brings it to 16.
  // With the items settled, that call answers with the chosen page: cursor 2 gives 3.
  std::vector<i32> answers;
  // The fifteenth update after the confirm is the first that may switch.
  for (i32 n = 0; n < 15; ++n) answers.push_back(UpdateWith(0));
  EXPECT_EQ(answers.back(), 3);
  answers.pop_back();
  EXPECT_EQ(answers, std::vector<i32>(14, 1));
  EXPECT_EQ(t1->leave_request, 0);
  // The count must stop at 255. Were it to wrap to 0, the page would look live again.
  t1->close_count = 255;
  UpdateWith(0);
  EXPECT_EQ(t1->close_count, 255);
}

TEST_F(PageA, ACancelLeavesOnlyOnceTheTitleWindowHasClosedToo) {
  OpenItems();
  UpdateWith(kCircle);
  for (i32 k = 0; k < 2; ++k) t1->item_windows[k]->settled = 1;
  // Twenty updates are more than the count requires, and both items are settled, so the title
  // window alone holds the page back.
  for (i32 n = 0; n < 20; ++n) EXPECT_EQ(UpdateWith(0), 1);
  EXPECT_EQ(t1->leave_request, 0);
  t1->title_window->settled = 1;
  // Leaving is reported through leave_request. The return value stays 1, the current page, so a
  // caller that looks at the answer alone would miss it.
  EXPECT_EQ(UpdateWith(0), 1);
  EXPECT_EQ(t1->leave_request, 1);
}

TEST_F(PageA, TheLabelsAreDrawnWithAShadowAtTheWindowsTargets) {
  std::vector<DrawnText> texts;
  Stub(SubmenuDrawStringAlt, RecordTexts(texts));
  const auto& windows = Stub(SubmenuDrawWindow);
  const auto& corners = Stub(SubmenuDrawWindowCorners);
  MenuT1PageALabels[0] = NewString("one");
  MenuT1PageALabels[1] = NewString("two");
  PlantCaptionColour();
  MenuT1LabelAdvance = F32(1.5f);
  t1->item_windows[0]->target_x = F32(16.5f);
  t1->item_windows[0]->target_y = F32(56.25f);
  t1->item_windows[0]->alpha = 40;
  t1->item_windows[1]->target_x = F32(16.0f);
  t1->item_windows[1]->target_y = F32(86.0f);
  t1->item_windows[1]->alpha = 90;
  MenuT1PageADraw();
  MenuT1PageAOrnaments();
  const u32 one = MenuT1PageALabels[0].Load().address, two = MenuT1PageALabels[1].Load().address;
  ASSERT_EQ(texts.size(), 4u);
  // The shadow goes first so that the text lies over it. The text stands 8 right of and 5 below
  // the window's target, and the shadow one further each way: 16.5 and 56.25 give text at 24.5 and
  // 61.25 and a shadow at 25.5 and 62.25. The alpha is the window's own.
  const std::vector<std::tuple<u32, i32, u32, F32, F32>> expected = {
      {one, 1, 40, F32(25.5f), F32(62.25f)},
      {one, 0, 40, F32(24.5f), F32(61.25f)},
      {two, 1, 90, F32(25.0f), F32(92.0f)},
      {two, 0, 90, F32(24.0f), F32(91.0f)},
  };
  for (size_t n = 0; n < 4; ++n) {
    const auto& [text, shadow, alpha, x, y] = expected[n];
    EXPECT_EQ(texts[n].text, text);
    EXPECT_EQ(texts[n].shadow, shadow);
    EXPECT_EQ(texts[n].colour, (std::vector<u32>{10, 20, 30, alpha}));
    EXPECT_EQ(texts[n].x, x) << n;
    EXPECT_EQ(texts[n].y, y) << n;
    EXPECT_EQ(texts[n].advance, F32(1.5f));
  }
  EXPECT_THAT(windows, ElementsAre(FieldsAre(t1.As<SubmenuWindow>(208)),
                                   FieldsAre(t1.As<SubmenuWindow>(368))));
  EXPECT_THAT(corners, ElementsAre(FieldsAre(t1.As<SubmenuWindow>(208)),
                                   FieldsAre(t1.As<SubmenuWindow>(368))));
}

}  // namespace
}  // namespace lifted
