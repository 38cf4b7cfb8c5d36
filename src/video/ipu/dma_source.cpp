// The walk of channel 4 through its tags and data.
#include <cstring>

#include "video/ipu/ipu.h"
#include "video/ipu/registers.h"

namespace ps2host {

bool IpuDmaSource::Next(Qword& out) {
  // A tag may carry no data, so the walk goes on until one brings a count or the chain ends.
  while (qwc == 0) {
    if (!chain || done) return false;
    const u32 t = tadr;
    u8* bytes = QwordInGuest(t, false);
    // Bit 31 selects the scratchpad, where 0x3FF0 wraps the address within its 16 KB.
    last_tag_address = t & 0x80000000u ? 0x70000000u | (t & 0x3FF0u) : t & 0x01FFFFF0u;
    u64 value;
    std::memcpy(&value, bytes, 8);
    last_tag = value;
    tag_read = 1;
    const u32 n = value & 0xFFFF;
    const u32 address =
        (static_cast<u32>(value >> 32) & 0x7FFFFFF0u) | (value >> 63 ? 1u << 31 : 0);
    switch (value >> 28 & 7) {
      case 0:  // REFE
        madr = address;
        tadr = t + 16;
        done = 1;
        break;
      case 1:  // CNT
        madr = t + 16;
        tadr = t + 16 + 16 * n;
        break;
      case 2:  // NEXT
        madr = t + 16;
        tadr = address;
        break;
      case 3:  // REF
      case 4:  // REFS
        madr = address;
        tadr = t + 16;
        break;
      case 5:  // CALL
        madr = t + 16;
        // Returns to the tag behind this one's data: t = 0x1000 with n = 2 saves 0x1030. Two
        // levels fit, and a deeper call saves nothing.
        if (asp < 2) asr[asp++] = t + 16 + 16 * n;
        tadr = address;
        break;
      case 6:  // RET
        madr = t + 16;
        if (asp != 0) {
          tadr = asr[--asp];
        } else {
          done = 1;
        }
        break;
      default:  // END
        madr = t + 16;
        done = 1;
        break;
    }
    qwc = n;
    tag = static_cast<u32>(value >> 16) & 0xFFFF;
    // `done` stops the reading of tags, not the data: it is looked at only when qwc is 0, so this
    // tag's qwords are still delivered.
    if (value >> 31 & 1 && tie) done = 1;
  }
  std::memcpy(out.data(), QwordInGuest(madr, false), 16);
  madr += 16;
  --qwc;
  return true;
}

}  // namespace ps2host
