// The submenu's main page: its set-up once its file is in, and the bars on their frames.
#include <utility>
#include <vector>

#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/records/work_buffers.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks how the main page is built and when its two bars open. MainMenuPageFinishStep takes in a
// newly loaded file if file_request is set, then sets up the entry, status, list and panel windows
// and resets the page's state. MainMenuPageFrame runs on each frame, compares page_frames with the
// opening frames and creates the bars, unless a request or a close is pending. The set-up and
// upload routines are recording stubs, so the tests read the geometry from the arguments, and the
// block, work area and player record are shared through the globals planted in the constructor.
class MainPage : public GameTest {
 public:
  MainPage() {
    SubmenuPagePointer = block;
    SubmenuWorkPointer = work;
    // A small buffer is enough although offsets up to 0x20840 are expected: the upload and copy
    // stubs record the addresses and read nothing from them.
    LoadBuffer = NewBytes(0x40);
    SubmenuProfile = PlayerProfiles[0];
    SubmenuPlayerData = player;
    // Row 2 makes the second list window's text start at 0xA3DA + 2 * 48 = 0xA43A in the player
    // record, since the rows are 48 bytes apart.
    player->class_file_row = 2;
    uploads = &Stub(UploadSubmenuImages);
    copies = &Stub(MenuCopyWords);
    windows = &Stub(SubmenuInitWindow);
    lists = &Stub(SubmenuInitListWindow);
    panels = &Stub(SubmenuInitRuledPanel);
    resets = &Stub(MenuResetInput);
    bars = &Stub(CreateMenuWindow);
  }

  Ptr<SubmenuPageRecord> block = NewBytes(SubmenuPageRecord::kBytes).As<SubmenuPageRecord>();
  Ptr<SubmenuWork> work = NewBytes(0x100).As<SubmenuWork>();
  Ptr<PlayerDataRecord> player = New<PlayerDataRecord>();
  const Calls<Ptr<TextureImage>>* uploads = nullptr;
  const Calls<Ptr<u32>, Ptr<u32>, i32>* copies = nullptr;
  const Calls<Ptr<SubmenuWindow>, i32, i32, i32, i32, i32, i32, u32, F32, F32, F32, F32, F32>*
      windows = nullptr;
  const Calls<Ptr<ListWindow>, i64, Ptr<char>, Ptr<char>, F32, F32, F32, F32, F32, F32, F32, F32,
              F32>* lists = nullptr;
  const Calls<Ptr<RuledPanel>, i32, F32, F32, F32, F32, F32>* panels = nullptr;
  const Calls<i32>* resets = nullptr;
  const Calls<Ptr<MenuWindowParams>>* bars = nullptr;
};

TEST_F(MainPage, TheFileJustLoadedIsTakenInAndEveryWindowOfThePageIsSetUp) {
  SubmenuMainCount = 2;
  block->file_request = 1;
  // The command, the dialog kind and unk4320 are planted nonzero so that the checks at the end
  // prove the set-up resets them.
  block->command = 3;
  block->dialog_kind = 3;
  block->unk4320 = 5;
  EXPECT_EQ(MainMenuPageFinishStep(block), 1);

  const Ptr<u8> file = LoadBuffer.Load().As<u8>();
  // The second image starts 0x10420 into the file and the tables follow at 0x20840, which is twice
  // that distance.
  EXPECT_THAT(*uploads, ElementsAre(FieldsAre(file.As<TextureImage>()),
                                    FieldsAre(file.As<TextureImage>(0x10420))));
  EXPECT_THAT(*copies,
              ElementsAre(FieldsAre(block->tables.As<u32>(), file.As<u32>(0x20840), 0x6400)));
  // The request is cleared once it is served, so a later set-up does not take the load buffer for
  // a fresh file.
  EXPECT_EQ(block->file_request, 0);
  const F32 x = GuestFloat(16), w = GuestFloat(180), h = GuestFloat(24), glide = GuestFloat(4);
  const F32 zero = GuestFloat(0);
  // Entry windows are 32 apart, at 56 and 88, and their unsigned argument grows by 3 for each
  // entry. The status window is set up after them with 0 there and with a black colour.
  EXPECT_THAT(*windows,
              ElementsAre(FieldsAre(block->entry_windows + 0, 5, 125, 150, 255, 134, 45, 3u, x,
                                    GuestFloat(56), w, h, glide),
                          FieldsAre(block->entry_windows + 1, 5, 125, 150, 255, 134, 45, 6u, x,
                                    GuestFloat(88), w, h, glide),
                          FieldsAre(&block->status_window, 5, 125, 150, 0, 0, 0, 0u,
                                    GuestFloat(280), GuestFloat(172), GuestFloat(320), h, glide)));
  EXPECT_THAT(
      *lists,
      ElementsAre(FieldsAre(&block->profile_list, 0, Ptr<char>(0x4D0E58),
                            PlayerProfiles[0].As<char>(16), GuestFloat(280), GuestFloat(56),
                            GuestFloat(320), GuestFloat(52), zero, zero, zero, zero, zero),
                  FieldsAre(&block->entry_list_window, 0, Ptr<char>(0x4D9CC0),
                            player.As<char>(0xA3DA + 2 * 48), GuestFloat(280), GuestFloat(112),
                            GuestFloat(320), GuestFloat(52), zero, zero, zero, zero, zero)));
  // Each panel's height is its count times the last argument: 4 * 16 = 64 for the upper one and 1
  // * 16 = 16 for the lower.
  EXPECT_THAT(*panels,
              ElementsAre(FieldsAre(&block->upper_panel, 4, GuestFloat(280), GuestFloat(212),
                                    GuestFloat(320), GuestFloat(64), GuestFloat(16)),
                          FieldsAre(&block->lower_panel, 1, GuestFloat(280), GuestFloat(284),
                                    GuestFloat(320), GuestFloat(16), GuestFloat(16))));
  EXPECT_THAT(*resets, ElementsAre(FieldsAre(0)));
  EXPECT_EQ(block->command, 0);
  EXPECT_EQ(block->opening, 1);
  EXPECT_EQ(block->dialog_kind, 0);
  EXPECT_EQ(block->unk4320, 0);
  EXPECT_EQ(block->unk4322, 1);
}

