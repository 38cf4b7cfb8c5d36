// The standing editor: its cursor, its buttons, its dialogs, the fold of its grid and its exit.
#include <string>
#include <vector>

#include "elements_fixture.h"
#include "lifted/menu/image_editor/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

// Positions in Menu2DButtons, where each entry counts the frames a button has been held: 0 is up,
// 1 is the first frame of a press.
constexpr i32 kUp = 0, kDown = 1, kLeft = 2, kRight = 3, kTriangle = 4, kCross = 5, kSquare = 6,
              kCircle = 7, kL1 = 8, kR1 = 11;

// Puts an editor in its standing state by hand: the editor is the first element of list 0 and its
// parts come from list 1. Its neighbours are stubbed, so a test calls one update directly and
// reads the editor's fields and the recorded calls. The member initialisers run before the
// constructor body, so the editor pointer and the call records exist by the time the body fills in
// the parts.
class Editor : public ElementListsTest {
 public:
  Editor() {
    Menu2DPointerPtr = New<Menu2DPointerState>();
    editor->kind = 0;
    editor->in_use = 1;
    editor->update = Menu2DElementRoutine(UpdateMenu2DEditor.pc);
    for (i32 n = 0; n < 16; ++n) {
      editor->cells[n] = Part<GridCellElement>();
      editor->cells[n]->index = static_cast<i8>(n);
    }
    editor->grid_frame = Part<CornerFrameElement>();
    // State 1 on the grid frame and frame_state 1 on the editor frame mean fully open. The editor
    // takes no input until both hold, so without these two values every button test would see
    // nothing happen.
    editor->grid_frame->state = 1;
    editor->editor_frame = Part<Menu2DRowBar>();
    editor->editor_frame->frame_state = 1;
    editor->message_box = Part<CellDisplayElement>();
    editor->palette_grid = Part<Menu2DPaletteGrid>();
    editor->navigator = Part<Menu2DCanvasPanel>();
    editor->image_panel = Part<Menu2DImageEditorPanel>();
    editor->grid_window = Part<LabelledWindowElement>();
    editor->grid_label = Part<Menu2DHeaderTextElement>();
    editor->spacing_number = Part<Menu2DHeaderNumberElement>();
    editor->spacing_number_2 = Part<Menu2DHeaderNumberElement>();
    editor->zoom_window = Part<LabelledWindowElement>();
    editor->zoom_number = Part<Menu2DHeaderNumberElement>();
    editor->swatch_box = Part<Menu2DBoxElement>();
    editor->swatch = Part<Menu2DRectElement>();
    editor->swatch->alpha = 128;
    editor->image_record = New<Menu2DImageRecord>();
    // Cell 4 starts the second row of the four by four grid (row 1, column 0). The lit flag is set
    // to match, because the editor moves the light from the old cell to the new one and the tests
    // expect exactly one lit cell.
    editor->selected_cell = 4;
    editor->editor_state = kMenu2DEditorStanding;
    editor->cells[4]->lit = 1;
    // The colour carries its index, so a test can tell which index was looked up: 0x25 gives
    // 0x10025.
    Stub(GetPaletteRgb, [](i32 index) { return 0x10000u + static_cast<u32>(index); });
    // The lambda reads new_grid_frame when it is called, not now. Until a test sets that member
    // the routine returns null and the editor stays without a grid frame.
    Stub(CreateCornerFrameElement, [this](i32, i32, i32, i32, i32) { return new_grid_frame; });
    Stub(CreateMenu2DFinishConfirm,
         [this](Ptr<Menu2DElement>, Ptr<CellDisplayElement>, Ptr<i32>, Ptr<i32>,
                Ptr<Menu2DImageRecord>) { return dialog.As<Menu2DFinishConfirm>(); });
    // Column and row weigh differently, so swapped arguments show: column 30 and row 7 give 67,
    // the other way round they would give 44.
    Stub(GetGridByte, [](i32 column, i32 row) { return static_cast<u32>(column * 2 + row); });
    StubPending();
  }

  // Hands out the next unused element of list 1, viewed as the type asked for. The counter never
  // goes back within a test, so no two parts share memory, not even those made in a loop over
  // cases.
  template <class T>
  Ptr<T> Part() {
    const Ptr<T> part = (Menu2DListBase[1] + parts_++).As<T>();
    part->in_use = 1;
    return part;
  }

  // The cells drawn as selected.
  std::vector<i32> Selected() {
    std::vector<i32> cells;
    for (i32 n = 0; n < 16; ++n) {
      if (editor->cells[n]->lit != 0) cells.push_back(n);
    }
    return cells;
  }

