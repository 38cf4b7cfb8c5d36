// The parameter blocks of screen F's location panel, which the screen's set-ups (its entry, and its
// return from a submenu) write into its state record and its panel builder hands to the window and
// text box creators: four blue bars with a grey shadow each, and thirteen text boxes.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/map_views/records.h"
#include "lifted/records/menu.h"

namespace lifted {

inline constexpr i32 kPanelTitleBox = 0;
inline constexpr u8 kPanelBlueBar = 1;
inline constexpr u8 kPanelGreyBar = 2;
inline constexpr i32 kPanelLabelsKey = 10;  // Of the panel's first label in text table 3302.
inline constexpr i32 kText3302Records = 160;

struct PanelBar {
  i32 slot;
  F32 x0, y0, y1;
  u8 kind;
};

// The bar's fixed values and its colour, blue or grey; x1 is the screen's right edge.
inline void WritePanelBar(i32 index, const PanelBar& spec) {
  const Ptr<SpotScreenBar> bar = &SpotScreenWorkPointer->bars[index];
  const bool blue = spec.kind == kPanelBlueBar;
  const F32 red = blue ? F32(16.0f) : F32(64.0f);
  const F32 green = blue ? F32(80.0f) : F32(64.0f);
  const F32 colour_blue = blue ? F32(136.0f) : F32(64.0f);
  bar->x0 = spec.x0;
  bar->y0 = spec.y0;
  bar->x1 = 640.0f;
  bar->y1 = spec.y1;
  bar->unk10 = 16.0f;
  bar->unk14 = 16.0f;
  bar->unk18 = 5.0f;
  bar->unk1C = 50.0f;
  bar->colour->Set(red, green, colour_blue, 128.0f);
  bar->second_colour->Set(red, green, colour_blue, 0.0f);
  bar->unk40 = -1.0f;
  bar->unk44 = -1.0f;
  bar->unk48 = -1;
  bar->unk4C = -1;
  bar->id = spec.slot;
  bar->unk54 = 1;
  bar->unk58 = -1;
  bar->unk5C = 1;
  bar->kind = spec.kind;
  bar->unk5E = 0xFF;
}

// Bars 0 and 1, then three rounds of a grey bar and its blue partner 4 pixels up and to the left.
inline void WritePanelBars() {
  WritePanelBar(0, {103, 268.0f, 280.0f, 312.0f, kPanelBlueBar});
  WritePanelBar(1, {102, 272.0f, 284.0f, 316.0f, kPanelGreyBar});
  for (i32 n = 0; n < 3; ++n) {
    LoopHead();
    const F32 y = 336.0f + 32.0f * ToFloat(n);
    WritePanelBar(2 + 2 * n, {104 + 2 * n, 280.0f, y, y + 28.0f, kPanelGreyBar});
    const F32 blue_y = y - 4.0f;
    WritePanelBar(3 + 2 * n, {105 + 2 * n, 276.0f, blue_y, blue_y + 28.0f, kPanelBlueBar});
  }
}

// Text box `index`; the title's is larger than the others.
inline void WritePanelText(i32 index, i32 slot, F32 x, F32 y, Ptr<char> text) {
  const Ptr<SpotScreenLabel> label = &SpotScreenWorkPointer->labels[index];
  label->red = 128.0f;
  label->green = 128.0f;
  label->blue = 128.0f;
  label->id = slot;
  label->unk1C = 10;
  label->x = x;
  label->y = y;
  label->text = text;
  label->style = index == kPanelTitleBox ? 24 : 20;
}

// The text of record r of table 3302. The key's record is found anywhere in the table, and the
// panel takes the five after it too: one past the table's end gives the last record's text rather
// than what lies beyond the 160 records.
inline Ptr<char> PanelText3302(i32 record) {
  if (record >= kText3302Records) record = kText3302Records - 1;
  return MenuTexts3302[record]->text;
}

// Boxes 0 to 8: the location's title and the six labels from record t on.
inline void WritePanelLabels(Ptr<Spot> titled, i32 t) {
  WritePanelText(kPanelTitleBox, 115, 280.0f, 286.0f, titled->text);
  WritePanelText(1, 116, 288.0f, 338.0f, PanelText3302(t));
  WritePanelText(2, 117, 288.0f, 370.0f, PanelText3302(t + 1));
  WritePanelText(3, 118, 288.0f, 402.0f, PanelText3302(t + 2));
  for (i32 n = 0; n < 3; ++n) {
    LoopHead();
    const F32 y = (336.0f + 32.0f * ToFloat(n)) + 2.0f;
    WritePanelText(4 + n, 119 + n, 408.0f, y, PanelText3302(t + 3));
  }
  WritePanelText(7, 122, 458.0f, 370.0f, PanelText3302(t + 4));
  WritePanelText(8, 123, 468.0f, 402.0f, PanelText3302(t + 5));
}

}  // namespace lifted
