/*
 * Checks the flat layer drawn over the map: bars, blinking labels, number readouts, minus signs,
 * markers and one textured quad. Every test sets globals and records, calls DrawMapOverlay2D, and
 * reads back what the stubs collected. UI sprites are split by texture into ui and digits, while
 * signs and the gauge go through another routine and land in nearest. The lists keep draw order
 * and many checks rely on fixed positions in them, so adding or moving a sprite in the routine
 * shifts the indexes here.
 */
#include <bit>

#include "lifted/flow/results/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

float Host(F32 value) { return std::bit_cast<float>(value.bits); }

// The texture value is what tells a sprite's kind: the stub puts anything that is not kUi among
// the digits.
constexpr u64 kUi = 0x2007EC0622C11580, kDigits = 0x8007EC0622411180;

// A recorded UI or digit sprite, with the alpha taken from the colour block at the time of the
// call.
struct Sprite {
  i32 x, y, w, h;
  i32 a;
  float u, v;
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

class MapOverlay2dTest : public GameTest {
 protected:
  // Prepares what a draw reads through pointers, with an identity view matrix so that positions
  // and quad corners pass through unturned unless a test changes it.
  MapOverlay2dTest() {
    MapOverlayStatePtr = &MapOverlayRecord;
    PlayerRecords[0]->spec->mission_entry = entry;
    for (i32 i = 0; i < 4; ++i) MapOverlayRecord->view_matrix->rows[i]->lanes[i] = 1.0f;
    Stub(sceGsSyncPath);
    Stub(DrawProjectedSprite);
    Stub(DrawMapTexturedQuad);
    Stub(DrawUiSprite,
         [this](i32 x, i32 y, i32 w, i32 h, u64 tex0, Ptr<FlatColourWords> c, F32 u, F32 v) {
           (tex0 == kUi ? ui : digits).push_back({x, y, w, h, c->a, Host(u), Host(v)});
         });
  }

