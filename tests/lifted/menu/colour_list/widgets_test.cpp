// The colour editor's 2D widgets, each made in its work block and run through its update, draw and
// final callbacks as the menu frame runs them: the swatch markers' and component marker's pulse,
// fades and close, the swatch row's and bars' fades and what they draw, and the component values'
// cross-fade and right alignment.
#include <string>
#include <vector>

#include "lifted/library/format/routines.h"
#include "lifted/menu/colour_list/records.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

// Runs the widgets on blocks in test memory, then reads back the block fields and the packets
// written. The base fixture allocates the blocks and aims the two global chain pointers at
// buffers; three derived fixtures add step floats, parameters or a text stub. A test plants its
// steps and colours, calls the creator, then the frame helper, which sets the input, rewinds both
// chains and runs the slot. Alphas and flags come from the block, drawn positions and colours from
// the second chain. A close asked for through MenuFadeAllLists shows its end as an empty draw
// entry.
constexpr u64 kChangeTrigger = 0x10000000;
constexpr u64 kUp = 0x10, kDown = 0x40;

std::vector<float> Alphas(Ptr<MenuSpriteRecord> first, Ptr<F32> glows, i32 count) {
  std::vector<float> alphas;
  for (i32 i = 0; i < count; ++i) {
    alphas.push_back(HostFloat((first + i)->alpha));
    alphas.push_back(HostFloat(glows[i]));
  }
  return alphas;
}

class Widgets : public GameTest {
 protected:
  Widgets() {
    SwatchMarkersPointer = New<SwatchMarkerBlock>();
    ComponentMarkerPointer = New<ComponentMarkerBlock>();
    SwatchRowPointer = New<SwatchRowBlock>();
    ComponentBarsPointer = New<ComponentBarsBlock>();
    ComponentValuesPointer = New<ComponentValuesBlock>();
    // The chains are set here as well as in Frame, because a test may call a draw routine straight
    // after the creator.
    MenuChain2Ptr = chain;
    MenuSubChain2Ptr = sub_chain;
    // A value spells its own place: colour 3, component 1 of group 2 holds 31, so a wrong index
    // shows in the number drawn.
    for (i32 k = 0; k < 5; ++k) {
      for (i32 c = 0; c < 3; ++c) *ColourSettings->values->At(2, k, c) = 10 * k + c;
    }
  }
  // One menu frame of a widget in `slot`: input, then its update, draw and final.
  void Frame(i32 slot, u64 input = 0) {
    // The input is overwritten on each call, so a trigger lasts one frame unless the test passes
    // it again.
    MenuInputBlock[0]->all = input;
    // Rewinding before the slot runs makes offsets from the two buffers cover the last frame
    // alone.
    MenuChain2Ptr = chain;
    MenuSubChain2Ptr = sub_chain;
    RunMenuSlot(slot);
  }
  bool Installed(i32 slot) const { return MenuSlotTables->draws[slot].Load().pc != 0; }
  u32 SubChainBytes() const { return static_cast<u32>(BytesBetween(sub_chain, MenuSubChain2Ptr)); }

  const Ptr<void> chain = NewBytes(0x1000);
  const Ptr<void> sub_chain = NewBytes(0x2000);
};

// ---- Swatch selection markers

class SwatchMarkers : public Widgets {
 protected:
  SwatchMarkers() {
    // The floats are planted one after another from the close step's address, so their order here
    // must be their order in memory.
    PlantFloats(&SwatchMarkerCloseStep, {10.0, 8.0, 4.0});  // close, rise, fall
  }
  Ptr<SwatchMarkerBlock> Block() const { return CurrentSwatchMarkers(); }
  std::vector<float> AlphasOf() const {
    return Alphas(Block()->upper_markers, Block()->glow_alpha, 5);
  }
};

