// What the options and assignment pages and the card screens' panels hand to the drawers.
#include <string>
#include <vector>

#include "lifted/library/format/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/render/primitives/records.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The tests plant values in a newly made page block and in global tables, replace the lower
// drawing routines with recording stubs, run one real drawing routine and compare the recorded
// calls with worked-out positions, colours and texts. The base fixture connects the block and the
// first player profile to the globals the routines read. Three fixtures build on it: one fills the
// assignment page's rows, one captures formatted numbers for the panels, and one captures emitted
// sprites. A stub has to be in place before the routine that reaches it runs, and colours are read
// inside the stub, while the call is in progress.
class Drawing : public GameTest {
 public:
  Drawing() {
    SubmenuPagePointer = block.As<SubmenuPageRecord>();
    SubmenuProfile = PlayerProfiles[0];
  }
  // The initialiser runs before the constructor's body although it stands below it, so
  // SubmenuPagePointer receives a block that already exists. The size comes from SubmenuPageRecord
  // because the same bytes are viewed both as that record and as SubmenuScreenBlock.
  Ptr<SubmenuScreenBlock> block = NewBytes(SubmenuPageRecord::kBytes).As<SubmenuScreenBlock>();
};

TEST_F(Drawing, TheOptionsPageDrawsTitlesOfStartedWindowsControlsAndFadedDescriptions) {
  // Both tables are indexed by kind less 7, so kind 9 reads entry 2. That entry is 0x299C70 here,
  // four bytes below the 0x299C74 used in the next test.
  const u32 draw[] = {0x299C44, 0x299C5C, 0x299C70, 0x299D10, 0x299DB0, 0x299EE8, 0x299E50};
  const u32 corners[] = {0x29A074, 0x29A08C, 0x29A0A4, 0x29A0D0, 0x29A100, 0x29A158, 0x29A130};
  for (i32 k = 0; k < 7; ++k) OptionsDrawCases[k] = draw[k], OptionsCornerCases[k] = corners[k];
  SubmenuSubCount = 3;
  // Kind 3 lies below the tables' first kind, 7, so the third item draws its window and title but
  // no control.
  const u8 kinds[] = {7, 9, 3};
  for (i32 i = 0; i < 3; ++i) block->sub_list[i] = kinds[i];
  block->item_windows[0]->state = 1;
  block->item_windows[1]->state = 1;
  block->item_windows[1]->hold = 2;  // Still waiting: no title.
  block->item_windows[2]->state = 2;
  block->item_windows[1]->alpha = 90;
  block->description_window->alpha = 40;
  // A text's alpha is its fade cut to a whole number and capped by the window's alpha of 40: 12.9
  // gives 12, 200 gives 40 and 0 stays 0.
  PlantFloats(block->description_fades, {12.9, 200.0, 0.0});
  const Ptr<SubmenuWindow> left = block->toggles[0];
  // The left choice's text is centred at 204 + 112 / 2 = 260 and drawn 5 below the top, at 88 + 5
  // = 93.
  left->target_x = GuestFloat(204), left->target_width = GuestFloat(112);
  left->target_y = GuestFloat(88);
  MainMenuLabels[9]->choices[0] = Ptr<char>(0x400000);
  MainMenuLabels[9]->choices[1] = Ptr<char>(0x400010);
  std::vector<i32> alphas;
  Stub(SubmenuDrawWindow);
  Stub(SubmenuDrawStringAlt);
  Stub(SubmenuDrawNumberWindow);
  const auto& centred =
      Stub(SubmenuDrawStringAltCentred, [&](Ptr<char>, i32, Ptr<void> colour, F32, F32, F32) {
        // The recorder keeps only the pointer to the colour, so the alpha is copied now, before
        // the routine can reuse that storage for its next text.
        alphas.push_back(colour.As<FlatColourWords>()->a);
        return 0;
      });
  std::vector<i32> description_alphas;
  Stub(SubmenuDrawText, [&](Ptr<u8>, i32, i32, Ptr<void> colour, F32, F32, F32) {
    description_alphas.push_back(colour.As<FlatColourWords>()->a);
  });
  OptionsScreenDraw();
  EXPECT_THAT(
      StubCallNames(),
      ElementsAre("SubmenuDrawWindow", "SubmenuDrawStringAlt", "SubmenuDrawStringAlt",
                  "SubmenuDrawNumberWindow", "SubmenuDrawWindow", "SubmenuDrawWindow",
                  "SubmenuDrawStringAltCentred", "SubmenuDrawWindow", "SubmenuDrawStringAltCentred",
                  "SubmenuDrawWindow", "SubmenuDrawStringAlt", "SubmenuDrawStringAlt",
                  "SubmenuDrawWindow", "SubmenuDrawText", "SubmenuDrawText", "SubmenuDrawText"));
  // The choice texts sit in the middle of their windows, with the item window's alpha; a word
  // naming the instruction before a body leads to that body.
  EXPECT_THAT(centred[0], FieldsAre(Ptr<char>(0x400000), 255, testing::_, GuestFloat(260),
                                    GuestFloat(93), testing::_));
  EXPECT_EQ(std::get<0>(centred[1]), Ptr<char>(0x400010));
  EXPECT_THAT(alphas, ElementsAre(90, 90));
  EXPECT_THAT(description_alphas, ElementsAre(12, 40, 0));

  // The names gathered so far would otherwise come first in the list checked for the corner
  // routine.
  ForgetStubCalls();
  Stub(SubmenuDrawWindowCorners);
  Stub(SubmenuDrawGaugeFill);
  OptionsScreenDrawCorners();
  EXPECT_THAT(StubCallNames(), ElementsAre("SubmenuDrawWindowCorners", "SubmenuDrawGaugeFill",
                                           "SubmenuDrawWindowCorners", "SubmenuDrawWindowCorners",
                                           "SubmenuDrawWindowCorners", "SubmenuDrawWindowCorners"));
}

