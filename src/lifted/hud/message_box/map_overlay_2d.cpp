// The map overlay's 2D layer: its panel frame, header, blinking labels and bars, the numeric
// readouts of view, position, angles and one more value, the markers, and a quad that turns with
// the view.
#include "lifted/flow/results/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/records/screen.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

// The UI pieces, in a 256 x 256 texture that other code has placed; the digits in another.
constexpr u64 kUiTexture = gs::Tex0{.tbp0 = 0x1580,
                                    .tbw = 4,
                                    .psm = gs::Psm::kT4HH,
                                    .tw = 8,
                                    .th = 8,
                                    .tcc = true,
                                    .cbp = 0x3F60,
                                    .cld = gs::ClutLoad::kAlways}
                               .Encode();
// Digits and UI pieces share the palette at 0x3F60. This one loads it only when the GS's
// remembered CBP0 differs, so runs of digits need no reload. The turning quad below has a palette
// of its own at 0x3F04 and follows the same rule.
constexpr u64 kDigitsTexture = gs::Tex0{.tbp0 = 0x1180,
                                        .tbw = 4,
                                        .psm = gs::Psm::kT4HL,
                                        .tw = 8,
                                        .th = 8,
                                        .tcc = true,
                                        .cbp = 0x3F60,
                                        .cld = gs::ClutLoad::kIfNotCbp0}
                                   .Encode();
constexpr u64 kQuadTexture = gs::Tex0{.tbp0 = 0x39C0,
                                      .tbw = 4,
                                      .psm = gs::Psm::kT8,
                                      .tw = 8,
                                      .th = 8,
                                      .tcc = true,
                                      .cbp = 0x3F04,
                                      .cld = gs::ClutLoad::kIfNotCbp0}
                                 .Encode();
// Pins the packed TEX0 words, so an edit to a field above fails the build instead of sampling
// another part of GS memory.
static_assert(kUiTexture == 0x2007EC0622C11580);
static_assert(kDigitsTexture == 0x8007EC0622411180);
static_assert(kQuadTexture == 0x8007E086213139C0);

constexpr i32 kDepth = 0xFFFFF0;
constexpr i32 kFog = 16;

// A sprite of the 640 x 448 frame and its texture origin in texels.
struct Piece {
  i32 x, y, w, h;
  i32 u, v;
};

// What the three phases share of the drawer's frame.
struct Frame {
  // All three point to scratch storage in DrawMapOverlay2D. What one draw leaves in them is still
  // there for the next, and the colour is relied on across phases.
  Ptr<FlatVertexPair> sign;  // also the gauge's corners
  Ptr<FlatColourWords> colour;
  Ptr<TexCoordPair> st;
};

void Draw(const Frame& frame, const Piece& p, u64 texture = kUiTexture) {
  DrawUiSprite(p.x, p.y, p.w, p.h, texture, frame.colour, ToFloat(p.u), ToFloat(p.v));
}

// Takes v as a float, for the blinking labels, whose v comes from MapLabelV0 and MapLabelV1 rather
// than from a table of whole texels.
void DrawUi(const Frame& frame, i32 x, i32 y, i32 w, i32 h, i32 u, F32 v) {
  DrawUiSprite(x, y, w, h, kUiTexture, frame.colour, ToFloat(u), v);
}

// ---- Phase 1: the frame, the labels and the bars

constexpr Piece kHeader[] = {{16, 16, 84, 20, 0, 236},
                             {100, 16, 28, 20, 0, 236},
                             {128, 16, 28, 20, 84, 236},
                             {156, 16, 28, 20, 0, 236},
                             {184, 16, 28, 20, 112, 236}};

// Each box of digit rows: a strip above it, its two edges, and a label on each row.
struct Box {
  Piece strip;
  i32 top;
};
// The tops 56, 108 and 368 are also those of kView, kAngles and kPosition, in that order. A box
// and its readout have to be moved together.
constexpr Box kBoxes[] = {{{16, 44, 136, 8, 0, 212}, 56},
                          {{16, 96, 92, 8, 136, 212}, 108},
                          {{16, 356, 120, 8, 84, 220}, 368}};

