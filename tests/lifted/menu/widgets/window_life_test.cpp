#include "support/game/menu_windows.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

std::vector<F32> Floats(std::initializer_list<double> values) {
  std::vector<F32> floats;
  for (const double value : values) floats.push_back(GuestFloat(value));
  return floats;
}

u32 ColourWord(u64 rgbaq) { return static_cast<u32>(rgbaq); }
u64 Corner(i32 x, i32 y) {
  return gs::Xyzf{
      .x = static_cast<u32>(0x6C00 + 16 * x), .y = static_cast<u32>(0x7900 + 8 * y), .z = 1}
      .Encode();
}

// What one drawn window left in the chains since `chain` and `sub_chain`, decoded.
struct Drawn {
  std::vector<DecodedWrite> chain;
  std::vector<std::vector<DecodedWrite>> sprites;
};

Drawn DecodeWindow(Ptr<void> chain, Ptr<void> sub_chain) {
  Drawn drawn{DecodeGif(chain.As<void>(32), 2), {}};
  for (i32 piece = 0; piece < 3; ++piece) {
    drawn.sprites.push_back(DecodeGif(sub_chain.As<void>(240 * piece + 32), 13));
  }
  return drawn;
}

class WindowLifeTest : public WindowTest {};

TEST_F(WindowLifeTest, AWindowOpensClosesOnRequestIsDrawnOnceMoreUnlitAndIsFreedInThatFrame) {
  const i32 id = CreateMenuWindow(Params());
  ASSERT_EQ(id, 10);
  const Ptr<MenuWindowRecord> window = Window(id);
  EXPECT_EQ(MenuSlotTables->updates[10].Load().pc, UpdateMenuWindow.pc);
  EXPECT_EQ(MenuSlotTables->draws[10].Load().pc, Menu3SliceWindow.pc);
  EXPECT_EQ(MenuSlotTables->finals[10].Load().pc, FinishMenuWindow.pc);
  EXPECT_EQ(Rectangle(window->middle), Floats({200, 50, 200, 90}));

  // The sides move out by 84 / 3 a frame and reach 116..284 on the third; the top and bottom stand
  // out by 28 / (the sum of the steps) meanwhile. The alpha reaches 128 on the second.
  struct Frame {
    std::vector<F32> rectangle;
    double alpha;
  };
  const Frame opening[] = {
      {Floats({172, 49, 228, 91}), 64},
      {Floats({144, 49.5, 256, 90.5}), 128},
      {Floats({116, 50, 284, 90}), 128},
  };
  for (const Frame& frame : opening) {
    const Ptr<void> sub_chain = MenuSubChain2Ptr;
    RunFrame();
    EXPECT_EQ(Rectangle(window->middle), frame.rectangle);
    for (const Ptr<MenuSpriteRecord> piece : Pieces(window)) {
      EXPECT_EQ(piece->alpha, GuestFloat(frame.alpha));
    }
    EXPECT_EQ(BytesBetween(sub_chain, MenuSubChain2Ptr), 736);
  }

  RequestWindowsClose(10, 10, 7);
  RunFrame();  // closing: the line at 70, spreading by 4 * 0.5 and collapsing by 2
  EXPECT_EQ(Rectangle(window->middle), Floats({114, 52, 286, 88}));
  EXPECT_EQ(window->middle->alpha, GuestFloat(64));
  EXPECT_EQ(window->in_use, 1);

  const Ptr<void> chain = MenuChain2Ptr;
  const Ptr<void> sub_chain = MenuSubChain2Ptr;
  RunFrame();  // spreading by 2 + 9 * 0.5 and collapsing by 4; the alpha reaches 0
  EXPECT_EQ(Rectangle(window->middle), Floats({107.5, 56, 292.5, 84}));
  EXPECT_EQ(window->finished, 1);
  EXPECT_EQ(window->in_use, 0);
  EXPECT_FALSE(MenuSlotTables->updates[10].Load());
  EXPECT_FALSE(MenuSlotTables->draws[10].Load());
  EXPECT_FALSE(MenuSlotTables->finals[10].Load());

  // It was still drawn in that frame, unlit.
  ASSERT_EQ(BytesBetween(sub_chain, MenuSubChain2Ptr), 736);
  EXPECT_EQ(*chain.As<u32>(), 0x50000003u);  // a call of the sub-chain
  EXPECT_EQ(chain.As<u32>()[1], sub_chain.address);
  EXPECT_EQ(*sub_chain.As<u32>(720), 0x60000000u);  // and the return that ends it
  const Drawn drawn = DecodeWindow(chain, sub_chain);
  EXPECT_THAT(drawn.chain, ElementsAre(Writes(gs::Reg::kTest_1, 0x30000)));
  const std::pair<i32, i32> edges[] = {{107, 292}, {91, 107}, {292, 308}};
  for (i32 piece = 0; piece < 3; ++piece) {
    const std::vector<DecodedWrite>& writes = drawn.sprites[piece];
    const std::vector<u64> colours = ValuesOf(gs::Reg::kRgbaq, writes);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(ColourWord(colours[0]), 40u | 110u << 8 | 255u << 16) << piece;  // alpha 0
    EXPECT_THAT(ValuesOf(gs::Reg::kXyzf2, writes),
                ElementsAre(Corner(edges[piece].first, 56), Corner(edges[piece].second, 84)))
        << piece;
  }

  const Ptr<void> after = MenuSubChain2Ptr;
  RunFrame();
  EXPECT_EQ(MenuSubChain2Ptr.Load(), after);
}

