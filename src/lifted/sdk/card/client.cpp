/*
 * Each card call becomes one request record sent to a server over SIF RPC; a few shared helpers
 * fill it and Start sends it. The reply lands in the state block after the call has returned, so
 * McSync has to find the RPC over, copy the outcome to the caller and clear the running mark
 * before another request can start. McInit has to succeed before the others, because Start refuses
 * while the client has no server.
 */
#include "lifted/sdk/card/routines.h"
#include "lifted/sdk/kernel/support.h"
#include "lifted/sdk/memory_map.h"
#include "lifted/sdk/sif/commands.h"

namespace lifted {

using namespace sdk;

namespace {

constexpr u32 kServerId = 0x80000400;

// The server's procedures, which are also the numbers by which McSync names the calls.
enum Procedure : i32 {
  kNone = 0,
  kGetInfo = 1,
  kOpen = 2,
  kClose = 3,
  kSeek = 4,
  kRead = 5,
  kWrite = 6,
  kChangeDirectory = 12,
  kGetDirectory = 13,
  kFormat = 16,
  kInitialise = 254,
};

constexpr i32 kMakeDirectory = 0x40;  // a flag of kOpen

enum Refusal : i32 { kNotSent = -2, kNotInitialised = -100, kServerTooOld = -120, kBusy = -200 };

// The flags word has two uses: the open flags for kOpen, and the resume value for kGetDirectory.
struct NameRequest : Record {
  SIZE(0x414);
  FIELD(0x00, port, i32);
  FIELD(0x04, slot, i32);
  FIELD(0x08, flags, i32);
  FIELD(0x0C, most_entries, i32);
  FIELD(0x10, destination, Ptr<void>);
  FIELD(0x14, name, char[1024]);
};

struct FileRequest : Record {
  SIZE(0x30);
  FIELD(0x00, descriptor, i32);
  FIELD(0x04, port, i32);
  FIELD(0x08, slot, i32);
  FIELD(0x0C, size, i32);
  FIELD(0x10, offset, i32);
  FIELD(0x14, origin, i32);
  FIELD(0x18, buffer, Ptr<void>);
  FIELD(0x1C, info, Ptr<void>);
};

struct InitialiseReply : Record {
  SIZE(12);
  FIELD(0, result, i32);
  FIELD(4, server_version, u32);
  FIELD(8, driver_version, u32);
};

struct CardInfo : Record {
  SIZE(0xC0);
  FIELD(0x00, type, i32);
  FIELD(0x04, free_kilobytes, i32);
  FIELD(0x90, formatted, i32);
};

// The running procedure stays set after its RPC has ended, until McSync collects the outcome. The
// info record reaches exactly to the end of the block, 0x40 + 0xC0 = 0x100, so neither size can
// change alone.
struct CardState : Record {
  SIZE(0x100);
  FIELD(0x00, client, SifRpcClient);
  FIELD(0x28, running, Procedure);
  FIELD(0x2C, result, i32);
  // Where the caller of McGetInfo wants the parts of `info`.
  FIELD(0x30, type, Ptr<i32>);
  FIELD(0x34, free_kilobytes, Ptr<i32>);
  FIELD(0x38, formatted, Ptr<i32>);
  FIELD(0x40, info, CardInfo);
};
constexpr Ptr<CardState> kState = StateIn<CardState>(Page::kCard);

template <class Request>
i32 Start(Procedure procedure, const Local<Request>& request) {
  if (kState->client->server == 0) return kNotInitialised;
  // A finished call that McSync has not collected still counts as busy, since the next reply would
  // overwrite its result word.
  if (kState->running != kNone) return kBusy;
  if (sceSifCallRpc(kState->client, procedure, kRpcNoWait, request, SizeOf<Request>(),
                    &kState->result, sizeof(i32), nullptr, nullptr) < 0) {
    return kNotSent;
  }
  // Marked only once the request is sent, so a failed send leaves the state free for another try.
  kState->running = procedure;
  return 0;
}

i32 StartByName(Procedure procedure, i32 port, i32 slot, Ptr<char> name, i32 flags,
                Ptr<void> destination = nullptr, i32 most_entries = 0) {
  Local<NameRequest> request;
  request->port = port;
  request->slot = slot;
  request->flags = flags;
  request->most_entries = most_entries;
  request->destination = destination;
  CopyText(request->name, request->name.kCount, name);
  return Start(procedure, request);
}

i32 StartOnFile(Procedure procedure, i32 descriptor, Ptr<void> buffer = nullptr, i32 size = 0) {
  Local<FileRequest> request;
  request->descriptor = descriptor;
  request->buffer = buffer;
  // A negative size is sent as 0.
  request->size = Max(size, 0);
  return Start(procedure, request);
}

i32 StartOnCard(Procedure procedure, i32 port, i32 slot) {
  Local<FileRequest> request;
  request->port = port;
  request->slot = slot;
  request->info = kState->info;
  return Start(procedure, request);
}

void Give(Ptr<i32> destination, i32 value) {
  if (destination) *destination = value;
}

}  // namespace

// Waits for its answer, and binds anew, because a reboot ends every binding.
i32 McInit::Body() {
  constexpr u32 kOldestServer = 0x20A, kOldestDriver = 0x20E;
  // The wait has to come before the fill, because a call in flight still writes its result into
  // this block. The fill also drops an outcome not yet collected.
  WaitUntilIdle(kState->client);
  FillBlock(kState, 0, SizeOf<CardState>());

  Local<FileRequest> request;
  Local<InitialiseReply> reply;
  if (!Connect(kState->client, kServerId) ||
      !Call<FileRequest, InitialiseReply>(kState->client, kInitialise, request, reply)) {
    return kNotInitialised;
  }
  if (reply->server_version < kOldestServer || reply->driver_version < kOldestDriver) {
    // Forgetting the server makes Start refuse later calls with kNotInitialised, although the
    // binding itself succeeded. One old part is enough: server 0x209 with driver 0x20E ends here.
    kState->client->server = 0;
    return kServerTooOld;
  }
  return reply->result;
}

// With nothing started, neither pointer is written. While the call runs only its number is given;
// the result comes once, with kMcFinished.
i32 McSync::Body(i32 mode, Ptr<i32> call, Ptr<i32> result) {
  const Procedure running = kState->running;
  if (running == kNone) return kMcIdle;
  Give(call, running);
  if (mode == kMcWait) WaitUntilIdle(kState->client);
  if (SifRpcBusy(kState->client)) return kMcRunning;

  // The pointers kept by McGetInfo are written here, so they must stay valid until this point;
  // null ones are skipped.
  if (running == kGetInfo) {
    Give(kState->type, kState->info->type);
    Give(kState->free_kilobytes, kState->info->free_kilobytes);
    Give(kState->formatted, kState->info->formatted);
  }
  Give(result, kState->result);
  kState->running = kNone;
  return kMcFinished;
}

i32 McGetInfo::Body(i32 port, i32 slot, Ptr<i32> type, Ptr<i32> free_kilobytes,
                    Ptr<i32> formatted) {
  // The pointers are stored only after the start, so a refused call cannot replace those of a
  // McGetInfo still running.
  if (const i32 refusal = StartOnCard(kGetInfo, port, slot)) return refusal;
  kState->type = type;
  kState->free_kilobytes = free_kilobytes;
  kState->formatted = formatted;
  return 0;
}

i32 McFormat::Body(i32 port, i32 slot) { return StartOnCard(kFormat, port, slot); }

i32 McOpen::Body(i32 port, i32 slot, Ptr<char> path, i32 flags) {
  return StartByName(kOpen, port, slot, path, flags);
}

i32 McMkdir::Body(i32 port, i32 slot, Ptr<char> path) {
  // McSync names this call as kOpen, since it has no procedure of its own.
  return McOpen(port, slot, path, kMakeDirectory);
}

i32 McChdir::Body(i32 port, i32 slot, Ptr<char> directory, Ptr<char> previous) {
  return StartByName(kChangeDirectory, port, slot, directory, 0, previous);
}

i32 McGetDir::Body(i32 port, i32 slot, Ptr<char> pattern, i32 resume, i32 most_entries,
                   Ptr<McDirectoryEntry> table) {
  return StartByName(kGetDirectory, port, slot, pattern, resume, table, most_entries);
}

i32 McClose::Body(i32 descriptor) { return StartOnFile(kClose, descriptor); }

i32 McRead::Body(i32 descriptor, Ptr<void> buffer, i32 size) {
  return StartOnFile(kRead, descriptor, buffer, size);
}

i32 McWrite::Body(i32 descriptor, Ptr<void> data, i32 size) {
  return StartOnFile(kWrite, descriptor, data, size);
}

i32 McSeek::Body(i32 descriptor, i32 offset, i32 origin) {
  Local<FileRequest> request;
  request->descriptor = descriptor;
  request->offset = offset;
  request->origin = origin;
  return Start(kSeek, request);
}

}  // namespace lifted