  // The ids of the sounds played so far, in order. It also checks that each was played at level
  // 127, so tests that call it need to compare only ids.
  std::vector<i32> Sounds() {
    std::vector<i32> ids;
    for (const auto& [id, level] : sounds) {
      EXPECT_EQ(level, 127);
      ids.push_back(id);
    }
    return ids;
  }

  // A dialog that a command opened and the editor waits on.
  Ptr<Menu2DEditorDialog> Waiting(i16 result) {
    // Takes two parts, the dialog and its own message box. That box differs from the editor's, so
    // a test can tell which of the two a message went to. The grid frame is dropped because a
    // waiting editor has none; a test that wants to see one closed must put it back.
    const Ptr<Menu2DEditorDialog> waited = Part<Menu2DEditorDialog>();
    waited->result = result;
    waited->message_box = Part<CellDisplayElement>();
    editor->dialog = waited;
    editor->editor_state = kMenu2DEditorWaiting;
    editor->grid_frame = nullptr;
    return waited;
  }

  // The parts are taken from another list, so they never overlap this element.
  const Ptr<Menu2DEditor> editor = Menu2DListBase[0].As<Menu2DEditor>();
  Ptr<CornerFrameElement> new_grid_frame;
  Ptr<Menu2DEditorDialog> dialog;
  // These references follow the calls of one routine each, arguments included. A test that needs
  // the calls of a routine stubbed in the constructor body stubs it again and keeps the new
  // reference.
  const Calls<i32, i32>& sounds = Stub(PlaySoundEffect);
  const Calls<Ptr<CellDisplayElement>, i32, i32>& messages = Stub(ShowCellEntry);
  const Calls<Ptr<Menu2DPaletteGrid>, i32, i32, i32, i32>& modes = Stub(ActivatePaletteGrid);
  const Calls<Ptr<Menu2DEditor>>& commands = Stub(RunMenu2DCommand);
  const Calls<Ptr<Menu2DEditor>>& buffer_steps = Stub(StepMenu2DUndo);
  const Calls<Ptr<Menu2DEditor>, i32>& resumes = Stub(ResumeEditorPanel);
  const Calls<Ptr<Menu2DBoxElement>>& box_closes = Stub(CloseMenu2DBox);
  const Calls<Ptr<GridCellElement>, i32>& cell_moves = Stub(MoveGridCellElement);

 private:
  i32 parts_ = 0;
};

// A cell is row * 4 + column. Up from 1 wraps to 13 and left from 4 wraps to 7, each within its
// own line. Of two opposite directions the first wins: up and down from 5 give 1 with a single
// sound. The wheel is subtracted from the cell and does not wrap by remainder: 1 - 3 is below 0
// and gives 15, 14 + 5 is above 15 and gives 0.
TEST_F(Editor, TheCursorWrapsWithinItsRowOrColumnAndTheWheelGoesToTheOtherEnd) {
  const struct {
    i8 from;
    std::vector<i32> buttons;
    i16 wheel;
    i8 to;
    i32 sounds;
  } kCases[] = {
      {1, {kUp}, 0, 13, 1},
      {14, {kDown}, 0, 2, 1},
      {4, {kLeft}, 0, 7, 1},
      {11, {kRight}, 0, 8, 1},
      {0, {kUp, kLeft}, 0, 15, 2},
      {5, {kUp, kDown}, 0, 1, 1},
      {5, {kLeft, kRight}, 0, 4, 1},
      {1, {}, 3, 15, 1},
      {14, {}, -5, 0, 1},
      {6, {}, 2, 4, 1},
      {6, {kDown, kRight}, 1, 10, 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "from " << static_cast<i32>(c.from));
    // The last case left its own cell lit. The light has to move along with the selection set by
    // hand, or two cells would be lit after the update.
    editor->cells[editor->selected_cell]->lit = 0;
    editor->selected_cell = c.from;
    editor->cells[c.from]->lit = 1;
    // The wheel is stored unsigned, so -5 goes in as 65531. The editor must read it as signed:
    // taken as a large positive number it would send cell 14 to 15 instead of 0.
    Menu2DPointerPtr->motion3 = static_cast<u16>(c.wheel);
    for (i32 n = 0; n < 16; ++n) Menu2DButtons[n] = 0;
    for (const i32 button : c.buttons) Menu2DButtons[button] = 1;
    ForgetStubCalls();
    const size_t sounds_before = sounds.size();
    const size_t messages_before = messages.size();
    UpdateMenu2DEditor(editor);
    EXPECT_EQ(editor->selected_cell, c.to);
    EXPECT_THAT(Selected(), ElementsAre(c.to));
    EXPECT_EQ(sounds.size() - sounds_before, static_cast<size_t>(c.sounds));
    // One message per update, however many steps were made: the last case moves three times, to
    // 10, to 11 and back to 10, and shows the text of cell 10 alone. The assertion stops the test
    // here because back() needs an entry.
    ASSERT_EQ(messages.size(), messages_before + 1);
    EXPECT_EQ(messages.back(),
              std::make_tuple(editor->message_box.Load(), static_cast<i32>(c.to), 0));
  }
  EXPECT_THAT(Sounds(), testing::Each(1001));
}