// The pieces abut from x 216 to 528. The next table resumes at 612, and DrawGauge fills the 84
// pixels between.
constexpr Piece kLayoutA[] = {{216, 16, 48, 4, 204, 248}, {264, 16, 48, 4, 206, 248},
                              {312, 16, 48, 4, 206, 248}, {360, 16, 48, 4, 206, 248},
                              {408, 16, 48, 4, 206, 248}, {456, 16, 44, 4, 206, 248},
                              {500, 16, 28, 20, 172, 236}};
constexpr Piece kLayoutAAfterGauge[] = {
    {612, 16, 12, 20, 192, 236}, {204, 420, 20, 16, 140, 240}, {224, 420, 28, 16, 144, 240},
    {252, 432, 48, 4, 206, 248}, {300, 432, 48, 4, 206, 248},  {348, 432, 48, 4, 206, 248},
    {396, 432, 48, 4, 206, 248}, {444, 432, 48, 4, 206, 248},  {492, 432, 20, 4, 236, 248}};
constexpr Piece kClosing[] = {{16, 408, 184, 8, 0, 228},
                              {68, 420, 48, 16, 204, 220},
                              {116, 420, 36, 16, 208, 220},
                              {152, 420, 48, 16, 208, 220}};

constexpr Rgb kHeaderColour{160, 16, 0};
constexpr Rgb kPanelColour{255, 128, 0};
constexpr i32 kPulseSound = 41;
constexpr i32 kPulseSoundVolume = 80;

// Rises by 2 a frame from 32 over 48 frames, then falls from 128.
i32 PulseAlpha(i32 frames) {
  // The two halves meet without a jump: frame 47 gives 126, frame 48 gives 128, frame 95 gives 34
  // and frame 96 is back at 32. The count must not be negative; the set-up starts it at 0.
  const i32 phase = frames % 48;
  return frames % 96 < 48 ? 32 + 2 * phase : 128 - 2 * phase;
}

void DrawGauge(const Frame& frame) {
  const F32 t0 = MapGaugeT0;
  // Raw GS coordinates in sixteenths of a pixel: 0x9240 - 0x8D00 is 1344, or 84 pixels, the width
  // of the gap left in kLayoutA. Only the top texture edge varies, through MapGaugeT0; the bottom
  // stays at the sheet's end.
  frame.sign->first->Set(0x8D00, 0x7980, kDepth, kFog);
  frame.sign->second->Set(0x9240, 0x7A20, kDepth, kFog);
  frame.st->s0 = 0.734375f;
  frame.st->t0 = t0;
  frame.st->s1 = 0.79296875f;
  frame.st->t1 = 1.0f;
  DrawTexturedSpriteNearest(frame.colour, frame.sign, kUiTexture, frame.st, kBlendedSprite);
}

