// The element lists as a screen lays them out, the real element walk, and small stand-ins for the
// element system's creators that these screens call but that are not the subject here: list
// items, the button guide and message windows. Buttons are held by setting their counters.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/prompt_screens/input.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {

using element_screens::kCircle;
using element_screens::kCross;
using element_screens::kDown;
using element_screens::kLeft;
using element_screens::kRight;
using element_screens::kUp;

inline constexpr i32 kListSlots[kMenu2DLists] = {608, 128, 16, 128, 16, 128};

template <class Base>
class ScreensFixture : public Base {
 public:
  // Where the stand-ins' own routines live.
  static constexpr Fn<void(Ptr<Menu2DElement>)> kDialogRoutine{0xF0000};

  ScreensFixture() {
    constexpr u32 kListCases[kMenu2DLists] = {0x270D80, 0x270DBC, 0x270D88,
                                              0x270DBC, 0x270D88, 0x270DBC};
    constexpr u32 kKindCases[9] = {0x27239C, 0x2723DC, 0x272414, 0x272424, 0x2723AC,
                                   0x272474, 0x272484, 0x272494, 0x2724A4};
    Ptr<Menu2DElement> base = work_area;
    for (i32 list = 0; list < kMenu2DLists; ++list) {
      Menu2DListJumpTable[list] = kListCases[list];
      Menu2DListBase[list] = base;
      base += kListSlots[list];
    }
    for (i32 n = 0; n < 9; ++n) Menu2DKindTable[n] = kKindCases[n];
    for (const auto drawer : {DrawMenu2DSprite, DrawMenu2DSolidRect, DrawMenu2DGradientRect,
                              MenuHeaderText, DrawMenu2DText, MenuHeaderNumber, DrawMenu2DBox,
                              DrawMenu2DRectPlate, DrawMenu2DHeaderPanel, DrawMenu2DBorder,
                              DrawMenu2DGrid, DrawMenu2DRectOutline, DrawMenu2DMask}) {
      this->Stub(drawer);
    }
    this->Stub(MenuGsRegisterWrite);
    this->Stub(PlaySoundEffect, [this](i32 sound, i32 parameter) {
      EXPECT_EQ(parameter, 127);
      sounds.push_back(sound);
      return 0;
    });
    // A box opens and closes in one walk.
    this->Stub(UpdateMenu2DBoxOpening, [](Ptr<Menu2DBoxElement> box) {
      box->box_state = kBoxStanding;
      box->update = Menu2DElementRoutine(UpdateMenu2DBox.pc);
    });
    this->Stub(UpdateMenu2DBoxClosing, [](Ptr<Menu2DBoxElement> box) {
      box->box_state = kBoxClosed;
      box->update = nullptr;
    });
    this->Stub(CreateLabelledWindow,
               [](i32, Ptr<Menu2DBoxRect>, i32, i32, i32, Ptr<char>, i32, i32 mode) {
                 const Ptr<Menu2DElement> item = AllocMenu2DElement(0);
                 item->kind = 0;
                 item.As<LabelledWindowElement>()->variant = static_cast<u8>(mode);
                 item.As<LabelledWindowElement>()->close_request = 0;
                 return item.As<LabelledWindowElement>();
               });
    this->Stub(ShowLabelledWindow);
    this->Stub(CreateRowBarElement, [](i32) {
      const Ptr<Menu2DButtonGuide> guide = AllocMenu2DElement(0).As<Menu2DButtonGuide>();
      guide->kind = 0;
      const Ptr<Menu2DBoxElement> window = AllocMenu2DElement(0).As<Menu2DBoxElement>();
      window->kind = 0;
      window->box_state = kBoxStanding;
      guide->window = window;
      guide->stage = 1;
      return guide.As<Menu2DRowBar>();
    });
    // New prompts: the guide's window is seen opening again, and the guide is stable.
    this->Stub(SetRowBarEntries,
               [this](Ptr<Menu2DElement> guide, i32 a, i32 b, i32 c, i32 d, i32 e) {
                 guide.As<Menu2DButtonGuide>()->window.Load()->box_state = kBoxOpening;
                 prompts.push_back({a, b, c, d, e});
               });
    // A message window that is open at once and closed on the walk after its close request.
    this->Stub(CreateMenu2DDialogElement, [](Ptr<Menu2DBoxRect>, i32, Ptr<Menu2DDialogLine>, i32) {
      const Ptr<Menu2DDialogWindow> window = AllocMenu2DElement(0).As<Menu2DDialogWindow>();
      window->kind = 0;
      window->state = kDialogOpen;
      window->close_request = 0;
      window->update = Menu2DElementRoutine(kDialogRoutine.pc);
      return window.As<Menu2DDialogElement>();
    });
    this->Stub(kDialogRoutine, [](Ptr<Menu2DElement> element) {
      const Ptr<Menu2DDialogWindow> window = element.As<Menu2DDialogWindow>();
      if (window->close_request != 0) window->state = kDialogClosed;
    });
  }

  // What a screen's frame calls besides its input and its element passes.
  void StubFramePasses() {
    for (const auto pass :
         {SetupMenuViewMatrix, RunMenuScreenTasks, RunMenuSlotUpdates, RunMenuSlotDraws,
          RunDeferredCalls, RunLateDeferredCalls, RunMenuSlotFinals, RunMenuScreenPostTasks,
          MenuVif1Kick1, MenuVif1Kick2}) {
      this->Stub(pass);
    }
    this->Stub(SoundTick);
    this->Stub(FlipMenu2DDisplayBuffers);
    this->Stub(sceGsSyncPath);
    this->Stub(MenuFrameStart);
    this->Stub(FlushCache);
  }

  // Holds the buttons for one more frame and lets go of the others, as the input routine counts.
  static void Hold(std::initializer_list<i32> buttons) {
    for (i32 n = 0; n < 16; ++n) {
      const bool held = std::find(buttons.begin(), buttons.end(), n) != buttons.end();
      const i32 count = held ? Menu2DButtons[n] + 1 : 0;
      Menu2DButtons[n] = static_cast<u8>(count == 255 ? 249 : count);
    }
  }

  // One frame's first pass over lists 0 and 1, the way the screens' loops run it.
  static void Walk() {
    DrawMenu2DElements(Menu2DListBase[0], kListSlots[0]);
    DrawMenu2DElements(Menu2DListBase[1], kListSlots[1]);
  }

  i64 Count(const std::string& name) const {
    const std::vector<std::string> names = this->StubCallNames();
    return std::count(names.begin(), names.end(), name);
  }

  template <class T>
  static void Run(Ptr<T> element) {
    const Menu2DElementRoutine update = element->update;
    if (update) update(element);
  }

  Ptr<Menu2DElement> work_area = this->template New<Menu2DElement>(1024);
  std::vector<i32> sounds;
  std::vector<std::vector<i32>> prompts;
};

using ScreensTest = ScreensFixture<GameTest>;

}  // namespace lifted
