/*
 * Turns the data words of one UNPACK into quadwords of data memory, however the words are split
 * between calls. Begin must come first: it fixes the format, options and count that the feed calls
 * rely on. Each feed call converts the whole vectors it has and keeps the bytes of an unfinished
 * one in `partial`. Each vector written, from data or as fill, advances `unpackWritten`, which
 * gives the destination, the position in the write cycle and the end of the transfer.
 */
#include "runtime/vu/vif/unpack.h"

#include <algorithm>
#include <cstring>

#include "base/bits.h"
#include "runtime/vu/isa/lanes.h"
#include "runtime/vu/vif/profile.h"

namespace ps2host {
namespace {

using lifted::VuVector;

constexpr u32 kLaneW = vu::FirstLane(vu::kW);

bool ScalarSwitch() {
  static const bool on = VifSwitchOn("PS2HOST_VIF_SCALAR");
  return on;
}

u32 ReadElement(const u8* bytes, u32 bits, bool zero_extend) {
  if (bits == 32) return LoadUnaligned<u32>(bytes);
  const u32 value = bits == 16 ? LoadUnaligned<u16>(bytes) : *bytes;
  return zero_extend ? value : static_cast<u32>(SignExtend(value, bits));
}

// A 5:5:5:1 colour, with each channel at the top of a byte.
VuVector ExpandColour(u16 colour) {
  const auto channel = [&](unsigned first, unsigned width) {
    return static_cast<u32>(Bits(colour, first, width) << (8 - width));
  };
  return {channel(0, 5), channel(5, 5), channel(10, 5), channel(15, 1)};
}

}  // namespace

VifUnpack::VifUnpack() : scalar_only(ScalarSwitch()) {}

void VifUnpack::Begin(VifCode code, u32 address, VifRegisters& registers,
                      std::span<VuVector> memory) {
  regs_ = &registers;
  memory_ = memory;
  unpackAddress = address;
  unpackFormat = code.Format();
  unpackMasked = code.Options().masked;
  unpackUnsigned = code.Options().zero_extend;
  // A count of 0 makes Complete() true at once, so the feed calls drop their words without
  // touching memory or looking at an undefined format.
  unpackNum = IsDefined(unpackFormat) && !memory.empty() ? code.Count() : 0;
  unpackWritten = 0;
  partialFill = 0;
  // With cl = 0 every position of the cycle is a fill, so this call alone writes the whole
  // transfer and no data is used.
  WriteFillVectors();
}

void VifUnpack::FeedUnpackWord(u32 word) {
  if (Complete()) return;
  StoreUnaligned(&partial[partialFill], word);
  const std::span<const u8> bytes(partial.data(), partialFill + sizeof word);
  KeepPartial(bytes.subspan(UnpackScalar(bytes)));
}

void VifUnpack::FeedWords(std::span<const u32> words) {
  // Words go one at a time until a split vector is finished, because the bulk conversion below has
  // to start on a vector boundary. With V3-16, a kept 4 bytes and the next word make one vector
  // and leave 2 bytes, so another word follows.
  for (; !words.empty() && (scalar_only || partialFill != 0); words = words.subspan(1)) {
    FeedUnpackWord(words.front());
  }
  if (words.empty() || Complete()) return;

  const std::span bytes(reinterpret_cast<const u8*>(words.data()), words.size_bytes());
  // UnpackData divides by wl and takes cl - wl as an unsigned gap, so wl = 0 and filling cycles
  // stay on the scalar path.
  const bool plain_cycle = regs_->wl != 0 && !IsFilling();
  KeepPartial(bytes.subspan(plain_cycle ? UnpackData(bytes) : UnpackScalar(bytes)));
}

// What is left after the last vector is the padding of its word.
void VifUnpack::KeepPartial(std::span<const u8> bytes) {
  partialFill = Complete() ? 0 : bytes.size();
  // The bytes may already lie further along in `partial` itself, hence memmove.
  std::memmove(partial.data(), bytes.data(), partialFill);
}

size_t VifUnpack::UnpackScalar(std::span<const u8> bytes) {
  size_t consumed = 0;
  for (; bytes.size() - consumed >= VectorBytes() && !Complete(); consumed += VectorBytes()) {
    WriteVector(DecodeVector(&bytes[consumed]), /*hasData=*/true);
    WriteFillVectors();
  }
  return consumed;
}

void VifUnpack::WriteFillVectors() {
  // With cl = 1 and wl = 3, one data vector is followed by fills at positions 1 and 2, so a count
  // of 6 uses only two vectors of data.
  while (IsFilling() && !Complete() && unpackWritten % regs_->wl >= regs_->cl) {
    WriteVector({}, /*hasData=*/false);
  }
}

u32 VifUnpack::Destination(u32 n) const {
  const u32 cl = regs_->cl, wl = regs_->wl;
  if (wl == 0) return unpackAddress + n * std::max(cl, 1u);
  // Skipping with cl = 4 and wl = 2 puts vector 5 at 4 * 2 + 1 = 9 quadwords past the start;
  // filling leaves no gaps.
  return unpackAddress + (IsFilling() ? n : cl * (n / wl) + n % wl);
}

VuVector VifUnpack::DecodeVector(const u8* bytes) const {
  if (unpackFormat == UnpackFormat::kV4_5) return ExpandColour(LoadUnaligned<u16>(bytes));
  const u32 bits = ElementBits(unpackFormat);
  const u32 count = ElementCount(unpackFormat);
  VuVector v{};
  for (u32 i = 0; i < count; ++i) v[i] = ReadElement(bytes + i * bits / 8, bits, unpackUnsigned);
  if (count == 1) return {v[0], v[0], v[0], v[0]};
  if (count == 2) return {v[0], v[1], v[0], v[1]};
  return v;
}

void VifUnpack::WriteVector(const VuVector& v, bool hasData) {
  const u32 n = unpackWritten++;
  // The wrap is a bit mask, so the size of the memory must be a power of two.
  VuVector& target = memory_[Destination(n) & (memory_.size() - 1)];
  const u32 position = std::min(n % std::max(regs_->wl, 1u), VifRegisters::kCyclePositions - 1);

  for (u32 lane = 0; lane < vu::kLaneCount; ++lane) {
    UnpackSource source = unpackMasked ? regs_->MaskAt(position, lane) : UnpackSource::kData;
    // A fill vector has nothing to decode, so its data lanes take the row, and the mode is not
    // applied to them.
    if (source == UnpackSource::kData && !hasData) source = UnpackSource::kRow;
    u32& row = regs_->row[lane];
    switch (source) {
      case UnpackSource::kData:
        if (lane == kLaneW && ElementCount(unpackFormat) == 3) break;
        if (regs_->mode == UnpackMode::kDifference) {
          // The row keeps the running sum: from a row of 10, data of 3 and 4 writes 13 and 17.
          target[lane] = row += v[lane];
        } else {
          target[lane] = v[lane] + (regs_->mode == UnpackMode::kOffset ? row : 0);
        }
        break;
      case UnpackSource::kRow: target[lane] = row; break;
      case UnpackSource::kCol: target[lane] = regs_->col[position]; break;
      case UnpackSource::kProtected: break;
    }
  }
}

}  // namespace ps2host