TEST_F(WindowLifeTest, ANewWindowTakesTheLowestFreeRecordAndItsSlotsRoutines) {
  for (i32 i = 0; i < 5; ++i) ASSERT_EQ(CreateMenuWindow(Params(-20)), 20 + i);
  DestroyWindows(22, 22);
  EXPECT_EQ(MenuWindowPool[2]->in_use, 0);
  EXPECT_FALSE(Window(22));  // the freed record keeps its id, and is found no more
  EXPECT_EQ(MenuWindowPool[2]->id, 22);
  EXPECT_EQ(CreateMenuWindow(Params(40)), 40);
  EXPECT_EQ(Window(40), MenuWindowPool[2].Load());
}

// The game stored the slot's routines at index -1 in front of the tables, and with every record
// in use took the word after the pool's table for one.
TEST_F(WindowLifeTest, WithNoFreeSlotOrNoFreeRecordNoWindowIsMade) {
  ASSERT_EQ(CreateMenuWindow(Params(5)), 5);
  const Ptr<u32> before_tables = Ptr<u32>(0x493EA0 - 4);
  *before_tables = 0x1234;
  EXPECT_EQ(CreateMenuWindow(Params(5)), -1);  // slot 5 is taken
  EXPECT_EQ(*before_tables, 0x1234u);
  EXPECT_EQ(MenuWindowPool[1]->in_use, 0);

  for (i32 k = 0; k < kMenuWindows; ++k) MenuWindowPool[k]->in_use = 1;
  const Ptr<u32> after_pool = Ptr<u32>(0x1CD1980);
  *after_pool = 0x5678;
  EXPECT_EQ(CreateMenuWindow(Params(-100)), -1);
  EXPECT_FALSE(MenuSlotTables->draws[100].Load());
  EXPECT_EQ(*after_pool, 0x5678u);
  EXPECT_EQ(DuplicateMenuWindow(5, 101), -1);
  EXPECT_FALSE(MenuSlotTables->draws[101].Load());
}