TEST_F(SwatchMarkers, TheCreatorLaysOutTwoCornerMarkersAndGlowsForEachColourWithOnlyTheFirstShown) {
  // Planted before the creator runs to show which bits it keeps: the low byte 0xFF becomes 0x48,
  // the byte 0x78 at bits 32 to 39 is cleared, and 0x123456 above it survives.
  Block()->upper_markers->blend = 0x1234567800000000 | 0xFF;
  CreateSwatchMarkers();
  EXPECT_EQ(MenuSlotTables->draws[46].Load().pc, DrawSwatchMarkers.pc);
  EXPECT_EQ(Block()->slot, 46);
  const Ptr<MenuSpriteRecord> upper = Block()->upper_markers + 2;
  // Colours stand 56 pixels apart: the first upper marker starts at 36, so colour 2 starts at 36 +
  // 2 * 56 = 148 and is 20 wide.
  EXPECT_THAT(HostFloats(&upper->x0, 3), ElementsAre(148, 348, 1));
  EXPECT_THAT(HostFloats(&upper->x1, 3), ElementsAre(168, 368, 1));
  EXPECT_EQ(upper->blend_selectors, 0x48);
  EXPECT_EQ(Block()->upper_markers->blend, 0x1234560000000048u);  // FIX cleared
  EXPECT_THAT(HostFloats(&(Block()->lower_markers + 2)->x0, 2), ElementsAre(192, 380));
  EXPECT_EQ((Block()->lower_markers + 2)->u0, 20);
  EXPECT_THAT(HostFloats(&Block()->lower_glow->x0, 2), ElementsAre(80, 380));
  EXPECT_EQ(Block()->lower_glow->blend_selectors, 0x44);
  EXPECT_EQ(HostFloat(Block()->marker_fade_step[3]), 51);
  EXPECT_THAT(HostBytes(Block()->visible, 5), ElementsAre(1, 0, 0, 0, 0));

  // A draw before any update: index 0's four sprites, in glow, marker, glow, marker order.
  DrawSwatchMarkers(46);
  EXPECT_EQ(BytesBetween(chain, MenuChain2Ptr), 64);
  // Four sprite packets of 240 bytes, then 16 bytes that end the sub-chain.
  ASSERT_EQ(SubChainBytes(), 4 * 240 + 16);
  std::vector<u64> corners;
  for (i32 s = 0; s < 4; ++s) {
    // The GIF data starts 32 bytes into a packet, and its 13 quadwords fill the rest: 32 + 13 * 16
    // = 240.
    const std::vector<u64> xy =
        ValuesOf(gs::Reg::kXyzf2, DecodeGif(sub_chain.As<void>(240 * s + 32), 13));
    // X is the low 16 bits, in sixteenths of a pixel; 0x6C0 is the drawing offset, taken off to
    // get back to screen pixels.
    corners.push_back((xy[0] & 0xFFFF) / 16 - 0x6C0);
    corners.push_back((xy[1] & 0xFFFF) / 16 - 0x6C0);
  }
  EXPECT_THAT(corners, ElementsAre(40, 52, 36, 56, 80, 92, 76, 96));
}

TEST_F(SwatchMarkers, TheSelectedColourPulsesBetween32And128AndTheOthersStayDark) {
  CreateSwatchMarkers();
  ColourSettings->colour_slot = 2;
  Frame(46);
  EXPECT_THAT(HostBytes(Block()->visible, 5), ElementsAre(0, 0, 1, 0, 0));
  EXPECT_EQ(HostFloat((Block()->upper_markers + 2)->alpha), 32);
  EXPECT_EQ(Block()->rising, 1);
  std::vector<float> pulse;
  // Twelve rises of 8 bring 32 to 128, where the direction turns; the other three frames fall by 4
  // to 116.
  for (i32 f = 0; f < 15; ++f) {
    Frame(46);
    pulse.push_back(HostFloat((Block()->upper_markers + 2)->alpha));
  }
  EXPECT_THAT(pulse,
              ElementsAre(40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120, 128, 124, 120, 116));
  // The glow does not follow the marker down: it still holds 128 when the marker is at 116.
  EXPECT_EQ(HostFloat(Block()->glow_alpha[2]), 128);
}

TEST_F(SwatchMarkers, TheTriggerRestartsTheNewColourAt16AndFadesTheOldOneByFifths) {
  CreateSwatchMarkers();
  ColourSettings->colour_slot = 0;
  Frame(46);
  (Block()->upper_markers + 0)->alpha = GuestFloat(116);
  Block()->glow_alpha[0] = GuestFloat(128);
  ColourSettings->colour_slot = 1;
  Frame(46, kChangeTrigger);
  // The steps are a fifth of the alphas at the moment of the change, 116 / 5 and 128 / 5, so
  // marker and glow fade out together from different heights.
  EXPECT_FLOAT_EQ(HostFloat(Block()->marker_fade_step[0]), 23.2f);
  EXPECT_FLOAT_EQ(HostFloat(Block()->glow_fade_step[0]), 25.6f);
  // The restart at 16 and the first rise of 8 fall in the same update, hence 24.
  EXPECT_EQ(HostFloat((Block()->upper_markers + 1)->alpha), 24);
  EXPECT_EQ(HostFloat(Block()->glow_alpha[1]), 24);
  // The trigger frame counts as the first. Five fifths reach zero, but float rounding can leave a
  // remainder that takes a sixth frame.
  i32 frames = 1;
  while (Block()->visible[0] != 0 && frames < 10) Frame(46), ++frames;
  EXPECT_GE(frames, 5);
  EXPECT_LE(frames, 6);
  EXPECT_EQ(Block()->previous_index, 1);
}