TEST_F(Drawing, AKindWordOutsideEitherOptionsDrawRoutineGoesOnThereAndEndsIt) {
  // The address belongs to none of the bodies in either table. Kind 8 reads entry 1, so planting
  // it there sends the second item's control out of the routine.
  constexpr u32 kElsewhere = 0x100400;
  const u32 draw[] = {0x299C44, kElsewhere, 0x299C74, 0x299D10, 0x299DB0, 0x299EE8, 0x299E50};
  const u32 corners[] = {0x29A074, kElsewhere, 0x29A0A4, 0x29A0D0, 0x29A100, 0x29A158, 0x29A130};
  for (i32 k = 0; k < 7; ++k) OptionsDrawCases[k] = draw[k], OptionsCornerCases[k] = corners[k];
  SubmenuSubCount = 3;
  const u8 kinds[] = {7, 8, 7};  // The second item's control leads out.
  for (i32 i = 0; i < 3; ++i) block->sub_list[i] = kinds[i];
  const auto& elsewhere = Stub(Fn<void()>(kElsewhere));
  // No item window's state is set in this test, so no titles are drawn and the title drawer needs
  // no stub.
  Stub(SubmenuDrawWindow);
  Stub(SubmenuDrawNumberWindow);
  Stub(SubmenuDrawText);
  OptionsScreenDraw();
  // Neither the third item nor the description window and its texts.
  EXPECT_THAT(StubCallNames(), ElementsAre("SubmenuDrawWindow", "SubmenuDrawNumberWindow",
                                           "SubmenuDrawWindow", testing::_));
  // The name check leaves the last call open, so the call is identified by its address instead.
  EXPECT_EQ(stub_calls().back().pc, kElsewhere);
  ForgetStubCalls();
  Stub(SubmenuDrawWindowCorners);
  Stub(SubmenuDrawGaugeFill);
  OptionsScreenDrawCorners();
  EXPECT_THAT(StubCallNames(), ElementsAre("SubmenuDrawWindowCorners", "SubmenuDrawGaugeFill",
                                           "SubmenuDrawWindowCorners", testing::_));
  // One call comes from each routine. ForgetStubCalls empties the list of names but leaves this
  // recorder's own calls, so both are still counted.
  EXPECT_EQ(elsewhere.size(), 2u);
}

