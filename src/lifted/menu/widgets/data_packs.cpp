// Data packs already in memory, and the whole-file load that the game keeps but never calls.
#include "lifted/flow/boot/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/sdk/file_io/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

namespace {
constexpr i32 kWriteBackDataCache = 0;
constexpr i32 kFromStart = 0;
constexpr i32 kFromEnd = 2;
}  // namespace

// The open goes to the boot's stand-in, which opens nothing: every later step works on -1.
i32 LoadWholeFileB::Body(Ptr<char> path, Ptr<void> destination) {
  FlushCache(kWriteBackDataCache);
  const i32 file = DebugPrint(path);
  const i32 size = FileIoSeek(file, 0, kFromEnd);
  FileIoSeek(file, 0, kFromStart);
  FileIoRead(file, destination, size);
  FileIoClose(file);
  FlushCache(kWriteBackDataCache);
  return size;
}

i32 PackEntryCount::Body(Ptr<DataPack> pack) { return pack->count; }

// Neither the index nor the pack is checked: callers keep below the count.
Ptr<void> PackEntryAddress::Body(Ptr<DataPack> pack, i32 entry) {
  return pack.As<void>(pack->entries[entry]->offset);
}

}  // namespace lifted
