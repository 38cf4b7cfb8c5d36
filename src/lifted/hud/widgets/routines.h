// The HUD's sprites and widgets.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

struct HudElementRecord;
using HudElementDraw = Fn<void(Ptr<HudElementRecord>)>;

struct HudElementRecord : Record {
  SIZE(0x40);
  FIELD(0x00, enabled, u8);  // The mission HUD draws the element when this is not 0.
  FIELD(0x01, flag, u8);     // The element's own switch.
  FIELD(0x08, draw, HudElementDraw);
  FIELD(0x0C, param, i32);
  FIELD(0x10, x, i32);          // 0 to 639
  FIELD(0x14, y, i32);          // 0 to 447
  FIELD(0x20, values, i32[4]);  // each 0 to 255
  FIELD(0x2C, alpha, i32);      // the last of `values`, which the banners animate
  FIELD(0x30, frames, i32);     // a banner's frames counted since it was enabled
};
GLOBAL(0x43E820, HudElementTable, HudElementRecord[34]);
inline constexpr i32 kStartBannerElement = 27, kPostStartBannerElement = 28;
inline constexpr i32 kNoticeElement = 25;  // Under the notice box.
inline constexpr i32 kHudElementCount = 34;
inline constexpr i32 kRadarElement = 0;

// What the drivers leave for the widgets: the sheet that the player's HUD uses, and where the
// radar is centred.
GLOBAL(0x4D9F20, HudSheetSelector, i32);
GLOBAL(0x4D9F24, HudRadarX, i32);
GLOBAL(0x4D9F28, HudRadarY, i32);

// The HUD packet: its first byte, and where the next item goes.
GLOBAL(0x4D9F2C, HudPacketStart, Ptr<void>);
GLOBAL(0x4D9F30, HudPacketCursor, Ptr<void>);

// Each player's radar, filled from a template before its blips are drawn.
struct HudRadarSlot : Record {
  SIZE(0x20);
  FIELD(0x00, value, F32);
  FIELD(0x08, height_scale, F32);  // The height at which a blip takes its full up or down colour.
};
GLOBAL(0x1C14EB0, HudRadarSlots, HudRadarSlot[2]);

// The texture edges of the weapon readout's strips and labels that their band does not move.
struct HudLabelEdges : Record {
  SIZE(0x2C);
  FIELD(0x00, strip_s1, F32);
  FIELD(0x04, short_strip_s1, F32);
  FIELD(0x08, plate_s1, F32);
  FIELD(0x0C, label_split_s, F32);  // where the two-piece label's pieces meet
  FIELD(0x10, label_s0, F32);
  FIELD(0x14, label_tail_t0, F32);
  FIELD(0x18, label_tail_t1, F32);
  FIELD(0x1C, split_label_s0, F32);
  FIELD(0x20, split_tail_s0, F32);
  FIELD(0x24, split_tail_t0, F32);
  FIELD(0x28, split_tail_t1, F32);
};
GLOBAL(0x4D6B18, LabelEdges, HudLabelEdges);

// The S edges of the indicator rows' texture bands.
GLOBAL(0x4D6B44, BoostRowS1, F32);
GLOBAL(0x4D6B48, VsIndicatorRowS1, F32);
GLOBAL(0x4D6B4C, VsIndicatorRowS0, F32);
GLOBAL(0x4D6B50, SubWeaponRowS0, F32);
GLOBAL(0x4D6B54, VsSubWeaponRowS1, F32);

// The edges of the gauge's texture piece, and the T of the radar frame's lower edge.
GLOBAL(0x4D6B58, GaugeTextureS0, F32);
GLOBAL(0x4D6B5C, GaugeTextureT0, F32);
GLOBAL(0x4D6B60, GaugeTextureT1, F32);
GLOBAL(0x4D6B64, RadarFrameT1, F32);
// The radar's compass marks before they turn with the heading, and the constants that bring the
// heading into one turn.
GLOBAL(0x4C99A0, RadarMarkPoints, Vec4[4]);
GLOBAL(0x4D6B68, RadarHeadingWrap, F32[4]);
// The heats that fill the heat and overboost bars.
GLOBAL(0x4D6B88, HeatBarFull, F32);
GLOBAL(0x4D6B8C, OverboostBarFull, F32);
// The remaining-target gauge's texture rows: its bar's top, then its end piece's rectangle less
// its left edge.
GLOBAL(0x4D6B98, TargetGaugeBarT0, F32);
GLOBAL(0x4D6B9C, TargetGaugeEndTexCoords, F32[3]);  // T0, S1, T1
// From the aim's pitch to the dial's figure, and added to the altitude figure.
GLOBAL(0x4D6BA8, PitchDialScale, F32);
GLOBAL(0x4D6BAC, AltitudeOffset, F32);
// The speed dial's arc: the far corner of its texture, and the figure that completes it.
GLOBAL(0x4D6BB0, SpeedArcTexExtent, F32);
GLOBAL(0x4D6BB4, SpeedArcFullScale, F32);
// The speed figure's tenths and its whole part.
GLOBAL(0x4D9458, SpeedTenthsFormat, char[]);
GLOBAL(0x4D9460, SpeedWholeFormat, char[]);
// Where the height tapes' graduations sit against their figures, in each style.
GLOBAL(0x4D6BB8, HeightTapePhase, F32);
GLOBAL(0x4D6BBC, PlainHeightTapePhase, F32);
GLOBAL(0x4D9468, HeightLabelFormat, char[]);
// Where the AP readout's label bar lies in HUD texture 0.
GLOBAL(0x4D6B78, ApLabelTexCoords, TexCoordPair);

GLOBAL(0x43E6C0, HudWarningColour, FlatColourWords);

