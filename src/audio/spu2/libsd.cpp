/*
 * Carries out the sound library calls of IOP programs on a model of the SPU2. Most calls log
 * themselves and pass a register code and a value on to spu2_. Block transfers also keep a record
 * in the shared SoundState, which holds their timing and position. In the other direction the
 * model calls back here, for interrupts and for each finished half of a block, and those run the
 * program's own handlers in the IOP's VM.
 */
#include "audio/spu2/libsd.h"

#include "audio/iop_memory.h"
#include "base/clock.h"
#include "base/switches.h"
#include "base/text.h"
#include "runtime/iop/sound/clocking.h"
#include "runtime/iop/sound/sound_state.h"
#include "runtime/iop/vm.h"

namespace ps2host::iop {

using namespace audio;

namespace {

// A handler takes precedence over a callback, and only one of them runs. The handler gets the core
// as a bit, so core 1 arrives as 2; the callback gets 0.
void RaiseSpu2Interrupt(u32 core) {
  const SoundState& state = GetSoundState();
  if (state.irq_handler.function != 0) {
    GetVm().CallFunction(state.irq_handler.function, {1u << core, state.irq_handler.argument});
  } else if (state.irq_callback != 0) {
    GetVm().CallFunction(state.irq_callback, {0});
  }
}

// FNV-1a, by which two logs show whether the same data was sent; 0 for none.
u32 Fingerprint(std::span<const u8> bytes) {
  u32 hash = 2166136261u;
  for (const u8 byte : bytes) hash = (hash ^ byte) * 16777619u;
  return bytes.empty() ? 0 : hash;
}

// A stereo frame takes 4 bytes, so 192,000 bytes last a second and 4096 last 21,333 microseconds.
// The product needs 64 bits: in 32 it would overflow from 4295 bytes on.
u64 PlayingMicros(u32 bytes) { return u64{bytes} * 1'000'000 / (kSampleRate * 2 * sizeof(i16)); }

}  // namespace

// The second hook captures `this`, so the object must stay where it was built for as long as spu2_
// may call it.
Libsd::Libsd()
    : spu2_({RaiseSpu2Interrupt, [this](u32 core) { BlockTransferHalfDone(core); }}),
      log_(OpenSdLog()),
      log_reads_(log_ && SwitchPresent("PS2HOST_SD_LOG_ALL")) {}

void Libsd::SdInit() {
  LogCall("Init");
  for (const u32 core : {0, 1}) {
    for (const auto name : kRoutingSwitches) spu2_.core(core).StoreSwitch(name, kAllVoices);
  }
}

void Libsd::SdSetParam(u16 entry, u16 value) {
  LogCall("SetParam 0x%04X 0x%04X", entry, value);
  spu2_.WriteParam({entry}, value);
}

u32 Libsd::SdGetParam(u16 entry) {
  const u32 value = spu2_.core(entry).ReadParam({entry});
  if (log_reads_) LogCall("GetParam 0x%04X 0x%04X", entry, value);
  return value;
}

void Libsd::SdSetSwitch(u16 entry, u32 value) {
  LogCall("SetSwitch 0x%04X 0x%06X", entry, value);
  spu2_.WriteSwitch({entry}, value);
}

u32 Libsd::SdGetSwitch(u16 entry) {
  const u32 value = spu2_.core(entry).Switch(RegisterCode{entry}.name());
  if (log_reads_) LogCall("GetSwitch 0x%04X 0x%06X", entry, value);
  return value;
}

void Libsd::SdSetAddr(u16 entry, u32 address, u32 /*caller*/) {
  LogCall("SetAddr 0x%04X 0x%06X", entry, address);
  const RegisterCode code{entry};
  spu2_.core(code.core()).SetAddress(code, SoundMemory::Wrap(address));
}

void Libsd::SdSetCoreAttr(u16 entry, u16 value, u32 /*caller*/) {
  LogCall("SetCoreAttr 0x%04X 0x%04X", entry, value);
  spu2_.core(entry).SetAttribute({entry}, value != 0);
}

i32 Libsd::SdSetEffectAttr(u32 core, const EffectAttributes& effect) {
  // Runs before the log line, which includes the result.
  const i32 result = spu2_.SetEffect(core, effect);
  LogCall("SetEffectAttr %u 0x%X %d %d %u %u = %d", core & 1, effect.mode, effect.depth_left,
          effect.depth_right, effect.delay, effect.feedback, result);
  return result;
}

u32 Libsd::SdVoiceTrans(u32 channel, u32 mode, u32 iop_address, u32 spu_address, u32 size) {
  const VoiceTransfer transfer{{mode}, iop_address, spu_address, size};
  // An address outside RAM asks for a block of size 0, but the transfer still goes to the model
  // and returns its result.
  const std::span<u8> bytes = IopBlock(iop_address, IsRamAddress(iop_address) ? size : 0);
  spu2_.Transfer(transfer, bytes);
  // Tested here as well as in LogCall, because the fingerprint would otherwise be worked out over
  // every block even without a log.
  if (log_) {
    LogCall("VoiceTrans %u 0x%X spu=0x%X size=0x%X data=%08X iop=0x%X", channel & 1, mode & 0xFFFF,
            spu_address, size, Fingerprint(bytes), iop_address);
  }
  return transfer.Result();
}

// A buffer that the model cannot play is still timed, by the IOP's sound clocking.
void Libsd::SdBlockTrans(u32 channel, u32 mode, u32 iop_address, u32 size) {
  const u32 core = channel & 1;
  LogCall("BlockTrans %u 0x%X size=0x%X iop=0x%X", core, mode, size, iop_address);
  const TransferMode transfer{mode};
  SoundState::AutoDma& record = GetSoundState().cores[core].auto_dma;
  if (transfer.direction() == TransferMode::kStop) {
    // Only the flag is cleared. The address and size stay, and SdBlockTransStatus goes on
    // answering from them.
    record.active = false;
    StopStreaming(core);
    return;
  }

  if (transfer.direction() == TransferMode::kWrite) {
    // The start is checked against the RAM size as well as the whole block. A block that fails is
    // noted and not played, yet the record below is still filled in.
    if (iop_address < kRamSize && IsRamBlock(iop_address, size)) {
      spu2_.core(core).StartInput(IopBlock(iop_address, size));
    } else {
      NoteTransferOutsideIopMemory("block", iop_address, size);
    }
  }
  // A looping buffer reports after each half, so its period is that of half the size: 8192 bytes
  // give 21,333 microseconds.
  const u64 period = PlayingMicros(transfer.loops() ? size / 2 : size);
  // Assigns the whole record, so fields not named here, such as `half`, go back to their defaults.
  record = {.active = true,
            .address = iop_address,
            .size = size,
            .period = period,
            .next = IopClockMicros() + period};
}

u32 Libsd::SdBlockTransStatus(u32 channel) {
  const u32 core = channel & 1;
  const SoundState::AutoDma& record = GetSoundState().cores[core].auto_dma;
  // While the core streams, the model knows which half is playing; otherwise the last one recorded
  // is used.
  const u32 half = IsStreaming(core) ? spu2_.core(core).input.PlayingHalf() : record.half;
  const BlockStatus status{BlockStatus::Of(half, record.address, record.size)};
  if (log_reads_) LogCall("BlockTransStatus %u half=%u iop=0x%X", core, half, status.address());
  return status.word;
}

u32 Libsd::CoreAddress(u32 number, u32 index) const {
  // The index chooses in this order and must be below 4, as the array does not check it.
  const Spu2Core& core = spu2_.core(number);
  return std::array{core.reverb.start_address, core.reverb.end_address, core.transfer_address,
                    core.interrupt_address}[index];
}

u32 Libsd::VoiceAddress(u32 core, u32 number, u32 index) const {
  const Spu2Voice& voice = spu2_.core(core).voices[number];
  // As above, with an index below 3.
  return std::array{voice.start_address, voice.loop_address, voice.next_address}[index];
}

void Libsd::BlockTransferHalfDone(u32 core) {
  SoundState& state = GetSoundState();
  // Recorded before the callback runs, so that the program's code finds the new half if it asks.
  // handler_ran is set only when a callback did run, and is left alone otherwise.
  state.cores[core].auto_dma.half = spu2_.core(core).input.PlayingHalf();
  if (RunTransferCallback(GetVm(), core)) state.handler_ran = true;
}

void Libsd::LogCall(const char* format, ...) {
  // The arguments have been evaluated by now, log or no log, so costly ones need a test at the
  // call.
  if (!log_) return;
  std::va_list arguments;
  va_start(arguments, format);
  const std::string call = FormatList(format, arguments);
  va_end(arguments);
  std::fprintf(log_.get(), "%llu %s\n", static_cast<unsigned long long>(ClockNs() / kNsPerUs),
               call.c_str());
}

Libsd& GetLibsd() {
  // Built at the first call, which therefore also decides whether there is a log.
  static Libsd libsd;
  return libsd;
}

}  // namespace ps2host::iop
