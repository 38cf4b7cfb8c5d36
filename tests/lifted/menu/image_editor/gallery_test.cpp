// The image gallery: its record and load, the thumbnails' textures and places, the opening and
// closing fades, browsing with its row scrolls and arrows, and the question before a load.
#include "lifted/library/support/routines.h"
#include "lifted/menu/image_editor/routines.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// What a stubbed sprite creation saw. The stub fills only tex0, x and y and leaves cell, image and
// row at 0, because it is handed a finished picture and not the numbers it was made from.
struct Thumbnail {
  i32 cell, image, row;
  u64 tex0;
  i32 x, y;
};

// Runs the gallery with its disc, sound, upload and drawing calls stubbed. Open makes the element
// and returns the tool record inside it, Browsing carries it on to state 1, and each Pass stands
// for one frame. The members hold the stubs' call lists and the objects that the stubs hand out,
// so a test can compare pointers as well as values.
class Gallery : public GameTest {
 protected:
  Gallery() {
    Menu2DPointerPtr = New<Menu2DPointerState>();
    Menu2DImagePtr = image;
    editor->editor_frame = guide;
    editor->message_box = messages;
    editor->editor_state = 7;
    Menu2DGalleryPulseStep = GuestFloat(25.0);
    // Images 0 to 11 and 40 (the profile's first flag) may be shown.
    Menu2DGalleryShownImages[0] = 0x00000FFF;
    Stub(AllocMenu2DElement, [this](u32) { return New<Menu2DElement>(); });
    loads = &Stub(LoadDiscFile);
    Stub(PollDiscLoad);
    Stub(FlushCache);
    guides = &Stub(SetRowBarEntries);
    sounds = &Stub(PlaySoundEffect);
    uploads = &Stub(UploadMenu2DImage);
    Stub(MenuGsRegisterWrite);
    Stub(ShowCellEntry);
    Stub(GetCellWord, [](Ptr<CellDisplayElement>, i32, i32) { return 0x123450; });
    Stub(CreateCornerFrameElement,
         [this](i32, i32, i32, i32, i32) { return New<CornerFrameElement>(); });
    // Keeps the picture number of each arrow in the order of creation. The tests see 37 for the
    // arrow down and 36 for the arrow up.
    Stub(CreateGlowCursorElement, [this](i32 picture, i32, i32) {
      arrows.push_back(picture);
      return New<GlowCursorElement>();
    });
    levels = &Stub(SetGlowCursorLevel);
    // Positions go through i16 because they can be negative: a thumbnail in row 0 stands at y
    // -1216, above the visible rows.
    Stub(CreateMenu2DSprite, [this](u32 list, Ptr<Menu2DSprite> picture) {
      EXPECT_EQ(list, 4u);
      made.push_back({0, 0, 0, picture->tex0, static_cast<i16>(picture->x.Load()),
                      static_cast<i16>(picture->y.Load())});
      // The picture is recorded before this test, so made also counts pictures that the full list
      // refuses.
      if (list_full) return Ptr<Menu2DElement>(nullptr);
      const Ptr<Menu2DPictureElement> element = New<Menu2DPictureElement>();
      // The element starts at the sprite's place because the row scroll moves it on from there.
      element->x = static_cast<i16>(picture->x.Load());
      element->y = static_cast<i16>(picture->y.Load());
      return element.As<Menu2DElement>();
    });
    questions = &Stub(CreateMenu2DDialogElement,
                      [this](Ptr<Menu2DBoxRect> layout, i32, Ptr<Menu2DDialogLine>, i32) {
                        // The value is read while the call runs, so the test doesn't depend on
                        // what happens to the layout afterwards.
                        question_bottom = HostFloat(layout.As<Menu2DDialogLayout>()->bottom);
                        return question.As<Menu2DDialogElement>();
                      });
    Menu2DAreaTable[8] = area;
  }

  Ptr<Menu2DImageGallery> Open() {
    element = CreateMenu2DImageGallery(editor);
    return ToolOf<Menu2DImageGallery>(element);
  }

  // Calls whatever routine the element holds now. When the gallery swaps its update for
  // Menu2DImageGalleryConfirm, the next Pass runs that one without any change in the test.
  void Pass() { element->update(element); }

