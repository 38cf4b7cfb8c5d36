// The shape panel's ellipse in its preview mask.
#include <set>

#include "lifted/menu/image_editor/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

using Cell = std::pair<i32, i32>;

// Checks the cells that the ellipse routine sets for a given box, outlined or filled. SetMaskBit
// is stubbed to log coordinates, so no real mask is written. Draw puts one corner in the tool and
// the other in the view's cursor words, runs the routine and returns the cells as a set, while the
// log keeps their order and repeats.
class MaskEllipse : public GameTest {
 protected:
  MaskEllipse() {
    shape->view = view;
    shape->mask = mask;
    view->column_word = New<i32>();
    view->row_word = New<i32>();
    Stub(SetMaskBit, [this](Ptr<Menu2DMask> target, i32 x, i32 y) {
      EXPECT_EQ(target, mask->data.As<Menu2DMask>());
      calls.emplace_back(x, y);
      return 0;
    });
  }

  std::set<Cell> Draw(Cell anchor, Cell cursor, bool filled = false) {
    // Cleared first, so that the log holds the latest drawing only.
    calls.clear();
    shape->anchor_column = anchor.first;
    shape->anchor_row = anchor.second;
    *view->column_word = cursor.first;
    *view->row_word = cursor.second;
    shape->filled = filled ? 1 : 0;
    DrawMaskEllipse(shape);
    return {calls.begin(), calls.end()};
  }

  Ptr<Menu2DShapeTool> shape = New<Menu2DShapeTool>();
  Ptr<Menu2DImageEditorPanel> view = New<Menu2DImageEditorPanel>();
  Ptr<Menu2DElement> mask = New<Menu2DElement>();
  std::vector<Cell> calls;
};

TEST_F(MaskEllipse, AnOutlineTouchesTheBoxOnEachSide) {
  std::set<Cell> expected;
  for (const i32 y : {12, 13, 14}) expected.insert({{10, y}, {20, y}});
  for (const i32 x : {11, 12, 18, 19}) expected.insert({{x, 11}, {x, 15}});
  for (i32 x = 13; x <= 17; ++x) expected.insert({{x, 10}, {x, 16}});
  EXPECT_EQ(Draw({10, 10}, {20, 16}), expected);
  EXPECT_EQ(expected.size(), 24u);
  // Filled rows of 5, 9, 11, 11, 11, 9 and 5 cells add up to 61.
  EXPECT_EQ(Draw({10, 10}, {20, 16}, true).size(), 61u);
  // The corners may come either way round, with the same calls.
  const std::vector<Cell> forward = (Draw({10, 10}, {20, 16}), calls);
  Draw({20, 16}, {10, 10});
  // Compares the logs, not the sets, so order and repeated cells must match too.
  EXPECT_EQ(calls, forward);
}

TEST_F(MaskEllipse, AnEvenBoxHasACentreOfTwoCellsEachWay) {
  Draw({10, 10}, {21, 17});
  // Columns 10 to 21 have no single middle, so the tips start from both 15 and 16.
  EXPECT_THAT(std::vector<Cell>(calls.begin(), calls.begin() + 4),
              ElementsAre(Cell{15, 10}, Cell{15, 17}, Cell{16, 10}, Cell{16, 17}));
  EXPECT_EQ(Draw({0, 0}, {2, 2}), (std::set<Cell>{{1, 0}, {0, 1}, {2, 1}, {1, 2}}));
  EXPECT_EQ(Draw({0, 0}, {2, 2}, true), (std::set<Cell>{{1, 0}, {0, 1}, {2, 1}, {1, 2}, {1, 1}}));
}

TEST_F(MaskEllipse, ThinBoxesAreBarsTwoCellsThickAndOneLonger) {
  EXPECT_EQ(Draw({5, 5}, {5, 5}), (std::set<Cell>{{5, 5}, {6, 5}, {5, 6}, {6, 6}}));
  // A flat box gains a row below and a column on the left; the tall one further down gains a
  // column on the right and a row at the bottom.
  EXPECT_EQ(Draw({10, 10}, {11, 10}),
            (std::set<Cell>{{9, 10}, {10, 10}, {11, 10}, {9, 11}, {10, 11}, {11, 11}}));
  std::set<Cell> tall;
  for (i32 y = 10; y <= 15; ++y) tall.insert({{10, y}, {11, y}});
  EXPECT_EQ(Draw({10, 10}, {10, 14}), tall);
}

TEST_F(MaskEllipse, ATallNarrowBoxLeavesTheGapsNextToItsTips) {
  const std::set<Cell> cells = Draw({0, 0}, {4, 40});
  // Rows 1 and 39 stay empty: the tips are single cells, and the sides only begin at row 2 and end
  // at row 38.
  std::set<Cell> expected{{2, 0}, {2, 40}};
  for (i32 y = 2; y <= 7; ++y) expected.insert({{1, y}, {3, y}});
  for (i32 y = 33; y <= 38; ++y) expected.insert({{1, y}, {3, y}});
  for (i32 y = 8; y <= 32; ++y) expected.insert({{0, y}, {4, y}});
  EXPECT_EQ(cells, expected);
}

}  // namespace
}  // namespace lifted
