// The box behind a message or a notice: a dark interior that grows downwards as the box opens, a
// border in the player's HUD colour and a title bar cut from a HUD texture.
#include "lifted/hud/message_box/drawing.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/records/screen.h"
#include "lifted/render/primitives/routines.h"

namespace lifted {
namespace {

using message_box::GlyphQuad;
using message_box::WaitForGif;

constexpr i32 kFullyOpen = 999;
constexpr i32 kLinesPerStep = 4;
constexpr i32 kInteriorLines = 50;
constexpr i32 kBottomLineFrom = 44;

constexpr i32 kLeft = ScreenX(148);
constexpr i32 kTitleSplit = ScreenX(244);
constexpr i32 kTitleEnd = ScreenX(264);  // of the short bar's textured part
constexpr i32 kRightBorder = ScreenX(491);
constexpr i32 kRight = ScreenX(492);
constexpr i32 kTitleTop = ScreenY(156);
constexpr i32 kInteriorTop = ScreenY(164);
constexpr i32 kBottom = ScreenY(214);

constexpr i32 kDarkDepth = 19200000;
constexpr i32 kFrontDepth = 19200640;
constexpr i32 kFog = 16;

constexpr Rgb kShade{64, 64, 64};
constexpr i32 kShadeAlpha = 96;

// The title bar's pieces lie in a 4-bit HUD texture that other code has placed.
constexpr u64 kHudTexture = gs::Tex0{.tbp0 = 0x1580,
                                     .tbw = 4,
                                     .psm = gs::Psm::kT4HH,
                                     .tw = 8,
                                     .th = 8,
                                     .tcc = true,
                                     .cbp = 0x3F60,
                                     .cld = gs::ClutLoad::kAlwaysSetCbp0}
                                .Encode();
static_assert(kHudTexture == 0x4007EC0622C11580);

constexpr u32 kDarkSprite = TagWord(3, {.type = gs::PrimType::kSprite, .abe = true});

// The game hands the dark sprites a register left over from its caller as their texture, which
// the untextured sprite never samples; no texture at all is sent in its place.
constexpr u64 kNoTexture = 0;

void SetBox(Ptr<FlatVertexPair> vertices, GsBox box) {
  vertices->first->x = box.x0;
  vertices->first->y = box.y0;
  vertices->second->x = box.x1;
  vertices->second->y = box.y1;
}

void DrawDark(Ptr<GlyphQuad> quad, GsBox box) {
  SetBox(quad->vertices, box);
  DrawTexturedSpriteClut(&MessageColour, quad->vertices, kNoTexture, quad->coordinates, kDarkSprite,
                         1);
}

void DrawBorder(Ptr<GlyphQuad> quad, GsBox line) {
  SetBox(quad->vertices, line);
  DrawFlatRectVec(&MessageColour, quad->vertices, kBlendedLine);
}

void DrawTitlePiece(Ptr<GlyphQuad> quad, Ptr<TexCoordPair> piece, i32 x0, i32 x1) {
  MoveRecord<TexCoordPair>(quad->coordinates, piece);
  SetBox(quad->vertices, {x0, kTitleTop, x1, kInteriorTop});
  DrawTexturedSpriteClut(&MessageColour, quad->vertices, kHudTexture, quad->coordinates,
                         kBlendedSprite, 1);
  WaitForGif();
}

}  // namespace

// `open_counter` counts the frames of opening or closing, 0 to 21; 999 draws the open box.
i32 MessageBoxFrame::Body(i32 open_counter) {
  Local<GlyphQuad> quad;
  const Ptr<FlatVertexPair> vertices = quad->vertices;
  const i32 player = CurrentPlayer;
  const Ptr<u8> entry = PlayerRecords[player]->spec->mission_entry;
  const bool short_title = entry == nullptr || static_cast<i8>(entry[kHudLayoutByte]) == 0;
  const i32 grown = open_counter == kFullyOpen ? kInteriorLines : kLinesPerStep * open_counter;
  const i32 lines = grown < kInteriorLines ? grown : kInteriorLines;
  const i32 interior_bottom = kInteriorTop + 16 * lines;

  vertices->first->w = kFog;
  vertices->second->w = kFog;
  vertices->first->z = kDarkDepth;
  vertices->second->z = kDarkDepth;
  {
    using enum gs::BlendColour;
    // Darkens what is behind by the colour times its alpha.
    SetAlphaBlend(kZero, kSource, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
  }
  MessageColour->Set(kShade, kShadeAlpha);
  quad->coordinates->s0 = 0.0f;
  quad->coordinates->t0 = 0.5625f;
  quad->coordinates->s1 = 0.5f;
  quad->coordinates->t1 = 0.625f;
  DrawDark(quad, {kLeft, kInteriorTop, kRight, interior_bottom});
  WaitForGif();
  if (short_title) DrawDark(quad, {kTitleSplit, kTitleTop, kRight, kInteriorTop});

  vertices->first->z = kFrontDepth;
  vertices->second->z = kFrontDepth;
  message_box::SetTranslucentBlend();
  MessageColour->a = kFullStrength;
  const i32 profile = GameModeFlags->local_player;
  const Ptr<HudColourEntry> hud = HudColourTable[PlayerProfiles[profile]->hud_colour];
  MessageColour->r = hud->r;
  MessageColour->g = hud->g;
  MessageColour->b = hud->b;
  DrawBorder(quad, {kLeft, kInteriorTop, kLeft, interior_bottom});
  DrawBorder(quad, {kRightBorder, kTitleTop, kRightBorder, interior_bottom});
  DrawBorder(quad, {kTitleEnd, kTitleTop, kRight, kTitleTop});
  if (grown >= kBottomLineFrom) DrawBorder(quad, {kLeft, kBottom, kRight, kBottom});

  if (short_title) {
    DrawTitlePiece(quad, ShortTitleBar, kLeft, kTitleEnd);
  } else {
    constexpr i32 kEdges[] = {kLeft, ScreenX(156), kTitleSplit, ScreenX(484), kRight};
    for (i32 i = 0; i < 4; ++i) DrawTitlePiece(quad, FullTitleBar[i], kEdges[i], kEdges[i + 1]);
  }
  return 0;
}

}  // namespace lifted
