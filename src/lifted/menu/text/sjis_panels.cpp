// The menu's panels of two-byte text: a line of full-width characters drawn from the glyph pages
// of the menu's image pack, 24 units a character, with the text boxes' shadow and fades.
#include "lifted/kit/packet.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/text/glyph_cells.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"

namespace lifted {
namespace {

constexpr F32 kOpaque = 128.0f;
constexpr F32 kCell = 24.0f;
constexpr i32 kCellTexels = 24;
constexpr i32 kFirstPageEntry = 4;
constexpr i32 kPaletteEntry = 8;
constexpr i32 kCellsPerPage = 100;
constexpr i32 kPageColumns = 10;
constexpr i32 kPaletteBlock = 0x3C85;
constexpr i32 kPageBlock = 0x2D40;
constexpr u8 kShadowBlend = 0x42;  // the destination less the source times alpha
constexpr u8 kMainBlend = 0x48;    // the destination plus the source times alpha
constexpr u32 kCnt = static_cast<u32>(DmaTagId::kCnt);

Ptr<MenuTextBoxRecord> FindPanel(i32 slot) {
  for (i32 i = 0; i < kMenuSjisPanels; ++i) {
    LoopHead();
    const Ptr<MenuTextBoxRecord> panel = MenuSjisPanels[i];
    if (panel->in_use != 0 && panel->slot == slot) return panel;
  }
  return nullptr;
}

// Its page again into the one page area, a texture flush, then its shadow and itself.
void DrawCharacter(Ptr<MenuTextBoxRecord> panel, i32 code) {
  const Ptr<void> page = PackEntryAddress(MenuDataPack, code / kCellsPerPage + kFirstPageEntry);
  QueueImageTransfer(page.As<MenuImageRecord>()->pixels, kPageBlock, 4, 0x14, 0, 0, 256, 256);
  EmitGsRegisterPacket(static_cast<u32>(gs::Reg::kTexFlush), 0, kCnt, 0);
  const i32 cell = code % kCellsPerPage;
  panel->u0 = cell % kPageColumns * kCellTexels;
  panel->u1 = panel->u0 + kCellTexels;
  panel->v1 = cell / kPageColumns * kCellTexels + kCellTexels;
  panel->v0 = cell / kPageColumns * kCellTexels;
  EmitDmaCallTag();
  glyph_cells::MoveCell(panel, 1.0f);
  panel->blend_selectors = kShadowBlend;
  panel->blend_fix = 0;
  EmitGlyphSpritePacket(panel, kCnt, kPageBlock);
  glyph_cells::MoveCell(panel, -1.0f);
  panel->blend_selectors = kMainBlend;
  panel->blend_fix = 0;
  EmitGlyphSpritePacket(panel, kCnt, kPageBlock);
  EmitDmaRetTag();
}

}  // namespace

// The game takes a record and a slot without testing either; with none free this makes no
// panel and leaves the record free.
void CreateMenuSjisTextBox::Body(Ptr<MenuTextBoxParams> params) {
  Ptr<MenuTextBoxRecord> panel = nullptr;
  for (i32 i = 0; i < kMenuSjisPanels; ++i) {
    LoopHead();
    if (MenuSjisPanels[i]->in_use == 0) {
      panel = MenuSjisPanels[i];
      break;
    }
  }
  if (!panel) return;
  panel->in_use = 1;
  const i32 slot = FindFreeMenuSlot(params->slot_request);
  if (slot < 0) {
    panel->in_use = 0;
    return;
  }
  panel->closing = 0;
  panel->faded_out = 0;
  panel->slot = slot;
  panel->red = params->red;
  panel->green = params->green;
  panel->blue = params->blue;
  panel->alpha = 0.0f;
  panel->fade_in_step = kOpaque / ToFloat(params->fade_in_frames);  // 0 frames: opaque at once
  MenuSlotTables->updates[slot] = UpdateMenuSjisTextBox;
  MenuSlotTables->draws[slot] = DrawMenuSjisTextBox;
  MenuSlotTables->finals[slot] = FinishMenuSjisTextBox;
  panel->text_left = params->left;
  panel->top = params->top;
  panel->bottom = panel->top + kCell;
  const Ptr<MenuImageRecord> palette =
      PackEntryAddress(MenuDataPack, kPaletteEntry).As<MenuImageRecord>();
  QueueImageTransfer(palette->pixels.As<u8>() + palette->clut_offset, kPaletteBlock, 1, 0, 0, 0, 8,
                     2);
  panel->text = params->text;
}

void UpdateMenuSjisTextBox::Body(i32 slot) {
  const Ptr<MenuTextBoxRecord> panel = FindPanel(slot);
  if (!panel) return;
  DecodeMenuTextSjis(panel->text, panel->glyph_codes);
  if (MenuLeaveRequest != 0 || panel->closing != 0) {
    const F32 alpha = panel->alpha - MenuSjisPanelFadeOutStep;
    if (alpha > 0.0f) {
      panel->alpha = alpha;
    } else {
      panel->alpha = 0.0f;
      panel->faded_out = 1;
    }
  } else {
    const F32 alpha = panel->alpha + panel->fade_in_step;
    panel->alpha = alpha < kOpaque ? alpha : kOpaque;
  }
}

// Over the text's bytes: a space is one byte of gap, anything else a character of two. A lead
// byte before the NUL ends the line, where the game would step over the NUL; and no more
// characters are drawn than the code buffer holds.
void DrawMenuSjisTextBox::Body(i32 slot) {
  const Ptr<MenuTextBoxRecord> panel = FindPanel(slot);
  if (!panel) return;
  panel->left = panel->text_left;
  panel->right = panel->text_left + kCell;
  i32 k = 0;
  Ptr<u8> t = panel->text;
  for (;;) {
    LoopHead();
    const u8 c = *t;
    if (c == 0) return;
    if (c == ' ') {
      t = t + 1;
    } else {
      if (t[1] == 0 || k >= kGlyphCodeWords - 1) return;
      DrawCharacter(panel, panel->glyph_codes[k]);
      t = t + 2;
      ++k;
    }
    panel->left = panel->left + kCell;
    panel->right = panel->right + kCell;
  }
}

void FinishMenuSjisTextBox::Body(i32 slot) {
  const Ptr<MenuTextBoxRecord> panel = FindPanel(slot);
  if (!panel || panel->faded_out == 0) return;
  const i32 own = panel->slot;
  MenuSlotTables->updates[own] = nullptr;
  MenuSlotTables->draws[own] = nullptr;
  MenuSlotTables->finals[own] = nullptr;
  panel->in_use = 0;
}

}  // namespace lifted
