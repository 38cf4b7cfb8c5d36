// The palette grid: its parts, its cursor box, its fade-in, its choice, its slide and its closing.
#include <string>
#include <vector>

#include "elements_fixture.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Button numbers in the form HoldMenu2DButtons takes them.
constexpr i32 kUp = 0, kDown = 1, kLeft = 2, kRight = 3, kCross = 5, kCircle = 7;

// Builds a grid with its owner bar, titled box and index variable owned by the fixture. The tests
// play the other side by hand: they set the box's state and the owner's frame state, which the
// grid waits on, and read the index through colour.
class PaletteGrid : public ElementListsTest {
 public:
  PaletteGrid() {
    // The titled box round (40, 30)-(184, 214) with the grid's corner at (40, 20).
    PlantFloats(PaletteGridLayout, {40, 30, 184, 214, 40, 20, 0, 0});
    // Gives sprite row 9 bytes of its own, so a copy from another row would be noticed.
    for (u32 n = 0; n < 32; ++n) {
      (PanelSpriteTable + 9).As<u8>()[n] = static_cast<u8>(0xA0 + n);
    }
    Menu2DPointerPtr = New<Menu2DPointerState>();
    // State 1 is the open frame; in another state the grid takes no input.
    owner->frame_state = 1;
    Stub(CreateTitledBox,
         [this](Ptr<Menu2DBoxRect>, Ptr<Menu2DBoxRect>, Ptr<char>) { return titled; });
    StubPending();
  }

  Ptr<Menu2DPaletteGrid> Made(i32 index) {
    *colour = index;
    return CreatePaletteGrid(owner, colour, option);
  }

  // A grid in its choice, at (40, 20), as it stands after the fade-in.
  Ptr<Menu2DPaletteGrid> Choosing(i32 index, u8 skip_zero = 0, u8 confirm = 1) {
    const Ptr<Menu2DPaletteGrid> grid = Made(index);
    // Skips the fade-in by setting the state and routine it ends with, so the alphas are not those
    // of a full fade.
    grid->grid_state = kPaletteGridIdle;
    grid->update = Menu2DElementRoutine(UpdatePaletteGrid.pc);
    UpdatePaletteGrid(grid);
    ActivatePaletteGrid(grid, 16, 0, skip_zero, confirm);
    owner->frame_state = 1;
    return grid;
  }

  // The four parts that fade with the grid. The titled box is left out, as it goes by its own
  // state.
  std::vector<i32> Alphas(Ptr<Menu2DPaletteGrid> grid) {
    return {grid->backing->alpha, grid->sprite->alpha, grid->lines->alpha, grid->cursor->alpha};
  }

  // Members are initialised before the constructor's body, so the prompt and sound stubs are
  // recording before a grid is made.
  const Ptr<Menu2DRowBar> owner = New<Menu2DRowBar>();
  const Ptr<Menu2DTitledBox> titled = New<Menu2DTitledBox>();
  const Ptr<i32> colour = New<i32>();
  const Ptr<i32> option = New<i32>();
  const Calls<Ptr<Menu2DRowBar>, i32, i32, i32, i32, i32>& prompts = Stub(SetRowBarEntries);
  const Calls<i32, i32>& sounds = Stub(PlaySoundEffect);
};

