// One step of the current command: a transaction that completes it, or one macroblock of it, or
// undoes itself when the input ends first.
#include "video/ipu/commands.h"

#include <cstring>

#include "runtime/core/bus.h"
#include "video/mpeg2/vlc_tables.h"

namespace ps2host {
namespace {

// Compares what a new attempt would depend on; true means that it would run out at the same place
// again.
bool MemoStillHolds(const IpuState& ipu) {
  const IpuStallMemo& memo = ipu.stall;
  const IpuDmaSource& source = ipu.to_source;
  if (memo.command_counter != ipu.command_counter || memo.control != ipu.control ||
      memo.buffer_size != ipu.buffer.size() || memo.fifo_size != ipu.input.size() ||
      memo.bit_position != ipu.bit_position || memo.madr != source.madr || memo.qwc != source.qwc ||
      memo.tadr != source.tadr || memo.asp != source.asp || memo.to_active != ipu.to_active ||
      memo.done != source.done) {
    return false;
  }
  // The guest can rewrite the last tag in memory without touching a register, so its 8 bytes are
  // read again. An address that no longer translates counts as a change.
  if (memo.tag_read != 1) return true;
  const u8* tag = GetBus().Translate(memo.last_tag_address, 8);
  if (!tag) return false;
  u64 value;
  std::memcpy(&value, tag, 8);
  return value == memo.last_tag;
}

void RecordStall(IpuState& ipu, const IpuBitReader& bits) {
  IpuStallMemo& memo = ipu.stall;
  memo.command_counter = ipu.command_counter;
  memo.control = ipu.control;
  memo.buffer_size = ipu.buffer.size();
  memo.fifo_size = ipu.input.size();
  memo.bit_position = ipu.bit_position;
  memo.madr = ipu.to_source.madr;
  memo.qwc = ipu.to_source.qwc;
  memo.tadr = ipu.to_source.tadr;
  memo.asp = ipu.to_source.asp;
  memo.to_active = ipu.to_active;
  memo.done = ipu.to_source.done;
  memo.tag_read = bits.source().tag_read;
  memo.last_tag_address = bits.source().last_tag_address;
  memo.last_tag = bits.source().last_tag;
  ipu.stalled = 1;
}

void Vdec(IpuState& ipu, IpuBitReader& bits) {
  const u32 table = ipu.command >> 26 & 3;
  u32 length = 0;
  i32 value = 0;
  if (table == 3) {  // dmvector
    // Binary 0 means 0, 10 means 1 and 11 means -1.
    const u32 two = bits.Peek(2);
    if (!(two & 2)) {
      length = 1;
    } else {
      length = 2;
      value = two & 1 ? -1 : 1;
    }
    bits.Advance(length);
  } else {
    const VlcTable& codes = table == 0 ? MacroblockAddressIncrementTable()
                            : table == 1
                                ? MacroblockTypeTable(static_cast<i32>(ipu.control >> 24 & 7))
                                : MotionCodeTable();
    const IpuBitReader::Code code = bits.Lookup(codes);
    if (code.length == 0) {
      ipu.control |= kIpuEcd;
    } else {
      length = code.length;
      value = code.value;
      // Only a nonzero motion code is followed by a sign bit, which counts towards the length.
      if (table == 2 && value != 0) {
        if (bits.Read(1)) value = -value;
        ++length;
      }
    }
  }
  // Length in the high half, value in the low: a dmvector of -1 gives 0x0002FFFF, and a failed
  // lookup gives 0.
  ipu.command_data = length << 16 | (static_cast<u32>(value) & 0xFFFF);
  ipu.busy = 0;
}

void Fdec(IpuState& ipu, IpuBitReader& bits) {
  // Peeks, so the 32 bits stay in the stream and only the command's forward count moves past them.
  ipu.command_data = bits.Peek(32);
  ipu.busy = 0;
}

void Setiq(IpuState& ipu, IpuBitReader& bits) {
  std::array<u8, 64>& matrix = ipu.command >> 27 & 1 ? ipu.non_intra_matrix : ipu.intra_matrix;
  // Entries written before the input ends need no undo: the position is not committed, so the next
  // attempt starts again at the first entry.
  for (u8& entry : matrix) entry = static_cast<u8>(bits.Read(8));
  ipu.busy = 0;
}

void Setvq(IpuState& ipu, IpuBitReader& bits) {
  for (u16& entry : ipu.vq_table) {
    const u32 low = bits.Read(8), high = bits.Read(8);
    entry = static_cast<u16>(low | high << 8);
  }
  ipu.busy = 0;
}

}  // namespace

bool IpuExecuteCommand() {
  IpuState& ipu = GetIpuState();
  // Output is checked before a step, not within it: BDEC adds 48 qwords at once to the 7 or fewer
  // that may be waiting.
  if (!ipu.busy || ipu.output.size() > 7) return false;
  if (ipu.stalled && MemoStillHolds(ipu)) return false;
  ipu.stalled = 0;

  IpuBitReader bits(ipu, true);
  // Control and predictors are saved because a step changes them while it still reads, and a
  // second attempt would build on the changed values.
  const u32 saved_control = ipu.control;
  i32 saved_predictors[3];
  std::memcpy(saved_predictors, ipu.dc_predictor, sizeof saved_predictors);
  const u32 code = ipu.command >> 28;
  // Other codes take no input here: they end at once and count as progress.
  if (code < 2 || code > 8) {
    ipu.busy = 0;
    return true;
  }
  try {
    // Skips 0 to 63 bits ahead of the command. CSC and PACK do not use it.
    const u32 forward = ipu.command & 0x3F;
    switch (code) {
      case 2:
        bits.Advance(forward);
        IpuBdec(ipu, bits);
        break;
      case 3:
        bits.Advance(forward);
        Vdec(ipu, bits);
        break;
      case 4: {
        bits.Advance(forward);
        Fdec(ipu, bits);
        break;
      }
      case 5:
        bits.Advance(forward);
        Setiq(ipu, bits);
        break;
      case 6:
        bits.Advance(forward);
        Setvq(ipu, bits);
        break;
      case 7: IpuCsc(ipu, bits); break;
      default: IpuPack(ipu, bits); break;
    }
  } catch (const NeedData&) {
    ipu.control = saved_control;
    std::memcpy(ipu.dc_predictor, saved_predictors, sizeof saved_predictors);
    // The channel itself ran out, so what it still holds moves into the input queue and the
    // transfer is finished. The command then waits with its bits queued and its position
    // unchanged.
    if (ipu.to_active && bits.ran_dry()) {
      Qword qword;
      while (ipu.to_source.Next(qword)) IpuPushInput(qword);
      IpuToWriteBack();
      IpuToFinish();
      IpuFillInput();
    }
    // Comes last, so that the memo describes the state after the undo and the refill. Taken
    // earlier, it could differ at the next call and the same attempt would run again.
    RecordStall(ipu, bits);
    return false;
  }
  // Input is consumed only once the step is complete, so results and position move together.
  bits.Commit();
  return true;
}

}  // namespace ps2host
