// One of the mixer's 48 voices as the driver sees it: the note that it plays, and how that note's
// volume, pan and pitch follow from the bank and the channel. EE thread.
#pragma once

#include "audio/driver/midi_port.h"

namespace gv2::sound::rv {

struct Note {
  static constexpr u8 kAnyId = 255;

  u8 key;
  u8 velocity;
  u8 id = kAnyId;  // the game's own name for a sound effect
};

struct DriverVoice {
  // In the order in which voices are stolen.
  enum class Stage : u8 { kReleased, kSustained, kKeyDown };

  // Gives the voice a note, which does not sound before StartVoice.
  void Assign(MidiPort& to_port, MidiChannel& to_channel, const Patch& with_patch, Note new_note);
  void StartVoice(bool mono);

  // These take effect at the next Update.
  void SetExpression(u8 value);
  void RecomputeVolume();
  void SetPan(i32 pan, bool mono);
  void SetBend(i32 bend);

  // One tick of a voice that has been started.
  void Update();

  // The envelope's level, or nothing when the sound is over.
  std::optional<u16> ProbeEnvelope(u32 end_flags);

  u8 core = 0;
  u8 number = 0;

  // Kept by the voice pool.
  VoiceList* owner_list = nullptr;
  VoiceList* channel_list = nullptr;
  Stage stage = Stage::kReleased;
  u16 swept_envelope = 0;  // as the latest search for a free voice found it

  MidiPort* port = nullptr;
  MidiChannel* channel = nullptr;
  Note note{};
  u16 priority = 0;

 private:
  void BeginGlide();
  void UpdateVoicePitch();
  void UpdateVolume();

  Patch patch_;
  NoteOverrides overrides_;

  u16 base_volume_ = 0;
  u16 effective_volume_ = 0;
  u8 expression_ = 0;
  i32 static_pan_ = 0;  // 0 to 127
  Stereo<u32> pan_gain_{};

  u32 sample_rate_ = 0;
  i32 bend_offset_ = 0;  // in 1/128 semitone, as are the next two
  i32 glide_offset_ = 0;
  i32 glide_step_ = 0;

  // What the mixer has been told.
  std::optional<Stereo<u16>> sent_volume_;
  std::optional<i32> sent_pitch_offset_;

  u8 grace_ticks_ = 0;
};

}  // namespace gv2::sound::rv
