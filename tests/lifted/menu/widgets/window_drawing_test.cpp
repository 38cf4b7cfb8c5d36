/*
 * Draws three-piece windows and reads back both the piece rectangles and the packets appended to
 * the menu chains. The caps get their rectangles from the middle piece at drawing time, so a test
 * can move that piece first and see them follow.
 */
#include "support/game/menu_windows.h"

namespace lifted {
namespace {

class WindowDrawingTest : public WindowTest {};

TEST_F(WindowDrawingTest, TheCapsArePlacedAgainstTheMiddlePiecesCurrentEdges) {
  const Ptr<MenuWindowRecord> window = Window(CreateMenuWindow(Params(4)));
  window->left_cap_width = 8.0f;
  window->right_cap_width = 0.0f;  // still drawn, with both edges equal
  window->middle->x0 = 100.75f;
  window->middle->x1 = 180.25f;
  window->middle->y0 = 61.0f;
  window->middle->y1 = 77.0f;
  Menu3SliceWindow(4);
  EXPECT_EQ(Rectangle(window->left_cap), std::vector<F32>({92.75f, 61.0f, 100.75f, 77.0f}));
  EXPECT_EQ(Rectangle(window->right_cap), std::vector<F32>({180.25f, 61.0f, 180.25f, 77.0f}));
  // A sprite takes 240 bytes, 32 of them ahead of its 13 quadwords of GIF data. The left cap comes
  // second, after the middle piece.
  const std::vector<DecodedWrite> left = DecodeGif(sub_chain_.As<void>(240 + 32), 13);
  const std::vector<u64> corners = ValuesOf(gs::Reg::kXyzf2, left);
  ASSERT_EQ(corners.size(), 2u);
  // Fractions are cut: 92.75 is drawn at 92, in sixteenths from 0x6C00.
  EXPECT_EQ(gs::Xyzf::Decode(corners[0]).x, 92u * 16 + 0x6C00);
  EXPECT_EQ(gs::Xyzf::Decode(corners[1]).x, 100u * 16 + 0x6C00);
  // Three sprites of 240 bytes and a closing 16-byte tag make 736.
  EXPECT_EQ(BytesBetween(sub_chain_, MenuSubChain2Ptr), 736);
  EXPECT_EQ(BytesBetween(chain_, MenuChain2Ptr), 64);
}

TEST_F(WindowDrawingTest, AHiddenWindowOrOneNotInUseAppendsNothing) {
  CreateMenuWindow(Params(4));
  HideMenuWindow(4);
  Menu3SliceWindow(4);
  Menu3SliceWindow(5);
  EXPECT_EQ(MenuSubChain2Ptr.Load(), sub_chain_);
  EXPECT_EQ(MenuChain2Ptr.Load(), chain_);
  EXPECT_TRUE(stub_calls().empty() ||
              std::ranges::none_of(StubCallNames(), [](const std::string& name) {
                return name == "EmitGsRegisterPacket" || name == "EmitDmaRetTag";
              }));
}

}  // namespace
}  // namespace lifted
