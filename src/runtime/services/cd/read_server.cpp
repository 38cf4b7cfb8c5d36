/*
 * Carries out the game's disc reads. CdNCommandServer passes a request to ReadToEe or ReadToIop,
 * which check its size, parse it into a ReadRequest and fetch the data through ReadSectors; only
 * then do they write guest memory and set the reply's delay by the bytes read. A refused read is
 * answered with 0, but one that an open image cannot supply throws DamagedDisc and gets no reply.
 */
#include <optional>

#include "base/notes.h"
#include "base/text.h"
#include "runtime/core/exceptions.h"
#include "runtime/iop/memory_map.h"
#include "runtime/iop/sif/sif.h"
#include "runtime/services/cd/cd_servers.h"
#include "runtime/services/cd/drive_time.h"
#include "runtime/services/disc/disc_image.h"
#include "runtime/services/guest_records.h"

namespace ps2host {
namespace {

enum NCommand : u32 { kReadToEe = 1, kReadToIop = 13, kDiscReady = 14 };

constexpr u32 kDriveIsReady = 2;

struct ReadRequest {
  static constexpr size_t kSizeWithoutMode = 12;
  static constexpr size_t kSizeWithMode = 16;
  static constexpr size_t kSizeWithEndArea = 20;

  // A request shorter than 16 bytes has no whole mode word, so its pattern is 0.
  explicit ReadRequest(RpcFields fields)
      : lba(fields.Word(0)),
        count(fields.Word(4)),
        destination(fields.Word(8)),
        pattern(fields.size() >= kSizeWithMode ? fields.Byte(14) : 0),
        end_area(fields.Word(16)) {}

  // Widened before the product: at 2048 bytes a sector, 2,097,152 sectors make 4 GiB, which 32
  // bits would wrap to 0.
  u64 Bytes() const { return u64{count} * PatternSectorSize(pattern); }

  u32 lba;
  u32 count;
  u32 destination;
  u8 pattern;
  u32 end_area;
};

// A read that the open image cannot answer ends the run: a game whose data is not there does not
// go on as if it were. With no image in the tray, the read is only refused.
[[noreturn]] void StopOnDamagedDisc(const ReadRequest& read) {
  throw DamagedDisc{GetDiscImage().FailedRead(read.lba, read.count)};
}

std::optional<std::vector<u8>> ReadSectors(const ReadRequest& read) {
  const DiscImage& disc = GetDiscImage();
  // The sector check comes before the buffer is made, so a count past the disc's end is refused
  // without taking host memory for it.
  if (!disc.IsOpen() || !disc.HoldsSectors(read.lba, read.count)) return std::nullopt;
  std::vector<u8> data(read.Bytes());
  if (!ReadDiscSectorsPattern(disc, read.lba, read.count, read.pattern, data.data())) {
    return std::nullopt;
  }
  return data;
}

bool ReadToEe(RpcFields fields) {
  if (fields.size() < ReadRequest::kSizeWithEndArea) return false;
  const ReadRequest read(fields);
  const auto data = ReadSectors(read);
  NoteOnce(Format("cd read %u %u", read.lba, read.destination),
           Format("CD: read %u sectors at %u to 0x%08X (pattern %u, ends 0x%08X)%s", read.count,
                  read.lba, read.destination, read.pattern, read.end_area,
                  data ? "" : " - past the disc's end"));
  // Comes after the note, so that the log names the read that ended the run.
  if (!data && GetDiscImage().IsOpen()) StopOnDamagedDisc(read);
  if (!data) return false;
  WriteGuestBytes(read.destination, *data);
  ClearEndArea(read.end_area);
  SetNextReplyDelay(DriveTimeNs(data->size()));
  return true;
}

bool ReadToIop(RpcFields fields) {
  if (fields.size() < ReadRequest::kSizeWithoutMode) return false;
  const ReadRequest read(fields);
  const u32 address = iop::RamOffset(read.destination);
  const bool fits = iop::IsRamBlock(address, read.Bytes());
  const auto data = fits ? ReadSectors(read) : std::nullopt;
  NoteOnce(Format("cd iop read %u", read.lba),
           Format("CD: read %u sectors at %u into IOP memory at 0x%06X%s", read.count, read.lba,
                  address, data ? "" : " - failed"));
  // A block that does not fit in IOP memory is the request's fault, not the disc's, so it is
  // refused and the run goes on.
  if (!data && fits && GetDiscImage().IsOpen()) StopOnDamagedDisc(read);
  if (!data) return false;
  WriteGuestBytes(kIopRam.base + address, *data);
  SetNextReplyDelay(DriveTimeNs(data->size()));
  return true;
}

}  // namespace

RpcBytes CdNCommandServer(u32 procedure, const RpcBytes& request) {
  switch (procedure) {
    case kReadToEe: return ReplyWord(ReadToEe(RpcFields(request)));
    case kReadToIop: return ReplyWord(ReadToIop(RpcFields(request)));
    case kDiscReady: return ReplyWord(kDriveIsReady);
    default:
      NoteOnce(Format("cd ncmd %u", procedure),
               Format("CD: N-command %u (answered with zeros)", procedure));
      return {};
  }
}

}  // namespace ps2host