  // Opened, filled and faded in: browsing.
  Ptr<Menu2DImageGallery> Browsing() {
    const Ptr<Menu2DImageGallery> gallery = Open();
    // The load asks for entry 3800, and the opening goes on only once the loader reports 3801.
    DiscLoader->finished_entry = 3801;
    // Must be set before the loop: without a ready guide the gallery stays in state 0 after its
    // fade, and the loop would not end.
    guide->frame_state = 1;
    while (gallery->state != 1) Pass();
    return gallery;
  }

  // count is the value of the held-button counter during the pass: 1 is a new press, higher values
  // are a button held for that many frames.
  void Press(Menu2DButton button, u8 count = 1) {
    HoldMenu2DButton(button, count, [this] { Pass(); });
  }

  Ptr<Menu2DEditor> editor = New<Menu2DEditor>();
  Ptr<Menu2DRowBar> guide = New<Menu2DRowBar>();
  Ptr<CellDisplayElement> messages = New<CellDisplayElement>();
  Ptr<Menu2DImageRecord> image = New<Menu2DImageRecord>();
  Ptr<Menu2DDialogWindow> question = New<Menu2DDialogWindow>();
  // 16 bytes past a multiple of 128.
  Ptr<u8> area =
      Ptr<u8>((NewBytes(13 * SizeOf<Menu2DImageRecord>() + 0x100).address + 127) / 128 * 128 + 16);
  Ptr<Menu2DElement> element;
  bool list_full = false;
  std::vector<Thumbnail> made;
  std::vector<i32> arrows;
  float question_bottom = 0;
  const Calls<i32, Ptr<void>, u32, i32>* loads;
  const Calls<Ptr<Menu2DRowBar>, i32, i32, i32, i32, i32>* guides;
  const Calls<i32, i32>* sounds;
  const Calls<Ptr<void>, i32, i32, i32, i32, i32, i32>* uploads;
  const Calls<Ptr<GlowCursorElement>, F32>* levels;
  const Calls<Ptr<Menu2DBoxRect>, i32, Ptr<Menu2DDialogLine>, i32>* questions;
};

// The area's low bits are added once more, not rounded away: an area at 128k + 16 puts the file at
// 128k + 32.
TEST_F(Gallery, TheRecordStartsTheLoadAtTheAreaPlusItsLowBits) {
  const Ptr<Menu2DImageGallery> gallery = Open();
  // The area lies 16 bytes past a multiple of 128: the file goes 16 bytes further on.
  EXPECT_EQ(gallery->buffer_area.Load(), area);
  EXPECT_EQ(gallery->file.Load().address, area.address + 16);
  EXPECT_THAT(*loads, ElementsAre(FieldsAre(3800, gallery->file.Load().As<void>(), 0u, 0)));
  EXPECT_THAT(*guides, ElementsAre(FieldsAre(guide, -1, 0, 3, -1, -1)));
  EXPECT_EQ(element->update.Load().pc, Menu2DImageGalleryUpdate.pc);
  // The record holds the addresses of the editor's two words, not copies, so what is written
  // through them changes the editor itself.
  EXPECT_EQ(gallery->count_word.Load(), &editor->buffer_count);
  EXPECT_EQ(gallery->pending_word.Load(), &editor->buffer_step);
  EXPECT_EQ(gallery->panel, 15);
  EXPECT_EQ(gallery->glowing, 2);
  EXPECT_EQ(gallery->pulse_falling, 1);
  EXPECT_EQ(gallery->pulse, GuestFloat(28.0));
  EXPECT_EQ(gallery->pulse_step, GuestFloat(25.0));
  EXPECT_EQ(gallery->state, 0);
  EXPECT_EQ(gallery->page, 0);
}

// The element is allocated before anything else is asked for, so a failure leaves neither a
// running load nor a changed guide behind.
TEST_F(Gallery, AFullListGivesNoGalleryAndNoLoad) {
  Stub(AllocMenu2DElement, [](u32) { return Ptr<Menu2DElement>(nullptr); });
  EXPECT_EQ(CreateMenu2DImageGallery(editor).address, 0u);
  EXPECT_THAT(*loads, IsEmpty());
  EXPECT_THAT(*guides, IsEmpty());
}