TEST_F(MainPage, WithoutAFreshFileThePreviousImagesStayAndNoEntriesMeanNoEntryWindows) {
  // A count below zero makes no window either, rather than running through memory.
  for (const i32 count : {0, -1}) {
    SCOPED_TRACE(count);
    SubmenuMainCount = count;
    EXPECT_EQ(MainMenuPageFinishStep(block), 1);
  }
  EXPECT_THAT(*uploads, IsEmpty());
  EXPECT_THAT(*copies, IsEmpty());
  // Each of the two passes sets up the status window and nothing else, which gives two calls in
  // all.
  ASSERT_EQ(windows->size(), 2u);
  EXPECT_EQ(std::get<0>((*windows)[0]), &block->status_window);
  EXPECT_EQ(std::get<0>((*windows)[1]), &block->status_window);
}

TEST_F(MainPage, TheTitleBarOpensOnFrameFiveAndTheBottomBarAfterTheEntriesWindows) {
  struct Case {
    i32 entries;
    std::vector<std::pair<i32, i32>> opened;  // frame, bar
  };
  // The bottom bar opens on frame 8 + 3 * entries: 4 entries give 20 and 30 give 98. With 31 the
  // sum would be 101, and no bottom bar appears in the 120 frames tried.
  for (const Case& c : std::vector<Case>{{0, {{5, 0}, {8, 1}}},
                                         {4, {{5, 0}, {20, 1}}},
                                         {30, {{5, 0}, {98, 1}}},
                                         {31, {{5, 0}}}}) {
    SCOPED_TRACE(c.entries);
    SubmenuMainCount = c.entries;
    std::vector<std::pair<i32, i32>> opened;
    for (i32 frame = 0; frame < 120; ++frame) {
      // The page host normally keeps this count; the test sets it, since the routine acts on exact
      // frame numbers.
      block->page_frames = frame;
      const size_t before = bars->size();
      EXPECT_EQ(MainMenuPageFrame(), 0);
      for (size_t i = before; i < bars->size(); ++i) {
        opened.emplace_back(frame, std::get<0>((*bars)[i]) == work->bars[0] ? 0 : 1);
      }
    }
    EXPECT_EQ(opened, c.opened);
  }
  // The loop above files every window other than bar 0 as bar 1, so the address of the second bar
  // is checked once here.
  EXPECT_EQ(std::get<0>((*bars)[1]), work->bars[1]);
}

TEST_F(MainPage, AnOpenRequestOrAClosingPageKeepsTheBarsShutAndIsAnswered) {
  // Frame 5 would open the title bar, so an empty record proves that the pending byte held it
  // back.
  block->page_frames = 5;
  struct Case {
    Ptr<u8> byte;
    u8 value;
    i32 answer;
  };
  // The answer is the pending byte itself, widened with its sign: 0xFF comes back as -1.
  for (const Case& c : std::vector<Case>{{&block->opened_for_card, 2, 2},
                                         {&block->opened_with_flag, 1, 1},
                                         {&block->opened_for_question, 0xFF, -1},
                                         {&block->close_timer, 7, 7}}) {
    *c.byte = c.value;
    EXPECT_EQ(MainMenuPageFrame(), c.answer);
    *c.byte = 0;
  }
  EXPECT_THAT(*bars, IsEmpty());
}

}  // namespace
}  // namespace lifted
