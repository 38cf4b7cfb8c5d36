/*
 * Searches, replays and shortens recorded GIF data. Packets are found by their place among a
 * path's words, while records are ranges of those same words in the order of arrival, so results
 * are carried from one view to the other. To drop uploads, the image packets of a path are reduced
 * to hashes of destination and data, those whose destination sees a single content are cut out,
 * and the path's records are then remapped to the shorter words.
 */
#include "runtime/gs/between/recordings.h"

#include <algorithm>
#include <unordered_map>

#include "runtime/gs/between/packets.h"
#include "runtime/gs/gs.h"

namespace ps2host::gs {
namespace {

// Calls `visit(write)` for each A+D quadword of a packet.
void ForEachAddressData(const GifPacketRef& packet, std::span<const u32> words, auto visit) {
  ForEachPacked(packet.tag, [&](GifReg descriptor, u32 offset) {
    if (descriptor != GifReg::kAddressData) return;
    // The offset counts from the packet's tag, but `words` from the start of the path.
    visit(AddressData::Decode(Quadword::Load(&words[packet.first_word + offset])));
  });
}

// The first word of the first packet that draws elsewhere.
std::optional<u32> FindForeignFramePacket(std::span<const u32> words, u32 fbp) {
  for (const GifPacketRef& packet : SplitGifPackets(words)) {
    bool foreign = false;
    ForEachAddressData(packet, words, [&](AddressData write) {
      const bool is_frame = write.reg == Reg::kFrame_1 || write.reg == Reg::kFrame_2;
      foreign |= is_frame && Frame::Decode(write.value).fbp != fbp;
    });
    // Gives the packet and not the write, so that a replay which ends here stops before a tag
    // rather than inside a packet.
    if (foreign) return packet.first_word;
  }
  return std::nullopt;
}

// The range from `first_word` to `end_word`, the end excluded, is what gets cut out, set-up
// included. The other two are hashes.
struct RecordedUpload {
  u32 first_word;  // Of the packet that sets it up, if that comes right before; else of its own.
  u32 end_word;
  u64 destination;
  u64 content;
};

u64 DestinationKey(const RegisterFile& registers) {
  // The upper half of BITBLTBUF describes the destination. The lower half is about the source,
  // which an upload does not use, so it is left out.
  return (registers.bitbltbuf >> 32) * 0x9E3779B97F4A7C15 ^ registers.trxpos * 0xC2B2AE3D27D4EB4F ^
         registers.trxreg;
}

u64 ContentHash(std::span<const u32> data) {
  u64 hash = 0x14650FB0739D0383;
  // Each word is mixed in before the multiplication, so the order of the words counts as well as
  // their values.
  for (const u32 word : data) hash = (hash ^ word) * 0x100000001B3;
  return hash;
}

// Keeps the packet's transfer registers. Returns whether it writes nothing else.
bool FollowTransferSetUp(const GifPacketRef& packet, std::span<const u32> words,
                         RegisterFile& registers) {
  u32 transfer_writes = 0;
  ForEachAddressData(packet, words, [&](AddressData write) {
    if (write.reg < Reg::kBitBltBuf || write.reg > Reg::kTrxDir) return;
    // The value is kept even if the packet turns out to write other things too, since a later
    // image packet depends on it all the same.
    if (u64* word = registers.Find(write.reg)) *word = write.value;
    ++transfer_writes;
  });
  // Four transfer writes in four quadwords pass. With one more write, to some other register, it
  // is 4 of 5, and the packet must stay because that write would be lost with it.
  return transfer_writes != 0 && transfer_writes == packet.tag.DataQuadwords();
}

std::vector<RecordedUpload> FindUploads(std::span<const u32> words) {
  std::vector<RecordedUpload> uploads;
  RegisterFile registers;
  std::optional<u32> set_up;
  for (const GifPacketRef& packet : SplitGifPackets(words)) {
    if (packet.tag.flg == GifFormat::kImage) {
      // The registers hold what the packets so far have written, so an image packet without a
      // set-up of its own gets the destination of the last one. An upload split over two packets
      // with different data therefore counts as varying, and stays.
      uploads.push_back({set_up.value_or(packet.first_word), packet.EndWord(),
                         DestinationKey(registers),
                         ContentHash(packet.In(words).subspan(kWordsPerQuadword))});
    }
    // A set-up counts for the very next packet alone. Otherwise the cut would take along whatever
    // lies between the two.
    set_up.reset();
    if (FollowTransferSetUp(packet, words, registers)) set_up = packet.first_word;
  }
  return uploads;
}

std::vector<RecordedUpload> FindRepeatedUploads(std::span<const u32> words) {
  struct Destination {
    u64 first_content;
    bool varies = false;
  };
  // Two passes are needed: whether the first upload to a destination may go is known only after
  // the last one has been seen.
  std::vector<RecordedUpload> uploads = FindUploads(words);
  std::unordered_map<u64, Destination> destinations;
  for (const RecordedUpload& upload : uploads) {
    Destination& seen =
        destinations.try_emplace(upload.destination, Destination{upload.content}).first->second;
    seen.varies |= seen.first_content != upload.content;
  }
  std::erase_if(uploads, [&](const RecordedUpload& upload) {
    return destinations[upload.destination].varies;
  });
  return uploads;
}

// Expects the uploads in ascending order and without overlap, as `FindUploads` yields them.
size_t RemoveUploads(GifRecording& recording, u32 path,
                     const std::vector<RecordedUpload>& uploads) {
  if (uploads.empty()) return 0;
  std::vector<u32>& words = recording.Words(path);
  std::vector<u32> kept;
  std::vector<u32> kept_before;  // For each upload, and last for the end of the words.
  u32 next = 0;
  const auto keep_until = [&](size_t end) {
    kept.insert(kept.end(), words.begin() + next, words.begin() + end);
    kept_before.push_back(static_cast<u32>(kept.size()));
  };
  for (const RecordedUpload& upload : uploads) {
    keep_until(upload.first_word);
    next = upload.end_word;
  }
  keep_until(words.size());

  // Must run while `words` still has its old length. The first upload that ends after `word` tells
  // how many words are kept up to its start, and the distance to that start is taken off. With 100
  // words and an upload at 20 to 50, word 10 stays 10, word 30 falls on the cut at 20, and word 60
  // becomes 70 - (100 - 60) = 30.
  RemapRecords(recording, path, [&](u32 word) {
    const auto following = std::ranges::upper_bound(uploads, word, {}, &RecordedUpload::end_word);
    const u32 gap =
        following != uploads.end() ? following->first_word : static_cast<u32>(words.size());
    return kept_before[following - uploads.begin()] - (gap - std::min(word, gap));
  });
  const size_t removed = words.size() - kept.size();
  words = std::move(kept);
  return removed;
}

}  // namespace

RecordingPosition FindForeignFrameWrite(const GifRecording& recording, u32 fbp) {
  std::array<std::optional<u32>, kPathCount> packets;
  for (const u32 path : kGifPaths)
    packets[path] = FindForeignFramePacket(recording.Words(path), fbp);

  // The paths were searched one by one, but the records are in the order of arrival, so the first
  // record that holds the start of a path's packet decides.
  for (size_t i = 0; i < recording.records.size(); ++i) {
    const GifRecording::Record& record = recording.records[i];
    if (!record.HasWords() || !packets[record.path]) continue;
    // Wraps to a huge number when the packet begins before this record, which then fails the
    // comparison below: 40 - 64 gives 4294967272.
    const u32 offset = *packets[record.path] - record.first_word;
    if (offset < record.word_count) return {i, offset};
  }
  return RecordingPosition::EndOf(recording);
}

void ReplayRecording(Gs& model, const GifRecording& recording, RecordingPosition from,
                     RecordingPosition to) {
  // The record of `to` is included, but cut at `to.word`. For an end position that record does not
  // exist, so the size is checked as well.
  for (size_t i = from.record; i < recording.records.size() && i <= to.record; ++i) {
    const GifRecording::Record& record = recording.records[i];
    if (!record.HasWords()) continue;
    const u32 begin = i == from.record ? from.word : 0;
    const u32 end = i == to.record ? std::min(to.word, record.word_count) : record.word_count;
    if (begin < end)
      model.GifData(record.path, recording.WordsOf(record).subspan(begin, end - begin));
  }
}

void ReplayRecordedInput(Gs& model, const GifRecording& recording) {
  ReplayRecording(model, recording, {}, RecordingPosition::EndOf(recording));
}

size_t DropRepeatedUploads(GifRecording& recording) {
  size_t removed = 0;
  for (const u32 path : kGifPaths) {
    removed += RemoveUploads(recording, path, FindRepeatedUploads(recording.Words(path)));
  }
  return removed;
}

void RemapRecords(GifRecording& recording, u32 path, const std::function<u32(u32)>& new_index) {
  for (GifRecording::Record& record : recording.records) {
    if (!record.HasWords() || record.path != path) continue;
    // Has to come before `first_word` is overwritten. `new_index` must never decrease, or the
    // count would wrap.
    const u32 end = new_index(record.first_word + record.word_count);
    record.first_word = new_index(record.first_word);
    record.word_count = end - record.first_word;
  }
}

}  // namespace ps2host::gs