TEST_F(Gallery, EachThumbnailUsesItsImagesTextureSlotAndItsCellsPlace) {
  const Ptr<Menu2DImageGallery> gallery = Open();
  const u32 file = gallery->file.Load().address;
  // Texture slots repeat every 12 images: slot = image mod 12, pixels = 13888 + 64 * slot, palette
  // = 15584 + 4 * slot. Image 11 gives 14592 and 15628, and image 12 is back at 13888 and 15584.
  // Places are in sixteenths of a pixel: x = 640 + 2304 * (cell mod 4) and y = 2432 * row - 1216,
  // so cell 5 in row 2 is at 2944, 3648. The row is passed apart from the cell, which lets a
  // scroll create pictures outside the view.
  const struct {
    i32 cell, image, row;
    i32 pixels, palette;
    i32 x, y;
  } cases[] = {
      {0, 0, 1, 13888, 15584, 640, 1216},   {0, 12, 1, 13888, 15584, 640, 1216},
      {3, 11, 1, 14592, 15628, 7552, 1216}, {5, 5, 2, 14208, 15604, 2944, 3648},
      {2, 2, 0, 14016, 15592, 5248, -1216}, {6, 6, 3, 14272, 15608, 5248, 6080},
  };
  for (const auto& c : cases) {
    made.clear();
    const Ptr<Menu2DElement> thumbnail =
        CreateMenu2DGalleryThumbnail(gallery, c.cell, c.image, c.row);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(gallery->cells[c.cell].Load().As<Menu2DElement>(), thumbnail);
    EXPECT_EQ(thumbnail->update.Load().pc, MenuBlendNormal.pc);
    EXPECT_EQ(thumbnail->post.Load().pc, MenuBlendAdditive.pc);
    ASSERT_EQ(made.size(), 1u);
    // The pixel address takes the lowest bits of tex0 and the palette address starts at bit 37;
    // the rest is the same for all thumbnails.
    EXPECT_EQ(made[0].tex0, 0x80000005DD308000ull | static_cast<u64>(c.pixels) |
                                static_cast<u64>(c.palette) << 37);
    EXPECT_EQ(made[0].x, c.x);
    EXPECT_EQ(made[0].y, c.y);
    // A record is 17440 bytes: 32 of header, 16384 of pixels (128 x 128) and 1024 of palette. That
    // puts the pixels at 32 and the palette at 32 + 16384 = 16416.
    const u32 record = file + 17440 * static_cast<u32>(c.image);
    // The palette goes up last, as 16 x 16 entries, so the pixels are the upload before it.
    EXPECT_THAT(uploads->back(), FieldsAre(Ptr<void>(record + 16416), c.palette, 0, 0, 16, 16, 0));
    EXPECT_THAT((*uploads)[uploads->size() - 2],
                FieldsAre(Ptr<void>(record + 32), c.pixels, 0, 0, 128, 128, 19));
  }
  list_full = true;
  EXPECT_EQ(CreateMenu2DGalleryThumbnail(gallery, 1, 1, 1).address, 0u);
  // A null cell is what later fades and scrolls look for when they skip a thumbnail.
  EXPECT_EQ(gallery->cells[1].Load().address, 0u);
}

