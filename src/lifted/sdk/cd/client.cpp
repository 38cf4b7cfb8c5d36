// The drive has one server for the commands that take time, one for those that it answers at once,
// one for searching and one for setting up.
#include "lifted/sdk/cd/routines.h"
#include "lifted/sdk/kernel/support.h"
#include "lifted/sdk/memory_map.h"
#include "lifted/sdk/sif/commands.h"

namespace lifted {

using namespace sdk;

namespace {

enum ServerId : u32 {
  kInitServer = 0x80000592,
  kStatusServer = 0x80000593,
  kDriveServer = 0x80000595,
  kSearchServer = 0x80000597,
};

constexpr u32 kOnlyProcedure = 0;
enum DriveCommand : u32 { kRead = 1, kSeek = 5 };
enum StatusCommand : u32 { kGetError = 4, kSetMediaMode = 34 };

// One client for each server, so a question to the status server leaves a running read on the
// drive client alone. The block is four clients of 0x28 bytes, 0xA0 in all.
struct CdState : Record {
  SIZE(0xA0);
  FIELD(0x00, init, SifRpcClient);
  FIELD(0x28, status, SifRpcClient);
  FIELD(0x50, drive, SifRpcClient);
  FIELD(0x78, search, SifRpcClient);
};
constexpr Ptr<CdState> kState = StateIn<CdState>(Page::kCd);

struct DriveRequest : Record {
  SIZE(0x18);
  FIELD(0x00, sector, u32);
  FIELD(0x04, count, u32);
  FIELD(0x08, buffer, Ptr<void>);
  FIELD(0x0C, mode, CdReadMode);
};

struct SearchRequest : Record {
  SIZE(0x124);
  FIELD(0x020, path, char[256]);
  FIELD(0x120, file, Ptr<CdFileRecord>);
};

// Gives 1 once the command is sent, and 0 when the server cannot be reached, a command is still
// running or the send fails; the caller cannot tell these apart.
i32 StartDrive(DriveCommand command, Ptr<DriveRequest> request) {
  if (!Connect(kState->drive, kDriveServer) || SifRpcBusy(kState->drive)) return 0;
  return sceSifCallRpc(kState->drive, command, kRpcNoWait, request, SizeOf<DriveRequest>(), nullptr,
                       0, nullptr, nullptr) >= 0;
}

}  // namespace

// Binds anew, because a reboot ends every binding.
i32 CdInitDrive::Body(i32 mode) {
  // A read or seek in flight still uses the drive client, which the fill below wipes.
  WaitUntilIdle(kState->drive);
  FillBlock(kState, 0, SizeOf<CdState>());
  return AskWord(kState->init, kInitServer, kOnlyProcedure, static_cast<u32>(mode), 0);
}

i32 CdSetMediaMode::Body(i32 media) {
  return AskWord(kState->status, kStatusServer, kSetMediaMode, static_cast<u32>(media), 0);
}

i32 CdGetError::Body() { return AskWord(kState->status, kStatusServer, kGetError, 0, -1); }

i32 CdSearchFile::Body(Ptr<CdFileRecord> file, Ptr<char> path) {
  Local<SearchRequest> request;
  CopyText(request->path, request->path.kCount, path);
  request->file = file;
  return Ask<SearchRequest>(kState->search, kSearchServer, kOnlyProcedure, request, 0);
}

// The mode is copied into the request, but the buffer goes as an address and must stay in place
// until CdSync gives 0. With pattern 0 a count of 16 needs 16 * 2048 = 32768 bytes.
i32 CdReadSectors::Body(u32 sector, u32 count, Ptr<void> buffer, Ptr<CdReadMode> mode) {
  Local<DriveRequest> request;
  request->sector = sector;
  request->count = count;
  request->buffer = buffer;
  MoveRecord<CdReadMode>(request->mode, mode);
  return StartDrive(kRead, request);
}

i32 CdSeekSector::Body(u32 sector) {
  Local<DriveRequest> request;
  request->sector = sector;
  return StartDrive(kSeek, request);
}

// Returns whether the drive is still busy.
i32 CdSync::Body(i32 mode) {
  // Only the drive client is watched, and a mode other than kCdWait reports at once. The answer
  // does not say whether the read succeeded.
  if (mode == kCdWait) WaitUntilIdle(kState->drive);
  return SifRpcBusy(kState->drive);
}

}  // namespace lifted
