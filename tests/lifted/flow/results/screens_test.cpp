/*
 * Checks the results screens by what they draw and when. The fixture replaces the 2D drawers with
 * stubs that append to one list of shapes, and the tests pick shapes from it by sheet or by tag.
 * Single pages are drawn directly with a chosen scroll and frame counter. Whole screens run
 * through Play, which feeds the pads, cuts the list into frames at the sound tick and returns
 * them, so a test can ask what a given frame showed.
 */
#include <array>
#include <cmath>
#include <map>

#include "lifted/flow/memory/routines.h"
#include "lifted/flow/results/ledger.h"
#include "lifted/flow/results/routines.h"
#include "lifted/records/pad.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::Contains;
using testing::FloatNear;
using testing::IsEmpty;
using testing::SizeIs;

constexpr u64 kPanelSheet = 0x8007BD8621413040;
constexpr u64 kItemSheet = 0x8007BD86214130C0;
constexpr u64 kEmblemSheet = 0x8007BE0621313140;

// What reaches the 2D drawers: x0, y0, x1, y1 and r, g, b, a.
struct Shape {
  // In sixteenths of a pixel, with the drawing offset still included.
  std::array<i32, 4> box;
  std::array<i32, 4> colour;
  u32 tag;
  u64 sheet = 0;
  // Both corners' u and v divided by 255; empty for a flat shape.
  std::vector<float> texture = {};
};

class ScreensTest : public GameTest {
 protected:
  ScreensTest() {
    for (i32 player = 0; player < 2; ++player) LedgerRecordTable[player] = LedgerRecords[player];
    // The values are copied at the call, so a shape stays as it was drawn whatever happens to the
    // guest's words later.
    const auto flat = [this](Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> v, u32 tag) {
      shapes.push_back({{v->first->x, v->first->y, v->second->x, v->second->y},
                        {colour->r, colour->g, colour->b, colour->a},
                        tag});
    };
    Stub(DrawFlatRect, flat);
    Stub(DrawFlatRectVec, flat);
    Stub(DrawTexturedSpriteNearest, [=, this](Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> v,
                                              u64 sheet, Ptr<TexCoordPair> texture, u32 tag) {
      // The shared handler appends the shape first; only then can back() be given its sheet and
      // texture.
      flat(colour, v, tag);
      shapes.back().sheet = sheet, shapes.back().texture = HostFloats(texture);
      return 0;  // the buffer index, which the screens do not read
    });
  }

  // The x, y, u and v of the sprites from one sheet.
  std::vector<std::array<i32, 4>> Cells(u64 sheet) const {
    // Undoes the drawer's arithmetic: the offset goes, x is divided by 16, and y by 8 because rows
    // are halved on their way to the screen. An odd row therefore comes back as the even one below
    // it in number, 401 as 400.
    std::vector<std::array<i32, 4>> cells;
    for (const Shape& shape : shapes) {
      if (shape.sheet != sheet) continue;
      const auto texel = [&](i32 i) {
        return static_cast<i32>(std::lround(255 * shape.texture[i]));
      };
      cells.push_back(
          {(shape.box[0] - 0x6C00) / 16, (shape.box[1] - 0x7900) / 8, texel(0), texel(1)});
    }
    return cells;
  }

  std::vector<std::array<i32, 4>> Boxes(u32 tag) const {
    std::vector<std::array<i32, 4>> boxes;
    for (const Shape& shape : shapes) {
      if (shape.tag == tag) boxes.push_back(shape.box);
    }
    return boxes;
  }

  // Runs a screen with these buttons held in these frames, and returns the shapes of each frame.
  template <class R>
  std::vector<std::vector<Shape>> Play(Fn<R()> screen, i32 port, std::map<size_t, u16> buttons) {
    std::vector<std::vector<Shape>> frames;
    Stub(UpdatePads, [&] {
      // A screen that misses its exit fails here instead of running forever.
      if (frames.size() > 1000) throw std::runtime_error("the screen does not end");
      // A frame without an entry in the map gets 0, that is, no buttons.
      PadBuffers[port]->buttons = buttons[frames.size()];
    });
    Stub(SoundTick, [&] {
      // The list is moved out and left empty, so the next frame starts with no shapes.
      frames.push_back(std::exchange(shapes, {}));
      return 0;
    });
    // DrawUiSprite stays real so that sprites pass through its arithmetic to the recording stubs.
    // Stubs a test made before Play keep recording, and the tests read them afterwards.
    StubAllBut(screen, DrawUiSprite);
    if constexpr (std::is_void_v<R>) {
      screen();
    } else {
      result = screen();
    }
    return frames;
  }

