// Screen M's set-up: its state, the offered items and the cursor, the working texts, and the
// parameter blocks of its widgets.
#include <cstring>
#include <string>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/profile_editor/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs MenuScreenMSetup on a made-up profile and checks the work record it fills. The set-up
// claims a free screen task, resets the screen's state, copies the profile's settings and texts
// into working copies, and writes the parameter blocks from which the pages later create their
// widgets. It reads the profile and options from the record behind ScreenMWorkPointer, so these
// must be set before the call. Each run takes another task slot, which is why tests that call it
// repeatedly free the slot in between.
constexpr u32 kItem0 = 0x496C18, kItem1 = 0x496C2A, kItem2 = 0x496C3C;

class ScreenMSetUp : public GameTest {
 public:
  ScreenMSetUp() {
    ScreenMWorkPointer = work;
    work->profile = profile;
    Stub(PadSetRepeat);
    // The set-up looks up its help text under key 20. The answer is read from help_record at call
    // time, so a test can change it between runs.
    Stub(FindTable3302Record, [this](i64 key) {
      EXPECT_EQ(key, 20);
      return help_record;
    });
  }

  // Reads a fixed number of bytes instead of stopping at the end mark, so tests can also compare
  // what lies behind a text's end.
  std::string Text(Ptr<char> text, i32 length) const {
    std::string bytes(static_cast<size_t>(length), '\0');
    for (i32 n = 0; n < length; ++n) bytes[static_cast<size_t>(n)] = text[n];
    return bytes;
  }

  Ptr<ScreenMWork> work = New<ScreenMWork>();
  Ptr<PlayerProfileRecord> profile = New<PlayerProfileRecord>();
  i32 help_record = 0;
};

TEST_F(ScreenMSetUp, TheOfferedItemsStartAtTheChosenOneAndTheCursorCountsTheOfferedBelowIt) {
  struct Case {
    u32 options;
    i8 chosen;
    u32 texts[3];  // 1: left as it was
    i32 offered, cursor;
  };
  // In the first case options 5 offers items 0 and 2. With 2 chosen the selector's list begins at
  // item 2 and wraps round to item 0, and the cursor is 1, because one offered item lies below 2.
  // If the choice is negative or not offered, the list begins at the lowest offered item and the
  // cursor is 0.
  const Case cases[] = {
      {5, 2, {kItem2, kItem0, 1}, 2, 1},
      {7, -1, {kItem0, kItem1, kItem2}, 3, 0},  // no choice yet
      {6, 0, {kItem1, kItem2, 1}, 2, 0},        // the chosen one is not offered
      {6, 4, {kItem1, kItem2, 1}, 2, 0},        // nor here, though two below it are
      {0x10, 4, {1, 1, 1}, 0, 0},               // none of the three is offered
      {0xFFFFFFFF, 33, {kItem0, kItem1, kItem2}, 3, 33},
      {0x2, 33, {kItem1, 1, 1}, 1, 1},  // bit i % 32 for each i below 33, then bit 33 % 32
  };
  for (const Case& c : cases) {
    // Address 1 belongs to no item text, so an entry the set-up did not write still shows it.
    for (i32 j = 0; j < 3; ++j) work->selector->texts[j] = Ptr<u8>(1);
    // The previous run claimed this slot. Freeing it gives every case the same start and keeps the
    // slots from running out.
    MenuSlotTables->screen_tasks[0] = nullptr;
    work->options = c.options;
    profile->link_choice = c.chosen;
    MenuScreenMSetup();
    for (i32 j = 0; j < 3; ++j)
      EXPECT_EQ(work->selector->texts[j].Load().address, c.texts[j]) << c.options << " " << j;
    EXPECT_EQ(work->offered_items, c.offered) << c.options;
    EXPECT_EQ(work->selector->items, c.offered) << c.options;
    EXPECT_EQ(work->cursor, c.cursor) << c.options;
  }
}

