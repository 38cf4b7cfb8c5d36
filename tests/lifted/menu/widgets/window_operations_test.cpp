/*
 * Exercises the calls that change, read or copy existing menu windows by slot id. Lookup goes by
 * the pool records in use, so a freed record is not found although its id remains. A window's
 * routines sit in the slot tables, apart from its record, and the tests check both, since a slot
 * can be occupied with no window behind it.
 */
#include "support/game/menu_windows.h"

namespace lifted {
namespace {

class WindowOperationsTest : public WindowTest {
 protected:
  Ptr<MenuWindowRecord> Make(i32 slot) { return Window(CreateMenuWindow(Params(slot))); }
};

TEST_F(WindowOperationsTest, ARangeTakesEachIdsWindowAndABackwardRangeNothing) {
  const Ptr<MenuWindowRecord> three = Make(3);
  const Ptr<MenuWindowRecord> five = Make(5);
  MenuSlotTables->updates[4] = UpdateMenuWindow;  // a slot without a window keeps its entries
  DestroyWindows(5, 3);
  EXPECT_EQ(three->in_use, 1);
  // Window 5 is in use, but a range whose first id is above its last covers no id.
  EXPECT_EQ(AnyWindowInRange(5, 3), 0);
  EXPECT_EQ(AnyWindowInRangeB(4, 4), 0);
  EXPECT_EQ(AnyWindowInRange(4, 5), 1);
  EXPECT_EQ(AnyWindowInRangeB(0, 3), 1);

  RequestWindowsClose(3, 5, 9);
  EXPECT_EQ(three->close_requested, 1);
  EXPECT_EQ(five->close_mode, 9);
  RequestWindowsClose(5, 5, 4);  // again, while closing: only the mode changes
  EXPECT_EQ(five->close_mode, 4);

  DestroyWindows(3, 5);
  EXPECT_EQ(three->in_use, 0);
  EXPECT_EQ(five->in_use, 0);
  EXPECT_FALSE(MenuSlotTables->draws[3].Load());
  EXPECT_FALSE(MenuSlotTables->finals[5].Load());
  EXPECT_EQ(MenuSlotTables->updates[4].Load().pc, UpdateMenuWindow.pc);
  EXPECT_EQ(AnyWindowInRange(0, kMenuSlots - 1), 0);  // freed records keep their ids
}

TEST_F(WindowOperationsTest, OfTwoRecordsWithOneIdOnlyTheFirstInThePoolChanges) {
  const Ptr<MenuWindowRecord> first = Make(3);
  const Ptr<MenuWindowRecord> second = Make(4);
  // Creation gives distinct ids, so the duplicate is planted. Windows take the lowest free record,
  // which puts `first` ahead of `second` in the pool.
  second->id = 3;
  HideMenuWindow(3);
  SetWindowsHighlightFollow(3, 3);
  // Values are converted without a clamp to a colour range: -5 stays, and 16777217 is 2^24 + 1,
  // which a float cannot hold.
  SetWindowsColors(3, 3, -5, 16777217, 7);
  EXPECT_EQ(first->hidden, 1);
  EXPECT_EQ(second->hidden, 0);
  EXPECT_EQ(first->follows_cursor, 1);
  EXPECT_EQ(second->follows_cursor, 0);
  for (const Ptr<MenuSpriteRecord> piece : Pieces(first)) {
    EXPECT_EQ(piece->red, GuestFloat(-5));
    EXPECT_EQ(piece->green, GuestFloat(16777216));  // the nearest float toward zero
    EXPECT_EQ(piece->blue, GuestFloat(7));
  }
  EXPECT_EQ(second->middle->red, GuestFloat(40));
  // The new colour goes to the pieces alone; the base colour keeps the 40 the window was made
  // with.
  EXPECT_EQ(first->base_colour[0], GuestFloat(40));

  RevealMenuWindow(3);
  ClearWindowsHighlight(3, 3);
  EXPECT_EQ(first->hidden, 0);
  EXPECT_EQ(first->follows_cursor, 0);
  EXPECT_EQ(first->highlight_group, kNoHighlight);
  EXPECT_EQ(second->highlight_group, 0);
}

TEST_F(WindowOperationsTest, MovingAndSizingChangeTheTargetsAndTheExtentsTheDrawnPieceToo) {
  const Ptr<MenuWindowRecord> window = Make(8);
  const auto targets = [&] {
    return std::vector<F32>(
        {window->target_left, window->target_top, window->target_right, window->target_bottom});
  };
  const auto floats = [](double a, double b, double c, double d) {
    return std::vector<F32>({GuestFloat(a), GuestFloat(b), GuestFloat(c), GuestFloat(d)});
  };
  // Directions 0 and 3 leave the targets alone. Below, 1 moves them up by 10 and 2 moves them
  // down: 40 + 25 = 65 and 80 + 25 = 105.
  for (const i32 direction : {0, 3}) {
    ShiftMenuWindow(8, direction, 10.0f);
    EXPECT_EQ(targets(), floats(116, 50, 284, 90)) << direction;
  }
  ShiftMenuWindow(8, 1, 10.0f);
  EXPECT_EQ(targets(), floats(116, 40, 284, 80));
  ShiftMenuWindow(8, 2, 25.0f);
  EXPECT_EQ(targets(), floats(116, 65, 284, 105));
  SetMenuWindowTargetY(8, 20.0f, 30.0f);
  EXPECT_EQ(targets(), floats(116, 20, 284, 30));
  // So far only targets have changed. No update has run, so the drawn piece still has its starting
  // rectangle, with no width at x 200.
  EXPECT_EQ(Rectangle(window->middle), floats(200, 50, 200, 90));

  // The extent calls set the drawn edges along with the targets, so the window is there at once
  // instead of moving over several frames.
  SetMenuWindowExtentX(8, 150.0f, 250.0f);
  SetMenuWindowExtentY(8, 60.0f, 70.0f);
  EXPECT_EQ(targets(), floats(150, 60, 250, 70));
  EXPECT_EQ(Rectangle(window->middle), floats(150, 60, 250, 70));

  SetWindowVisible(8, 0x100);  // the low byte
  EXPECT_EQ(window->visible, 0);
  SetMenuWindowExtentX(9, 0.0f, 1.0f);  // no window: nothing
  EXPECT_EQ(targets(), floats(150, 60, 250, 70));
}

TEST_F(WindowOperationsTest, TheTopIsReadWithAFlagAndNoWindowLeavesTheFloatResultAlone) {
  Make(6)->target_top = 33.5f;
  EXPECT_EQ(GetMenuWindowTop(6), 1);
  EXPECT_EQ(F32::FromBits(context.fpr[0]), GuestFloat(33.5));
  // A marker in the float result register. With no window the call returns 0 and leaves it there,
  // so a caller must test the flag before using the float.
  context.fpr[0] = GuestFloat(-2).bits;
  EXPECT_EQ(GetMenuWindowTop(7), 0);
  EXPECT_EQ(F32::FromBits(context.fpr[0]), GuestFloat(-2));
}

TEST_F(WindowOperationsTest, ACopyGoesOnFromItsSourcesStateInItsOwnSlotAsAStandardWindow) {
  const Ptr<MenuWindowRecord> source = Make(5);
  // A draw entry alone makes slot 6 count as taken, with no window in it.
  MenuSlotTables->draws[6] = Menu3SliceWindow;
  // One opening update, then one closing update after the request, so the copy is taken with
  // closing_frames at 1.
  UpdateMenuWindow(5);
  RequestWindowsClose(5, 5, 2);
  UpdateMenuWindow(5);
  HideMenuWindow(5);
  MenuSlotTables->updates[5] = UpdateBorderedWindow;

  // A negative request asks for the first free slot from its absolute value upwards, here from 5.
  const i32 id = DuplicateMenuWindow(5, -5);
  EXPECT_EQ(id, 7);  // 5 and 6 are taken
  const Ptr<MenuWindowRecord> copy = Window(7);
  EXPECT_EQ(copy, MenuWindowPool[1].Load());
  // A record is 432 bytes; the first word, left out here, holds the id, which differs.
  EXPECT_EQ(HostBytes(copy.As<void>(4), 428), HostBytes(source.As<void>(4), 428));
  EXPECT_EQ(MenuSlotTables->updates[7].Load().pc, UpdateMenuWindow.pc);
  EXPECT_EQ(MenuSlotTables->draws[7].Load().pc, Menu3SliceWindow.pc);
  EXPECT_EQ(MenuSlotTables->finals[7].Load().pc, FinishMenuWindow.pc);
  EXPECT_EQ(source->id, 5);

  UpdateMenuWindow(7);  // it goes on closing from the same frame
  EXPECT_EQ(copy->closing_frames, 2);
  EXPECT_EQ(source->closing_frames, 1);
  // A positive request names the slot itself.
  EXPECT_EQ(DuplicateMenuWindow(5, 9), 9);
  // A missing source makes nothing: the game copied whatever the word after the table named.
  EXPECT_EQ(DuplicateMenuWindow(40, 10), -1);
  EXPECT_FALSE(MenuSlotTables->draws[10].Load());
}

}  // namespace
}  // namespace lifted
