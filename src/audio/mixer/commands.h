// What the host sound driver asks of its engine. Each command becomes libsd calls, which go to the
// host mixer or, with GV2_SOUND_SPU2, to the SPU2 model. Cores count modulo 2 and voices modulo 24.
// EE thread.
#pragma once

#include <functional>
#include <span>

#include "audio/dsp/block_input.h"
#include "audio/dsp/envelope.h"
#include "runtime/iop/sound/devices.h"

namespace gv2::sound::mixer {

using ps2host::iop::EffectAttributes;

// Chooses the engine and gives it to the IOP's sound clock.
void SelectMixer();

// Routes every voice everywhere, and gives each core's reverb the top of its part of sound memory.
void InitMixer();

// The game's own libsd calls, passed on.
void SetParam(u16 code, u16 value);
void SetCoreAttr(u16 code, u16 value);

// Cores.
void SetCoreMasterVolume(u32 core, u16 left, u16 right);
void SetCoreMix(u32 core, u16 switches);
void SetInputVolume(u32 core, u16 left, u16 right);
void SetEffectReturnVolume(u32 core, u16 left, u16 right);
void SetEffectEnable(u32 core, bool on);
// -1 for a mode that does not exist.
i32 SetEffectAttr(u32 core, const EffectAttributes& effect);
EffectAttributes GetEffectAttr(u32 core);
// Adds to core 1's dry sums. Only the host mixer calls it.
void SetMixCallback(std::function<void(std::span<i32> left, std::span<i32> right)> callback);

// Voices.
struct VoiceRouting {
  bool dry_left, dry_right, wet_left, wet_right;
};
void SetVoiceVolume(u32 core, u32 voice, u16 left, u16 right);
void SetVoicePitch(u32 core, u32 voice, u32 pitch);
void SetVoiceStartAddress(u32 core, u32 voice, u32 address);
void SetVoiceAdsr(u32 core, u32 voice, ps2host::audio::Adsr adsr);
void SetVoiceAdsr2(u32 core, u32 voice, u16 adsr2);
void SwitchNoiseOff(u32 core);
// Voices that have been given no routing since ForgetVoiceMix are routed nowhere.
void SetVoiceMix(u32 core, u32 voice, VoiceRouting routing);
void ForgetVoiceMix();
void KeyOnVoice(u32 core, u32 voice);
void KeyOffVoices(u32 core, u32 mask);
u16 GetVoiceEnvelope(u32 core, u32 voice);
u32 GetEndFlags(u32 core);

// Transfers; `mode` is a TransferMode.
u32 TransferVoiceData(u32 channel, u32 mode, u32 iop_address, u32 sound_address, u32 size);
void StartBlockTransfer(u32 core, u32 mode, u32 iop_address, u32 size);
void StopBlockTransfer(u32 core);
ps2host::audio::BlockStatus GetBlockTransferStatus(u32 core);
// Called each time that the core's input enters a half of its buffer.
void SetTransferCallback(u32 core, std::function<void(u32 core)> callback);

}  // namespace gv2::sound::mixer