TEST_F(ScreenMSetUp, TheStateIsResetAndTheProfilesSettingsLoadTheFirstPages) {
  // With slots 0 and 1 taken, the set-up must claim slot 2 and put both its task and its post task
  // there.
  MenuSlotTables->screen_tasks[0] = MenuSlotRoutine(0x100);
  MenuSlotTables->screen_tasks[1] = MenuSlotRoutine(0x100);
  const auto& repeats = Stub(PadSetRepeat);
  // Every field that should be reset first gets a value that differs from its expected one.
  work->ended = 1;
  work->build_step = 9;
  work->hand_over_frames = 9;
  work->outcome = 9;
  work->page = 2;
  for (i32 k = 0; k < 6; ++k) work->page1_row_flags[k] = 9;
  for (i32 k = 0; k < 4; ++k) profile->link_settings[k] = static_cast<i8>(k + 1);
  // The first three settings stay 1, 2 and 3 and reach page1_saved[1] to [3]. The fourth becomes
  // the second page's saved cursor, so it gets 7, which no other setting holds.
  profile->link_settings[3] = 7;
  MenuScreenMSetup();
  EXPECT_EQ(work->task, 2);
  EXPECT_EQ(MenuSlotTables->screen_tasks[2].Load().pc, ScreenMTask.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[2].Load().pc, ScreenMPostTask.pc);
  EXPECT_EQ(work->ended, 0);
  EXPECT_EQ(work->build_step, 0);
  EXPECT_EQ(work->hand_over_frames, 0);
  EXPECT_EQ(work->outcome, 0);
  EXPECT_EQ(work->page, 0);
  // Raised so that the first page dispatch loads the saved cursors checked below.
  EXPECT_EQ(work->page_changed, 1);
  for (i32 k = 0; k < 6; ++k) EXPECT_EQ(work->page1_row_flags[k], 0);
  EXPECT_EQ(work->page1_saved[0], 0);
  EXPECT_EQ(work->page1_saved[1], 1);
  EXPECT_EQ(work->page1_saved[2], 2);
  EXPECT_EQ(work->page1_saved[3], 3);
  EXPECT_EQ(work->page2_saved_cursor, 7);
  EXPECT_THAT(repeats,
              ElementsAre(FieldsAre(0, 0, 0x10u, 20u, 10u), FieldsAre(0, 0, 0x40u, 20u, 10u),
                          FieldsAre(0, 0, 0x80u, 20u, 10u), FieldsAre(0, 0, 0x20u, 20u, 10u)));
  // The selected text comes from the save: one outside the ten texts is taken as the first.
  for (const i8 outside : {i8{10}, i8{-2}, i8{127}}) {
    // The valid numbers are 0 to 9: 10 is the first beyond them, -2 is negative, and 127 is the
    // largest an i8 can hold.
    profile->link_settings[3] = outside;
    // Slots 0 and 1 are still taken, so slot 2 must be freed for the set-up to run through again.
    MenuSlotTables->screen_tasks[2] = nullptr;
    MenuScreenMSetup();
    EXPECT_EQ(work->page2_saved_cursor, 0) << i32{outside};
  }
}