void DrawPanel(const Frame& frame) {
  // Only zero or nonzero matters: nonzero draws the layout with the gauge, zero the one built from
  // repeated tiles.
  const i8 variant = static_cast<i8>(PlayerRecords[0]->spec->mission_entry.Load()[kHudLayoutByte]);
  frame.sign->first->z = kDepth;
  frame.sign->second->z = kDepth;
  frame.colour->r = kHeaderColour.r, frame.colour->g = kHeaderColour.g;
  frame.colour->b = kHeaderColour.b;
  const i32 pulse = PulseAlpha(MapOverlayStatePtr.Load()->frame_count);
  // True once in 96 frames, on the frame where the pulse peaks at 128. It does not depend on the
  // label flags, so the sound plays even when neither label is drawn.
  if (MapOverlayStatePtr.Load()->frame_count % 96 == 48) {
    PlaySoundEffect(kPulseSound, kPulseSoundVolume);
  }
  frame.colour->a = kFullStrength;
  for (const Piece& p : kHeader) Draw(frame, p);

  frame.colour->a = kFullStrength;
  // This colour outlives the panel: the readouts and the first machine's marker are drawn with it
  // too.
  frame.colour->g = kPanelColour.g, frame.colour->r = kPanelColour.r;
  frame.colour->b = kPanelColour.b;
  for (const Box& box : kBoxes) {
    Draw(frame, box.strip);
    // The edges are 32 high to span three rows: two steps of 12 and a last row of 8.
    Draw(frame, {16, box.top, 8, 32, 240, 172});
    Draw(frame, {92, box.top, 8, 32, 248, 172});
    for (i32 i = 0; i < 3; ++i) {
      LoopHead();
      Draw(frame, {24, box.top + 12 * i, 8, 8, 228 + 8 * i, 212});
    }
  }

  // The same bit also lets DrawMarkers show the markers that are not always shown.
  if ((PlayerRecords[0]->spec->map_label_flags & 2) != 0) {
    frame.colour->a = pulse;
    DrawUi(frame, 516, 332, 108, 28, 0, MapLabelV0);
    Draw(frame, {516, 364, 108, 16, 108, 196});
  }
  if ((PlayerRecords[0]->spec->map_label_flags & 1) != 0) {
    frame.colour->a = pulse;
    DrawUi(frame, 516, 388, 108, 28, 0, MapLabelV1);
    Draw(frame, {516, 420, 108, 16, 108, 196});
  }
  // The labels leave the pulsing alpha behind. Without this reset the layout pieces, the readouts
  // and the first machine's marker would blink with them.
  frame.colour->a = kFullStrength;

  if (variant != 0) {
    for (const Piece& p : kLayoutA) Draw(frame, p);
    DrawGauge(frame);
    for (const Piece& p : kLayoutAAfterGauge) Draw(frame, p);
  } else {
    Draw(frame, {216, 16, 44, 12, 204, 236});
    // Ten tiles of 32 run from 260 to 580, where the end piece starts. The lower run of seven goes
    // from 248 to 472 in the same way.
    for (i32 k = 0; k < 10; ++k) Draw(frame, {260 + 32 * k, 16, 32, 12, 212, 236});
    Draw(frame, {580, 16, 44, 12, 212, 236});
    Draw(frame, {204, 424, 44, 12, 204, 236});
    for (i32 k = 0; k < 7; ++k) Draw(frame, {248 + 32 * k, 424, 32, 12, 212, 236});
    Draw(frame, {472, 424, 40, 12, 216, 236});
  }
  sceGsSyncPath(0, 0);
  for (const Piece& p : kClosing) Draw(frame, p);
  sceGsSyncPath(0, 0);
}

// ---- Phase 2: the readouts

struct Readout {
  i32 digits;
  i32 top;
  // Sign corners are in GS sixteenths, unlike `top`, which is in lines of the frame. DrawReadout
  // steps them by 96 a row where the digits step by 12, so moving a readout down by one line adds
  // 8 here.
  i32 sign_x0, sign_x1, sign_y0, sign_y1;
  F32 sign_s1;
  // When set, the GS is waited for after each row of digits; when clear, only after a minus sign.
  bool sync_each_row;
};
// On the 256-texel sheet these are s 25 and t 248 to 250, so the minus is a sliver of the small
// digits' row, inside the cell at u 24 that digit 3 uses.
constexpr F32 kSignS0 = 0.09765625f, kSignT0 = 0.96875f, kSignT1 = 0.9765625f;
constexpr Readout kView{6, 56, 28240, 28336, 31440, 31456, 0.1015625f, false};
constexpr Readout kPosition{6, 368, 28240, 28336, 33936, 33968, 0.10546875f, false};
constexpr Readout kAngles{3, 108, 28624, 28720, 31856, 31872, 0.1015625f, true};

