// Screen M as a whole: entered with a made-up profile and the game's build tables, driven from
// the pad through all three pages, and left back to the screen that called it.
#include <deque>
#include <string>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/profile_editor/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

constexpr u32 kBuildCases[10] = {0x2461E0, 0x246200, 0x246220, 0x246278, 0x2462BC,
                                 0x24630C, 0x24635C, 0x246388, 0x2463B0, 0x2463B0};
constexpr u32 kShortTextStages[7] = {0x247B64, 0x247E8C, 0x247EB0, 0x247ED4,
                                     0x247EF8, 0x247F14, 0x247F14};

// A press: the bits of the repeat and held words, and of the pressed word.
struct Press {
  u16 bits;
  std::string page;  // where the script expects to be
};
constexpr u16 kUp = 0x10, kRight = 0x20, kDown = 0x40, kCross = 0x2000, kCircle = 0x4000;
constexpr u16 kSquare = 0x8000;

class ScreenMWhole : public GameTest {
 public:
  ScreenMWhole() {
    MenuWorkAreaTable[kScreenMWorkArea] = work.As<u8>();
    for (i32 k = 0; k < 10; ++k) ScreenMBuildCaseTable[k] = kBuildCases[k];
    for (i32 k = 0; k < 7; ++k) ScreenMPage3CaseTable[k] = kShortTextStages[k];
    for (const auto step : {SetupMenuViewMatrix, MenuVif1Kick1, MenuVif1Kick2}) Stub(step);
    Stub(SoundTick);
    Stub(sceGsSyncPath);
    Stub(GsWaitVerticalBlank);
    Stub(GsSetDrawOffset);
    Stub(FlushCache);
    Stub(GsSwapDoubleBuffer);
    Stub(MenuFrameStart);
    Stub(PadSetRepeat);
    Stub(CreateMenuWindow, [](Ptr<MenuWindowParams>) { return 0; });
    Stub(CreateMenuLabel, [](Ptr<MenuLabelParams>) { return Ptr<MenuLabelRecord>(); });
    Stub(CreateMenuSelector);
    Stub(CreateMenuTextBox);
    Stub(CloseMenuTextBox);
    Stub(CreateMenuList);
    Stub(CloseMenuList);
    Stub(DestroyMenuList);
    Stub(FindMenuList, [](i32) { return -1; });
    Stub(StepMenuSelector);
    Stub(PlaySoundEffect);
    // The pad: each press in its turn, once the screen takes input, eight frames apart.
    Stub(MenuReadInput, [this] {
      ++frames;
      const Ptr<MenuPadWords> pad = MenuInputBlock[0];
      pad->all = 0;
      if (frames > 3000) ScreenMWorkPointer.Load()->ended = 1;  // a screen that never ends
      if (script.empty() || MenuInputPhase != 2 || ++idle < 8) return;
      idle = 0;
      const Press press = script.front();
      script.pop_front();
      const i32 page = ScreenMWorkPointer.Load()->page;
      pages.push_back(std::to_string(page + 1));
      EXPECT_EQ(std::to_string(page + 1), press.page) << "press " << presses;
      ++presses;
      const u16 directions = press.bits & 0xF0;
      pad->repeat = directions;
      pad->pressed = press.bits;
      pad->held = press.bits;
    });
  }

  static void SetText(Ptr<char> to, const std::string& text) {
    for (size_t n = 0; n <= text.size(); ++n) to[static_cast<i32>(n)] = text.c_str()[n];
  }
  static std::string Text(Ptr<char> text) {
    std::string s;
    for (i32 n = 0; text[n] != 0; ++n) s += text[n];
    return s;
  }

  Ptr<ScreenMWork> work = NewBytes(0x2800).As<ScreenMWork>();
  Ptr<PlayerProfileRecord> profile = New<PlayerProfileRecord>();
  std::deque<Press> script;
  std::vector<std::string> pages;
  i32 frames = 0, idle = 0, presses = 0;
};

TEST_F(ScreenMWhole, ThePadTakesTheScreenThroughItsPagesAndTheEditsReachTheProfile) {
  SetText(profile->link_texts[0], "12*");
  SetText(profile->link_texts[1], "#7");
  SetText(profile->link_short_text, "9");
  profile->link_settings[0] = 1;
  profile->link_settings[1] = 1;
  profile->link_settings[2] = 0;
  profile->link_settings[3] = 0;
  profile->link_choice = 1;
  script = {
      // The first page: the first option off, the item one further, back up, to the texts.
      {kDown, "1"},
      {kRight, "1"},
      {kDown, "1"},
      {kDown, "1"},
      {kDown, "1"},
      {kRight, "1"},
      {kUp, "1"},
      {kUp, "1"},
      {kUp, "1"},
      {kUp, "1"},
      {kCross, "1"},
      // The texts: down and up again, edit the first on the keypad (key 4 is "5"), keep it.
      {kDown, "2"},
      {kUp, "2"},
      {kRight, "2"},
      {kCross, "2"},
      {kCircle, "2"},
      {kCross, "2"},
      // Back on the first page, on its first row: down to the short text, and open it.
      {kDown, "1"},
      {kDown, "1"},
      {kDown, "1"},
      {kCross, "1"},
      // The short text: delete the "9", enter "5", close.
      {kSquare, "3"},
      {kCross, "3"},
      {kCircle, "3"},
      // Back on the first page: leave.
      {kCircle, "1"},
  };
  ScreenMFrameLoop(profile, 7);
  EXPECT_TRUE(script.empty());
  EXPECT_LT(frames, 3000);
  EXPECT_EQ(work->ended, 1);
  EXPECT_EQ(work->page, 0);
  EXPECT_EQ(Text(profile->link_texts[0]), "12*5");
  EXPECT_EQ(Text(profile->link_texts[1]), "#7");
  EXPECT_EQ(Text(profile->link_short_text), "5");
  EXPECT_EQ(profile->link_settings[0], 0);  // toggled
  EXPECT_EQ(profile->link_settings[1], 1);
  EXPECT_EQ(profile->link_settings[2], 0);
  EXPECT_EQ(profile->link_settings[3], 0);
  EXPECT_EQ(profile->link_choice, 2);  // one item on from the first
  // The task pair has gone.
  for (i32 n = 0; n < kScreenTasks; ++n) EXPECT_FALSE(MenuSlotTables->screen_tasks[n].Load());
}

TEST_F(ScreenMWhole, CancellingAtOnceLeavesTheProfileAsItWas) {
  SetText(profile->link_texts[2], "*#*");
  profile->link_choice = 0;
  profile->link_settings[0] = 1;
  script = {{kCircle, "1"}};
  ScreenMFrameLoop(profile, 1);
  EXPECT_TRUE(script.empty());
  EXPECT_EQ(work->ended, 1);
  EXPECT_EQ(Text(profile->link_texts[2]), "*#*");
  EXPECT_EQ(profile->link_choice, 0);
  EXPECT_EQ(profile->link_settings[0], 1);
  // Input opens on the 36th frame; eight frames later the cancel, twenty frames of closing, and
  // the frame that sees the end.
  EXPECT_EQ(frames, 36 + 7 + 20 + 1);
}

}  // namespace
}  // namespace lifted