class AssignmentDrawing : public Drawing {
 public:
  AssignmentDrawing() {
    // Row 0 and the rows past the last one are absent. An absent row ends a group, so the table
    // list yields 15 rows and the chooser list 14.
    for (i32 r = 0; r < 17; ++r) {
      block->table_rows[r]->present = r >= 1 && r <= 15 ? 1 : 0;
      block->chooser_rows[r]->present = r >= 1 && r <= 14 ? 1 : 0;
    }
    // The 46 windows match a full page: 15 row labels, 15 assigned entries, one heading and 15
    // choices.
    for (i32 i = 0; i < 46; ++i) Show(block->row_labels + i);
    // Distinct values mean that no two rows clash until a test plants a duplicate.
    for (i32 r = 0; r < 14; ++r) Table()[r] = static_cast<u16>(r);
    // The addresses only serve as markers, 0x10 apart, so a recorded pointer tells which heading
    // was used: 0x4000F0 is heading 15.
    for (i32 i = 0; i < 16; ++i) AssignmentHeadings[i] = Ptr<char>(0x400000 + 0x10 * i);
    Stub(SubmenuDrawWindow, [this](Ptr<SubmenuWindow> window) { drawn.push_back(window); });
  }
  // A window is skipped when its width is zero or it lies off the screen, so a test hides one by
  // changing a single value set here.
  static void Show(Ptr<SubmenuWindow> window) {
    window->width = GuestFloat(48);
    window->height = GuestFloat(24);
    window->y = GuestFloat(100);
  }
  Ptr<u16> Table() { return PlayerProfiles[0]->options->button_actions; }
  std::vector<Ptr<SubmenuWindow>> drawn;
};

TEST_F(AssignmentDrawing, RowsHoldingTheSameEntryAreRedAndHiddenRowsAreSkipped) {
  Table()[2] = 9;   // Rows 2 and 9 clash.
  Table()[14] = 4;  // The reset row's halfword is never a clash.
  block->assignments[5]->width = GuestFloat(0);
  block->row_labels[3]->y = GuestFloat(448);
  // With a height of 24 the window's bottom edge is at -6, still above the screen.
  block->row_labels[4]->y = GuestFloat(-30);       // Wholly above the screen.
  std::vector<std::pair<i32, i32>> entry_colours;  // entry, red
  Stub(SubmenuDrawStringAlt, [&](Ptr<char> text, i32, i32 pass, Ptr<void> colour, F32, F32, F32) {
    // A text can reach this drawer in more than one pass; keeping pass 0 alone gives one entry per
    // text.
    if (pass == 0) entry_colours.emplace_back(text.address, colour.As<FlatColourWords>()->r);
    return 0;
  });
  const auto& centred = Stub(SubmenuDrawStringAltCentred);
  Stub(SubmenuDrawIcon);
  for (i32 i = 0; i < 15; ++i) AssignmentEntryNames[i] = Ptr<char>(0x410000 + 0x10 * i);
  // The ordinary caption red of 200 must differ from the 240 of a clash, or the two could not be
  // told apart.
  TextBoxCaptionColour[0] = 200;
  AssignmentScreenDraw();
  // Labels: 12 centred (two hidden), the last left-aligned, and the heading; entries: all but the
  // narrow one.
  EXPECT_EQ(centred.size(), 13u);
  EXPECT_EQ(std::get<0>(centred.back()), Ptr<char>(0x400000));  // Heading 0: before the labels.
  // The terms are 15 labels less two hidden, 15 entries less the one of zero width, the heading,
  // and the 15 choices.
  EXPECT_EQ(drawn.size(), 13u + 14u + 1u + 15u);
  // The first pair is the last row's label, the one label that is left-aligned and so passes
  // through this drawer instead of the centred one.
  std::vector<std::pair<i32, i32>> expected = {{0x4000F0, 200}};
  for (i32 r = 0; r < 15; ++r) {
    if (r == 5) continue;
    // Row 14 holds 4, as row 4 does, yet both are expected in the ordinary 200.
    const i32 entry = Table()[r];
    expected.emplace_back(0x410000 + 0x10 * entry, r == 2 || r == 9 ? 240 : 200);
  }
  for (i32 r = 0; r < 15; ++r) expected.emplace_back(0x410000 + 0x10 * r, 200);
  EXPECT_EQ(entry_colours, expected);
  EXPECT_THAT(StubCallNames(), testing::Not(testing::Contains("SubmenuDrawIcon")));
}

TEST_F(AssignmentDrawing, AMissingRowEndsItsGroupAndTheChooserListServesEveryGroup) {
  block->chooser_row = 3;
  block->saved_row = 3;
  // If the table list were still consulted, its missing first row would leave the groups empty.
  block->table_rows[1]->present = 0;  // Not the list in use.
  block->chooser_rows[5]->present = 0;
  block->upper_marker = 1;
  block->message_shown = 1;
  Stub(SubmenuDrawStringAlt);
  const auto& centred = Stub(SubmenuDrawStringAltCentred);
  const auto& icons = Stub(SubmenuDrawIcon);
  const auto& lists = Stub(SubmenuDrawListWindow);
  AssignmentScreenDraw();
  // Chooser rows 1 to 4 come before the gap at 5, so labels, entries and choices have four windows
  // each, plus the heading.
  EXPECT_EQ(drawn.size(), 4u + 4u + 1u + 4u);
  // The four labels take places 0 to 3, so place 4 is the heading, here number 3 to match the
  // planted rows.
  EXPECT_EQ(std::get<0>(centred[4]), Ptr<char>(0x400030));
  EXPECT_THAT(icons, ElementsAre(FieldsAre(0, GuestFloat(252), GuestFloat(64), testing::_)));
  EXPECT_THAT(lists, ElementsAre(FieldsAre(&block->message_window)));
}

