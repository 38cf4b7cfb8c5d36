// UNPACK's fast path, for write cycles that skip or are contiguous. Its loop is made of a loader
// for the format and a writer for the mask and mode, both chosen once for each run of data.
#include <smmintrin.h>

#include <algorithm>
#include <cstring>

#include "base/bits.h"
#include "runtime/vu/isa/lanes.h"
#include "runtime/vu/vif/unpack.h"

namespace ps2host {
namespace {

using lifted::VuVector;

__m128i Load(const VuVector& v) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&v)); }
void Store(VuVector& v, __m128i value) { _mm_storeu_si128(reinterpret_cast<__m128i*>(&v), value); }

// Each bit of the mask picks a 16-bit half, so 0xC0 takes the two halves of lane w from `other`.
__m128i WithWOf(__m128i value, __m128i other) { return _mm_blend_epi16(value, other, 0xC0); }

// Exactly `kCount` bytes, since the input may end right after them; the rest is zero.
template <size_t kCount>
__m128i LoadBytes(const u8* bytes) {
  if constexpr (kCount == 16) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  } else if constexpr (kCount == 12) {
    // Twelve bytes are read as 8 + 4, because a 16-byte load could run past the end of the input.
    return _mm_insert_epi32(LoadBytes<8>(bytes), LoadUnaligned<i32>(bytes + 8), 2);
  } else if constexpr (kCount == 6) {
    return _mm_insert_epi16(LoadBytes<4>(bytes), LoadUnaligned<i16>(bytes + 4), 2);
  } else if constexpr (kCount == 3) {
    return _mm_cvtsi32_si128(LoadUnaligned<u16>(bytes) | bytes[2] << 16);
  } else {
    i64 value = 0;
    std::memcpy(&value, bytes, kCount);
    return _mm_cvtsi64_si128(value);
  }
}

template <UnpackFormat kFormat, bool kZeroExtend>
__m128i LoadVector(const u8* bytes) {
  __m128i v = LoadBytes<VectorBits(kFormat) / 8>(bytes);
  // The shuffle puts the colour in the low half of each lane with zeros above it, so each lane can
  // shift it by its own power of two. Green 31 is 0x03E0; times 1 << 6 it is 0xF800, and the shift
  // by 8 gives 0xF8. The mask clears what remains of the lower channels.
  if constexpr (kFormat == UnpackFormat::kV4_5) {
    // Lifts each channel to the top of 16 bits, where the others fall off or are masked.
    v = _mm_mullo_epi16(_mm_shuffle_epi32(v, 0), _mm_setr_epi32(1 << 11, 1 << 6, 1 << 1, 1));
    return _mm_and_si128(_mm_srli_epi32(v, 8), _mm_setr_epi32(0xF8, 0xF8, 0xF8, 0x80));
  } else if constexpr (ElementBits(kFormat) == 16) {
    v = kZeroExtend ? _mm_cvtepu16_epi32(v) : _mm_cvtepi16_epi32(v);
  } else if constexpr (ElementBits(kFormat) == 8) {
    v = kZeroExtend ? _mm_cvtepu8_epi32(v) : _mm_cvtepi8_epi32(v);
  }
  if constexpr (ElementCount(kFormat) == 1) return _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 0, 0, 0));
  // Two elements repeat as x, y, x, y, as in DecodeVector.
  if constexpr (ElementCount(kFormat) == 2) return _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 1, 0));
  return v;
}

// The common cases: x, y and z from the data, with or without the offset.
enum class WSource { kData, kRow, kKept };

// Leaves the row register alone, so it cannot serve the difference mode, which Convert sends to
// GeneralWriter.
template <WSource kW>
class PlainWriter {
 public:
  explicit PlainWriter(const VifRegisters& regs)
      : row_(Load(regs.row)),
        offset_(regs.mode == UnpackMode::kOffset ? row_ : _mm_setzero_si128()) {}

  void Write(VuVector& target, __m128i v, u32 /*position*/) const {
    v = _mm_add_epi32(v, offset_);
    // This comes after the addition, so that w gets the row itself and not the row plus the
    // offset.
    if constexpr (kW == WSource::kRow) v = WithWOf(v, row_);
    // The old w is read back and stored again with the other lanes, which leaves it unchanged for
    // three-element formats.
    if constexpr (kW == WSource::kKept) v = WithWOf(v, Load(target));
    Store(target, v);
  }
  void Finish(VifRegisters&) const {}

