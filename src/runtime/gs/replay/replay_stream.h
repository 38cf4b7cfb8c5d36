// A replay stream (stream_format.h) read into memory and checked. Pure; any thread.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "runtime/gs/replay/stream_format.h"

namespace ps2host::gs {

struct StreamRecord {
  RecordTag tag = RecordTag::kPictureEnd;
  u32 target = 0;  // The register's number or address, or the path.
  u64 value = 0;   // The register's value, or the mesh's key.
  size_t first_word = 0;
  size_t word_count = 0;
};

// Why a file is not a stream that can be replayed.
struct StreamError {
  bool not_a_stream = false;  // The magic or the memory is missing.
  size_t record_offset = 0;   // Otherwise the first record that is not whole and well formed,
  bool cut_short = false;     // perhaps because the file ends inside it.
};

class ReplayStream {
 public:
  // Nothing, and the reason in `error`, unless every record is whole and well formed.
  static std::optional<ReplayStream> Parse(std::span<const u8> file, StreamError& error);

  explicit ReplayStream(std::span<const u8> memory) : memory_(memory.begin(), memory.end()) {}

  // Local memory as it was when the capture began.
  std::span<const u8> memory() const { return memory_; }
  const std::vector<StreamRecord>& records() const { return records_; }
  std::span<const u32> WordsOf(const StreamRecord& record) const {
    return std::span(words_).subspan(record.first_word, record.word_count);
  }

  // `data` is the record's words, at any alignment.
  void Append(RecordTag tag, u32 target = 0, u64 value = 0, std::span<const std::byte> data = {});

 private:
  std::vector<u8> memory_;
  std::vector<StreamRecord> records_;
  std::vector<u32> words_;
};

}  // namespace ps2host::gs
