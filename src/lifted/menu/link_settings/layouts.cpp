// Where screens G1 and G2 lie in their slots of the menu's work area, and their post tasks.
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

namespace {

inline constexpr i32 kScreenG1Slot = 13;
inline constexpr i32 kScreenG2Slot = 14;

Ptr<u8> Align16(u32 address) { return Ptr<u8>(RoundUpMultiple(address, 16)); }

}  // namespace

// The blocks are laid out without being cleared: a record placed at the same address keeps what it
// held.
void LayoutWorkAreaSlot13::Body() {
  const Ptr<u8> record = Align16(MenuWorkAreaTable[kScreenG1Slot].Load().address);
  ScreenG1RecordPointer = record.As<ScreenG1Record>();
  const Ptr<u8> pictures = Align16(record.address + ScreenG1Record::kSize);
  ScreenG1Pictures = pictures.As<DataPack>();
  InitSelectorWork(Align16(pictures.address + kScreenG1PicturesBytes).As<void>());
}

void LayoutWorkAreaSlot14::Body() {
  const Ptr<u8> record = Align16(MenuWorkAreaTable[kScreenG2Slot].Load().address);
  ScreenG2RecordPointer = record.As<ScreenG2Work>();
  const Ptr<u8> files = Align16(record.address + ScreenG2Work::kSize);
  ScreenG2FileBuffer = files;
  const Ptr<u8> tables = Align16(files.address + kScreenG2BufferBytes);
  ScreenG2TableBuffer = tables;
  InitMenuPackWork(Align16(tables.address + kScreenG2BufferBytes).As<void>());
}

void MenuScreenG1PostTask::Body(i32) {
  if (ScreenG1RecordPointer.Load()->leaving == 0) return;
  PadClearRepeat(0, 0, kMenuUp);
  PadClearRepeat(0, 0, kMenuDown);
  PadClearRepeat(0, 0, kMenuRight);
  PadClearRepeat(0, 0, kMenuLeft);
  RemoveScreenTasks(ScreenG1RecordPointer.Load()->task);
}

// The record's pointer goes before its task entries.
void ScreenG2PostTask::Body(i32) {
  if (ScreenG2RecordPointer.Load()->handed_over == 0) return;
  PadClearRepeat(0, 0, kMenuUp);
  PadClearRepeat(0, 0, kMenuDown);
  const i32 task = ScreenG2RecordPointer.Load()->task_index;
  ScreenG2RecordPointer = nullptr;
  RemoveScreenTasks(task);
}

}  // namespace lifted
