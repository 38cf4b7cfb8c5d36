/*
 * Checks how bordered and alternative windows set up their pieces at creation and turn them into
 * sprite packets when drawn. Both kinds live in the same records and slot tables as standard
 * windows, but put their own update and draw routines in the slot. The tests compare the pieces'
 * rectangles and texels first, then decode the packets left in the sub-chain, where a sprite takes
 * 240 bytes.
 */
#include "support/game/menu_windows.h"

namespace lifted {
namespace {

class WindowStylesTest : public WindowTest {
 protected:
  static std::vector<i32> Texels(Ptr<MenuSpriteRecord> piece) {
    return {piece->u0, piece->v0, piece->u1, piece->v1};
  }
  // The corners and texel rows of the sprite packet at `at`, as the GS gets them.
  struct Sprite {
    u32 x0, y0, x1, y1, v0, v1;
    friend bool operator==(const Sprite&, const Sprite&) = default;
  };
  // Undoes the GS offsets and scales, 16 steps a pixel across and 8 a line down, and drops what is
  // left below a whole one. The texel rows stay in sixteenths, because the half-texel start
  // matters: 111 * 16 + 8. With fewer than two corners, at() throws instead of reading past the
  // end.
  static Sprite SpriteAt(Ptr<void> at) {
    const std::vector<DecodedWrite> writes = DecodeGif(at.As<void>(32), 13);
    const std::vector<u64> corners = ValuesOf(gs::Reg::kXyzf2, writes);
    const std::vector<u64> texels = ValuesOf(gs::Reg::kUv, writes);
    const auto first = gs::Xyzf::Decode(corners.at(0)), second = gs::Xyzf::Decode(corners.at(1));
    return {(first.x - 0x6C00) / 16,        (first.y - 0x7900) / 8,
            (second.x - 0x6C00) / 16,       (second.y - 0x7900) / 8,
            gs::Uv::Decode(texels.at(0)).v, gs::Uv::Decode(texels.at(1)).v};
  }
};

TEST_F(WindowStylesTest, ABorderedWindowIsInsetByALineAndTakesItsOwnBandOfTexels) {
  const Ptr<MenuWindowParams> params = Params(-10, 2);
  params->extra = 9;
  const i32 id = CreateBorderedWindow(params);
  ASSERT_EQ(id, 10);
  const Ptr<MenuWindowRecord> window = Window(id);
  EXPECT_EQ(MenuSlotTables->updates[10].Load().pc, UpdateBorderedWindow.pc);
  EXPECT_EQ(MenuSlotTables->draws[10].Load().pc, MenuBorderedWindow.pc);
  EXPECT_EQ(MenuSlotTables->finals[10].Load().pc, FinishMenuWindow.pc);
  // The window asked for spans 50 to 90. One line is given up at the top and one at the bottom,
  // which the strips fill when it is drawn.
  EXPECT_EQ(Rectangle(window->middle), std::vector<F32>({200.0f, 51.0f, 200.0f, 89.0f}));
  EXPECT_EQ(window->target_top, GuestFloat(51));
  EXPECT_EQ(window->target_bottom, GuestFloat(89));
  EXPECT_EQ(window->unk133, 9);
  EXPECT_EQ(Texels(window->left_cap), std::vector<i32>({0, 112, 16, 144}));
  EXPECT_EQ(Texels(window->middle), std::vector<i32>({16, 112, 80, 144}));
  EXPECT_EQ(Texels(window->right_cap), std::vector<i32>({80, 112, 96, 144}));

  // Another style keeps the record's texels and widths: here the last window's.
  DestroyWindows(10, 10);
  const Ptr<MenuWindowParams> other = Params(-10, 0);
  other->left_cap_width = 30.0f;
  // The record just freed is the lowest free one and is taken again, so its old values can show
  // through.
  EXPECT_EQ(Window(CreateBorderedWindow(other)), window);
  // The 30 asked for is not stored. The right cap gets the middle piece's old texels, 16 to 80, in
  // place of its own 80 to 96.
  EXPECT_EQ(window->left_cap_width, GuestFloat(16));
  EXPECT_EQ(Texels(window->right_cap), std::vector<i32>({16, 112, 80, 144}));
}

TEST_F(WindowStylesTest, ABorderedWindowDrawsItsStripsLendingItsMiddlePieceAndGivingItBack) {
  const i32 id = CreateBorderedWindow(Params(-10, 2));
  const Ptr<MenuWindowRecord> window = Window(id);
  // The strips are drawn through the middle piece, so its bytes are kept to show that drawing puts
  // them all back.
  const std::vector<u8> middle = HostBytes(window->middle, 96);
  MenuBorderedWindow(id);

  // Five sprites of 240 bytes end at 1200, and the 16-byte return makes 1216.
  ASSERT_EQ(BytesBetween(sub_chain_, MenuSubChain2Ptr), 1216);
  EXPECT_EQ(BytesBetween(chain_, MenuChain2Ptr), 64);
  EXPECT_EQ(chain_.As<u32>()[1], sub_chain_.address);
  EXPECT_EQ(*sub_chain_.As<u32>(1200), 0x60000000u);
  // The window's first frame: a middle piece of no width, strips 32 wide, the caps side by side.
  const Sprite expected[] = {
      {184, 50, 216, 51, 111 * 16 + 8, 112 * 16},  // the top strip: the row above the band
      {184, 89, 216, 90, 142 * 16 + 8, 143 * 16},  // and the bottom strip
      {200, 51, 200, 89, 112 * 16 + 8, 144 * 16}, {184, 51, 200, 89, 112 * 16 + 8, 144 * 16},
      {200, 51, 216, 89, 112 * 16 + 8, 144 * 16},
  };
  // The order is top strip, bottom strip, middle piece, left cap, right cap.
  for (i32 piece = 0; piece < 5; ++piece) {
    EXPECT_EQ(SpriteAt(sub_chain_.As<void>(240 * piece)), expected[piece]) << piece;
  }
  EXPECT_EQ(HostBytes(window->middle, 96), middle);

  // A second call appends the same packets again.
  MenuBorderedWindow(id);
  EXPECT_EQ(HostBytes(sub_chain_.As<void>(1216), 1216), HostBytes(sub_chain_, 1216));

  // The row above v0 would be -1 and is held at 0, so the top strip runs from half a texel to row
  // 1: 8 to 16 in sixteenths.
  window->middle->v0 = 0;  // the row above 0 is 0
  MenuSubChain2Ptr = sub_chain_;
  MenuBorderedWindow(id);
  EXPECT_EQ(SpriteAt(sub_chain_).v0, 8u);
  EXPECT_EQ(SpriteAt(sub_chain_).v1, 16u);
  // The bottom strip is placed from the top strip's first row, not from v1, which is still 144:
  // 111 + 32 gave 143 before, and 0 + 32 gives 32.
  EXPECT_EQ(SpriteAt(sub_chain_.As<void>(240)).v1, 32u * 16);
}

TEST_F(WindowStylesTest, AnAlternativeWindowCutsItsPiecesFromItsRectangleAndDrawsThemAsHeld) {
  const Ptr<AltWindowParams> params = New<AltWindowParams>();
  // The first four floats are the rectangle, the next two the cap widths, and the four after them
  // the texel rectangle.
  PlantFloats(params, {84, 40, 324, 72, 16.9, 24, 10, 20, 110, 52, 4, 2, 30, 60, 90, 200});
  params->slot_request = 7;
  params->texture = 5;
  const i32 id = CreateAltWindow(params);
  ASSERT_EQ(id, 7);
  const Ptr<MenuWindowRecord> window = Window(id);
  EXPECT_EQ(MenuSlotTables->updates[7].Load().pc, UpdateAltWindow.pc);
  EXPECT_EQ(MenuSlotTables->draws[7].Load().pc, MenuAltWindow.pc);
  EXPECT_EQ(Texels(window->left_cap), std::vector<i32>({10, 20, 26, 52}));  // 26.9 truncated
  EXPECT_EQ(Texels(window->middle), std::vector<i32>({26, 20, 86, 52}));
  // The right cap is cut by its own width: 110 - 24 = 86.
  EXPECT_EQ(Texels(window->right_cap), std::vector<i32>({86, 20, 110, 52}));
  EXPECT_EQ(window->fade_step, GuestFloat(50));
  EXPECT_EQ(window->texture, 5);
  EXPECT_EQ(window->middle->blend & 0xFF, 0x44u);

  // A whole width puts the left cap's outer edge at 100 - 16 = 84, where 16.9 would give 83.1. The
  // right cap keeps 24 and ends at 300 + 24 = 324.
  window->left_cap_width = 16.0f;
  SetMenuWindowExtentX(7, 100.0f, 300.0f);
  MenuAltWindow(7);
  EXPECT_EQ(Rectangle(window->left_cap), std::vector<F32>({84.0f, 40.0f, 100.0f, 72.0f}));
  EXPECT_EQ(Rectangle(window->right_cap), std::vector<F32>({300.0f, 40.0f, 324.0f, 72.0f}));
  ASSERT_EQ(BytesBetween(sub_chain_, MenuSubChain2Ptr), 736);
  // The packets run middle piece, left cap, right cap.
  EXPECT_EQ(SpriteAt(sub_chain_).x0, 100u);
  EXPECT_EQ(SpriteAt(sub_chain_.As<void>(240)).x0, 84u);
  EXPECT_EQ(SpriteAt(sub_chain_.As<void>(480)).x1, 324u);

  MenuAltWindow(8);  // no window: nothing
  EXPECT_EQ(BytesBetween(sub_chain_, MenuSubChain2Ptr), 736);
}

}  // namespace
}  // namespace lifted
