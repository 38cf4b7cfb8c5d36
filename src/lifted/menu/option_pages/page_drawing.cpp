// The options and assignment pages drawn: their windows with their texts, controls, descriptions,
// markers and message, and over them the windows' corners, the markers' overlays and the
// selection pieces.
#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/option_pages/assignment_groups.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/render/primitives/records.h"

namespace lifted {
namespace {

inline constexpr i32 kLimit = 255;
inline constexpr i32 kShadowPass = 1, kTextPass = 0;
// Kinds 7 to 13 have a word in the page's tables, at index kind - 7. A new kind outside that range
// draws no control until the range and each table grow together.
inline constexpr i32 kFirstKind = 7, kKindCases = 7;
inline constexpr F32 kScreenBottom = 448.0f;

Ptr<SubmenuScreenBlock> Block() { return SubmenuPagePointer.Load().As<SubmenuScreenBlock>(); }

void SetColour(Ptr<FlatColourWords> colour, i32 red, i32 green, i32 blue) {
  colour->r = red;
  colour->g = green;
  colour->b = blue;
}

void SetTextColour(Ptr<FlatColourWords> colour) {
  SetColour(colour, TextBoxCaptionColour[0], TextBoxCaptionColour[1], TextBoxCaptionColour[2]);
}

// A title 8 right of and 5 below its window's corner, with its shadow a pixel further.
void DrawShadowedText(Ptr<char> text, Ptr<FlatColourWords> colour, Ptr<SubmenuWindow> window,
                      F32 depth) {
  // The shadow goes first, so that the text at the same depth comes after it. Both are placed from
  // the window's target position, not its current one, so the title stays put while the window
  // moves: a target_x of 100 puts the shadow at 109 and the text at 108.
  SubmenuDrawStringAlt(text, kLimit, kShadowPass, colour, (window->target_x + 8.0f) + 1.0f,
                       (window->target_y + 5.0f) + 1.0f, depth);
  SubmenuDrawStringAlt(text, kLimit, kTextPass, colour, window->target_x + 8.0f,
                       window->target_y + 5.0f, depth);
}

// A case word of a kind, or `none` for a kind without a case. A table word may also name the
// instruction just before a case's body, to the same effect.
u32 CaseOf(Ptr<u32> table, u8 kind, u32 none) {
  // The subtraction is unsigned, so one comparison covers both ends: kind 13 gives 6, the last
  // case, 14 gives 7 and is refused, and 6 wraps to a huge index and is refused too.
  const u32 index = static_cast<u32>(kind) - kFirstKind;
  return index < kKindCases ? table[static_cast<i32>(index)].Load() : none;
}

// An instruction is four bytes long, so a word of 0x299C40 selects the same case as 0x299C44.
bool Names(u32 word, u32 body) { return word == body || word == body - 4; }

// ---- The options page.

inline constexpr u32 kDrawEffectsSlider = 0x299C44, kDrawMusicSlider = 0x299C5C;
// The position in this array is the toggle's number: it picks the pair of choice windows and the
// text depth, so the order must match that of the toggles and of kCornerToggles.
inline constexpr u32 kDrawToggles[4] = {0x299C74, 0x299D10, 0x299DB0, 0x299E50};
inline constexpr u32 kDrawNothing = 0x299EE8;
inline constexpr u32 kCornersEffectsSlider = 0x29A074, kCornersMusicSlider = 0x29A08C;
inline constexpr u32 kCornerToggles[4] = {0x29A0A4, 0x29A0D0, 0x29A100, 0x29A130};
inline constexpr u32 kCornersNothing = 0x29A158;

// Both choices of a toggle are drawn alike, with the item window's alpha: which one is set shows
// only through the choice windows themselves.
void DrawToggle(i32 toggle, u8 kind, Ptr<FlatColourWords> colour) {
  // The two choices are neighbouring windows. The caller must have set the colour's alpha already.
  // Depths 1 to 4 belong to the toggles, as 0 is the item titles' and 5 the descriptions'.
  for (i32 m = 0; m < 2; ++m) {
    const Ptr<SubmenuWindow> choice = Block()->toggles[toggle] + m;
    SubmenuDrawWindow(choice);
    SubmenuDrawStringAltCentred(MainMenuLabels[kind]->choices[m], kLimit, colour,
                                choice->target_x + choice->target_width * 0.5f,
                                choice->target_y + 5.0f, OptionsTextDepths[1 + toggle]);
  }
}

// Both answer false where the kind's table word leads out of the routine: it goes on there as its
// tail call, and neither a later item nor the rest of the routine is drawn.
bool DrawControl(u8 kind, Ptr<FlatColourWords> colour) {
  const u32 body = CaseOf(OptionsDrawCases, kind, kDrawNothing);
  if (Names(body, kDrawEffectsSlider)) {
    SubmenuDrawNumberWindow(&Block()->effects_slider);
    return true;
  }
  if (Names(body, kDrawMusicSlider)) {
    SubmenuDrawNumberWindow(&Block()->music_slider);
    return true;
  }
  for (i32 t = 0; t < 4; ++t) {
    if (Names(body, kDrawToggles[t])) {
      DrawToggle(t, kind, colour);
      return true;
    }
  }
  // Kinds outside the table arrive here too, since CaseOf gives them this word; they count as
  // drawn, and the caller goes on to the next item.
  if (body == kDrawNothing) return true;
  OptionsScreenDraw.JumpTo(body);
  return false;
}

// The corners have a table of their own, with other words than DrawControl's, but both must lead a
// kind to the same slider or toggle.
bool DrawControlCorners(u8 kind) {
  const u32 body = CaseOf(OptionsCornerCases, kind, kCornersNothing);
  if (Names(body, kCornersEffectsSlider)) {
    SubmenuDrawGaugeFill(&Block()->effects_slider);
    return true;
  }
  if (Names(body, kCornersMusicSlider)) {
    SubmenuDrawGaugeFill(&Block()->music_slider);
    return true;
  }
  for (i32 t = 0; t < 4; ++t) {
    if (Names(body, kCornerToggles[t])) {
      SubmenuDrawWindowCorners(Block()->toggles[t]);
      SubmenuDrawWindowCorners(Block()->toggles[t] + 1);
      return true;
    }
  }
  if (body == kCornersNothing) return true;
  OptionsScreenDrawCorners.JumpTo(body);
  return false;
}

// ---- The assignment page.

inline constexpr i32 kConflictRed = 240, kConflictGreen = 16, kConflictBlue = 16;
inline constexpr i32 kAssignableRows = 14;
inline constexpr F32 kMarkerX = 252.0f, kUpperMarkerY = 64.0f, kLowerMarkerY = 364.0f;
inline constexpr F32 kMarkerRest = 28.0f;
inline constexpr i32 kUpperMarker = 0, kLowerMarker = 1;

// A window counts while it has a size and some of it lies between the top edge and 448. At y = -30
// with a height of 30 the sum is 0 and it is skipped; at y = 447 it is still drawn. The sideways
// position is not tested.
bool Visible(Ptr<SubmenuWindow> window) {
  return window->width > 0.0f && window->height > 0.0f && window->y + window->height > 0.0f &&
         window->y < kScreenBottom;
}

// Whether another of the fourteen rows holds row `row`'s entry.
bool InConflict(Ptr<u16> table, i32 row) {
  // The test works both ways: if rows 2 and 9 hold the same entry, each finds the other and both
  // are shown in the conflict colour.
  for (i32 j = 0; j < kAssignableRows; ++j) {
    if (j != row && table[row] == table[j]) return true;
  }
  return false;
}

void DrawRowText(i32 group, i32 row, i32 rows, Ptr<SubmenuWindow> window,
                 Ptr<FlatColourWords> normal, Ptr<FlatColourWords> conflict) {
  const Ptr<u16> table = SubmenuProfile.Load()->options->button_actions;
  switch (group) {
    case kLabelGroup:
      // The group's last row is set like a title at the left, the others are centred. `rows` is
      // the group's full count, so a list that ends sooner never reaches this case.
      if (row == rows - 1) {
        DrawShadowedText(AssignmentHeadings[row + 1], normal, window, AssignmentTextDepths[0]);
      } else {
        SubmenuDrawStringAltCentred(AssignmentHeadings[row + 1], kLimit, normal,
                                    window->target_x + window->target_width * 0.5f,
                                    window->target_y + 5.0f, AssignmentTextDepths[1]);
      }
      return;
    case kAssignedGroup: {
      // The row is checked first because only rows 0 to 13 are compared; a later one keeps the
      // normal colour.
      const bool clash = row < kAssignableRows && InConflict(table, row);
      DrawShadowedText(AssignmentEntryNames[table[row]], clash ? conflict : normal, window,
                       AssignmentTextDepths[0]);
      return;
    }
    case kHeadingGroup:
      // The heading's index is taken as it stands: 0 names the word before the row labels.
      SubmenuDrawStringAltCentred(AssignmentHeadings[Block()->saved_row], kLimit, normal,
                                  window->target_x + window->target_width * 0.5f,
                                  window->target_y + 5.0f, AssignmentTextDepths[2]);
      return;
    default:
      // Here the row number itself picks the name, so this group lists the entries in their own
      // order, whatever the profile assigns.
      DrawShadowedText(AssignmentEntryNames[row], normal, window, AssignmentTextDepths[0]);
      return;
  }
}

// The rows of a group up to the first one missing from the list shown.
template <class Visit>
void WalkShownRows(i32 group, Ptr<SubmenuRowEntry> list, Visit visit) {
  // Row i is shown by list entry i + 1; entry 0 is not looked at. With three rows and only entries
  // 1 and 2 present, rows 0 and 1 are visited and the missing entry 3 ends the walk. A gap
  // therefore hides all rows after it.
  const WindowGroup windows = WindowGroupOf(Block(), group);
  if (windows.rows < 1 || list[1]->present == 0) return;
  for (i32 i = 0;; ++i) {
    visit(windows.first + i, i, windows.rows);
    if (i + 1 >= windows.rows || list[i + 2]->present == 0) return;
  }
}

F32 MarkerAlpha(bool pulsing) { return pulsing ? Block()->pulse_alpha.Load() : kMarkerRest; }

}  // namespace

void OptionsScreenDraw::Body() {
  const Local<FlatColourWords> colour;
  SetTextColour(colour);
  const Ptr<SubmenuWindow> description = &Block()->description_window;
  for (i32 i = 0; i < SubmenuSubCount; ++i) {
    LoopHead();
    const Ptr<SubmenuWindow> window = Block()->item_windows + i;
    SubmenuDrawWindow(window);
    const u8 kind = Block()->sub_list[i];
    // This must precede DrawControl, which draws the toggle texts with the same colour record.
    colour->a = window->alpha;
    const u8 state = window->state;
    // A window resting open still has the opening state, so its title stays; a window that is
    // still held back has none yet.
    if ((state == kSubmenuOpening || state == kSubmenuClosing) && window->hold == 0) {
      DrawShadowedText(MainMenuLabels[kind]->text, colour, window, OptionsTextDepths[0]);
    }
    if (!DrawControl(kind, colour)) return;
  }
  SubmenuDrawWindow(description);
  // The record is reused for the descriptions, so the caption colour is gone from here on.
  SetColour(colour, SubmenuMessageColours[0]->r, SubmenuMessageColours[0]->g,
            SubmenuMessageColours[0]->b);
  for (i32 j = 0; j < SubmenuSubCount; ++j) {
    LoopHead();
    const i32 fade = Trunc(Block()->description_fades[j]);
    const i32 alpha = description->alpha;
    // All descriptions lie on the same spot and the fades choose between them. The lower value
    // wins: window alpha 128 with fade 48 gives 48, and a closing window at 40 holds a full fade
    // of 128 down to 40.
    colour->a = alpha < fade ? alpha : fade;
    const u8 kind = Block()->sub_list[j];
    SubmenuDrawText(OptionDescriptions[kind], kLimit, 1, colour, description->target_x + 16.0f,
                    description->target_y + 4.0f, OptionsTextDepths[5]);
  }
}

void OptionsScreenDrawCorners::Body() {
  for (i32 i = 0; i < SubmenuSubCount; ++i) {
    LoopHead();
    SubmenuDrawWindowCorners(Block()->item_windows + i);
    if (!DrawControlCorners(Block()->sub_list[i])) return;
  }
}

void AssignmentScreenDraw::Body() {
  const Local<FlatColourWords> normal;
  const Local<FlatColourWords> conflict;
  SetTextColour(normal);
  SetColour(conflict, kConflictRed, kConflictGreen, kConflictBlue);
  const Ptr<SubmenuRowEntry> list = ShownRows(Block());
  for (i32 group = 0; group < kAssignmentGroups; ++group) {
    WalkShownRows(group, list, [&](Ptr<SubmenuWindow> window, i32 row, i32 rows) {
      // This skips one row only; the walk goes on, as later rows may be on the screen.
      if (!Visible(window)) return;
      SubmenuDrawWindow(window);
      // Both colours take the window's alpha, since DrawRowText picks one of them only later.
      normal->a = window->alpha;
      conflict->a = window->alpha;
      DrawRowText(group, row, rows, window, normal, conflict);
    });
  }
  if (Block()->upper_marker != 0) {
    SubmenuDrawIcon(kUpperMarker, kMarkerX, kUpperMarkerY, AssignmentTextDepths[3]);
  }
  if (Block()->lower_marker != 0) {
    SubmenuDrawIcon(kLowerMarker, kMarkerX, kLowerMarkerY, AssignmentTextDepths[4]);
  }
  if (Block()->message_shown != 0) SubmenuDrawListWindow(&Block()->message_window);
}

void AssignmentScreenDrawOverlay::Body() {
  const Ptr<SubmenuRowEntry> list = ShownRows(Block());
  for (i32 group = 0; group < kAssignmentGroups; ++group) {
    WalkShownRows(group, list, [](Ptr<SubmenuWindow> window, i32, i32) {
      if (Visible(window)) SubmenuDrawWindowCorners(window);
    });
  }
  if (Block()->upper_marker != 0) {
    // Selector 0 pulses both markers, 1 the upper and 2 the lower; a marker not chosen rests at
    // 28.
    const u8 selector = Block()->pulse_selector;
    SubmenuDrawIconAnchored(kUpperMarker, kMarkerX, kUpperMarkerY, AssignmentMarkerDepths[0],
                            MarkerAlpha(selector == 0 || selector == 1));
  }
  if (Block()->lower_marker != 0) {
    const u8 selector = Block()->pulse_selector;
    SubmenuDrawIconAnchored(kLowerMarker, kMarkerX, kLowerMarkerY, AssignmentMarkerDepths[1],
                            MarkerAlpha(selector == 0 || selector == 2));
  }
  // While the chooser is open the figure stays with the saved row. Rows count from 1 here: saved
  // row 5 has heading 5, the label of row 4, and figure 4.
  const i32 row = Block()->chooser_row != 0 ? Block()->saved_row : Block()->cursor_row;
  SubmenuDrawTintedFigure(row - 1, Trunc(Block()->fade));
}

}  // namespace lifted
