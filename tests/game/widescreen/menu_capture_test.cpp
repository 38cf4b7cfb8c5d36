#include "game/widescreen/menu_capture.h"

#include <gmock/gmock.h>

#include <bit>
#include <mutex>
#include <vector>

#include "base/settings.h"
#include "game/widescreen/draw_scope.h"
#include "game/widescreen/menus.h"
#include "lifted/game_table.h"
#include "runtime/core/bus.h"
#include "runtime/core/function_table.h"
#include "runtime/kernel/vif1/worker.h"
#include "support/files/scratch.h"
#include "support/game/game_test.h"
#include "support/kit/guest_test.h"

namespace gv2 {
namespace {

using lifted::Context;
using lifted::Fn;
using lifted::Ptr;
using ps2host::Settings;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

// Guest addresses: the word holding the packet's write position, the table of window record
// pointers at four bytes a slot, and the float that gives the second end of a text span.
constexpr u32 kWritePointer = 0x00468600;
constexpr u32 kWindowPool = 0x01CD1680;
constexpr u32 kSpanOtherEnd = 0x01CD19E0;

u32 Word(u32 address) { return static_cast<u32>(ps2host::GetBus().Read(address, 4)); }
void SetWord(u32 address, u32 value) { ps2host::GetBus().Write(address, value, 4); }
void SetFloat(u32 address, float value) { SetWord(address, std::bit_cast<u32>(value)); }

// The menu's draw routines are not among those written so far. These stand in for them: each
// appends `bytes_drawn` bytes to the menu packet. The kicks stand in for the worker's run of the
// kick's DMA chain: a job queued behind the capture's hand-off, which looks at what the worker
// then holds.
u32 bytes_drawn = 0;
std::vector<std::string> game_calls;
// A copy of the worker's capture at one kick; the ranges are copied because the next hand-off
// changes the capture itself.
struct Seen {
  std::vector<PacketRange> ranges;
  u8 extended_layout;
  u8 menu_3d_view;
};
std::vector<Seen> seen_by_kicks;

void Draw(Context&) {
  game_calls.push_back("draw");
  // The recorded ranges run from the pointer's value before this step to its value after it. With
  // bytes_drawn at 0 the two are equal, which stands for a routine that drew nothing.
  SetWord(kWritePointer, Word(kWritePointer) + bytes_drawn);
}

void Kick(Context&) {
  game_calls.push_back("kick");
  // The capture is read inside the job and not here, because the hand-off queued just before may
  // not have run yet.
  ps2host::Vif1Enqueue([] {
    const MenuFrameCapture& vif = VifMenuFrameCapture();
    seen_by_kicks.push_back({vif.ranges, vif.extended_layout, vif.menu_3d_view});
  });
}

void FrameStart(Context&) { game_calls.push_back("frame start"); }

constexpr ps2host::FunctionEntry kStandIns[] = {
    {0x001C9048, Draw, "Menu3SliceWindow", 4},
    {0x001CA100, Draw, "MenuBorderedWindow", 4},
    {0x001CAA98, Draw, "MenuAltWindow", 4},
    {0x001CEE68, Draw, "MenuStringSpanGrouping", 4},
    {0x001E75E8, Draw, "F_001E75E8", 4},
    {0x001F87F0, Draw, "F_001F87F0", 4},
    {0x001FBD00, Draw, "F_001FBD00", 4},
    {0x00207200, FrameStart, "MenuFrameStart", 4},
    {0x0020A2C0, Kick, "MenuVif1Kick2", 4},
    {0x0020A3F8, Kick, "MenuVif1Kick1", 4},
    {0x0021A8D0, Draw, "MenuBackdropVignette", 4},
    {0x0021AA98, Draw, "MenuClippedBackdropVignette", 4},
};

lifted::ModuleRows Table() {
  // Built at the first call and used again by every later fixture.
  static const std::vector<ps2host::FunctionEntry> rows = lifted::GameRowsWith(kStandIns);
  return rows;
}

const Fn<void()> MenuFrameStart(0x00207200);
const Fn<void()> MenuVif1Kick1(0x0020A3F8);
const Fn<void()> MenuVif1Kick2(0x0020A2C0);
const Fn<void(u32)> Menu3SliceWindow(0x001C9048);
const Fn<void(u32)> MenuBorderedWindow(0x001CA100);
const Fn<void(u32)> MenuAltWindow(0x001CAA98);
const Fn<void(Ptr<void>)> MenuStringSpanGrouping(0x001CEE68);
const Fn<void()> MenuBackdropVignette(0x0021A8D0);
const Fn<void()> MenuClippedBackdropVignette(0x0021AA98);
const Fn<void()> GarageScreen(0x001E75E8);
const Fn<void()> AltMenuScreen(0x001F87F0);
const Fn<void()> VsMenuScreen(0x001FBD00);

class MenuCapture : public lifted::GuestTest {
 protected:
  // The base class receives the table before the body registers the overrides on top of its rows.
  MenuCapture() : GuestTest(Table()) {
    Settings::Load(directory_ / "pc_settings.ini");
    for (const OverrideAt& entry : MenuOverrides()) {
      ps2host::RegisterOverride(entry.pc, entry.body, "menu");
    }
    EeMenuFrameCapture().Reset(true);
    VifMenuFrameCapture().Reset(true);
    // With 0x40 bytes a draw, draw n of a test, counted from 0, covers 0x00500000 + 0x40 * n up to
    // 0x40 further.
    SetWord(kWritePointer, 0x00500000);
    bytes_drawn = 0x40;
    game_calls.clear();
    seen_by_kicks.clear();
  }
  // Runs after a failed ASSERT as well, so no test leaves the worker running for the next one.
  ~MenuCapture() override { ps2host::StopVif1Worker(); }

