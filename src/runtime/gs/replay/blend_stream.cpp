/*
 * Cuts a replay stream at its picture ends into one recording for each picture, blends
 * neighbouring recordings and writes a new stream in which the blends stand between the originals.
 * Three pictures thus come out as five: first, blend, second, blend, third. The blend window is
 * taken once, from the first picture, and serves for every pair. Local memory is copied over
 * unchanged, so the new stream starts from the same state as the old one.
 */
#include "runtime/gs/replay/blend_stream.h"

#include "base/clock.h"
#include "base/log.h"
#include "runtime/gs/between/blend.h"
#include "runtime/gs/registers/numbers.h"

namespace ps2host::gs {
namespace {

using Kind = GifRecording::Kind;

// False for a record that a recording has no place for.
bool AddToPictures(const ReplayStream& stream, const StreamRecord& record,
                   std::vector<GifRecording>& pictures) {
  // The last recording is the one being filled, so the vector must never be empty here.
  GifRecording& picture = pictures.back();
  switch (record.tag) {
    case RecordTag::kRegister:
    case RecordTag::kPrivileged:
      picture.records.push_back(
          {.kind = record.tag == RecordTag::kRegister ? Kind::kRegister : Kind::kPrivileged,
           .target = record.target,
           .value = record.value});
      return true;
    case RecordTag::kGifData:
      if (!IsGifPath(record.target)) return false;
      picture.Append(record.target, stream.WordsOf(record));
      return true;
    // Growing the vector can move the recordings, which leaves `picture` dangling, so nothing may
    // touch it after this.
    case RecordTag::kPictureEnd: pictures.emplace_back(); return true;
    default: return false;
  }
}

// At least one, which may be empty.
std::vector<GifRecording> CutIntoPictures(const ReplayStream& stream) {
  std::vector<GifRecording> pictures(1);
  for (const StreamRecord& record : stream.records()) {
    if (AddToPictures(stream, record, pictures)) continue;
    Log("gs-replay: a '%c' record cannot be blended: the stream ends there",
        static_cast<char>(record.tag));
    // The records already added to the current picture stay; everything behind the refused record
    // is dropped, later pictures included.
    break;
  }
  // A picture end opens the next recording at once, so a stream that closes its second picture
  // leaves a third, empty one, which goes here. Records behind the last picture end stay as a
  // picture of their own.
  if (pictures.size() > 1 && pictures.back().records.empty()) pictures.pop_back();
  return pictures;
}

// The last write of the register in the picture decides. Without any, the window keeps its
// default.
BlendWindow WindowOf(const GifRecording& picture) {
  BlendWindow window;
  for (const GifRecording::Record& record : picture.records) {
    if (record.kind == Kind::kRegister && static_cast<Reg>(record.target) == Reg::kXyOffset_1) {
      window = BlendWindow::Around(XyOffset::Decode(record.value));
    }
  }
  return window;
}

void AppendPicture(const GifRecording& picture, ReplayStream& stream) {
  for (const GifRecording::Record& record : picture.records) {
    if (record.kind == Kind::kData) {
      stream.Append(RecordTag::kGifData, record.path, 0, std::as_bytes(picture.WordsOf(record)));
    } else {
      stream.Append(record.kind == Kind::kRegister ? RecordTag::kRegister : RecordTag::kPrivileged,
                    record.target, record.value);
    }
  }
  // Cutting the stream took the picture ends out of the recordings, so each one is put back here.
  stream.Append(RecordTag::kPictureEnd);
}

void Report(size_t picture, const BlendStatistics& s, double total_ms) {
  Log("gs-replay: picture %zu made between: %u packets, %u matched (%u jumped), %u of %u vertices "
      "blended (%u still, %u jumped; %u packets carried, %u loose, %u added, %u vertices snapped), "
      "%.2f ms (copy %.2f, align %.2f, blend %.2f: packets %.2f, snap %.2f, carry %.2f, add %.2f)",
      picture, s.packets, s.matched_packets, s.jumped_packets, s.blended_vertices, s.vertices,
      s.still_vertices, s.jumped_vertices, s.carried_packets, s.loose_packets, s.added_packets,
      s.snapped_vertices, total_ms, s.copy_ms, s.align_ms, s.blend_ms, s.packets_ms, s.snap_ms,
      s.carry_ms, s.add_ms);
}

}  // namespace

ReplayStream WithBlendedPictures(const ReplayStream& stream, float t) {
  const std::vector<GifRecording> pictures = CutIntoPictures(stream);
  const BlendWindow window = WindowOf(pictures.front());
  ReplayStream blended(stream.memory());
  AppendPicture(pictures.front(), blended);

  // Reused for every pair. That works because AppendPicture copies the words into the stream
  // before the next round.
  GifRecording between;
  for (size_t i = 1; i < pictures.size(); ++i) {
    const u64 start_ns = MonotonicNanoseconds();
    const BlendStatistics statistics =
        BlendRecordings(pictures[i - 1], pictures[i], t, between, window);
    // The time covers the blending alone, as both appends come after it.
    Report(i, statistics, static_cast<double>(MonotonicNanoseconds() - start_ns) / kNsPerMs);
    AppendPicture(between, blended);
    AppendPicture(pictures[i], blended);
  }
  return blended;
}

}  // namespace ps2host::gs