TEST_F(AssignmentDrawing, TheOverlayPulsesTheMarkersTheSelectorNamesAndHighlightsTheRow) {
  block->upper_marker = 1;
  block->lower_marker = 1;
  block->pulse_alpha = GuestFloat(90);
  const auto& icons = Stub(SubmenuDrawIconAnchored);
  const auto& pieces = Stub(SubmenuDrawTintedFigure);
  Stub(SubmenuDrawWindowCorners);
  struct Case {
    u8 selector;
    double upper, lower;
  };
  // Selector 0 pulses both markers, 1 the upper, 2 the lower and 3 neither; a marker that does not
  // pulse is drawn at 28.
  for (const Case& c : std::vector<Case>{{0, 90, 90}, {1, 90, 28}, {2, 28, 90}, {3, 28, 28}}) {
    block->pulse_selector = c.selector;
    AssignmentScreenDrawOverlay();
    // Each run draws the upper marker and then the lower, so the last two calls belong to the
    // current case.
    EXPECT_EQ(std::get<4>(icons[icons.size() - 2]), GuestFloat(c.upper));
    EXPECT_EQ(std::get<4>(icons.back()), GuestFloat(c.lower));
  }
  // The figure's item is the row less one, and the fade is cut toward zero: row 15 at 127.9 gives
  // 14 and 127.
  block->cursor_row = 15;
  block->fade = GuestFloat(127.9);
  AssignmentScreenDrawOverlay();
  // With the chooser open the saved row is highlighted, not the chooser's: 1 - 1 = 0. A fade of
  // -0.5 is cut to 0.
  block->chooser_row = 2;
  block->saved_row = 1;
  block->fade = GuestFloat(-0.5);
  AssignmentScreenDrawOverlay();
  EXPECT_THAT(std::vector(pieces.end() - 2, pieces.end()),
              ElementsAre(FieldsAre(14, 127), FieldsAre(0, 0)));
}

class PanelRows : public Drawing {
 public:
  PanelRows() {
    Stub(SubmenuDrawString);
    Stub(SubmenuDrawStringRight);
    // Two values are taken whatever the format is, so b means something only for formats that
    // print two numbers.
    Stub(FormatString, [this](Ptr<char>, Ptr<char> format, VarArgs values) {
      const i32 a = values.Next<i32>();
      const i32 b = values.Next<i32>();
      formats.push_back({format.address, a, b});
      return 0;
    });
    panel->state = 1;
  }
  struct Formatted {
    u32 format;
    i32 a, b;
    bool operator==(const Formatted&) const = default;
  };
  Ptr<RuledPanel> panel = New<RuledPanel>();
  std::vector<Formatted> formats;
};

TEST_F(PanelRows, TheShareOfTheTotalIsAWholePercentAtLeastOneOnceThereIsAPart) {
  struct Case {
    i16 total, part;
    i32 share, rest, rest_share;
  };
  // 1 of 200 is half a percent, raised to 1. The rest's share is 100 less the part's, so 2 of 3
  // gives 66 and 34, not 33. A total of 0 gives 0 for both shares instead of dividing.
  for (const Case& c : std::vector<Case>{
           {200, 1, 1, 199, 99}, {3, 2, 66, 1, 34}, {0, 5, 0, -5, 0}, {10, 0, 0, 10, 100}}) {
    SCOPED_TRACE(c.total);
    formats.clear();
    PlayerProfiles[0]->missions_started = static_cast<u16>(c.total);
    PlayerProfiles[0]->missions_accomplished = static_cast<u16>(c.part);
    SubmenuDrawProfileRows(panel);
    ASSERT_EQ(formats.size(), 4u);
    EXPECT_EQ(formats[0].format, 0x4D9CC8u);
    EXPECT_EQ(formats[0].a, 0x4D9C00);
    // Comparing b with itself leaves it unchecked, since this row's second value does not matter.
    EXPECT_EQ(formats[1], (Formatted{0x4D10D0, c.total, formats[1].b}));
    EXPECT_EQ(formats[2], (Formatted{0x4D10E0, c.part, c.share}));
    EXPECT_EQ(formats[3], (Formatted{0x4D10E0, c.rest, c.rest_share}));
  }
  panel->state = 0;
  ForgetStubCalls();
  SubmenuDrawProfileRows(panel);
  EXPECT_THAT(StubCallNames(), IsEmpty());
}

