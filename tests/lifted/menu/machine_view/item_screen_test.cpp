// The item screen's load step and set-up: the item's file loaded, copied and uploaded on the first
// set-up only, and its sprites, text box and paged text laid out on every one.

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs the item screen's load, set-up and draw steps on records planted in memory, with the
// loading, upload, drawing and sound routines they call replaced by recording stubs. The base
// fixture aims the game's global pointers at fresh records, a test calls one step, and the checks
// then read both the records and the recorded calls. The draw fixture builds on the base one but
// never runs the set-up: it writes the captions straight into the header and records each letter
// drawn.
class ItemScreenTest : public GameTest {
 protected:
  ItemScreenTest() {
    MachineViewWorkPointer = work;
    SubmenuPageBasePointer = header.As<SubmenuPageBase>();
    LoadBuffer = buffer;
    // Every float gets its own value, so a check can tell which one a sprite was given: 11 can
    // only be index 1, and 15 only index 5.
    for (i32 i = 0; i < 12; ++i) ItemSpriteFloats[i] = GuestFloat(10 + i);
    uploads = &Stub(UploadSubmenuImages);
    // Pointers are kept as plain addresses and guest floats as host floats, so the checks compare
    // ordinary numbers. Of the colour arguments only red is kept.
    panels =
        &Stub(SubmenuInitZoomPanel, [this](Ptr<SubmenuZoomPanel> panel, i32 red, i32, i32, i32, i32,
                                           i32, u64 test, F32 x, F32 y, F32, F32, F32 depth,
                                           F32 second, u64 blend, u64 tex0, u64, u32 prim,
                                           Ptr<SubmenuSpriteDef> coordinates, u32, u32 sound, u32) {
          sprites.push_back({panel.address, red, test, HostFloat(x), HostFloat(y), HostFloat(depth),
                             HostFloat(second), blend, tex0, prim, coordinates.address, sound});
        });
    messages = &Stub(SubmenuInitMessage);
    Stub(SubmenuInitTextBox);
    volumes = &Stub(SetBgmVolume);
  }
  struct Sprite {
    u32 record;
    i32 red;
    u64 test;
    float x, y, depth, second;
    u64 blend, tex0;
    u32 prim, coordinates, sound;
  };

  const Ptr<MachineViewWork> work = New<MachineViewWork>();
  const Ptr<u8> header = NewBytes(400).As<u8>();
  const Ptr<u8> buffer = NewBytes(0x400).As<u8>();
  const Calls<Ptr<TextureImage>>* uploads = nullptr;
  const void* panels = nullptr;
  const Calls<Ptr<SubmenuMessageRecord>, Ptr<u8>, u32, Fn<void(i32, u32)>,
              Fn<void(i32, Ptr<char>)>>* messages = nullptr;
  const Calls<i32>* volumes = nullptr;
  std::vector<Sprite> sprites;
};

TEST_F(ItemScreenTest, TheLoadStepReadsTheItemsFileOnTheFirstSetUpOnly) {
  const auto& loads = Stub(LoadDiscFile);
  // Both calls answer 1, so the answer does not tell whether a load took place; only the recorded
  // calls do. With setup_count still 0 the first call loads, and raising it to 1 stops the second.
  work->item_index = -1;
  EXPECT_EQ(ItemScreenLoadStep(), 1);
  work->setup_count = 1;
  EXPECT_EQ(ItemScreenLoadStep(), 1);
  EXPECT_THAT(loads, ElementsAre(FieldsAre(2000, buffer, 0u, 0)));
}

TEST_F(ItemScreenTest, TheFirstSetUpTakesTheFileAndEverySetUpLaysTheScreenOut) {
  buffer[0] = 0x55;
  // The header takes the first 400 bytes of the file, so this is the first byte of the text block
  // that follows it.
  buffer[400] = 0x66;
  PlantFloats(ItemLayerCoordinates, {1, 2, 3, 4, 5, 6, 7, 8});
  // Only the pointer is taken here. The first set-up copies the file over the header, so a cell
  // written to the caption now would be lost.
  const Ptr<ItemCaption> caption = header.As<ItemFileHeader>()->captions + 2;
  // State left by an earlier visit, which the set-up has to clear.
  work->mark_shown[3] = 1;
  work->clip_playing = 1;
  work->list_windows[2]->shown = 1;

  EXPECT_EQ(ItemScreenSetup(), 1);
  EXPECT_EQ(header[0], 0x55);
  EXPECT_EQ(work->item_text_block[0], 0x66);
  std::vector<u32> offsets;
  // Offsets from the start of the file. The images begin at 0x1190, which is 0x1000 past the text
  // at 0x190 (400). The first five starts lie 0x20420 apart and the remaining ones 0x4420 apart.
  for (const auto& [image] : *uploads) offsets.push_back(image.address - buffer.address);
  EXPECT_THAT(offsets,
              ElementsAre(0x1190, 0x215B0, 0x419D0, 0x61DF0, 0x82210, 0x86630, 0x8AA50, 0x8EE70));

  // The order of set-up is four layers, four panels and eight marks, so mark n is found at index 8
  // + n below.
  ASSERT_EQ(sprites.size(), 16u);
  EXPECT_EQ(sprites[0].tex0, 0x8007910625323240u);
  EXPECT_EQ(sprites[0].sound, 1004u);
  EXPECT_EQ(sprites[0].second, 11.0f);
  EXPECT_EQ(sprites[1].coordinates, work.address + 0x40D0);  // its own copy
  EXPECT_EQ(HostFloats(work->zoom_coordinates, 8)[7], 8.0f);
  EXPECT_EQ(sprites[1].second, 1.0f);
  EXPECT_EQ(sprites[2].coordinates, 0x497D20u);
  EXPECT_EQ(sprites[5].record, work.address + 0x42F0 + 0x80);
  EXPECT_EQ(sprites[5].x, 472.0f);
  EXPECT_EQ(sprites[5].depth, 15.0f);
  EXPECT_EQ(sprites[5].red, 160);
  EXPECT_EQ(sprites[15].prim, 342u);
  EXPECT_EQ(sprites[15].test, 0x30003u);
  EXPECT_EQ(sprites[15].blend, 72u);

  EXPECT_THAT(*messages, ElementsAre(FieldsAre(&work->item_text, &work->item_text_block[0], 1u,
                                               Fn<void(i32, u32)>(0x289128),
                                               Fn<void(i32, Ptr<char>)>(0x2891D8))));
  EXPECT_EQ(work->mark_shown[3], 0);
  EXPECT_EQ(work->clip_playing, 0);
  EXPECT_EQ(work->list_windows[2]->shown, 0);
  EXPECT_THAT(*volumes, ElementsAre(FieldsAre(80)));

  // A later set-up leaves the file as it was taken, and the marks follow their cells.
  caption->column = -1;
  // This edit also shows that the file is not copied again: a second copy would put the cell back
  // to 0 and the mark back to x 100.
  caption->row = -1;
  work->setup_count = 1;
  sprites.clear();
  ItemScreenSetup();
  EXPECT_EQ(uploads->size(), 8u);
  // A cell is 16 units wide and column 0 stands at x 100, so column -1 gives 100 - 16 = 84. Mark
  // 3, still in column 0, stays at 100.
  EXPECT_EQ(sprites[8 + 2].x, 84.0f);
  EXPECT_EQ(sprites[8 + 2].y, 36.0f);
  EXPECT_EQ(sprites[8 + 3].x, 100.0f);
}

