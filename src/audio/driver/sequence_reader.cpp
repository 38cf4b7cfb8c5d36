/*
 * Decodes a song's events straight from IOP memory and finds songs through the offsets of the
 * file's chunks. The caller alternates ReadDelta and ReadEvent, and the reader carries the running
 * status and whether a delta time is due from one call to the next. FindSongTable checks the file,
 * and FindSong then makes a reader at the first event of one song.
 */
#include "audio/driver/sequence_reader.h"

#include "audio/iop_memory.h"

namespace gv2::sound::rv {
namespace {

using Kind = SequenceEvent::Kind;

constexpr u8 kMeta = 0xFF;
constexpr u8 kMetaEnd = 0x2F;
constexpr u8 kMetaTempo = 0x51;

struct FileHeader {
  ChunkName name;
  u32 sequence_chunk;
};

struct SequenceChunk {
  ChunkName name;
  u32 unk08[3];
  u32 song_table;  // from the start of the file
};

struct SongHeader {
  u32 events;  // from this header
  u16 resolution;
};

}  // namespace

SequenceEvent SequenceReader::ReadEvent() {
  delta_follows_ = true;
  const u8 byte = bytes_.U8();
  SequenceEvent event{Kind::kDamaged};
  // System statuses must be tested first, because IsStatus only looks at bit 7 and would take them
  // for channel messages.
  if (byte >= kFirstSystemStatus) {
    event = ReadSystemEvent(byte);
  } else if (IsStatus(byte)) {
    event = ReadMessage(byte, bytes_.U8());
  } else if (running_status_ != 0) {
    // The byte already read is the first data byte here, so it is passed on and not read again.
    // Without an earlier status the event stays damaged.
    event = ReadMessage(running_status_, byte);
  }
  return bytes_.ok() ? event : SequenceEvent{Kind::kDamaged};
}

SequenceEvent SequenceReader::ReadMessage(u8 status, u8 first) {
  ChannelMessage message{status, first};
  if (message.has_second()) message.second = bytes_.U8();
  running_status_ = status;
  delta_follows_ = !IsStatus(message.first) && !IsStatus(message.second);
  return {Kind::kMessage, message};
}

SequenceEvent SequenceReader::ReadSystemEvent(u8 status) {
  if (status != kFirstSystemStatus && status != kEndOfExclusive && status != kMeta) {
    return {Kind::kDamaged};
  }
  const u8 type = status == kEndOfExclusive ? 0 : bytes_.U8();
  const u32 length = ReadQuantity();
  // The end is reported before its data is taken, so its length has no effect.
  if (status == kMeta && type == kMetaEnd) return {Kind::kEnd};
  const std::span<const u8> data = bytes_.Bytes(length);
  // The data has been consumed by now, which leaves the reader at the next delta time even for an
  // ignored event.
  if (status != kMeta || type != kMetaTempo) return {Kind::kIgnored};
  if (data.size() != 3) return {Kind::kDamaged};
  // The bytes 07 A1 20 give 500000 microseconds, which is 120 quarter notes a minute.
  return {.kind = Kind::kTempo, .tempo = u32{data[0]} << 16 | data[1] << 8 | data[2]};
}

// Seven bits to a byte, the highest first.
u32 SequenceReader::ReadQuantity() {
  constexpr int kMostBytes = 5;
  u32 value = 0;
  for (int i = 0; i < kMostBytes; ++i) {
    const u8 byte = bytes_.U8();
    // The bytes 81 48 give 1 << 7 | 0x48, which is 200.
    value = value << 7 | (byte & 0x7F);
    if (!IsStatus(byte)) return value;
  }
  // A fifth byte that still has bit 7 set fails the reader, and ReadEvent turns that into
  // kDamaged.
  bytes_.Fail();
  return 0;
}

Entry<TableChunk> FindSongTable(u32 address) {
  const Entry<FileHeader> file(IopMemoryFrom(address));
  // This offset and the song table's both count from the start of the file, so both At calls are
  // made on file.
  const auto sequence = file.At<SequenceChunk>(file.Read().sequence_chunk);
  const auto table = file.At<TableChunk>(sequence.Read().song_table);
  const bool valid = address != 0 && ChunkIs(file, kVersionChunk) &&
                     ChunkIs(sequence, "IECSuqeS") && ChunkIs(table, "IECSidiM");
  return valid ? table : Entry<TableChunk>();
}

std::optional<Song> FindSong(const Entry<TableChunk>& table, u32 index) {
  const auto song = TableEntry<SongHeader>(table, index);
  if (!song) return std::nullopt;
  return Song{song.Read().resolution, SequenceReader(song.At<u8>(song.Read().events).rest())};
}

}  // namespace gv2::sound::rv
