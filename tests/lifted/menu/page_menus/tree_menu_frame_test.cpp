// A frame of screen T2's page through the software GS: the top list's rows, opened by the row
// updates frame after frame, drawn over a grey screen with the submenus' page of window texels.
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/runtime/gs_path3.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

constexpr u32 kGrey = 0x202020;
constexpr u32 kPageBlock = 0x2A40, kPaletteBlock = 0x3C84;

class TreeMenuFrame : public RuntimeTest {
 protected:
  TreeMenuFrame() {
    Packet2dBuffers[0] = NewBytes(2048), Packet2dBuffers[1] = NewBytes(2048);
    Stub(KickGifScratchpadPacket, [](Ptr<void> packet, i32 quadwords) {
      hw::GifChannel->WaitUntilIdle();
      hw::GifChannel->madr = packet.address;
      hw::GifChannel->qwc = static_cast<u32>(quadwords);
      hw::GifChannel->chcr = hw::kStart | hw::kFromMemory;
    });
    // The labels, the text view and the marks are drawn by routines of their own.
    Stub(SubmenuDrawText);
    Stub(SubmenuDrawMessageText);
    Stub(SubmenuDrawIcon);
    MenuT2RecordPtr = New<MenuT2Record>();
    MenuT2RecordPtr->cursor = 1;
    // Three nodes in the top list; the second draws its row shadowed.
    const Ptr<u8> file = NewBytes(0x200 + 0x300).As<u8>();
    const u8 kinds[3] = {2, 0, 2};
    for (u32 i = 0; i < 3; ++i) {
      file.As<u32>()[i] = 0x200 + 0x100 * i;
      const Ptr<TreeMenuNode> node = file.As<TreeMenuNode>(0x200 + 0x100 * i);
      node->kind = kinds[i];
      node->row = static_cast<u8>(i);
      node->next = static_cast<i16>(i < 2 ? i + 1 : 0);
      node->parent = -1;
    }
    MenuT2ListData = file.As<void>();
  }

  // Every texel of the page is index 0, and the palette's first colour full white.
  void UploadPage() {
    path3::Upload(NewBytes(path3::UploadRoom(std::vector<u32>(256 * 32 / 8))), kPageBlock, 4,
                  gs::Psm::kT4, 256, 32, std::vector<u32>(256 * 32 / 8, 0));
    path3::Upload(NewBytes(path3::UploadRoom(std::vector<u32>(16))), kPaletteBlock, 1,
                  gs::Psm::kCt32, 8, 2, std::vector<u32>(16, 0x80808080));
  }
};

TEST_F(TreeMenuFrame, TheOpenRowsShowInTheirColourWithTheShadowOfAShadowedRow) {
  Run([&] {
    path3::Boot();
    path3::Clear2dFrame(NewBytes(512), 0x20, 0x20, 0x20);
    UploadPage();
    MenuT2PageInit();
    for (i32 frame = 0; frame < 60; ++frame) TreeMenuUpdateRows(0);
    MenuT2PageDraw();
    hw::GifChannel->WaitUntilIdle();
    sceGsSyncPath(0, 0);
  });
  const Ptr<SubmenuWindow> second = &MenuT2RecordPtr->windows[0]->rows[1];
  ASSERT_EQ(second->state, kSubmenuOpening);
  ASSERT_NE(second->settled, 0);
  const Picture frame = GsPixels(0, 640, 224);
  frame.SavePng(testing::TempDir() + "tree_menu_rows.png");
  // Rows 52, 96 and 140 on the 448-line screen, 32 high and 376 wide from x = 16: lines 26 to 41,
  // 48 to 63 and 70 to 85 of the field.
  EXPECT_EQ(frame.At(200, 34), 0x026377u);
  EXPECT_EQ(frame.At(200, 56), 0x026377u);
  EXPECT_EQ(frame.At(200, 78), 0x026377u);
  EXPECT_EQ(frame.At(200, 45), kGrey);  // between the rows
  EXPECT_EQ(frame.At(10, 34), kGrey);   // left of them
  EXPECT_EQ(frame.At(395, 34), kGrey);  // and right of the first
  // The shadowed row's shadow, 8 to the right and 4 lower, beyond its window's right edge.
  EXPECT_EQ(frame.At(395, 60), 0x024D63u);
}

}  // namespace
}  // namespace lifted