// The opening has three waits: page 0 for the file, page 1 for the editor's state 7, and page 2
// for the fade and the guide. Each is released alone here, to show that none is skipped.
TEST_F(Gallery, TheOpeningWaitsForTheFileAndTheEditorThenFillsShownImagesAndFadesIn) {
  PlayerProfiles[0]->flag_bits[0] = 1;        // Image 40: out of view.
  // Of the first eight bits 0, 1, 2, 4, 5 and 7 are set, which gives the six pictures expected
  // below. The hidden images leave their cells empty; later images don't move up.
  Menu2DGalleryShownImages[0] = 0b1011'0111;  // Images 3 and 6 may not be shown.
  const Ptr<Menu2DImageGallery> gallery = Open();
  editor->editor_state = 0;
  Pass();
  Pass();
  EXPECT_EQ(gallery->page, 0);  // The file has not come.
  DiscLoader->finished_entry = 3801;
  Pass();
  EXPECT_EQ(gallery->page, 1);  // The editor is not waiting on its panel yet.
  EXPECT_TRUE(made.empty());
  editor->editor_state = 7;
  Pass();
  EXPECT_EQ(gallery->page, 2);
  ASSERT_EQ(made.size(), 6u);
  EXPECT_EQ(gallery->cells[3].Load().address, 0u);
  EXPECT_EQ(gallery->cells[6].Load().address, 0u);
  EXPECT_THAT(arrows, ElementsAre(37));
  ASSERT_TRUE(gallery->cursor_frame.Load());
  // Eight passes are enough to bring the alpha to its full 128.
  for (i32 n = 0; n < 8; ++n) Pass();
  EXPECT_EQ(gallery->alpha, 128);
  EXPECT_EQ(gallery->cells[7]->alpha, 128);
  EXPECT_EQ(gallery->state, 0);  // The guide is not ready: no browsing yet.
  guide->frame_state = 1;
  Pass();
  EXPECT_EQ(gallery->state, 1);
  EXPECT_EQ(gallery->page, 0);
}

// Guest address 0 is ordinary readable memory here, so a write through a null cell would not crash
// but would change the first bytes. Comparing them with zeros after the opening, a scroll and the
// closing fade is what catches such a write.
TEST_F(Gallery, CellsThatGotNoThumbnailArePassedOverByTheFadesAndTheScroll) {
  list_full = true;
  const Ptr<Menu2DImageGallery> gallery = Browsing();
  EXPECT_EQ(gallery->cells[0].Load().address, 0u);
  const std::vector<u8> zeros(0x40, 0);
  EXPECT_EQ(HostBytes(Ptr<void>(0u), 0x40), zeros);
  // The first Down only moves the cursor to the lower row; the second one starts the scroll.
  Press(kMenu2DHeldDown);
  Press(kMenu2DHeldDown);
  while (gallery->state == 6) Pass();
  EXPECT_EQ(HostBytes(Ptr<void>(0u), 0x40), zeros);
  Press(kMenu2DHeldCircle);
  while (gallery->state == 2) Pass();
  EXPECT_EQ(HostBytes(Ptr<void>(0u), 0x40), zeros);
}

TEST_F(Gallery, CancellingFadesOutInThirteenPassesAndReleasesTheThumbnails) {
  const Ptr<Menu2DImageGallery> gallery = Browsing();
  // Kept because the gallery clears its own cell when it releases the thumbnail, and the remove
  // flag must still be read after that.
  const Ptr<Menu2DPictureElement> first = gallery->cells[0];
  Press(kMenu2DHeldCircle);
  EXPECT_EQ(gallery->state, 2);
  EXPECT_EQ(gallery->cursor_frame->close_request, 1);
  EXPECT_EQ(gallery->down_arrow->close_request, 1);
  EXPECT_THAT(sounds->back(), FieldsAre(1003, 127));
  EXPECT_THAT(guides->back(), FieldsAre(testing::_, 6, 0, 3, -1, -1));
  // Twelve even steps of 10 leave 128 - 120 = 8, so the thirteenth pass reaches the end and
  // releases the pictures.
  for (i32 n = 0; n < 12; ++n) Pass();
  EXPECT_EQ(first->alpha, 8);
  EXPECT_EQ(gallery->state, 2);
  Pass();
  EXPECT_EQ(gallery->state, 3);
  EXPECT_EQ(gallery->close_request, 1);
  EXPECT_EQ(first->remove, 1);
  EXPECT_EQ(gallery->cells[0].Load().address, 0u);
}