TEST_F(ScreenMSetUp, TheWorkingTextsSwapTheSymbolsInTheWholeSlotAndACutTextStaysInItsSlot) {
  // The array is zero behind the text, and the loop copies all 33 bytes: room for 32 characters
  // and the end mark.
  const char first[33] = "12*4#6";
  for (i32 n = 0; n < 33; ++n) profile->link_texts[0][n] = first[n];
  // What stood in the slot behind the copied text is swapped too.
  work->texts[0][7] = '*';
  work->texts[0][8] = '#';
  // The last text fills its slot with no end: it is cut to 32 characters.
  for (i32 n = 0; n < 33; ++n) profile->link_texts[9][n] = '7';
  const char short_text[11] = "#0*";
  for (i32 n = 0; n < 11; ++n) profile->link_short_text[n] = short_text[n];
  work->cursor = 0x55;
  MenuScreenMSetup();
  // The copy stops at the end mark at index 6 and leaves the planted '*' and '#' at 7 and 8, but
  // the swap to '^' and ';' runs over the whole slot. The length is given because the expected
  // bytes contain zeros, at which a plain C string would stop.
  EXPECT_EQ(Text(work->texts[0], 12), std::string("12^4;6\0^;\0\0\0", 12));
  EXPECT_EQ(Text(profile->link_texts[0], 9),
            std::string("12*4#6\0\0\0", 9));  // the profile keeps its own
  // The source has 33 sevens and no end mark. The working copy keeps 32 of them and has a zero at
  // index 32, its slot's last byte.
  EXPECT_EQ(Text(work->texts[9], 33), std::string(32, '7') + std::string(1, '\0'));
  EXPECT_EQ(Text(work->short_text, 4), std::string(";0^\0", 4));
  EXPECT_EQ(work->cursor, 0);  // the state behind the texts is not run over
}

TEST_F(ScreenMSetUp, TheWindowBlocksHoldTheScreensLayout) {
  struct Expected {
    i32 block;
    F32 left, top, right, bottom, red;
    i32 item, highlight, slot, cursor;
    i8 style;
  };
  // In these rows slot_request is 110 plus the block number. The first column's rows stand 36
  // apart from 52, so item 3 is at 52 + 3 * 36 = 160, while item 4 is at 232 because one more 36
  // is left before it. Blocks 7 to 12 are option pairs: block 12 is the right half of the third
  // pair, with item 1 and cursor 3. Red 5 and red 2 tell the two window colours apart.
  const Expected expected[] = {
      {0, 168.0f, 24.0f, 464.0f, 40.0f, 5.0f, -1, -1, 110, -1, 0},
      {1, 16.0f, 52.0f, 196.0f, 76.0f, 5.0f, 0, 65, 111, 0, 1},
      {4, 16.0f, 160.0f, 196.0f, 184.0f, 5.0f, 3, 50, 114, 0, 1},
      {5, 16.0f, 232.0f, 196.0f, 256.0f, 5.0f, 4, 45, 115, 0, 1},
      {6, 224.0f, 52.0f, 624.0f, 76.0f, 2.0f, -1, -5, 116, -1, 1},
      {7, 224.0f, 88.0f, 315.0f, 112.0f, 2.0f, 0, -5, 117, 1, 1},
      {8, 319.0f, 88.0f, 410.0f, 112.0f, 2.0f, 1, -5, 118, 1, 1},
      {12, 319.0f, 160.0f, 410.0f, 184.0f, 2.0f, 1, -5, 122, 3, 1},
      {13, 224.0f, 196.0f, 410.0f, 220.0f, 2.0f, -1, -5, 123, -1, 1},
      {14, 224.0f, 232.0f, 410.0f, 256.0f, 2.0f, -1, -5, 124, -1, 1},
      {15, 16.0f, 386.0f, 624.0f, 418.0f, 5.0f, -1, -1, 125, -1, 1},
      {16, 16.0f, 52.0f, 212.0f, 76.0f, 5.0f, 0, 65, 126, 0, 1},
      {25, 16.0f, 376.0f, 212.0f, 400.0f, 5.0f, 9, 20, 135, 0, 1},
      {26, 16.0f, 52.0f, 152.0f, 76.0f, 5.0f, 0, 15, 136, 0, 1},
      {27, 224.0f, 52.0f, 624.0f, 76.0f, 2.0f, -1, -1, 137, -1, 1},
      {44, 16.0f, 408.0f, 624.0f, 424.0f, 5.0f, -1, -1, 154, -1, 1},
  };
  // Blocks 28 to 43 are not the set-up's.
  work->windows[30]->slot_request = 77;
  // Block 30 now holds a marker, which shows after the call whether the set-up strayed into the
  // blocks between its own.
  MenuScreenMSetup();
  for (const Expected& e : expected) {
    const Ptr<MenuWindowParams> w = work->windows + e.block;
    EXPECT_EQ(w->left, e.left) << e.block;
    EXPECT_EQ(w->top, e.top) << e.block;
    EXPECT_EQ(w->right, e.right) << e.block;
    EXPECT_EQ(w->bottom, e.bottom) << e.block;
    EXPECT_EQ(w->colour[0], e.red) << e.block;
    EXPECT_EQ(w->alpha, F32(128.0f)) << e.block;
    EXPECT_EQ(w->item_word, e.item) << e.block;
    EXPECT_EQ(w->highlight_group, e.highlight) << e.block;
    EXPECT_EQ(w->slot_request, e.slot) << e.block;
    EXPECT_EQ(w->cursor_entry, e.cursor) << e.block;
    EXPECT_EQ(w->style, e.style) << e.block;
    EXPECT_EQ(w->texture, 1) << e.block;
    EXPECT_EQ(w->extra, 0xFF) << e.block;
    EXPECT_EQ(w->opening_frames, F32(5.0f)) << e.block;
  }
  EXPECT_EQ(work->windows[30]->slot_request, 77);
  // The group falls by 5 a row, from 65 in block 16 to 20 in block 25.
  for (i32 i = 0; i < 10; ++i) EXPECT_EQ(work->windows[16 + i]->highlight_group, 65 - 5 * i);
  // The lists: five rows with a gap before the last; ten rows round the column; one row.
  EXPECT_EQ(work->lists[0]->count, 5);
  EXPECT_EQ(work->lists[0]->first_gap_index, 4);
  // An extra 36 before row 4, the same step that puts window block 5 at 232 instead of 196.
  EXPECT_EQ(work->lists[0]->first_gap, F32(36.0f));
  EXPECT_EQ(work->lists[0]->slot_request, 418);
  // Four beyond the right edge of the windows in this column, which end at 212; the one-row list
  // below likewise ends at 156 beside a window that ends at 152.
  EXPECT_EQ(work->lists[4]->right, F32(216.0f));
  EXPECT_EQ(work->lists[4]->count, 10);
  EXPECT_EQ(work->lists[4]->slot_request, 422);
  EXPECT_EQ(work->lists[5]->right, F32(156.0f));
  EXPECT_EQ(work->lists[5]->slot_request, 423);
  EXPECT_EQ(work->lists[5]->layout, 1);
}

