// "EXTENSION": the extension panel with the extension's ammunition, or a small mark when it
// carries none. Drawn twice: a grey shadow that darkens the picture, then the face that adds the
// element's colour, bright or dim by the element's switch.
#include "lifted/hud/markers/records.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/textures/routines.h"

namespace lifted {

namespace {

constexpr i32 kPanelSheet = 2;
constexpr i32 kExtensionItem = 4, kAmountDrawer = 5;
constexpr i32 kAmountX = 473, kAmountY = 41;
constexpr i32 kBrightRed = 255, kBrightAlpha = 128, kDim = 80, kShadowGrey = 128;

struct Piece {
  i32 x, y, w, h, u, v;
};
constexpr Piece kPanel{448, 16, 64, 36, 168, 140};
constexpr Piece kNoAmountMark{489, 41, 20, 10, 120, 128};

void Draw(const Piece& piece, Ptr<FlatColourWords> colour) {
  HudDrawGlyph(piece.x, piece.y, piece.w, piece.h, 0, colour, ToFloat(piece.u), ToFloat(piece.v));
}

void DrawMarkPacket(Ptr<FlatColourWords> colour) {
  HudPacketBegin();
  Draw(kNoAmountMark, colour);
  HudPacketFlush();
}

Ptr<WeaponItem> Extension() {
  return PlayerRecords[CurrentPlayer]->spec->weapon_items[kExtensionItem];
}

void DrawAmount(Ptr<FlatColourWords> colour, Ptr<HudTextPosition> position, Ptr<char> text) {
  position->x = kAmountX;
  position->y = kAmountY;
  HudTextDrawerTable[kAmountDrawer].Load()(colour, position, text);
}

}  // namespace

void HudExtension::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<FlatColourWords> grey;
  Local<HudTextPosition> position;
  Local<char[32]> text;
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  if (element->flag != 0) {
    colour->r = kBrightRed;
    colour->a = kBrightAlpha;
    grey->a = kBrightAlpha;
  } else {
    grey->a = kDim;
    colour->r = kDim;
    colour->a = kDim;
  }
  grey->b = kShadowGrey;
  grey->r = kShadowGrey;
  grey->g = kShadowGrey;

  // The shadow.
  HudPacketBegin();
  HudSetAlpha(2, 0, 0, 1, 0);
  HudSetTexture(HudTextureWords[kPanelSheet]);
  Draw(kPanel, grey);
  HudPacketFlush();
  if (Extension()->full_load != 0) {
    FormatString(text, ExtensionAmountFormat, {Extension()->ammunition.Load()});
    DrawAmount(grey, position, text);
  } else {
    DrawMarkPacket(grey);  // on the panel's sheet, which stays set
  }

  // The face. Its panel sets no texture: it samples whatever the last packet left in the GS.
  HudPacketBegin();
  HudSetAlpha(0, 2, 0, 1, 0);
  Draw(kPanel, colour);
  HudPacketFlush();
  if (Extension()->full_load != 0) {
    DrawAmount(colour, position, text);  // the text formatted for the shadow
  } else {
    DrawMarkPacket(colour);
  }
}

}  // namespace lifted