// The counts go as the button reader keeps them: 1 in the first frame, and a count that reaches
// 255 goes back to 249 in the same frame.
TEST_F(Editor, AHeldDirectionMovesAtOnceThenFromItsTwentyFourthFrameEverySixthFrame) {
  std::vector<i32> moves;
  u8 count = 0;
  for (i32 frame = 1; frame <= 260; ++frame) {
    // The sum is an int, so 255 is seen before it is stored in the byte. Frame 254 holds 254,
    // frame 255 holds 249 and frame 258 holds 252. The values 249 to 254 repeat every six frames
    // and contain one multiple of six, which keeps the rhythm across the wrap.
    count = count + 1 == 255 ? 249 : count + 1;
    HoldMenu2DButtons({kRight}, count);
    const i8 before = editor->selected_cell;
    UpdateMenu2DEditor(editor);
    if (editor->selected_cell != before) moves.push_back(frame);
  }
  // One move at the press, then frames 24, 30 and so on up to 258, which is 40 more.
  std::vector<i32> expected = {1};
  for (i32 frame = 24; frame <= 260; frame += 6) expected.push_back(frame);
  EXPECT_THAT(moves, ElementsAreArray(expected));
  EXPECT_EQ(expected.back(), 258);  // Past the wrap the sixth-frame rhythm goes on.
  // 41 moves to the right from cell 4 in its row of four.
  EXPECT_EQ(editor->selected_cell, 4 + (41 % 4));
}

TEST_F(Editor, OtherButtonsActOnlyInTheirFirstFrame) {
  // 24 and 30 are counts at which a held direction repeats, and 249 is the count after the wrap.
  // None of them may trigger a command, a dialog or the palette mode.
  for (const u8 frames : {2, 24, 30, 249}) {
    HoldMenu2DButtons({kCross, kCircle, kL1}, frames);
    UpdateMenu2DEditor(editor);
  }
  // Looking up the swatch colour is the one call that goes on in these updates.
  EXPECT_THAT(StubCallNames(), testing::Each("GetPaletteRgb"));
  HoldMenu2DButtons({kCross});
  UpdateMenu2DEditor(editor);
  EXPECT_THAT(commands, ElementsAre(FieldsAre(editor)));
}

// Pins the order in which buttons are tried: cursor moves, then cross, then square, then circle
// and L1. Changing that order changes what a combined press does.
TEST_F(Editor, TheFirstMatchingButtonActsAndACursorMoveTakesTheFrame) {
  // A move and cross: the cursor moves and no command runs.
  HoldMenu2DButtons({kCross, kUp});
  UpdateMenu2DEditor(editor);
  EXPECT_EQ(editor->selected_cell, 0);
  EXPECT_THAT(commands, IsEmpty());

  // Cross and circle: only cross.
  HoldMenu2DButtons({kCross, kCircle});
  UpdateMenu2DEditor(editor);
  EXPECT_EQ(commands.size(), 1u);
  // Had circle acted as well, the finish dialog would have put the editor in its waiting state.
  EXPECT_EQ(editor->editor_state, kMenu2DEditorStanding);

  // Square without image buffers ends the search: circle and L1 are ignored.
  HoldMenu2DButtons({kSquare, kCircle, kL1});
  UpdateMenu2DEditor(editor);
  EXPECT_THAT(buffer_steps, IsEmpty());
  EXPECT_EQ(editor->editor_state, kMenu2DEditorStanding);

  // The same buttons are still held in their first frame; the buffer count alone decides whether
  // square does anything.
  editor->buffer_count = 2;
  UpdateMenu2DEditor(editor);
  EXPECT_THAT(buffer_steps, ElementsAre(FieldsAre(editor)));
  // 1001 is from the cursor move and 1006 from the square press that had buffers to step through.
  // The square press without buffers was silent.
  EXPECT_THAT(Sounds(), ElementsAre(1001, 1006));

  // The pointer's first button stands for cross.
  HoldMenu2DButtons({});
  Menu2DPointerPtr->held[0] = 1;
  UpdateMenu2DEditor(editor);
  EXPECT_EQ(commands.size(), 2u);
}