TEST_F(ScreenMSetUp, TheSpritesKeepTheirBlendWordsHighBitsAndTheLabelsTakeTheRowsTexts) {
  // All bits are set beforehand to show which ones the set-up replaces: the low byte of each
  // 32-bit half, here with 0x44 and 0x00. Sprite 2 starts from zero and so shows just its own
  // 0x48.
  work->sprites[0]->blend = ~u64{0};
  work->sprites[0]->unk51 = 9;
  ScreenMSecondRowX = F32::FromBits(0x7FC00001);  // copied as it stands, even a NaN
  ScreenMShortTextX = 300.0f;
  MenuScreenMSetup();
  EXPECT_EQ(work->sprites[0]->blend, 0xFFFFFF00FFFFFF44u);
  EXPECT_EQ(work->sprites[2]->blend, 0x48u);
  EXPECT_EQ(work->sprites[0]->unk51, 9);
  EXPECT_EQ(work->sprites[2]->unk51, 3);
  EXPECT_EQ(work->sprites[3]->unk51, 2);
  EXPECT_EQ(work->sprites[3]->texels[2], 96);
  EXPECT_EQ(work->sprites[1]->unk4C, 241);

  EXPECT_EQ(work->labels[1]->text.Load().address, 0x496A90u);
  EXPECT_EQ(work->labels[5]->text.Load().address, 0x496ACCu);
  // Five below the top of its window, block 5 at 232; label 25 stands in block 25 in the same way,
  // at 376 + 5.
  EXPECT_EQ(work->labels[5]->y, F32(237.0f));
  // Label requests are 170 plus the label's index, up to 197 for label 27; the selector takes 198,
  // the next one.
  EXPECT_EQ(work->labels[5]->slot_request, 175);
  EXPECT_EQ(work->labels[6]->text.Load(), work->header_text.As<u8>());
  // Compared as bits, because a NaN is not equal even to itself.
  EXPECT_EQ(work->labels[9]->x.Load().bits, 0x7FC00001u);
  EXPECT_EQ(work->labels[9]->text.Load(), work->labels[11]->text.Load());
  EXPECT_EQ(work->labels[13]->x, F32(300.0f));
  // The label points at the working text itself, not at the profile's.
  EXPECT_EQ(work->labels[13]->text.Load(), work->short_text.As<u8>());
  EXPECT_EQ(work->labels[25]->y, F32(381.0f));
  EXPECT_EQ(work->labels[25]->text.Load(), work->row_texts[9].As<u8>());
  EXPECT_EQ(work->labels[25]->slot_request, 195);
  EXPECT_EQ(work->labels[27]->slot_request, 197);
  EXPECT_EQ(work->selector->x, F32(235.0f));
  EXPECT_EQ(work->selector->slot_request, 198);
  EXPECT_EQ(work->selector->input_mode, 3);
  EXPECT_EQ(work->selector->gate, -1);
}

