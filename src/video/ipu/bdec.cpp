// BDEC: the blocks of one macroblock, dequantised and transformed in double precision, queued as
// signed 16-bit samples.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "video/ipu/commands.h"
#include "video/mpeg2/vlc_tables.h"

namespace ps2host {
namespace {

// What the blocks of one macroblock share. `scan` turns a place in coding order into a place in
// the block, while `matrix` is indexed in coding order. `shift` is 4 for intra and 5 for other
// blocks, whose levels are doubled first.
struct BlockContext {
  bool intra;
  bool mpeg1;
  const u8* scan;
  const u8* matrix;
  u32 shift;
  i32 qscale;
  const VlcTable* coefficients;
};

// Returns false when the block has no usable DC (its coefficients stay 0, without mismatch
// control).
void DecodeBlock(IpuState& ipu, IpuBitReader& bits, const BlockContext& c, int b, i32 f[64]) {
  // The loop writes only coded coefficients, and the early return below still hands the block to
  // the transform.
  std::fill(f, f + 64, 0);
  u32 index = 0;
  bool first_pending = !c.intra;
  const u32 idp = ipu.control >> kIpuIdpShift & 3;
  if (c.intra) {
    const IpuBitReader::Code size =
        bits.Lookup(b < 4 ? DcSizeLuminanceTable() : DcSizeChrominanceTable());
    if (size.length == 0) {
      ipu.control |= kIpuEcd;
      return;
    }
    i32 differential = 0;
    if (size.value > 0) {
      const u32 s = static_cast<u32>(size.value);
      const i32 d = static_cast<i32>(bits.Read(s));
      // A clear top bit marks a negative difference: with s = 3, binary 101 gives 5 and 010 gives
      // 2 - 7 = -5.
      differential = d >> (s - 1) ? d : d - ((1 << s) - 1);
    }
    // The four luma blocks share predictor 0; block 4 takes 1 and block 5 takes 2.
    i32& predictor = ipu.dc_predictor[b < 4 ? 0 : b - 3];
    // A guest can add differentials without end: the predictor wraps as the hardware's would.
    predictor = static_cast<i32>(static_cast<u32>(predictor) + static_cast<u32>(differential));
    // The factor runs from 8 at idp 0 down to 1 at idp 3, so the reset predictor 128 << idp gives
    // 1024 in each case.
    f[0] = static_cast<i32>(static_cast<u32>(predictor) << (3 - idp));
    index = 1;
  }
  for (;;) {
    u32 run;
    i32 level;
    // As the first coefficient of a non-intra block, a leading 1 is short for run 0 and level 1,
    // with a sign bit behind it. Afterwards a leading 1 belongs to the table's own codes, so the
    // flag drops after one coefficient.
    if (first_pending && bits.Peek(1)) {
      bits.Advance(1);
      run = 0;
      level = bits.Read(1) ? -1 : 1;
    } else {
      const IpuBitReader::Code code = bits.Lookup(*c.coefficients);
      if (code.length == 0) {
        ipu.control |= kIpuEcd;
        break;
      }
      if (code.value == kDctEndOfBlock) break;
      if (code.value == kDctEscape) {
        run = bits.Read(6);
        level = ReadEscapeLevel(bits, c.mpeg1);
      } else {
        run = static_cast<u32>(code.value) >> 8;
        level = code.value & 0xFF;
        if (bits.Read(1)) level = -level;
      }
    }
    const u32 l = index + run;
    // A place past 63 would index outside `scan` and `matrix`. The block keeps the coefficients it
    // has, and mismatch control still runs.
    if (l > 63) {
      ipu.control |= kIpuEcd;
      break;
    }
    const u32 m = static_cast<u32>(level < 0 ? -level : level);
    // Works on the magnitude, so the shift rounds toward zero for both signs. Non-intra level -1
    // with weight 16 and qscale 4: 3 * 16 * 4 >> 5 = 6, then -6.
    const u32 a = c.intra ? m : 2 * m + 1;
    u32 v = a * c.matrix[l] * static_cast<u32>(c.qscale) >> c.shift;
    // MPEG-1 makes even values odd, toward zero: 6 becomes 5 and 5 stays. Zero is left out because
    // v - 1 would wrap.
    if (c.mpeg1 && v != 0) v = (v - 1) | 1;
    i32 value = level < 0 ? -static_cast<i32>(v) : static_cast<i32>(v);
    f[c.scan[l]] = std::clamp(value, -2048, 2047);
    index = l + 1;
    first_pending = false;
  }
  if (!c.mpeg1) {
    i32 sum = 0;
    for (int i = 0; i < 64; ++i) sum += f[i];
    // An even sum flips the lowest bit of the last coefficient, which makes the sum odd. A block
    // of zeros thus gets f[63] = 1.
    if (!(sum & 1)) f[63] ^= 1;
  }
}

// The transform of the IPU: double precision, each product and sum rounded on its own.
void InverseTransform(const i32 f[64], bool intra, i16 out[64]) {
  // Rows of coefficients go into t, then columns of t into samples. Skipped zeros would add
  // nothing, so the shortcuts leave the sums unchanged.
  const IdctBasis& basis = SharedIdctBasis();
  double t[8][8];
  bool row_zero[8];
  for (int v = 0; v < 8; ++v) {
    row_zero[v] = true;
    for (int y = 0; y < 8; ++y) {
      double sum = 0.0;
      for (int u = 0; u < 8; ++u) {
        if (f[8 * v + u] == 0) continue;
        // Joined in one expression, product and sum could become a fused multiply-add, which
        // rounds once and may change the last bit.
        const double product = f[8 * v + u] * basis.by_sample[y][u];
        sum = sum + product;
      }
      t[v][y] = sum;
      if (sum != 0.0) row_zero[v] = false;
    }
  }
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) {
      double sum = 0.0;
      for (int v = 0; v < 8; ++v) {
        if (row_zero[v]) continue;
        const double product = basis.by_sample[x][v] * t[v][y];
        sum = sum + product;
      }
      // Halves round up: 2.5 gives 3 and -2.5 gives -2.
      i32 sample = static_cast<i32>(std::floor(sum + 0.5));
      sample = std::clamp(sample, -256, 255);
      if (intra) sample = std::clamp(sample, 0, 255);
      out[8 * x + y] = static_cast<i16>(sample);
    }
  }
}

}  // namespace

