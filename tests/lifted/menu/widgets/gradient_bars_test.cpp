/*
 * Checks a bar whose two ends have their own colour and alpha, from creation through opening and
 * closing to the packet it draws. Creation fills a pool record and enters the update routine in
 * the slot tables; each update then moves the quad's edges and alphas, and drawing turns that quad
 * into a triangle strip on the sub chain. The expected values follow from the planted parameters
 * and three planted factors, so a change to either changes the numbers in the tests.
 */
#include "support/game/menu_windows.h"

namespace lifted {
namespace {

class GradientBarTest : public WindowTest {
 protected:
  GradientBarTest() {
    EXPECT_EQ(InitMenuGradientBarPool(New<MenuGradientBar>(kGradientBars)), 0x880);
    // Three consecutive floats are written from this address on. The closing test shows their use:
    // 0.5 scales the sideways spread, 2 sets the collapse in height and 64 is the left alpha lost
    // in a frame.
    PlantFloats(&GradientBarSpreadFactor, {0.5, 2.0, 64.0});
  }

  // 0..100 by 20..40, opening by 50 / (4 + 1) a frame, in slot 60.
  Ptr<MenuGradientBarParams> Params() {
    const Ptr<MenuGradientBarParams> params = NewBytes(0x60).As<MenuGradientBarParams>();
    // The first four floats are the rectangle and the seventh, 4, the opening time. The last eight
    // are the left colour 10, 20, 30 with alpha 128 and the right colour 40, 50, 60 with alpha 96.
    PlantFloats(params, {0, 20, 100, 40, 0, 0, 4, 2, 10, 20, 30, 128, 40, 50, 60, 96});
    params->slot_request = 60;
    params->texture = 1;
    return params;
  }
  static std::vector<F32> Edges(Ptr<MenuQuadParams> quad) {
    return {quad->x0, quad->y0, quad->x1, quad->y1};
  }
  static std::vector<F32> Floats(std::initializer_list<double> values) {
    std::vector<F32> floats;
    for (const double value : values) floats.push_back(GuestFloat(value));
    return floats;
  }
};

TEST_F(GradientBarTest, ABarOpensFromItsCentreStandingTallAndSettlesOnItsRectangle) {
  EXPECT_EQ(CreateMenuGradientBar(Params()), 60);
  const Ptr<MenuGradientBar> bar = MenuGradientBarPool[0];
  EXPECT_EQ(context.Word(reg::v1), bar.address);
  EXPECT_EQ(MenuSlotTables->updates[60].Load().pc, UpdateMenuGradientBar.pc);
  // Both x edges begin at (0 + 100) / 2, so the bar has no width yet but already its full height.
  EXPECT_EQ(Edges(bar->quad), Floats({50, 20, 50, 40}));
  EXPECT_EQ(bar->quad->blend & 0xFF, 0x44u);
  // The overshoot is 20 over the distance opened: 10, 20, 30, 40.
  const std::vector<std::vector<F32>> frames = {
      Floats({40, 18, 60, 42}),
      Floats({30, 19, 70, 41}),
      {GuestFloat(20), F32(20.0f) - F32(20.0f) / F32(30.0f), GuestFloat(80),
       F32(40.0f) + F32(20.0f) / F32(30.0f)},
      Floats({10, 19.5, 90, 40.5}),
      Floats({0, 20, 100, 40})};
  // The left alpha gains 128 / 4 a frame and is full in the fourth, one frame before the edges
  // arrive. In the fifth the bar takes its exact rectangle, without the overshoot of 20 / 50.
  const double left_alphas[] = {32, 64, 96, 128, 128};
  for (u32 i = 0; i < frames.size(); ++i) {
    UpdateMenuGradientBar(60);
    EXPECT_EQ(Edges(bar->quad), frames[i]) << i;
    EXPECT_EQ(bar->quad->left_alpha, GuestFloat(left_alphas[i])) << i;
  }
  EXPECT_EQ(bar->quad->right_alpha, GuestFloat(96));
}

TEST_F(GradientBarTest, WhileTheMenuClosesABarCollapsesAndIsFreedOnceItsLeftColourIsOut) {
  CreateMenuGradientBar(Params());
  const Ptr<MenuGradientBar> bar = MenuGradientBarPool[0];
  for (i32 i = 0; i < 5; ++i) UpdateMenuGradientBar(60);
  MenuLeaveRequest = 1;
  RunFrame();  // the spread 4 * 0.5, the collapse 2 towards the line at 30
  // The left edge goes from 0 to -2 and the right from 100 to 102, while top and bottom each move
  // 2 inwards.
  EXPECT_EQ(Edges(bar->quad), Floats({-2, 22, 102, 38}));
  EXPECT_EQ(bar->closing_frames, 1u);
  EXPECT_EQ(bar->quad->left_alpha, GuestFloat(64));
  RunFrame();  // 2 + 9 * 0.5 and 4; the left alpha falls to 0
  // The sideways step accumulates: 2 in the first frame, 2 + 4.5 in the second, so the left edge
  // is at -2 - 6.5.
  EXPECT_EQ(Edges(bar->quad), Floats({-8.5, 26, 108.5, 34}));
  EXPECT_EQ(bar->quad->right_alpha, GuestFloat(96));
  // Only the left alpha decides the release; the right one still stands at 96 when the record is
  // given up.
  EXPECT_EQ(bar->released, 1);
  EXPECT_EQ(bar->in_use, 0);
  EXPECT_FALSE(MenuSlotTables->draws[60].Load());

  // A bar that does not close stays as it is.
  CreateMenuGradientBar(Params());
  // The leave request still stands here, so the cleared flag alone keeps the edges in place; the
  // frame is counted all the same.
  bar->closes = 0;
  UpdateMenuGradientBar(60);
  EXPECT_EQ(Edges(bar->quad), Floats({50, 20, 50, 40}));
  EXPECT_EQ(bar->frames, 1u);
}

TEST_F(GradientBarTest, EachBlendModeSetsItsSelectorsAndAnotherLeavesTheImage) {
  const std::pair<i8, u32> cases[] = {{-3, 0x44}, {0, 0x44}, {1, 0x48}, {2, 0x42}, {3, 0xEE}};
  for (const auto& [mode, low_byte] : cases) {
    // Planting a recognisable image first shows which bits creation writes: modes up to 2 replace
    // the low byte and clear the upper word, mode 3 touches neither.
    MenuGradientBarPool[0]->quad->blend = 0xAB000000EE;
    const Ptr<MenuGradientBarParams> params = Params();
    params->blend_mode = mode;
    CreateMenuGradientBar(params);
    EXPECT_EQ(MenuGradientBarPool[0]->quad->blend & 0xFF, low_byte) << int{mode};
    EXPECT_EQ(MenuGradientBarPool[0]->quad->blend >> 32, mode <= 2 ? 0u : 0xABu) << int{mode};
    // Frees slot 60 and its record, so the next round gets place 0 again.
    DestroyMenuGradientBar(60);
  }
}

TEST_F(GradientBarTest, TheQuadIsAStripOfFourVerticesInItsTwoColours) {
  CreateMenuGradientBar(Params());
  const Ptr<MenuGradientBar> bar = MenuGradientBarPool[0];
  SetMenuWindowExtentX(60, 0.0f, 0.0f);  // not a window: nothing
  bar->quad->x0 = 0.0f, bar->quad->y0 = 0.0f, bar->quad->x1 = 640.0f, bar->quad->y1 = 448.0f;
  bar->quad->z1 = 2.0f;
  bar->quad->right_alpha = 128.0f;
  DrawMenuGradientBar(60);
  // The DMA tag counts 0x14 quadwords after itself, 16 + 20 * 16 = 336 bytes; the other 16 close
  // the chain.
  ASSERT_EQ(BytesBetween(sub_chain_, MenuSubChain2Ptr), 336 + 16);
  EXPECT_EQ(*sub_chain_.As<u32>(), 0x10000014u);
  EXPECT_EQ(sub_chain_.As<u32>(16)[3], 0x51000013u);
  EXPECT_EQ(sub_chain_.As<u64>(128)[0], 0xC0AE400000008001u);
  // Read from the lowest digit, 3, 1, 4 stands for UV, RGBAQ and XYZF2, repeated for four
  // vertices.
  EXPECT_EQ(sub_chain_.As<u64>(128)[1], 0x413413413413u);
  const std::vector<DecodedWrite> writes = DecodeGif(sub_chain_.As<void>(32), 19);
  EXPECT_THAT(ValuesOf(gs::Reg::kUv, writes), ElementsAre(gs::Uv{.u = 0x58, .v = 0x758}.Encode(),
                                                          gs::Uv{.u = 0x370, .v = 0x7F0}.Encode(),
                                                          gs::Uv{.u = 0x370, .v = 0x7F0}.Encode(),
                                                          gs::Uv{.u = 0x370, .v = 0x7F0}.Encode()));
  // Positions have 16 units to a pixel across and 8 to a line down: 0x6C00 + 640 * 16 is 0x9400,
  // and 0x7900 + 448 * 8 is 0x8700.
  EXPECT_THAT(ValuesOf(gs::Reg::kXyzf2, writes),
              ElementsAre(gs::Xyzf{.x = 0x6C00, .y = 0x7900, .z = 1}.Encode(),
                          gs::Xyzf{.x = 0x6C00, .y = 0x8700, .z = 2}.Encode(),
                          gs::Xyzf{.x = 0x9400, .y = 0x7900, .z = 2}.Encode(),
                          gs::Xyzf{.x = 0x9400, .y = 0x8700, .z = 2}.Encode()));
  std::vector<u32> colours;
  for (const u64 rgbaq : ValuesOf(gs::Reg::kRgbaq, writes)) colours.push_back(u32(rgbaq));
  // The left alpha is still 0 because no update has run; the right one was set to 128 by hand.
  const u32 left = 10 | 20 << 8 | 30 << 16, right = 40 | 50 << 8 | 60 << 16 | 0x80u << 24;
  EXPECT_THAT(colours, ElementsAre(left, left, right, right));
  EXPECT_EQ(
      ValuesOf(gs::Reg::kPrim, writes),
      std::vector<u64>({gs::Prim{
          .type = gs::PrimType::kTriangleStrip, .iip = true, .tme = true, .abe = true, .fst = true}
                            .Encode()}));

  bar->hidden = 1;
  const Ptr<void> before = MenuSubChain2Ptr;
  DrawMenuGradientBar(60);
  EXPECT_EQ(MenuSubChain2Ptr.Load(), before);
}

}  // namespace
}  // namespace lifted