// Both commands leave the editor waiting, the first with no dialog and the second with one. That
// difference decides how the waiting ends.
TEST_F(Editor, L1StartsThePaletteGridsModeAndCircleOpensTheFinishDialog) {
  HoldMenu2DButtons({kR1});
  UpdateMenu2DEditor(editor);
  EXPECT_THAT(modes, ElementsAre(FieldsAre(editor->palette_grid.Load(), 16, 0, 0, 1)));
  EXPECT_THAT(messages, ElementsAre(FieldsAre(editor->message_box.Load(), 17, 0)));
  EXPECT_EQ(editor->editor_state, kMenu2DEditorWaiting);

  // Put back by hand, since a waiting editor would not take the next press as a standing one does.
  editor->editor_state = kMenu2DEditorStanding;
  dialog = Part<Menu2DEditorDialog>();
  const auto& opened =
      Stub(CreateMenu2DFinishConfirm,
           [this](Ptr<Menu2DElement>, Ptr<CellDisplayElement>, Ptr<i32>, Ptr<i32>,
                  Ptr<Menu2DImageRecord>) { return dialog.As<Menu2DFinishConfirm>(); });
  HoldMenu2DButtons({});
  // The pointer's second button stands for circle, as its first stands for cross.
  Menu2DPointerPtr->held[1] = 1;
  UpdateMenu2DEditor(editor);
  // The dialog gets the addresses of the editor's buffer count and step, not their values, so the
  // editor must outlive the dialog's use of them.
  EXPECT_THAT(opened, ElementsAre(FieldsAre(editor->editor_frame.Load(), editor->message_box.Load(),
                                            &editor->buffer_count, &editor->buffer_step,
                                            editor->image_record.Load())));
  EXPECT_EQ(editor->dialog, dialog);
  EXPECT_EQ(editor->editor_state, kMenu2DEditorWaiting);
  EXPECT_THAT(Sounds(), ElementsAre(1006, 1017));
}

// The same press is held throughout, so the cell shows exactly when input starts: not with the
// editor frame closed, not in the update that makes the grid frame, not while that frame opens,
// and then at once, from 4 to 0.
TEST_F(Editor, NoInputIsTakenUntilBothFramesStandAndAMissingGridFrameIsMadeAgain) {
  editor->editor_frame->frame_state = 0;
  HoldMenu2DButtons({kCross, kUp});
  UpdateMenu2DEditor(editor);
  EXPECT_EQ(editor->selected_cell, 4);

  editor->editor_frame->frame_state = 1;
  editor->grid_frame = nullptr;
  const auto& frames = Stub(CreateCornerFrameElement,
                            [this](i32, i32, i32, i32, i32) { return Part<CornerFrameElement>(); });
  UpdateMenu2DEditor(editor);
  EXPECT_THAT(frames, ElementsAre(FieldsAre(16, 56, 312, 152, 0)));
  EXPECT_EQ(editor->selected_cell, 4);

  UpdateMenu2DEditor(editor);  // The new frame is still opening.
  EXPECT_EQ(editor->selected_cell, 4);
  editor->grid_frame->state = 1;
  UpdateMenu2DEditor(editor);
  EXPECT_EQ(editor->selected_cell, 0);
  EXPECT_THAT(commands, IsEmpty());

  // The swatch followed the colour index in every update.
  editor->colour_index = 0x25;
  UpdateMenu2DEditor(editor);
  EXPECT_EQ(editor->swatch->colour, 0x10025u);
}

