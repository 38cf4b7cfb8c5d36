#include "base/notes.h"
#include "base/text.h"
#include "runtime/services/cd/cd_servers.h"
#include "runtime/services/disc/iso9660.h"
#include "runtime/services/guest_records.h"

namespace ps2host {
namespace {

struct CdFileRecord {
  u32 lba;
  u32 size;
  char name[16];  // not terminated when it is full
  u8 date[8];
};
static_assert(sizeof(CdFileRecord) == 32);

// A request ends with the path and then the address of the caller's record. Newer libraries put
// one more word in front of them.
constexpr size_t kPathSize = 256;
constexpr size_t kOldPathOffset = 32;
constexpr size_t kNewPathOffset = 36;

constexpr size_t RequestSize(size_t path_offset) { return path_offset + kPathSize + sizeof(u32); }

}  // namespace

RpcBytes CdSearchFileServer(u32, const RpcBytes& request) {
  if (request.size() < RequestSize(kOldPathOffset)) {
    NoteOnce("cd search-layout", Format("CD: search request of %zu bytes, a layout the host does "
                                        "not know: answered not found",
                                        request.size()));
    return ReplyWord(false);
  }
  const RpcFields fields(request);
  const size_t path_offset =
      request.size() < RequestSize(kNewPathOffset) ? kOldPathOffset : kNewPathOffset;
  const std::string path = fields.Text(path_offset, kPathSize);

  IsoFile file;
  const bool found = FindIsoFile(GetDiscImage(), path, file);
  NoteOnce("cd search " + path, "CD: search " + path + (found ? "" : " (not found)"));
  if (found) {
    CdFileRecord record{.lba = file.lba, .size = file.size};
    path.copy(record.name, sizeof record.name, path.find_last_of("\\/") + 1);
    WriteGuestRecord(fields.Word(path_offset + kPathSize), record);
  }
  return ReplyWord(found);
}

}  // namespace ps2host
