// A host file or directory as the game sees it in a memory-card listing.
#pragma once

#include <string>
#include <string_view>

#include "base/types.h"

namespace ps2host {

// Local time.
struct McTimeStamp {
  u8 zero;
  u8 second;
  u8 minute;
  u8 hour;
  u8 day;
  u8 month;  // 1 to 12
  u16 year;
};

struct McDirEntry {
  static constexpr u16 kFile = 0x8417;
  static constexpr u16 kDirectory = 0x8427;
  static constexpr u32 kUnknownSize = 0xFFFFFFFF;

  McTimeStamp created;
  McTimeStamp modified;
  u32 size;
  u16 attributes;
  u8 reserved[10];
  char name[32];  // always terminated
};
static_assert(sizeof(McDirEntry) == 64);

// When the file was last written, or the present time when the host cannot say.
McTimeStamp MakeCardTimeStamp(const std::string& host_path);

// Puts the McDirEntry of `host_path`, shown as `name`, into guest memory. EE thread.
void WriteCardDirEntry(u32 address, const std::string& host_path, std::string_view name);

}  // namespace ps2host