// The exit is handled before input: up is held, yet the cell stays 4 and no message is shown.
// Closing only sets requests on the parts; removing them is left to the closing routine, which
// takes over through the update field.
TEST_F(Editor, AnExitRequestClosesEveryCellAndPartInOneUpdate) {
  editor->exit_request = 1;
  editor->fold_all = 1;
  HoldMenu2DButtons({kUp});
  UpdateMenu2DEditor(editor);
  for (i32 n = 0; n < 16; ++n) EXPECT_EQ(editor->cells[n]->close_request, 1) << n;
  EXPECT_EQ(editor->grid_frame->close_request, 1);
  EXPECT_EQ(editor->navigator->close_request, 1);
  EXPECT_EQ(editor->image_panel->close_request, 1);
  EXPECT_EQ(editor->palette_grid->close_request, 1);
  EXPECT_EQ(editor->editor_frame->close_request, 1);
  EXPECT_EQ(editor->zoom_window->close_request, 1);
  EXPECT_EQ(editor->zoom_number->close_request, 1);
  EXPECT_EQ(editor->grid_window->close_request, 1);
  EXPECT_EQ(editor->grid_label->close_request, 1);
  EXPECT_EQ(editor->spacing_number->close_request, 1);
  EXPECT_EQ(editor->spacing_number_2->close_request, 1);
  EXPECT_EQ(editor->message_box->close_request, 1);
  // The swatch box is closed through its own routine here, while a fold of everything sets its
  // close_request directly.
  EXPECT_THAT(box_closes, ElementsAre(FieldsAre(editor->swatch_box.Load())));
  EXPECT_EQ(editor->fold_all, 0);
  EXPECT_EQ(editor->editor_state, kMenu2DEditorClosing);
  EXPECT_EQ(editor->update.Load().pc, UpdateMenu2DEditorClosing.pc);
  EXPECT_EQ(editor->selected_cell, 4);
  EXPECT_THAT(messages, IsEmpty());
}

TEST_F(Editor, AnExitWithPartsMissingWritesOnlyThroughThoseThatAreThere) {
  editor->cells[3] = nullptr;
  editor->navigator = nullptr;
  editor->swatch_box = nullptr;
  editor->exit_request = 1;
  // A null pointer is address 0 of the emulated memory, so a write through it would not crash but
  // change these low bytes. Comparing them before and after catches a missing null check on a
  // cell, the navigator or another part.
  const std::vector<u8> low = HostBytes(Ptr<void>(), 0x100);
  UpdateMenu2DEditor(editor);
  EXPECT_EQ(HostBytes(Ptr<void>(), 0x100), low);
  EXPECT_THAT(box_closes, IsEmpty());
  EXPECT_EQ(editor->editor_state, kMenu2DEditorClosing);
}

// Results 0, 8, 9 and 15 resume the panel and keep the editor waiting; 3 and 100 let it stand. Of
// the resuming results, 15 alone leaves the image panel's input on. Result 100 asks for an exit
// with argument 3 but not with 4, and that exit is carried out by a later update, since the state
// here is still standing.
TEST_F(Editor, AFinishedDialogGoesBackToStandingOrToTheOpening) {
  const struct {
    i16 result;
    i16 argument;
    bool resumes;
    u8 input_after;
    u8 exit;
  } kCases[] = {
      {0, 0, true, 0, 0},  {8, 0, true, 0, 0},    {9, 0, true, 0, 0},    {15, 0, true, 1, 0},
      {3, 0, false, 0, 0}, {100, 3, false, 0, 1}, {100, 4, false, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.result);
    // The exit request of one case would otherwise send the next update straight to closing.
    editor->exit_request = 0;
    editor->image_panel->input_enable = 1;
    const Ptr<Menu2DEditorDialog> finished = Waiting(c.result);
    finished->result_arg = c.argument;
    finished->finished = 1;
    // Kept in a local because the editor clears its own pointer in the same update that asks the
    // frame to close.
    const Ptr<CornerFrameElement> grid_frame = Part<CornerFrameElement>();
    editor->grid_frame = grid_frame;
    const size_t resumes_before = resumes.size();
    UpdateMenu2DEditor(editor);
    EXPECT_EQ(grid_frame->close_request, 1);
    EXPECT_EQ(editor->grid_frame.Load(), Ptr<CornerFrameElement>());
    EXPECT_EQ(finished->remove, 1);
    EXPECT_EQ(editor->dialog.Load(), Ptr<Menu2DEditorDialog>());
    EXPECT_EQ(editor->exit_request, c.exit);
    EXPECT_EQ(editor->image_panel->input_enable, c.input_after);
    EXPECT_EQ(resumes.size() - resumes_before, c.resumes ? 1u : 0u);
    EXPECT_EQ(editor->editor_state, c.resumes ? kMenu2DEditorWaiting : kMenu2DEditorStanding);
    EXPECT_EQ(messages.back(), std::make_tuple(editor->message_box.Load(), 4, 0));
  }
  EXPECT_THAT(resumes, testing::Each(FieldsAre(editor, 4)));
}

