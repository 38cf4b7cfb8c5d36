/*
 * Answers a game's file requests from the disc image. Each request goes to one FileIo that lives
 * as long as the program, so the layout learnt from an open and the table of open files carry over
 * from call to call. The layout decides where the arguments start and how the result travels back;
 * between those two steps, Serve handles both forms alike. An open stores only the file's extent
 * and a position, and each read goes to the disc afresh.
 */
#include "runtime/services/files/file_io_server.h"

#include <bit>
#include <map>

#include "base/notes.h"
#include "base/text.h"
#include "runtime/iop/sif/loadfile.h"
#include "runtime/kernel/services.h"
#include "runtime/services/disc/iso9660.h"
#include "runtime/services/guest_records.h"

namespace ps2host {
namespace {

enum Procedure : u32 { kOpen = 0, kClose = 1, kRead = 2, kSeek = 4, kVersion = 255 };

enum Error : i32 { kNotServed = -1, kNoSuchFile = -2, kReadFailed = -5, kBadDescriptor = -9 };

constexpr size_t kLongestPath = 1024;

// Versions of the library lay their requests out in three ways. The first open shows which one
// the game uses, by where its path begins.
enum class FileIoLayout {
  Unset,    // served like Header
  Header,   // a semaphore, a result address and a size come before the arguments
  PathAt4,  // arguments alone; an open has one word before its path
  PathAt8,  // arguments alone; an open has two words before its path, and a read an end area
};

constexpr size_t kHeaderSize = 12;

// Offset 4 must be tried first: with "cdrom0:\A" at 4, the text at 8 is "m0:\A", which has a colon
// too. The limit of 16 keeps a path behind a header from matching: it starts at 12 + 8 = 20, so
// bytes 8 to 23 reach only its "cdro".
FileIoLayout LayoutOfOpen(RpcFields request) {
  const auto has_device_at = [request](size_t offset) {
    return request.Text(offset, 16).find(':') != std::string::npos;
  };
  // Too short to hold a path at 8: the layout stays open for the next open to settle.
  if (request.size() <= 8) return FileIoLayout::Unset;
  if (has_device_at(4)) return FileIoLayout::PathAt4;
  if (has_device_at(8)) return FileIoLayout::PathAt8;
  return FileIoLayout::Header;
}

struct OpenDiscFile {
  IsoFile extent;
  u32 position = 0;
};

class FileIo {
 public:
  RpcBytes Call(u32 procedure, RpcFields request) {
    if (procedure == kVersion) return ReplyWords({std::bit_cast<u32>(LoadfileVersion()), 0});
    if (layout_ == FileIoLayout::Unset && procedure == kOpen) layout_ = LayoutOfOpen(request);
    const bool has_header = layout_ == FileIoLayout::Unset || layout_ == FileIoLayout::Header;
    return has_header ? CallWithHeader(procedure, request) : CallWithoutHeader(procedure, request);
  }

 private:
  RpcBytes CallWithHeader(u32 procedure, RpcFields request) {
    const i32 result = Serve(procedure, RpcFields(request.Bytes(kHeaderSize)));
    // The result is written before the semaphore is signalled, so that a thread it wakes finds the
    // result in place.
    if (const u32 result_address = request.Word(4)) GetBus().Write(result_address, result, 4);
    if (const i32 semaphore = request.Signed(0); semaphore > 0) SignalGuestSemaphore(semaphore);
    return ReplyWord(1);
  }

  RpcBytes CallWithoutHeader(u32 procedure, RpcFields arguments) {
    const i32 result = Serve(procedure, arguments);
    const u32 end_area = arguments.Word(12);
    if (layout_ == FileIoLayout::PathAt8 && procedure == kRead && end_area != 0) {
      WriteGuestRecord(end_area, std::array<u32, 2>{});  // no unaligned ends to copy
    }
    return ReplyWord(result);
  }

  i32 Serve(u32 procedure, RpcFields arguments) {
    const i32 descriptor = arguments.Signed(0);
    const auto found = open_files_.find(descriptor);
    OpenDiscFile* file = found == open_files_.end() ? nullptr : &found->second;
    switch (procedure) {
      case kOpen: return FileIoOpen(arguments);
      // The erase counts what it removed, so closing a descriptor twice fails the second time.
      case kClose: return open_files_.erase(descriptor) ? 0 : kBadDescriptor;
      case kRead:
        return file ? FileIoRead(*file, arguments.Word(4), arguments.Word(8)) : kBadDescriptor;
      case kSeek:
        return file ? FileIoSeek(*file, arguments.Signed(4), arguments.Word(8)) : kBadDescriptor;
      default:
        NoteOnce(Format("fileio %u", procedure),
                 Format("file I/O: procedure %u (not implemented: fails)", procedure));
        return kNotServed;
    }
  }

  i32 FileIoOpen(RpcFields arguments) {
    // A header is already stripped here, so its layout shares offset 8 with PathAt8.
    const size_t path_offset = layout_ == FileIoLayout::PathAt4 ? 4 : 8;
    if (arguments.size() < path_offset) return kNoSuchFile;
    const std::string path = arguments.Text(path_offset, kLongestPath);

    IsoFile extent;
    const bool found = path.starts_with("cdrom") && path.find(':') != path.npos &&
                       FindIsoFile(GetDiscImage(), WithoutDevice(path), extent);
    NoteOnce("open " + path, "file I/O: open " + path + (found ? "" : " (not found)"));
    if (!found) return kNoSuchFile;
    open_files_[next_descriptor_] = {extent};
    return next_descriptor_++;
  }

  static i32 FileIoRead(OpenDiscFile& file, u32 destination, u32 count) {
    // The inner minimum keeps a position past the end from wrapping the subtraction. At 4096 in a
    // file of 5000 bytes, a request for 2048 becomes 904.
    count = std::min(count, file.extent.size - std::min(file.position, file.extent.size));
    if (count == 0) return 0;
    const u64 lba = u64{file.extent.lba} + file.position / kSectorSize;
    const u32 skipped = file.position % kSectorSize;
    // Position 3000 and count 2000 skip 952 bytes of the second sector and need SectorsFor(2952) =
    // 2 sectors.
    const u64 sectors = SectorsFor(u64{skipped} + count);

    const DiscImage& disc = GetDiscImage();
    // Checked before the buffer is made, so an extent that the image does not hold never sizes it.
    // A failed read leaves the position where it was.
    if (!disc.HoldsSectors(lba, sectors)) {
      disc.FailedRead(lba, sectors);
      return kReadFailed;
    }
    std::vector<u8> data(sectors * kSectorSize);
    if (!ReadDiscSectors(disc, lba, sectors, data.data())) return kReadFailed;
    WriteGuestBytes(destination, std::span(data).subspan(skipped, count));
    file.position += count;
    return count;
  }

  static i32 FileIoSeek(OpenDiscFile& file, i32 offset, u32 whence) {
    // Any whence other than 0 or 1 counts from the end. A target before the start becomes 0; one
    // past the end is kept, and reads there return 0.
    const i64 base = whence == 0 ? 0 : whence == 1 ? file.position : file.extent.size;
    file.position = std::max<i64>(base + offset, 0);
    return file.position;
  }

  FileIoLayout layout_ = FileIoLayout::Unset;
  std::map<i32, OpenDiscFile> open_files_;
  i32 next_descriptor_ = 3;  // after the three standard streams; never reused
};

}  // namespace

RpcBytes FileIoServer(u32 procedure, const RpcBytes& request) {
  static FileIo server;
  return server.Call(procedure, RpcFields(request));
}

}  // namespace ps2host