 private:
  __m128i row_;
  __m128i offset_;
};

// Any mask and mode: for each position of the cycle, a lane mask for each source.
class GeneralWriter {
 public:
  GeneralWriter(const VifRegisters& regs, bool masked, bool has_w) : row_(Load(regs.row)) {
    const bool difference = regs.mode == UnpackMode::kDifference;
    for (u32 position = 0; position < VifRegisters::kCyclePositions; ++position) {
      Rule& rule = rules_[position];
      for (u32 lane = 0; lane < vu::kLaneCount; ++lane) {
        UnpackSource source = masked ? regs.MaskAt(position, lane) : UnpackSource::kData;
        // Three-element formats have no w to write, so a data lane there becomes a protected one,
        // as in the scalar path.
        if (source == UnpackSource::kData && vu::LaneBit(lane) == vu::kW && !has_w) {
          source = UnpackSource::kProtected;
        }
        const bool data = source == UnpackSource::kData;
        // Offset and difference both write data plus row; they differ only in whether the row then
        // takes in the data.
        const bool adds_row = data && (difference || regs.mode == UnpackMode::kOffset);
        rule.data[lane] = All(data);
        rule.row[lane] = All(source == UnpackSource::kRow || adds_row);
        rule.kept[lane] = All(source == UnpackSource::kProtected);
        // Holds the column value itself rather than a mask, and 0 where the column is not the
        // source, so that it can be ORed in directly.
        rule.col[lane] = source == UnpackSource::kCol ? regs.col[position] : 0;
      }
    }
    accumulates_ = _mm_set1_epi32(difference ? -1 : 0);
  }

  void Write(VuVector& target, __m128i v, u32 position) {
    // Cycles longer than the table use its last rule for the remaining positions, as WriteVector
    // does.
    const Rule& rule = rules_[std::min(position, VifRegisters::kCyclePositions - 1)];
    const __m128i data = _mm_and_si128(v, Load(rule.data));
    const __m128i sum = _mm_add_epi32(data, _mm_and_si128(row_, Load(rule.row)));
    const __m128i other =
        _mm_or_si128(_mm_and_si128(Load(target), Load(rule.kept)), Load(rule.col));
    // In each lane at most one of the two operands can be non-zero, so OR joins them without
    // mixing sources.
    Store(target, _mm_or_si128(sum, other));
    // The row changes only after the sum was formed from its old value. With a row of 10 and data
    // of 3, both the target and the new row become 13. Outside the difference mode this adds 0.
    row_ = _mm_add_epi32(row_, _mm_and_si128(data, accumulates_));
  }
  void Finish(VifRegisters& regs) const { Store(regs.row, row_); }

 private:
  struct Rule {
    VuVector data, row, kept, col;
  };

  static u32 All(bool set) { return set ? ~0u : 0; }

  __m128i row_;
  __m128i accumulates_;
  std::array<Rule, VifRegisters::kCyclePositions> rules_;
};

// `count` vectors, the first of which goes to `address` and has `position` in its write cycle.
struct Batch {
  const u8* bytes;
  u32 count;
  u32 address;
  u32 position;
  std::span<VuVector> memory;
  VifRegisters& regs;
  bool masked;
  bool zero_extend;
};

template <UnpackFormat kFormat, bool kZeroExtend, class Writer>
void ConvertLoop(const Batch& batch, Writer writer) {
  VuVector* const memory = batch.memory.data();
  const size_t wrap = batch.memory.size() - 1;
  const u32 wl = batch.regs.wl;
  // Not negative, because FeedWords sends no filling cycle here. With cl = 4 and wl = 2 the gap is
  // 2, and a transfer starting at quadword 0 writes 0, 1, 4 and 5.
  const u32 skipped = batch.regs.cl - wl;
  const u8* bytes = batch.bytes;
  u32 address = batch.address;
  u32 position = batch.position;
  for (u32 left = batch.count; left != 0; --left, bytes += VectorBits(kFormat) / 8) {
    // The address runs on unwrapped and is masked at each access, so a skip across the end of
    // memory also lands correctly.
    writer.Write(memory[address++ & wrap], LoadVector<kFormat, kZeroExtend>(bytes), position);
    if (++position == wl) {
      position = 0;
      address += skipped;
    }
  }
  writer.Finish(batch.regs);
}

