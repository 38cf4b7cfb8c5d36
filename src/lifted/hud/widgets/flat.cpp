// Two untextured HUD pieces: an opaque black panel at a fixed place, and a blended line.
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"

namespace lifted {

namespace {

using enum gs::BlendColour;

constexpr i32 kPanelDepth = 0xFFFD0, kLineDepth = 0xFFFE0;

}  // namespace

// 28 pixels by 112 lines at x 204, y 68; it leaves its blend and pixel test in force.
void HudDrawBlackPanel::Body() {
  Local<FlatColourWords> black;
  Local<FlatVertexPair> corners;
  MemoryFill(black, 0, SizeOf<FlatColourWords>());
  black->a = kFullStrength;
  SetAlphaBlend(kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
  SetPixelTest(1, gs::AlphaTest::kAlways, 0, gs::AlphaFail::kKeep, 0, 0, 1, gs::DepthTest::kAlways,
               1);
  corners->first->x = 0x78C0;
  corners->second->x = 0x7A80;
  corners->first->y = 0x7EA0;
  corners->second->y = 0x7B20;
  corners->second->z = kPanelDepth;
  corners->first->z = kPanelDepth;
  corners->first->w = 0;
  corners->second->w = 0;
  DrawFlatRect(black, corners, kBlendedRect);
}

void HudDrawFlatLine::Body(Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> ends) {
  ends->second->z = kLineDepth;
  ends->first->z = kLineDepth;
  ends->first->w = 0;
  ends->second->w = 0;
  DrawFlatRectVec(colour, ends, kBlendedLine);
}

}  // namespace lifted
