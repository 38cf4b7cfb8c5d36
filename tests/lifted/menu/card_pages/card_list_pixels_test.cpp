// One frame of the card list page through the software GS: its row windows, each filled in its
// colour where the rows stand.
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/runtime/gs_path3.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

constexpr u32 kPaletteBlock = 0x3C84;  // Of the submenus' page, whose texels all read index 0.

class CardListPixels : public RuntimeTest {
 protected:
  CardListPixels() {
    Packet2dBuffers[0] = NewBytes(4096);
    Packet2dBuffers[1] = NewBytes(4096);
    Stub(KickGifScratchpadPacket, [](Ptr<void> packet, i32 quadwords) {
      hw::GifChannel->WaitUntilIdle();
      hw::GifChannel->madr = packet.address;
      hw::GifChannel->qwc = static_cast<u32>(quadwords);
      hw::GifChannel->chcr = hw::kStart | hw::kFromMemory;
    });
    Stub(SubmenuDrawString);
    Stub(SubmenuDrawText);
    Stub(SubmenuDrawStringRight);
    Stub(SubmenuDrawListWindow);
    SubmenuPagePointer = block;
  }

  // A row window that has opened, of the given colour, at its target.
  void OpenRow(i32 k, double x, double y, double width, double height, i32 r, i32 g, i32 b) {
    const Ptr<SubmenuWindow> row = block->file_windows + k;
    PlantFloats(row, {x, y, width, height, x, y, width, height});
    row->state = 1;
    row->settled = 5;
    row->red = r, row->green = g, row->blue = b;
    row->alpha = 0x80;
    block->entry_list[k + 1]->number = 0;
  }

  Ptr<SubmenuScreenBlock> block = NewBytes(SubmenuScreenBlock::kBytes).As<SubmenuScreenBlock>();
};

TEST_F(CardListPixels, TheShownRowsAreDrawnInTheirColoursAndNothingBesideThem) {
  SaveEntryCount = 2;
  OpenRow(0, 132, 80, 480, 32, 0x40, 0, 0);
  OpenRow(1, 132, 120, 480, 32, 0, 0x40, 0);
  OpenRow(2, 132, 160, 480, 32, 0, 0, 0x40);  // Beyond the list's count: not drawn.
  block->entry_infos[0][0]->slot_id = static_cast<u32>(-1);
  Run([&] {
    path3::Boot();
    path3::Clear2dFrame(NewBytes(512), 0x10, 0x10, 0x10);
    path3::Upload(NewBytes(path3::UploadRoom(std::vector<u32>(16))), kPaletteBlock, 1,
                  gs::Psm::kCt32, 8, 2, std::vector<u32>(16, 0x80808080));
    CardListPageDraw();
    hw::GifChannel->WaitUntilIdle();
    sceGsSyncPath(0, 0);
  });
  const Picture frame = GsPixels(0, 640, 224);
  frame.SavePng(testing::TempDir() + "card_list_rows.png");
  // Rows stand at half their y on the field's lines; the palette's grey keeps their colours.
  EXPECT_EQ(frame.At(300, 48), 0x400000u);
  EXPECT_EQ(frame.At(140, 42), 0x400000u);
  EXPECT_EQ(frame.At(600, 68), 0x004000u);
  EXPECT_EQ(frame.At(300, 88), 0x101010u);  // The third row's place.
  EXPECT_EQ(frame.At(100, 48), 0x101010u);
  EXPECT_EQ(frame.At(300, 20), 0x101010u);
}

}  // namespace
}  // namespace lifted