TEST_F(PaletteGrid, TheGridIsMadeRoundTheLayoutBlockWithItsPartsInvisible) {
  const auto& boxes = Stub(
      CreateTitledBox, [this](Ptr<Menu2DBoxRect> rect, Ptr<Menu2DBoxRect> bar, Ptr<char> title) {
        EXPECT_THAT(HostFloats(rect), ElementsAre(40, 30, 184, 214));
        EXPECT_EQ(HostFloat(bar->x0), 40.0f);
        EXPECT_EQ(title, PaletteGridTitle);
        return titled;
      });
  // 37 is 2 * 16 + 5, hence row 2 and column 5 below.
  const Ptr<Menu2DPaletteGrid> grid = Made(37);
  ASSERT_EQ(grid, Menu2DListBase[0].As<Menu2DPaletteGrid>());
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(grid->frame, titled);
  EXPECT_EQ(grid->update.Load().pc, FadeInPaletteGrid.pc);
  EXPECT_EQ(grid->owner_frame, owner);
  EXPECT_EQ(grid->index, colour);
  EXPECT_EQ(grid->prompt_option, option);
  // -1 means that no index is saved yet.
  EXPECT_EQ(grid->saved_index, -1);
  EXPECT_EQ(grid->x, 40);
  EXPECT_EQ(grid->y, 20);
  // With the target equal to the position, a new grid has no slide to make.
  EXPECT_EQ(grid->target_xy, grid->position_xy);
  EXPECT_EQ(HostFloat(grid->cursor_column), 5.0f);
  EXPECT_EQ(HostFloat(grid->cursor_row), 2.0f);
  EXPECT_EQ(grid->prompt_mode, 16);
  EXPECT_EQ(grid->prompt_flag, -1);
  EXPECT_EQ(grid->confirm, 1);
  EXPECT_EQ(grid->grid_state, 0);

  // The 128-pixel square 8 pixels inside the box, in 1/16 pixel.
  const Ptr<Menu2DRectElement> backing = grid->backing;
  EXPECT_EQ(backing, (Menu2DListBase[5] + 0).As<Menu2DRectElement>());
  EXPECT_EQ(backing->kind, kMenu2DRectKind);
  // Read as little-endian words these are 0x300 = 48 * 16, 0x260 = 38 * 16, 0xB00 = 176 * 16 and
  // 0xA60 = 166 * 16.
  EXPECT_THAT(HostBytes(backing->corners, 16),
              ElementsAre(0x00, 0x03, 0, 0, 0x60, 0x02, 0, 0, 0x00, 0x0B, 0, 0, 0x60, 0x0A, 0, 0));
  EXPECT_EQ(backing->alpha, 0);
  EXPECT_EQ((backing.As<u8>() + 0x30).As<u32>()[0], 0xF5240u);
  // The sprite takes row 9 and stands at the square's corner.
  const Ptr<Menu2DSpriteElement> sprite = grid->sprite;
  EXPECT_EQ(sprite->kind, kMenu2DSpriteKind);
  EXPECT_EQ(HostBytes(sprite->data, 28), HostBytes(PanelSpriteTable + 9, 28));
  EXPECT_EQ(sprite->x, 40 * 16 + 128);
  EXPECT_EQ(sprite->y, 30 * 16 + 128);
  EXPECT_EQ(sprite->alpha, 0);
  // The lines lie 8 pixels inside the box, one every cell of 8.
  const Ptr<Menu2DGridElement> lines = grid->lines;
  EXPECT_EQ(lines->kind, kMenu2DGridKind);
  EXPECT_THAT(HostFloats(lines->corners), ElementsAre(48, 38, 176, 206));
  EXPECT_EQ(lines->spacing, 1);
  EXPECT_EQ(lines->cell_width, 8);
  EXPECT_EQ(lines->cell_height, 8);
  EXPECT_EQ(lines->scale, 1);
  EXPECT_EQ(lines->alpha, 0);
  const Ptr<Menu2DOutlineElement> cursor = grid->cursor;
  EXPECT_EQ(cursor->kind, kMenu2DOutlineKind);
  EXPECT_EQ(cursor->shade, 255);
  // The cursor counts from the grid's own corner (40, 20) plus (8, 24): 48 + 5 * 8 = 88 and 44 + 2
  // * 8 = 60. The box is 6 wide in a cell of 8.
  EXPECT_THAT(std::vector<i32>({cursor->x0, cursor->y0, cursor->x1, cursor->y1}),
              ElementsAre(88, 60, 94, 66));

  // A full list gives 0 and makes nothing.
  for (i32 n = 0; n < 608; ++n) (Menu2DListBase[0] + n)->in_use = 1;
  // Drops the calls of the first creation, so an empty list of names speaks for the failed one
  // alone.
  ForgetStubCalls();
  EXPECT_EQ(Made(0), Ptr<Menu2DPaletteGrid>());
  EXPECT_THAT(StubCallNames(), IsEmpty());
  EXPECT_EQ((Menu2DListBase[5] + 4)->in_use, 0);
}

