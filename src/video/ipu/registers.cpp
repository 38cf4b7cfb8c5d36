// The IPU's register and FIFO handlers, the pump, and what the host decoder takes of the input.
#include <algorithm>
#include <cstring>

#include "base/log.h"
#include "runtime/core/bus.h"
#include "runtime/core/exceptions.h"
#include "runtime/kernel/dma/status.h"
#include "video/ipu/ipu.h"
#include "video/ipu/registers.h"

namespace ps2host {
namespace {

// Upper bound on the rounds of one IpuPump call, so a command that keeps reporting progress cannot
// hold the caller forever.
constexpr u32 kPumpPasses = 1000000;
constexpr u32 kChannelFrom = 3, kChannelTo = 4;
constexpr u32 kStart = 1u << 8;

bool idec_noted = false;

}  // namespace

// Returns 0 when the address has no host memory, so callers cannot tell an unmapped word from a
// stored zero.
u32 LoadStoredWord(u32 address) {
  const u8* stored = GetBus().Translate(address, 4);
  u32 value = 0;
  if (stored) std::memcpy(&value, stored, 4);
  return value;
}

void StoreStoredWord(u32 address, u32 value) {
  if (u8* stored = GetBus().Translate(address, 4)) std::memcpy(stored, &value, 4);
}

u8* QwordInGuest(u32 address, bool write) {
  // Bit 31 selects the 16 KB scratchpad, otherwise the address wraps within 32 MB of RDRAM; both
  // masks also round down to a qword. So 0x80004010 becomes 0x70000010, and 0x20100008 becomes
  // 0x00100000. A fault reports this folded address, not the one the channel held.
  const u32 folded =
      address & 0x80000000u ? 0x70000000u | (address & 0x3FF0u) : address & 0x01FFFFF0u;
  u8* host = GetBus().Translate(folded, 16);
  if (!host) throw MemoryFault{folded, write};
  return host;
}

IpuState::IpuState() = default;

IpuState& GetIpuState() {
  static IpuState state;
  return state;
}

void IpuPushInput(const Qword& qword) { GetIpuState().input.push_back(qword); }

// Mirrors the progress of the input channel into its stored registers, where the guest can read
// it. In chain mode the upper half of CHCR takes the current tag's bits while the lower half keeps
// the mode and start bits.
void IpuToWriteBack() {
  const IpuDmaSource& source = GetIpuState().to_source;
  StoreStoredWord(kIpuToChcr + 0x10, source.madr);
  StoreStoredWord(kIpuToChcr + 0x20, source.qwc);
  StoreStoredWord(kIpuToChcr + 0x30, source.tadr);
  if (source.chain) {
    StoreStoredWord(kIpuToChcr, (LoadStoredWord(kIpuToChcr) & 0xFFFF) | source.tag << 16);
  }
}

// The start bit is cleared in the stored word, since a write through the bus would run
// IpuToDmaStart. Both marks of activity go before the completion is signalled, so whatever reacts
// to it finds the channel stopped.
void IpuToFinish() {
  GetIpuState().to_active = 0;
  StoreStoredWord(kIpuToChcr, LoadStoredWord(kIpuToChcr) & ~kStart);
  CompleteDmaChannel(kChannelTo);
}

// Tops the buffer up to two qwords from the input queue, then pulls from the channel until eight
// are queued behind them. The channel finishes only when a pull fails, so after its last qword it
// stays active until there is room to ask for another.
void IpuFillInput() {
  IpuState& ipu = GetIpuState();
  for (;;) {
    while (ipu.buffer.size() < 2 && !ipu.input.empty()) {
      ipu.buffer.push_back(ipu.input.front());
      ipu.input.pop_front();
    }
    if (!ipu.to_active || ipu.input.size() > 7) return;
    Qword qword;
    if (!ipu.to_source.Next(qword)) {
      IpuToFinish();
      return;
    }
    ipu.input.push_back(qword);
    IpuToWriteBack();
  }
}

void IpuDrainOutput() {
  IpuState& ipu = GetIpuState();
  if (!ipu.from_active) return;
  // Address and count live in the stored registers between calls, so a transfer resumes where the
  // output last ran dry. A count of 0 skips the loop and completes the channel at once.
  u32 madr = LoadStoredWord(kIpuFromChcr + 0x10);
  u32 qwc = LoadStoredWord(kIpuFromChcr + 0x20) & 0xFFFF;
  while (qwc != 0) {
    if (ipu.output.empty()) {
      StoreStoredWord(kIpuFromChcr + 0x10, madr);
      StoreStoredWord(kIpuFromChcr + 0x20, qwc);
      return;
    }
    std::memcpy(QwordInGuest(madr, true), ipu.output.front().data(), 16);
    ipu.output.pop_front();
    madr += 16;
    --qwc;
  }
  StoreStoredWord(kIpuFromChcr + 0x10, madr);
  StoreStoredWord(kIpuFromChcr + 0x20, 0);
  ipu.from_active = 0;
  StoreStoredWord(kIpuFromChcr, LoadStoredWord(kIpuFromChcr) & ~kStart);
  CompleteDmaChannel(kChannelFrom);
}

void IpuPump() {
  for (u32 pass = 0; pass < kPumpPasses; ++pass) {
    IpuFillInput();
    IpuDrainOutput();
    if (IpuExecuteCommand()) continue;
    // The command may have produced output before it stopped; moving that out can make room, so it
    // gets one more try before the pump gives up.
    IpuDrainOutput();
    if (!IpuExecuteCommand()) break;
  }
  IpuFillInput();
  IpuDrainOutput();
}

// Leaves both DMA channels, the thresholds and the stalled flag alone: a channel that is still
// active refills the queues at the next pump.
void IpuReset() {
  IpuState& ipu = GetIpuState();
  ipu.buffer.clear();
  ipu.input.clear();
  ipu.output.clear();
  ipu.bit_position = 0;
  ipu.busy = 0;
  ipu.control &= ~0xFF00u;
  ipu.command_data = 0;
}

void IpuCmdWrite(u32 value) {
  IpuState& ipu = GetIpuState();
  ++ipu.command_counter;
  ipu.command = value;
  // Commands that are done inside the switch clear this again; the others stay busy and are
  // carried on by the pump below.
  ipu.busy = 1;
  ipu.control &= ~kIpuEcd;
  switch (value >> 28) {
    case 0:  // BCLR
      ipu.buffer.clear();
      ipu.input.clear();
      ipu.bit_position = value & 0x7F;
      ipu.busy = 0;
      // Qwords already pulled from the channel are dropped with the queues; the refill goes on
      // from the channel's current position.
      IpuFillInput();
      break;
    case 1:  // IDEC
      if (!idec_noted) {
        idec_noted = true;
        Log("[ipu] IDEC is not modelled (the command ends at once)");
      }
      ipu.busy = 0;
      break;
    case 7:
    case 8: ipu.macroblocks = value & 0x7FF; break;
    case 9:
      ipu.threshold0 = value & 0x1FF;
      ipu.threshold1 = value >> 16 & 0x1FF;
      ipu.busy = 0;
      break;
    default: break;
  }
  IpuPump();
}

u64 IpuCmdRead() {
  IpuPump();
  const IpuState& ipu = GetIpuState();
  return ipu.command_data | u64{ipu.busy} << 63;
}

// Serves the upper words of the command and top registers: bit 31 here is bit 63 of the 64-bit
// read. It does not pump.
u64 IpuBusyRead() { return u64{GetIpuState().busy} << 31; }

void IpuCtrlWrite(u32 value) {
  if (value & (1u << 30)) IpuReset();
  IpuState& ipu = GetIpuState();
  // The two masks are complements: the guest sets only bits 16-17 and 20-26, and the rest keep
  // their value. The reset has to come first, as it changes the control word being merged.
  ipu.control = (ipu.control & 0xF80CFFFFu) | (value & 0x07F30000u);
  IpuPump();
}

u64 IpuCtrlRead() {
  IpuPump();
  const IpuState& ipu = GetIpuState();
  // Queue lengths are capped at 8 because the input queue can grow longer through direct pushes,
  // and a larger number would spill into the neighbouring field.
  return ipu.control | std::min<u64>(ipu.input.size(), 8) |
         std::min<u64>(ipu.output.size(), 8) << 4 | u64{ipu.busy} << 31;
}

u64 IpuBpRead() {
  IpuPump();
  const IpuState& ipu = GetIpuState();
  return ipu.bit_position | std::min<u64>(ipu.input.size(), 8) << 8 | ipu.buffer.size() << 16;
}

u64 IpuTopRead() {
  IpuPump();
  const IpuState& ipu = GetIpuState();
  const u32 b = ipu.bit_position;
  // Bytes touched by 32 bits that start at this bit: 4 when aligned, else 5. At bit 100 the read
  // starts in byte 12 with 4 bits to skip, so it spans 5 bytes, up to byte 16, and needs 2 qwords.
  const u32 span = ((b & 7) + 39) / 8;
  const u64 needed = (b / 8 + span - 1) / 16 + 1;
  if (ipu.buffer.size() + ipu.input.size() < needed) return u64{1} << 63;
  u8 window[32] = {};
  const auto qword = [&](u64 n) -> const Qword& {
    return n < ipu.buffer.size() ? ipu.buffer[n] : ipu.input[n - ipu.buffer.size()];
  };
  std::memcpy(window, qword(0).data(), 16);
  if ((b / 8 % 16) + span > 16) std::memcpy(window + 16, qword(1).data(), 16);
  u64 word = 0;
  // Gathers eight bytes in big-endian order; the shifts below then drop the bits already consumed
  // and keep the next 32.
  for (u32 i = 0; i < 8; ++i) word = word << 8 | window[b / 8 % 16 + i];
  return (word << (b & 7)) >> 32 | u64{ipu.busy} << 63;
}

// Reading the first word pops a whole qword, or yields zeros when there is none. The other three
// words are left in the stored registers for the reads that follow, and the second pump lets the
// command use the freed room.
u64 IpuOutFifoRead() {
  IpuPump();
  IpuState& ipu = GetIpuState();
  Qword qword{};
  if (!ipu.output.empty()) {
    qword = ipu.output.front();
    ipu.output.pop_front();
  }
  u32 words[4];
  std::memcpy(words, qword.data(), 16);
  for (u32 i = 1; i < 4; ++i) StoreStoredWord(kIpuOutFifo + 4 * i, words[i]);
  IpuPump();
  return words[0] | u64{words[1]} << 32;
}

// Runs on a write of the FIFO's last word only, so the guest must have written the other three
// words by then.
void IpuInFifoWrite() {
  Qword qword;
  Bus& bus = GetBus();
  for (u32 i = 0; i < 4; ++i) {
    const u32 word = static_cast<u32>(bus.Read(kIpuInFifo + 4 * i, 4));
    std::memcpy(qword.data() + 4 * i, &word, 4);
  }
  GetIpuState().input.push_back(qword);
  IpuPump();
}

void IpuToDmaStart(u32 chcr) {
  IpuState& ipu = GetIpuState();
  if (!(chcr & kStart)) {
    ipu.to_active = 0;
    IpuPump();
    return;
  }
  IpuDmaSource& source = ipu.to_source;
  source.madr = LoadStoredWord(kIpuToChcr + 0x10);
  source.qwc = LoadStoredWord(kIpuToChcr + 0x20) & 0xFFFF;
  source.tadr = LoadStoredWord(kIpuToChcr + 0x30);
  source.asr[0] = LoadStoredWord(kIpuToChcr + 0x40);
  source.asr[1] = LoadStoredWord(kIpuToChcr + 0x50);
  source.asp = chcr >> 4 & 3;
  source.chain = (chcr >> 2 & 3) == 1;
  source.done = !source.chain;
  source.tag = chcr >> 16;
  source.tie = chcr >> 7 & 1;
  // A chain started with a count left over resumes inside the tag held in CHCR. Ids 0 and 7, or
  // the tag's interrupt bit together with TIE, make that tag the last: 0x70000105 has id 7, so
  // done is set.
  if (source.chain && source.qwc != 0) {
    const u32 id = chcr >> 28 & 7;
    if ((chcr >> 31 && source.tie) || id == 0 || id == 7) source.done = 1;
  }
  ipu.to_active = 1;
  IpuPump();
}

void IpuFromDmaStart(u32 chcr) {
  GetIpuState().from_active = chcr >> 8 & 1;
  IpuPump();
}

// Takes whole qwords in stream order, from buffer, queue and then channel, so it can return more
// than asked: from bit 24, a request for 16384 bytes gives 13 + 1024 * 16 = 16397. The bit
// position is rounded down to a byte and then reset.
u64 IpuTakeInput(std::vector<u8>& out, u64 count) {
  if (count == 0) return 0;
  IpuState& ipu = GetIpuState();
  u64 total = 0;
  u32 skip = ipu.bit_position / 8;
  ipu.bit_position = 0;
  while (!ipu.buffer.empty() && total < count) {
    const Qword& front = ipu.buffer.front();
    out.insert(out.end(), front.begin() + skip, front.end());
    total += 16 - skip;
    skip = 0;
    ipu.buffer.pop_front();
  }
  while (!ipu.input.empty() && total < count) {
    out.insert(out.end(), ipu.input.front().begin(), ipu.input.front().end());
    total += 16;
    ipu.input.pop_front();
  }
  if (ipu.to_active && total < count) {
    Qword qword;
    bool more = true;
    while (total < count && (more = ipu.to_source.Next(qword))) {
      out.insert(out.end(), qword.begin(), qword.end());
      total += 16;
    }
    IpuToWriteBack();
    // Reaching the count leaves the channel active; only a failed pull means that its data has run
    // out.
    if (!more) IpuToFinish();
  }
  ipu.stalled = 0;
  return total;
}

void InstallIpu() {
  GetIpuState();
  Bus& bus = GetBus();
  const auto read = [&](u32 address, u64 (*handler)()) {
    // The handler is captured by value because the bus keeps the lambda after this function and
    // its parameters are gone.
    bus.SetReadHandler(address, [handler](u32, u64) { return handler(); });
  };
  const auto write = [&](u32 address, void (*handler)(u32)) {
    bus.SetWriteHandler(address, [handler](u32, u64 value) { handler(static_cast<u32>(value)); });
  };
  write(kIpuCmd, IpuCmdWrite);
  read(kIpuCmd, IpuCmdRead);
  read(kIpuCmd + 4, IpuBusyRead);
  write(kIpuCtrl, IpuCtrlWrite);
  read(kIpuCtrl, IpuCtrlRead);
  read(kIpuBp, IpuBpRead);
  read(kIpuTop, IpuTopRead);
  read(kIpuTop + 4, IpuBusyRead);
  read(kIpuOutFifo, IpuOutFifoRead);
  bus.SetWriteHandler(kIpuInFifo + 12, [](u32, u64) { IpuInFifoWrite(); });
  write(kIpuFromChcr, IpuFromDmaStart);
  write(kIpuToChcr, IpuToDmaStart);
}

}  // namespace ps2host
