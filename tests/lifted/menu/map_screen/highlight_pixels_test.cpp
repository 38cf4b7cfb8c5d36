// The chosen highlight box of screen F's list drawn by the software GS: its two subtractive
// passes take the backdrop away and its additive pass leaves the box's tint, only inside its
// rectangle.
#include <vector>

#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/records/menu.h"
#include "lifted/render/chains/routines.h"
#include "support/game/menu_frames.h"
#include "support/runtime/gs_path3.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

constexpr u32 kBackground = 0x203040;
constexpr u32 kTint = 0xFFA080;  // (255, 160, 128)
constexpr u32 kTextureBlock = 0x3000;

class HighlightPixels : public RuntimeTest {
 protected:
  HighlightPixels() {
    HighlightBoxWorkPointer = New<HighlightBoxWork>();
    for (i32 i = 0; i < kHighlightBoxes; ++i) {
      HighlightBoxLayout->texels[i]->Set(0, 0, 16, 16);
      HighlightBoxLayout->rectangles[i]->Set(240, 100 + 64 * i, 399, 124 + 64 * i);
    }
    MenuTextureList[3]->tex0 =
        gs::Tex0{
            .tbp0 = kTextureBlock, .tbw = 1, .psm = gs::Psm::kCt32, .tw = 4, .th = 4, .tcc = true}
            .Encode();
    MenuTextureList[3]->tex1 = 0;
    MenuChain2Ptr = chain;
    MenuSubChain2Ptr = sub_chain;
    MenuUnk4685CC = 1;
  }
  const Ptr<void> chain = NewBytes(0x1000);
  const Ptr<void> sub_chain = NewBytes(0x1000);
};

TEST_F(HighlightPixels, TheChosenBoxShowsItsTintInItsRectangleAndNothingElseIsDrawn) {
  Run([&] {
    path3::Boot();
    path3::Clear2dFrame(NewBytes(512), 0x20, 0x30, 0x40);
    // Texels of half strength leave the tint and the alpha of the vertices as they are.
    const std::vector<u32> texels(256, 0x80808080);
    path3::Upload(NewBytes(path3::UploadRoom(texels)), kTextureBlock, 1, gs::Psm::kCt32, 16, 16,
                  texels);
    CreateHighlightBoxes();
    const Ptr<MenuSpriteRecord> box = &HighlightBoxWorkPointer.Load()->boxes[1];
    box->alpha = 128.0f;  // as the fade leaves it once the box is open
    DrawHighlightBoxes(138);
    SendMenuChain2(chain);
  });
  const Picture frame = GsPixels(0, 640, 224);
  frame.SavePng(testing::TempDir() + "highlight_boxes.png");
  // Box 1 spans x 240 to 399 and, in frame lines, 82 to 94.
  EXPECT_EQ(frame.At(250, 84), kTint);
  EXPECT_EQ(frame.At(390, 92), kTint);
  EXPECT_EQ(frame.At(320, 88), kTint);
  EXPECT_EQ(frame.At(235, 88), kBackground);
  EXPECT_EQ(frame.At(405, 88), kBackground);
  EXPECT_EQ(frame.At(320, 78), kBackground);
  EXPECT_EQ(frame.At(320, 98), kBackground);
  // Box 0, not chosen, is idle and not drawn.
  EXPECT_EQ(frame.At(320, 56), kBackground);
}

}  // namespace
}  // namespace lifted
