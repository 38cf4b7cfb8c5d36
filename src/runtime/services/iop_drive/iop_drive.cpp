/*
 * Adapts a DiscImage to the iop::Disc interface, so that IOP code can look up files and read files
 * or raw sectors. Paths go through WithoutDevice before the lookup, and a failure comes back as an
 * empty optional.
 */
#include "runtime/services/iop_drive/iop_drive.h"

#include "runtime/iop/disc.h"
#include "runtime/services/disc/iso9660.h"

namespace ps2host {
namespace {

class ImageDrive final : public iop::Disc {
 public:
  explicit ImageDrive(const DiscImage& image) : image_(image) {}

  bool IsDvd() const override { return image_.Type() == DiscType::kDvd; }

  std::optional<Extent> FindFile(std::string_view path) override {
    IsoFile file;
    if (!FindIsoFile(image_, WithoutDevice(path), file)) return std::nullopt;
    return Extent{file.lba, file.size};
  }

  std::optional<Bytes> ReadFile(std::string_view path) override {
    Bytes bytes;
    if (!ReadDiscFile(image_, WithoutDevice(path), bytes)) return std::nullopt;
    return bytes;
  }

  std::optional<Bytes> ReadSectors(u32 first, u32 count, Pattern pattern) override {
    // Checking the range first keeps a bad count from sizing the buffer below.
    if (!image_.IsOpen() || !image_.HoldsSectors(first, count)) return std::nullopt;
    const u8 code = static_cast<u8>(pattern);
    // The count is widened first because the product in bytes can exceed 32 bits.
    Bytes bytes(u64{count} * PatternSectorSize(code));
    if (!ReadDiscSectorsPattern(image_, first, count, code, bytes.data())) return std::nullopt;
    return bytes;
  }

 private:
  const DiscImage& image_;
};

}  // namespace

void ConnectIopDrive(const DiscImage& image) { iop::SetDisc(std::make_unique<ImageDrive>(image)); }

}  // namespace ps2host
