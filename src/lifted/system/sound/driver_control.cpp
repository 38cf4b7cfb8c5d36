// Commands on the driver's sequence players and on the driver as a whole: play, stop, pause and
// speed of a sequence; resume and pause of everything; the output mode; two queries of a slot.
#include "lifted/system/sound/driver_state.h"

namespace lifted {
namespace {

constexpr u32 kMostEntry = 3;

Ptr<SoundSequenceEntry> SequenceAt(i32 index) { return &SoundDriverStatePtr->sequences[index]; }

// 0 for a reply of 0, else the refusal.
i32 Judged(i32 reply) { return reply == 0 ? 0 : kSoundClientRefused; }

bool NamesEntry(i32 entry) { return u32(entry) <= kMostEntry; }

// A command on an entry in use, which the running driver alone takes for some.
i32 SendToPlayer(i32 entry, i32 command, bool needs_running, std::initializer_list<u32> more) {
  if (needs_running && SoundDriverStatePtr->running == 0) return kSoundClientRefused;
  if (!NamesEntry(entry)) return kSoundClientRefused;
  const Ptr<SoundSequenceEntry> sequence = SequenceAt(entry);
  if (sequence->data == 0) return kSoundClientRefused;
  const u32 player = u32(sequence->player.Load());
  if (more.size() == 0) return Judged(SoundDriverCall(kDriverWait, command, {player}));
  return Judged(SoundDriverCall(kDriverWait, command, {player, *more.begin()}));
}

// Every bank takes the header of the mode, and the banks of the sequences are attached to their
// players again; a running driver is paused around it.
void SetOutputMode(u16 mode) {
  const u32 stereo = mode == kStereoOutput ? 1 : 0;
  if (SoundDriverStatePtr->running != 0) SoundDriverCall(kDriverWait, kDriverPause, {});
  SoundDriverStatePtr->output_mode = mode;
  SoundDriverCall(kDriverWait, kDriverOutputMode, {mode});
  for (i32 i = 0; i < kSoundBankSlots; ++i) {
    const Ptr<SoundBankSlot> bank = &SoundDriverStatePtr->banks[i];
    bank->stereo = mode;
    if (bank->stereo_header == 0 || bank->spu_address == 0 || bank->mono_header == 0) continue;
    const u32 header = stereo != 0 ? bank->stereo_header : bank->mono_header;
    SoundDriverCall(kDriverWait, kDriverAttachBank,
                    {bank->driver_slot, bank->spu_address, header, bank->attachment});
  }
  for (i32 e = 0; e < kSoundSequenceEntries; ++e) {
    const Ptr<SoundSequenceEntry> entry = SequenceAt(e);
    // The bank is not checked for use.
    if (entry->data == 0 || entry->bank == -1) continue;
    const Ptr<SoundBankSlot> bank = &SoundDriverStatePtr->banks[entry->bank];
    const u32 header = stereo != 0 ? bank->stereo_header : bank->mono_header;
    SoundDriverCall(kDriverWait, kDriverAttachPlayerBank,
                    {entry->player, bank->spu_address, header, bank->attachment, stereo});
  }
  if (SoundDriverStatePtr->running != 0) SoundDriverCall(kDriverWait, kDriverResume, {});
}

}  // namespace

// ---- Sequences

// No caller in the game. The entry may name any player.
i32 RegisterIopSoundSequence::Body(i32 player, i32 bank, u32 iop_data, i32 bytes) {
  i32 index = 0;
  while (index < kSoundSequenceEntries && SequenceAt(index)->data != 0) ++index;
  if (index == kSoundSequenceEntries) return kSoundClientNoRoom;
  if (player == -1) {
    player = index;
  } else if (u32(player) > kMostEntry) {
    return kSoundClientRefused;
  }
  const Ptr<SoundSequenceEntry> entry = SequenceAt(index);
  entry->player = player;
  entry->bytes = u32(bytes);
  entry->bank = bank;
  entry->data = iop_data;
  if (iop_data == 0) return kSoundClientRefused;
  const Ptr<SoundBankSlot> slot = &SoundDriverStatePtr->banks[bank];
  const u32 header = slot->stereo != 0 ? slot->stereo_header : slot->mono_header;
  if (SoundDriverCall(kDriverWait, kDriverAttachBank,
                      {entry->player, slot->spu_address, header, slot->attachment}) != 0) {
    return kSoundClientRefused;
  }
  if (SoundDriverCall(kDriverWait, kDriverOpenSequence, {entry->player, entry->data}) != 0) {
    return kSoundClientRefused;
  }
  FlushCache(kWriteBackData);
  return index;
}

i32 PlaySoundSequence::Body(i32 entry, i32 loops) {
  return SendToPlayer(entry, kDriverPlay, true, {u32(loops)});
}

// Sent whether or not the entry is in use.
i32 GetSoundSequenceStatus::Body(i32 entry) {
  if (!NamesEntry(entry)) return kSoundClientRefused;
  return SoundDriverCall(kDriverWait, kDriverPlayerStatus, {SequenceAt(entry)->player});
}

i32 StopSoundSequence::Body(i32 entry) { return SendToPlayer(entry, kDriverStop, false, {}); }

i32 PauseSoundSequence::Body(i32 entry) {
  return SendToPlayer(entry, kDriverPausePlayer, false, {});
}

i32 ContinueSoundSequence::Body(i32 entry) {
  return SendToPlayer(entry, kDriverContinue, true, {});
}

// The volume is the whole slot's that holds the sequence's bank.
i32 SetSoundSequenceVolume::Body(i32 entry, i32 volume) {
  return SoundDriverCall(kDriverWait, kDriverSlotVolume, {SequenceAt(entry)->player, i16(volume)});
}

i32 SetSoundSequenceSpeed::Body(i32 entry, i32 speed) {
  return SoundDriverCall(kDriverWait, kDriverPlayerSpeed, {SequenceAt(entry)->player, u16(speed)});
}

// ---- The driver as a whole

// Each sends its command only on a change, and answers the block's address when it sent nothing.
i32 ResumeSoundDriver::Body() {
  i32 result = i32(SoundDriverStatePtr.Load().address);
  if (SoundDriverStatePtr->running != 1) result = SoundDriverCall(kDriverWait, kDriverResume, {});
  SoundDriverStatePtr->running = 1;
  return result;
}

i32 PauseSoundDriver::Body() {
  i32 result = i32(SoundDriverStatePtr.Load().address);
  if (SoundDriverStatePtr->running != 0) result = SoundDriverCall(kDriverWait, kDriverPause, {});
  SoundDriverStatePtr->running = 0;
  return result;
}

// No caller in the game.
void SetSoundOutputMono::Body() { SetOutputMode(0); }
void SetSoundOutputStereo::Body() { SetOutputMode(kStereoOutput); }

// A byte for each of the slot's channels, with a bit for each voice list that is not empty.
void GetSoundSlotActivity::Body(Ptr<u8> to, i32 driver_slot) {
  SoundDriverCall(kDriverWait, kDriverSlotActivity, {driver_slot});
  const Ptr<u8> reply = (&SoundRpcBuffer[0]).As<u8>();
  for (i32 i = 0; i < 16; ++i) to[i] = reply[i];
}

i32 CountSoundSlotVoices::Body(i32 driver_slot, i32 tag) {
  return SoundDriverCall(kDriverWait, kDriverCountVoices, {driver_slot, tag});
}

}  // namespace lifted
