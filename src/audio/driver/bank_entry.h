// The records of a sound bank. They are used where the game put them in IOP memory, so a change
// there takes effect at once. EE thread.
#pragma once

#include <span>
#include <string_view>

#include "audio/dsp/envelope.h"
#include "base/bits.h"

namespace gv2::sound::rv {

using namespace ps2host::audio;

// A record in a buffer. It is absent unless all of it lies inside, so an offset from a damaged bank
// leads nowhere.
template <class Record>
class Entry {
 public:
  Entry() = default;
  explicit Entry(std::span<u8> rest) {
    if (rest.size() >= sizeof(Record)) rest_ = rest;
  }

  explicit operator bool() const { return !rest_.empty(); }

  std::span<const u8> rest() const { return rest_; }

  // Zeros when absent.
  Record Read() const { return *this ? ps2host::LoadUnaligned<Record>(rest_.data()) : Record{}; }

  void Edit(auto&& change) const {
    if (!*this) return;
    Record record = Read();
    change(record);
    ps2host::StoreUnaligned(rest_.data(), record);
  }

  template <class Other>
  Entry<Other> At(u64 offset) const {
    return Entry<Other>(rest_.subspan(std::min<u64>(offset, rest_.size())));
  }

 private:
  std::span<u8> rest_;  // from the record to the end of the buffer
};

// Banks and sequences are made of chunks, each of which begins with a name of eight letters.
using ChunkName = std::array<char, 8>;
inline constexpr std::string_view kVersionChunk = "IECSsreV";

template <class Record>
bool ChunkIs(const Entry<Record>& chunk, std::string_view name) {
  const ChunkName found = chunk.template At<ChunkName>(0).Read();
  return std::string_view(found.data(), found.size()) == name;
}

// A chunk that is a table: the offsets of its entries follow this head.
struct TableChunk {
  ChunkName name;
  u32 unk08;
  u32 highest_index;
};

template <class Record>
Entry<Record> TableEntry(const Entry<TableChunk>& table, u32 index) {
  const Entry<u32> offset = table.At<u32>(sizeof(TableChunk) + u64{index} * sizeof(u32));
  if (!offset || index > table.Read().highest_index) return {};
  // The offset that marks a gap, 0xFFFFFFFF, lies outside any buffer.
  return table.At<Record>(offset.Read());
}

// Makes a value depend on how far the note is from a centre note.
struct KeyScaling {
  i32 Twelfths(u8 note) const { return amount * (note - centre); }

  i8 amount;  // for each octave
  u8 centre;
};

struct Program {
  u32 split_table;  // from this entry
  u8 split_count;
  u8 unk05;
  u8 volume;
  i8 pan;
  i8 transpose;
  i8 fine_tune;  // in 1/128 semitone, like every pitch offset
  KeyScaling pan_follow;
};
static_assert(sizeof(Program) == 12);

struct Split {
  u16 velocity_set;
  u8 lowest_note;
  u8 unk03;
  u8 highest_note;
  u8 unk05;
  u16 bend_down;
  u16 bend_up;
  u8 unk0A[4];
  KeyScaling pan_follow;
  u8 volume;
  i8 pan;
  i8 transpose;
  i8 fine_tune;
};
static_assert(sizeof(Split) == 20);

// The indexes of its tones follow, 16 bits each.
struct VelocitySet {
  u8 unk00;
  u8 lowest_velocity;
  u8 highest_velocity;
  u8 tone_count;
};

struct Tone {
  // Whether the voice may be one of this core's.
  bool AllowsCore(u32 core) const { return (flags >> 4 & 3) != (core == 0 ? 2 : 1); }

  u16 sample;
  u8 lowest_velocity;
  u8 unk03;
  u8 highest_velocity;
  u8 unk05[6];
  u8 root_note;
  i8 fine_tune;
  i8 pan;
  u8 unk0E;
  u8 priority;
  u8 volume;
  u8 unk11;
  Adsr adsr;
  KeyScaling attack, decay, sustain, release, sustain_level;
  u8 unk20[9];
  u8 flags;  // from bit 0: dry left and right, wet left and right, only core 0, only core 1
};
static_assert(sizeof(Tone) == 42);

struct Sample {
  static constexpr u32 kAbsent = 0xFFFFFFFF;

  u32 offset;  // in sound memory, from the bank's sample base
  u16 rate;
};

}  // namespace gv2::sound::rv
