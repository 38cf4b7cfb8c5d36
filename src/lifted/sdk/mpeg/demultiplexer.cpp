#include <algorithm>
#include <array>

#include "lifted/sdk/mpeg/streams.h"
#include "video/pss/pss_unit.h"

namespace lifted {

using ps2host::PssUnit;
using namespace sdk;

namespace {

constexpr u32 kStreamCallbackKind = 6;
constexpr u32 kSubStreamBytes = 4;

// The unread bytes. They continue at the ring's start when they lie in the ring.
class Input {
 public:
  Input(Ptr<u8> first, i32 count, Ptr<u8> ring, i32 ring_size)
      : next_(first), left_(static_cast<u32>(Max(count, 0))), ring_(ring) {
    if (first >= ring && first < ring + ring_size) ring_size_ = ring_size;
  }

  u32 left() const { return left_; }

  Ptr<u8> At(u32 offset) const {
    const Ptr<u8> byte = next_ + static_cast<i32>(offset);
    return byte >= ring_ + ring_size_ ? byte - ring_size_ : byte;
  }

  // Nothing until the whole unit is there.
  std::optional<PssUnit> Peek() const {
    std::array<u8, PssUnit::kLongestHeader> head;
    const u32 size = std::min<u32>(head.size(), left_);
    for (u32 i = 0; i < size; ++i) head[i] = *At(i);
    const std::optional<PssUnit> unit = ps2host::ParsePssUnit({head.data(), size});
    return unit && unit->size <= left_ ? unit : std::nullopt;
  }

  void Skip(u32 bytes) {
    next_ = At(bytes);
    left_ -= bytes;
  }

 private:
  Ptr<u8> next_;
  u32 left_;
  Ptr<u8> ring_;
  i32 ring_size_ = 0;
};

// Null for a unit that holds nothing for any callback.
Ptr<StreamEntry> EntryFor(const PssUnit& unit, const Input& input) {
  constexpr u8 kExtendedId = 0xFF;  // The channel is then in the sub-stream's last byte.
  if (unit.kind == PssUnit::kVideo && unit.PayloadSize() != 0) {
    return kMpegStreams->video[unit.code % kStreamChannels];
  }
  if (unit.kind != PssUnit::kPrivate || unit.PayloadSize() <= kSubStreamBytes) return nullptr;
  const u8 id = *input.At(unit.payload_offset);
  const u8 last = *input.At(unit.payload_offset + kSubStreamBytes - 1);
  return kMpegStreams->sound[(id == kExtendedId ? last : id) % kStreamChannels];
}

// False when the unit's callback has no room for it.
bool Deliver(Ptr<MpegRecord> mpeg, const PssUnit& unit, const Input& input) {
  constexpr u64 kNoTimeStamp = ~u64{0};
  const Ptr<StreamEntry> entry = EntryFor(unit, input);
  if (!entry || !entry->callback) return true;

  Local<StreamCallbackRecord> packet;
  packet->kind = kStreamCallbackKind;
  packet->header = input.At(0);
  packet->data = input.At(unit.payload_offset);
  packet->length = static_cast<i32>(unit.PayloadSize());
  packet->pts = static_cast<i64>(unit.pts.value_or(kNoTimeStamp));
  packet->dts = static_cast<i64>(unit.dts.value_or(kNoTimeStamp));
  return entry->callback(mpeg, packet, entry->data) != 0;
}

}  // namespace

// Every kind but video is a sound stream.
void MpegAddStreamCallback::Body(Ptr<MpegRecord>, i32 kind, i32 channel, StreamCallback callback,
                                 Ptr<void> data) {
  if (channel < 0 || channel >= kStreamChannels) return;
  const Ptr<StreamEntry> entry =
      kind == kMpegVideoStream ? &kMpegStreams->video[channel] : &kMpegStreams->sound[channel];
  entry->callback = callback;
  entry->data = data;
}

// Returns the bytes that it is done with: whole units, up to the first that is cut off or refused.
// A refusal is all that keeps the player from reading ahead of its decoder.
i32 MpegDemultiplex::Body(Ptr<MpegRecord> mpeg, Ptr<u8> first, i32 count, Ptr<u8> ring,
                          i32 ring_size) {
  Input input(first, count, ring, ring_size);
  const u32 offered = input.left();
  while (const std::optional<PssUnit> unit = input.Peek()) {
    if (!Deliver(mpeg, *unit, input)) break;
    input.Skip(unit->size);
    LoopHead();
  }
  return static_cast<i32>(offered - input.left());
}

}  // namespace lifted