  // A window record in the game's pool; edges in pixels, as the record keeps them (its top and
  // bottom in half lines).
  u32 PlantWindow(u32 slot, u32 id, float left, float top, float right, float bottom,
                  float margin = 0.0f) {
    const u32 record = NewBytes(192).address;
    SetWord(kWindowPool + 4 * slot, record);
    SetWord(record, id);
    // The byte that marks the window active; a record with 0 here is passed over.
    ps2host::GetBus().Write(record + 137, 1, 1);
    SetFloat(record + 72, margin);
    SetFloat(record + 76, margin);
    // The record keeps the inner edges, with the margins apart: 250 to 370 with a margin of 30 is
    // stored as 280 and 340.
    SetFloat(record + 160, left + margin);
    SetFloat(record + 164, 2 * top);
    SetFloat(record + 176, right - margin);
    SetFloat(record + 180, 2 * bottom);
    return record;
  }

  const test::ScratchDirectory directory_;
};

TEST_F(MenuCapture, PlacesEachWindowByWhereItLies) {
  struct Case {
    float left, top, right, bottom;
    i32 kind;
    i32 side;
  };
  // Two windows lie across the middle at x 320: the one 60 pixels wide keeps a side kind with a
  // centre side, while the one 200 wide counts as a panel and goes to the centre.
  const Case cases[] = {
      {20, 100, 300, 180, PacketRange::kSideWith3dView, kAnchorLeft},
      {330, 100, 620, 180, PacketRange::kSideWith3dView, kAnchorRight},
      {290, 100, 350, 180, PacketRange::kSideWith3dView, kAnchorCentre},
      {200, 100, 400, 180, PacketRange::kCentre, kAnchorCentre},     // a panel
      {0, 196, 640, 224, PacketRange::kSplitWindow, kAnchorCentre},  // the bottom bar
      {0, 190, 640, 224, PacketRange::kSplitWindow, kAnchorCentre},  // and another
      {100, 190, 500, 210, PacketRange::kCentre, kAnchorCentre},     // low, not full width
      {0, 0, 640, 20, PacketRange::kSplitWindow, kAnchorCentre},     // top bars: across
      {0, 0, 250, 20, PacketRange::kLeft, kAnchorCentre},
      {330, 0, 600, 20, PacketRange::kRight, kAnchorCentre},
      {290, 0, 310, 20, PacketRange::kCentre, kAnchorCentre},
  };
  MenuFrameStart();
  const Fn<void(u32)> routines[] = {Menu3SliceWindow, MenuBorderedWindow, MenuAltWindow};
  for (u32 i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    PlantWindow(i, 0x1000 + i, c.left, c.top, c.right, c.bottom);
    // The three routines take turns, so the same placing has to hold in each override. The id
    // differs from the slot, so the record must be found by its id.
    routines[i % 3](0x1000 + i);
  }
  const MenuFrameCapture& capture = EeMenuFrameCapture();
  ASSERT_EQ(capture.ranges.size(), std::size(cases));
  for (u32 i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(capture.ranges[i].kind, cases[i].kind) << i;
    EXPECT_EQ(capture.ranges[i].side, cases[i].side) << i;
    EXPECT_EQ(capture.ranges[i].begin, 0x00500000 + 0x40 * i) << i;
    EXPECT_EQ(capture.ranges[i].end, 0x00500040 + 0x40 * i) << i;
  }
  EXPECT_EQ(capture.full_width_window, 1);
  // Of the two bottom bars, with tops at 196 and 190, the higher one counts. The full-width bar at
  // the top does not, or this would be 0.
  EXPECT_FLOAT_EQ(capture.window_top, 190);
  // Only the panel at 200..400 leaves a rectangle. Its bottom is in lines again: 180 from the 360
  // in the record.
  ASSERT_EQ(capture.rects.size(), 1u);
  EXPECT_FLOAT_EQ(capture.rects[0].x0, 200);
  EXPECT_FLOAT_EQ(capture.rects[0].y1, 180);
}

TEST_F(MenuCapture, MeasuresAWindowWithoutItsMargins) {
  // Margins widen the window for its placement; its split points are its inner edges.
  PlantWindow(7, 0x55, 250, 100, 370, 180, 30);
  MenuFrameStart();
  MenuAltWindow(0x55);
  ASSERT_EQ(EeMenuFrameCapture().ranges.size(), 1u);
  const PacketRange& range = EeMenuFrameCapture().ranges[0];
  // The inner edges alone are 60 pixels apart, as in the 290..350 window above that gets a side
  // kind; with the margins it is 120.
  EXPECT_EQ(range.kind, PacketRange::kCentre);  // 250..370 counts as wide
  EXPECT_EQ(range.split_left, 0x6C00 + 280 * 16);
  EXPECT_EQ(range.split_right, 0x6C00 + 340 * 16);
}

TEST_F(MenuCapture, RecordsNothingForAWindowItCannotPlace) {
  const u32 record = PlantWindow(3, 0x77, 20, 100, 300, 180);
  MenuFrameStart();
  Menu3SliceWindow(0x78);  // not in the pool
  ps2host::GetBus().Write(record + 137, 0, 1);
  Menu3SliceWindow(0x77);  // no longer active
  // Active again, so that the empty draw is the only reason left for recording nothing.
  ps2host::GetBus().Write(record + 137, 1, 1);
  bytes_drawn = 0;
  Menu3SliceWindow(0x77);  // drew nothing
  EXPECT_THAT(EeMenuFrameCapture().ranges, IsEmpty());
  // The game's routine ran all three times: an unplaced window goes unrecorded but is still drawn.
  EXPECT_THAT(game_calls, ElementsAre("frame start", "draw", "draw", "draw"));
}

TEST_F(MenuCapture, NotesTextSpansBackdropsAndTheMachineView) {
  MenuFrameStart();
  const Ptr<lifted::F32> span = New<lifted::F32>();
  *span = lifted::GuestFloat(300);
  SetFloat(kSpanOtherEnd, 120);
  MenuStringSpanGrouping(span);
  // This draw still moves the write pointer, from 0x00500040 to 0x00500080, which is why the
  // backdrop's range begins there.
  MenuStringSpanGrouping(Ptr<void>(u32{0}));  // no span given
  MenuBackdropVignette();
  bytes_drawn = 0;
  MenuStringSpanGrouping(span);  // drew nothing
  MenuClippedBackdropVignette();
  // The span's ends are sorted, 120 before 300, though the parameter holds the larger. The split
  // fields' 0x8000 is 0x6C00 + 320 * 16, the middle of the picture.
  EXPECT_THAT(EeMenuFrameCapture().ranges,
              ElementsAre(FieldsAre(0x00500000, 0x00500040, PacketRange::kByPosition, 0x8000,
                                    0x8000, 0, 120.0f, 300.0f),
                          FieldsAre(0x00500080, 0x005000C0, PacketRange::kUnchanged, 0x8000, 0x8000,
                                    0, 0.0f, 0.0f)));
  for (const Fn<void()> screen : {GarageScreen, AltMenuScreen, VsMenuScreen}) {
    // Cleared before each screen so that each must set it itself. bytes_drawn is still 0 here, so
    // the flag does not depend on anything being drawn.
    EeMenuFrameCapture().menu_3d_view = 0;
    screen();
    EXPECT_EQ(EeMenuFrameCapture().menu_3d_view, 1);
  }
}

// The hand-off, through the VIF1 worker's own queue.
TEST_F(MenuCapture, HandsEachKickTheFramesRangesSoFar) {
  ps2host::StartVif1Worker();
  ASSERT_NE(ps2host::GetVif1Worker(), nullptr);
  PlantWindow(0, 0x10, 20, 100, 300, 180);
  Settings::Set("menu_layout", "centered");

  MenuFrameStart();
  Menu3SliceWindow(0x10);  // range 1
  // A kick does not empty the EE side's record, so range 1 goes over again with the second kick.
  MenuVif1Kick1();
  Settings::Set("menu_layout", "extended");  // read again at the next kick
  MenuBackdropVignette();                    // range 2
  GarageScreen();
  MenuVif1Kick2();
  MenuBackdropVignette();  // after the last kick: never handed over
  // Empties the EE side's record, so the third kick hands over no ranges.
  MenuFrameStart();
  MenuVif1Kick1();
  // Waits for the queued jobs; before this seen_by_kicks may still be growing on the worker.
  ps2host::Vif1Join();

  ASSERT_EQ(seen_by_kicks.size(), 3u);
  EXPECT_EQ(seen_by_kicks[0].ranges.size(), 1u);
  EXPECT_EQ(seen_by_kicks[0].extended_layout, 0);
  EXPECT_EQ(seen_by_kicks[0].menu_3d_view, 0);
  ASSERT_EQ(seen_by_kicks[1].ranges.size(), 2u);
  EXPECT_EQ(seen_by_kicks[1].ranges[0].begin, seen_by_kicks[0].ranges[0].begin);
  EXPECT_EQ(seen_by_kicks[1].ranges[0].kind, PacketRange::kSideWith3dView);
  EXPECT_EQ(seen_by_kicks[1].ranges[1].kind, PacketRange::kUnchanged);
  EXPECT_EQ(seen_by_kicks[1].extended_layout, 1);
  EXPECT_EQ(seen_by_kicks[1].menu_3d_view, 1);
  EXPECT_THAT(seen_by_kicks[2].ranges, IsEmpty());
  // The EE side keeps its own record all along.
  EXPECT_THAT(EeMenuFrameCapture().ranges, IsEmpty());
}

TEST_F(MenuCapture, PlacesMenuElementsFromTheWorkersCapture) {
  // No worker runs in this test, so its capture can be written directly.
  MenuFrameCapture& vif = VifMenuFrameCapture();
  vif.rects = {{200, 60, 440, 160}};
  struct Case {
    float x_min, x_max, y_min, y_max;
    u8 machine_view;
    u8 bottom_bar;
    i32 want;
  };
  // Overlapping the panel is not enough to be inside it: the column at 20..300 reaches past the
  // panel's left edge at 200 and still goes left. The element at 436..446 has its centre at 441,
  // one pixel beyond the panel's right edge. In the bottom bar 400..600 goes left although it lies
  // in the right half.
  const Case cases[] = {
      {90, 110, 10, 20, 0, 0, kAnchorLeft},  // along the top, by its centre
      {270, 290, 10, 20, 0, 0, kAnchorRight},
      {300, 340, 100, 120, 1, 0, kAnchorCentre},  // inside the panel
      {436, 446, 100, 120, 1, 0, kAnchorCentre},  // within 4 pixels of it
      {20, 300, 40, 200, 1, 0, kAnchorLeft},      // a column beside the machine view
      {330, 600, 40, 200, 1, 0, kAnchorRight},
      {290, 330, 40, 200, 1, 0, kAnchorCentre},
      {20, 300, 40, 200, 0, 0, kAnchorCentre},  // no machine view
      {20, 300, 40, 205, 1, 0, kAnchorCentre},  // below 204
      {20, 300, 40, 195, 1, 1, kAnchorCentre},  // below the bottom bar's top
      {400, 600, 195, 200, 0, 1, kAnchorLeft},  // inside the bottom bar
  };
  for (const Case& c : cases) {
    vif.menu_3d_view = c.machine_view;
    vif.full_width_window = c.bottom_bar;
    // Without a bar the top is 999, below every element here, so it rules none of them out.
    vif.window_top = c.bottom_bar ? 190.0f : 999.0f;
    EXPECT_EQ(ChooseMenuAnchor(c.x_min, c.x_max, c.y_min, c.y_max), c.want)
        << c.x_min << ".." << c.x_max << " x " << c.y_min << ".." << c.y_max;
  }
}

}  // namespace
}  // namespace gv2
