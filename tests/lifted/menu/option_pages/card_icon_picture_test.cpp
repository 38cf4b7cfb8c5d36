// A card slot's icon and strip drawn by the software GS in the highlight tint of the tinted style.
#include <vector>

#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/runtime/gs_path3.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

constexpr u32 kBlack = 0x000000, kHighlight = 0xB97541;  // 185, 117, 65
constexpr u32 kIconBlock = 0x3040, kPaletteBlock = 0x3C88;

class CardIconPicture : public RuntimeTest {
 protected:
  CardIconPicture() {
    Packet2dBuffers[0] = buffers[0], Packet2dBuffers[1] = buffers[1];
    // The packets lie in main memory here rather than in the scratchpad.
    Stub(KickGifScratchpadPacket, path3::SendFromMemory);
    Sprite(CardIconSprites + 1, 32, 32);
    Sprite(ShortStripSprites + 0, 20, 16);
    Sprite(ShortStripSprites + 1, 24, 16);
  }

  static void Sprite(Ptr<SubmenuSpriteDef> sprite, i32 width, i32 height) {
    sprite->width = width;
    sprite->height = height;
    sprite->bottom_right.As<u32>()[0] = static_cast<u32>(width * 16);
    sprite->bottom_right.As<u32>()[1] = static_cast<u32>(height * 16);
  }

  // The icon page: every texel names a colour of half intensity, opaque, so that the tint passes
  // through unchanged.
  void Prepare() {
    path3::Clear2dFrame(NewBytes(512), 0, 0, 0);
    const std::vector<u32> texels(256 * 256 / 4, 0x01010101);
    path3::Upload(NewBytes(path3::UploadRoom(texels)), kIconBlock, 4, gs::Psm::kT8, 256, 256,
                  texels);
    const std::vector<u32> palette(256, 0x80808080);
    path3::Upload(NewBytes(path3::UploadRoom(palette)), kPaletteBlock, 1, gs::Psm::kCt32, 16, 16,
                  palette);
  }

  const Ptr<void> buffers[2] = {NewBytes(1024), NewBytes(1024)};
};

TEST_F(CardIconPicture, TheIconAndBothPiecesOfTheStripShowTheHighlightTint) {
  Run([&] {
    path3::Boot();
    Prepare();
    SubmenuDrawTintedIconStrip(0, 1, 1, 128, 100.0f, 100.0f, 200.0f, 200.0f);
    hw::GifChannel->WaitUntilIdle();
    sceGsSyncPath(0, 0);
  });
  const Picture frame = GsPixels(0, 640, 224);
  frame.SavePng(testing::TempDir() + "card_icon_strip.png");
  // The icon: 32 wide from x 100, 16 field lines from line 50.
  EXPECT_EQ(frame.At(100, 50), kHighlight);
  EXPECT_EQ(frame.At(131, 65), kHighlight);
  EXPECT_EQ(frame.At(132, 58), kBlack);
  EXPECT_EQ(frame.At(115, 66), kBlack);
  // The strip: 20 then 24 wide, side by side from x 200, 8 lines from line 100.
  EXPECT_EQ(frame.At(210, 104), kHighlight);
  EXPECT_EQ(frame.At(230, 104), kHighlight);
  EXPECT_EQ(frame.At(243, 107), kHighlight);
  EXPECT_EQ(frame.At(244, 104), kBlack);
  EXPECT_EQ(frame.At(170, 104), kBlack);
}

}  // namespace
}  // namespace lifted
