/*
 * Builds the 64-byte record of a card listing from a host file's time, kind and size, and writes
 * it to guest memory.
 */
#include "runtime/services/card/dir_entry.h"

#include "base/files.h"
#include "platform/file.h"
#include "platform/machine.h"
#include "runtime/services/guest_records.h"

namespace ps2host {

McTimeStamp MakeCardTimeStamp(const std::string& host_path) {
  const std::tm time =
      platform::LocalTime(platform::LastWriteTime(host_path).value_or(std::time(nullptr)));
  // A std::tm counts months from 0 and years from 1900, so 0 and 100 become 1 and 2000.
  return {.second = static_cast<u8>(time.tm_sec),
          .minute = static_cast<u8>(time.tm_min),
          .hour = static_cast<u8>(time.tm_hour),
          .day = static_cast<u8>(time.tm_mday),
          .month = static_cast<u8>(time.tm_mon + 1),
          .year = static_cast<u16>(time.tm_year + 1900)};
}

void WriteCardDirEntry(u32 address, const std::string& host_path, std::string_view name) {
  // Zeroed, so a directory's size stays 0.
  McDirEntry entry{};
  entry.created = entry.modified = MakeCardTimeStamp(host_path);
  if (platform::IsUnlinkedDirectory(host_path)) {
    entry.attributes = McDirEntry::kDirectory;
  } else {
    entry.attributes = McDirEntry::kFile;
    entry.size = static_cast<u32>(FileSize(host_path).value_or(McDirEntry::kUnknownSize));
  }
  // Copies at most 31 bytes and adds no terminator; the zeroed last byte serves as one.
  name.copy(entry.name, sizeof entry.name - 1);
  WriteGuestRecord(address, entry);
}

}  // namespace ps2host
