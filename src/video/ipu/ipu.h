// The console's image processing unit: its registers, FIFO windows and the two DMA channels that
// serve it. Every handler does its work before it returns; there is no IPU thread. EE thread only.
#pragma once

#include <array>
#include <deque>
#include <vector>

#include "base/types.h"

namespace ps2host {

using Qword = std::array<u8, 16>;

// The walk of channel 4 (IPU_TO) through guest memory. A copy walks on its own.
struct IpuDmaSource {
  u32 madr = 0;
  u32 qwc = 0;
  u32 tadr = 0;
  u32 asr[2] = {};
  u32 asp = 0;
  u32 tag = 0;  // bits 16-31 of the current tag
  u8 chain = 0;
  u8 done = 1;
  u8 tie = 0;
  u32 last_tag_address = 0;
  u64 last_tag = 0;
  u8 tag_read = 0;

  // The next qword of the transfer, reading tags as needed; false when it has no more.
  bool Next(Qword& out);
};

// What a command that stopped for want of input saw, so that it is not tried again unchanged.
struct IpuStallMemo {
  u64 command_counter = 0;
  u32 control = 0;
  u64 buffer_size = 0;
  u64 fifo_size = 0;
  u32 bit_position = 0;
  u32 madr = 0, qwc = 0, tadr = 0, asp = 0;
  u8 to_active = 0;
  u8 done = 0;
  u8 tag_read = 0;
  u32 last_tag_address = 0;
  u64 last_tag = 0;
};

struct IpuState {
  IpuState();

  u32 command_data = 0;
  u32 control = 0;
  u32 threshold0 = 0;
  u32 threshold1 = 0;
  std::array<u8, 64> intra_matrix{};
  std::array<u8, 64> non_intra_matrix{};
  std::array<u16, 16> vq_table{};
  std::deque<Qword> buffer;  // the internal buffer, at most 2
  std::deque<Qword> input;   // the input FIFO
  u32 bit_position = 0;
  std::deque<Qword> output;
  u32 command = 0;
  u8 busy = 0;
  u32 macroblocks = 0;
  IpuDmaSource to_source;
  u8 to_active = 0;
  u8 from_active = 0;
  i32 dc_predictor[3] = {128, 128, 128};
  u64 command_counter = 0;
  u8 stalled = 0;
  IpuStallMemo stall;
};

// Control bits.
enum IpuControl : u32 {
  kIpuCbpShift = 8,
  kIpuEcd = 1u << 14,
  kIpuScd = 1u << 15,
  kIpuIdpShift = 16,
  kIpuAs = 1u << 20,
  kIpuIvf = 1u << 21,
  kIpuQst = 1u << 22,
  kIpuMp1 = 1u << 23,
  kIpuPctShift = 24,
};

IpuState& GetIpuState();

// Creates the state and serves the IPU's registers, FIFO windows and channels 3 and 4 on the bus.
void InstallIpu();

// The register handlers, as the bus calls them.
void IpuCmdWrite(u32 value);
u64 IpuCmdRead();
u64 IpuBusyRead();
void IpuCtrlWrite(u32 value);
u64 IpuCtrlRead();
u64 IpuBpRead();
u64 IpuTopRead();
u64 IpuOutFifoRead();
void IpuInFifoWrite();
void IpuToDmaStart(u32 chcr);
void IpuFromDmaStart(u32 chcr);

// Lets the current command run as far as its input and the output FIFO allow.
void IpuPump();
void IpuFillInput();
void IpuDrainOutput();
void IpuPushInput(const Qword& qword);
void IpuToWriteBack();
void IpuToFinish();

// Empties the queues and ends the command; the tables, predictors and channels stay.
void IpuReset();

// Hands not yet consumed input to the host decoder: at least `count` bytes when there are so many,
// in whole qwords. Returns how many were appended.
u64 IpuTakeInput(std::vector<u8>& out, u64 count);

// One step of the current command; true when it made progress.
bool IpuExecuteCommand();

// Guest addresses of the IPU.
inline constexpr u32 kIpuCmd = 0x10002000;
inline constexpr u32 kIpuCtrl = 0x10002010;
inline constexpr u32 kIpuBp = 0x10002020;
inline constexpr u32 kIpuTop = 0x10002030;
inline constexpr u32 kIpuOutFifo = 0x10007000;
inline constexpr u32 kIpuInFifo = 0x10007010;
inline constexpr u32 kIpuFromChcr = 0x1000B000;
inline constexpr u32 kIpuToChcr = 0x1000B400;

}  // namespace ps2host