TEST_F(WindowLifeTest, TheParametersSetTargetsStepsColoursAndBlending) {
  const Ptr<MenuWindowParams> params = Params();
  params->opening_frames = 10.0f;
  const Ptr<MenuWindowRecord> window = Window(CreateMenuWindow(params));
  EXPECT_EQ(std::vector<F32>({window->target_left, window->target_top, window->target_right,
                              window->target_bottom}),
            Floats({116, 50, 284, 90}));
  EXPECT_EQ(window->opening_step, GuestFloat(84.0f / 11.0f));
  EXPECT_EQ(window->excess_numerator, window->opening_step.Load());
  EXPECT_EQ(window->fade_step.Load().bits, 0x414CCCCCu);  // 128 / 10, rounded toward zero
  EXPECT_EQ(std::vector<F32>({window->highlight_steps[0], window->highlight_steps[1],
                              window->highlight_steps[2]}),
            Floats({50, 0, -60}));
  EXPECT_EQ(window->middle->blend & 0xFF, 0x44u);
  EXPECT_EQ(window->middle->blended, 1);
  EXPECT_EQ(window->style, 0);
  EXPECT_EQ(window->item, 3);
  EXPECT_EQ(window->close_mode, 1);
  EXPECT_EQ(window->visible, 1);
  // The caps are the middle piece's copies, their own texels apart.
  EXPECT_EQ(window->left_cap->red, GuestFloat(40));
  EXPECT_EQ(window->right_cap->blended, 1);
}

TEST_F(WindowLifeTest, EachStyleTakesItsBandOfTheTextureSplitAtTheCaps) {
  struct Case {
    i8 style;
    double left_cap, right_cap;
    std::vector<i32> left, middle, right;
  };
  const Case cases[] = {
      {0, 16, 16, {0, 72, 16, 88}, {16, 72, 80, 88}, {80, 72, 96, 88}},
      {0, 7.9, 8.5, {0, 72, 7, 88}, {7, 72, 87, 88}, {87, 72, 96, 88}},  // truncated
      {1, 16, 16, {0, 88, 16, 112}, {16, 88, 80, 112}, {80, 88, 96, 112}},
      // The right cap's texels are as wide as the left cap's; the rows move by the offsets.
      {2, 16, 24, {0, 114, 16, 141}, {16, 114, 80, 141}, {80, 114, 96, 141}},
      {3, 16, 16, {128, 168, 144, 224}, {144, 168, 208, 224}, {208, 168, 224, 224}},
      {4, 10, 20, {128, 128, 138, 168}, {138, 128, 160, 168}, {160, 128, 180, 168}},
  };
  for (const Case& c : cases) {
    const Ptr<MenuWindowParams> params = Params(-10, c.style);
    params->left_cap_width = GuestFloat(c.left_cap);
    params->right_cap_width = GuestFloat(c.right_cap);
    params->top_row_offset = 2.5f;
    params->bottom_row_offset = -3.0f;
    const Ptr<MenuWindowRecord> window = Window(CreateMenuWindow(params));
    const auto texels = [](Ptr<MenuSpriteRecord> piece) {
      return std::vector<i32>({piece->u0, piece->v0, piece->u1, piece->v1});
    };
    EXPECT_EQ(texels(window->left_cap), c.left) << int{c.style};
    EXPECT_EQ(texels(window->middle), c.middle) << int{c.style};
    EXPECT_EQ(texels(window->right_cap), c.right) << int{c.style};
    DestroyWindows(0, kMenuSlots - 1);
  }
}

TEST_F(WindowLifeTest, AnotherStyleKeepsTheRecordsLastCapsAndTexels) {
  const Ptr<MenuWindowParams> first = Params(-10, 3);
  first->left_cap_width = 12.0f;
  const i32 id = CreateMenuWindow(first);
  DestroyWindows(id, id);
  for (const i8 style : {i8{5}, i8{-56}}) {
    const Ptr<MenuWindowParams> params = Params(-10, style);
    params->left_cap_width = 30.0f;
    const Ptr<MenuWindowRecord> window = Window(CreateMenuWindow(params));
    EXPECT_EQ(window->left_cap_width, GuestFloat(12));
    EXPECT_EQ(window->target_left, GuestFloat(112));
    EXPECT_EQ(window->style, static_cast<u8>(style));
    EXPECT_EQ(window->middle->u0, 140);  // the last window's middle texels, and the caps copy them
    EXPECT_EQ(window->left_cap->u0, 140);
    DestroyWindows(window->id, window->id);
  }
}

}  // namespace
}  // namespace lifted