// Held directions act at count 1, then at 24 and every sixth count after it; 2, 23 and 25 do
// nothing.
TEST_F(Gallery, TheCursorMovesWithinTheRowsAndRepeatsOnHeldDirections) {
  const Ptr<Menu2DImageGallery> gallery = Browsing();
  const i32 counts[] = {1, 2, 23, 24, 25, 30, 36};
  for (const i32 count : counts) Press(kMenu2DHeldRight, static_cast<u8>(count));
  EXPECT_EQ(gallery->cursor, 3);  // 1, 24, 30 moved; 36 stopped at the last column.
  // The stopped move at 36 makes no sound.
  EXPECT_EQ(sounds->size(), 3u);
  // The frame is placed in whole pixels: 40 + 3 * 144 = 472 for the last column, the thumbnail's
  // 7552 / 16.
  EXPECT_EQ(gallery->cursor_frame->x, 472);
  Press(kMenu2DHeldDown);
  EXPECT_EQ(gallery->cursor, 7);
  EXPECT_EQ(gallery->cursor_frame->y, 228);
  // Right and left together: only right counts, and it cannot move.
  Menu2DButtons[kMenu2DHeldLeft] = 1;
  Press(kMenu2DHeldRight);
  Menu2DButtons[kMenu2DHeldLeft] = 0;
  EXPECT_EQ(gallery->cursor, 7);
}

// A scroll keeps the cursor's cell and shifts the images under it. The old lower row becomes cells
// 0 to 3, the old upper row waits in leaving until it has faded, and a new row is created below
// the view.
TEST_F(Gallery, ARowScrollSlidesEightPassesAndFadesTheRows) {
  Menu2DGalleryShownImages[0] = 0xFFF;
  const Ptr<Menu2DImageGallery> gallery = Browsing();
  Press(kMenu2DHeldDown);
  // Both pointers are taken before the scroll, since the same elements are found in other arrays
  // after it.
  const Ptr<Menu2DPictureElement> upper = gallery->cells[0];
  const Ptr<Menu2DPictureElement> lower = gallery->cells[4];
  made.clear();
  Press(kMenu2DHeldDown);  // From row 1: the view moves down a row.
  EXPECT_EQ(gallery->first_image, 4);
  EXPECT_EQ(gallery->cursor, 4);
  EXPECT_EQ(gallery->state, 6);
  ASSERT_EQ(made.size(), 4u);
  // Row 3 is at 2432 * 3 - 1216 = 6080, one row below the view, from where it slides in.
  EXPECT_EQ(made[0].y, 6080);
  EXPECT_EQ(gallery->leaving[0].Load(), upper);
  EXPECT_EQ(gallery->cells[0].Load(), lower);
  const Ptr<Menu2DPictureElement> incoming = gallery->cells[4];
  std::vector<i32> alphas;
  for (i32 n = 0; n < 8; ++n) {
    Pass();
    alphas.push_back(incoming->alpha);
  }
  // The new row gains 32 a pass and stops at 128 after four, while the slide takes all eight.
  EXPECT_THAT(alphas, ElementsAre(32, 64, 96, 128, 128, 128, 128, 128));
  EXPECT_EQ(incoming->y, 3648);  // 380 - 152 pixels.
  EXPECT_EQ(lower->y, 1216);
  EXPECT_EQ(upper->alpha, 0);
  EXPECT_EQ(upper->remove, 1);
  EXPECT_EQ(gallery->leaving[0].Load().address, 0u);
  EXPECT_EQ(gallery->state, 1);
  // The arrows are brought up to date by a browsing pass, so the one for the row above appears a
  // frame after the scroll ends.
  Pass();
  EXPECT_THAT(arrows, ElementsAre(37, 36));  // Now there is a row above.
}

// The wheel goes by single images, not rows. From image 4 (first_image 4, cursor 0) one step back
// is image 3, which is cell 3 once the view starts at 0.
TEST_F(Gallery, TheWheelScrollsAtTheEdgesAndClampsSilentlyWhereItCannot) {
  const Ptr<Menu2DImageGallery> gallery = Browsing();
  gallery->first_image = 4;
  Menu2DPointerPtr.Load()->motion3 = 1;
  Pass();
  EXPECT_EQ(gallery->first_image, 0);
  EXPECT_EQ(gallery->cursor, 3);
  EXPECT_EQ(gallery->state, 6);
  EXPECT_THAT(sounds->back(), FieldsAre(1001, 127));
  // Breaks off the running scroll, so that the next wheel step is read at once.
  gallery->state = 1;
  // 60 + 7 makes image 67, from which the wheel can't go further.
  gallery->first_image = 60;
  gallery->cursor = 7;
  const size_t heard = sounds->size();
  // The word is unsigned but is read as signed, so 0xFFFF is one step the other way.
  Menu2DPointerPtr.Load()->motion3 = static_cast<u16>(-1);
  Pass();
  EXPECT_EQ(gallery->first_image, 60);
  EXPECT_EQ(gallery->cursor, 7);
  EXPECT_EQ(sounds->size(), heard);
}

