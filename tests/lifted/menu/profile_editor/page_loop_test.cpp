// Screen M's frame loop and the page dispatch that runs inside it.
#include <string>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/profile_editor/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Drives ScreenMFrameLoop and ScreenMPageDispatch with the hardware, sound and page routines
// stubbed, and judges them by the recorded calls and by the state they leave. The loop takes the
// work record from MenuWorkAreaTable and puts it in ScreenMWorkPointer; the dispatch needs that
// pointer already set, so the constructor fills both. A set page_changed makes the dispatch load
// the saved cursors of the page numbered in work->page, counted from 0, before it runs that page.
class ProfileEditorPages : public GameTest {
 public:
  ProfileEditorPages() {
    MenuWorkAreaTable[kScreenMWorkArea] = work.As<u8>();
    ScreenMWorkPointer = work;
    for (const auto step : {MenuReadInput, SetupMenuViewMatrix, MenuVif1Kick1, MenuVif1Kick2}) {
      Stub(step);
    }
    Stub(SoundTick);
    Stub(sceGsSyncPath);
    Stub(GsWaitVerticalBlank);
    Stub(GsSetDrawOffset);
    Stub(FlushCache);
    Stub(GsSwapDoubleBuffer);
    Stub(MenuFrameStart);
    Stub(PadSetRepeat);
    Stub(ScreenMPage1);
    Stub(ScreenMPage2);
    Stub(ScreenMPage3);
  }

  // StubCallNames lists the stubbed calls in order since the test began, so a count here covers
  // the whole test and not one frame.
  i64 Count(const std::string& name) const {
    const std::vector<std::string> names = StubCallNames();
    return std::count(names.begin(), names.end(), name);
  }

  Ptr<ScreenMWork> work = New<ScreenMWork>();
  Ptr<PlayerProfileRecord> profile = New<PlayerProfileRecord>();
};

TEST_F(ProfileEditorPages, TheLoopPublishesTheRecordBeforeTheSetUpAndEndsOnTheEndByte) {
  // Cleared so that only the loop itself can have set the pointer by the time the set-up looks at
  // it.
  ScreenMWorkPointer = nullptr;
  Stub(MenuScreenMSetup, [this] {
    // The set-up sees the caller's profile and options already in place.
    EXPECT_EQ(ScreenMWorkPointer.Load(), work);
    EXPECT_EQ(work->profile.Load(), profile);
    EXPECT_EQ(work->options, 5u);
    work->page_changed = 1;
  });
  i32 frames = 0;
  // Takes the place of the constructor's empty stub. The end byte is set inside the third page
  // call, so the loop must look at it after the page and before the rest of the frame.
  Stub(ScreenMPage1, [&] {
    if (++frames == 3) work->ended = 1;
  });
  MenuDisplayIndex = 0;
  ScreenMFrameLoop(profile, 5);
  EXPECT_EQ(frames, 3);
  // Two whole frames; the third stops after its page.
  EXPECT_EQ(Count("MenuFrameStart"), 2);
  EXPECT_EQ(Count("SoundTick"), 2);
  EXPECT_EQ(Count("GsSwapDoubleBuffer"), 2);
  EXPECT_EQ(Count("MenuVif1Kick1"), 2);
  EXPECT_EQ(Count("sceGsSyncPath"), 2 * 5);
  // The index stands at its starting 0 after an even number of whole frames.
  EXPECT_EQ(MenuDisplayIndex, 0);
  const std::vector<std::string> names = StubCallNames();
  // MenuFrameStart closes the second whole frame; the other three names are all that the third
  // frame ran.
  EXPECT_THAT(
      std::vector<std::string>(names.end() - 4, names.end()),
      ElementsAre("MenuFrameStart", "MenuReadInput", "SetupMenuViewMatrix", "ScreenMPage1"));
}

TEST_F(ProfileEditorPages, APageChangeLoadsThatPagesStateOnceAndRepeatsTheCursorButtons) {
  const auto& repeats = Stub(PadSetRepeat);
  // The saved values start at 10 and the live cursors at 90, so each check below shows whether an
  // entry was loaded or left alone.
  for (i32 k = 0; k < 4; ++k) {
    work->page1_saved[k] = 10 + k;
    MenuCursorTable[k] = 90 + k;
  }
  for (i32 k = 0; k < 6; ++k) work->page1_row_flags[k] = 1;
  work->page2_saved_cursor = 7;
  work->cursor_delay = 3;

  work->page_changed = 1;
  work->page = 2;
  ScreenMPageDispatch();
  EXPECT_THAT(repeats,
              ElementsAre(FieldsAre(0, 0, 0x10u, 20u, 10u), FieldsAre(0, 0, 0x40u, 20u, 10u),
                          FieldsAre(0, 0, 0x80u, 20u, 10u), FieldsAre(0, 0, 0x20u, 20u, 10u)));
  EXPECT_EQ(work->page_changed, 0);
  EXPECT_EQ(work->cursor_delay, 0);
  EXPECT_EQ(MenuCursorTable[0], 0);
  EXPECT_EQ(MenuCursorTable[1], 91);  // page 3 sets only its cursor

  work->page_changed = 1;
  work->page = 1;
  ScreenMPageDispatch();
  EXPECT_EQ(MenuCursorTable[0], 7);
  // The second page takes its saved cursor into entry 0 and puts -1 in entry 1; entry 2 keeps its
  // 92.
  EXPECT_EQ(MenuCursorTable[1], -1);
  EXPECT_EQ(MenuCursorTable[2], 92);

  work->page_changed = 1;
  work->page = 0;
  ScreenMPageDispatch();
  for (i32 k = 0; k < 4; ++k) EXPECT_EQ(MenuCursorTable[k], 10 + k);
  for (i32 k = 0; k < 6; ++k) EXPECT_EQ(work->page1_row_flags[k], 0);

  // Without a change nothing is loaded and the current page simply runs.
  MenuCursorTable[0] = 55;
  ScreenMPageDispatch();
  EXPECT_EQ(MenuCursorTable[0], 55);
  // Three page changes of four calls each; the fourth dispatch adds none.
  EXPECT_EQ(repeats.size(), 12u);
  EXPECT_THAT(StubCallNames(),
              testing::IsSupersetOf({"ScreenMPage1", "ScreenMPage2", "ScreenMPage3"}));
  EXPECT_EQ(Count("ScreenMPage1"), 2);
}

TEST_F(ProfileEditorPages, APageNumberOutsideTheThreeRunsNoPage) {
  // The nearest numbers on either side of the valid 0 to 2. The change flag is still cleared, but
  // no cursor is loaded.
  for (const i32 page : {3, -1}) {
    work->page_changed = 1;
    work->page = page;
    MenuCursorTable[0] = 55;
    ScreenMPageDispatch();
    EXPECT_EQ(work->page_changed, 0);
    EXPECT_EQ(MenuCursorTable[0], 55);
  }
  EXPECT_EQ(Count("ScreenMPage1") + Count("ScreenMPage2") + Count("ScreenMPage3"), 0);
}

}  // namespace
}  // namespace lifted