TEST_F(SwatchMarkers, AClosePullsEveryGlowDownByTheStepAndTheFinalOfTheLastFrameFreesSlot46) {
  CreateSwatchMarkers();
  ColourSettings->colour_slot = 0;
  Frame(46);
  // 88 is no multiple of the close step of 10, so the ninth frame has 8 left and must stop at 0
  // instead of going negative.
  Block()->glow_alpha[0] = GuestFloat(88);
  MenuFadeAllLists = 1;
  std::vector<float> glows;
  for (i32 f = 0; f < 9; ++f) {
    // Checked before the frame runs, so the slot has to stay occupied until the ninth frame's own
    // final frees it.
    ASSERT_TRUE(Installed(46)) << f;
    Frame(46);
    glows.push_back(HostFloat(Block()->glow_alpha[0]));
    MenuFadeAllLists = 0;  // latched
  }
  EXPECT_THAT(glows, ElementsAre(78, 68, 58, 48, 38, 28, 18, 8, 0));
  EXPECT_EQ(Block()->finished, 1);
  EXPECT_FALSE(Installed(46));
  EXPECT_EQ(MenuSlotTables->updates[46].Load().pc, 0u);
}

TEST_F(SwatchMarkers, ATakenSlotMakesNoWidgetAndWritesNothing) {
  MenuSlotTables->draws[46] = MenuSlotRoutine(0x1234);
  // The whole block is compared, so a creator that fills in fields before it finds the slot taken
  // would be caught.
  const std::vector<u8> before = HostBytes(Block(), 1232);
  CreateSwatchMarkers();
  EXPECT_EQ(HostBytes(Block(), 1232), before);
  EXPECT_EQ(MenuSlotTables->updates[46].Load().pc, 0u);
  EXPECT_EQ((&MenuSlotTables->updates[0]).As<u32>()[-1], 0u);  // nothing in front of the table
}

// ---- Colour component marker

class ComponentMarker : public Widgets {
 protected:
  ComponentMarker() {
    PlantFloats(&ComponentMarkerCloseStep, {10.0, 8.0, 4.0});
    // The first row's box is 20 to 36 across and 296 to 312 down; later rows follow 16 lower each.
    params->left = GuestFloat(20), params->top = GuestFloat(296);
    params->right = GuestFloat(36), params->bottom = GuestFloat(312);
    params->step = GuestFloat(16);
    params->count = 3;
    params->slot_request = 47;
  }
  Ptr<ComponentMarkerBlock> Block() const { return CurrentComponentMarker(); }
  const Ptr<MenuListParams> params = New<MenuListParams>();
};

TEST_F(ComponentMarker, TheRowsMarkersStand16ApartAroundTheirGlowsAndRowZeroIsShown) {
  CreateColourComponentMarker(params);
  EXPECT_EQ(Block()->slot, 47);
  EXPECT_EQ(MenuSlotTables->finals[47].Load().pc, FinishColourComponentMarker.pc);
  EXPECT_EQ(Block()->row_count, 3u);
  // Markers reach 4 pixels beyond the row's box on each side: row 2 runs from 296 + 2 * 16 - 4 =
  // 324 to 312 + 32 + 4 = 348.
  const Ptr<MenuSpriteRecord> row2 = Block()->row_markers + 2;
  EXPECT_THAT(HostFloats(&row2->x0, 2), ElementsAre(16, 324));
  EXPECT_THAT(HostFloats(&row2->x1, 2), ElementsAre(40, 348));
  EXPECT_THAT(HostFloats(&Block()->row_glow->x0, 2), ElementsAre(20, 292));
  EXPECT_EQ(Block()->row_glow->u0, 48);
  EXPECT_THAT(HostBytes(Block()->visible, 3), ElementsAre(1, 0, 0));
}