// Two conditions must hold together: the palette grid is past its mode (7 here, 1 while it runs)
// and the editor frame is open. Then a single update makes the grid frame, shows the selected
// cell's message and changes the state.
TEST_F(Editor, WithoutADialogTheEditorStandsAgainOnceThePaletteModeHasEnded) {
  Waiting(0);
  editor->dialog = nullptr;
  editor->palette_grid->grid_state = 1;
  UpdateMenu2DEditor(editor);
  EXPECT_EQ(editor->editor_state, kMenu2DEditorWaiting);
  editor->palette_grid->grid_state = 7;
  editor->editor_frame->frame_state = 0;
  UpdateMenu2DEditor(editor);
  EXPECT_EQ(editor->editor_state, kMenu2DEditorWaiting);
  editor->editor_frame->frame_state = 1;
  new_grid_frame = Part<CornerFrameElement>();
  UpdateMenu2DEditor(editor);
  EXPECT_EQ(editor->editor_state, kMenu2DEditorStanding);
  EXPECT_EQ(editor->grid_frame, new_grid_frame);
  EXPECT_THAT(messages, ElementsAre(FieldsAre(editor->message_box.Load(), 4, 0)));
}

// Unlike the standing editor, which stops at the first matching button, a waiting one with a
// running dialog acts on square, L1 and triangle in the same update. Starting the mode passes on
// the dialog's result and argument (5 and 2), turns the image panel's input off and sets
// dialog_mode from 1 to 7, which suspends the dialog.
TEST_F(Editor, ARunningDialogSwitchesBuffersStartsThePaletteModeAndPicks) {
  const Ptr<Menu2DEditorDialog> running = Waiting(5);
  running->result_arg = 2;
  running->dialog_mode = 1;
  running->allow_buffer_switch = 1;
  running->allow_mode_switch = 1;
  editor->buffer_count = 1;
  // The panel reaches its cursor through two pointers, so two adjacent words stand in for the
  // column and the row.
  const Ptr<i32> cursor = New<i32>(2);
  cursor[0] = 30;
  cursor[1] = 7;
  editor->image_panel->column_word = cursor;
  editor->image_panel->row_word = cursor + 1;
  editor->image_panel->input_enable = 1;
  HoldMenu2DButtons({kSquare, kL1, kTriangle});
  UpdateMenu2DEditor(editor);
  EXPECT_THAT(buffer_steps, ElementsAre(FieldsAre(editor)));
  EXPECT_THAT(modes, ElementsAre(FieldsAre(editor->palette_grid.Load(), 5, 2, 0, 1)));
  EXPECT_EQ(editor->image_panel->input_enable, 0);
  EXPECT_EQ(running->dialog_mode, 7);
  EXPECT_THAT(messages, ElementsAre(FieldsAre(editor->message_box.Load(), 17, 0)));
  EXPECT_EQ(editor->colour_index, 67);
  EXPECT_THAT(Sounds(), ElementsAre(1006, 1006));

  // Result 0 starts the mode with its skip flag; a free-moving cursor picks nothing.
  running->result = 0;
  // The first press left the dialog suspended at 7; it takes buttons again only at 1.
  running->dialog_mode = 1;
  editor->image_panel->free_move = 1;
  editor->colour_index = 0;
  HoldMenu2DButtons({kL1, kTriangle});
  UpdateMenu2DEditor(editor);
  EXPECT_THAT(modes.back(), FieldsAre(editor->palette_grid.Load(), 0, 2, 1, 1));
  EXPECT_EQ(editor->colour_index, 0);

  // After a fold of everything the editor only watches.
  running->dialog_mode = 1;
  editor->fold_all = 1;
  // Clears the names recorded so far, so that the list below holds the calls of the last update
  // alone.
  ForgetStubCalls();
  UpdateMenu2DEditor(editor);
  EXPECT_THAT(StubCallNames(), ElementsAre("GetPaletteRgb"));
}

