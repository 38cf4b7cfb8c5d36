// The reader of a disc image: an ISO or BIN file, a CUE sheet with its BIN, a CHD, or bytes in
// memory. Any thread may read; Open, OpenMemory and Close belong to the image's owner, while
// nobody reads.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/types.h"
#include "runtime/services/disc/sectors.h"

namespace ps2host {

class ImageSource;

// The drive's answer to "what is in the tray?".
enum class DiscType : u32 { kNone = 0, kCd = 0x12, kDvd = 0x14 };

class DiscImage {
 public:
  DiscImage();
  ~DiscImage();

  // Closes what was open, then opens the UTF-8 path. Prints nothing; `error` gets the reason.
  bool Open(const std::string& path, std::string* error = nullptr);
  // Takes the bytes as the whole image. No bytes are no image.
  void OpenMemory(std::vector<u8> bytes);
  // Takes any source of bytes as the image, such as a test's that counts the reads. Null is no
  // image.
  void OpenSource(std::unique_ptr<ImageSource> source);
  void Close();
  // From now on, and across Open and Close, every read fails once `*stop` is set: a check that
  // nobody waits for any more ends at its next read. A long read asks the source for a piece at a
  // time, and fails at the piece after the stop. Null reads on for good. The flag must outlive the
  // reads.
  void StopReadsWhen(const std::atomic<bool>* stop) { stop_ = stop; }

  bool IsOpen() const { return source_ != nullptr; }
  bool IsRaw() const { return user_data_offset_ != 0; }
  u32 SectorCount() const { return sector_count_; }
  // Where the user data starts in a stored sector: 0 when cooked, 16 or 24 when raw.
  u32 UserDataOffset() const { return user_data_offset_; }
  DiscType Type() const;

  // Ask this before sizing a buffer by a count that came from the game or from the disc.
  bool HoldsSectors(u64 lba, u64 count) const { return lba + count <= sector_count_; }

  // The image's bytes as they are stored.
  bool ReadBytes(u64 offset, u64 length, u8* out) const;

  // Remembers a read of `count` sectors from `lba` that the image could not answer, if it is the
  // first, and says what it asked for, in the words that follow "damaged or incomplete: ".
  std::string FailedRead(u64 lba, u64 count) const;
  // The first such read since the image was opened, from any reader; empty while there has been
  // none.
  std::string FirstFailedRead() const;

 private:
  void Adopt(std::unique_ptr<ImageSource> source);
  u32 DetectUserDataOffset() const;

  std::unique_ptr<ImageSource> source_;
  u32 user_data_offset_ = 0;
  u32 sector_count_ = 0;
  const std::atomic<bool>* stop_ = nullptr;

  mutable std::mutex failed_read_mutex_;  // guards the text below
  mutable std::string first_failed_read_;
};

// The user data of `count` sectors: count * kSectorSize bytes. This and the call below remember a
// read that fails (DiscImage::FailedRead).
bool ReadDiscSectors(const DiscImage& disc, u32 lba, u32 count, u8* out);

// The same sectors in a data pattern of the CD library: count * PatternSectorSize(pattern) bytes.
bool ReadDiscSectorsPattern(const DiscImage& disc, u32 lba, u32 count, u8 pattern, u8* out);

// The disc of the running game.
DiscImage& GetDiscImage();

}  // namespace ps2host
