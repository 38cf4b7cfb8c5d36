// Reads the songs of a sequence file where it lies in IOP memory. A song is MIDI events with delta
// times and running status; an event whose data has bit 7 set has no delta time after it.
// EE thread.
#pragma once

#include <optional>

#include "audio/driver/bank_entry.h"
#include "audio/driver/midi.h"
#include "base/byte_reader.h"

namespace gv2::sound::rv {

struct SequenceEvent {
  enum class Kind : u8 { kMessage, kTempo, kIgnored, kEnd, kDamaged };

  Kind kind;
  ChannelMessage message{};  // as it stands in the file
  u32 tempo = 0;             // microseconds for a quarter note
};

// A place in a song. A copy of it is a bookmark.
class SequenceReader {
 public:
  SequenceReader() = default;
  explicit SequenceReader(std::span<const u8> events) : bytes_(events) {}

  // These take turns, beginning with a delta time.
  u32 ReadDelta() { return delta_follows_ ? ReadQuantity() : 0; }
  SequenceEvent ReadEvent();

 private:
  SequenceEvent ReadMessage(u8 status, u8 first);
  SequenceEvent ReadSystemEvent(u8 status);
  u32 ReadQuantity();

  ps2host::ByteReader bytes_{{}};
  u8 running_status_ = 0;
  bool delta_follows_ = true;
};

struct Song {
  u16 resolution = 0;  // ticks for a quarter note
  SequenceReader start;
};

// The table of songs of the file at an address; absent when that is no sequence file.
Entry<TableChunk> FindSongTable(u32 address);
std::optional<Song> FindSong(const Entry<TableChunk>& table, u32 index);

}  // namespace gv2::sound::rv