TEST_F(PaletteGrid, TheCursorBoxLiesInsideTheCellOfTheIndex) {
  const Ptr<Menu2DPaletteGrid> grid = Made(0);
  // The low four bits are the column and the rest the row: 255 is cell (15, 15), at 48 + 120 and
  // 44 + 120. An index of -1 comes out as row 0 and column -1, one cell to the left of the grid.
  const struct {
    i32 index;
    i32 x0, y0;
  } kCases[] = {{0, 48, 44}, {255, 168, 164}, {37, 88, 60}, {16, 48, 52}, {-1, 40, 44}};
  for (const auto& c : kCases) {
    *colour = c.index;
    PlacePaletteGridCursor(grid);
    const Ptr<Menu2DOutlineElement> box = grid->cursor;
    EXPECT_THAT(std::vector<i32>({box->x0, box->y0, box->x1, box->y1}),
                ElementsAre(c.x0, c.y0, c.x0 + 6, c.y0 + 6))
        << c.index;
  }
}

TEST_F(PaletteGrid, TheFadeInRisesPastFullUntilTheFrameIsOpen) {
  const Ptr<Menu2DPaletteGrid> grid = Made(0);
  for (i32 call = 0; call < 9; ++call) FadeInPaletteGrid(grid);
  // Nine calls of 16 give 144. The alphas are not held at 128 while the box is still opening; the
  // call that finds it open sets them to 128 and hands over to UpdatePaletteGrid.
  EXPECT_THAT(Alphas(grid), testing::Each(144));
  EXPECT_EQ(grid->update.Load().pc, FadeInPaletteGrid.pc);
  titled->box_state = 1;
  FadeInPaletteGrid(grid);
  EXPECT_THAT(Alphas(grid), testing::Each(128));
  EXPECT_EQ(grid->grid_state, kPaletteGridIdle);
  EXPECT_EQ(grid->update.Load().pc, UpdatePaletteGrid.pc);
}

TEST_F(PaletteGrid, AnActivationWithConfirmShowsTheChoicesPrompts) {
  const Ptr<Menu2DPaletteGrid> grid = Made(0);
  // A leftover value, to show that activation clears it. If it stayed, a cancel could bring back
  // an index from an earlier choice.
  grid->saved_index = 9;
  ActivatePaletteGrid(grid, 8, 1, 1, 0);
  EXPECT_EQ(grid->grid_state, kPaletteGridChoosing);
  EXPECT_EQ(grid->prompt_mode, 8);
  EXPECT_EQ(grid->prompt_flag, 1);
  EXPECT_EQ(grid->skip_zero, 1);
  EXPECT_EQ(grid->saved_index, -1);
  EXPECT_EQ(grid->confirm, 0);
  // Without confirm the choice starts but leaves the owner's prompts as they are.
  EXPECT_THAT(prompts, IsEmpty());
  ActivatePaletteGrid(grid, 16, 0, 0, 1);
  EXPECT_THAT(prompts, ElementsAre(FieldsAre(owner, -1, 0, 3, -1, -1)));
}

TEST_F(PaletteGrid, ASlideStepsATwelfthOfTheWayAndStopsOnItsTarget) {
  // The step is the distance divided by 12, cut towards zero: -30 gives -2 and needs 15 frames, 96
  // gives 8 and needs 12. For 25 the step is 2, so 12 frames cover 24 and the 13th is cut short at
  // the target.
  const struct {
    i32 dx, dy;
    i16 step_x, step_y;
    i32 frames;
  } kCases[] = {{0, -30, 0, -2, 15}, {0, 96, 0, 8, 12}, {0, -96, 0, -8, 12}, {25, 0, 2, 0, 13}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.dy);
    const Ptr<Menu2DPaletteGrid> grid = Made(21);
    grid->x = 100;
    grid->y = 200;
    const Ptr<CornerFrameElement> backdrop = New<CornerFrameElement>();
    grid->backdrop = backdrop;
    SlidePaletteGrid(grid, c.dx, c.dy);
    EXPECT_EQ(grid->target_x, 100 + c.dx);
    EXPECT_EQ(grid->target_y, 200 + c.dy);
    EXPECT_EQ(grid->step_x, c.step_x);
    EXPECT_EQ(grid->step_y, c.step_y);
    EXPECT_EQ(grid->grid_state, kPaletteGridSliding);
    // The backdrop does not travel with the grid: the slide asks it to close and lets go of it.
    EXPECT_EQ(backdrop->close_request, 1);
    EXPECT_EQ(grid->backdrop.Load(), Ptr<CornerFrameElement>());
    i32 frames = 0;
    // The limit of 20 ends the test with a wrong count, not an endless loop, if the grid misses
    // its target.
    while (grid->grid_state == kPaletteGridSliding && frames < 20) {
      UpdatePaletteGrid(grid);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    const i32 x = 100 + c.dx, y = 200 + c.dy;
    EXPECT_EQ(grid->x, x);
    EXPECT_EQ(grid->y, y);
    // The parts follow: the box, the square in 1/16 pixel, the sprite and the lines in pixels.
    EXPECT_EQ(titled->x, x);
    EXPECT_EQ(titled->y, y);
    const Ptr<Menu2DRectElement> backing = grid->backing;
    // The square starts 8 right of and 24 below the grid's corner and is 128 on a side, hence 136
    // and 152.
    EXPECT_THAT(std::vector<i32>({backing->x0, backing->y0, backing->x1, backing->y1}),
                ElementsAre((x + 8) * 16, (y + 24) * 16, (x + 136) * 16, (y + 152) * 16));
    EXPECT_EQ(grid->sprite->x, x * 16 + 128);
    EXPECT_EQ(grid->sprite->y, y * 16 + 384);
    EXPECT_THAT(HostFloats(grid->lines->corners), ElementsAre(x + 8, y + 24, x + 136, y + 152));
    // Index 21 is row 1, column 5, so the cursor stands five cells of 8 from the square's left
    // edge.
    EXPECT_EQ(grid->cursor->x0, x + 8 + 5 * 8);
  }
}