TEST_F(PanelRows, TheRowsStartFourBelowTheTopSixteenApartAndTheValuesEndEightInside) {
  // The left edge is 100, the top 50 and the width 200. Labels start at 100 + 8 = 108 and values
  // end at 100 + 200 - 8 = 292.
  PlantFloats(&panel->target_x, {100, 50, 200});
  const auto& labels = Stub(SubmenuDrawString);
  const auto& values = Stub(SubmenuDrawStringRight);
  SubmenuDrawEmptyProfileRows(panel);
  EXPECT_EQ(std::get<4>(labels[1]), GuestFloat(108));
  EXPECT_EQ(std::get<5>(labels[1]), GuestFloat(54));
  // Each label is drawn twice, first one to the right as a shadow, so odd places hold the text
  // itself and place 7 is the fourth row: 50 + 4 + 3 * 16 = 102.
  EXPECT_EQ(std::get<4>(labels[0]), GuestFloat(109));
  EXPECT_EQ(std::get<4>(labels[7]), GuestFloat(124));
  EXPECT_EQ(std::get<5>(labels[7]), GuestFloat(102));
  EXPECT_EQ(std::get<3>(values[3]), GuestFloat(292));
  EXPECT_EQ(formats[2], (Formatted{0x4D10E0, 0, 0}));
}

TEST_F(PanelRows, TheFlagCountAddsTheFlagsWithBitOneAndStopsAtAHundred) {
  const auto count = [&](i32 base, i32 flags, i32 record) {
    formats.clear();
    PlayerProfiles[0]->unk40 = static_cast<u32>(base);
    for (i32 r : {0, 2}) {
      for (i32 i = 0; i < 100; ++i) {
        // 0x03 has bit one set. 0x05 has the bits on either side of it but not bit one, so testing
        // the wrong bit would change the count.
        PlayerProfiles[r]->mission_marks.As<u8>()[i] = r == record && i < flags ? 0x03 : 0x05;
      }
    }
    SubmenuDrawFlagCountRow(panel);
    return formats.at(0);
  };
  // 95 + 10 would be 105, and the count stops at 100.
  EXPECT_EQ(count(95, 10, 0), (Formatted{0x4D9D00, 100, -1}));
  EXPECT_EQ(count(0, 37, 0), (Formatted{0x4D9D00, 37, -1}));
  // With 3 here the marks come from record 2 while the base still comes from record 0: 1 + 20 =
  // 21.
  SubmenuUnk4D9BA8 = 3;
  EXPECT_EQ(count(1, 20, 2), (Formatted{0x4D9D00, 21, -1}));
}

class Sprites : public Drawing {
 public:
  Sprites() {
    Stub(SubmenuEmitPrimitive, [this](Ptr<void> at, Ptr<void> sprite, Ptr<void> colour, F32 x,
                                      F32 y, F32 width, F32 height, F32) {
      const Ptr<FlatColourWords> c = colour.As<FlatColourWords>();
      emitted.push_back({sprite.address, c->r, c->a, HostFloat(x), HostFloat(y), HostFloat(width),
                         HostFloat(height)});
      // Callers chain the returned position into their next call, so the stub moves on by 96 bytes
      // as if a sprite had been written.
      return at.As<u8>(96).As<void>();
    });
    sends = &Stub(Submenu2DGifPath3);
    Packet2dBuffers[0] = NewBytes(1024);
    Packet2dBuffers[1] = NewBytes(1024);
  }
  struct Emitted {
    u32 sprite;
    i32 red, alpha;
    float x, y, width, height;
  };
  std::vector<Emitted> emitted;
  const Calls<Ptr<void>>* sends = nullptr;
};