  // Tests that call a drawer directly more than once must clear this between calls; Play empties
  // it at each tick.
  std::vector<Shape> shapes;
  i32 result = -1;  // what a screen that answers returned
};

auto Is(i32 a, i32 b, i32 c, i32 d) { return ElementsAre(a, b, c, d); }

TEST_F(ScreensTest, ASpriteHalvesItsRowsAndDividesItsTexelsBy255) {
  DrawUiSprite(3, 401, 256, 21, kPanelSheet, New<FlatColourWords>(), 0.0f, 76.0f);
  ASSERT_THAT(shapes, SizeIs(1));
  // Row and height are halved separately: 401 / 2 = 200 and 21 / 2 = 10 give a lower edge of 210,
  // where 422 / 2 would give 211. The texels keep the full 21 rows, 76 to 97.
  EXPECT_THAT(shapes[0].box, Is(0x6C30, 0x7900 + 16 * 200, 0x7C30, 0x7900 + 16 * 210));
  EXPECT_EQ(shapes[0].tag, 0x302B4000u);
  const auto near = [](float texel) { return FloatNear(texel / 255, 1e-6f); };
  EXPECT_THAT(shapes[0].texture, ElementsAre(0, near(76), near(256), near(97)));
}

TEST_F(ScreensTest, NumbersRunLeftwardsFromTheirLastDigit) {
  DrawNumberMedium(500, 10, kPanelSheet, 105, true);
  DrawNumberSmall(100, 20, kPanelSheet, 0, true);
  DrawNumberLarge(560, 30, kPanelSheet, -7, true);
  // Medium digits step 20 pixels left and their cells are 20 texels wide, so 105 is drawn as 5, 0,
  // 1 with u at 100, 0 and 20. A zero still gets one digit. Large digits step 24, and the minus
  // sign follows the last digit drawn.
  EXPECT_THAT(Cells(kPanelSheet),
              ElementsAre(Is(500, 10, 100, 88), Is(480, 10, 0, 88), Is(460, 10, 20, 88),
                          Is(100, 20, 56, 124), Is(560, 30, 168, 104), Is(536, 30, 32, 124)));
  EXPECT_THAT(shapes.front().colour, Is(128, 128, 128, 128));
  EXPECT_THAT(shapes.back().colour, Is(128, 0, 0, 128));

  shapes.clear();
  // The value has ten digits and all of them must be drawn.
  DrawNumberSmall(0, 0, kPanelSheet, 2'000'000'000, false);
  EXPECT_THAT(shapes, SizeIs(10));
}

TEST_F(ScreensTest, ACalloutHasALineAndALabelWhereEachIsInRange) {
  *Ptr<F32>(0x4D8504) = 36.0f;
  const auto call_out = [&](i32 x, i32 y, i32 z) {
    shapes.clear();
    Stub(ProjectToScreen, [=](Ptr<Vec4>, Ptr<IntVec4> screen) { screen->Set(x, y, z, 0); });
    DrawProjectedSprite(New<Vec4>(), New<FlatColourWords>(), NewString("K L[2"));
  };
  call_out(0x8000, 0x8000, 5);
  // The line runs 32 pixels right and 16 lines up from the projected point. The label starts at
  // its column, 320 + 32 = 352, and moves 12 pixels for each character; the space takes its step
  // but draws nothing, so five characters give four sprites.
  EXPECT_THAT(Boxes(0x2020C000), ElementsAre(Is(0x8000, 0x8000, 0x8200, 0x7F00)));
  EXPECT_THAT(Cells(0x8007EC0622411580), ElementsAre(Is(352, 184, 244, 44), Is(376, 184, 124, 52),
                                                     Is(388, 184, 172, 60), Is(400, 184, 24, 36)));

  // The line counts as one shape and the label as four, so 5 means both, 4 the label alone and 1
  // the line alone. The pairs sit on either side of the limits, such as x 0x920F and 0x9210 for
  // the label.
  const struct {
    i32 x, y, z;
    size_t shapes;
  } cases[] = {{0x920F, 0x884F, 0, 5},  {0x9210, 0x8000, 0, 1},       {0x9401, 0x8000, 0, 0},
               {0x4200, 0x7340, 0, 4},  {0x8000, 0x733F, 0, 0},       {0x6A00, 0x8900, 0, 1},
               {0x8000, 0x8000, -1, 0}, {0x8000, 0x8000, 0xFFFFF1, 0}};
  for (const auto& c : cases) {
    call_out(c.x, c.y, c.z);
    EXPECT_THAT(shapes, SizeIs(c.shapes)) << std::hex << c.x << ", " << c.y;
  }
}

TEST_F(ScreensTest, TheSummaryOpensAndFillsInByItsCounter) {
  const auto& amounts = Stub(DrawNumberMedium);
  const Ptr<LedgerRecord> ledger = LedgerRecords[0];
  ledger->fee = 900, ledger->repair_charge = -50;

  ledger->ResultsFrameCounter = 17;
  DrawTitlePage(-60);
  // The scroll of -60 pixels shifts the panels by 960 sixteenths. They open from their middles, so
  // top and bottom lie equally far from a centre line.
  EXPECT_THAT(Boxes(0x20234000),
              ElementsAre(Is(0x7080 - 960, 0x7D60 - 16 * 18, 0x8F80 - 960, 0x7D60 + 16 * 18),
                          Is(0x7080 - 960, 0x8120 - 16 * 26, 0x8F80 - 960, 0x8120 + 16 * 26),
                          Is(0x7D00 - 960, 0x8410 - 16 * 8, 0x8F80 - 960, 0x8410 + 16 * 8)));
  EXPECT_THAT(Boxes(0x2028C000), SizeIs(12));
  ASSERT_THAT(shapes, SizeIs(15 + 8));
  // The labels come after the 15 panel shapes and fade in one after another, each 64 behind the
  // one before until it meets zero.
  EXPECT_THAT((std::array{shapes[15].colour[3], shapes[16].colour[3], shapes[17].colour[3]}),
              ElementsAre(72, 8, 0));
  EXPECT_THAT(amounts, IsEmpty());

  ledger->ResultsFrameCounter = 71;
  DrawTitlePage(0);
  EXPECT_THAT(amounts, SizeIs(5));
  ledger->ResultsFrameCounter = 72;
  DrawTitlePage(0);
  // The last amount is the total, 900 - 50.
  EXPECT_THAT(amounts.back(), FieldsAre(536, 344, kPanelSheet, 850, 1));
}

TEST_F(ScreensTest, AdjustmentsFollowAListsRowsWithTheirLabels) {
  const auto& totals = Stub(DrawNumberMedium);
  const Ptr<LedgerList> rewards = LedgerRecords[0]->rewards;
  // A row holds an item number, and quantities and unit values are indexed by that item, not by
  // the row.
  rewards->row_count = 1, rewards->rows[0] = 2, rewards->quantities[2] = 3,
  rewards->unit_values[2] = 7;
  LedgerAdjustments[2]->label = 8, LedgerAdjustments[2]->amount = -5;
  LedgerAdjustments[6]->label = 9, LedgerAdjustments[6]->amount = 100;

  TitleMenu(-1200);
  // The sign picks the list: the 100 goes below the reward row with label 9, and the -5 goes to
  // the penalties with label 8. The v of a cell is 20 times the item or label number.
  EXPECT_THAT(Cells(kItemSheet),
              ElementsAre(Is(32, 148, 0, 40), Is(32, 176, 0, 180), Is(324, 148, 128, 160)));
  // The reward total is 3 x 7 + 100 = 121.
  EXPECT_THAT(totals, ElementsAre(FieldsAre(276, 352, kPanelSheet, 121, 0),
                                  FieldsAre(588, 352, kPanelSheet, -5, 0)));

  shapes.clear();
  DrawVersusRewardsPage(-1200);  // The last four adjustments are now player 1's.
  EXPECT_THAT(Cells(kItemSheet), ElementsAre(Is(40, 160, 0, 40), Is(336, 160, 0, 180)));
}

TEST_F(ScreensTest, AVersusPageIsDrawnOnlyNearItsPlace) {
  // The four pages stand at scrolls 0, -1200, -2400 and -3600, and one is drawn only while the
  // scroll is less than 1200 from its place. The cases lie on and just inside those limits.
  const struct {
    Fn<void(i32)> page;
    i32 scroll;
    size_t panels;
  } cases[] = {{DrawVersusSummaryPage, -1199, 6},   {DrawVersusSummaryPage, -1200, 0},
               {DrawVersusRewardsPage, 0, 0},       {DrawVersusRewardsPage, -2399, 2},
               {DrawVersusPenaltiesPage, -1201, 2}, {DrawVersusPenaltiesPage, -3600, 0},
               {DrawVersusWrapPage, -2400, 0},      {DrawVersusWrapPage, -2401, 6}};
  for (const auto& c : cases) {
    shapes.clear();
    c.page(c.scroll);
    EXPECT_THAT(Boxes(0x20234000), SizeIs(c.panels)) << c.scroll;
  }
  shapes.clear();
  LedgerRecords[0]->ResultsFrameCounter = 18;
  DrawVersusWrapPage(-3600);
  EXPECT_THAT(Boxes(0x20234000), Contains(Is(0x8280, 0x8480 - 144, 0x9200, 0x8480 + 144)));
}

TEST_F(ScreensTest, ThePlayerSkipsTheOpeningTurnsThePageAndLeaves) {
  const auto& scrolls = Stub(TitleMenu);
  const auto& fades = Stub(DrawFadeOverlay);
  const auto frames =
      Play(TitleScreen, 0,
           {{5, kButtonCircle}, {20, kButtonTriangle}, {30, kButtonTriangle}, {50, kButtonCross}});

  // The opening sprite grows by a line above and below its centre per frame, so frame 7 reaches
  // seven lines each way.
  EXPECT_THAT(frames[7][0].box, Is(0x6C00, 0x8000 - 16 * 7, 0x9400, 0x8000 + 16 * 7));
  EXPECT_EQ(frames[0][0].sheet, 0x2007BC0669342640u);
  EXPECT_THAT(frames[12], SizeIs(1));
  EXPECT_THAT(frames[13], SizeIs(1 + 6 + 2));

  // The pages are first drawn in frame 13. The press in frame 30 came while the strip moved.
  EXPECT_THAT(scrolls[20 - 13], FieldsAre(0));
  EXPECT_THAT(scrolls[21 - 13], FieldsAre(-60));
  EXPECT_THAT(scrolls.back(), FieldsAre(-1200));
  // Leaving takes 64 frames, counted from the one with the press.
  EXPECT_THAT(frames, SizeIs(50 + 64));
  EXPECT_THAT(fades.back(), FieldsAre(255, 255, 255, 256));
}

TEST_F(ScreensTest, TheEmblemsWaitForAButtonAndThenThePagesGoRound) {
  // Player 0's total stays at zero, so player 1 is the winner.
  PayoutTotals[1] = 1;
  const auto& scrolls = Stub(DrawVersusWrapPage);
  // The press in frame 100 is too early; the one in frame 150 ends the show at frame 240.
  const auto frames = Play(VersusResultsScreen, 1,
                           {{100, kButtonSquare},
                            {150, kButtonSquare},
                            {239, kButtonTriangle},
                            {241, kButtonTriangle},
                            {270, kButtonTriangle},
                            {300, kButtonTriangle},
                            {330, kButtonCircle}});
  // Filters a copy, so the recorded frame can be searched again.
  const auto emblems = [&](size_t frame) {
    std::vector<Shape> found = frames[frame];
    std::erase_if(found, [](const Shape& shape) { return shape.sheet != kEmblemSheet; });
    return found;
  };
  ASSERT_THAT(emblems(149), SizeIs(4));
  EXPECT_THAT(emblems(149)[1].colour, Is(39, 129, 205, 128));
  EXPECT_THAT(emblems(149)[3].box, Is(16 * (45 + 2024), 16 * 2038, 16 * (45 + 2280), 16 * 2062));
  ASSERT_THAT(emblems(220), SizeIs(3));
  EXPECT_THAT(emblems(220)[2].colour, Is(205, 101, 39, 40));
  EXPECT_THAT(emblems(240), SizeIs(2));
  EXPECT_THAT(emblems(330), IsEmpty());

  // Page drawing begins in frame 13, so call n belongs to frame n + 13. The press in frame 300
  // would reach -3600 in frame 320, but there the scroll returns to 0, which lets the pages go
  // round.
  for (const auto& [frame, scroll] :
       {std::pair{241, 0}, {269, -1200}, {299, -2400}, {319, -3540}, {320, 0}}) {
    EXPECT_THAT(scrolls[frame - 13], FieldsAre(scroll)) << frame;
  }
  EXPECT_THAT(frames, SizeIs(330 + 64));
  // Differs from the -1 set beforehand, so the screen did return an answer.
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace lifted
