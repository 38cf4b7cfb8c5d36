// Sound banks and sequences in the driver's hands: the loaders that take a bank or a sequence into
// IOP memory and register it, and the commands on a registered bank. A bank's header lies in IOP
// memory twice, as given and as the driver's centred copy for mono output; its body goes to sound
// memory, where the bodies lie from the sample base upwards.
#include <utility>

#include "lifted/sdk/iop/routines.h"
#include "lifted/system/sound/driver_state.h"

namespace lifted {
namespace {

constexpr u32 kIopMemoryEnd = 0x1FFFFF;
constexpr u32 kSampleMemoryEnd = 0x1E7FBF;
constexpr u32 kLowestBody = 0x5010;
constexpr u32 kStagingBytes = 0x80000;
constexpr i32 kFromIopToSoundMemory = 0;
constexpr i32 kWaitForTheChannel = 1;
constexpr u32 kMostPlayer = 3;

// The envelope that callers see has its four rates the other way up from the chip's registers.
constexpr u32 kInvertedRates = 0x7FF01FC0 | 0x1F;

Ptr<SoundBankSlot> BankAt(i32 index) { return &SoundDriverStatePtr->banks[index]; }
Ptr<SoundSequenceEntry> SequenceAt(i32 index) { return &SoundDriverStatePtr->sequences[index]; }

i32 FindFreeBank() {
  for (i32 i = 0; i < kSoundBankSlots; ++i) {
    if (SoundDriverStatePtr->banks[i]->stereo_header == 0) return i;
  }
  return -1;
}

i32 FindFreeSequence() {
  for (i32 i = 0; i < kSoundSequenceEntries; ++i) {
    if (SoundDriverStatePtr->sequences[i]->data == 0) return i;
  }
  return -1;
}

constexpr u32 RoundUp16(u32 bytes) { return (bytes + 15) & ~15u; }

// What the driver answers to a transfer of this many bytes.
constexpr i32 TransferReplyFor(i32 bytes) {
  return (bytes & 63) == 0 ? bytes : ((bytes >> 6) + 1) << 6;
}

bool FitsInIop(u32 address, u32 bytes) { return address + bytes <= kIopMemoryEnd; }

void WaitForUpload() {
  while (SoundUploadPoll() == 0) LoopHead();
}

// A driver slot of -1 is the bank's own index.
bool TakeDriverSlot(Ptr<SoundBankSlot> bank, i32 index, i32 driver_slot, u32 bound) {
  if (driver_slot == -1) {
    driver_slot = index;
  } else if (u32(driver_slot) > bound) {
    return false;
  }
  bank->driver_slot = i16(driver_slot);
  return true;
}

u32 AttachedHeader(Ptr<SoundBankSlot> bank) {
  return bank->stereo != 0 ? bank->stereo_header : bank->mono_header;
}

// The header in IOP memory, as given and centred. Releases the slot when there is no room.
bool LoadHeader(i32 index, Ptr<void> source, u32 bytes) {
  const Ptr<SoundBankSlot> bank = BankAt(index);
  bank->header_bytes = bytes;
  bank->stereo_header = IopHeapAlloc(i32(bytes));
  bank->mono_header = IopHeapAlloc(i32(bank->header_bytes.Load()));
  if (bank->stereo_header == 0 || bank->mono_header == 0 ||
      !FitsInIop(bank->stereo_header, bytes) || !FitsInIop(bank->mono_header, bytes)) {
    ReleaseSoundBank(index);
    return false;
  }
  SoundUploadStart(bank->stereo_header, source, bytes);
  WaitForUpload();
  SoundDriverCall(kDriverWait, kDriverMakeMonoHeader,
                  {bank->mono_header, bank->stereo_header, bank->header_bytes});
  return true;
}

// A body that already has an address keeps it; the top moves only for a body at or above it.
void ReserveSampleMemory(Ptr<SoundBankSlot> bank) {
  const Ptr<SoundDriverState> state = SoundDriverStatePtr;
  if (bank->spu_address == 0) bank->spu_address = state->sample_top;
  if (bank->spu_address >= state->sample_top) {
    state->sample_top = bank->spu_address + bank->body_bytes;
  }
}

bool BodyFits(Ptr<SoundBankSlot> bank) {
  return i32(kSampleMemoryEnd - bank->spu_address) >= i32(bank->body_bytes);
}

bool Attach(Ptr<SoundBankSlot> bank) {
  return SoundDriverCall(
             kDriverWait, kDriverAttachBank,
             {bank->driver_slot, bank->spu_address, AttachedHeader(bank), bank->attachment}) == 0;
}

i32 Finish(i32 index) {
  FlushCache(kWriteBackData);
  return index;
}

i32 Refuse(i32 index) {
  ReleaseSoundBank(index);
  return kSoundClientRefused;
}

// Halves the size until the heap gives a block.
u32 AllocateStaging(u32& bytes) {
  u32 staging = IopHeapAlloc(i32(bytes));
  while (staging == 0) {
    LoopHead();
    // The game would halve on past 0 and ask for ever.
    if (bytes == 0) StopRun("an IOP heap without room for even an empty staging buffer", 0);
    bytes >>= 1;
    staging = IopHeapAlloc(i32(bytes));
  }
  return staging;
}

// The body goes through the staging buffer in IOP memory to sound memory, one buffer at a time.
bool TransferBody(Ptr<SoundBankSlot> bank, Ptr<u8> source, i32 bytes, u32 staging,
                  u32 staging_bytes) {
  const Ptr<SifDmaDescriptor> descriptor = &SoundUpload->descriptor;
  u32 destination = bank->spu_address;
  for (i32 remaining = bytes; remaining > 0;) {
    LoopHead();
    const u32 chunk = u32(remaining) < staging_bytes ? u32(remaining) : staging_bytes;
    // With an empty buffer the game would go round here for ever.
    if (chunk == 0) StopRun("an empty staging buffer for a bank body of", u32(bytes));
    descriptor->size = i32(chunk);
    descriptor->source = source;
    descriptor->iop_address = staging;
    descriptor->attributes = 0;
    SoundDriverCall(kDriverWait, kDriverTransferStatus, {bank->channel, kWaitForTheChannel});
    const i32 transfer = SifSetDma(descriptor, 1);
    if (transfer == 0) return false;
    while (SifDmaStat(transfer) >= 0) LoopHead();
    const i32 sent = descriptor->size;
    const i32 answer =
        SoundDriverCall(kDriverWait, kDriverVoiceTransfer,
                        {bank->channel, kFromIopToSoundMemory, staging, destination, sent});
    if (answer != TransferReplyFor(sent)) return false;
    const i32 moved = descriptor->size;
    source += moved;
    destination += u32(moved);
    remaining -= moved;
  }
  return true;
}

i32 SendBodyTransfer(Ptr<SoundBankSlot> bank) {
  return SoundDriverCall(
      kDriverWait, kDriverVoiceTransfer,
      {bank->channel, kFromIopToSoundMemory, bank->iop_body, bank->spu_address, bank->body_bytes});
}

// The player is the sequence entry's own index for -1.
bool TakePlayer(Ptr<SoundSequenceEntry> entry, i32 index, i32 player, i32 bank) {
  if (player == -1) {
    player = index;
  } else if (u32(player) > kMostPlayer) {
    return false;
  }
  entry->player = player;
  entry->bank = bank;
  return true;
}

// The bank is attached to the driver slot numbered like the player, and the sequence opened there.
bool OpenSequence(Ptr<SoundSequenceEntry> entry, i32 bank_index) {
  const Ptr<SoundBankSlot> bank = BankAt(bank_index);
  if (SoundDriverCall(kDriverWait, kDriverAttachBank,
                      {entry->player, bank->spu_address, AttachedHeader(bank), bank->attachment}) !=
      0) {
    return false;
  }
  return SoundDriverCall(kDriverWait, kDriverOpenSequence, {entry->player, entry->data}) == 0;
}

// Pauses the driver around a change of a bank's header, and re-attaches the sequences that play
// with it.
i32 SetBankOutput(i32 index, u32 stereo) {
  const Ptr<SoundBankSlot> bank = BankAt(index);
  bank->stereo = stereo;
  if (SoundDriverStatePtr->running != 0) SoundDriverCall(kDriverWait, kDriverPause, {});
  const u32 header = stereo != 0 ? bank->stereo_header : bank->mono_header;
  i32 result =
      SoundDriverCall(kDriverWait, kDriverAttachBank,
                      {bank->driver_slot, bank->spu_address, header, bank->attachment}) != 0
          ? kSoundClientRefused
          : 0;
  for (i32 e = 0; e < kSoundSequenceEntries; ++e) {
    // Whether or not the entry is in use.
    const Ptr<SoundSequenceEntry> entry = SequenceAt(e);
    if (entry->bank != index) continue;
    if (SoundDriverCall(kDriverWait, kDriverAttachPlayerBank,
                        {entry->player, bank->spu_address, header, bank->attachment, stereo}) !=
        0) {
      result = kSoundClientRefused;
      break;
    }
  }
  if (SoundDriverStatePtr->running != 0) SoundDriverCall(kDriverWait, kDriverResume, {});
  return result;
}

}  // namespace

// ---- Loaders

// The body goes all the way to sound memory and does not stay in IOP memory.
i32 UploadSoundBank::Body(i32 driver_slot, Ptr<void> header, i32 header_bytes, Ptr<void> body,
                          i32 body_bytes, i32 attachment) {
  const i32 index = FindFreeBank();
  if (index < 0) return kSoundClientNoRoom;
  const Ptr<SoundBankSlot> bank = BankAt(index);
  if (!TakeDriverSlot(bank, index, driver_slot, kSoundBankSlots)) return kSoundClientRefused;
  bank->attachment = i8(attachment);
  if (!LoadHeader(index, header, RoundUp16(u32(header_bytes)))) return kSoundClientRefused;

  const i32 padded_body = i32(RoundUp16(u32(body_bytes)));
  bank->body_bytes = u32(padded_body);
  ReserveSampleMemory(bank);
  if (!BodyFits(bank)) return Refuse(index);

  u32 staging_bytes = kStagingBytes;
  const u32 staging = AllocateStaging(staging_bytes);
  if (!TransferBody(bank, body.As<u8>(), padded_body, staging, staging_bytes)) {
    IopHeapFree(staging);
    return Refuse(index);
  }
  SoundDriverCall(kDriverWait, kDriverTransferStatus, {bank->channel, kWaitForTheChannel});
  IopHeapFree(staging);
  if (!Attach(bank)) return Refuse(index);
  return Finish(index);
}

// No caller in the game. The body stays in IOP memory.
i32 UploadSoundBankToIop::Body(i32 driver_slot, Ptr<void> header, i32 header_bytes, Ptr<void> body,
                               i32 body_bytes, i32 attachment) {
  const i32 index = FindFreeBank();
  if (index < 0) return kSoundClientNoRoom;
  const Ptr<SoundBankSlot> bank = BankAt(index);
  if (!TakeDriverSlot(bank, index, driver_slot, kSoundBankSlots - 1)) return kSoundClientRefused;
  bank->attachment = i8(attachment);
  if (!LoadHeader(index, header, RoundUp16(u32(header_bytes)))) return kSoundClientRefused;
  bank->body_bytes = RoundUp16(u32(body_bytes));
  ReserveSampleMemory(bank);
  bank->iop_body = IopHeapAlloc(i32(bank->body_bytes.Load()));
  if (bank->iop_body == 0 || !FitsInIop(bank->iop_body, bank->body_bytes)) return Refuse(index);
  SoundUploadStart(bank->iop_body, body, bank->body_bytes);
  WaitForUpload();
  if (!BodyFits(bank) || !Attach(bank)) return Refuse(index);
  return Finish(index);
}

// No caller in the game. The new header plays the body of another bank, where it lies.
i32 UploadSoundBankSharedBody::Body(i32 driver_slot, i32 shared_bank, Ptr<void> header,
                                    i32 header_bytes, i32 attachment) {
  const i32 index = FindFreeBank();
  if (index < 0) return kSoundClientNoRoom;
  const Ptr<SoundBankSlot> bank = BankAt(index);
  if (!TakeDriverSlot(bank, index, driver_slot, kSoundBankSlots - 1)) return kSoundClientRefused;
  bank->attachment = i8(attachment);
  if (!LoadHeader(index, header, RoundUp16(u32(header_bytes)))) return kSoundClientRefused;
  const Ptr<SoundBankSlot> owner = BankAt(shared_bank);
  bank->body_bytes = owner->body_bytes;
  bank->spu_address = owner->spu_address;
  bank->channel = owner->channel;
  if (!Attach(bank)) return Refuse(index);
  return Finish(index);
}

// No caller in the game. Header and body are already in IOP memory; a failure leaves the slot in
// use, as the game does.
i32 RegisterIopSoundBank::Body(i32 driver_slot, u32 iop_header, i32 header_bytes, u32 iop_body,
                               i32 body_bytes, i32 attachment) {
  const i32 index = FindFreeBank();
  if (index < 0) return kSoundClientNoRoom;
  const Ptr<SoundBankSlot> bank = BankAt(index);
  if (!TakeDriverSlot(bank, index, driver_slot, kSoundBankSlots)) return kSoundClientRefused;
  bank->attachment = i8(attachment);
  bank->header_bytes = u32(header_bytes);
  bank->stereo_header = iop_header;
  if (iop_header == 0) return kSoundClientRefused;
  bank->mono_header = IopHeapAlloc(header_bytes);
  if (bank->mono_header == 0 || !FitsInIop(bank->mono_header, bank->header_bytes)) {
    return kSoundClientRefused;
  }
  SoundDriverCall(kDriverWait, kDriverMakeMonoHeader,
                  {bank->mono_header, bank->stereo_header, bank->header_bytes});
  bank->body_bytes = u32(body_bytes);
  bank->iop_body = iop_body;
  ReserveSampleMemory(bank);
  if (bank->iop_body == 0 || !BodyFits(bank) || !Attach(bank)) return kSoundClientRefused;
  return Finish(index);
}

// No caller in the game. Without a body file the header is loaded and centred, and no more.
i32 LoadSoundBankFiles::Body(i32 driver_slot, Ptr<char> header_path, Ptr<char> body_path,
                             i32 attachment) {
  const i32 index = FindFreeBank();
  if (index < 0) return kSoundClientNoRoom;
  const Ptr<SoundBankSlot> bank = BankAt(index);
  bank->attachment = i8(attachment);
  bank->driver_slot = i16(driver_slot == -1 ? index : driver_slot);
  const i32 header_bytes = GetPaddedFileSize(header_path);
  bank->header_bytes = u32(header_bytes);
  bank->stereo_header = IopHeapAlloc(header_bytes);
  bank->mono_header = IopHeapAlloc(header_bytes);
  if (bank->stereo_header == 0 || bank->mono_header == 0 ||
      !FitsInIop(bank->stereo_header, u32(header_bytes)) ||
      !FitsInIop(bank->mono_header, u32(header_bytes))) {
    return Refuse(index);
  }
  LoadFileToIop(header_path, bank->stereo_header);
  SoundDriverCall(kDriverWait, kDriverMakeMonoHeader,
                  {bank->mono_header, bank->stereo_header, header_bytes});
  if (!body_path) return index;

  const i32 body_bytes = GetPaddedFileSize(body_path);
  bank->body_bytes = u32(body_bytes);
  ReserveSampleMemory(bank);
  bank->iop_body = IopHeapAlloc(body_bytes);
  if (bank->iop_body == 0 || !FitsInIop(bank->iop_body, u32(body_bytes))) return Refuse(index);
  LoadFileToIop(body_path, bank->iop_body);
  if (!BodyFits(bank) || !Attach(bank)) return Refuse(index);
  return Finish(index);
}

i32 UploadSoundSequence::Body(i32 player, i32 bank, Ptr<void> data, i32 bytes) {
  const i32 index = FindFreeSequence();
  if (index < 0) return kSoundClientNoRoom;
  const Ptr<SoundSequenceEntry> entry = SequenceAt(index);
  if (!TakePlayer(entry, index, player, bank)) return kSoundClientRefused;
  const u32 size = RoundUp16(u32(bytes));
  entry->bytes = size;
  entry->data = IopHeapAlloc(i32(size));
  bool opened = false;
  if (entry->data != 0 && FitsInIop(entry->data, size)) {
    SoundUploadStart(entry->data, data, size);
    WaitForUpload();
    opened = OpenSequence(entry, bank);
  }
  if (!opened) {
    ReleaseSoundSequenceData(index);
    return kSoundClientRefused;
  }
  FlushCache(kWriteBackData);
  return index;
}

// No caller in the game. A failure keeps what was allocated, as the game does.
i32 LoadSoundSequenceFile::Body(i32 player, i32 bank, Ptr<char> path) {
  const i32 index = FindFreeSequence();
  if (index < 0) return kSoundClientNoRoom;
  const Ptr<SoundSequenceEntry> entry = SequenceAt(index);
  if (!TakePlayer(entry, index, player, bank)) return kSoundClientRefused;
  const i32 size = GetPaddedFileSize(path);
  entry->bytes = u32(size);
  entry->data = IopHeapAlloc(size);
  if (entry->data == 0 || !FitsInIop(entry->data, u32(size))) return kSoundClientRefused;
  LoadFileToIop(path, entry->data);
  if (!OpenSequence(entry, bank)) return kSoundClientRefused;
  FlushCache(kWriteBackData);
  return index;
}

// ---- Commands on a bank. The game calls only GetSoundTransferStatus.

i32 FindFreeSoundBankSlot::Body() { return FindFreeBank(); }

i32 SetSoundBankSpuAddress::Body(i32 bank, u32 spu_address) {
  if (u32(bank) >= u32(kSoundBankSlots)) return kSoundClientRefused;
  BankAt(bank)->spu_address = spu_address;
  return 0;
}

i32 TransferSoundBankBody::Body(i32 bank, i32 channel) {
  const Ptr<SoundBankSlot> slot = BankAt(bank);
  slot->channel = i8(channel);
  const i32 expected = TransferReplyFor(i32(slot->body_bytes.Load()));
  return SendBodyTransfer(slot) == expected ? 0 : kSoundClientRefused;
}

// The body is attached with the stereo header whatever the bank's output says, and the top of
// sample memory never comes down here. The channel is kept even when the address is refused.
i32 PlaceSoundBankBody::Body(i32 bank, i32 channel, u32 spu_address) {
  const Ptr<SoundBankSlot> slot = BankAt(bank);
  slot->channel = i8(channel);
  if (spu_address < kLowestBody) return kSoundClientRefused;
  if (slot->body_bytes + spu_address > kSampleMemoryEnd) return kSoundClientRefused;
  slot->spu_address = spu_address;
  if (SoundDriverCall(kDriverWait, kDriverAttachBank,
                      {slot->driver_slot, spu_address, slot->stereo_header, slot->attachment}) !=
      0) {
    return kSoundClientRefused;
  }
  const i32 expected = TransferReplyFor(i32(slot->body_bytes.Load()));
  if (SendBodyTransfer(slot) != expected) return kSoundClientRefused;
  const u32 end = slot->body_bytes + spu_address;
  const Ptr<SoundDriverState> state = SoundDriverStatePtr;
  if (state->sample_top < end) state->sample_top = end;
  return 0;
}

i32 GetSoundTransferStatus::Body(i32 channel) {
  return SoundDriverCall(kDriverWait, kDriverTransferStatus, {channel, 0});
}

// Moves the bodies down to lie back to back from the sample base, in the order in which they lie.
i32 CompactSoundBanks::Body() {
  Ptr<SoundBankSlot> order[kSoundBankSlots];
  for (i32 i = 0; i < kSoundBankSlots; ++i) order[i] = BankAt(i);
  for (i32 gap = kSoundBankSlots / 2; gap > 0; gap /= 2) {
    for (i32 p = gap; p < kSoundBankSlots; ++p) {
      for (i32 q = p; q - gap >= 0 && order[q - gap]->spu_address > order[q]->spu_address;
           q -= gap) {
        std::swap(order[q - gap], order[q]);
      }
    }
  }

  u32 fill = SoundDriverStatePtr->sample_base;
  for (const Ptr<SoundBankSlot> bank : order) {
    if (bank->iop_body == 0 || bank->spu_address == 0) continue;
    const u32 start = bank->spu_address;
    if (start <= fill) {
      fill = start + bank->body_bytes;
      continue;
    }
    bank->spu_address = fill;
    SoundDriverCall(kDriverWait, kDriverTransferStatus, {bank->channel, kWaitForTheChannel});
    const i32 expected = TransferReplyFor(i32(bank->body_bytes.Load()));
    if (SendBodyTransfer(bank) != expected) return kSoundClientRefused;
    SoundDriverCall(kDriverWait, kDriverTransferStatus, {bank->channel, kWaitForTheChannel});
    if (!Attach(bank)) return kSoundClientRefused;
    fill += bank->body_bytes;
  }
  SoundDriverStatePtr->sample_top = fill;

  for (i32 e = 0; e < kSoundSequenceEntries; ++e) {
    const Ptr<SoundSequenceEntry> entry = SequenceAt(e);
    if (entry->data == 0 || entry->bank == -1) continue;
    const Ptr<SoundBankSlot> bank = BankAt(entry->bank);
    if (SoundDriverCall(
            kDriverWait, kDriverAttachBank,
            {entry->player, bank->spu_address, AttachedHeader(bank), bank->attachment}) != 0) {
      return kSoundClientRefused;
    }
  }
  FlushCache(kWriteBackData);
  return 0;
}

i32 SetSoundBankPriority::Body(i32 bank, i32 priority) {
  return SoundDriverCall(kDriverWait, kDriverSlotPriority,
                         {BankAt(bank)->driver_slot, u8(priority)});
}

i32 SetSoundBankVoiceLimit::Body(i32 bank, i32 limit) {
  return SoundDriverCall(kDriverWait, kDriverSlotVoiceLimit,
                         {BankAt(bank)->driver_slot, u8(limit)});
}

i32 SetSoundBankVolume::Body(i32 bank, i32 volume) {
  if (u32(bank) >= u32(kSoundBankSlots)) return kSoundClientRefused;
  const Ptr<SoundBankSlot> slot = BankAt(bank);
  if (slot->stereo_header == 0) return kSoundClientRefused;
  SoundDriverCall(kDriverWait, kDriverSlotVolume, {slot->driver_slot, i16(volume)});
  return 0;
}

// Both envelope commands name the stereo header, whichever is attached.
void GetSoundProgramEnvelope::Body(i32 bank, i32 program, Ptr<i32> to) {
  const Ptr<SoundBankSlot> slot = BankAt(bank);
  const i32 envelope = SoundDriverCall(kDriverWait, kDriverReadEnvelope,
                                       {slot->stereo_header, slot->header_bytes, program});
  *to = i32(u32(envelope) ^ kInvertedRates);
}

i32 SetSoundProgramEnvelope::Body(i32 bank, i32 program, i32 envelope) {
  const Ptr<SoundBankSlot> slot = BankAt(bank);
  return SoundDriverCall(
      kDriverWait, kDriverWriteEnvelope,
      {slot->stereo_header, slot->header_bytes, program, u32(envelope) ^ kInvertedRates});
}

i32 SetSoundBankMono::Body(i32 bank) { return SetBankOutput(bank, 0); }
i32 SetSoundBankStereo::Body(i32 bank) { return SetBankOutput(bank, 1); }

}  // namespace lifted
