/*
 * Assembles sound banks and songs as little byte vectors that are joined into tagged chunks and
 * offset tables. BankBuilder collects tones by program and turns each into a split, a set, a tone
 * and a sample entry under one shared index. SequenceBuilder appends events as they are called,
 * holding back waited ticks until the next event that takes a delta time. Offsets are taken from
 * the current size of the output, so the order of the appends fixes the layout.
 */
#include "support/sound/builders.h"

#include <string_view>
#include <utility>

#include "base/bits.h"

namespace test {
namespace {

// The value's type is not deduced, so each call must name the field's width. The field must
// already lie inside the bytes; at() throws if its first byte does not.
template <class T>
void Put(Bytes& bytes, size_t offset, std::type_identity_t<T> value) {
  ps2host::StoreUnaligned(&bytes.at(offset), value);
}

void Append(Bytes& bytes, const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

// The size includes the tag and this header. It is written at offset 8, right after the eight
// letters of the tag.
Bytes Chunk(std::string_view name, u32 size) {
  Bytes chunk(name.begin(), name.end());
  chunk.resize(size);
  Put<u32>(chunk, 8, size);
  return chunk;
}

// An empty entry is absent.
Bytes Table(std::string_view name, const std::vector<Bytes>& entries) {
  // Entry offsets count from the table's start, and the word at 12 is the highest index, not the
  // number of entries. A single entry therefore has 0 there and begins at 16 + 4 = 20.
  Bytes table = Chunk(name, 16 + 4 * entries.size());
  Put<u32>(table, 12, entries.size() - 1);
  for (size_t i = 0; i < entries.size(); ++i) {
    Put<u32>(table, 16 + 4 * i, entries[i].empty() ? 0xFFFFFFFF : table.size());
    Append(table, entries[i]);
  }
  table.resize(ps2host::AlignUp(table.size(), 16));
  // Replaces the size that Chunk wrote, which covered only the header and the offsets.
  Put<u32>(table, 8, table.size());
  return table;
}

Bytes SplitEntry(const ToneSpec& tone, u16 set) {
  Bytes split(20);
  Put<u16>(split, 0, set);
  split[2] = tone.lowest_note;
  split[4] = tone.highest_note;
  Put<u16>(split, 6, tone.bend_range);
  Put<u16>(split, 8, tone.bend_range);
  split[16] = 128;  // volume
  split[17] = 64;   // pan
  return split;
}

// The root note is written twice: at 11 for the pitch, and at 23 beside the attack scaling as the
// note it is centred on.
Bytes ToneEntry(const ToneSpec& tone, u16 sample) {
  Bytes entry(42);
  Put<u16>(entry, 0, sample);
  entry[2] = tone.lowest_velocity;
  entry[4] = tone.highest_velocity;
  entry[11] = tone.root_note;
  entry[13] = tone.pan;
  entry[15] = tone.priority;
  entry[16] = tone.volume;
  Put<u16>(entry, 18, tone.adsr1);
  Put<u16>(entry, 20, tone.adsr2);
  entry[22] = static_cast<u8>(tone.attack_scaling);
  entry[23] = tone.root_note;
  entry[41] = tone.flags;
  return entry;
}

}  // namespace

BankBuilder& BankBuilder::Add(u32 program, ToneSpec tone) {
  programs_[program].push_back(std::move(tone));
  return *this;
}

Bank BankBuilder::Build() const {
  Bank bank;
  std::vector<Bytes> programs, sets, tones, samples;
  for (const auto& [number, specs] : programs_) {
    // The map yields numbers in rising order, so this only ever grows the list. With programs 0
    // and 3, it adds empty entries for 1 and 2 before 3 is pushed.
    programs.resize(number);
    // The splits follow at offset 12; full volume, centred.
    programs.push_back({12, 0, 0, 0, static_cast<u8>(specs.size()), 0, 128, 64, 0, 0, 0, 0});
    for (const ToneSpec& tone : specs) {
      const auto index = static_cast<u16>(tones.size());
      Append(programs.back(), SplitEntry(tone, index));
      sets.push_back({0, 1, 127, 1, static_cast<u8>(index), static_cast<u8>(index >> 8)});
      tones.push_back(ToneEntry(tone, index));
      samples.emplace_back(8);
      // Must precede the append below: the size so far is where this tone's sample will start.
      Put<u32>(samples.back(), 0, bank.samples.size());
      Put<u16>(samples.back(), 4, tone.rate);
      Append(bank.samples, tone.sample);
    }
  }

  bank.header = Chunk("IECSsreV", 16);
  Append(bank.header, Chunk("IECSdaeH", 64));
  // The four table offsets go to 36, 40, 44 and 48 of the header, in the order of the list. Each
  // is read before its table is appended, so the first is 16 + 64 = 80.
  size_t field = 36;
  for (const Bytes& table : {Table("IECSgorP", programs), Table("IECStesS", sets),
                             Table("IECSlpmS", tones), Table("IECSigaV", samples)}) {
    Put<u32>(bank.header, std::exchange(field, field + 4), bank.header.size());
    Append(bank.header, table);
  }
  Put<u32>(bank.header, 28, bank.header.size());
  Put<u32>(bank.header, 32, bank.samples.size());
  return bank;
}

SequenceBuilder& SequenceBuilder::Wait(u32 ticks) {
  waited_ += ticks;
  return *this;
}

SequenceBuilder& SequenceBuilder::Event(const Bytes& bytes) {
  if (delta_due_) {
    // Seven bits to a byte, highest first, with bit 7 set on all but the last: 480 ticks become
    // 0x83 0x60. Four bytes hold at most 28 bits.
    for (int shift = 21; shift > 0; shift -= 7) {
      if (waited_ >> shift != 0) events_.push_back(static_cast<u8>(0x80 | waited_ >> shift));
    }
    events_.push_back(std::exchange(waited_, 0) & 0x7F);
  }
  Append(events_, bytes);
  // Bytes from 0xF0 up start events whose last byte is plain data, so its bit 7 says nothing: a
  // tempo of 600,000 ends in 0xC0 and is still followed by a delta time. If none is due, waited
  // ticks stay pending.
  delta_due_ = bytes.front() >= 0xF0 || bytes.back() < 0x80;
  return *this;
}

SequenceBuilder& SequenceBuilder::Program(u8 channel, u8 program) {
  return Event({static_cast<u8>(0xC0 | channel), program});
}

SequenceBuilder& SequenceBuilder::Control(u8 channel, u8 controller, u8 value) {
  return Event({static_cast<u8>(0xB0 | channel), controller, value});
}

SequenceBuilder& SequenceBuilder::Note(u8 channel, u8 key, u32 ticks, u8 velocity) {
  Event({static_cast<u8>(0x90 | channel), key, velocity}).Wait(ticks);
  return Event({static_cast<u8>(0x80 | channel), key});
}

SequenceBuilder& SequenceBuilder::Tempo(u32 micros) {
  return Event({0xFF, 0x51, 3, static_cast<u8>(micros >> 16), static_cast<u8>(micros >> 8),
                static_cast<u8>(micros)});
}

// Controller 99 tells a start (0) from an end (1), controller 6 carries the id and, for an end,
// controller 38 the repeats.
SequenceBuilder& SequenceBuilder::LoopStart(u8 id) { return Control(0, 99, 0).Control(0, 6, id); }

SequenceBuilder& SequenceBuilder::LoopEnd(u8 id, u8 repeats) {
  return Control(0, 99, 1).Control(0, 6, id).Control(0, 38, repeats);
}

// The end of the track goes into a copy, with any pending wait before it, so the builder itself is
// unchanged and can be extended and built again.
Bytes SequenceBuilder::Build() const {
  Bytes song = {6, 0, 0, 0, 480 & 0xFF, 480 >> 8};
  Append(song, SequenceBuilder(*this).Event({0xFF, 0x2F, 0}).events_);
  Bytes file = Chunk("IECSsreV", 16);
  Append(file, Chunk("IECSuqeS", 32));
  Put<u32>(file, 16 + 20, file.size());
  Append(file, Table("IECSidiM", {song}));
  return file;
}

}  // namespace test