TEST_F(Sprites, TheFigureHighlightsTheSpriteFourPastTheItem) {
  for (i32 i = 0; i < 18; ++i) FigureSprites[i]->width = 10;
  struct Case {
    i32 item, highlighted;  // -1: none
  };
  // The sprite is the item plus 4, so 13 reaches the last one, 17, and 14 falls past the end. -1
  // means no highlight, even though -1 + 4 would name sprite 3.
  for (const Case& c : std::vector<Case>{{-1, -1}, {0, 4}, {13, 17}, {14, -1}, {-4, 0}, {-2, 2}}) {
    SCOPED_TRACE(c.item);
    emitted.clear();
    EXPECT_EQ(SubmenuDrawTintedFigure(c.item, 127), 0);
    ASSERT_EQ(emitted.size(), 36u);
    // Each sprite is emitted twice, first as a shadow at half the alpha, 127 / 2 = 63, then
    // tinted: red 185 when highlighted, 62 otherwise.
    for (i32 i = 0; i < 18; ++i) {
      EXPECT_EQ(emitted[2 * i].red, 255);
      EXPECT_EQ(emitted[2 * i].alpha, 63);
      EXPECT_EQ(emitted[2 * i + 1].red, i == c.highlighted ? 185 : 62) << i;
      EXPECT_EQ(emitted[2 * i + 1].alpha, 127);
    }
  }
  // Six cases of 18 sprites make one send per sprite, so the shadow and the tinted copy share a
  // packet.
  EXPECT_EQ(sends->size(), 6u * 18u);
}

TEST_F(Sprites, ThePlaceholderIsTintedByChoiceAndAPictureIsUploadedAndShownAtNinetySix) {
  PlaceholderSprite->width = 60;
  PlaceholderSprite->height = 40;
  SubmenuDrawPicture(Ptr<TextureImage>(), 1, 1, 10.0f, 20.0f);
  ASSERT_EQ(emitted.size(), 2u);
  EXPECT_EQ(emitted[0].red, 255);
  EXPECT_EQ(emitted[0].alpha, 0);
  EXPECT_EQ(emitted[1].red, 255);  // (255, 200, 120)
  EXPECT_EQ(emitted[0].x, 26.0f);
  EXPECT_EQ(emitted[0].y, 58.0f);
  EXPECT_EQ(emitted[1].width, 60.0f);
  EXPECT_EQ(sends->size(), 1u);

  emitted.clear();
  const Ptr<TextureImage> image = NewBytes(0x40).As<TextureImage>();
  const auto& uploads = Stub(UploadSubmenuImagesAt);
  SubmenuDrawPicture(image, -1, 0, 10.0f, 20.0f);
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(image, 0x2F84, 0x3D20)));
  ASSERT_EQ(emitted.size(), 1u);
  EXPECT_EQ(emitted[0].sprite, 0x498DD0u);
  // A real picture is emitted once, without the placeholder's second sprite or its tint; 128 is
  // the GS's neutral value when it multiplies a texture by a colour.
  EXPECT_EQ(emitted[0].red, 128);
  EXPECT_EQ(emitted[0].width, 96.0f);
  EXPECT_EQ(emitted[0].height, 96.0f);
}

TEST_F(Sprites, TheNumberPanelFollowsTheWindowAndItsTextsStayAtTheSetUpPlace) {
  const Ptr<SubmenuWindow> window = New<SubmenuWindow>();
  ForgetStubCalls();
  // The window's state has not been set yet, so the panel must draw nothing.
  SubmenuDrawNumberPanel(window);
  EXPECT_THAT(StubCallNames(), IsEmpty());
  window->state = 1;
  // The current and target places differ, so the checks can tell them apart: the sprites use 50 +
  // 8 = 58, the texts 40 + 300 = 340.
  PlantFloats(window, {50, 60});
  PlantFloats(&window->target_x, {40, 70});
  Stub(FormatString);
  const auto& number = Stub(SubmenuDrawStringAltRight);
  const auto& text = Stub(SubmenuDrawString);
  SubmenuDrawNumberPanel(window);
  ASSERT_EQ(emitted.size(), 2u);
  EXPECT_EQ(emitted[0].x, 59.0f);
  EXPECT_EQ(emitted[0].y, 66.0f);
  EXPECT_EQ(emitted[1].x, 58.0f);
  EXPECT_EQ(std::get<3>(number[0]), GuestFloat(340));
  EXPECT_EQ(std::get<4>(number[0]), GuestFloat(75));
  // Pass 1 comes first, one right and one down as the shadow, and pass 0 then covers it at 70 + 10
  // = 80.
  EXPECT_THAT(
      text,
      ElementsAre(
          FieldsAre(testing::_, 255, 1, testing::_, GuestFloat(341), GuestFloat(81), testing::_),
          FieldsAre(testing::_, 255, 0, testing::_, GuestFloat(340), GuestFloat(80), testing::_)));
}

}  // namespace
}  // namespace lifted
