/*
 * Makes the in-between picture on a copy of the later recording, one GIF path at a time. A path's
 * packets are first paired with those of the earlier frame; then each gets a mark that says how it
 * was treated, and the later passes choose their packets by these marks and may change them. Moves
 * are written into the copy at the word offsets of the later frame, while both inputs stay as they
 * were for comparing and restoring. Only bringing back vanished packets changes the layout, so it
 * comes last.
 */
#include "runtime/gs/between/blend.h"

#include "base/clock.h"
#include "base/switches.h"
#include "runtime/gs/between/align.h"
#include "runtime/gs/between/frame_packets.h"
#include "runtime/gs/between/recordings.h"
#include "runtime/gs/between/vertex_blend.h"

namespace ps2host::gs {
namespace {

// Adds the time that `step` takes to `total_ms`.
void Timed(double& total_ms, auto step) {
  const u64 start_ns = MonotonicNanoseconds();
  step();
  total_ms += static_cast<double>(MonotonicNanoseconds() - start_ns) / kNsPerMs;
}

void SetEndOfPacket(std::span<u32> packet, bool eop) {
  constexpr auto kEopBit = static_cast<u32>(GifTag{.eop = true}.Encode());
  packet[0] = eop ? packet[0] | kEopBit : packet[0] & ~kEopBit;
}

struct BlendTask {
  float t;
  const BlendWindow& window;
  const BlendOptions& options;
  GifRecording& out;
  BlendStatistics& statistics;
};

// Blends one path. Until `AddVanished`, the output's words lie exactly as the later frame's do.
class PathBlender {
 public:
  PathBlender(const BlendTask& task, u32 path, std::span<const u32> a, std::span<const u32> b)
      : task_(task),
        statistics_(task.statistics),
        path_(path),
        out_(task.out.Words(path)),
        a_(a, FramePackets::Frame::kEarlier),
        b_(b, FramePackets::Frame::kLater) {}

  // Needed before `Blend`: a vertex packet without a partner counts as unfollowed, and a carrier's
  // motion is read through its partner.
  void Align() {
    statistics_.packets += static_cast<u32>(b_.packets.size());
    for (const PacketPair pair : AlignPackets(a_.Keys(), b_.Keys())) {
      a_.packets[pair.a].partner = pair.b;
      b_.packets[pair.b].partner = pair.a;
      ++statistics_.matched_packets;
    }
  }

  // The order matters. Snapping needs all marks of a run, and must come before carrying, so that
  // no packet is moved along with a neighbour that is then put back. Hiding needs the final marks.
  void Blend() {
    Timed(statistics_.packets_ms, [this] {
      for (FramePacket& packet : b_.packets) packet.mark = Follow(packet);
    });
    Timed(statistics_.snap_ms, [this] { SnapStateRuns(); });
    Timed(statistics_.carry_ms, [this] {
      CarryUnfollowed();
      HideMarked();
    });
    if (task_.options.add && !task_.options.Hides(PacketMark::kAdded)) {
      Timed(statistics_.add_ms, [this] { AddVanished(); });
    }
  }

 private:
  // A packet of the earlier frame, to go into the output behind packet `after` of the later one.
  struct Addition {
    u32 after;
    std::vector<u32> words;
  };

  // Writes to the output only when it blends; otherwise the copied later words already stand
  // there. The jump test comes before the looseness test because the marks differ in effect: a
  // loose packet counts as unfollowed and may still be carried by a neighbour, a jumped one stays
  // put.
  PacketMark Follow(const FramePacket& packet) {
    statistics_.vertices += packet.vertex_count;
    if (packet.vertex_count == 0) return PacketMark::kNoVertices;
    if (!packet.partner) return PacketMark::kUnfollowed;

    const std::span<const u32> before = a_.WordsOf(a_.packets[*packet.partner]);
    const std::span<const u32> now = b_.WordsOf(packet);
    if (std::ranges::equal(before, now)) {
      statistics_.still_vertices += packet.vertex_count;
      return PacketMark::kStill;
    }
    if (HasJumped(packet.tag, before, now, task_.window)) {
      ++statistics_.jumped_packets;
      statistics_.jumped_vertices += packet.vertex_count;
      return PacketMark::kJumped;
    }
    if (IsLoose(packet.tag, before, now, task_.window)) {
      ++statistics_.loose_packets;
      return PacketMark::kUnfollowed;
    }
    BlendPacket(packet.tag, before, now, task_.t, task_.window, packet.In(out_));
    statistics_.blended_vertices += packet.vertex_count;
    return PacketMark::kBlended;
  }

