/*
 * Gives out a disc image's sectors, whether it stores bare user data (cooked) or whole raw
 * sectors. Opening goes through Adopt, which takes the source, finds where the user data starts
 * and only then counts the sectors; these three stay fixed until the next Close, so readers use
 * them without a lock. Sector reads check the range, fetch bytes with ReadBytes and cut out the
 * wanted part. The first failure is kept under its own mutex for a later report.
 */
#include "runtime/services/disc/disc_image.h"

#include <algorithm>
#include <array>
#include <limits>

#include "base/files.h"
#include "base/text.h"
#include "runtime/services/disc/cue_sheet.h"
#include "runtime/services/disc/image_source.h"

namespace ps2host {
namespace {

constexpr u32 kMostCdSectors = 360'000;  // 80 minutes
constexpr u64 kLargestCueSheet = 1 << 20;
// The most that a read which may be stopped asks of its source at once.
constexpr u64 kStoppablePiece = 256 << 10;
constexpr std::array<u8, 12> kSyncPattern = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

using RawSector = std::array<u8, kRawSectorSize>;

std::unique_ptr<ImageSource> OpenCueSheet(const std::string& path, std::string& error) {
  const auto sheet = ReadWholeFile(path, kLargestCueSheet, error);
  if (!sheet) return nullptr;
  const auto image_path = ImagePathOfCueSheet(path, AsText(*sheet));
  if (!image_path) {
    error = "the CUE sheet names no FILE";
    return nullptr;
  }
  // OpenImageFile does not look for sheets, so a sheet that names another is not followed, and two
  // that name each other cannot loop.
  return OpenImageFile(*image_path, error);
}

// A cooked image has lost its sector headers, so the sector gets that of a Mode 2 data sector.
void MakeUpHeader(u32 lba, RawSector& sector) {
  constexpr u32 kFramesPerSecond = 75;
  constexpr u32 kLeadInFrames = 2 * kFramesPerSecond;
  constexpr u8 kDataSubmode = 8;

  // Addresses on a disc start two seconds in: sector 16 is frame 166, written 00:02:16, and sector
  // 4500 is frame 4650, written 01:02:00.
  const u32 frames = lba + kLeadInFrames;
  const u32 seconds = frames / kFramesPerSecond;
  sector[raw_sector::kHeader] = ToBcd(seconds / 60);
  sector[raw_sector::kHeader + 1] = ToBcd(seconds % 60);
  sector[raw_sector::kHeader + 2] = ToBcd(frames % kFramesPerSecond);
  sector[raw_sector::kMode] = 2;
  sector[raw_sector::kSubmode] = sector[raw_sector::kSubmodeCopy] = kDataSubmode;
}

bool Fails(const DiscImage& disc, u64 lba, u64 count) {
  disc.FailedRead(lba, count);
  return false;
}

// For a cooked image the caller must pass a zeroed sector: only some header fields and the user
// data are filled in, and the rest stays as it was.
bool ReadRawSector(const DiscImage& disc, u32 lba, RawSector& sector) {
  if (disc.IsRaw()) {
    return disc.ReadBytes(u64{lba} * kRawSectorSize, kRawSectorSize, sector.data());
  }
  MakeUpHeader(lba, sector);
  return ReadDiscSectors(disc, lba, 1, &sector[raw_sector::kMode2Data]);
}

}  // namespace

DiscImage::DiscImage() = default;
DiscImage::~DiscImage() = default;

bool DiscImage::Open(const std::string& path, std::string* error) {
  Close();
  std::string reason;
  auto source = IsCueSheetPath(path) ? OpenCueSheet(path, reason) : OpenImageFile(path, reason);
  if (!source) {
    if (error) *error = reason;
    return false;
  }
  Adopt(std::move(source));
  return true;
}

void DiscImage::OpenMemory(std::vector<u8> bytes) {
  Close();
  if (!bytes.empty()) Adopt(MakeMemorySource(std::move(bytes)));
}

void DiscImage::OpenSource(std::unique_ptr<ImageSource> source) {
  Close();
  if (source) Adopt(std::move(source));
}

void DiscImage::Close() {
  source_.reset();
  user_data_offset_ = 0;
  sector_count_ = 0;
  const std::lock_guard lock(failed_read_mutex_);
  first_failed_read_.clear();
}

DiscType DiscImage::Type() const {
  if (!IsOpen()) return DiscType::kNone;
  // A raw image is taken for a CD at any length. A cooked one is judged by length alone, so
  // 360,000 sectors are still a CD and 360,001 are a DVD.
  return IsRaw() || sector_count_ <= kMostCdSectors ? DiscType::kCd : DiscType::kDvd;
}

bool DiscImage::ReadBytes(u64 offset, u64 length, u8* out) const {
  // MemorySource copies without a range check, so the range is settled here. Comparing with what
  // is left after the offset avoids a sum that could wrap: of 100 bytes, 20 from offset 90 are
  // refused, since only 10 remain.
  if (!source_ || offset > source_->Size() || length > source_->Size() - offset) return false;
  if (!stop_) return length == 0 || source_->Read(offset, {out, length});
  // In pieces, so that a long read, such as a whole file's, ends soon after the stop as well.
  for (u64 done = 0; !stop_->load(std::memory_order_relaxed); done += kStoppablePiece) {
    // A read of 600 KiB goes as 256, 256 and 88 KiB. The stop is tested once more before this
    // line, so one that is set during the last piece still fails the read.
    if (done >= length) return true;
    const u64 piece = std::min(length - done, kStoppablePiece);
    if (!source_->Read(offset + done, {out + done, piece})) return false;
  }
  return false;
}

std::string DiscImage::FailedRead(u64 lba, u64 count) const {
  const std::string sectors =
      count <= 1 ? Format("sector %llu", static_cast<unsigned long long>(lba))
                 : Format("sectors %llu to %llu", static_cast<unsigned long long>(lba),
                          static_cast<unsigned long long>(lba + count - 1));
  const std::string what =
      HoldsSectors(lba, count)
          ? "a read of " + sectors + " failed inside the image"
          : Format("a read of %s runs past the image's end (it holds %u sectors)", sectors.c_str(),
                   sector_count_);
  const std::lock_guard lock(failed_read_mutex_);
  if (first_failed_read_.empty()) first_failed_read_ = what;
  return what;
}

std::string DiscImage::FirstFailedRead() const {
  const std::lock_guard lock(failed_read_mutex_);
  return first_failed_read_;
}

void DiscImage::Adopt(std::unique_ptr<ImageSource> source) {
  source_ = std::move(source);
  // The order matters: detection reads through source_, and IsRaw below depends on the offset that
  // it finds. Part of a sector at the end is not counted.
  user_data_offset_ = DetectUserDataOffset();
  const u64 sectors = source_->Size() / (IsRaw() ? kRawSectorSize : kSectorSize);
  sector_count_ = static_cast<u32>(std::min<u64>(sectors, std::numeric_limits<u32>::max()));
}

// In a raw image the volume descriptor's sector, like every other, opens with the sync pattern.
u32 DiscImage::DetectUserDataOffset() const {
  RawSector sector;
  // ReadBytes records no failure, unlike ReadDiscSectors. An image too short for this read counts
  // as cooked, and must not be reported as damaged for it.
  if (!ReadBytes(kVolumeDescriptorSector * kRawSectorSize, sector.size(), sector.data()) ||
      !std::equal(kSyncPattern.begin(), kSyncPattern.end(), sector.begin())) {
    return 0;
  }
  switch (sector[raw_sector::kMode]) {
    case 1: return raw_sector::kMode1Data;
    case 2: return raw_sector::kMode2Data;
    default: return 0;
  }
}

bool ReadDiscSectors(const DiscImage& disc, u32 lba, u32 count, u8* out) {
  // This comes before the raw path sizes its buffer by the count.
  if (!disc.HoldsSectors(lba, count)) return Fails(disc, lba, count);
  if (!disc.IsRaw()) {
    return disc.ReadBytes(u64{lba} * kSectorSize, u64{count} * kSectorSize, out) ||
           Fails(disc, lba, count);
  }

  const u64 length = u64{count} * kRawSectorSize;
  const auto raw = std::make_unique_for_overwrite<u8[]>(length);
  if (!disc.ReadBytes(u64{lba} * kRawSectorSize, length, raw.get())) return Fails(disc, lba, count);
  for (u64 i = 0; i < count; ++i) {
    std::copy_n(&raw[i * kRawSectorSize + disc.UserDataOffset()], kSectorSize,
                out + i * kSectorSize);
  }
  return true;
}

bool ReadDiscSectorsPattern(const DiscImage& disc, u32 lba, u32 count, u8 pattern, u8* out) {
  const u32 size = PatternSectorSize(pattern);
  if (size == kSectorSize) return ReadDiscSectors(disc, lba, count, out);
  if (!disc.HoldsSectors(lba, count)) return Fails(disc, lba, count);

  for (u32 i = 0; i < count; ++i) {
    // Zeroed anew for each sector, since ReadRawSector leaves parts of a cooked one untouched.
    RawSector sector{};
    if (!ReadRawSector(disc, lba + i, sector)) return Fails(disc, lba + i, 1);
    out = std::copy(sector.end() - size, sector.end(), out);  // both patterns end with it
  }
  return true;
}

DiscImage& GetDiscImage() {
  static DiscImage disc;
  return disc;
}

}  // namespace ps2host