TEST_F(ComponentMarker, DownFromTheLastRowRestartsRowZeroAt32AndFadesRowTwoInTheSameUpdate) {
  CreateColourComponentMarker(params);
  ColourSettings->component = 2;
  for (i32 f = 0; f < 8; ++f) Frame(47);
  // Both alphas are kept before the press, because the expected fade step is a fifth of these
  // values.
  const float marker = HostFloat((Block()->row_markers + 2)->alpha);
  const float glow = HostFloat(Block()->glow_alpha[2]);
  ASSERT_GT(glow, 0);
  ColourSettings->component = 0;  // the screen's wrap on Down
  Frame(47, kDown);
  // The restart at 32 is followed by a rise of 8 within the same update.
  EXPECT_EQ(HostFloat((Block()->row_markers + 0)->alpha), 40);
  EXPECT_EQ(HostFloat(Block()->glow_alpha[0]), 40);
  EXPECT_FLOAT_EQ(HostFloat((Block()->row_markers + 2)->alpha), marker - marker / 5);
  EXPECT_FLOAT_EQ(HostFloat(Block()->glow_alpha[2]), glow - glow / 5);
  // Up on the selected row restarts it too.
  Frame(47, kUp);
  EXPECT_EQ(HostFloat((Block()->row_markers + 0)->alpha), 40);
  // The step is a fifth of 32, not of the 40 read above: it is taken after the restart and before
  // the rise.
  EXPECT_FLOAT_EQ(HostFloat(Block()->marker_fade_step[0]), 6.4f);
}

TEST_F(ComponentMarker, AFadeRequestOnlyDimsWhileItIsSetButACloseEndsTheWidget) {
  CreateColourComponentMarker(params);
  for (i32 f = 0; f < 12; ++f) Frame(47);
  const float before = HostFloat(Block()->glow_alpha[0]);
  // A leave request takes one close step of 10 from the glow but does not set closing, so clearing
  // it lets the widget live on.
  MenuLeaveRequest = 1;
  Frame(47);
  MenuLeaveRequest = 0;
  EXPECT_EQ(HostFloat(Block()->glow_alpha[0]), before - 10);
  EXPECT_EQ(Block()->closing, 0);
  Frame(47);
  EXPECT_EQ(Block()->finished, 0);
  MenuFadeAllLists = 1;
  // The bound keeps a widget that never closes from hanging the test; 20 steps of 10 can take away
  // 200.
  for (i32 f = 0; f < 20 && Installed(47); ++f) Frame(47);
  EXPECT_FALSE(Installed(47));
  EXPECT_EQ(Block()->finished, 1);
}

TEST_F(ComponentMarker, ACountBeyondTheBlocksTenRowsIsKeptToTen) {
  params->count = 40;
  // With 40 rows asked for, the slot and the glow's u0 must still come out as they do for three
  // rows, so the row loops may not run past their arrays.
  Block()->slot = 0x5A5A;
  CreateColourComponentMarker(params);
  EXPECT_EQ(Block()->row_count, 10u);
  EXPECT_EQ(Block()->slot, 47);
  EXPECT_EQ(Block()->row_glow->u0, 48);
  DrawColourComponentMarker(47);
  // One visible row costs two sprites of 240 bytes, its glow and its marker.
  EXPECT_EQ(SubChainBytes(), 480u + 16);
}

TEST_F(ComponentMarker, WithNoRowsOnlyTheCallAndReturnAreDrawnAndTheWidgetNeverEnds) {
  params->count = 0;
  CreateColourComponentMarker(params);
  // The close is requested, yet after five frames the slot is still taken; a caller that passes a
  // count of zero cannot rely on a close to free it.
  MenuFadeAllLists = 1;
  for (i32 f = 0; f < 5; ++f) Frame(47);
  EXPECT_EQ(BytesBetween(chain, MenuChain2Ptr), 64);
  EXPECT_EQ(SubChainBytes(), 16u);
  EXPECT_TRUE(Installed(47));
}

// ---- Swatch row and component bars

