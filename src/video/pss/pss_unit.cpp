/*
 * Cuts a program stream into units, one per call, with no state kept between calls. ParsePssUnit
 * first returns the bytes ahead of a start code as a skipped unit, then lets the code byte choose
 * between the pack and packet parsers. Video and private packets also get their time stamps and
 * payload offset from one of two header parsers. The caller steps on by each unit's size, and
 * retries with more bytes when it gets nothing.
 */
#include "video/pss/pss_unit.h"

#include <algorithm>

namespace ps2host {
namespace {

using Bytes = std::span<const u8>;

enum Code : u8 {
  kProgramEnd = 0xB9,
  kPack = 0xBA,
  kSystemHeader = 0xBB,
  kPrivate1 = 0xBD,
  kFirstVideo = 0xE0,
  kLastVideo = 0xEF,
  kEmm = 0xF1,
  kDirectory = 0xFF,
};

constexpr u32 kPrefixBytes = 3;
constexpr u32 kStartCodeBytes = 4;
constexpr u32 kPacketHeadBytes = 6;  // the start code and the length
constexpr u32 kTimeStampBytes = 5;

bool HasLength(u8 code) {
  return code == kSystemHeader || (code >= kPrivate1 && code <= kEmm) || code == kDirectory;
}

// Stops short of an end that may be the beginning of a start code.
u32 BytesBeforeStartCode(Bytes bytes) {
  u32 at = 0;
  // Without a match the last three bytes stay behind: ten bytes of junk give 7, as those three may
  // be a prefix whose code is still to come.
  while (at + kStartCodeBytes <= bytes.size() &&
         (bytes[at] != 0 || bytes[at + 1] != 0 || bytes[at + 2] != 1)) {
    ++at;
  }
  return at;
}

std::optional<PssUnit> ParsePack(Bytes bytes) {
  constexpr u32 kMpeg1Bytes = 12, kMpeg2Bytes = 14;
  if (bytes.size() < kMpeg1Bytes) return std::nullopt;
  if ((bytes[4] & 0xC0) != 0x40) return PssUnit{.size = kMpeg1Bytes};
  if (bytes.size() < kMpeg2Bytes) return std::nullopt;
  // The low three bits of the last fixed byte count the stuffing after it: 0xFB gives 14 + 3 = 17.
  return PssUnit{.size = kMpeg2Bytes + (bytes[13] & 7u)};
}

std::optional<u64> TimeStampAt(Bytes bytes, size_t offset) {
  if (offset + kTimeStampBytes > bytes.size()) return std::nullopt;
  return ParsePesTimeStamp(bytes.subspan(offset).first<kTimeStampBytes>());
}

// Both take what follows the packet's length, and return the size of the header there.

u32 ParseMpeg2Header(Bytes body, PssUnit& unit) {
  constexpr u32 kFixedBytes = 3;
  constexpr u8 kHasPts = 0x80, kHasBoth = 0xC0;
  const u32 size = kFixedBytes + body[2];
  // Cut to the declared size, so that a stamp flagged without room for it gives nothing, rather
  // than payload bytes read as a time.
  const Bytes header = body.first(std::min<size_t>(size, body.size()));
  if (body[1] & kHasPts) unit.pts = TimeStampAt(header, kFixedBytes);
  if ((body[1] & kHasBoth) == kHasBoth) {
    unit.dts = TimeStampAt(header, kFixedBytes + kTimeStampBytes);
  }
  return size;
}

u32 ParseMpeg1Header(Bytes body, PssUnit& unit) {
  constexpr u8 kStuffing = 0xFF, kNoTimeStamps = 0x0F;
  u32 at = 0;
  while (at < body.size() && body[at] == kStuffing) ++at;
  if (at + 2 <= body.size() && (body[at] & 0xC0) == 0x40) at += 2;  // the buffer size
  if (at == body.size()) return at;
  if (body[at] == kNoTimeStamps) return at + 1;

  const u32 stamps = body[at] >> 4 == 2 ? 1 : body[at] >> 4 == 3 ? 2 : 0;
  const u32 end = at + stamps * kTimeStampBytes;
  if (stamps == 0 || end > body.size()) return at;
  unit.pts = TimeStampAt(body, at);
  if (stamps == 2) unit.dts = TimeStampAt(body, at + kTimeStampBytes);
  return end;
}

std::optional<PssUnit> ParsePacket(u8 code, Bytes bytes) {
  if (bytes.size() < kPacketHeadBytes) return std::nullopt;
  const u32 length = u32{bytes[4]} << 8 | bytes[5];
  PssUnit unit{.size = kPacketHeadBytes + length, .code = code};
  const bool video = code >= kFirstVideo && code <= kLastVideo;
  if (!video && code != kPrivate1) return unit;

  unit.kind = video ? PssUnit::kVideo : PssUnit::kPrivate;
  const Bytes body =
      bytes.first(std::min<size_t>(unit.size, bytes.size())).subspan(kPacketHeadBytes);
  const bool mpeg2 = body.size() >= 3 && (body[0] & 0xC0) == 0x80;
  const u32 header = mpeg2 ? ParseMpeg2Header(body, unit) : ParseMpeg1Header(body, unit);
  // A header may claim more than its packet holds; the smaller value keeps the offset within size,
  // so PayloadSize can't wrap below zero.
  unit.payload_offset = kPacketHeadBytes + std::min(header, length);
  return unit;
}

}  // namespace

std::optional<PssUnit> ParsePssUnit(Bytes bytes) {
  if (bytes.size() < kStartCodeBytes) return std::nullopt;
  if (const u32 junk = BytesBeforeStartCode(bytes)) return PssUnit{.size = junk};

  const u8 code = bytes[kPrefixBytes];
  if (code == kProgramEnd) return PssUnit{.kind = PssUnit::kEnd, .size = kStartCodeBytes};
  if (code == kPack) return ParsePack(bytes);
  if (HasLength(code)) return ParsePacket(code, bytes);
  // Only the prefix goes, as the code byte may itself begin the next one: 00 00 01 00 00 01 BA
  // leaves 00 00 01 BA.
  return PssUnit{.size = kPrefixBytes};
}

// The 33 bits come in pieces of 3, 8, 7, 8 and 7, with markers in the lowest bit of the first,
// third and fifth bytes. 21 00 05 BF 21 gives 2 << 15 | 191 << 7 | 16 = 90000, one second.
std::optional<u64> ParsePesTimeStamp(std::span<const u8, 5> bytes) {
  if ((bytes[0] & bytes[2] & bytes[4] & 1) == 0) return std::nullopt;
  return u64{bytes[0] >> 1 & 7u} << 30 | u64{bytes[1]} << 22 | u64{bytes[2]} >> 1 << 15 |
         u64{bytes[3]} << 7 | u64{bytes[4]} >> 1;
}

}  // namespace ps2host
