/*
 * Drives the sound driver through its RPC servers and captures its output in a WAV file. The
 * constructor starts the virtual clock, installs the driver and connects the audio sinks to the
 * capture; from then on time moves only in Run. Init must come before Send, which writes into the
 * block whose address Init obtains. Finish closes the capture before reading it back.
 */
#include "support/sound/sound_rig.h"

#include <cmath>
#include <stdexcept>

#include "audio/driver/install.h"
#include "audio/driver/protocol.h"
#include "audio/output/audio_output.h"
#include "base/clock.h"
#include "runtime/iop/sif/rpc_registry.h"
#include "runtime/iop/sound/clocking.h"
#include "runtime/iop/sound/sound_state.h"
#include "runtime/iop/vm.h"
#include "runtime/services/rpc_message.h"

namespace test {

using namespace ps2host;

u32 PutInIop(const Bytes& bytes) {
  const u32 address = iop::GetVm().AllocMemory(bytes.size());
  iop::GetVm().WriteBytes(address, bytes);
  return address;
}

SoundRig::SoundRig() {
  GetEmulationClock().Start(true);
  gv2::sound::InstallSoundDriver();
  AudioOutput& output = GetAudioOutput();
  if (!output.OpenAudioWav(directory_ / "sound.wav")) throw std::runtime_error("no capture");
  iop::ConnectAudioSinks(std::bind_front(&AudioOutput::PushAudioS16, &output),
                         std::bind_front(&AudioOutput::PushAudioFloat, &output));
  // The engine's clock starts at the first time other than 0 that it is given.
  Run(0.001);
}

void SoundRig::Run(double seconds) {
  // Steps of at most 1000 microseconds, with the driver advanced after each: 0.0025 seconds are
  // run as 1000, 1000 and 500.
  for (i64 left = std::llround(seconds * 1e6); left > 0; left -= 1000) {
    iop::SkipIopTime(std::min<i64>(left, 1000));
    iop::AdvanceNative(iop::IopClockMicros());
  }
}

Recording SoundRig::Finish() {
  GetAudioOutput().StopAudioOutput();
  return ReadWav(directory_ / "sound.wav");
}

Bytes SoundRig::Request(u32 server, u32 function, const Bytes& request) {
  return FindRpcServer(server)(function, request);
}

Bytes SoundRig::Reply(u32 function, std::initializer_list<u32> arguments) {
  // Word 0 stays zero, and each argument is then written at the current end of the request.
  Bytes request(4);
  for (const u32 argument : arguments) SetReplyWord(request, request.size(), argument);
  return Request(gv2::sound::rv::kDriverServerId, function, request);
}

i32 SoundRig::Call(u32 function, std::initializer_list<u32> arguments) {
  return RpcFields(Reply(function, arguments)).Signed(0);
}

void SoundRig::Init() { message_block_ = Call(0x10); }

u32 SoundRig::LoadBank(u32 port, const Bank& bank) {
  const u32 size = bank.samples.size();
  // Sound memory is handed out upwards and not given back. A first bank of 32 bytes sits at
  // 0x5010, and the next starts at 0x5030.
  const u32 base = std::exchange(free_sound_memory_, free_sound_memory_ + size);
  const u32 address = PutInIop(bank.header);
  // The samples are transferred first; the second call then attaches the header with the same base
  // address.
  if (Call(0x1000, {0, PutInIop(bank.samples), base, size}) != 0 ||
      Call(0x1010, {port, base, address, 0}) != 0) {
    throw std::runtime_error("the driver refused the bank");
  }
  return address;
}

void SoundRig::Send(u8 port, const Bytes& messages) {
  iop::Vm& vm = iop::GetVm();
  // The count covers the three bytes before the messages too: a message of 3 bytes gives 6, then
  // 0xFF, the port, 3 and the message from offset 7. The length has one byte, so at most 255 fit.
  vm.Write<u32>(message_block_, 3 + messages.size());
  vm.WriteBytes(message_block_ + 4, Bytes{0xFF, port, static_cast<u8>(messages.size())});
  vm.WriteBytes(message_block_ + 7, messages);
  Call(0x1080);
}

}  // namespace test
