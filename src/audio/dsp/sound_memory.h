// The sound processor's 2 MiB, in which every address wraps, and the voice transfers that fill it.
#pragma once

#include <span>
#include <vector>

#include "audio/dsp/adpcm.h"
#include "audio/dsp/register_code.h"
#include "base/bits.h"

namespace ps2host::audio {

struct VoiceTransfer {
  // What libsd answers, whether or not anything was copied.
  u32 Result() const { return mode.without_dma() ? 0 : AlignUp(size, 64); }

  TransferMode mode;
  u32 iop_address;
  u32 sound_address;
  u32 size;
};

class SoundMemory {
 public:
  static constexpr u32 kSize = 0x200000;

  static constexpr u32 Wrap(u32 address) { return address & (kSize - 1); }
  static constexpr u32 BlockAddress(u32 address) {
    return Wrap(address) & ~(AdpcmBlock::kSize - 1);
  }

  AdpcmBlock Block(u32 address) const {
    return LoadUnaligned<AdpcmBlock>(&bytes_[BlockAddress(address)]);
  }
  i16 Sample(u32 address) const { return LoadUnaligned<i16>(&bytes_[Wrap(address) & ~1u]); }
  void SetSample(u32 address, i32 value) {
    StoreUnaligned(&bytes_[Wrap(address) & ~1u], static_cast<i16>(Clamp16(value)));
  }

  // Both ends are included.
  void Clear(u32 first, u32 last);

  // `iop_bytes` is the transfer's block of IOP memory, or empty when that is out of range. True
  // when sound memory was written.
  bool Transfer(const VoiceTransfer& transfer, std::span<u8> iop_bytes);

 private:
  std::vector<u8> bytes_ = std::vector<u8>(kSize);
};

// Says, once for each such transfer, that it was ignored.
void NoteTransferOutsideIopMemory(const char* kind, u32 iop_address, u32 size);

}  // namespace ps2host::audio