TEST_F(Gallery, AConfirmAsksWithYesChosenAndTheLayoutRaised) {
  PlantFloats(FinishQuestionLayout, {1, 2, 3, 200});
  const Ptr<Menu2DImageGallery> gallery = Browsing();
  Press(kMenu2DHeldCross);
  EXPECT_THAT(sounds->back(), FieldsAre(1017, 127));
  ASSERT_EQ(questions->size(), 1u);
  // The box is raised by 16: the planted bottom of 200 arrives as 184.
  EXPECT_EQ(question_bottom, 184.0f);
  EXPECT_EQ(gallery->question.Load(), question);
  EXPECT_EQ(element->update.Load().pc, Menu2DImageGalleryConfirm.pc);
  // State and page start again for the confirm routine, which uses the same two fields for its own
  // steps.
  EXPECT_EQ(gallery->state, 0);
  EXPECT_EQ(gallery->page, 1);
}

// Image 0, under the cursor, loses its bit. Cross alone is then ignored, but with Circle held in
// the same pass it asks the question and doesn't cancel.
TEST_F(Gallery, OnAnImageThatCannotBeShownConfirmNeedsCancelBesideIt) {
  Menu2DGalleryShownImages[0] = 0xFFE;
  const Ptr<Menu2DImageGallery> gallery = Browsing();
  Press(kMenu2DHeldCross);
  EXPECT_THAT(*questions, IsEmpty());
  EXPECT_EQ(gallery->state, 1);
  Menu2DButtons[kMenu2DHeldCircle] = 1;
  Press(kMenu2DHeldCross);
  EXPECT_EQ(questions->size(), 1u);
}

// Starts each test at an open question about image 5. The question's state of 1 lets the following
// pass move on to reading the answer.
class GalleryQuestion : public Gallery {
 protected:
  GalleryQuestion() {
    gallery = Browsing();
    gallery->first_image = 4;
    gallery->cursor = 1;  // Image 5.
    Press(kMenu2DHeldCross);
    question->state = 1;
    Pass();
    header = HostBytes(image, 32);
    // The pattern is written after the question is open, which works because the copy is made only
    // on the answer.
    const Ptr<Menu2DImageRecord> chosen = gallery->file.Load() + 5;
    // The product is cut to a byte; since 7 is odd, all 256 values come up before the pattern
    // repeats, so a shifted copy shows.
    for (i32 n = 0; n < 128 * 128; ++n) chosen->pixels[n] = static_cast<u8>(n * 7);
    for (i32 n = 0; n < 256; ++n) chosen->palette[n] = 0x11223344u + static_cast<u32>(n);
  }

  Ptr<Menu2DImageGallery> gallery;
  std::vector<u8> header;
};

TEST_F(GalleryQuestion, YesCopiesTheChosenImageOverTheEditedOneAndCloses) {
  // The stub sets the count, as a snapshot that succeeded.
  const auto& snapshots = Stub(SaveMenu2DImageCopy, [](Ptr<i32> count, Ptr<i32>) { *count = 1; });
  // The edited image gets a header unlike the chosen one's, so a copy of the whole record would
  // show. Only the pixels and palette may change.
  Plant(image, std::vector<u8>(32, 0xAB));
  header = HostBytes(image, 32);
  Press(kMenu2DHeldCross);
  EXPECT_EQ(snapshots.size(), 1u);
  EXPECT_THAT(sounds->back(), FieldsAre(1002, 127));
  EXPECT_EQ(HostBytes(image, 32), header);
  const Ptr<Menu2DImageRecord> chosen = gallery->file.Load() + 5;
  EXPECT_EQ(HostBytes(image->pixels, 16384), HostBytes(chosen->pixels, 16384));
  EXPECT_EQ(image->palette[0], 0x11223344u);
  // Entry 0 is copied as it is; the other entries get 0x80 as their top byte, so 0x11223345
  // becomes 0x80223345.
  EXPECT_EQ(image->palette[1], 0x80223345u);
  EXPECT_EQ(image->palette[255], 0x80223443u);
  EXPECT_EQ(question->close_request, 1);
  EXPECT_EQ(gallery->cursor_frame->close_request, 1);
  EXPECT_THAT(guides->back(), FieldsAre(testing::_, 6, 0, 3, -1, 5));
  // After a yes the gallery leaves by the same fading state as after a cancel.
  EXPECT_EQ(gallery->state, 2);
  EXPECT_EQ(element->update.Load().pc, Menu2DImageGalleryUpdate.pc);
}