void IpuBdec(IpuState& ipu, IpuBitReader& bits) {
  const u32 command = ipu.command;
  const u32 qsc = command >> 16 & 31;
  const bool intra = command >> 27 & 1;
  const bool field_dct = command >> 25 & 1;
  const u32 idp = ipu.control >> kIpuIdpShift & 3;
  if (command >> 26 & 1) {
    for (i32& predictor : ipu.dc_predictor) predictor = 128 << idp;
  }
  BlockContext c{};
  c.intra = intra;
  c.mpeg1 = ipu.control & kIpuMp1;
  c.scan = ipu.control & kIpuAs ? kAlternateScan.data() : kZigzagScan.data();
  c.qscale = ipu.control & kIpuQst ? kNonLinearQuantiserScale[qsc] : static_cast<i32>(2 * qsc);
  u32 cbp = 63;
  if (intra) {
    c.shift = 4;
    c.matrix = ipu.intra_matrix.data();
    c.coefficients = ipu.control & kIpuIvf ? &DctTableOne() : &DctTableZero();
  } else {
    const IpuBitReader::Code code = bits.Lookup(CodedBlockPatternTable());
    if (code.length == 0) {
      ipu.control |= kIpuEcd;
      // With no usable pattern no block is decoded, and the macroblock goes out as zeros.
      cbp = 0;
    } else {
      cbp = static_cast<u32>(code.value);
    }
    ipu.control = (ipu.control & ~(63u << kIpuCbpShift)) | cbp << kIpuCbpShift;
    c.shift = 5;
    c.matrix = ipu.non_intra_matrix.data();
    c.coefficients = &DctTableZero();
  }

  i16 luma[256] = {}, cb[64] = {}, cr[64] = {};
  for (int b = 0; b < 6; ++b) {
    // Bit 5 stands for block 0, so cbp 32 codes the first luma block alone. An uncoded block reads
    // no bits and stays zero.
    if (!(cbp >> (5 - b) & 1)) continue;
    i32 f[64];
    DecodeBlock(ipu, bits, c, b, f);
    i16 samples[64];
    InverseTransform(f, intra, samples);
    if (b >= 4) {
      std::memcpy(b == 4 ? cb : cr, samples, sizeof samples);
      continue;
    }
    const int column = (b & 1) * 8;
    for (int r = 0; r < 8; ++r) {
      const int row = field_dct ? 2 * r + (b >> 1) : r + (b >> 1) * 8;
      std::memcpy(luma + 16 * row + column, samples + 8 * r, 16);
    }
  }

  ipu.control &= ~kIpuScd;
  // Eight zero bits may lead to a start code: the position rounds up to a byte and skips zero
  // bytes. The 24 bits that stop it are only peeked at, so a start code stays in the stream.
  if (bits.Peek(8) == 0) {
    bits.set_position((bits.position() + 7) & ~u64{7});
    while (bits.Peek(24) == 0) bits.Advance(8);
    ipu.control |= bits.Peek(24) == 1 ? kIpuScd : kIpuEcd;
  }

  // Queued only after the last read: NeedData can be thrown anywhere above, and the caller does
  // not take output back.
  u8 bytes[768];
  std::memcpy(bytes, luma, 512);
  std::memcpy(bytes + 512, cb, 128);
  std::memcpy(bytes + 640, cr, 128);
  for (int q = 0; q < 48; ++q) {
    Qword qword;
    std::memcpy(qword.data(), bytes + 16 * q, 16);
    ipu.output.push_back(qword);
  }
  ipu.busy = 0;
}

}  // namespace ps2host
