// A menu screen's frames through the software GS: the menus entered on the console (the real
// vertical blank, DMA and GS) with the made-up data of menu_data.h, the resident pack loaded by
// LoadMenuPacks, and the screen run where the first 2D screen's loop begins. The sound, the music,
// the menus' text files and the player records are left out; a test plants the texts it shows.
#pragma once

#include <functional>
#include <map>

#include "lifted/kit/packet.h"
#include "lifted/menu/element_screens/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/records/menu.h"
#include "lifted/render/render_fixture.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/menu_data/menu_data.h"

namespace lifted {

class MenuScreenFrame : public GsFixture {
 protected:
  static constexpr u32 kWork = 0x00C00000;
  static constexpr i32 kElementScreensMode = 8;
  static constexpr u32 kElementScreensBlock = 0x2001D0;
  // The clear colour of the menus' chain.
  static constexpr u32 kClear = 0x000000;

  // Stubs what the menus' entry reads from the disc and plants the tables. A test stubs what its
  // own screen leaves out after this, then calls StubPending() and EnterMenus().
  void SetUpMenus() {
    MenuModeBlocks[kElementScreensMode - kFirstBlockMode] = kElementScreensBlock;
    PacketWriter(Ptr<void>(&MenuStartupChain)).Dma({DmaTagId::kEnd, 0});
    Stub(LoadMenuSoundData);
    Stub(LoadMusicSequence);
    // The text tables stay as the test plants them.
    Stub(LoadMenuTable3201);
    Stub(LoadMenuTable3300);
    Stub(LoadMenuTable3303);
    Stub(LoadMenuTable3302);
    Stub(LoadMenuTable3301);
    Stub(LoadMenuTable3200);
    Stub(LoadMenuTable2000);
    Stub(PrepareMenuPlayerRecords);
    Stub(PlaySoundEffect);
    Stub(LoadMenuFile, [](i32 file, Ptr<void> to) {
      if (file == menu_data::kMenuPackFile) menu_data::WritePack(to.As<u8>());
      return 0;
    });
    // The files in `disc_files`, each finished at once; mode 8's images of file 3104 are an
    // empty pack unless a test gives them.
    Stub(LoadDiscFile, [this](i32 entry, Ptr<void> to, u32, i32) {
      const auto file = disc_files.find(entry);
      if (file != disc_files.end()) file->second(to.As<u8>());
      DiscLoader->finished_entry = entry + 1;
      return 0;
    });
    Stub(LoadMenuImages);
    Stub(Menu2DScreenLoop);
    menu_data::PlantTables();
  }

  // The menus' entry in mode 8, with `screen` in place of the first 2D screen's loop; it returns
  // once the menus have left.
  void EnterMenus(std::function<void()> screen) {
    Stub(Menu2DScreenLoopB, [screen = std::move(screen)] {
      screen();
      return 0;
    });
    const Ptr<void> room = NewBytes(menu_data::SheetRoom());
    Run([&] {
      Boot();
      menu_data::UploadSheet(room);
      ASSERT_EQ(PadSystemInit(0), 1);
      PadOpen(0, 0);
      EXPECT_EQ(MenuModeLoop(kElementScreensMode, Ptr<u8>(kWork)), 1);
    });
  }

  std::map<i32, std::function<void(Ptr<u8>)>> disc_files;

  // The menus' frames, `count` of them, as a screen's loop runs them.
  static void Frames(i32 count) {
    for (i32 k = 0; k < count; ++k) MenuFrame();
  }
};

}  // namespace lifted