class ItemDrawTest : public ItemScreenTest {
 protected:
  // As no set-up runs here, the flags that let a caption be drawn are set by hand. Caption 1 has
  // the longer name, which the typing sound depends on.
  ItemDrawTest() {
    Stub(SubmenuDrawZoomPanel);
    Stub(SubmenuDrawTextBox);
    Stub(SubmenuDrawMessageText);
    sounds = &Stub(PlaySoundEffect);
    Stub(SubmenuDrawShadowedString,
         [this](Ptr<char> text, i32, Ptr<void> colour, i32 mode, F32 x, F32, F32) {
           // The colour arrives by pointer, so its values are copied during the call and not read
           // back later.
           const Ptr<i32> c = colour.As<i32>();
           letters.push_back({text[0], mode, c[0], c[1], c[2], HostFloat(x)});
           return 0;
         });
    PlantString(header.As<ItemFileHeader>()->captions[0]->name, "IF");
    PlantString(header.As<ItemFileHeader>()->captions[1]->name, "ABC");
    work->intro_done = 1;
    work->mark_shown[0] = 1;
  }
  struct Letter {
    char c;
    i32 mode, r, g, b;
    float x;
    bool operator==(const Letter&) const = default;
  };
  std::vector<Letter> letters;
  const Calls<i32, i32>* sounds = nullptr;
};

TEST_F(ItemDrawTest, CaptionLettersAreRevealedEveryThirdFrameAndFadeIn) {
  // The draw uses the counter first and raises it afterwards: 2 is short of the first letter's
  // three frames, so nothing appears, and the next draw works with 3.
  work->caption_reveal[0] = 2;
  ItemScreenDraw();
  EXPECT_TRUE(letters.empty());
  EXPECT_EQ(work->caption_reveal[0], 3);
  ItemScreenDraw();  // the first letter at half strength, twice
  EXPECT_EQ(letters, (std::vector<Letter>{{'I', 1, 90, 56, 32, 106}, {'I', 0, 90, 56, 32, 106}}));
  letters.clear();
  work->caption_reveal[0] = 9;
  ItemScreenDraw();  // 'I' fading its highlight, 'F' at full colour, four units on
  EXPECT_EQ(letters, (std::vector<Letter>{{'I', 1, 90, 56, 32, 106},
                                          {'I', 0, 180, 112, 64, 106},
                                          {'F', 1, 180, 112, 64, 110},
                                          {'F', 0, 180, 112, 64, 110}}));
  // The typing sound is the longest caption's, which is not shown here.
  EXPECT_TRUE(sounds->empty());
  work->mark_shown[1] = 1;
  // At 6 the second letter of "ABC" is due, and with it the sound. Caption 0 has moved on to 10 by
  // now, which brings no new letter.
  work->caption_reveal[1] = 6;
  ItemScreenDraw();
  EXPECT_EQ(sounds->size(), 1u);
}

TEST_F(ItemDrawTest, WithoutTheIntroNoCaptionOrMarkIsDrawnAndTheListWindowsFollowThePhase) {
  // mark_shown[0] is still 1 from the fixture, so intro_done alone holds back the mark and its
  // caption.
  work->intro_done = 0;
  const auto& lists = Stub(SubmenuDrawListWindow);
  ItemScreenDraw();
  const std::vector<std::string> names = StubCallNames();
  // The four layers and four panels. Mark 0 would make it nine.
  EXPECT_EQ(std::count(names.begin(), names.end(), "SubmenuDrawZoomPanel"), 8);
  EXPECT_EQ(work->caption_reveal[0], 0);
  work->phase = 1;
  work->list_windows[1]->shown = 1;
  ItemScreenDraw();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(std::get<0>(lists[0]).address, work.address + 0x4B00);
}

}  // namespace
}  // namespace lifted