  // A mesh of which only some packets move would tear, so then none of it moves.
  void SnapStateRuns() {
    for (auto begin = b_.packets.begin(), end = begin; begin != b_.packets.end(); begin = end) {
      u64 total = 0;
      u64 followed = 0;
      for (; end != b_.packets.end() && end->state_run == begin->state_run; ++end) {
        total += end->vertex_count;
        if (end->mark == PacketMark::kBlended || end->mark == PacketMark::kStill)
          followed += end->vertex_count;
      }
      // At 70 percent a run of 200 vertices needs 140 followed ones: 139 give 13900 < 14000 and
      // the run snaps. A run without vertices gives 0 >= 0 and is passed over.
      if (followed * 100 >= task_.options.snap_percent * total) continue;
      for (FramePacket& packet : std::span(begin, end)) Snap(packet);
    }
  }

  // Also takes in still, jumped and unfollowed packets, so that none of the run is carried later
  // or serves as a carrier. Only the blended ones have output words to restore.
  void Snap(FramePacket& packet) {
    if (packet.vertex_count == 0) return;
    if (packet.mark == PacketMark::kBlended) {
      std::ranges::copy(b_.WordsOf(packet), packet.In(out_).begin());
      statistics_.blended_vertices -= packet.vertex_count;
    }
    statistics_.snapped_vertices += packet.vertex_count;
    packet.mark = PacketMark::kSnapped;
  }

  // Fits the carrier's motion from the later frame back to the earlier one, since the packet's own
  // words are in later positions. A carried packet is not marked as blended, so it never carries
  // another in turn.
  void CarryUnfollowed() {
    for (size_t i = 0; i < b_.packets.size(); ++i) {
      FramePacket& packet = b_.packets[i];
      if (packet.mark != PacketMark::kUnfollowed) continue;
      const std::optional<size_t> found = b_.FindCarrier(i);
      if (!found) continue;
      const FramePacket& carrier = b_.packets[*found];
      if (FitAndMove(a_.WordsOf(a_.packets[*carrier.partner]), b_.WordsOf(carrier), carrier.tag,
                     packet.In(out_), packet.tag, task_.t, task_.window)) {
        packet.mark = PacketMark::kCarried;
        ++statistics_.carried_packets;
      }
    }
  }

  // Puts all of a packet's vertices onto its first.
  void HideMarked() {
    // The word layout stays as it is, which `AddVanished` relies on.
    for (const FramePacket& packet : b_.packets) {
      if (!task_.options.Hides(packet.mark)) continue;
      const std::span<u32> words = packet.In(out_);
      std::optional<u32> first;
      ForEachVertex(packet.tag, [&](u32 offset) {
        if (!first) first = offset;
        words[offset] = words[*first];
        words[offset + 1] = words[*first + 1];
      });
    }
  }

  void AddVanished() {
    // `FindCarrier` looks for blended packets, and so far only the later frame's are marked.
    for (FramePacket& packet : a_.packets) {
      if (packet.partner) packet.mark = b_.packets[*packet.partner].mark;
    }
    std::vector<Addition> additions;
    for (size_t i = 0; i < a_.packets.size(); ++i) {
      if (a_.packets[i].partner || a_.packets[i].vertex_count == 0) continue;
      if (std::optional<Addition> addition = CarryForward(i)) {
        // Behind equal places, so that additions after the same packet keep the earlier frame's
        // order.
        const auto place =
            std::ranges::upper_bound(additions, addition->after, {}, &Addition::after);
        additions.insert(place, std::move(*addition));
      }
    }
    statistics_.added_packets += static_cast<u32>(additions.size());
    if (!additions.empty()) Insert(additions);
  }

