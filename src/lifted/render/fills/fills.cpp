// Flat primitives over fixed parts of the picture: clears, fades, letterbox bars, a line and a
// marker. The colour and the two vertices lie in the frame, and the drawers take the GS state that
// the callers left.
#include "lifted/records/screen.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/gs/routines.h"

namespace lifted {

namespace {

struct FillFrame : Record {
  SIZE(48);
  FIELD(0x00, colour, FlatColourWords);
  FIELD(0x10, vertices, FlatVertexPair);
};

constexpr u32 TagFor(gs::PrimType type, bool blended, bool context2) {
  return TagWord(2, {.type = type, .abe = blended, .ctxt = context2});
}
constexpr u32 kOpaque1 = TagFor(gs::PrimType::kSprite, false, false);
constexpr u32 kOpaque2 = TagFor(gs::PrimType::kSprite, false, true);
constexpr u32 kBlended1 = TagFor(gs::PrimType::kSprite, true, false);
constexpr u32 kBlended2 = TagFor(gs::PrimType::kSprite, true, true);
constexpr u32 kBlendedLine1 = TagFor(gs::PrimType::kLine, true, false);

// The picture: 640 columns by 224 lines around the GS's centre.
constexpr i32 kLeft = ScreenX(0), kRight = ScreenX(kScreenWidth);
constexpr i32 kTop = ScreenY(0), kBottom = ScreenY(224);
// The clear area reaches 48 lines past the picture above and below.
constexpr i32 kClearTop = ScreenY(-48), kClearBottom = ScreenY(272);
constexpr i32 kBackDepth = 0xFFFFFF;
constexpr i32 kClearDepth = 0xFFFF28;
constexpr i32 kFog = FlatVertexPair::kUsualFog;

void Draw(const Local<FillFrame>& frame, u32 tag_word) {
  DrawFlatRect(frame->colour, frame->vertices, tag_word);
}

void Wait() { sceGsSyncPath(kGsWait, 0); }

// A sprite over the picture, its depth set by the second corner.
void Overlay(i32 r, i32 g, i32 b, i32 a, i32 depth_word, u32 tag_word) {
  Local<FillFrame> frame;
  frame->colour->Set({r, g, b}, a);
  frame->vertices->first->x = kLeft, frame->vertices->first->y = kTop;
  frame->vertices->first->w = kFog;
  frame->vertices->second->Set(kRight, kBottom, depth_word, kFog);
  Draw(frame, tag_word);
}

// The first corner's fog word takes the depth word; a sprite's first corner draws nothing.
void SetClearArea(const Local<FillFrame>& frame) {
  frame->vertices->first->x = kLeft, frame->vertices->first->y = kClearTop;
  frame->vertices->first->w = kClearDepth;
  frame->vertices->second->Set(kRight, kClearBottom, kClearDepth, kFog);
}

void Clear(u32 tag_word) {
  Local<FillFrame> frame;
  frame->colour->Set({0, 0, 0});
  SetClearArea(frame);
  Draw(frame, tag_word);
  Wait();
}

}  // namespace

void DrawFadeOverlay::Body(i32 r, i32 g, i32 b, i32 a) {
  Overlay(r, g, b, a, kBackDepth, kBlended2);
}

void DrawFadeOverlayAtDepth::Body(i32 r, i32 g, i32 b, i32 a, i32 depth_word) {
  Overlay(r, g, b, a, depth_word, kBlended1);
}

void FillScreen::Body(i32 r, i32 g, i32 b, i32 a) {
  Local<FillFrame> frame;
  frame->colour->Set({r, g, b}, a);
  SetClearArea(frame);
  Draw(frame, kOpaque1);
  Wait();
  Draw(frame, kOpaque2);
  Wait();
}

void ClearScreenContext1::Body() { Clear(kOpaque1); }

void ClearScreenContext2::Body() { Clear(kOpaque2); }

// The ends are offsets from the clear area's two opposite corners, the rows halved toward zero.
void DrawScreenLine::Body(i32 r, i32 g, i32 b, i32 a, i32 x0, i32 y0, i32 x1, i32 y1) {
  Local<FillFrame> frame;
  frame->colour->Set({r, g, b}, a);
  const auto wrap = [](i32 base, i32 offset) {
    return static_cast<i32>(static_cast<u32>(base) + 16 * static_cast<u32>(offset));
  };
  frame->vertices->first->x = wrap(kLeft, x0), frame->vertices->first->y = wrap(kClearTop, y0 / 2);
  frame->vertices->first->w = 0;
  frame->vertices->second->Set(wrap(kRight, x1), wrap(kClearBottom, y1 / 2), kBackDepth, 0);
  DrawFlatRectVec(frame->colour, frame->vertices, kBlendedLine1);
}

// Opaque black over the top `top` lines and the bottom `bottom` lines, unclamped.
void DrawLetterboxBars::Body(i32 top, i32 bottom) {
  Local<FillFrame> frame;
  frame->colour->Set({0, 0, 0}, 0);
  frame->vertices->first->Set(kLeft, kTop, kBackDepth, 0);
  frame->vertices->second->Set(kRight, kTop + 16 * top, kBackDepth, 0);
  Draw(frame, kOpaque1);
  frame->vertices->second->y = kBottom;
  frame->vertices->first->y = kBottom - 16 * bottom;
  Draw(frame, kOpaque1);
}

// A white 16 by 16 square around the picture's top left corner.
void DrawOriginMarker::Body() {
  Local<FillFrame> frame;
  frame->colour->Set({255, 255, 255});
  frame->vertices->first->Set(kLeft - 128, kTop - 128, FlatVertexPair::kFrontDepth, 0);
  frame->vertices->second->Set(kLeft + 128, kTop + 128, FlatVertexPair::kFrontDepth, 0);
  Wait();
  Draw(frame, kOpaque1);
  Wait();
}

}  // namespace lifted