template <UnpackFormat kFormat, class Writer>
void ConvertWith(const Batch& batch, const Writer& writer) {
  // Extension matters only for 8-bit and 16-bit elements, so the other formats need just one
  // version of the loop.
  if constexpr (ElementBits(kFormat) == 8 || ElementBits(kFormat) == 16) {
    if (batch.zero_extend) return ConvertLoop<kFormat, true>(batch, writer);
  }
  ConvertLoop<kFormat, false>(batch, writer);
}

bool MasksOnlyWFromRow(const VifRegisters& regs) {
  // The mask has one byte for each position of the cycle, and 0x40 in it selects the row for w and
  // data for x, y and z. With wl = 1 only position 0 is ever used, so the upper three bytes may
  // hold anything.
  return regs.mask == 0x40404040 || (regs.wl == 1 && (regs.mask & 0xFF) == 0x40);
}

template <UnpackFormat kFormat>
void Convert(const Batch& batch) {
  constexpr bool kHasW = ElementCount(kFormat) != 3;
  const VifRegisters& regs = batch.regs;
  // The difference mode needs the general writer even without a mask, because the row has to
  // change from vector to vector.
  if (regs.mode == UnpackMode::kDifference || (batch.masked && !MasksOnlyWFromRow(regs))) {
    ConvertWith<kFormat>(batch, GeneralWriter(regs, batch.masked, kHasW));
  } else if (batch.masked) {
    // Three-element formats may come here too, since their missing w is replaced by the row.
    ConvertWith<kFormat>(batch, PlainWriter<WSource::kRow>(regs));
  } else {
    constexpr WSource kW = kHasW ? WSource::kData : WSource::kKept;
    ConvertWith<kFormat>(batch, PlainWriter<kW>(regs));
  }
}

void ConvertOrCopyQuadwords(const Batch& batch) {
  const VifRegisters& regs = batch.regs;
  // A plain copy is right only if nothing alters the lanes and the destinations are contiguous,
  // which cl = wl ensures.
  if (batch.masked || regs.mode != UnpackMode::kNormal || regs.cl != regs.wl) {
    return Convert<UnpackFormat::kV4_32>(batch);
  }
  // No UNPACK is longer than a data memory, so it wraps at most once.
  const size_t address = batch.address & (batch.memory.size() - 1);
  const size_t total = batch.count * sizeof(VuVector);
  // In a memory of 256 quadwords, 4 quadwords for address 254 split into 2 at the end and 2 at the
  // start. Without a wrap the second copy has length 0.
  const size_t before_end = std::min(total, batch.memory.subspan(address).size_bytes());
  std::memcpy(&batch.memory[address], batch.bytes, before_end);
  std::memcpy(&batch.memory[0], batch.bytes + before_end, total - before_end);
}

}  // namespace

// Needs a non-zero wl and `bytes` starting on a vector boundary. The count stops at the end of the
// transfer, so padding is never converted, and it is 0 when less than one vector is there.
size_t VifUnpack::UnpackData(std::span<const u8> bytes) {
  const auto count =
      static_cast<u32>(std::min<size_t>(bytes.size() / VectorBytes(), unpackNum - unpackWritten));
  const Batch batch{bytes.data(),
                    count,
                    Destination(unpackWritten),
                    unpackWritten % regs_->wl,
                    memory_,
                    *regs_,
                    unpackMasked,
                    unpackUnsigned};
  using enum UnpackFormat;
  // Undefined formats do not get this far, as Begin gives them a count of 0.
  switch (unpackFormat) {
    case kS_32: Convert<kS_32>(batch); break;
    case kS_16: Convert<kS_16>(batch); break;
    case kS_8: Convert<kS_8>(batch); break;
    case kV2_32: Convert<kV2_32>(batch); break;
    case kV2_16: Convert<kV2_16>(batch); break;
    case kV2_8: Convert<kV2_8>(batch); break;
    case kV3_32: Convert<kV3_32>(batch); break;
    case kV3_16: Convert<kV3_16>(batch); break;
    case kV3_8: Convert<kV3_8>(batch); break;
    case kV4_32: ConvertOrCopyQuadwords(batch); break;
    case kV4_16: Convert<kV4_16>(batch); break;
    case kV4_8: Convert<kV4_8>(batch); break;
    case kV4_5: Convert<kV4_5>(batch); break;
  }
  unpackWritten += count;
  return size_t{count} * VectorBytes();
}

}  // namespace ps2host