constexpr F32 kSmallDigit = 8.0f;
constexpr F32 kLargeDigit = 12.0f;

i32 PowerOfTen(i32 k) {
  i32 p = 1;
  for (i32 i = 0; i < k; ++i) {
    LoopHead();
    p *= 10;
  }
  return p;
}

// Place 0 is the units: for 4027, place 2 divides to 40 and leaves 0, and place 3 gives 4. The
// value must not be negative, or the digit and its texture column would be negative too.
i32 DigitOf(i32 value, i32 place) {
  const i32 q = Div(value, PowerOfTen(place));
  return q - 10 * (q / 10);
}

void DrawMinus(const Frame& frame, i32 x0, i32 y0, i32 x1, i32 y1, i32 depth, F32 s1, F32 t1) {
  frame.sign->first->Set(x0, y0, depth, kFog);
  frame.sign->second->Set(x1, y1, depth, kFog);
  frame.st->s0 = kSignS0;
  frame.st->t0 = kSignT0;
  frame.st->s1 = s1;
  frame.st->t1 = t1;
  DrawTexturedSpriteNearest(frame.colour, frame.sign, kDigitsTexture, frame.st, kBlendedSprite);
}

// Three rows of digits with leading zeros; a negative value gets a minus sign and is drawn as
// its magnitude.
void DrawReadout(const Frame& frame, Ptr<IntVec4> values, const Readout& r, i32 depth) {
  for (i32 i = 0; i < 3; ++i) {
    LoopHead();
    const Ptr<i32> value = &values->lanes[i];
    const i32 v = *value;
    // The magnitude is written back into the caller's vector, so the sign is lost after this call
    // and the caller refills `values` before each readout.
    if (v < 0) {
      *value = -v;
      DrawMinus(frame, r.sign_x0, r.sign_y0 + 96 * i, r.sign_x1, r.sign_y1 + 96 * i, depth,
                r.sign_s1, kSignT1);
      if (!r.sync_each_row) sceGsSyncPath(0, 0);
    }
    // Places run from the highest down and end at x 84, so readouts of any length align on the
    // right: six digits start at 44, three at 68. Higher digits are dropped; 1234567 in six places
    // shows 234567.
    for (i32 k = r.digits - 1; k >= 0; --k) {
      LoopHead();
      const F32 u = kSmallDigit * ToFloat(DigitOf(*value, k));
      DrawUiSprite(84 - 8 * k, r.top + 12 * i, 8, 8, kDigitsTexture, frame.colour, u, 248.0f);
    }
    if (r.sync_each_row) sceGsSyncPath(0, 0);
  }
}

void DrawReadouts(const Frame& frame) {
  Local<Matrix4> transposed;
  Local<Vec4> vector;
  Local<IntVec4> values;
  i32 large = Trunc(MachineObjects[0]->zone_level + MapLargeReadoutBias);
  // Three cells hold at most 999, or a sign and two digits. A value of -150 is therefore shown as
  // -99.
  if (large >= 1000) large = 999;
  if (large < -99) large = -99;

  // A rotation's transpose is its inverse, so applying it to the view's translation and negating
  // gives the camera's position. Leaving y as it is amounts to the same flip that the machine's y
  // gets below, which keeps the two readouts comparable.
  Vu0MatrixTranspose(transposed, MapOverlayStatePtr.Load()->view_matrix);
  MatrixApply(vector, transposed, MapOverlayStatePtr.Load()->view_matrix->rows[3]);
  vector->x = -vector->x;
  vector->z = -vector->z;
  VectorToInt(values, vector);
  DrawReadout(frame, values, kView, kDepth);

  VectorToInt(values, MachineObjects[0]->position);
  values->y = -values->y;
  DrawReadout(frame, values, kPosition, kDepth);

  VectorScale(vector, MapOverlayStatePtr.Load()->angles, MapReadoutScale);
  VectorToInt(values, vector);
  DrawReadout(frame, values, kAngles, kDepth);

  i32 places = 2;
  if (large < 0) {
    // The sign takes the place of the first digit.
    DrawMinus(frame, 0x6D00, 34384, 28080, 34416, kDepth, 0.1015625f, kSignT0);
    large = -large;
    places = 1;
  }
  // Places 2, 1 and 0 fall at x 16, 28 and 40. A value of 45 draws 045; -7 draws the sign at 16,
  // then 07.
  for (i32 k = places; k >= 0; --k) {
    LoopHead();
    const F32 u = kLargeDigit * ToFloat(DigitOf(large, k));
    DrawUiSprite(40 - 12 * k, 421, 12, 14, kDigitsTexture, frame.colour, u, 224.0f);
  }
  // u 120 is ten widths of 12, the cell just past digit 9. This glyph stays at x 52 whatever the
  // value.
  DrawUiSprite(52, 421, 12, 14, kDigitsTexture, frame.colour, 120.0f, 224.0f);
  sceGsSyncPath(0, 0);
}