TEST_F(ScreenMSetUp, TheHelpBoxesTakeFiveRecordsFromTheKeysAndStayInTheTable) {
  struct Case {
    i32 found, first;
  };
  // A missing key answers record 0; a record near the end is moved back to the last five.
  const Case cases[] = {{0, 0}, {12, 12}, {155, 155}, {158, 155}};
  for (const Case& c : cases) {
    help_record = c.found;
    MenuSlotTables->screen_tasks[0] = nullptr;
    MenuScreenMSetup();
    for (i32 i = 0; i < 5; ++i) {
      const Ptr<ScreenMTextBox> box = work->text_boxes + i;
      // Records are 76 bytes apart. With 12 found, box 1 shows record 13, whose text is at
      // 0x474954 + 76 * 13 = 0x474D30.
      EXPECT_EQ(box->text.Load().address, 0x474954u + 76u * static_cast<u32>(c.first + i))
          << c.found;
      EXPECT_EQ(box->slot_request, 230 + i);
      EXPECT_EQ(box->top, F32(390.0f));
      EXPECT_EQ(box->glyph_size, 24);
    }
  }
}

TEST_F(ScreenMSetUp, WithNoFreeScreenTaskTheScreenShowsNoPageAndEndsAtOnce) {
  for (i32 n = 0; n < kScreenTasks; ++n) MenuSlotTables->screen_tasks[n] = MenuSlotRoutine(0x100);
  // The words just before the two task tables. A failed search used as index -1 would write there,
  // so both must still be zero after the run.
  const Ptr<u32> before = MenuSlotTables->screen_tasks.As<u32>() - 1;
  const Ptr<u32> gap = MenuSlotTables->screen_post_tasks.As<u32>() - 1;
  MenuWorkAreaTable[kScreenMWorkArea] = work.As<u8>();
  for (const auto step : {MenuReadInput, SetupMenuViewMatrix}) Stub(step);
  Stub(ScreenMPage1);
  Stub(SoundTick);
  ScreenMFrameLoop(profile, 7);
  EXPECT_EQ(*before, 0u);
  EXPECT_EQ(*gap, 0u);
  EXPECT_EQ(work->ended, 1);
  const std::vector<std::string> names = StubCallNames();
  // The loop reads the pad and sets up the view once before it sees the end. PadSetRepeat and
  // FindTable3302Record are stubbed too but are not in the list, so the set-up stopped before
  // reaching either of them.
  EXPECT_THAT(names, ElementsAre("MenuReadInput", "SetupMenuViewMatrix"));
}

}  // namespace
}  // namespace lifted
