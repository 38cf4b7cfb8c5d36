// A menu screen's frames through the software GS: the menus entered on the console (the real
// vertical blank, DMA and GS) with the made-up data of menu_data.h, the resident pack and the
// menus' images loaded and uploaded by LoadMenuPacks, and the screen run where the first 2D
// screen's loop begins. The sound, the music,
// the menus' text files and the player records are left out; a test plants the texts it shows.
#pragma once

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lifted/kit/packet.h"
#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/menu_data/menu_data.h"
#include "support/runtime/gs_path3.h"
#include "support/runtime/render_fixture.h"

namespace lifted {

class MenuScreenFrame : public GsFixture {
 protected:
  static constexpr u32 kWork = 0x00C00000;
  static constexpr i32 kElementScreensMode = 8;
  static constexpr u32 kElementScreensBlock = 0x2001D0;
  // The clear colour of the menus' chain.
  static constexpr u32 kClear = 0x000000;
  // The windows' teal. A text's shadow takes its colour from what lies under it and the text adds
  // it back, so inside a letter each channel is the brighter of the text's and the window's: a
  // label's grey over a darker window, a text box's grey in the pack's font and a submenu caption's
  // grey over the teal.
  static constexpr u32 kWindow = 0x057D96, kLabel = 0xD2D2D2, kText = 0x808096, kCaption = 0xC8C8C8;
  static constexpr i32 kModeImagesFile = 3104;
  // The record of the picture screens' picture names.
  static constexpr i32 kPictureNamesRecord = 25;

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
    Stub(LoadMenuFile, [this](i32 file, Ptr<void> to) {
      if (file == menu_data::kMenuPackFile) menu_data::WritePack(to.As<u8>());
      if (file == menu_data::kImagesFile) menu_data::WriteImagePack(to.As<u8>(), picture_slot_);
      return 0;
    });
    // The files in `disc_files`, each finished at once; mode 8's images of file 3104 are an
    // empty pack unless a test gives them.
    disc_files[kModeImagesFile] = [](Ptr<u8> to) { to.As<DataPack>()->count = 0; };
    Stub(LoadDiscFile, [this](i32 entry, Ptr<void> to, u32, i32) {
      const auto file = disc_files.find(entry);
      if (file != disc_files.end()) file->second(to.As<u8>());
      DiscLoader->finished_entry = entry + 1;
      return 0;
    });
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
    Run([&] {
      Boot();
      ASSERT_EQ(PadSystemInit(0), 1);
      PadOpen(0, 0);
      EXPECT_EQ(MenuModeLoop(kElementScreensMode, Ptr<u8>(kWork)), 1);
    });
  }

  // The screen that `enter` starts in place of the first 2D screen's loop, after `frames` of the
  // menus' frames: stubs what is still pending, enters the menus, and gives the display as it
  // stands once they have left, saved as `png`.
  Picture ShowScreen(const std::string& png, i32 frames, const std::function<void()>& enter) {
    StubPending();
    EnterMenus([&] {
      enter();
      Frames(frames);
    });
    const Picture shown = Screen();
    shown.SavePng(png);
    return shown;
  }

  std::map<i32, std::function<void(Ptr<u8>)>> disc_files;

  // The picture screens' file `file`: `count` pictures, picture k flat in `colour(k)`; their names
  // "PIC", "P1", "P2", ... as texts of record 25 of table 3300 from entry `names` on, after
  // `blanks` empty ones; and the picture's slot among the menus' images.
  void GivePictures(i32 file, i32 count, u32 (*colour)(i32 picture), i32 names, i32 blanks = 0) {
    disc_files[file] = [count, colour](Ptr<u8> to) {
      menu_data::WritePicturePack(to, count, colour);
    };
    for (i32 k = 0; k < blanks + count; ++k) {
      const std::string name = k < blanks    ? ""
                               : k == blanks ? "PIC"
                                             : "P" + std::to_string(k - blanks);
      menu_data::PlantTexts(MenuTexts3300 + 0, names + k, kPictureNamesRecord, {name});
    }
    picture_slot_ = true;
  }

  // The menu pack that screens G2 and H2 wait for is in at once.
  void MenuPackInAtOnce() {
    Stub(LoadMenuPackAsync, [] {
      MenuLoadProgress = 1;
      return 0;
    });
  }

  // A colour that a point of the display shows, or with Not() a colour that it does not show.
  struct Colour {
    Colour(u32 rgb) : rgb(rgb) {}  // A table's row names the colour alone.
    u32 rgb;
    bool shown = true;
  };
  static Colour Not(u32 rgb) {
    Colour colour(rgb);
    colour.shown = false;
    return colour;
  }

  // A point (x, y) of the display and what it shows there, with the place in the test that
  // names it.
  struct Point {
    u32 x, y;
    Colour colour;
    std::source_location at;
  };

  // A row of a table of colours: one point, or the points of a captioned row; clang gives each
  // row its own place.
  struct Row {
    Row(u32 x, u32 y, Colour colour, std::source_location at = std::source_location::current())
        : points{{x, y, colour, at}} {}
    Row(std::vector<Point> points) : points(std::move(points)) {}  // CaptionedRow's points.
    std::vector<Point> points;
  };