TEST_F(Editor, ASuspendedDialogTakesInputAgainWithTheMessageItsResultLeadsTo) {
  constexpr u32 kActions[5] = {0x26FD44, 0x26FD5C, 0x26FD68, 0x26FD84, 0x26FD98};
  // Ten entries filled from five values, so results 5 to 9 repeat the entries of 0 to 4. Result 12
  // lies past them and shows no message, though its dialog still takes input again.
  for (i32 k = 0; k < 10; ++k) Menu2DEditorResultTable[k] = kActions[k % 5];
  const struct {
    i16 result;
    i16 argument;
    i8 choice;
    i32 row;
    i32 column;
  } kCases[] = {
      {0, 6, 0, 0, 4}, {1, 6, 0, 4, 1}, {2, 6, 0, 2, 1},    {3, 6, 0, 3, 7},
      {4, 6, 0, 4, 8}, {9, 0, 5, 9, 6}, {12, 0, 0, -1, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.result);
    const Ptr<Menu2DEditorDialog> suspended = Waiting(c.result);
    suspended->result_arg = c.argument;
    suspended->unk58 = c.choice;
    suspended->dialog_mode = 7;
    editor->palette_grid->grid_state = 7;
    const size_t before = messages.size();
    UpdateMenu2DEditor(editor);
    EXPECT_EQ(suspended->dialog_mode, 1);
    if (c.row < 0) {
      EXPECT_EQ(messages.size(), before);
    } else {
      ASSERT_EQ(messages.size(), before + 1);
      // The message goes to the dialog's own box, not the editor's. Each case has a new dialog, so
      // a match cannot come from an earlier one.
      EXPECT_EQ(messages.back(), std::make_tuple(suspended->message_box.Load(), c.row, c.column));
    }
  }

  // It waits while the palette grid's mode runs.
  const Ptr<Menu2DEditorDialog> suspended = Waiting(1);
  suspended->dialog_mode = 7;
  editor->palette_grid->grid_state = 1;
  UpdateMenu2DEditor(editor);
  EXPECT_EQ(suspended->dialog_mode, 7);
}

// Cell 6 survives and is moved, with 0 as the argument. The palette grid and the other parts stay
// open because the editor is going to wait, not leave.
TEST_F(Editor, AFoldClosesTheOtherCellsAndTheGridFrameAndHandsOverToTheClosing) {
  const Ptr<CornerFrameElement> grid_frame = editor->grid_frame;
  FoldMenu2DEditorGrid(editor, 6);
  for (i32 n = 0; n < 16; ++n) EXPECT_EQ(editor->cells[n]->close_request, n == 6 ? 0 : 1) << n;
  EXPECT_THAT(cell_moves, ElementsAre(FieldsAre(editor->cells[6].Load(), 0)));
  EXPECT_EQ(grid_frame->close_request, 1);
  EXPECT_EQ(editor->grid_frame.Load(), Ptr<CornerFrameElement>());
  EXPECT_EQ(editor->palette_grid->close_request, 0);
  EXPECT_EQ(editor->fold_all, 0);
  EXPECT_EQ(editor->editor_state, kMenu2DEditorClosing);
  EXPECT_EQ(editor->update.Load().pc, UpdateMenu2DEditorClosing.pc);
}

// -1 is the value that means everything. It also sets fold_all, which later makes the closing fade
// the swatch and keeps the waiting editor from taking input. The editor frame and the message box
// stay for the dialog that follows.
TEST_F(Editor, AFoldOfEverythingClosesThePartsButTheFrameTheMessageAndTheSwatch) {
  FoldMenu2DEditorGrid(editor, -1);
  for (i32 n = 0; n < 16; ++n) EXPECT_EQ(editor->cells[n]->close_request, 1) << n;
  EXPECT_THAT(cell_moves, IsEmpty());
  EXPECT_EQ(editor->navigator->close_request, 1);
  EXPECT_EQ(editor->image_panel->close_request, 1);
  EXPECT_EQ(editor->palette_grid->close_request, 1);
  EXPECT_EQ(editor->zoom_window->close_request, 1);
  EXPECT_EQ(editor->zoom_number->close_request, 1);
  EXPECT_EQ(editor->grid_window->close_request, 1);
  EXPECT_EQ(editor->grid_label->close_request, 1);
  EXPECT_EQ(editor->spacing_number->close_request, 1);
  EXPECT_EQ(editor->spacing_number_2->close_request, 1);
  EXPECT_EQ(editor->swatch_box->close_request, 1);
  EXPECT_EQ(editor->editor_frame->close_request, 0);
  EXPECT_EQ(editor->message_box->close_request, 0);
  EXPECT_EQ(editor->fold_all, 1);
}

TEST_F(Editor, AFoldKeepingNoCellClosesOnlyTheCellsAndTheGridFrame) {
  const Ptr<CornerFrameElement> grid_frame = editor->grid_frame;
  // One value below -1 and one past the last cell: neither names a cell, and neither may be taken
  // for a fold of everything.
  for (const i32 keep : {-2, 16}) {
    FoldMenu2DEditorGrid(editor, keep);
    for (i32 n = 0; n < 16; ++n) EXPECT_EQ(editor->cells[n]->close_request, 1) << n;
    EXPECT_EQ(grid_frame->close_request, 1);
    EXPECT_EQ(editor->navigator->close_request, 0);
    EXPECT_EQ(editor->fold_all, 0);
    EXPECT_THAT(cell_moves, IsEmpty());
  }
}

