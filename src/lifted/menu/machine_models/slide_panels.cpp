// The slide-in text panels: rows of up to four texts at the top of the screen. A page change
// lists the panels that a screen wants; each listed panel slides in from the right edge in 15
// frames while it fades in, and a panel no longer listed fades out where it stands.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

constexpr i32 kFirstPanelSlot = -480;  // FindFreeMenuSlot's request: the first free from 480.
constexpr i32 kPanelBytes = 132;
constexpr i32 kMostFrames = 99999;
constexpr i32 kPagePairs = 3;
constexpr u32 kTest1 = 0x47;
constexpr u64 kDepthAlways = 0x30000;
constexpr u32 kCallTag = 5;
constexpr u8 kTextBlend = 0x48;  // The four selectors 0, 2, 0, 1.

// The text drawer's request, in the draw routine's frame.
struct TextRequest : MenuStringParams {
  SIZE(0x40);
};

// The panel whose slot this is. The menu calls the per-slot routines only through the entries
// that CreateSlidePanel set, so a slot without an active panel is left alone.
Ptr<SlidePanelRecord> FindPanel(i32 slot) {
  for (i32 n = 0; n < kSlidePanels; ++n) {
    const Ptr<SlidePanelRecord> panel = SlidePanelTable[n];
    if (panel->active != 0 && panel->slot == slot) return panel;
  }
  return nullptr;
}

Ptr<SlidePanelPagePair> PagePair(i32 k) { return SlidePanelPageTable[MenuUnk4685C4]->pairs[k]; }

// The panel's place on the current page, or -1 when the page does not list it.
i32 FindOnPage(Ptr<SlidePanelRecord> panel) {
  const F32 number = ToFloat(panel->number);
  for (i32 k = 0; k < kPagePairs; ++k) {
    const Ptr<SlidePanelPagePair> pair = PagePair(k);
    if (pair->number == number && pair->target_x > 0.0f) return k;
  }
  return -1;
}

// A panel coming on screen starts at the right edge, behind every panel listed before it on the
// page that is still near that edge.
void StartAtRightEdge(Ptr<SlidePanelRecord> panel, i32 k) {
  panel->x = 640.0f;
  for (i32 j = k - 1; j >= 0; --j) {
    const i32 m = Trunc(PagePair(j)->number);
    const Ptr<SlidePanelRecord> earlier = SlidePanelTable[m];
    if (earlier->x + earlier->step >= SlidePanelQueueThreshold) {
      panel->x = panel->x + ToFloat(SlidePanelWidthTable[m]);
    }
  }
}

void TakePageChange(Ptr<SlidePanelRecord> panel) {
  const i32 k = FindOnPage(panel);
  if (k < 0) {
    panel->shown = 0;
    return;
  }
  if (panel->shown == 0) StartAtRightEdge(panel, k);
  const F32 target = PagePair(k)->target_x;
  panel->shown = 1;
  panel->target_x = target;
  panel->step = (panel->x - target) / 15.0f;
}

void SetLevels(Ptr<SlidePanelRecord> panel, F32 level) {
  for (i32 i = 0; i < panel->item_count; ++i) panel->items[i]->level = level;
}

void AddToLevels(Ptr<SlidePanelRecord> panel, F32 step) {
  for (i32 i = 0; i < panel->item_count; ++i) {
    panel->items[i]->level = panel->items[i]->level + step;
  }
}

void Slide(Ptr<SlidePanelRecord> panel) {
  const F32 step = panel->step;
  const F32 x = panel->x;
  const F32 target = panel->target_x;
  const F32 moved = x - step;
  if (step >= 0.0f) {
    panel->x = moved > target ? moved : target;
  } else {
    panel->x = target > moved ? moved : target;
  }
}

void SetItemRequest(Ptr<MenuStringParams> request, Ptr<SlidePanelRecord> panel, i32 i) {
  const Ptr<SlidePanelItemStyle> item = panel->items[i];
  request->colour[0] = F32::FromBits(item->style[0]);
  request->colour[1] = F32::FromBits(item->style[1]);
  request->colour[2] = F32::FromBits(item->style[2]);
  request->colour[3] = item->level;
  request->font = static_cast<i8>(panel->item_bytes[i].Load());
  request->text = panel->texts[i];
}

void SetHidden(u8 hidden) {
  for (i32 n = 0; n < kSlidePanels; ++n) {
    const Ptr<SlidePanelRecord> panel = SlidePanelTable[n];
    if (panel->active != 0) panel->suppressed = hidden;
  }
}

}  // namespace

i32 LayoutSlidePanels::Body(Ptr<void> area) {
  const u32 base = RoundUpMultiple(area.address, 16);
  for (i32 n = 0; n < kSlidePanels; ++n) {
    SlidePanelTable[n] = Ptr<SlidePanelRecord>(base + kPanelBytes * n);
    SlidePanelTable[n].Load()->active = 0;
  }
  return kSlidePanels * kPanelBytes;
}

