/*
 * Fills and copies ranges of sound memory, and notes transfers that wrap or cannot be done. A
 * transfer is checked first, then copied piece by piece round the end of the memory.
 */
#include "audio/dsp/sound_memory.h"

#include "base/notes.h"
#include "base/text.h"

namespace ps2host::audio {
namespace {

void Note(const std::string& text) { NoteOnce(text, text); }

}  // namespace

void SoundMemory::Clear(u32 first, u32 last) {
  // `last` itself is cleared, hence the + 1. The ends are not wrapped here, so both must lie below
  // kSize.
  if (first <= last) std::fill(bytes_.begin() + first, bytes_.begin() + last + 1, 0);
}

bool SoundMemory::Transfer(const VoiceTransfer& transfer, std::span<u8> iop_bytes) {
  const bool writes = transfer.mode.direction() == TransferMode::kWrite;
  if (transfer.size == 0 || (!writes && transfer.mode.direction() != TransferMode::kRead)) {
    return false;
  }
  // A size of 0 has already returned, so an empty span here means a block outside IOP memory.
  if (iop_bytes.empty()) {
    NoteTransferOutsideIopMemory("voice", transfer.iop_address, transfer.size);
    return false;
  }
  if (u64{transfer.sound_address} + transfer.size > kSize) {
    Note(Format("sound: a voice transfer of 0x%X bytes at 0x%X wraps around sound memory",
                transfer.size, transfer.sound_address));
  }

  // 0x30 bytes at 0x1FFFF0 take two passes: 0x10 up to the end, then 0x20 from address 0.
  for (u32 address = Wrap(transfer.sound_address); !iop_bytes.empty(); address = 0) {
    const size_t count = std::min<size_t>(iop_bytes.size(), kSize - address);
    if (writes) {
      std::memcpy(&bytes_[address], iop_bytes.data(), count);
    } else {
      std::memcpy(iop_bytes.data(), &bytes_[address], count);
    }
    iop_bytes = iop_bytes.subspan(count);
  }
  return writes;
}

void NoteTransferOutsideIopMemory(const char* kind, u32 iop_address, u32 size) {
  Note(Format("sound: a %s transfer of 0x%X bytes at 0x%X leaves IOP memory and is ignored", kind,
              size, iop_address));
}

}  // namespace ps2host::audio
