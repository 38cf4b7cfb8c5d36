// Drawing the garage's line widget: each glyph of the line on show, then of the line coming in,
// as a shadow one down and right that darkens the picture and the glyph itself added over it.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/garage/text_widgets.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

constexpr u32 kTest1 = 0x47, kTexFlush = 0x3F;
constexpr u64 kDepthAlways = 0x30000;  // TEST_1: alpha tests off, depth test on, always passes
constexpr u32 kCntTag = 1;
constexpr i32 kGlyphSheetEntry = 8;
constexpr u32 kSheetHeader = 32;
constexpr i32 kSheetBlock = 0x2D40, kSheetWidth = 4, kPsmt4 = 0x14, kSheetPixels = 256;
constexpr i32 kEndOfText = -1, kSpace = 0xFFFF;
constexpr i32 kCellWidth = 12, kCellHeight = 24, kSheetColumns = 21, kCellCodes = 100;
constexpr u8 kShadow = 0x42;    // the destination less the source
constexpr u8 kAdditive = 0x48;  // the destination plus the source

Ptr<GarageTextWork> Work() { return GarageTextWorkPointer; }

// How far a narrow glyph's box moves left, before it is drawn and again after.
F32 Narrowing(i32 cell) {
  if (cell == 40 || cell == 72 || cell == 75) return 3.0f;  // I, i, l
  if (cell == 69 || cell == 83) return 1.0f;                // f, t
  return 0.0f;
}

void MoveBox(F32 dx, F32 dy) {
  Work()->left = Work()->left + dx;
  Work()->right = Work()->right + dx;
  Work()->top = Work()->top + dy;
  Work()->bottom = Work()->bottom + dy;
}

void SetBlend(u8 selectors) {
  Work()->blend = (Work()->blend & ~u64{0xFF}) | selectors;
  Work()->blend_fix = 0;
}

void DrawGlyph(i32 code) {
  const Ptr<void> sheet = PackEntryAddress(MenuDataPack, kGlyphSheetEntry);
  QueueImageTransfer(sheet.As<u8>() + kSheetHeader, kSheetBlock, kSheetWidth, kPsmt4, 0, 0,
                     kSheetPixels, kSheetPixels);
  EmitGsRegisterPacket(kTexFlush, 0, kCntTag, 0);
  const i32 cell = code % kCellCodes;
  const F32 narrowing = Narrowing(cell);
  Work()->left = Work()->left - narrowing;
  Work()->right = Work()->right - narrowing;
  const i32 u = cell % kSheetColumns * kCellWidth, v = cell / kSheetColumns * kCellHeight;
  Work()->u0 = u;
  Work()->v0 = v;
  Work()->u1 = u + kCellWidth;
  Work()->v1 = v + kCellHeight;
  EmitDmaCallTag();
  MoveBox(1.0f, 1.0f);
  SetBlend(kShadow);
  EmitGlyphSpritePacket(Work(), kCntTag, kSheetBlock);
  MoveBox(-1.0f, -1.0f);
  SetBlend(kAdditive);
  EmitGlyphSpritePacket(Work(), kCntTag, kSheetBlock);
  EmitDmaRetTag();
  Work()->left = Work()->left - narrowing;
  Work()->right = Work()->right - narrowing;
}

// One line, from the lines' place; the codes are at `offset` in the record.
void DrawLine(u32 offset, F32 alpha) {
  const F32 x = Work()->x, y = Work()->y;
  Work()->alpha = alpha;
  Work()->left = x;
  Work()->top = y;
  Work()->right = x + 12.0f;
  Work()->bottom = y + 12.0f + 12.0f;
  // The game reads on until a -1; the line's array holds 72 codes, and a line that fills it
  // without its -1 ends there instead of running into what follows.
  for (i32 k = 0; k < kTextWidgetGlyphs; ++k) {
    LoopHead();
    const i32 code = Work().As<i32>()[static_cast<i32>(offset / 4) + k];
    if (code == kEndOfText) return;
    if (code != kSpace) DrawGlyph(code);
    Work()->left = Work()->left + 12.0f;
    Work()->right = Work()->right + 12.0f;
  }
}

}  // namespace

void DrawGarageTextWidget::Body(i32) {
  EmitGsRegisterPacket(kTest1, kDepthAlways, kCntTag, 0);
  if (!(Work()->shown_alpha == 0.0f) && Work()->shown_visible == 1) {
    DrawLine(0x194, Work()->shown_alpha);
  }
  if (!(Work()->next_alpha == 0.0f) && Work()->next_visible == 1) {
    DrawLine(0x074, Work()->next_alpha);
  }
}

}  // namespace lifted
