/*
 * Splits the words of one path into packets, numbers the runs between state changes, and finds for
 * a packet a nearby one whose motion it can borrow. The words are only viewed, so they must
 * outlive the object. Partners and marks are filled in from outside after construction, and the
 * search for a carrier gives nothing until packets are marked as blended.
 */
#include "runtime/gs/between/frame_packets.h"

#include <limits>

namespace ps2host::gs {
namespace {

constexpr size_t kCarrierReach = 8;

struct Box {
  Point min{kMaxCoordinate, kMaxCoordinate};
  Point max;

  Box(const GifTag& tag, std::span<const u32> packet) {
    ForEachVertex(tag, [&](u32 offset) {
      const Point p = PositionAt(packet, offset);
      min = {std::min(min.x, p.x), std::min(min.y, p.y)};
      max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    });
  }

  // Whether `other` fits once this has grown by its own size on every side.
  bool Surrounds(const Box& other) const {
    // A box from 100 to 200 takes in whatever lies within 0 to 300; one of no height takes in only
    // what lies on its own line.
    const double width = max.x - min.x;
    const double height = max.y - min.y;
    return other.min.x >= min.x - width && other.max.x <= max.x + width &&
           other.min.y >= min.y - height && other.max.y <= max.y + height;
  }

  double SquaredCentreDistance(const Box& other) const {
    const double dx = (min.x + max.x - other.min.x - other.max.x) / 2;
    const double dy = (min.y + max.y - other.min.y - other.max.y) / 2;
    return dx * dx + dy * dy;
  }
};

// A vertex packet without any loops ends a run only in the later frame.
bool EndsStateRun(const GifTag& tag, FramePackets::Frame frame) {
  if (tag.flg == GifFormat::kImage) return false;
  return tag.VerticesPerLoop() == 0 || (tag.nloop == 0 && frame == FramePackets::Frame::kLater);
}

}  // namespace

FramePackets::FramePackets(std::span<const u32> path_words, Frame frame) : words(path_words) {
  u32 state_run = 0;
  for (const GifPacketRef& packet : SplitGifPackets(words)) {
    // The packet that ends a run still belongs to it: vertices, registers, vertices get 0, 0, 1.
    packets.push_back({packet, packet.tag.nloop * packet.tag.VerticesPerLoop(), state_run});
    if (EndsStateRun(packet.tag, frame)) ++state_run;
  }
}

std::vector<PacketKey> FramePackets::Keys() const {
  std::vector<PacketKey> keys;
  keys.reserve(packets.size());
  for (const FramePacket& packet : packets) keys.push_back(PacketKey::Of(packet.tag));
  return keys;
}

std::optional<size_t> FramePackets::FindCarrier(size_t index) const {
  const FramePacket& packet = packets[index];
  const Box box(packet.tag, WordsOf(packet));
  std::optional<size_t> best;
  double best_distance = std::numeric_limits<double>::infinity();
  for (size_t step = 1; step <= kCarrierReach; ++step) {
    // Below zero `index - step` wraps round to a huge value, which the one check for both ends
    // catches.
    for (const size_t i : {index - step, index + step}) {
      if (i >= packets.size()) continue;  // At either end of the list.
      const FramePacket& neighbour = packets[i];
      if (neighbour.mark != PacketMark::kBlended || neighbour.state_run != packet.state_run)
        continue;
      const Box around(neighbour.tag, WordsOf(neighbour));
      const double distance = around.SquaredCentreDistance(box);
      // At equal distance the first one found wins, which is the nearer in the list, and of two
      // equally near the earlier.
      if (around.Surrounds(box) && distance < best_distance) {
        best = i;
        best_distance = distance;
      }
    }
  }
  return best;
}

}  // namespace ps2host::gs
