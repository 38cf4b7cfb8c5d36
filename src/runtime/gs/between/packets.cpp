/*
 * Cuts a path's words into whole GIF packets, and reduces a tag to the key by which packets of the
 * same shape are matched.
 */
#include "runtime/gs/between/packets.h"

namespace ps2host::gs {

std::vector<GifPacketRef> SplitGifPackets(std::span<const u32> words) {
  std::vector<GifPacketRef> packets;
  for (u32 at = 0; words.size() - at >= kWordsPerQuadword;) {
    const GifTag tag = GifTag::Decode(Quadword::Load(&words[at]));
    const u32 count = (1 + tag.DataQuadwords()) * kWordsPerQuadword;
    if (count > words.size() - at) break;
    packets.push_back({at, count, tag});
    at += count;
  }
  return packets;
}

PacketKey PacketKey::Of(GifTag tag) {
  tag.eop = false;
  // Without PRE the PRIM field has no effect, so it must not tell two packets apart.
  if (!tag.pre) tag.prim = 0;
  return {tag.Encode(), Bits(tag.regs, 0, 4 * tag.RegisterCount())};
}

}  // namespace ps2host::gs