TEST_F(PaletteGrid, AnOvershootingStepStopsExactlyOnTheTarget) {
  const Ptr<Menu2DPaletteGrid> grid = Made(0);
  // Set by hand because SlidePaletteGrid would pick 20 / 12 = 1 as the step, which never
  // overshoots. With 8 the third frame would reach 64 and has to stop at 60.
  grid->target_x = 60;
  grid->step_x = 8;
  grid->target_y = 20;
  grid->grid_state = kPaletteGridSliding;
  std::vector<i32> xs;
  for (i32 frame = 0; frame < 3; ++frame) {
    UpdatePaletteGrid(grid);
    xs.push_back(grid->x);
  }
  EXPECT_THAT(xs, ElementsAre(48, 56, 60));
  EXPECT_EQ(grid->grid_state, kPaletteGridIdle);
}

TEST_F(PaletteGrid, TheDpadWrapsRoundTheGridAndSkipsCellZeroWhenAsked) {
  // The high digit is the row and the low digit the column, and a move wraps within its own row or
  // column. With zero skipped, a move that would land on 0x00 goes one cell further: up from 0x10
  // gives 0xF0 and left from 0x01 gives 0x0F. The last case makes the first of those moves without
  // the skip and does land on 0.
  const struct {
    i32 from;
    i32 button;
    u8 skip_zero;
    i32 to;
  } kCases[] = {
      {0x05, kUp, 0, 0xF5},    {0xF5, kDown, 0, 0x05},  {0x30, kLeft, 0, 0x3F},
      {0x3F, kRight, 0, 0x30}, {0x10, kUp, 1, 0xF0},    {0xF0, kDown, 1, 0x10},
      {0x01, kLeft, 1, 0x0F},  {0x0F, kRight, 1, 0x01}, {0x10, kUp, 0, 0x00},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.from);
    const Ptr<Menu2DPaletteGrid> grid = Choosing(c.from, c.skip_zero);
    HoldMenu2DButtons({c.button});
    UpdatePaletteGrid(grid);
    EXPECT_EQ(*colour, c.to);
    EXPECT_EQ(grid->grid_state, kPaletteGridChoosing);
  }
}

