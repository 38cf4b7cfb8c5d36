// XGKICK: walks a GIF packet in data memory just far enough to know its length, and hands it on.
#include <algorithm>

#include "base/bits.h"
#include "runtime/vu/vu.h"

namespace ps2host {
namespace {

// Bounds a packet that never ends.
constexpr u32 kMaxTags = 4096;

// The fields of a GIF tag that decide how much follows it.
struct KickedTag {
  enum Format { kPacked, kReglist };

  u32 Loops() const { return static_cast<u32>(Bits(low, 0, 15)); }
  bool EndsPacket() const { return Bit(low, 15); }
  u32 Registers() const { return Bits(low, 60, 4) != 0 ? static_cast<u32>(Bits(low, 60, 4)) : 16; }

  u32 DataQuadwords() const {
    switch (Bits(low, 58, 2)) {
      case kPacked: return Loops() * Registers();
      case kReglist: return (Loops() * Registers() + 1) / 2;
      default: return Loops();
    }
  }

  u64 low;
};

u64 LowHalf(const VuVector& quadword) { return LoadUnaligned<u64>(&quadword[0]); }
u64 HighHalf(const VuVector& quadword) { return LoadUnaligned<u64>(&quadword[2]); }

void SendSpans(Vu& unit, u32 address, u32 quadwords) {
  for (; quadwords != 0; address = 0) {
    const u32 run = std::min(quadwords, unit.data_mask + 1 - address);
    unit.kick_sink(reinterpret_cast<const u32*>(unit.data + address), run * vu::kLaneCount);
    quadwords -= run;
  }
}

void SendSection(Vu& unit, u32 address, u32 quadwords) {
  if (unit.observer != nullptr) {
    for (u32 i = 0; i < quadwords; ++i)
      unit.observer->Read((address + i) & unit.data_mask, vu::kXyzw);
  }
  if (unit.kick_sink) return SendSpans(unit, address, quadwords);
  if (!unit.kick_hook) return;
  for (u32 i = 0; i < quadwords; ++i) {
    const VuVector& quadword = unit.Quadword(address + i);
    unit.kick_hook(LowHalf(quadword), HighHalf(quadword));
  }
}

}  // namespace

void Vu::XgKick(u32 quadword) {
  ++counters.kicks;
  for (u32 tags = 0; tags < kMaxTags; ++tags) {
    const KickedTag tag{LowHalf(Quadword(quadword))};
    const u32 length = 1 + tag.DataQuadwords();
    SendSection(*this, quadword & data_mask, length);
    if (tag.EndsPacket()) return;
    quadword += length;
  }
}

}  // namespace ps2host
