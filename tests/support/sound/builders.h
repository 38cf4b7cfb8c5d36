// Makes up sound banks and sequences, byte by byte and without the driver's own records.
//
//   const Bank bank = BankBuilder().Add(0, {.root_note = 60}).Build();
//   const Bytes song = SequenceBuilder().Program(0, 0).Note(0, 60, 480).Build();
#pragma once

#include <map>

#include "support/sound/samples.h"

namespace test {

// One tone, in a split of its own. By default a steady tone that starts and stops at once.
struct ToneSpec {
  Bytes sample = ToneSample();
  u16 rate = kToneRate;
  u8 root_note = 60;
  u8 lowest_note = 0, highest_note = 127;
  u8 lowest_velocity = 1, highest_velocity = 127;
  u8 volume = 128;
  u8 pan = 64;
  u8 priority = 0;
  u16 bend_range = 2 * 128;
  u16 adsr1 = 0x000F, adsr2 = 0x1FC0;
  i8 attack_scaling = 0;  // around the root note
  u8 flags = 0x03;        // dry on both sides, on either core
};

struct Bank {
  Bytes header;   // for IOP memory
  Bytes samples;  // for sound memory
};

class BankBuilder {
 public:
  // A program may have several tones; those in between that have none are absent.
  BankBuilder& Add(u32 program, ToneSpec tone);
  Bank Build() const;

 private:
  std::map<u32, std::vector<ToneSpec>> programs_;
};

// One song, at 480 ticks to the quarter note and so 960 to the second until the tempo changes.
class SequenceBuilder {
 public:
  SequenceBuilder& Wait(u32 ticks);
  // The bytes as they are. When the last has bit 7 set, no delta time follows them.
  SequenceBuilder& Event(const Bytes& bytes);

  SequenceBuilder& Program(u8 channel, u8 program);
  SequenceBuilder& Control(u8 channel, u8 controller, u8 value);
  // On, wait, off.
  SequenceBuilder& Note(u8 channel, u8 key, u32 ticks, u8 velocity = 127);
  SequenceBuilder& Tempo(u32 micros_per_quarter);
  SequenceBuilder& LoopStart(u8 id);
  SequenceBuilder& LoopEnd(u8 id, u8 repeats);

  // With the end of the track.
  Bytes Build() const;

 private:
  Bytes events_;
  u32 waited_ = 0;
  bool delta_due_ = true;
};

}  // namespace test