TEST_F(PaletteGrid, PointerMotionMovesTheCursorWithinTheGridWithoutWrapping) {
  // Exact binary fractions keep the expected positions exact.
  PlantFloats(&PaletteGridMotionScaleX, {0.25});
  PlantFloats(&PaletteGridMotionScaleY, {0.5});
  const Ptr<Menu2DPaletteGrid> grid = Choosing(0x33);
  HoldMenu2DButtons({});
  Menu2DPointerPtr->motion1 = static_cast<u16>(-20);  // 5 columns left: 3 - 5 stops at 0.
  Menu2DPointerPtr->motion2 = 7;                      // 3.5 rows down.
  UpdatePaletteGrid(grid);
  EXPECT_EQ(HostFloat(grid->cursor_column), 0.0f);
  // 3 + 7 * 0.5 = 6.5. The cursor keeps the half while the index uses whole row 6, so small
  // motions add up over the frames.
  EXPECT_EQ(HostFloat(grid->cursor_row), 6.5f);
  EXPECT_EQ(*colour, 0x60);
  Menu2DPointerPtr->motion1 = 100;
  Menu2DPointerPtr->motion2 = 100;
  UpdatePaletteGrid(grid);
  // 25 columns and 50 rows would run far past the edge; the cursor stops in the last cell, where
  // the D-pad would wrap round.
  EXPECT_EQ(*colour, 0xFF);

  // With cell zero skipped the column stops at 1 on the top row.
  const Ptr<Menu2DPaletteGrid> skipping = Choosing(0x02, 1);
  Menu2DPointerPtr->motion1 = static_cast<u16>(-40);
  // The motion from the step above is still in the pointer record and would move the row as well.
  Menu2DPointerPtr->motion2 = 0;
  UpdatePaletteGrid(skipping);
  // 2 - 40 * 0.25 = -8 stops at 1 rather than 0, so the pointer cannot reach cell zero either.
  EXPECT_EQ(HostFloat(skipping->cursor_column), 1.0f);
  EXPECT_EQ(*colour, 0x01);
}

TEST_F(PaletteGrid, CancelPutsBackTheIndexOfTheFirstFrameAndAcceptKeepsTheCursors) {
  const Ptr<Menu2DPaletteGrid> grid = Choosing(0x22);
  HoldMenu2DButtons({kRight});
  UpdatePaletteGrid(grid);
  // Two updates with the button held move two cells, from 0x22 to 0x24. The index to go back to
  // was taken in the first, before it moved.
  UpdatePaletteGrid(grid);
  HoldMenu2DButtons({});
  UpdatePaletteGrid(grid);
  EXPECT_EQ(*colour, 0x24);  // The index follows the cursor.
  // With both buttons down it is the cancel that counts.
  HoldMenu2DButtons({kCross, kCircle});
  UpdatePaletteGrid(grid);
  EXPECT_EQ(*colour, 0x22);
  EXPECT_EQ(grid->grid_state, kPaletteGridIdle);
  EXPECT_EQ(grid->saved_index, -1);

  const Ptr<Menu2DPaletteGrid> accepted = Choosing(0x22, 1);
  HoldMenu2DButtons({kDown});
  UpdatePaletteGrid(accepted);
  HoldMenu2DButtons({});
  // The pointer's button accepts as well. Cell 0x32, one row down from 0x22, stays chosen.
  Menu2DPointerPtr->held[0] = 1;
  UpdatePaletteGrid(accepted);
  EXPECT_EQ(*colour, 0x32);
  // Skipping cell zero lasts for one choice; the next activation has to ask for it again.
  EXPECT_EQ(accepted->skip_zero, 0);
  EXPECT_EQ(accepted->grid_state, kPaletteGridIdle);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(1003, 127), FieldsAre(1002, 127)));
}

TEST_F(PaletteGrid, TheChoiceEndsWithThePromptsOfWhatItWasStartedFor) {
  // In these cases modes 0, 9 and 16 give 0 and -1 as second and fourth code, and the others give
  // 1 and 4. The last code is 5 or -1: for mode 16 the flag decides, for mode 0 it is -1, and for
  // the rest the option decides, whatever the flag.
  const struct {
    i16 mode;
    i16 flag;
    i32 option;
    std::vector<i32> codes;
  } kCases[] = {
      {16, 1, 0, {6, 0, 3, -1, 5}}, {16, 0, 1, {6, 0, 3, -1, -1}}, {0, 1, 1, {6, 0, 3, -1, -1}},
      {3, 0, 1, {6, 1, 3, 4, 5}},   {-2, 0, 0, {6, 1, 3, 4, -1}},  {8, 1, 1, {6, 1, 3, 4, 5}},
      {9, 0, 1, {6, 0, 3, -1, 5}},  {9, 0, 0, {6, 0, 3, -1, -1}},  {12, 0, 1, {6, 1, 3, 4, 5}},
      {17, 1, 0, {6, 1, 3, 4, -1}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mode);
    const Ptr<Menu2DPaletteGrid> grid = Choosing(0x40);
    // Set after the activation, since Choosing starts each grid with mode 16 and flag 0.
    grid->prompt_mode = c.mode;
    grid->prompt_flag = c.flag;
    *option = c.option;
    HoldMenu2DButtons({kCross});
    UpdatePaletteGrid(grid);
    // The last entry is the one made by ending the choice; the activation has already recorded its
    // own.
    const auto& [frame, a, b, cc, d, e] = prompts.back();
    EXPECT_EQ(frame, owner);
    EXPECT_THAT(std::vector<i32>({a, b, cc, d, e}), testing::ElementsAreArray(c.codes));
  }
}

