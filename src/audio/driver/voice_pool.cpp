/*
 * Moves each voice between the free, waiting and active lists of its core and, while a note has
 * it, between the lists of its channel. A note takes a free voice and starts it at once, or steals
 * one, which waits until Update finds its old sound faded. A released voice stays active until a
 * probe of its envelope says that it is over. Update ends the tick by clearing the key-off masks
 * and the sweep mark, which the handling of notes builds up.
 */
#include "audio/driver/voice_pool.h"

#include <tuple>

#include "audio/mixer/commands.h"

namespace gv2::sound::rv {
namespace {

using Stage = DriverVoice::Stage;

constexpr u16 kFastestRelease = 0xC021;  // an ADSR2
constexpr u16 kFadedEnvelope = 999;

// `member` is the voice's record of the list that it is in; `to` may be null.
void Move(DriverVoice& voice, VoiceList* DriverVoice::* member, VoiceList* to) {
  // Leaving comes before joining, so a voice moved to the list it is already in goes to its back.
  // That keeps the front of each list the entry that joined it first.
  if (VoiceList* from = std::exchange(voice.*member, to)) std::erase(*from, &voice);
  if (to != nullptr) to->push_back(&voice);
}

void MoveToOwner(DriverVoice& voice, VoiceList& list) {
  Move(voice, &DriverVoice::owner_list, &list);
}

void MoveInChannel(DriverVoice& voice, VoiceList& list, Stage stage) {
  Move(voice, &DriverVoice::channel_list, &list);
  voice.stage = stage;
}

u32 StatusIndex(const DriverVoice& voice) { return voice.core * kVoicesPerCore + voice.number; }

// The higher channels give way first, and fading voices before all others.
DriverVoice* PortVictim(const MidiPort& port) {
  // This pass covers the whole port before the next one starts, so a fading voice on channel 0
  // goes before a held one on the last channel.
  for (u32 c = kChannels; c-- > 0;) {
    if (!port.channels[c].releasing.empty()) return port.channels[c].releasing.front();
  }
  for (u32 c = kChannels; c-- > 0;) {
    if (!port.channels[c].sustained.empty()) return port.channels[c].sustained.front();
    if (!port.channels[c].held.empty()) return port.channels[c].held.front();
  }
  return nullptr;
}

}  // namespace

void VoicePool::Reset() {
  for (u8 number = 0; number < kCores; ++number) {
    Core& core = cores_[number] = {};
    // Counts down, so the highest number is at the front of the free list and is handed out first.
    for (u8 index = kVoicesPerCore; index-- > 0;) {
      core.voices[index].core = number;
      core.voices[index].number = index;
      MoveToOwner(core.voices[index], core.free);
    }
  }
  mono = false;
  swept_ = false;
}

// One note can take several voices, one for each patch that the bank reports for its key and
// velocity.
void VoicePool::NoteOn(MidiPort& port, MidiChannel& channel, Note note) {
  if (!channel.program) return;
  bool sounded = false;
  channel.bank->ForEachPatch(channel.program, note.key, note.velocity, [&](const Patch& patch) {
    if (!KeepWithinLimit(port)) return false;
    const Tone tone = patch.tone.Read();
    DriverVoice* const free = FindFreeVoice(tone);
    // The sum is the highest priority that may be stolen: a tone of 60 on a port of 10 can take a
    // voice of 70, but not one of 71.
    DriverVoice* const voice = free ? free : Steal(tone, tone.priority + port.priority);
    if (voice == nullptr) return true;

    voice->Assign(port, channel, patch, note);
    ++port.voices_in_use;
    MoveInChannel(*voice, channel.held, Stage::kKeyDown);
    if (free) {
      Start(*voice);
    } else {
      // The old sound was only just keyed off, so the voice already belongs to the new note but is
      // not started here.
      MoveToOwner(*voice, cores_[voice->core].waiting);
      SetState(*voice, State::kWaiting);
    }
    sounded = true;
    return true;
  });
  if (sounded) channel.next_note = {};
}

// Cuts at most one voice, which makes room for the one about to be added: at 8 of 8 the count
// drops to 7 and the new voice brings it back. With no voice to cut, as with a limit of 0, the
// note is refused.
bool VoicePool::KeepWithinLimit(MidiPort& port) {
  if (port.voices_in_use < port.voice_limit) return true;
  DriverVoice* const victim = PortVictim(port);
  if (victim != nullptr) Cut(*victim);
  return victim != nullptr;
}

DriverVoice* VoicePool::FindFreeVoice(const Tone& tone) {
  // The exchange is reached only when no free voice is found, so a tick sweeps at most once, and
  // not at all while voices suffice.
  if (OldestFreeVoice(tone) == nullptr && !std::exchange(swept_, true)) Sweep();
  return OldestFreeVoice(tone);
}

DriverVoice* VoicePool::OldestFreeVoice(const Tone& tone) {
  // With both cores allowed, the one with more free voices is used: 5 against 7 picks core 1, and
  // 6 against 6 picks core 0. An empty result then means that both lists are empty.
  const bool second_has_more = cores_[0].free.size() < cores_[1].free.size();
  const bool second = !tone.AllowsCore(0) || (tone.AllowsCore(1) && second_has_more);
  const VoiceList& free = cores_[second].free;
  return free.empty() ? nullptr : free.front();
}

void VoicePool::Sweep() {
  for (u32 core = 0; core < kCores; ++core) {
    const u32 end_flags = mixer::GetEndFlags(core);
    // Walks a copy, because FreeVoice removes the voice from the active list.
    for (DriverVoice* voice : VoiceList(cores_[core].active)) {
      if (const std::optional<u16> level = voice->ProbeEnvelope(end_flags)) {
        voice->swept_envelope = *level;
      } else {
        FreeVoice(*voice);
      }
    }
  }
}

DriverVoice* VoicePool::Steal(const Tone& tone, u32 priority) {
  DriverVoice* victim = WeakestActiveVoice(tone, priority);
  if (victim != nullptr) {
    // Only an active victim needs this; a waiting one was keyed off when it was first stolen.
    KeyOff(*victim);
  } else {
    victim = WeakestWaitingVoice(tone, priority);
  }
  // Has to happen before NoteOn assigns the voice anew, since the count to lower is that of the
  // old port.
  if (victim != nullptr) LeaveChannel(*victim);
  return victim;
}

DriverVoice* VoicePool::WeakestActiveVoice(const Tone& tone, u32 priority) {
  const auto strength = [](const DriverVoice* voice) {
    // Compared in this order: within one stage, priority 40 at level 900 is weaker than priority
    // 50 at level 10. On a tie the first one found stays, so core 1 goes before core 0.
    return std::tuple(voice->stage, voice->priority, voice->swept_envelope);
  };
  DriverVoice* weakest = nullptr;
  for (const u32 core : {1, 0}) {
    if (!tone.AllowsCore(core)) continue;
    for (DriverVoice* voice : cores_[core].active) {
      if (voice->priority > priority) continue;
      if (weakest == nullptr || strength(voice) < strength(weakest)) weakest = voice;
    }
  }
  return weakest;
}

DriverVoice* VoicePool::WeakestWaitingVoice(const Tone& tone, u32 priority) {
  DriverVoice* weakest = nullptr;
  for (const u32 core : {1, 0}) {
    if (!tone.AllowsCore(core)) continue;
    for (DriverVoice* voice : cores_[core].waiting) {
      if (voice->priority > priority) continue;
      if (weakest == nullptr || voice->priority < weakest->priority) weakest = voice;
    }
  }
  return weakest;
}

void VoicePool::NoteOff(MidiChannel& channel, u8 key, u8 id) {
  if (channel.glide_note <= MidiChannel::kGlideWithoutNote) channel.glide_note = key;
  // A copy again, as both branches take the voice out of the held list.
  for (DriverVoice* voice : VoiceList(channel.held)) {
    if (voice->note.key != key || (id != Note::kAnyId && id != voice->note.id)) continue;
    if (channel.sustain) {
      MoveInChannel(*voice, channel.sustained, Stage::kSustained);
    } else {
      Release(*voice);
    }
  }
}

void VoicePool::Release(DriverVoice& voice) {
  // The new note has not started and the old sound is already keyed off, so there is nothing left
  // to fade.
  if (voice.owner_list == &cores_[voice.core].waiting) return FreeVoice(voice);
  KeyOff(voice);
  // The voice still counts towards its port's limit while it fades, and PortVictim looks here
  // first.
  MoveInChannel(voice, voice.channel->releasing, Stage::kReleased);
  SetState(voice, State::kReleasing);
}

void VoicePool::Cut(DriverVoice& voice) {
  KeyOff(voice);
  // Replaces the tone's own release, so the rest of the sound ends quickly although the voice
  // counts as free from now on.
  mixer::SetVoiceAdsr2(voice.core, voice.number, kFastestRelease);
  FreeVoice(voice);
}

void VoicePool::Start(DriverVoice& voice) {
  voice.StartVoice(mono);
  MoveToOwner(voice, cores_[voice.core].active);
  SetState(voice, State::kPlaying);
}

void VoicePool::KeyOff(const DriverVoice& voice) {
  // Voice 3 and then voice 5 send 0x08 and then 0x28.
  mixer::KeyOffVoices(voice.core, cores_[voice.core].key_off_mask |= 1u << voice.number);
}

void VoicePool::LeaveChannel(DriverVoice& voice) {
  Move(voice, &DriverVoice::channel_list, nullptr);
  --voice.port->voices_in_use;
}

void VoicePool::FreeVoice(DriverVoice& voice) {
  LeaveChannel(voice);
  MoveToOwner(voice, cores_[voice.core].free);
  SetState(voice, State::kFree);
}

void VoicePool::SetState(const DriverVoice& voice, State state) {
  constexpr u32 kUsed = 0x80;
  // A voice playing on port 3 gives 0x80 | 0x20 | 3 = 0xA3. Freeing it gives 0x83, as the voice
  // keeps its last port. The port number must fit in four bits.
  status_.states[StatusIndex(voice)] =
      static_cast<u8>(kUsed | static_cast<u32>(state) << 4 | voice.port->number);
}

void VoicePool::Update() {
  // Bits kept into the next tick would be sent again with its first key-off, and would hit voices
  // that have been restarted since.
  for (Core& core : cores_) core.key_off_mask = 0;
  // Comes before the active voices, so that a voice started here gets its first update in the same
  // tick.
  StartWaitingVoices();
  UpdateActiveVoices();
  swept_ = false;
  status_.waiting_count = static_cast<u32>(cores_[0].waiting.size() + cores_[1].waiting.size());
  status_.active_count = static_cast<u32>(cores_[0].active.size() + cores_[1].active.size());
}

void VoicePool::StartWaitingVoices() {
  for (Core& core : cores_) {
    for (DriverVoice* voice : VoiceList(core.waiting)) {
      // A level of 999 starts the voice; at 1000 it waits for another tick.
      if (mixer::GetVoiceEnvelope(voice->core, voice->number) <= kFadedEnvelope) Start(*voice);
    }
  }
}

void VoicePool::UpdateActiveVoices() {
  for (u32 core = 0; core < kCores; ++core) {
    const u32 end_flags = mixer::GetEndFlags(core);
    for (DriverVoice* voice : VoiceList(cores_[core].active)) {
      // A sweep has done this for the tick.
      if (!swept_) {
        const std::optional<u16> level = voice->ProbeEnvelope(end_flags);
        if (!level) {
          FreeVoice(*voice);
          continue;
        }
        status_.envelopes[StatusIndex(*voice)] = *level;
      }
      voice->Update();
    }
  }
}

}  // namespace gv2::sound::rv
