// The gallery over a made-up disc: its file comes through the real disc loader while the gallery
// waits, and the image chosen from it replaces the edited one.
#include <vector>

#include "lifted/menu/image_editor/routines.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/records/work_buffers.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/disc/game_archive.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

constexpr u32 kImageBytes = 17440;
constexpr u32 kGalleryEntry = 3800;

// An archive whose table of contents names only the gallery file, in the sectors after it.
std::vector<u8> ArchiveWith(const std::vector<u8>& gallery) {
  test::GameArchive archive;
  archive.Add(kGalleryEntry, gallery);
  return archive.bytes;
}

using GalleryOnDisc = RuntimeTest;

TEST_F(GalleryOnDisc, TheChosenImageOfTheFileOnTheDiscReplacesTheEditedImage) {
  // Six images, each with pixels and a palette of its own.
  std::vector<u8> file(6 * kImageBytes);
  for (u32 i = 0; i < file.size(); ++i) file[i] = static_cast<u8>(i * 7 + i / kImageBytes);
  InsertDisc(test::IsoBuilder()
                 .AddText("SYSTEM.CNF", "BOOT2 = cdrom0:\\MAIN.ELF;1\n")
                 .Add("DATA/GAME.DAT", ArchiveWith(file)));

  // The elements that the gallery makes stand in for the element system.
  Stub(AllocMenu2DElement, [this](u32) { return New<Menu2DElement>(); });
  Stub(CreateMenu2DSprite,
       [this](u32, Ptr<Menu2DSprite>) { return New<Menu2DPictureElement>().As<Menu2DElement>(); });
  const Ptr<Menu2DDialogWindow> question = New<Menu2DDialogWindow>();
  Stub(CreateMenu2DDialogElement,
       [&](Ptr<void>, i32, Ptr<void>, i32) { return question.As<Menu2DDialogElement>(); });
  Stub(CreateCornerFrameElement,
       [this](i32, i32, i32, i32, i32) { return New<CornerFrameElement>(); });
  Stub(CreateGlowCursorElement, [this](i32, i32, i32) { return New<GlowCursorElement>(); });
  Stub(UploadMenu2DImage);
  Stub(MenuGsRegisterWrite);
  Stub(SetGlowCursorLevel);
  Stub(SetRowBarEntries);
  Stub(ShowCellEntry);
  Stub(GetCellWord);
  Stub(PlaySoundEffect);
  const auto& snapshots = Stub(SaveMenu2DImageCopy);

  const Ptr<Menu2DEditor> editor = New<Menu2DEditor>();
  const Ptr<Menu2DRowBar> guide = New<Menu2DRowBar>();
  editor->editor_frame = guide;
  editor->editor_state = 7;
  guide->frame_state = 1;
  const Ptr<Menu2DImageRecord> edited = New<Menu2DImageRecord>();
  Plant(edited, std::vector<u8>(32, 0xEE));
  Menu2DImagePtr = edited;
  Menu2DPointerPtr = New<Menu2DPointerState>();
  Menu2DGalleryShownImages[0] = 0x3F;
  Menu2DAreaTable[8] = NewBytes(0x30000).As<u8>() + 16;

  u64 loaded_at = 0;
  Run([&] {
    ASSERT_EQ(InitDiscDrive(), 0);
    ASSERT_EQ(FindDataArchive(NewString("\\DATA\\GAME.DAT;1")), 1);
    ASSERT_EQ(ReadArchiveToc(DiscLoader->archive->sector, ArchiveToc), 0);
    LoadBuffer = NewBytes(0x10000);
    const Ptr<Menu2DElement> element = CreateMenu2DImageGallery(editor);
    ASSERT_TRUE(element);
    const Ptr<Menu2DImageGallery> gallery = ToolOf<Menu2DImageGallery>(element);
    // Down, right, cross: the question about image 5; then cross again for yes.
    const Menu2DButton presses[] = {kMenu2DHeldDown, kMenu2DHeldRight, kMenu2DHeldCross,
                                    kMenu2DHeldCross};
    u32 next = 0;
    for (i32 frame = 0; frame < 600 && gallery->state != 2; ++frame) {
      GsWaitVerticalBlank(0);
      if (gallery->page == 0 && gallery->state == 0) loaded_at = Frame();
      const bool asking = element->update.Load().pc == Menu2DImageGalleryConfirm.pc;
      if (asking) question->state = 1;
      const bool ready = (asking && gallery->state == 1) || (!asking && gallery->state == 1);
      if (ready && next < 4 && frame % 2 == 0) Menu2DButtons[presses[next++]] = 1;
      element->update(element);
      for (i32 n = 0; n < 16; ++n) Menu2DButtons[n] = 0;
    }
    EXPECT_EQ(next, 4u);
    EXPECT_EQ(gallery->state, 2);
  });
  EXPECT_GT(loaded_at, 0u);  // The gallery waited some frames for the file.
  EXPECT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(HostBytes(edited, 32), std::vector<u8>(32, 0xEE));
  const std::vector<u8> pixels = HostBytes(edited->pixels, 16384);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), file.begin() + 5 * kImageBytes + 32));
  const std::vector<u8> palette = HostBytes(edited->palette, 1024);
  const u32 palette_start = 5 * kImageBytes + 16416;
  for (u32 colour = 0; colour < 256; ++colour) {
    for (u32 byte = 0; byte < 3; ++byte) {
      ASSERT_EQ(palette[4 * colour + byte], file[palette_start + 4 * colour + byte]);
    }
    ASSERT_EQ(palette[4 * colour + 3], colour == 0 ? file[palette_start + 3] : 0x80);
  }
}

}  // namespace
}  // namespace lifted