TEST_F(PaletteGrid, NothingMovesUntilTheOwnersFrameIsOpenAndWithoutConfirmTheChoiceGoesOn) {
  const Ptr<Menu2DPaletteGrid> grid = Choosing(0x11, 0, 0);
  owner->frame_state = 0;
  const auto& backdrops = Stub(CreateCornerFrameElement, [this](i32, i32, i32, i32, i32) {
    return New<Menu2DElement>().As<CornerFrameElement>();
  });
  HoldMenu2DButtons({kRight});
  UpdatePaletteGrid(grid);
  EXPECT_EQ(*colour, 0x11);
  EXPECT_THAT(backdrops, IsEmpty());
  owner->frame_state = 1;
  // Without confirm the cross button neither ends the choice nor makes a sound, and the move to
  // the right in the same frame still counts.
  HoldMenu2DButtons({kCross, kRight});
  UpdatePaletteGrid(grid);
  EXPECT_EQ(*colour, 0x12);
  EXPECT_EQ(grid->grid_state, kPaletteGridChoosing);
  // The backdrop is made in the first frame that finds the owner open, at the grid's corner.
  EXPECT_THAT(backdrops, ElementsAre(FieldsAre(40, 20, 144, 160, 0)));
  EXPECT_THAT(sounds, IsEmpty());

  // A close request is taken in any state, and the backdrop goes in the next frame.
  const Ptr<CornerFrameElement> backdrop = grid->backdrop;
  grid->close_request = 1;
  UpdatePaletteGrid(grid);
  EXPECT_EQ(titled->close_request, 1);
  EXPECT_EQ(grid->grid_state, kPaletteGridClosing);
  EXPECT_EQ(grid->update.Load().pc, StepPaletteGridClosing.pc);
  EXPECT_EQ(backdrop->close_request, 1);
  EXPECT_EQ(grid->backdrop.Load(), Ptr<CornerFrameElement>());
}

TEST_F(PaletteGrid, TheClosingFadesThePartsOutAndReleasesThemOnceTheFrameHasClosed) {
  const Ptr<Menu2DPaletteGrid> grid = Made(0);
  // Eight calls bring the alphas to 8 * 16 = 128, from where the closing takes off 25 a call: 103,
  // 78, 53, 28, 3, and then 0 rather than -22.
  for (i32 n = 0; n < 8; ++n) FadeInPaletteGrid(grid);
  // An alpha already below zero has to come back to 0, not fall further.
  grid->sprite->alpha = -4;
  std::vector<i32> alphas;
  for (i32 call = 0; call < 6; ++call) {
    StepPaletteGridClosing(grid);
    alphas.push_back(grid->backing->alpha);
    EXPECT_EQ(grid->sprite->alpha, 0);
  }
  EXPECT_THAT(alphas, ElementsAre(103, 78, 53, 28, 3, 0));
  // Both pointers are copied first, since the release clears them in the grid and the elements
  // could not be found afterwards.
  const Ptr<Menu2DElement> cursor = grid->cursor;
  const Ptr<Menu2DElement> lines = grid->lines;
  // State 3 is the closed box. Until then the parts stay in their lists, even at alpha 0.
  titled->box_state = 3;
  StepPaletteGridClosing(grid);
  EXPECT_EQ(titled->remove, 1);
  EXPECT_EQ(cursor->remove, 1);
  EXPECT_EQ(lines->remove, 1);
  // 20 bytes are five 32-bit pointers, the frame and the four parts, so none is left pointing at a
  // released element.
  EXPECT_THAT(HostBytes(&grid->frame, 20), testing::Each(0));
  EXPECT_EQ(grid->grid_state, kPaletteGridClosed);
  EXPECT_FALSE(grid->update.Load());
}

}  // namespace
}  // namespace lifted