// Choice 0 is yes and 1 is no. The first round goes to no and confirms it, the second presses
// Circle with yes still chosen; both must end alike.
TEST_F(GalleryQuestion, NoOrCancelClosesTheQuestionAndBrowsesOnAtTheSamePlace) {
  for (const bool by_choice : {true, false}) {
    if (by_choice) {
      Press(kMenu2DHeldRight);
      EXPECT_EQ(gallery->choice, 1);
      EXPECT_EQ(question->choice, 1);
      Press(kMenu2DHeldCross);
    } else {
      Press(kMenu2DHeldCircle);
    }
    EXPECT_THAT(sounds->back(), FieldsAre(1003, 127));
    EXPECT_EQ(question->close_request, 1);
    EXPECT_EQ(gallery->page, 0);
    Pass();
    EXPECT_EQ(gallery->state, 2);  // Waiting for the box to close.
    question->state = 3;
    Pass();
    EXPECT_EQ(question->remove, 1);
    EXPECT_EQ(gallery->state, 1);
    EXPECT_EQ(gallery->first_image, 4);
    EXPECT_EQ(gallery->cursor, 1);
    EXPECT_EQ(element->update.Load().pc, Menu2DImageGalleryUpdate.pc);
    // The chosen record holds a pattern by now, so zeros here mean that nothing was copied.
    EXPECT_EQ(HostBytes(image->pixels, 64), std::vector<u8>(64, 0));
    // Ask again for the second round.
    question->state = 0;
    // The stub hands out the same window again, so flags left from the first round would make the
    // second one pass on old values.
    question->close_request = 0;
    question->remove = 0;
    gallery->choice = 0;
    Press(kMenu2DHeldCross);
    question->state = 1;
    Pass();
  }
}

TEST_F(GalleryQuestion, AToggleTakesTheFrameAndAConfirmBesideItIsLost) {
  Menu2DButtons[kMenu2DHeldLeft] = 1;
  Menu2DButtons[kMenu2DHeldCross] = 1;
  Press(kMenu2DHeldRight);
  EXPECT_EQ(gallery->choice, 1);  // One toggle for right and left.
  EXPECT_EQ(gallery->state, 1);
  EXPECT_THAT(sounds->back(), FieldsAre(1001, 127));
}

// The confirm routine is installed even when no box could be made, and its next Cross then goes
// back to browsing although yes is the preset choice.
TEST_F(Gallery, WithoutAQuestionBoxTheQuestionCountsAsDeclined) {
  const Ptr<Menu2DImageGallery> gallery = Browsing();
  Stub(CreateMenu2DDialogElement, [](Ptr<Menu2DBoxRect>, i32, Ptr<Menu2DDialogLine>, i32) {
    return Ptr<Menu2DDialogElement>(nullptr);
  });
  Press(kMenu2DHeldCross);
  ASSERT_EQ(element->update.Load().pc, Menu2DImageGalleryConfirm.pc);
  Press(kMenu2DHeldCross);
  EXPECT_EQ(gallery->state, 1);
  EXPECT_EQ(gallery->page, 0);
  EXPECT_EQ(element->update.Load().pc, Menu2DImageGalleryUpdate.pc);
  // A write through the null question would land in these low guest bytes.
  EXPECT_EQ(HostBytes(Ptr<void>(0x50), 8), std::vector<u8>(8, 0));
}

}  // namespace
}  // namespace lifted
