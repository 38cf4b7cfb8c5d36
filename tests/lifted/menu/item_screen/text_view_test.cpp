// The menu's text view: its creation, the cross-fade to a new selection's record, the fade-out with
// the release of its slot, its two-pass drawing, and the placement setters.
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs the text view's create, update, draw and final routines on a made-up record, with two
// dialog buffers whose ids tell which one was read. The view holds a current and a next text, each
// with an alpha; an update raises the next one until it takes over, or lowers both when the menu
// is left. Creation comes first in the view's own tests, since it fills slot 104 and sets the
// state the later calls use. The final test checks the placement setters of this view and of the
// model view.
GLOBAL(0x4D8DC4, CloseStep, F32);
GLOBAL(0x4D8DC8, OutStep, F32);
GLOBAL(0x4D8DCC, InStep, F32);

class TextView : public GameTest {
 public:
  // Ids 4 and 9 differ so that a text index names its buffer. The record pointer and the buffers
  // must be in place before creation, which reads an id at once.
  TextView() {
    MenuTextViewRecordPtr = view;
    DialogBufferEntryA = first;
    DialogBufferFirstHalf = first.As<u8>();
    DialogBufferSecondHalf = second.As<u8>();
    first->id = 4;
    second->id = 9;
    CloseStep = 16.0f;
    OutStep = 32.0f;
    InStep = 48.0f;
    *view.As<u64>(0x20) = 0x1122334455667788;
  }

  Ptr<MenuTextViewRecord> view = New<MenuTextViewRecord>();
  Ptr<DialogBufferEntry> first = NewBytes(0x60).As<DialogBufferEntry>();
  Ptr<DialogBufferEntry> second = NewBytes(0x60).As<DialogBufferEntry>();
};

TEST_F(TextView, CreationTakesTheSlotAndTheListFilesRecord) {
  CreateMenuTextView(104, 0x101, 308.0f, 280.0f);
  EXPECT_EQ(MenuSlotTables->updates[104].Load().pc, MenuTextViewUpdate.pc);
  EXPECT_EQ(MenuSlotTables->draws[104].Load().pc, MenuTextViewDraw.pc);
  EXPECT_EQ(MenuSlotTables->finals[104].Load().pc, MenuTextViewFinal.pc);
  EXPECT_EQ(view->slot, 104);
  // Only the low byte of 0x101 is kept as the mode.
  EXPECT_EQ(view->mode, 1);
  EXPECT_EQ(HostFloat(view->x), 308.0f);
  EXPECT_EQ(HostFloat(view->origin_y), 280.0f);
  EXPECT_EQ(view->text_index, 4);
  EXPECT_EQ(view->next_text_index, 4);
  EXPECT_EQ(view->cross_fading, 1);
  EXPECT_EQ(*view.As<u64>(0x20), 0x1122330055667748u);  // Selectors 0x48, FIX 0, the rest kept.
}

TEST_F(TextView, ATakenSlotIsNotWrittenOutsideTheTables) {
  MenuSlotTables->draws[104] = MenuTextViewDraw;  // Taken.
  // A value creation would overwrite, so finding 7 afterwards shows that the record was left
  // alone.
  view->slot = 7;
  CreateMenuTextView(104, 0, 308.0f, 280.0f);
  EXPECT_EQ(view->slot, 7);
  EXPECT_FALSE(MenuSlotTables->updates[511].Load());  // Where slot -1's draw entry lies.
  EXPECT_FALSE(MenuSlotTables->draws[511].Load());    // And its final entry.
}

