// ioman, whose only device is the disc.

#include <algorithm>

#include "base/notes.h"
#include "base/text.h"
#include "runtime/iop/disc.h"
#include "runtime/iop/exports/library.h"

namespace ps2host::iop {
namespace {

constexpr u32 kLongestPath = 1024;
// Descriptors 2 to 15 allow 14 open files at once.
constexpr u32 kFirstDescriptor = 2;
constexpr u32 kLastDescriptor = 15;

// The IOP's error numbers, negated.
constexpr i32 kNoSuchFile = -2;
constexpr i32 kIoError = -5;
constexpr i32 kBadDescriptor = -9;
constexpr i32 kBadAddress = -14;
constexpr i32 kNoSuchDevice = -19;
constexpr i32 kBadArgument = -22;
constexpr i32 kTooManyFiles = -24;

enum class Origin : u32 { kStart, kCurrent, kEnd };

i32 Open(Vm& vm, u32 path_address, u32 flags) {
  const std::string path = vm.ReadCheckedString(path_address, kLongestPath);
  // Takes the lowest free number, so a closed descriptor is the next to be reused if none below it
  // is free. A full table is reported before the path is looked at.
  u32 descriptor = kFirstDescriptor;
  while (vm.open_files.contains(descriptor)) ++descriptor;
  if (descriptor > kLastDescriptor) return kTooManyFiles;

  const auto note = [&](const char* outcome) {
    NoteOnce("ioman open " + path, "IOP ioman: open " + path + outcome);
  };
  if (!path.starts_with("cdrom") || path.find(':') == std::string::npos) {
    note(" (no such device: fails)");
    return kNoSuchDevice;
  }
  const std::optional<Disc::Extent> extent = GetDisc().FindFile(path);
  note(extent ? "" : " (not found)");
  if (!extent) return kNoSuchFile;

  vm.open_files[descriptor] = {extent->first_sector, extent->size, 0, flags};
  return static_cast<i32>(descriptor);
}

i32 Close(Vm& vm, u32 descriptor) { return vm.open_files.erase(descriptor) ? 0 : kBadDescriptor; }

i32 Read(Vm& vm, u32 descriptor, u32 buffer, i32 wanted) {
  OpenFile* file = Find(vm.open_files, descriptor);
  if (file == nullptr) return kBadDescriptor;
  if (wanted < 0) return kBadArgument;
  // The position never passes the size: Open starts it at 0, Read adds at most what is left and
  // Lseek clamps it. So the subtraction cannot wrap. At position 4000 of 5000, a request for 2000
  // gives 1000.
  const u32 size = std::min(static_cast<u32>(wanted), file->size - file->position);
  // At the end of the file the answer is 0, whatever the buffer address.
  if (size == 0) return 0;
  if (!IsRamBlock(buffer, size)) return kBadAddress;

  // The disc is read in whole sectors. With 2048-byte sectors, position 3000 and size 2000 skip
  // 952 bytes, start one sector into the file and need (952 + 2000 + 2047) / 2048 = 2 sectors.
  const u32 skipped = file->position % Disc::kSectorSize;
  const u32 first = file->first_sector + file->position / Disc::kSectorSize;
  const u32 count = (skipped + size + Disc::kSectorSize - 1) / Disc::kSectorSize;
  const auto sectors = GetDisc().ReadSectors(first, count, Disc::Pattern::k2048);
  if (!sectors) return kIoError;

  vm.WriteBytes(buffer, std::span(*sectors).subspan(skipped, size));
  // Moves only after a successful read, so a failed one can be repeated from the same place.
  file->position += size;
  return static_cast<i32>(size);
}

i64 Lseek(Vm& vm, u32 descriptor, i32 offset, Origin origin) {
  OpenFile* file = Find(vm.open_files, descriptor);
  if (file == nullptr) return kBadDescriptor;
  // The origin is a raw word from the caller; being unsigned, one comparison rejects everything
  // above 2.
  if (origin > Origin::kEnd) return kBadArgument;

  // Held in 64 bits so that neither the sum nor the difference below can overflow.
  i64 position = offset;
  if (origin == Origin::kCurrent) position = i64{file->position} + offset;
  if (origin == Origin::kEnd) position = i64{file->size} - offset;  // this device counts back
  if (position < 0) return kBadArgument;
  // A seek past the end stops at the size, and the caller is told the clamped position.
  file->position = static_cast<u32>(std::min<i64>(position, file->size));
  return file->position;
}

i32 Ioctl(Vm& vm, u32 descriptor, u32 request, u32 argument) {
  constexpr u32 kQueryBusy = 1;
  if (!vm.open_files.contains(descriptor)) return kBadDescriptor;
  if (request != kQueryBusy) {
    NoteOnce(Format("ioman ioctl 0x%X", request),
             Format("IOP ioman: ioctl 0x%X (not implemented: fails)", request));
    return kIoError;
  }
  if (argument != 0) vm.Write<u32>(argument, 0);
  return 0;
}

}  // namespace

void AddFileExports(IopExportTable& table) {
  AddLibrary(table, "ioman", {{4, Open}, {5, Close}, {6, Read}, {8, Lseek}, {9, Ioctl}});
}

}  // namespace ps2host::iop