  // A list's row on line `y` with its caption `caption` from 24 across: each letter in the label's
  // grey 4 into its cell of 12, and the row's window right of the caption at 100 across.
  static Row CaptionedRow(u32 y, std::string_view caption,
                          std::source_location at = std::source_location::current()) {
    std::vector<Point> points;
    for (u32 k = 0; k < caption.size(); ++k) points.push_back({28 + 12 * k, y, kLabel, at});
    points.push_back({100, y, kWindow, at});
    return points;
  }

  // The colours of a picture, checked against a table of points: Are() expects each point of
  // `rows` to show its colour, or not the colour ruled out; a point that fails is reported at the
  // place of its row with the point and both colours.
  class ColoursOf {
   public:
    explicit ColoursOf(const Picture& shown) : shown_(shown) {}

    void Are(std::initializer_list<Row> rows) const {
      const auto rgb = [](u32 colour) {
        char text[16];
        std::snprintf(text, sizeof(text), "0x%06X", colour);
        return std::string(text);
      };
      for (const Row& row : rows) {
        for (const Point& point : row.points) {
          const u32 colour = shown_.At(point.x, point.y);
          if ((colour == point.colour.rgb) == point.colour.shown) continue;
          ADD_FAILURE_AT(point.at.file_name(), static_cast<int>(point.at.line()))
              << "(" << point.x << ", " << point.y << ") shows " << rgb(colour)
              << (point.colour.shown ? ", not " + rgb(point.colour.rgb)
                                     : ", the colour that it must not show");
        }
      }
    }

   private:
    const Picture& shown_;
  };

  // Screens G2 and H2 lay their title out from 168 across, five rows 32 apart from 56 down with
  // their captions, the list's bars over them and the bottom bar. The captions are "ROW" but for
  // the fifth, "LAST".
  static void ExpectFiveCaptionedRows(const Picture& shown, u32 title_right) {
    ColoursOf(shown).Are({
        {200, 32, kWindow},
        {title_right - 4, 32, kWindow},
        {title_right + 4, 32, kClear},
        {300, 416, kWindow},
        // The fifth row from 184 to 208 down: "LAST" from 24 across and 189 down, the window right
        // of it; the first row lies under the lit bar.
        CaptionedRow(196, "LAST"),
        {100, 220, kClear},
        {100, 68, Not(kWindow)},
    });
  }

  // The submenus' page (of menu_data.h) uploaded as their image files' loaders do, and their words.
  // The game keeps the submenus' 2D packets in the scratchpad; here they lie in main memory, and
  // the kick sends them from there.
  void SetUpSubmenuDrawing() {
    menu_data::PlantSubmenuTables();
    Packet2dBuffers[0] = NewBytes(kPacket2dBytes);
    Packet2dBuffers[1] = NewBytes(kPacket2dBytes);
    Stub(KickGifScratchpadPacket, path3::SendFromMemory);
    submenu_images_ = NewBytes(menu_data::SubmenuImagesBytes()).As<u8>();
    menu_data::WriteSubmenuImages(submenu_images_);
  }
  // Inside the run, once the menus' display is set up.
  void UploadSubmenuPage() { UploadSubmenuImages(submenu_images_.As<TextureImage>()); }

  // The routines of a row of the submenus' page table, by their guest addresses.
  struct SubmenuPageRoutines {
    u32 finish_step, frame, logic, draw, overlay;
  };
  static void SetSubmenuPage(i32 page, const SubmenuPageRoutines& routines) {
    const Ptr<SubmenuPageRow> row = SubmenuPageTable[page];
    row->finish_step = Fn<i32(Ptr<SubmenuPageRecord>)>(routines.finish_step);
    row->frame = Fn<void()>(routines.frame);
    row->logic = Fn<i32(Ptr<SubmenuPageRecord>, i32)>(routines.logic);
    row->draw = Fn<i32()>(routines.draw);
    row->overlay = Fn<i32()>(routines.overlay);
  }

  // The submenu in its own frames, entered once the submenus' page is up and `prepare` has run in
  // the menus' run; `at_frame` runs as each frame begins, with its number from 1. Stubs what is
  // still pending, and gives the display as it stands when frame `shown_at` begins, after which
  // the submenu is asked to close, saved as `png`; empty when the submenu closed before.
  Picture RunSubmenu(const std::string& png, i32 shown_at, const std::function<void()>& prepare,
                     const std::function<void(i32)>& at_frame = {}) {
    Picture shown;
    i32 frames = 0;
    Stub(SetupMenuViewMatrix, [&] {
      ++frames;
      if (at_frame) at_frame(frames);
      if (frames == shown_at) {
        shown = Screen();
        SubmenuCloseRequest = 1;
      }
      SetupMenuViewMatrix::Body();
    });
    StubPending();
    EnterMenus([&] {
      UploadSubmenuPage();
      prepare();
      SubmenuEnter(0);
      SubmenuFrameLoop(1);
    });
    if (!shown.pixels.empty()) shown.SavePng(png);
    return shown;
  }

  // The menus' frames, `count` of them, as a screen's loop runs them.
  static void Frames(i32 count) {
    for (i32 k = 0; k < count; ++k) MenuFrame();
  }

 private:
  static constexpr u32 kPacket2dBytes = 2048;
  bool picture_slot_ = false;
  Ptr<u8> submenu_images_;
};

}  // namespace lifted