TEST_F(Widgets, TheSwatchRowFadesInToExactly128AndDrawsTheGroupsColoursScaled) {
  PlantFloats(&SwatchRowFadeOutStep, {16.0, 40.0, 2.0});  // out, in, scale
  // A part_cursor of 3 selects group 2, the group the fixture filled.
  ColourSettings->part_cursor = 3;
  *ColourSettings->values->At(2, 4, 2) = -1;
  CreateColourSwatchRow();
  EXPECT_EQ(CurrentSwatchRow()->slot, 321);
  EXPECT_EQ(CurrentSwatchRow()->group, 2);
  std::vector<float> fade;
  for (i32 f = 0; f < 4; ++f) {
    Frame(321);
    fade.push_back(HostFloat(CurrentSwatchRow()->alpha));
  }
  // The fourth step would give 160, so it is held at 128.
  EXPECT_THAT(fade, ElementsAre(40, 80, 120, 128));
  ASSERT_EQ(SubChainBytes(), 5 * 240 + 16);
  const std::vector<DecodedWrite> last = DecodeGif(sub_chain.As<void>(240 * 4 + 32), 13);
  const std::vector<u64> rgba = ValuesOf(gs::Reg::kRgbaq, last);
  // Colour 4: 40, 41 and -1, doubled; -2 keeps its low eight bits.
  EXPECT_EQ(rgba[0] & 0xFFFFFFFF, 0x80u << 24 | 0xFEu << 16 | 82u << 8 | 80u);
  const std::vector<u64> xyz = ValuesOf(gs::Reg::kXyzf2, last);
  EXPECT_EQ((xyz[0] & 0xFFFF) / 16 - 0x6C0, 48u + 4 * 56);
  // Drawing leaves the stored rectangle at the first swatch, although the fifth was drawn at 48 +
  // 4 * 56 = 272; otherwise the row would drift from frame to frame.
  EXPECT_EQ(HostFloat(CurrentSwatchRow()->x0), 48);
  EXPECT_EQ(HostFloat(CurrentSwatchRow()->x1), 84);
}

TEST_F(Widgets, ACloseOnTheFirstFrameFinishesTheSwatchRowAndTheBarsBeforeTheyAreSeen) {
  PlantFloats(&SwatchRowFadeOutStep, {16.0, 40.0, 1.0});
  PlantFloats(&ComponentBarsFadeOutStep, {16.0, 40.0});
  // Set before the creators run, so the first update already closes from an alpha of 0.
  MenuFadeAllLists = 1;
  CreateColourSwatchRow();
  CreateColourComponentBars();
  Frame(321);
  Frame(50);
  EXPECT_FALSE(Installed(321));
  EXPECT_FALSE(Installed(50));
  EXPECT_EQ(HostFloat(CurrentSwatchRow()->alpha), 0);
  EXPECT_EQ(CurrentComponentBars()->finished, 1);
}

TEST_F(Widgets, EachBarRunsFrom64ByItsComponentAndIsShadedBetweenItsTwoHues) {
  // At 100 a frame, the second frame would pass 128 and is held there, which is why two frames are
  // run.
  PlantFloats(&ComponentBarsTop, {292.0, 16.0, 100.0});  // top, out, in
  ColourSettings->part_cursor = 3;
  ColourSettings->colour_slot = 1;
  *ColourSettings->values->At(2, 1, 1) = -1;
  CreateColourComponentBars();
  Frame(50);
  Frame(50);
  EXPECT_EQ(HostFloat(CurrentComponentBars()->left_alpha), 128);
  EXPECT_EQ(HostFloat(CurrentComponentBars()->right_alpha), 128);
  ASSERT_EQ(SubChainBytes(), 3 * 336 + 16);
  std::vector<i32> ends;
  for (i32 i = 0; i < 3; ++i) {
    // A bar's packet has 32 bytes in front of 19 quadwords, 336 in all.
    const std::vector<DecodedWrite> quad = DecodeGif(sub_chain.As<void>(336 * i + 32), 19);
    const std::vector<u64> xyz = ValuesOf(gs::Reg::kXyzf2, quad);
    const std::vector<u64> rgba = ValuesOf(gs::Reg::kRgbaq, quad);
    ends.push_back(static_cast<i32>(xyz[2] & 0xFFFF) / 16 - 0x6C0);
    // Dividing Y by 8 rather than 16 doubles it, because a GS line here covers two screen lines;
    // the bars then stand 16 apart from 292.
    EXPECT_EQ((xyz[0] >> 16 & 0xFFFF) / 8 - 0xF20, 292u + 16 * i);
    if (i == 0) EXPECT_EQ(rgba[0] & 0xFFFFFF, 23u << 16 | 9u << 8 | 245u);
    if (i == 0) EXPECT_EQ(rgba[2] & 0xFFFFFF, 26u << 16 | 131u << 8 | 249u);
  }
  // Red 10, green -1, blue 12 of colour 1.
  EXPECT_THAT(ends, ElementsAre(74, 63, 76));
  // The stored top is back at 292 after the third bar was drawn at 324, so the next frame starts
  // from the same place.
  EXPECT_EQ(HostFloat(CurrentComponentBars()->y0), 292);
}

