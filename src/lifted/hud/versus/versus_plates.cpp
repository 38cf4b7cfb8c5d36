// The versus screen's BL plate, which pulses while the charged action is active, and the
// extension plate with the extension part's amount. Each is drawn dark in grey, then glowing.
#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/machine/actions/records.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/tables.h"
#include "lifted/render/textures/routines.h"

namespace lifted {
namespace {

constexpr i32 kGrey = 128;
constexpr i32 kDim = 80;
constexpr Rgb kBlLit{255, 70, 60};
constexpr i32 kBright = 255;

struct Glyph {
  i32 x, y, w, h;
  F32 u, v;
};
constexpr Glyph kBlPlate{270, 406, 88, 10, 0.0f, 138.0f};
constexpr Glyph kExtensionPlate{270, 423, 68, 10, 0.0f, 128.0f};
constexpr Glyph kNoAmountMark{180, 422, 20, 10, 212.0f, 200.0f};
constexpr i32 kAmountX = 336, kAmountY = 422;
// The text drawer of the extension's amount.
constexpr i32 kAmountDrawer = 6;
// The extension part is the last of the machine's weapon items.
constexpr i32 kExtensionItem = 4;

void Draw(const Glyph& g, Ptr<FlatColourWords> colour) {
  HudDrawGlyph(g.x, g.y, g.w, g.h, 0, colour, g.u, g.v);
}

void SetGrey(Ptr<FlatColourWords> grey, i32 alpha) {
  grey->r = kGrey, grey->g = kGrey, grey->b = kGrey, grey->a = alpha;
}

// The subtractive and the additive blend of the HUD packet.
void SetDarkening() { HudSetAlpha(2, 0, 0, 1, 0); }
void SetGlowing() { HudSetAlpha(0, 2, 0, 1, 0); }

Ptr<FlatColourWords> ColourOf(Ptr<HudElementRecord> element) {
  return Ptr<i32>(element->values).As<FlatColourWords>();
}

}  // namespace

void HudVsBl::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<FlatColourWords> grey;
  const Ptr<FlatColourWords> colour = ColourOf(element);
  const Ptr<MachineRecord> machine = PlayerRecords[CurrentPlayer];
  i32 alpha;
  if (machine->charged_action.As<ActionStateRecord>()->state == kActionActive) {
    // A pulse of 64 frames.
    const u32 frame = BattleFrameCounter;
    alpha = Trunc(64.0f * (SineTable[64 * (frame & 63)] + 1.0f));
    colour->Set(kBlLit, alpha);
  } else {
    alpha = kDim;
    colour->Set({kDim, kDim, kDim}, kDim);
  }
  SetGrey(grey, alpha);

  HudPacketBegin();
  SetDarkening();
  HudSetTexture(HudTextureWords[2]);
  Draw(kBlPlate, grey);
  SetGlowing();
  Draw(kBlPlate, colour);
  HudPacketFlush();
}

void HudVsExtension::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<FlatColourWords> grey;
  Local<HudTextPosition> position;
  Local<char[32]> text;
  const Ptr<FlatColourWords> colour = ColourOf(element);
  i32 alpha;
  if (element->flag != 0) {
    colour->r = kBright;
    colour->a = kFullStrength;
    alpha = kFullStrength;
  } else {
    alpha = kDim;
    colour->r = kDim;
    colour->a = kDim;
  }
  SetGrey(grey, alpha);

  // The dark pass.
  HudPacketBegin();
  SetDarkening();
  HudSetTexture(HudTextureWords[2]);
  Draw(kExtensionPlate, grey);
  HudPacketFlush();
  {
    const Ptr<WeaponItem> extension =
        PlayerRecords[CurrentPlayer]->spec->weapon_items[kExtensionItem];
    if (extension->full_load != 0) {
      FormatString(text, ExtensionAmountFormat, {extension->ammunition.Load()});
      position->x = kAmountX;
      position->y = kAmountY;
      HudTextDrawerTable[kAmountDrawer].Load()(grey, position, text);
    } else {
      // Under the blend and texture of the plate's packet.
      HudPacketBegin();
      Draw(kNoAmountMark, grey);
      HudPacketFlush();
    }
  }

  // The glow. The plate's packet sets no texture: it samples whatever the text drawer left.
  HudPacketBegin();
  SetGlowing();
  Draw(kExtensionPlate, colour);
  HudPacketFlush();
  if (PlayerRecords[CurrentPlayer]->spec->weapon_items[kExtensionItem]->full_load != 0) {
    position->x = kAmountX;
    position->y = kAmountY;
    HudTextDrawerTable[kAmountDrawer].Load()(colour, position, text);
  } else {
    HudPacketBegin();
    Draw(kNoAmountMark, colour);
    HudPacketFlush();
  }
}

}  // namespace lifted