TEST_F(TextView, ACrossFadeTakesOverWhenBothLimitsAreReached) {
  CreateMenuTextView(104, 0, 308.0f, 280.0f);
  std::vector<float> in;
  for (i32 i = 0; i < 3; ++i) {
    MenuTextViewUpdate(104);
    in.push_back(HostFloat(view->next_text_alpha));
  }
  EXPECT_THAT(in, ElementsAre(48.0f, 96.0f, 0.0f));  // 144 is held at 128, which takes over.
  EXPECT_EQ(HostFloat(view->text_alpha), 128.0f);
  EXPECT_EQ(view->cross_fading, 0);

  // Down held: the request waits for the kind record, then names the newest file's record.
  MenuInputBlock[0]->held = 0x40;
  MenuScreenStep = 30;
  MenuTextViewUpdate(104);
  EXPECT_EQ(view->change_requested, 1);
  // The button is let go before the step reaches 100, so the change below can only come from the
  // remembered request.
  MenuInputBlock[0]->held = 0;
  MenuScreenStep = 100;
  // Selects the second half, whose entry has id 9. The same update takes the first fade step: 128
  // - 32 = 96 going out and 0 + 48 coming in.
  DialogBufferHalfSelect = 1;
  MenuTextViewUpdate(104);
  EXPECT_EQ(view->next_text_index, 9);
  EXPECT_EQ(HostFloat(view->text_alpha), 96.0f);
  EXPECT_EQ(HostFloat(view->next_text_alpha), 48.0f);
}

TEST_F(TextView, ShoulderButtonsCountOnlyInModeOneAndAnOpenDialogDropsThePress) {
  CreateMenuTextView(104, 0, 308.0f, 280.0f);
  MenuInputBlock[0]->held = 0x400;
  MenuTextViewUpdate(104);
  EXPECT_EQ(view->change_requested, 0);
  // Creation set mode 0, which ignored the press. With mode 1 set, only the open dialog still
  // holds it back.
  view->mode = 1;
  MenuDialogOpen = 1;
  MenuTextViewUpdate(104);
  EXPECT_EQ(view->change_requested, 0);
  EXPECT_EQ(HostFloat(view->next_text_alpha), 48.0f);  // The fade waits too.
  EXPECT_EQ(view->frame_count, 1);
  MenuDialogOpen = 0;
  // The button is still held, so the press is taken now that the dialog is gone; it was not stored
  // meanwhile.
  MenuTextViewUpdate(104);
  EXPECT_EQ(view->change_requested, 1);
}

TEST_F(TextView, LeavingFadesBothBlocksOutAndReleasesTheSlot) {
  CreateMenuTextView(104, 0, 308.0f, 280.0f);
  // Leaving lowers both by 16 a frame: 20 to 4 and 40 to 24.
  view->text_alpha = 20.0f;
  view->next_text_alpha = 40.0f;
  MenuLeaveRequest = 5;
  MenuTextViewUpdate(104);
  EXPECT_EQ(HostFloat(view->text_alpha), 4.0f);
  EXPECT_EQ(HostFloat(view->next_text_alpha), 24.0f);
  // Both texts are still visible, so this pass must not free the slot.
  MenuTextViewFinal(104);
  EXPECT_TRUE(MenuSlotTables->draws[104].Load());
  MenuTextViewUpdate(104);
  // The next text needs two more steps, 24 to 8 and then to 0, and the release is asked for only
  // when both are at 0.
  MenuTextViewUpdate(104);
  EXPECT_EQ(view->release_requested, 1);
  // The slot to free comes from the record, as the argument 0 shows.
  MenuTextViewFinal(0);
  EXPECT_FALSE(MenuSlotTables->updates[104].Load());
  EXPECT_FALSE(MenuSlotTables->draws[104].Load());
  EXPECT_FALSE(MenuSlotTables->finals[104].Load());
}

TEST_F(TextView, TheCounterStopsAtAMillion) {
  CreateMenuTextView(104, 0, 308.0f, 280.0f);
  view->frame_count = 999999;
  MenuTextViewUpdate(104);
  // The first call reaches 1000000, and this one must not pass it.
  MenuTextViewUpdate(104);
  EXPECT_EQ(view->frame_count, 1000000);
}

