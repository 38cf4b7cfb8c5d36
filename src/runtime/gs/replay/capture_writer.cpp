/*
 * Turns GS input into replay stream records, each a tag and its fields written back to back
 * through Put. The width of each argument is the width in the file, which is why the callers cast.
 * The header has to go first, since a reader expects the magic and the memory ahead of the
 * records.
 */
#include "runtime/gs/replay/capture_writer.h"

#include <cerrno>
#include <cstring>

#include "base/log.h"
#include "runtime/gs/replay/stream_format.h"

namespace ps2host::gs {
namespace {

// Scalars include enumerations, so a tag goes out as its one byte. Anything else must be a
// contiguous range, whose elements are written without a length.
template <typename Field>
std::span<const std::byte> BytesOf(const Field& field) {
  if constexpr (std::is_scalar_v<Field>) {
    return std::as_bytes(std::span(&field, 1));
  } else {
    return std::as_bytes(std::span(field));
  }
}

}  // namespace

template <typename... Fields>
void CaptureWriter::Put(const Fields&... fields) {
  // The fold over the comma runs from left to right, which keeps the fields in order.
  if (IsOpen()) (PutBytes(BytesOf(fields)), ...);
}

void CaptureWriter::Header(const LocalMemory& memory) { Put(kStreamMagic, memory.bytes()); }

void CaptureWriter::Register(Reg reg, u64 value) {
  Put(RecordTag::kRegister, static_cast<u32>(reg), value);
}

void CaptureWriter::Privileged(u32 address, u64 value) {
  Put(RecordTag::kPrivileged, address, value);
}

void CaptureWriter::GifData(u32 path, std::span<const u32> words) {
  // This count is in bytes, while native and mesh records count words: four words are written as
  // 16 here and as 4 there.
  Put(RecordTag::kGifData, static_cast<u8>(path), static_cast<u32>(words.size_bytes()), words);
}

void CaptureWriter::Native(std::span<const u32> words) {
  Put(RecordTag::kNative, static_cast<u32>(words.size()), words);
}

void CaptureWriter::Mesh(u64 key, std::span<const u32> words) {
  Put(RecordTag::kMesh, key, static_cast<u32>(words.size()), words);
}

void CaptureWriter::PictureEnd() { Put(RecordTag::kPictureEnd); }

bool CaptureWriter::Flush() {
  // The error flag of the file also shows failures of others who write to it, which `failed_`
  // cannot know.
  if (IsOpen() && !failed_ && (std::fflush(file_) != 0 || std::ferror(file_) != 0)) Fail();
  return !failed_;
}

void CaptureWriter::PutBytes(std::span<const std::byte> bytes) {
  if (failed_ || bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail();
}

void CaptureWriter::Fail() {
  failed_ = true;
  Log("[gs] the capture is incomplete: cannot write it (%s)", std::strerror(errno));
}

}  // namespace ps2host::gs
