// The garage's buffers, one after another in the menu's work area slot 2.
#include "lifted/menu/garage/marks.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/garage/text_widgets.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

constexpr u32 kAlignment = 16;
constexpr i32 kGarageSlot = 2;

}  // namespace

// Each start is the end of the one before, rounded up to 16 bytes; the rows of the table below
// are the buffers in the order in which the game places them.
u32 LayoutWorkAreaSlot2::Body(i32 offset) {
  const u32 base = MenuWorkAreaTable[kGarageSlot].Load().address;
  u32 at = RoundUpMultiple.From(0x1ED6A0, base + static_cast<u32>(offset), kAlignment);
  GarageWorkPointer = Ptr<GarageWork>(at);
  at = RoundUpMultiple.From(0x1ED6B4, at + 0x1060, kAlignment);
  GarageTextWorkPointer = Ptr<GarageTextWork>(at);
  at = RoundUpMultiple.From(0x1ED6C4, at + 0x2E0, kAlignment);
  GaragePreviewPointer = Ptr<GaragePreviewRecord>(at);
  at = RoundUpMultiple.From(0x1ED6DC, at + 0x69530, kAlignment);
  GaragePanel4Record = Ptr<GarageSlotListRecord>(at);
  at = RoundUpMultiple.From(0x1ED6EC, at + 0x90, kAlignment);
  GaragePanel5Record = Ptr<GaragePartNamePanelRecord>(at);
  at = RoundUpMultiple.From(0x1ED6FC, at + 0x80, kAlignment);
  StatMarksWidgetPointer = Ptr<StatMarksWidgetRecord>(at);
  at = RoundUpMultiple.From(0x1ED70C, at + 0xA0, kAlignment);
  GaragePartTextPointer = Ptr<GaragePartTextRecord>(at);
  at = RoundUpMultiple.From(0x1ED71C, at + 0x70, kAlignment);
  GaragePanel2Record = Ptr<GaragePanelRecord>(at);
  at = RoundUpMultiple.From(0x1ED72C, at + 0x70, kAlignment);
  GaragePartsPanelWorkPointer = Ptr<GaragePartsPanelWork>(at);
  at = RoundUpMultiple.From(0x1ED744, at + 0x60A90, kAlignment);
  GaragePanel1Record = Ptr<GaragePanelRecord>(at);
  at = RoundUpMultiple.From(0x1ED754, at + 0x70, kAlignment);
  GaragePanel3Record = Ptr<GaragePanelRecord>(at);
  at = RoundUpMultiple.From(0x1ED764, at + 0x70, kAlignment);
  GaragePanel6Record = Ptr<GarageTotalsBoxRecord>(at);
  at = RoundUpMultiple.From(0x1ED774, at + 0xB0, kAlignment);
  GarageStatsPanelPointer = Ptr<GarageStatsPanelRecord>(at);
  at = RoundUpMultiple.From(0x1ED784, at + 0xC0, kAlignment);
  // The first file buffer is also the one loading and the one in use.
  GaragePreviewFiles->buffer_a = Ptr<u8>(at);
  GaragePreviewFiles->last_load = Ptr<u8>(at);
  GaragePreviewFiles->pack = Ptr<u8>(at);
  at = RoundUpMultiple.From(0x1ED7A4, at + kPreviewFileBytes, kAlignment);
  GaragePreviewFiles->next_buffer = 0;
  GaragePreviewFiles->buffer_b = Ptr<u8>(at);
  at = RoundUpMultiple.From(0x1ED7B8, at + kPreviewFileBytes, kAlignment);
  GarageTextRecordFile = Ptr<void>(at);
  return at;
}

}  // namespace lifted
