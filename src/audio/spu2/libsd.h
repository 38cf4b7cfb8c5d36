// libsd, the IOP's sound library, over the SPU2 model. It passes the model's events on to the
// handlers of IOP code, and writes each call to the file that PS2HOST_SD_LOG names (reads too, with
// PS2HOST_SD_LOG_ALL). EE thread.
#pragma once

#include "audio/spu2/spu2.h"
#include "platform/printf.h"

namespace ps2host::iop {

class Libsd final : public SoundProcessor {
 public:
  Libsd();

  void Advance(u64 until_micros) override { spu2_.Advance(until_micros); }
  u64 AudioTime() const override { return spu2_.Now(); }
  void SetSink(FrameSink sink) override { spu2_.SetSink(std::move(sink)); }
  bool IsStreaming(u32 core) const override { return spu2_.core(core).input.IsOn(); }
  void StopStreaming(u32 core) override { spu2_.core(core).StartInput({}); }

  void SdInit() override;
  void SdSetParam(u16 entry, u16 value) override;
  u32 SdGetParam(u16 entry) override;
  void SdSetSwitch(u16 entry, u32 value) override;
  u32 SdGetSwitch(u16 entry) override;
  void SdSetAddr(u16 entry, u32 address, u32 caller) override;
  void SdSetCoreAttr(u16 entry, u16 value, u32 caller) override;
  i32 SdSetEffectAttr(u32 core, const EffectAttributes& effect) override;
  u32 SdVoiceTrans(u32 channel, u32 mode, u32 iop_address, u32 spu_address, u32 size) override;
  void SdBlockTrans(u32 channel, u32 mode, u32 iop_address, u32 size) override;
  u32 SdBlockTransStatus(u32 channel) override;

  u32 CoreAddress(u32 core, u32 index) const override;
  u32 VoiceAddress(u32 core, u32 voice, u32 index) const override;
  u32 AttributeBits(u32 core) const override { return spu2_.core(core).attributes; }
  bool IsIrqArmed(u32 core) const override { return spu2_.core(core).interrupt_armed; }
  EffectAttributes Effect(u32 core) const override { return spu2_.core(core).reverb.attributes(); }

 private:
  void BlockTransferHalfDone(u32 core);
  void LogCall(const char* format, ...) GV2_PRINTF(2, 3);

  Spu2 spu2_;
  audio::StreamFile log_;
  bool log_reads_;
};

Libsd& GetLibsd();

}  // namespace ps2host::iop
