/*
 * Reads a stream file into a list of records and one shared array of data words. Parse takes the
 * magic and the memory, then one record after another, and gives up the whole stream at the first
 * bad one. Records refer to their words by index, so the array may move as it grows.
 */
#include "runtime/gs/replay/replay_stream.h"

#include <cstring>

#include "base/byte_reader.h"
#include "base/text.h"
#include "runtime/gs/gif/gif_state.h"

namespace ps2host::gs {
namespace {

// Returns false for a record that makes no sense. One that is cut short fails the reader.
bool ReadRecord(ByteReader& reader, ReplayStream& stream) {
  const auto tag = static_cast<RecordTag>(reader.U8());
  u32 target = 0;
  u64 value = 0;
  u64 data_bytes = 0;
  switch (tag) {
    case RecordTag::kRegister:
    case RecordTag::kPrivileged:
      target = reader.U32();
      value = reader.U64();
      // Only register numbers are limited, to eight bits; a privileged address passes as it is.
      if (tag == RecordTag::kRegister && target > 0xFF) return false;
      break;
    case RecordTag::kGifData:
      target = reader.U8();
      data_bytes = reader.U32();
      if (target >= kPathCount || data_bytes % sizeof(u32) != 0) return false;
      break;
    case RecordTag::kMesh: value = reader.U64(); [[fallthrough]];
    // Widened before the multiplication: 0x40000000 words are 0x100000000 bytes, which 32 bits
    // would wrap to 0.
    case RecordTag::kNative: data_bytes = u64{reader.U32()} * sizeof(u32); break;
    case RecordTag::kPictureEnd: break;
    default: return false;
  }
  // This may append a record that was cut short, but Parse then sees the failed reader and
  // discards the stream.
  stream.Append(tag, target, value, std::as_bytes(reader.Bytes(data_bytes)));
  return true;
}

}  // namespace

std::optional<ReplayStream> ReplayStream::Parse(std::span<const u8> file, StreamError& error) {
  ByteReader reader(file);
  const std::string_view magic = AsText(reader.Bytes(kStreamMagic.size()));
  ReplayStream stream(reader.Bytes(kMemoryBytes));
  if (!reader.ok() || magic != kStreamMagic) {
    error = {.not_a_stream = true};
    return std::nullopt;
  }
  while (!reader.AtEnd()) {
    // Taken before the tag is read, so that an error points at the start of the record.
    const size_t offset = reader.position();
    if (ReadRecord(reader, stream) && reader.ok()) continue;
    error = {.record_offset = offset, .cut_short = !reader.ok()};
    return std::nullopt;
  }
  return stream;
}

void ReplayStream::Append(RecordTag tag, u32 target, u64 value, std::span<const std::byte> data) {
  const StreamRecord& record = records_.emplace_back(
      StreamRecord{tag, target, value, words_.size(), data.size() / sizeof(u32)});
  if (record.word_count == 0) return;
  // Resizing can move the words, so `data` must not point into this stream's own.
  words_.resize(record.first_word + record.word_count);
  std::memcpy(&words_[record.first_word], data.data(), record.word_count * sizeof(u32));
}

}  // namespace ps2host::gs