// The top-left corner of a HUD piece, in the GS's 12.4 words.
struct HudOrigin : Record {
  SIZE(8);
  FIELD(0x0, x, i32);
  FIELD(0x4, y, i32);
};

// Where a HUD text begins: x in pixels, y in frame lines.
struct HudTextPosition : Record {
  SIZE(8);
  FIELD(0x0, x, i32);
  FIELD(0x4, y, i32);
};
// The HUD's text drawers, one for each glyph style, each drawing in a HUD packet of its own.
using HudTextDrawer = Fn<void(Ptr<FlatColourWords>, Ptr<HudTextPosition>, Ptr<char>)>;
GLOBAL(0x43E6E8, HudTextDrawerTable, HudTextDrawer[7]);
inline constexpr i32 kTimerTextDrawer = 1, kShareTextDrawer = 2;
// Minutes or seconds, as the timers show them.
GLOBAL(0x4D9440, TimerFieldFormat, char[]);
// Where the 12 x 14 drawer continues for each character from ' ' to '.'.
GLOBAL(0x4C98E0, PunctuationHandlers, u32[15]);

// ---- The HUD's work area: what the HUD keeps between frames beside the element table.

// Frames counted while a player's alert 0 holds.
GLOBAL(0x1C14D80, AlertCounters, i32[2]);
// Each player's three stat ratios, whose sum is the player's score in the shares.
GLOBAL(0x1C14D90, StatRatios, F32[6]);
inline constexpr i32 kStatRatiosPerPlayer = 3;
// The frame of each player's last area-warning beep.
GLOBAL(0x1C14DC0, AreaWarnBeepFrames, i32[2]);
// The energy from which each player's low-energy alarm measures its drop.
GLOBAL(0x1C14DD0, EnergyAlarmLevels, i32[2]);

// A player's frame timers, of which the HUD uses the first eight (indicators) or six (alerts).
inline constexpr i32 kTimerSlots = 12;
struct HudPlayerTimers : Record {
  SIZE(24);
  FIELD(0, slots, i16[kTimerSlots]);
};
GLOBAL(0x1C14DE0, IndicatorTimers, HudPlayerTimers[4]);
GLOBAL(0x1C14E40, AlertTimers, HudPlayerTimers[4]);
inline constexpr i32 kIndicators = 8, kAlerts = 6;

// Where the timer update continues for each bit: in the executable's data.
GLOBAL(0x4C9960, IndicatorHandlers, u32[kIndicators]);
GLOBAL(0x4C9980, AlertHandlers, u32[kAlerts]);

// The players' HUD colours, chosen by their profiles' colour bytes.
struct HudColourEntry : Record {
  SIZE(0x10);
  FIELD(0x0, r, i32);
  FIELD(0x4, g, i32);
  FIELD(0x8, b, i32);
};
GLOBAL(0x43E7A0, HudColourTable, HudColourEntry[8]);

// The replay's labels: under the two markers, and over the two machines.
GLOBAL(0x4C9920, ReplayMarkerLabelFirst, char[]);
GLOBAL(0x4C9930, ReplayMarkerLabelSecond, char[]);
GLOBAL(0x4C9940, ReplayMachineLabelFirst, char[]);
GLOBAL(0x4C9950, ReplayMachineLabelSecond, char[]);
GLOBAL(0x4D9420, ReplayMachineLabelComputer, char[]);  // the second machine in a computer duel

// A share as whole units and tenths; the other form is for a full hundred.
GLOBAL(0x4C99F8, PercentFormat, char[]);
GLOBAL(0x4D9450, PercentFullFormat, char[]);
// Added to the first and to the second readout's share.
GLOBAL(0x4D6B90, VsP1ShareOffset, F32);
GLOBAL(0x4D6B94, VsP2ShareOffset, F32);

// ---- The centre banners

// The texture edges of the plate's pieces.
GLOBAL(0x4D6BC0, BannerPlateEdges, F32[15]);
GLOBAL(0x4D6BFC, PanelBannerEdges, F32[15]);
// The small plate's, as its element draws it and as it is drawn for others.
GLOBAL(0x4D6C38, SmallPlateEdges, F32[7]);
GLOBAL(0x4D6C54, PlacedSmallPlateEdges, F32[7]);
GLOBAL(0x4D6C70, PlatePanelEdges, F32[18]);

// Texture rows and columns of the banners on the banner sheet.
GLOBAL(0x4D6CB8, StartLetterAppearT, F32[2]);  // top and bottom while the letters appear
GLOBAL(0x4D6CC0, StartLetterHoldT, F32[2]);    // while they hold and fade
GLOBAL(0x4D6CC8, PostStartBannerS0, F32);
GLOBAL(0x4D6CCC, PostStartBannerT, F32[2]);
GLOBAL(0x4D6CD4, VictoryBannerTexCoords, F32[3]);  // T0, S1, T1
GLOBAL(0x4D6CE0, DefeatBannerTexCoords, F32[2]);   // T0, S1
GLOBAL(0x4D6CE8, TimeUpBannerT0, F32[2]);          // while the glyphs appear, then from frame 40

// The tie banner's glyphs: the texel corner of each, in drawing order.
struct TieGlyph : Record {
  SIZE(0x10);
  FIELD(0x0, u, F32);
  FIELD(0x4, v, F32);
};
GLOBAL(0x4C9A10, TieBannerGlyphTable, TieGlyph[4]);
// The time-up banner's glyph edges: eight x offsets from the element, then their texel columns
// counted from column 104.
struct TimeUpGlyphs : Record {
  SIZE(0x40);
  FIELD(0x00, edges, F32[8]);
  FIELD(0x20, columns, F32[8]);
};
GLOBAL(0x4C9A50, TimeUpGlyphTable, TimeUpGlyphs);

#include "lifted/hud/widgets/routines.def"

}  // namespace lifted