// ---- Component values

class ComponentValues : public Widgets {
 protected:
  ComponentValues() {
    PlantString(&ComponentValueFormat, "%d");
    // The last two floats are the right edges, 400 for the shown lines and 500 for the incoming
    // ones. During a change the shown lines lose 32 a frame and the incoming ones gain 64.
    PlantFloats(&ComponentValuesFadeOutStep, {32.0, 32.0, 64.0, 400.0, 500.0});
    // Text goes to this stub instead of the chain, so a test compares strings, positions and
    // alphas, and the sub-chain keeps just its closing 16 bytes.
    Stub(MenuStringSpanGrouping, [this](Ptr<MenuStringParams> line) {
      drawn.push_back({HostString(line->text.Load().As<char>()), HostFloat(line->x),
                       HostFloat(line->y), HostFloat(line->colour[3])});
      return 0;
    });
    ColourSettings->part_cursor = 3;
  }
  struct Line {
    std::string text;
    float x, y, alpha;
    friend bool operator==(const Line&, const Line&) = default;
  };
  Ptr<ComponentValuesBlock> Block() const { return CurrentComponentValues(); }
  std::vector<Line> drawn;
};

TEST_F(ComponentValues, TheLinesFadeInAtTheSecondEdgeThenBecomeTheShownLinesAtTheFirst) {
  ColourSettings->colour_slot = 1;
  CreateColourComponentValues();
  EXPECT_EQ(Block()->blend_selectors, 0x48);
  Frame(48);
  // Colour 1 of group 2: 10, 11 and 12, two digits of 12 pixels each, ending at 500.
  EXPECT_THAT(drawn, ElementsAre(Line{"10", 476, 300, 64}, Line{"11", 476, 316, 64},
                                 Line{"12", 476, 332, 64}));
  drawn.clear();
  // The second step brings the incoming alpha to 128, which ends the change: the same colour is
  // now drawn at the first edge, 400 - 2 * 12 = 376.
  Frame(48);
  EXPECT_EQ(Block()->changing, 0);
  EXPECT_EQ(HostFloat(Block()->shown_alpha), 128);
  EXPECT_THAT(drawn, ElementsAre(Line{"10", 376, 300, 128}, Line{"11", 376, 316, 128},
                                 Line{"12", 376, 332, 128}));
}

TEST_F(ComponentValues, OnAChangeBothColoursAreDrawnAtTheirOwnEdgesUntilTheSwap) {
  ColourSettings->colour_slot = 1;
  CreateColourComponentValues();
  Frame(48);
  Frame(48);
  ColourSettings->colour_slot = 3;
  *ColourSettings->values->At(2, 3, 0) = 7;
  drawn.clear();
  Frame(48, kChangeTrigger);
  ASSERT_EQ(drawn.size(), 6u);
  // The shown lines come first, at 128 - 32 = 96, still with the old colour; the incoming single
  // digit starts at 500 - 12 = 488.
  EXPECT_EQ(drawn[0], (Line{"10", 376, 300, 96}));
  EXPECT_EQ(drawn[3], (Line{"7", 488, 300, 64}));
  // With the trigger frame this makes four steps of 32, enough to take the old lines from 128 to
  // 0.
  for (i32 f = 0; f < 3; ++f) Frame(48);
  EXPECT_EQ(Block()->shown_index, 3);
  EXPECT_EQ(Block()->changing, 0);
}

TEST_F(ComponentValues, CreatedDuringACloseTheWidgetEndsOnItsFirstFrameWithoutAGlyph) {
  MenuFadeAllLists = 1;
  CreateColourComponentValues();
  Frame(48);
  EXPECT_TRUE(drawn.empty());
  EXPECT_FALSE(Installed(48));
  EXPECT_EQ(SubChainBytes(), 16u);
}

}  // namespace
}  // namespace lifted