  // The earlier frame's packet `index`, moved along with a neighbour and placed next to it.
  std::optional<Addition> CarryForward(size_t index) const {
    const std::optional<size_t> found = a_.FindCarrier(index);
    if (!found) return std::nullopt;
    const FramePacket& carrier = a_.packets[*found];
    const bool goes_first = index < *found;
    // Going first means going behind the packet before the carrier's partner, and partner 0 has
    // none before it.
    if (goes_first && *carrier.partner == 0) return std::nullopt;

    const FramePacket& packet = a_.packets[index];
    const std::span<const u32> words = a_.WordsOf(packet);
    Addition addition{*carrier.partner - (goes_first ? 1 : 0), {words.begin(), words.end()}};
    // Here the motion runs from earlier to later, so the factor is turned round: at t = 0.25 the
    // packet keeps 0.75 of its own position and takes 0.25 of the moved one.
    if (!FitAndMove(b_.WordsOf(b_.packets[*carrier.partner]), a_.WordsOf(carrier), carrier.tag,
                    addition.words, packet.tag, 1 - task_.t, task_.window)) {
      return std::nullopt;
    }
    return addition;
  }

  void Insert(std::span<Addition> additions) {
    const auto insertion_point = [this](const Addition& addition) {
      return b_.packets[addition.after].EndWord();
    };
    std::vector<u32> words;
    std::vector<u32> inserted = {0};  // The words of the first so many additions.
    u32 next = 0;
    for (size_t i = 0; i < additions.size(); ++i) {
      Addition& addition = additions[i];
      // Where the packet before ended a transfer, the last one added behind it now does.
      const FramePacket& before = b_.packets[addition.after];
      const bool is_last = i + 1 == additions.size() || additions[i + 1].after != addition.after;
      SetEndOfPacket(before.In(out_), false);
      // `before.tag` still holds the flag as parsed, so clearing it in the output loses nothing.
      SetEndOfPacket(addition.words, is_last && before.tag.eop);

      words.insert(words.end(), out_.begin() + next, out_.begin() + before.EndWord());
      words.insert(words.end(), addition.words.begin(), addition.words.end());
      inserted.push_back(inserted.back() + static_cast<u32>(addition.words.size()));
      next = before.EndWord();
    }
    words.insert(words.end(), out_.begin() + next, out_.end());
    out_ = std::move(words);

    // An offset moves by the words of all additions at or before it. With 12 words added at 40 and
    // 8 at 100, `inserted` is 0, 12, 20: offset 39 stays, 40 becomes 52 and 100 becomes 120.
    RemapRecords(task_.out, path_, [&](u32 word) {
      return word + inserted[std::ranges::upper_bound(additions, word, {}, insertion_point) -
                             additions.begin()];
    });
  }

  const BlendTask& task_;
  BlendStatistics& statistics_;
  u32 path_;
  std::vector<u32>& out_;
  FramePackets a_;
  FramePackets b_;
};

// An unset percentage leaves the default. 0 never snaps, and above 100 every run with vertices
// does.
BlendOptions ReadOptions() {
  BlendOptions options;
  if (const auto percent = SwitchNumber("PS2HOST_BLEND_SNAP")) options.snap_percent = *percent;
  options.hidden_marks = static_cast<u32>(SwitchNumber("PS2HOST_BLEND_HIDE").value_or(0));
  options.add = SwitchText("PS2HOST_BLEND_ADD") == "1";
  return options;
}

}  // namespace

const BlendOptions& BlendOptions::FromEnvironment() {
  static const BlendOptions options = ReadOptions();
  return options;
}

BlendStatistics BlendRecordings(const GifRecording& a, const GifRecording& b, float t,
                                GifRecording& out, const BlendWindow& window,
                                const BlendOptions& options) {
  BlendStatistics statistics;
  // Must come first, as the blenders write into this copy by the later frame's offsets. `out` must
  // be neither `a` nor `b`, which are still read after the writing starts.
  Timed(statistics.copy_ms, [&] { out = b; });
  const BlendTask task{t, window, options, out, statistics};
  for (const u32 path : kGifPaths) {
    std::optional<PathBlender> blender;
    Timed(statistics.align_ms,
          [&] { blender.emplace(task, path, a.Words(path), b.Words(path)).Align(); });
    Timed(statistics.blend_ms, [&] { blender->Blend(); });
  }
  return statistics;
}

BlendStatistics BlendPass(const GifRecording& previous, const GifRecording& current, float fraction,
                          GifRecording& output, const BlendWindow& window) {
  return BlendRecordings(previous, current, fraction, output, window);
}

}  // namespace ps2host::gs
