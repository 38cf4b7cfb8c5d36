// Where the overlays' work records and the shop's list screen's records lie in the menu's work
// area: each record starts at the next multiple of 16 after the one before.
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

constexpr i32 kScreenQSlot = 6;
constexpr u32 kAlignment = 16;

constexpr u32 kBufferABytes = 0x2C0, kBufferBBytes = 0xA40;
constexpr u32 kScreenQWorkBytes = 0xD3540;
constexpr u32 kProfileReadoutBytes = 0x60;
constexpr i32 kCaptionLineBytes = 0x90;
constexpr u32 kCaptionValueBytes = 0x80;
constexpr i32 kStatMarksBytes = 0xA0;

using Initialiser = Fn<i32(Ptr<void>)>;

u32 Next(u32 start, u32 bytes, u32 call) {
  return RoundUpMultiple.From(call, start + bytes, kAlignment);
}

// The next record is placed by its own initialiser, which says how long it is.
u32 PlaceBy(Initialiser initialiser, u32 start, u32 initialiser_call) {
  const i32 bytes = initialiser.From(initialiser_call, Ptr<void>(start));
  return Next(start, static_cast<u32>(bytes), initialiser_call + 0xC);
}

}  // namespace

i32 InitDialogWorkD::Body(Ptr<void> area) {
  CaptionLinePointer = Ptr<CaptionLineRecord>(RoundUpMultiple.From(0x2672F0, area.address, 16));
  return kCaptionLineBytes;
}

i32 InitDialogWorkE::Body(Ptr<void> area) {
  StatCompareMarksPointer =
      Ptr<StatCompareMarksRecord>(RoundUpMultiple.From(0x267318, area.address, 16));
  return kStatMarksBytes;
}

// Nothing checks that the layout ends inside the slot.
Ptr<u8> LayoutWorkAreaSlot6B::Body() {
  u32 start =
      RoundUpMultiple.From(0x26734C, MenuWorkAreaTable[kScreenQSlot].Load().address, kAlignment);
  ScreenQChoiceWorkPtr = Ptr<u8>(start);
  start = Next(start, kBufferABytes, 0x267360);
  ScreenQListWorkPtr = Ptr<u8>(start);
  start = Next(start, kBufferBBytes, 0x267374);
  ScreenQItemWorkPtr = Ptr<ScreenQItemWork>(start);
  start = Next(start, kScreenQWorkBytes, 0x267390);
  ProfileValueReadoutPointer = Ptr<ProfileValueReadoutRecord>(start);
  start = Next(start, kProfileReadoutBytes, 0x2673A4);
  CaptionLinePointer = Ptr<CaptionLineRecord>(start);
  start = Next(start, kCaptionLineBytes, 0x2673B8);
  CaptionValueReadoutPointer = Ptr<CaptionValueReadoutRecord>(start);
  start = Next(start, kCaptionValueBytes, 0x2673CC);
  StatCompareMarksPointer = Ptr<StatCompareMarksRecord>(start);
  start = Next(start, kStatMarksBytes, 0x2673E0);

  start = PlaceBy(InitDialogWorkC, start, 0x2673EC);
  start = PlaceBy(InitGarageTextWork, start, 0x267404);
  start = PlaceBy(InitDialogWorkA, start, 0x26741C);
  start = PlaceBy(InitDialogWorkB, start, 0x267434);
  start = PlaceBy(InitGarageTextBoxWork, start, 0x26744C);
  start = PlaceBy(InitGaragePartsPanelWork, start, 0x267464);
  start = PlaceBy(InitDialogBufferWork, start, 0x26747C);
  ScreenQWorkEnd = Ptr<u8>(start);
  return ScreenQWorkEnd;
}

}  // namespace lifted
