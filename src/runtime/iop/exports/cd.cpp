// cdvdman. A read takes no drive time, so nothing is ever pending and there is no error to ask for.

#include "runtime/iop/disc.h"
#include "runtime/iop/exports/library.h"

namespace ps2host::iop {
namespace {

constexpr i32 kDriveReady = 2;
constexpr i32 kGameCd = 18;
constexpr i32 kGameDvd = 20;

Disc::Pattern PatternOfMode(const Vm& vm, u32 mode) {
  const auto pattern = static_cast<Disc::Pattern>(mode != 0 ? vm.Read<u8>(mode + 2) : 0);
  return pattern <= Disc::Pattern::k2340 ? pattern : Disc::Pattern::k2048;
}

bool sceCdRead(Vm& vm, u32 first_sector, u32 count, u32 buffer, u32 mode) {
  const Disc::Pattern pattern = PatternOfMode(vm, mode);
  // No buffer holds this much, so the count must not come to size one on the host.
  if (count > kRamSize / Disc::kSectorSize) IopBadWrite(vm, buffer, 0);
  const auto sectors = GetDisc().ReadSectors(first_sector, count, pattern);
  if (sectors) vm.WriteBytes(buffer, *sectors);
  return sectors.has_value();
}

i32 sceCdGetDiskType(Vm&) { return GetDisc().IsDvd() ? kGameDvd : kGameCd; }

}  // namespace

void AddCdExports(IopExportTable& table) {
  AddLibrary(table, "cdvdman",
             {
                 {4, Answer<0>},  // sceCdInit
                 {6, sceCdRead},
                 {8, Answer<0>},   // sceCdGetError
                 {11, Answer<0>},  // sceCdSync
                 {12, sceCdGetDiskType},
                 {13, Answer<kDriveReady>},  // sceCdDiskReady
             });
}

}  // namespace ps2host::iop