// With every slot from 480 up taken the search answers -1, and the game would write the tables
// one entry before slot 0; then no panel is made.
void CreateSlidePanel::Body(Ptr<SlidePanelDesc> desc) {
  const i32 number = desc->number;
  const i32 slot = FindFreeMenuSlot(kFirstPanelSlot);
  if (slot < 0) return;
  MenuSlotTables->updates[slot] = UpdateSlidePanel;
  MenuSlotTables->draws[slot] = DrawSlidePanel;
  MenuSlotTables->finals[slot] = FinishSlidePanel;

  const Ptr<SlidePanelRecord> panel = SlidePanelTable[number];
  panel->active = 1;
  panel->slot = slot;
  panel->suppressed = 0;
  panel->shown = 0;
  panel->finished = 0;
  panel->frames = 0;
  panel->unk92 = 0;
  panel->number = number;
  panel->item_count = desc->item_count;
  panel->x = 0.0f;
  panel->target_x = 0.0f;
  panel->step = 0.0f;
  for (i32 i = 0; i < panel->item_count; ++i) {
    const i32 style = desc->styles[i];
    panel->texts[i] = desc->texts[i];
    const Ptr<SlidePanelStyleRow> row = SlidePanelStyleTable[style];
    panel->items[i]->style[0] = row->words[0];
    panel->items[i]->style[1] = row->words[1];
    panel->items[i]->style[2] = row->words[2];
    panel->items[i]->level = 0.0f;
    panel->item_bytes[i] = desc->item_bytes[i];
  }
}

void UpdateSlidePanel::Body(i32 slot) {
  const Ptr<SlidePanelRecord> panel = FindPanel(slot);
  if (!panel) return;
  if (MenuFrameReport != 0) TakePageChange(panel);

  i32 frames;
  if (panel->shown != 0) {
    frames = panel->frames;
    if (frames >= 0) {
      const F32 step = SlidePanelFadeInStep;
      if (panel->items[0]->level + step < 128.0f) {
        AddToLevels(panel, step);
      } else {
        SetLevels(panel, 128.0f);
      }
    }
  } else {
    const F32 step = SlidePanelFadeOutStep;
    if (panel->items[0]->level - step > 0.0f) {
      frames = panel->frames;
      AddToLevels(panel, -step);
    } else {
      SetLevels(panel, 0.0f);
      panel->frames = 0;
      if (MenuInputLock != 0) panel->finished = 1;
      return;
    }
  }
  Slide(panel);
  if (frames <= kMostFrames) panel->frames = frames + 1;
}

void DrawSlidePanel::Body(i32 slot) {
  const Ptr<SlidePanelRecord> panel = FindPanel(slot);
  if (!panel || panel->suppressed != 0) return;
  EmitGsRegisterPacket(kTest1, kDepthAlways, kCallTag, 1);

  Local<TextRequest> local;
  const Ptr<MenuStringParams> request = local.As<MenuStringParams>();
  request->blend_selectors = kTextBlend;
  request->blended = 1;
  request->y = 32.0f;
  request->x = panel->x;
  request->z = 1.0f;
  request->blend_fix = 0;
  request->inset = 0.0f;
  SetItemRequest(request, panel, 0);
  i32 width = MenuStringSpanGrouping(request);
  for (i32 i = 1; i < panel->item_count; ++i) {
    request->x = request->x + ToFloat(width);
    SetItemRequest(request, panel, i);
    width = MenuStringSpanGrouping(request);
  }
  EmitDmaRetTag();
}

// A panel that faded out while the menu was ending gives back its slot and its record.
void FinishSlidePanel::Body(i32 slot) {
  const Ptr<SlidePanelRecord> panel = FindPanel(slot);
  if (!panel || panel->finished == 0) return;
  const i32 own = panel->slot;
  MenuSlotTables->updates[own] = nullptr;
  MenuSlotTables->draws[own] = nullptr;
  MenuSlotTables->finals[own] = nullptr;
  panel->active = 0;
}

void HideSlidePanels::Body() { SetHidden(1); }

void ShowSlidePanels::Body() { SetHidden(0); }

// Panels 4 and 5 are the halves of panel 0, panel 6 starts with its first text, and panels 2 and 3
// share their first; panels 8 and 9 are not made here.
void SetUpSlidePanels::Body() {
  Local<SlidePanelDesc> desc;
  const auto text = [](i32 i) { return SlidePanelTexts[i].As<u8>(); };
  desc->number = 0;
  desc->item_count = 4;
  const i32 styles[] = {1, 0, 1, 0};
  for (i32 i = 0; i < 4; ++i) {
    desc->styles[i] = styles[i];
    desc->texts[i] = text(i);
    desc->item_bytes[i] = 0;
  }
  CreateSlidePanel(desc);

  struct Pair {
    Ptr<u8> first, second;
  };
  const Pair pairs[] = {
      {text(4), SlidePanelTextLong.As<u8>()},  // panel 1
      {text(5), text(6)},                      // panel 2
      {text(5), text(7)},                      // panel 3
      {text(0), text(1)},                      // panel 4
      {text(2), text(3)},                      // panel 5
      {text(0), text(8)},                      // panel 6
      {text(9), text(10)},                     // panel 7
  };
  for (i32 n = 1; n <= 7; ++n) {
    desc->number = n;
    desc->item_count = 2;
    desc->styles[0] = 1;
    desc->styles[1] = 0;
    desc->texts[0] = pairs[n - 1].first;
    desc->texts[1] = pairs[n - 1].second;
    desc->item_bytes[0] = 0;
    desc->item_bytes[1] = 0;
    CreateSlidePanel(desc);
  }
}

}  // namespace lifted
