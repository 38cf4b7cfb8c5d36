/*
 * Translates the sound driver's commands into libsd calls on one of two engines, the host mixer or
 * the SPU2 model. SelectMixer makes the choice, and Engine() follows it at every call, so it has
 * to run before InitMixer and the other commands. Small helpers build the register codes. The one
 * piece of voice state kept here is the routing, because the engine takes it as a word for a whole
 * core.
 */
#include "audio/mixer/commands.h"

#include "audio/mixer/host_mixer.h"
#include "audio/spu2/libsd.h"
#include "base/switches.h"
#include "runtime/iop/sound/sound_state.h"

namespace gv2::sound::mixer {
namespace {

namespace iop = ps2host::iop;
using enum Register;

constexpr u32 kFromHost = 0;  // in place of an IOP caller's address

bool on_spu2 = false;

// Routing is written a whole switch at a time, so the other voices' bits are kept here.
std::array<std::array<u32, 4>, kCores> routing_masks{};

// Both engines offer the same libsd interface, so the commands need not know which one answers.
// Until SelectMixer has run, this is the host mixer.
iop::LibsdCalls& Engine() {
  if (on_spu2) return iop::GetLibsd();
  return GetHostMixer();
}

void Write(Register name, u32 core, u32 voice, u16 value) {
  Engine().SdSetParam(RegisterCode::Of(name, core, voice), value);
}

void WritePair(Stereo<Register> names, u32 core, u32 voice, Stereo<u16> values) {
  for (const Side side : kSides) Write(names[side], core, voice, values[side]);
}

void WriteSwitch(Register name, u32 core, u32 mask) {
  Engine().SdSetSwitch(RegisterCode::Of(name, core), mask);
}

// The remainder is taken before the shift: voice 25 gives bit 1.
u32 VoiceBit(u32 voice) { return 1u << voice % kVoicesPerCore; }

}  // namespace

void SelectMixer() {
  const std::string choice = ps2host::SwitchText("GV2_SOUND_SPU2").value_or("");
  // Unset, empty and "0" all mean the host mixer; any other text selects the SPU2 model.
  on_spu2 = !choice.empty() && choice != "0";
  if (on_spu2) iop::SetSoundProcessor(&iop::GetLibsd());
  iop::SetNativeMixer(on_spu2 ? nullptr : &GetHostMixer());
}

void InitMixer() {
  Engine().SdInit();
  for (const u32 core : {0, 1}) {
    // This matters to the SPU2 model only. The host mixer's SdSetAddr ignores all but start
    // addresses, as its reverb has a work area of its own.
    Engine().SdSetAddr(RegisterCode::Of(kEffectEnd, core), iop::kDefaultEffectEnd[core], kFromHost);
  }
}

void SetParam(u16 code, u16 value) { Engine().SdSetParam(code, value); }

void SetCoreAttr(u16 code, u16 value) { Engine().SdSetCoreAttr(code, value, kFromHost); }

void SetCoreMasterVolume(u32 core, u16 left, u16 right) {
  WritePair({kMasterLeft, kMasterRight}, core, 0, {left, right});
}

void SetCoreMix(u32 core, u16 switches) { Write(kMixSwitches, core, 0, switches); }

void SetInputVolume(u32 core, u16 left, u16 right) {
  WritePair({kInputLeft, kInputRight}, core, 0, {left, right});
}

void SetEffectReturnVolume(u32 core, u16 left, u16 right) {
  WritePair({kEffectReturnLeft, kEffectReturnRight}, core, 0, {left, right});
}

void SetEffectEnable(u32 core, bool on) {
  SetCoreAttr(AttributeCode::Of(CoreAttribute::kEffectEnable, core), on);
}

i32 SetEffectAttr(u32 core, const EffectAttributes& effect) {
  return Engine().SdSetEffectAttr(core & 1, effect);
}

EffectAttributes GetEffectAttr(u32 core) { return Engine().Effect(core & 1); }

// Goes to the host mixer whichever engine is selected, since libsd has no such call.
void SetMixCallback(MixCallback callback) { GetHostMixer().SetMixCallback(std::move(callback)); }

void SetVoiceVolume(u32 core, u32 voice, u16 left, u16 right) {
  WritePair({kVolumeLeft, kVolumeRight}, core, voice, {left, right});
}

void SetVoicePitch(u32 core, u32 voice, u32 pitch) {
  // Only the low 16 bits of the pitch reach the register.
  Write(kPitch, core, voice, static_cast<u16>(pitch));
}

void SetVoiceStartAddress(u32 core, u32 voice, u32 address) {
  Engine().SdSetAddr(RegisterCode::Of(kStartAddress, core, voice), address, kFromHost);
}

void SetVoiceAdsr(u32 core, u32 voice, Adsr adsr) {
  WritePair({kAdsr1, kAdsr2}, core, voice, adsr.words);
}

void SetVoiceAdsr2(u32 core, u32 voice, u16 adsr2) { Write(kAdsr2, core, voice, adsr2); }

void SwitchNoiseOff(u32 core) { WriteSwitch(kNoise, core, 0); }

// Updates the voice's bit in each of the four kept masks and writes every mask out whole. With a
// mask of 0x5, switching voice 1 on writes 0x7; switching voice 0 off after that writes 0x6, and
// voice 2 keeps its routing throughout.
void SetVoiceMix(u32 core, u32 voice, VoiceRouting routing) {
  const std::pair<Register, bool> wanted[] = {{kDryLeft, routing.dry_left},
                                              {kDryRight, routing.dry_right},
                                              {kWetLeft, routing.wet_left},
                                              {kWetRight, routing.wet_right}};
  for (const auto& [name, on] : wanted) {
    u32& mask = routing_masks[core & 1][IndexFrom(kDryLeft, name)];
    mask = on ? mask | VoiceBit(voice) : mask & ~VoiceBit(voice);
    WriteSwitch(name, core, mask);
  }
}

// Nothing is sent to the engine. Its switches keep their old bits until the next SetVoiceMix on
// that core overwrites all four words.
void ForgetVoiceMix() { routing_masks = {}; }

// Unlike the routing, this needs no kept mask: the word names just the voice to start.
void KeyOnVoice(u32 core, u32 voice) { WriteSwitch(kKeyOn, core, VoiceBit(voice)); }

void KeyOffVoices(u32 core, u32 mask) { WriteSwitch(kKeyOff, core, mask); }

u16 GetVoiceEnvelope(u32 core, u32 voice) {
  return static_cast<u16>(Engine().SdGetParam(RegisterCode::Of(kEnvelopeLevel, core, voice)));
}

u32 GetEndFlags(u32 core) { return Engine().SdGetSwitch(RegisterCode::Of(kEndFlags, core)); }

u32 TransferVoiceData(u32 channel, u32 mode, u32 iop_address, u32 sound_address, u32 size) {
  return Engine().SdVoiceTrans(channel & 1, mode, iop_address, sound_address, size);
}

void StartBlockTransfer(u32 core, u32 mode, u32 iop_address, u32 size) {
  Engine().SdBlockTrans(core & 1, mode, iop_address, size);
}

// The host mixer returns on kStop before it stores address and size, so these zeros do not replace
// the last ones it reports.
void StopBlockTransfer(u32 core) { StartBlockTransfer(core, TransferMode::kStop, 0, 0); }

BlockStatus GetBlockTransferStatus(u32 core) { return {Engine().SdBlockTransStatus(core & 1)}; }

void SetTransferCallback(u32 core, TransferCallback callback) {
  // The callback is handed to the engine selected at this moment and does not move to the other
  // one if SelectMixer later changes the choice.
  if (on_spu2) return iop::SetHostTransferCallback(core, std::move(callback));
  GetHostMixer().SetTransferCallback(core, std::move(callback));
}

}  // namespace gv2::sound::mixer