TEST_F(TextView, EachLineIsDrawnAsAShadowThenAsText) {
  struct Pass {
    u32 text;
    float x, y, alpha;
    u8 blend;
  };
  std::vector<Pass> passes;
  Stub(EmitGsRegisterPacket);
  Stub(EmitDmaCallTag);
  Stub(EmitDmaRetTag);
  Stub(MenuStringSpanGrouping, [&](Ptr<MenuStringParams> p) {
    passes.push_back({p->text.Load().address, HostFloat(p->x), HostFloat(p->y),
                      HostFloat(p->colour[3]), p->blend_selectors});
    return 0;
  });
  CreateMenuTextView(104, 0, 308.0f, 280.0f);
  view->text_index = 2;
  view->text_alpha = 64.0f;
  view->next_text_index = 3;
  view->next_text_alpha = 0.0f;  // Not drawn.
  MenuTextViewDraw(104);
  // Six lines of two passes each; the next text has alpha 0 and adds none.
  ASSERT_EQ(passes.size(), 12u);
  EXPECT_EQ(passes[0].text, 0x468654u + 200 * 2);
  EXPECT_EQ(passes[0].x, 309.0f);
  EXPECT_EQ(passes[0].y, 281.0f);
  EXPECT_EQ(passes[0].blend, 0x42);
  EXPECT_EQ(passes[1].x, 308.0f);
  EXPECT_EQ(passes[1].blend, 0x48);
  EXPECT_EQ(passes[1].alpha, 64.0f);
  EXPECT_EQ(passes[11].text, 0x468654u + 200 * 2 + 32 * 5);
  // Lines are 16 apart: 280 + 5 * 16 = 360.
  EXPECT_EQ(passes[11].y, 360.0f);
  // The shadow's shift by one pixel must not remain in the record, or the text would wander from
  // frame to frame.
  EXPECT_EQ(HostFloat(view->x), 308.0f);
  EXPECT_THAT(StubCallNames().front(), "EmitGsRegisterPacket");
  EXPECT_THAT(StubCallNames().back(), "EmitDmaRetTag");
}

// A record number past the 32 of the table draws nothing, where the game read past the table.
TEST_F(TextView, ARecordNumberOutsideTheTableDrawsNothing) {
  const auto& strings = Stub(MenuStringSpanGrouping);
  Stub(EmitGsRegisterPacket);
  Stub(EmitDmaCallTag);
  Stub(EmitDmaRetTag);
  CreateMenuTextView(104, 0, 308.0f, 280.0f);
  // The first number past the table, with -1 below it for the next text. Both alphas are full, so
  // only the range check can keep them from being drawn.
  view->text_index = 32;
  view->text_alpha = 128.0f;
  view->next_text_index = -1;
  view->next_text_alpha = 128.0f;
  MenuTextViewDraw(104);
  EXPECT_TRUE(strings.empty());
}

TEST_F(GameTest, ThePlacementSettersMoveOnlyTheirXFields) {
  const Ptr<MenuModelViewRecord> model = New<MenuModelViewRecord>();
  MenuModelViewRecordPtr = model;
  SetMenuModelViewX(420.0f, 100.5f);
  EXPECT_EQ(HostFloat(model->view_x), 420.0f);
  EXPECT_EQ(HostFloat(model->home_x), 420.0f);
  // The slide ends lie 30 to either side of the view.
  EXPECT_EQ(HostFloat(model->slide_left_x), 390.0f);
  EXPECT_EQ(HostFloat(model->slide_right_x), 450.0f);
  EXPECT_EQ(model->scissor_left, 100);
  // The right edge is 263 past the left one and loses its fraction: 100.5 + 263 = 363.5 gives 363,
  // and 288 + 263 gives 551.
  EXPECT_EQ(model->scissor_right, 363);
  SetMenuModelViewX(0.0f, 288.0f);
  EXPECT_EQ(model->scissor_right, 551);

  const Ptr<MenuTextViewRecord> text = New<MenuTextViewRecord>();
  MenuTextViewRecordPtr = text;
  // A value of its own, to show that the setter moves x and leaves the origin.
  text->origin_x = 5.0f;
  EXPECT_EQ(SetMenuTextViewX(296.0f), text);
  EXPECT_EQ(HostFloat(text->x), 296.0f);
  EXPECT_EQ(HostFloat(text->origin_x), 5.0f);
}

}  // namespace
}  // namespace lifted