  std::vector<Sprite> ui, digits;
  // Large enough to include byte 0x28, which selects the layout.
  const Ptr<u8> entry = New<u8>(0x40);
  const Calls<i32, i32>& sounds = Stub(PlaySoundEffect);
  // Each sign or gauge as it was drawn: corners and depth, texture, and ST.
  struct Nearest {
    std::vector<i32> corners;
    u64 tex0;
    std::vector<float> st;
  };
  std::vector<Nearest> nearest;
  const Calls<Ptr<FlatColourWords>, Ptr<FlatVertexPair>, u64, Ptr<TexCoordPair>, u32>&
      nearest_calls =
          Stub(DrawTexturedSpriteNearest, [this](Ptr<FlatColourWords>, Ptr<FlatVertexPair> v,
                                                 u64 tex0, Ptr<TexCoordPair> st, u32 tag_word) {
            EXPECT_EQ(tag_word, 0x302B4000u);
            // Only the first vertex's depth is kept. Corners are in sixteenths of a pixel from the
            // origin 0x6C00, 0x7900, with y at half height: 0x7980 is row 8, for an overlay y of
            // 16.
            nearest.push_back({{v->first->x, v->first->y, v->second->x, v->second->y, v->first->z},
                               tex0,
                               {Host(st->s0), Host(st->t0), Host(st->s1), Host(st->t1)}});
            return 0;
          });
};

// A zero layout byte gives 48 sprites and no gauge. A nonzero one gives 43 and the gauge, plus two
// sprites for each label whose flag is set.
TEST_F(MapOverlay2dTest, TheLayoutByteChoosesTheBarsAndTheLabelsBlinkWithTheFrameCount) {
  DrawMapOverlay2D();  // layout B, no labels
  EXPECT_EQ(ui.size(), 48u);
  EXPECT_TRUE(nearest.empty());  // no gauge, and every readout is positive
  EXPECT_EQ(ui[0], (Sprite{16, 16, 84, 20, 128, 0, 236}));
  EXPECT_EQ(ui[5], (Sprite{16, 44, 136, 8, 128, 0, 212}));
  EXPECT_EQ(ui[9], (Sprite{24, 56 + 12, 8, 8, 128, 236, 212}));
  EXPECT_EQ(ui[44], (Sprite{16, 408, 184, 8, 128, 0, 228}));

  entry[0x28] = 0x80;  // negative, but not 0: layout A with its gauge
  PlayerRecords[0]->spec->map_label_flags = 3;
  PlantFloats(&MapLabelV0, {150, 160, 0.25});  // and the second label's v, and the gauge's t
  struct Case {
    i32 frames, alpha;
    size_t sounds;
  };
  // The label alpha has a period of 96 frames: it climbs by 2 from 32 to 128 at frame 48, then
  // falls again. Frame 47 gives 32 + 94 = 126, and frame 95 gives 128 - 94 = 34. The sound plays
  // at the peak, and its count runs on through the cases.
  for (const Case c : {Case{0, 32, 0}, Case{47, 126, 0}, Case{48, 128, 1}, Case{95, 34, 1},
                       Case{96, 32, 1}, Case{144, 128, 2}}) {
    ui.clear();
    MapOverlayRecord->frame_count = c.frames;
    DrawMapOverlay2D();
    ASSERT_EQ(ui.size(), 43u + 4u) << c.frames;
    EXPECT_EQ(ui[23], (Sprite{516, 332, 108, 28, c.alpha, 0, 150})) << c.frames;
    EXPECT_EQ(ui[25], (Sprite{516, 388, 108, 28, c.alpha, 0, 160})) << c.frames;
    // The first sprite after the labels is back at full alpha, so the blink must not leak into
    // what follows.
    EXPECT_EQ(ui[27].a, 128);
    EXPECT_EQ(sounds.size(), c.sounds) << c.frames;
  }
  EXPECT_THAT(sounds[0], FieldsAre(41, 80));
  // One gauge for each of the six frames and no minus signs, since every readout is still
  // positive.
  ASSERT_EQ(nearest.size(), 6u);
  EXPECT_EQ(nearest[0].tex0, kUi);
  EXPECT_EQ(nearest[0].corners, std::vector<i32>({0x8D00, 0x7980, 0x9240, 0x7A20, 0xFFFFF0}));
  EXPECT_EQ(nearest[0].st, std::vector<float>({0.734375f, 0.25f, 0.79296875f, 1.0f}));
}

// Readouts have a fixed number of digits, padded with zeros and cut from the left: 1234567 in six
// places shows 234567. The angles are scaled by 100 first, so 1.25 reads 125.
TEST_F(MapOverlay2dTest, TheReadoutsShowTheLowDigitsOfTheirMagnitudesAfterAMinusSign) {
  PlantFloats(MapOverlayRecord->view_matrix->rows[3], {10, -5, 1234567, 1});
  PlantFloats(MachineObjects[0]->position, {42, 7, -3, 1});
  PlantFloats(MapOverlayRecord->angles, {0.5, 1.25, 3, 0});
  PlantFloats(&MapReadoutScale, {100});
  PlantFloats(&MachineObjects[0]->zone_level, {-7.9});
  DrawMapOverlay2D();

  // Each row's digits as a number, read off their u.
  std::vector<i32> rows;
  size_t at = 0;
  // Digits per row, in draw order: two readouts of three rows, three angles, then the large
  // readout with two digits because it is negative. A digit's u is its value times the glyph
  // width, 12 for the large font and 8 for the small.
  for (const i32 count : {6, 6, 6, 6, 6, 6, 3, 3, 3, 2}) {
    i32 number = 0;
    for (i32 k = 0; k < count; ++k, ++at)
      number = number * 10 + static_cast<i32>(digits[at].u) / (count == 2 ? 12 : 8);
    rows.push_back(number);
  }
  // The view's own translation, seen through its transpose, with x and z negated.
  EXPECT_EQ(rows, std::vector<i32>({10, 5, 234567, 42, 7, 3, 50, 125, 300, 7}));
  EXPECT_EQ(digits[0], (Sprite{44, 56, 8, 8, 128, 0, 248}));
  EXPECT_EQ(digits[17], (Sprite{84, 80, 8, 8, 128, 56, 248}));  // readout 1, third row, last digit
  EXPECT_EQ(digits[18 + 6], (Sprite{44, 380, 8, 8, 128, 0, 248}));
  EXPECT_EQ(digits[36], (Sprite{68, 108, 8, 8, 128, 0, 248}));
  EXPECT_EQ(digits[45], (Sprite{28, 421, 12, 14, 128, 0, 224}));
  EXPECT_EQ(digits[46], (Sprite{40, 421, 12, 14, 128, 84, 224}));
  // Drawn after the large readout's digits, from a place beyond the ten glyphs: 120 is 10 * 12.
  EXPECT_EQ(digits[47], (Sprite{52, 421, 12, 14, 128, 120, 224}));

  // Minus signs: readout 1's three rows, readout 2's second and third, and the large one.
  std::vector<std::vector<i32>> signs;
  // In readout 2 the machine's y of 7 gets a minus sign and its z of -3 keeps its own, while x is
  // shown as it stands. The first sign spans x 37 to 43, just left of the digit at 44.
  for (const Nearest& sign : nearest) signs.push_back(sign.corners);
  EXPECT_EQ(signs, (std::vector<std::vector<i32>>{{28240, 31440, 28336, 31456, 0xFFFFF0},
                                                  {28240, 31536, 28336, 31552, 0xFFFFF0},
                                                  {28240, 31632, 28336, 31648, 0xFFFFF0},
                                                  {28240, 34032, 28336, 34064, 0xFFFFF0},
                                                  {28240, 34128, 28336, 34160, 0xFFFFF0},
                                                  {0x6D00, 34384, 28080, 34416, 0xFFFFF0}}));
  EXPECT_EQ(nearest[0].tex0, kDigits);
  // In texels of a 256 wide texture this is 25 to 26 across and 248 to 250 down. The other two
  // kinds of sign use slightly different extents.
  EXPECT_EQ(nearest[0].st, std::vector<float>({0.09765625f, 0.96875f, 0.1015625f, 0.9765625f}));
  EXPECT_EQ(nearest[3].st, std::vector<float>({0.09765625f, 0.96875f, 0.10546875f, 0.9765625f}));
  EXPECT_EQ(nearest[5].st, std::vector<float>({0.09765625f, 0.96875f, 0.1015625f, 0.96875f}));
}

// Limits apply before the digits are split. 1234.7 shows 999 and -150 shows 99 beside its sign.
// -0.5 is cut to 0, counts as not negative, and so takes the three-digit form.
TEST_F(MapOverlay2dTest, TheLargeReadoutIsHeldToMinusNinetyNineAndNineHundredNinetyNine) {
  struct Case {
    double value;
    std::vector<float> us;
  };
  for (const Case& c : {Case{1234.7, {108, 108, 108}}, Case{-150, {108, 108}},
                        Case{-0.5, {0, 0, 0}}, Case{5, {0, 0, 60}}}) {
    digits.clear();
    PlantFloats(&MachineObjects[0]->zone_level, {c.value});
    DrawMapOverlay2D();
    std::vector<float> us;
    for (const Sprite& s : digits) {
      // Height 14 picks out the large font, and x 52 is the sprite that follows the number.
      if (s.h == 14 && s.x != 52) us.push_back(s.u);
    }
    EXPECT_EQ(us, c.us) << c.value;
  }
}

TEST_F(MapOverlay2dTest, MarkersAreDrawnByTheirFlagsAndTheQuadTurnsWithTheView) {
  const auto& markers = Stub(DrawProjectedSprite);
  const auto& quads = Stub(DrawMapTexturedQuad);
  // The label pointers are plain marker addresses; the stub only records them, so nothing needs to
  // be there.
  MapMarkerLabels[0] = Ptr<char>(0x1000), MapMarkerLabels[2] = Ptr<char>(0x2000);
  MapMarkerCount = 3;
  MapMarkerTable[0]->shown = 1, MapMarkerTable[0]->always_shown = 1, MapMarkerTable[0]->kind = 2;
  MapMarkerTable[1]->shown = 1;  // only while the labels' second bit is set
  MapMarkerTable[2]->kind = 2;   // not shown
  // Offsets are added to (560, 40) after x is halved and y quartered, cut toward zero: -3 gives
  // 559 where rounding down would give 558, and 20 gives 45.
  PlantFloats(MapQuadCorners, {-3, -5, 0, 1, 3, 7, 0, 1, -1.9, -3, 0, 1, 1.9, 20, 0, 1});
  PlantFloats(&MapQuadS1, {0.75, 0.25});  // and S0
  DrawMapOverlay2D();

  ASSERT_EQ(markers.size(), 2u);
  // The first marker is the machine itself with label 0. Table entries follow, and their kind
  // selects both colour and label.
  EXPECT_EQ(std::get<0>(markers[0]), Ptr<Vec4>(MachineObjects[0]->position));
  EXPECT_EQ(std::get<2>(markers[0]), Ptr<char>(0x1000));
  EXPECT_THAT(markers[1], FieldsAre(Ptr<Vec4>(MapMarkerTable[0]->position),
                                    Ptr<FlatColourWords>(MapMarkerColours[2]), Ptr<char>(0x2000)));
  PlayerRecords[0]->spec->map_label_flags = 2;
  DrawMapOverlay2D();
  // The second bit brings in marker 1, so this frame adds three calls; marker 2 still stays out.
  EXPECT_EQ(markers.size(), 2u + 3u);

  ASSERT_EQ(quads.size(), 2u);
  const auto& [colour, vertices, tex0, st] = quads[0];
  EXPECT_EQ(tex0, 0x8007E086213139C0u);
  EXPECT_EQ(std::vector<i32>({colour->r, colour->a}), std::vector<i32>({128, 128}));
  std::vector<i32> placed;
  for (i32 n = 0; n < 4; ++n) placed.insert(placed.end(), {vertices[n]->x, vertices[n]->y});
  EXPECT_EQ(placed, std::vector<i32>({559, 39, 561, 41, 560, 40, 560, 45}));
  EXPECT_EQ(std::vector<float>({Host(st->s0), Host(st->t0), Host(st->s1), Host(st->t1)}),
            std::vector<float>({0.25f, 0.0f, 0.75f, 0.3125f}));
}

}  // namespace
}  // namespace lifted