// ---- Phase 3: the markers and the turning quad

void DrawMarker(Ptr<MapMarker> marker) {
  // The kind indexes both tables, so a new kind needs an entry in each.
  const i32 kind = marker->kind;
  DrawProjectedSprite(marker->position, MapMarkerColours[kind], MapMarkerLabels[kind]);
}

void DrawMarkers(const Frame& frame) {
  // Uses the first label but the panel's colour, not the colour table. It has to come before the
  // quad's code changes the shared colour.
  DrawProjectedSprite(MachineObjects[0]->position, frame.colour, MapMarkerLabels[0]);
  for (i32 i = 0; i < MapMarkerCount; ++i) {
    LoopHead();
    const Ptr<MapMarker> marker = MapMarkerTable[i];
    if (marker->shown == 0) continue;
    if (marker->always_shown != 0) {
      DrawMarker(marker);
    } else if ((PlayerRecords[0]->spec->map_label_flags & 2) != 0) {
      DrawMarker(marker);
    }
  }

  Local<Vec4[4]> corners;
  Local<IntVec4[4]> vertices;
  // The corners are turned in a copy. The view matrix holds the whole turn, not this frame's step,
  // so turning the stored corners would add up from frame to frame.
  MoveBlock(corners, MapQuadCorners, 64);
  for (i32 n = 0; n < 4; ++n) {
    RotateVector(corners[n], MapOverlayStatePtr.Load()->view_matrix, corners[n]);
  }
  for (i32 n = 0; n < 4; ++n) VectorToInt(vertices[n], corners[n]);
  for (i32 n = 0; n < 4; ++n) {
    // Centres the quad at 560, 40 and shrinks y twice as much as x: a corner at 64, 64 lands at
    // 592, 56.
    vertices[n]->x = vertices[n]->x / 2 + 560;
    vertices[n]->y = vertices[n]->y / 4 + 40;
  }
  frame.colour->Set(kUntinted);
  frame.st->s0 = MapQuadS0;
  frame.st->t0 = 0.0f;
  frame.st->s1 = MapQuadS1;
  frame.st->t1 = 0.3125f;
  DrawMapTexturedQuad(frame.colour, vertices[0], kQuadTexture, frame.st);
}

}  // namespace

// The phases run in this order because the later ones inherit the colour that DrawPanel leaves.
// MapOverlayFrame calls this after storing the new view matrix, which the readouts and the quad
// read, and before it advances the frame count that drives the pulse.
void DrawMapOverlay2D::Body() {
  Local<FlatVertexPair> sign;
  Local<FlatColourWords> colour;
  Local<TexCoordPair> st;
  const Frame frame{sign, colour, st};
  DrawPanel(frame);
  DrawReadouts(frame);
  DrawMarkers(frame);
}

}  // namespace lifted
