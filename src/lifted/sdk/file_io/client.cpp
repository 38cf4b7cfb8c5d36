// The server first only accepts a request. It stores the result at an address that the request
// names, and then signals the request's semaphore.
#include "lifted/sdk/file_io/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/sdk/kernel/support.h"
#include "lifted/sdk/memory_map.h"
#include "lifted/sdk/sif/commands.h"

namespace lifted {

using namespace sdk;

// Nonzero from the first SetUp that succeeds until FileIoReset. While it is 0, PerformOn refuses
// every descriptor and the next open connects again.
GLOBAL(0x4C4F18, FileIoReady, u32);
GLOBAL(0x1D527F8, FileIoServerVersion, i32);

namespace {

constexpr u32 kServerId = 0x80000001;

enum Procedure : u32 { kOpen = 0, kClose = 1, kRead = 2, kWrite = 3, kSeek = 4, kVersion = 255 };
enum Error : i32 { kNoServer = -1, kBadDescriptor = -9, kNotSent = -11, kTooManyFiles = -24 };

// A descriptor is an index into the table of these. The server stores its answer in `result` while
// the caller sleeps, so a record must stay in place until its request has been answered.
struct OpenFile : Record {
  SIZE(16);
  FIELD(0x0, in_use, u32);
  FIELD(0x4, handle, i32);  // the server's
  FIELD(0x8, result, i32);
};

constexpr i32 kMostFiles = 16;

struct FileIoState : Record {
  SIZE(0x140);
  FIELD(0x00, client, SifRpcClient);
  FIELD(0x40, files, OpenFile[kMostFiles]);
};
constexpr Ptr<FileIoState> kState = StateIn<FileIoState>(Page::kFileIo);

// The head of every request. Perform fills it in, so its callers set only the fields behind it.
struct Request : Record {
  FIELD(0x0, semaphore, i32);
  FIELD(0x4, result, Ptr<i32>);
  FIELD(0x8, result_size, u32);
};

struct OpenRequest : Request {
  SIZE(0x414);
  FIELD(0x0C, flags, i32);
  FIELD(0x14, path, char[1024]);
};

// Serves four procedures: a read or write passes a buffer address and a byte count, a seek an
// offset and an origin, and a close leaves both at 0.
struct HandleRequest : Request {
  SIZE(0x18);
  FIELD(0x0C, handle, i32);
  FIELD(0x10, buffer_or_offset, u32);
  FIELD(0x14, count_or_origin, i32);
};

// Clearing the state marks all 16 slots free. The ready flag is set last, so that a failed
// connection is tried again by the next open.
bool SetUp() {
  if (FileIoReady) return true;
  FillBlock(kState, 0, SizeOf<FileIoState>());
  if (!Connect(kState->client, kServerId)) return false;
  FileIoServerVersion = AskWord(kState->client, kServerId, kVersion, 0, 0);
  FileIoReady = 1;
  return true;
}

template <class T>
i32 Perform(Procedure procedure, Ptr<OpenFile> file, Ptr<T> request) {
  // Each request gets a semaphore of its own, so that requests of different threads cannot wake
  // each other's callers.
  const i32 semaphore = CreateEmptySemaphore();
  request->semaphore = semaphore;
  request->result = &file->result;
  request->result_size = sizeof(i32);
  const bool accepted = Ask(kState->client, kServerId, procedure, request, 0) != 0;
  // A request that was not accepted is never signalled, so waiting for it would not end. The
  // result is read only after the signal, since before that it is still the slot's old value.
  if (accepted) WaitSema(semaphore);
  DeleteSema(semaphore);
  return accepted ? file->result.Load() : kNotSent;
}

i32 PerformOn(i32 descriptor, Procedure procedure, u32 buffer_or_offset = 0,
              i32 count_or_origin = 0) {
  if (!FileIoReady) return kNoServer;
  // The range is checked before the table is indexed: 15 is the last valid descriptor, and 16
  // gives -9.
  if (descriptor < 0 || descriptor >= kMostFiles) return kBadDescriptor;
  const Ptr<OpenFile> file = kState->files[descriptor];
  if (!file->in_use) return kBadDescriptor;

  Local<HandleRequest> request;
  request->handle = file->handle;
  request->buffer_or_offset = buffer_or_offset;
  request->count_or_origin = count_or_origin;
  const i32 result = Perform<HandleRequest>(procedure, file, request);
  // The slot becomes free whatever the server answered.
  if (procedure == kClose) file->in_use = 0;
  return result;
}

}  // namespace

// After a reboot of the IOP, which has closed every file.
i32 FileIoReset::Body() {
  FileIoReady = 0;
  FileIoServerVersion = 0;
  return 0;
}

i32 FileIoOpen::Body(Ptr<char> path, i32 flags) {
  if (!SetUp()) return kNoServer;
  i32 descriptor = 0;
  while (descriptor < kMostFiles && kState->files[descriptor]->in_use) ++descriptor;
  if (descriptor == kMostFiles) return kTooManyFiles;
  const Ptr<OpenFile> file = kState->files[descriptor];
  // Claimed before the request goes out, because Perform sleeps and another thread's open could
  // otherwise pick the same slot.
  file->in_use = 1;

  Local<OpenRequest> request;
  request->flags = flags;
  CopyText(request->path, request->path.kCount, path);
  const i32 handle = Perform<OpenRequest>(kOpen, file, request);
  file->handle = handle;
  // A refused open gives the slot back and returns the server's negative value. If the server
  // answers 7 for slot 0, the caller gets 0 and the 7 stays in the record.
  file->in_use = handle >= 0;
  return handle >= 0 ? descriptor : handle;
}

i32 FileIoClose::Body(i32 descriptor) { return PerformOn(descriptor, kClose); }

// The offset travels as its bit pattern, so -4 is sent as 0xFFFFFFFC.
i32 FileIoSeek::Body(i32 descriptor, i32 offset, i32 origin) {
  return PerformOn(descriptor, kSeek, static_cast<u32>(offset), origin);
}

// A negative count is sent as 0 instead of being refused here.
i32 FileIoRead::Body(i32 descriptor, Ptr<void> buffer, i32 count) {
  return PerformOn(descriptor, kRead, buffer.address, Max(count, 0));
}

i32 FileIoWrite::Body(i32 descriptor, Ptr<void> data, i32 count) {
  return PerformOn(descriptor, kWrite, data.address, Max(count, 0));
}

}  // namespace lifted
