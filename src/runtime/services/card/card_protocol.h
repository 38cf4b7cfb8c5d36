// What the game's memory-card library sends to its server, and the results that it gets back.
#pragma once

#include <span>
#include <string>

#include "base/types.h"
#include "runtime/services/rpc_message.h"

namespace ps2host::mc {

enum Procedure : u32 {
  kGetInfo = 1,
  kOpen = 2,
  kClose = 3,
  kSeek = 4,
  kRead = 5,
  kWrite = 6,
  kFlush = 10,
  kChangeDirectory = 12,
  kGetDirectory = 13,
  kSetFileInfo = 14,
  kDelete = 15,
  kFormat = 16,
  kChangeThreadPriority = 20,
  kGetSlotCount = 21,
  kInitialise = 254,
};

// Anything else is a descriptor, a count or a position.
enum Result : i32 {
  kDone = 0,
  kNewCard = -1,
  kNoEntry = -4,
  kFailed = -5,
  kTooManyFiles = -7,
  kNoCard = -12,
};

enum OpenFlag : u32 { kMakeDirectory = 0x0040, kCreate = 0x0200, kTruncate = 0x0400 };

enum SeekOrigin : u32 { kFromStart = 0, kFromPosition = 1 };  // any other is from the end

// Of kOpen, kChangeDirectory, kGetDirectory and kDelete.
struct NameRequest {
  explicit NameRequest(RpcFields fields)
      : port(fields.Word(0)),
        slot(fields.Word(4)),
        flags(fields.Word(8)),
        most_entries(fields.Signed(12)),
        address(fields.Word(16)),
        name(fields.Text(20)) {}

  u32 port;
  u32 slot;
  u32 flags;  // for kGetDirectory, anything but 0 continues the listing
  i32 most_entries;
  u32 address;  // of the entry table, or for the previous directory's name
  std::string name;
};

// Of kGetInfo and the procedures that take a descriptor.
struct FileRequest {
  explicit FileRequest(RpcFields fields)
      : descriptor(fields.Signed(0)),
        port(fields.Word(4)),
        slot(fields.Word(8)),
        count(fields.Word(12)),
        offset(fields.Signed(16)),
        origin(fields.Word(20)),
        buffer(fields.Word(24)),
        result_area(fields.Word(28)),
        carried(fields.Bytes(32, fields.Word(20))) {}

  i32 descriptor;
  u32 port;
  u32 slot;
  u32 count;
  i32 offset;
  u32 origin;
  u32 buffer;
  u32 result_area;              // kGetInfo's info block, or kRead's end area
  std::span<const u8> carried;  // the unaligned start of kWrite's data, which precedes the buffer
};

}  // namespace ps2host::mc