TEST_F(Editor, AClosingAfterAFoldWaitsForTheCellsThenWaitsOnTheDialogWithEveryPart) {
  FoldMenu2DEditorGrid(editor, 4);
  for (i32 n = 0; n < 16; ++n) {
    // State 3 means a cell has finished closing. Cell 4 is the one kept and must not hold the
    // closing up; cell 9 is left behind on purpose to show that a single late cell does.
    if (n != 4 && n != 9) editor->cells[n]->state = 3;
  }
  const Ptr<GridCellElement> late = editor->cells[9];
  UpdateMenu2DEditorClosing(editor);
  EXPECT_EQ(editor->cells[0].Load(), Ptr<GridCellElement>());
  EXPECT_EQ(editor->cells[9], late);
  EXPECT_EQ(editor->editor_state, kMenu2DEditorClosing);
  EXPECT_EQ(editor->swatch->alpha, 128);  // Only an exit or a fold of everything fades it.
  late->state = 3;
  UpdateMenu2DEditorClosing(editor);
  // A finished cell is marked for removal and its slot cleared in the same update, so it is
  // checked through the pointer saved earlier.
  EXPECT_EQ(late->remove, 1);
  EXPECT_EQ(editor->cells[4]->remove, 0);
  EXPECT_EQ(editor->editor_state, kMenu2DEditorWaiting);
  EXPECT_EQ(editor->update.Load().pc, UpdateMenu2DEditor.pc);
  EXPECT_EQ(editor->palette_grid->remove, 0);
  EXPECT_EQ(editor->swatch->remove, 0);
}

TEST_F(Editor, AnExitFadesTheSwatchWaitsForThePanelsAndRemovesEverything) {
  editor->exit_request = 1;
  UpdateMenu2DEditor(editor);
  std::vector<i32> alphas;
  // Starting at 60 reaches the lower limit within four updates: 25 comes off each time, and 10 -
  // 25 stops at 0 instead of going negative. The fade runs although no cell has finished closing
  // yet.
  editor->swatch->alpha = 60;
  const Ptr<Menu2DRectElement> swatch = editor->swatch;
  const Ptr<Menu2DRowBar> frame = editor->editor_frame;
  for (i32 walk = 0; walk < 4; ++walk) {
    UpdateMenu2DEditorClosing(editor);
    alphas.push_back(swatch->alpha);
  }
  EXPECT_THAT(alphas, ElementsAre(35, 10, 0, 0));
  for (i32 n = 0; n < 16; ++n) editor->cells[n]->state = 3;
  UpdateMenu2DEditorClosing(editor);  // The palette grid has not faded out.
  EXPECT_EQ(editor->cells[15].Load(), Ptr<GridCellElement>());
  EXPECT_EQ(editor->editor_state, kMenu2DEditorClosing);
  // Each panel is let go as soon as it reaches state 3, without waiting for the others. The swatch
  // box and the rest stay until the last panel, the image panel, is done.
  editor->palette_grid->grid_state = 3;
  editor->navigator->panel_state = 3;
  UpdateMenu2DEditorClosing(editor);  // Nor the image panel.
  EXPECT_EQ(editor->palette_grid.Load(), Ptr<Menu2DPaletteGrid>());
  EXPECT_EQ(editor->navigator.Load(), Ptr<Menu2DCanvasPanel>());
  EXPECT_NE(editor->swatch_box.Load(), Ptr<Menu2DBoxElement>());
  editor->image_panel->panel_state = 3;
  UpdateMenu2DEditorClosing(editor);
  EXPECT_EQ(swatch->remove, 1);
  EXPECT_EQ(frame->remove, 1);
  // Fourteen pointer words of the editor, 0x38 bytes, must all be null at the end, so that nothing
  // is left pointing at an element that has been removed.
  for (i32 offset = 0x64; offset < 0x9C; offset += 4) {
    EXPECT_EQ(*(editor.As<u8>() + offset).As<u32>(), 0u) << offset;
  }
  EXPECT_EQ(editor->editor_state, kMenu2DEditorStopped);
  // With no update routine the stopped editor has nothing left to run.
  EXPECT_FALSE(editor->update.Load());
}

}  // namespace
}  // namespace lifted
