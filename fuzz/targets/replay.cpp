// Replay streams: the records after the header and a local memory that this target supplies, and,
// when they parse, their execution against the GS model.
#include <cstring>

#include "fuzz/target.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/replay/replay_stream.h"

namespace gv2::fuzz {
namespace {

namespace gs = ps2host::gs;

// Puts a zeroed header with the right magic before the input, so that the bytes under test are the
// records, and parses the whole. A stream that parses is played record by record into a fresh GS
// model, whose jobs are finished at the end. The Records builder below writes the seeds in the
// same layout.
void Run(std::span<const u8> input) {
  static Bytes file;
  file.assign(gs::kStreamHeaderBytes, 0);
  std::memcpy(file.data(), gs::kStreamMagic.data(), gs::kStreamMagic.size());
  file.insert(file.end(), input.begin(), input.end());
  gs::StreamError error;
  const auto stream = gs::ReplayStream::Parse(file, error);
  if (!stream) {
    // The magic is in place, so a refusal must blame a record, and its offset must lie inside the
    // file.
    Require(!error.not_a_stream && error.record_offset < file.size());
    return;
  }
  Require(stream->memory().size() == gs::kMemoryBytes);
  gs::Gs model(gs::GsOptions{});
  for (const gs::StreamRecord& record : stream->records()) {
    const std::span<const u32> words = stream->WordsOf(record);
    switch (record.tag) {
      case gs::RecordTag::kRegister:
        model.WriteRegister(static_cast<gs::Reg>(record.target), record.value);
        break;
      case gs::RecordTag::kPrivileged: model.WritePrivileged(record.target, record.value); break;
      case gs::RecordTag::kGifData: model.GifData(record.target, words); break;
      // These records parse but have no counterpart call on the model here, so they are skipped.
      case gs::RecordTag::kNative:
      case gs::RecordTag::kMesh:
      case gs::RecordTag::kPictureEnd: break;
    }
  }
  model.FinishJobs();
}

// Records as the capture writes them.
class Records {
 public:
  Records& Tag(gs::RecordTag tag) { return Byte(static_cast<u8>(tag)); }
  Records& Byte(u8 value) {
    bytes_.push_back(value);
    return *this;
  }
  Records& Word(u32 value) { return Put(value, 4); }
  Records& Long(u64 value) { return Put(value, 8); }
  Records& Words(std::initializer_list<u32> words) {
    for (const u32 word : words) Word(word);
    return *this;
  }
  // Moves the bytes out, so it comes last in a chain of calls.
  Bytes Take() { return std::move(bytes_); }

 private:
  // Writes the low byte first, whatever the host's order: Word(0x4C) becomes 4C 00 00 00.
  Records& Put(u64 value, int size) {
    for (int i = 0; i < size; ++i) bytes_.push_back(static_cast<u8>(value >> 8 * i));
    return *this;
  }
  Bytes bytes_;
};

std::vector<Bytes> Seeds() {
  using enum gs::RecordTag;
  // FRAME_1, a sprite through PATH2's PACKED tag, then the end of the picture.
  const std::initializer_list<u32> sprite = {
      0x8001, 0x30000000 | 6 << 15 | 1 << 14, 0x5, 0, 0x100, 0x100, 0, 0, 0x200, 0x200, 0, 0};
  // GIF data gives its length in bytes, here 48 for the sprite's 12 words, while native and mesh
  // records count words. The last seed announces 6 bytes and brings none, which exercises the
  // refusal.
  return {Records()
              .Tag(kRegister)
              .Word(0x4C)
              .Long(0x0100000000)
              .Tag(kPrivileged)
              .Word(0x12000000)
              .Long(0x1101)
              .Tag(kGifData)
              .Byte(2)
              .Word(4 * sprite.size())
              .Words(sprite)
              .Tag(kPictureEnd)
              .Take(),
          Records().Tag(kNative).Word(2).Words({1, 2}).Tag(kMesh).Long(7).Word(1).Words({3}).Take(),
          Records().Tag(kGifData).Byte(1).Word(6).Take()};
}

}  // namespace
}  // namespace gv2::fuzz

GV2_FUZZ_TARGET(replay, gv2::fuzz::Run, gv2::fuzz::Seeds);
