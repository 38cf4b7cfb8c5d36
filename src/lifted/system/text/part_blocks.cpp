// The data block of each part of an assembly, from a file numbered after the part.
#include "lifted/flow/boot/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/sdk/file_io/routines.h"
#include "lifted/system/text/routines.h"

namespace lifted {

namespace {

constexpr i32 kNameBytes = 128;

// Slots 10 and 11 share a name.
constexpr struct {
  i32 bytes, name;
} kPartBlocks[AssemblyRecord::kSlotCount] = {
    {160, 0}, {176, 1}, {192, 2}, {208, 3},  {144, 4},  {208, 5},  {144, 6},
    {144, 7}, {144, 8}, {160, 9}, {160, 10}, {160, 10}, {144, 11}, {176, 12},
};

}  // namespace

void LoadPartBlocks::Body(Ptr<AssemblyRecord> assembly) {
  for (i32 slot = 0; slot < AssemblyRecord::kSlotCount; ++slot) {
    const i32 part = assembly->part_ids[slot];
    LoadNumberedFile(assembly.As<u8>(static_cast<i32>(AssemblyRecord::kSlotOffsets[slot])),
                     kPartBlocks[slot].bytes, PartFileNames[kPartBlocks[slot].name], part);
  }
}

// File number n holds the data of part n + 1; a part number of 0 or less is no part.
i32 LoadNumberedFile::Body(Ptr<void> destination, i32 bytes, Ptr<char> base_name, i32 part_number) {
  if (part_number <= 0) return 0;
  const Local<char[kNameBytes]> name;
  FormatString(name, PartFileNameFormat, {base_name, part_number - 1});
  const i32 file = DebugPrint(name);
  if (file < 0) return file;
  FileIoRead(file, destination, bytes);
  return FileIoClose(file);
}

}  // namespace lifted
