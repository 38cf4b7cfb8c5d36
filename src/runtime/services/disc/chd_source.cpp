/*
 * Presents a CHD as one flat run of bytes: the data of a CD's first track, or the whole
 * decompressed image when the CHD has no CD metadata. OpenChdSource picks the layout from the
 * metadata and hands it to a ChdSource, whose Read turns an offset into a position in the
 * decompressed data, has the hunk there loaded and copies from it. One mutex covers a whole Read,
 * since readers share the libchdr handle and a single cached hunk.
 */
#include "runtime/services/disc/chd_source.h"

#include <libchdr/chd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string_view>

#include "runtime/services/disc/chd_file.h"
#include "runtime/services/disc/sectors.h"

namespace ps2host {
namespace {

// A CD frame in a CHD has room for a raw sector and 96 bytes of subcode.
constexpr u32 kCdFrameSize = kRawSectorSize + 96;

// How the first track of a CD lies in the CHD's frames.
struct CdTrack {
  u32 sector_size;  // bytes of sector data in each frame
  u32 pregap;       // stored frames that come before the data
  u32 sectors;
};

class ChdSource final : public ImageSource {
 public:
  // The header is read through chd_, as the parameter has been moved from by then. OpenChd
  // promises a hunk size, and Read divides by it.
  ChdSource(ChdHandle chd, std::optional<CdTrack> track) : chd_(std::move(chd)), track_(track) {
    const chd_header& header = *chd_get_header(chd_.get());
    hunk_.resize(header.hunkbytes);
    size_ = track ? u64{track->sector_size} * track->sectors : header.logicalbytes;
  }

  u64 Size() const override { return size_; }

  bool Read(u64 offset, std::span<u8> out) override {
    const std::lock_guard lock(mutex_);
    while (!out.empty()) {
      const Run run = Locate(offset, out.size());
      if (!LoadHunk(run.position / hunk_.size())) return false;
      const u64 at = run.position % hunk_.size();
      const u64 piece = std::min(run.length, hunk_.size() - at);
      std::copy_n(hunk_.data() + at, piece, out.data());
      offset += piece;
      out = out.subspan(piece);
    }
    return true;
  }

 private:
  // Bytes that lie together in the CHD's decompressed data.
  struct Run {
    u64 position;
    u64 length;
  };

  // A track's frames are wider than the sector data in them, so a run ends with its sector. With
  // sector_size 2048 and pregap 150, offset 5000 is byte 904 of sector 2: it lies 904 bytes into
  // frame 152, and the run has at most 1144 bytes.
  Run Locate(u64 offset, u64 length) const {
    if (!track_) return {offset, length};
    const u64 sector = offset / track_->sector_size;
    const u64 within = offset % track_->sector_size;
    return {(sector + track_->pregap) * kCdFrameSize + within,
            std::min(track_->sector_size - within, length)};
  }

  bool LoadHunk(u64 hunk) {
    if (cached_hunk_ == hunk) return true;
    // A failed read may leave hunk_ partly overwritten, so the cache is forgotten first and named
    // again only after success.
    cached_hunk_.reset();
    // The bound is checked on the 64-bit number, before the cast could cut it short.
    if (hunk >= chd_get_header(chd_.get())->totalhunks ||
        chd_read(chd_.get(), static_cast<u32>(hunk), hunk_.data()) != CHDERR_NONE) {
      return false;
    }
    cached_hunk_ = hunk;
    return true;
  }

  ChdHandle chd_;
  std::optional<CdTrack> track_;
  u64 size_ = 0;

  std::mutex mutex_;  // guards libchdr and the cache below
  std::vector<u8> hunk_;
  std::optional<u64> cached_hunk_;
};

std::optional<std::string> FirstMetadata(chd_file* chd, u32 tag) {
  std::array<char, 256> text{};
  // The last byte is held back so that the text ends in a zero.
  if (chd_get_metadata(chd, tag, 0, text.data(), text.size() - 1, nullptr, nullptr, nullptr) !=
      CHDERR_NONE) {
    return std::nullopt;
  }
  return text.data();
}

u32 SectorSizeOfTrackType(std::string_view type) {
  if (type == "MODE1" || type == "MODE2_FORM1") return kSectorSize;
  if (type == "MODE1_RAW" || type == "MODE2_RAW") return kRawSectorSize;
  return 0;
}

std::optional<CdTrack> ParseTrack(const std::string& metadata) {
  int number = 0, frames = 0, pregap = 0;
  char type[32] = "", subtype[32] = "", pregap_type[32] = "";
  // Metadata without PREGAP and PGTYPE stops after four fields, and the rest keep their zeros.
  // FRAMES:1000 PREGAP:150 PGTYPE:VMODE1 gives a pregap of 150 and 850 sectors; with PGTYPE:MODE1
  // it is 0 and 1000.
  const int fields = std::sscanf(metadata.c_str(),
                                 "TRACK:%d TYPE:%31s SUBTYPE:%31s FRAMES:%d PREGAP:%d PGTYPE:%31s",
                                 &number, type, subtype, &frames, &pregap, pregap_type);
  // Only a pregap whose type begins with V is stored in the file.
  if (pregap_type[0] != 'V' || pregap < 0) pregap = 0;
  const u32 sector_size = SectorSizeOfTrackType(type);
  if (fields < 4 || sector_size == 0 || frames <= pregap) return std::nullopt;
  return CdTrack{sector_size, static_cast<u32>(pregap), static_cast<u32>(frames - pregap)};
}

}  // namespace

std::unique_ptr<ImageSource> OpenChdSource(std::unique_ptr<platform::File> file,
                                           std::string& error) {
  ChdHandle chd = OpenChd(std::move(file), error);
  if (!chd) return nullptr;

  auto metadata = FirstMetadata(chd.get(), CDROM_TRACK_METADATA2_TAG);
  if (!metadata) metadata = FirstMetadata(chd.get(), CDROM_TRACK_METADATA_TAG);
  if (!metadata && FirstMetadata(chd.get(), CDROM_OLD_METADATA_TAG)) {
    error = "the CHD is of an old kind that cannot be read";
    return nullptr;
  }
  const std::optional<CdTrack> track = metadata ? ParseTrack(*metadata) : std::nullopt;
  if (metadata && !track) {
    error = "the CHD's first track is not a data track";
    return nullptr;
  }
  return std::make_unique<ChdSource>(std::move(chd), track);
}

}  // namespace ps2host
