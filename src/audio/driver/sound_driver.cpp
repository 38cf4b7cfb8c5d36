/*
 * Starts, pauses and stops the driver and runs its tick. Game messages go from the shared block
 * into the port queues in TakeMessages, and the players add theirs in Tick, after which the
 * synthesizer empties the queues into its voices. The tick starts with the first messages or a
 * Resume, and once held it stays off until Init.
 */
#include "audio/driver/sound_driver.h"

#include "audio/dsp/reverb_preset.h"
#include "audio/iop_memory.h"
#include "audio/mixer/commands.h"
#include "runtime/iop/sound/sound_state.h"
#include "runtime/iop/vm.h"

namespace gv2::sound::rv {
namespace {

namespace iop = ps2host::iop;

// This is what kSetPortVolume makes of 256, since 256 * 2 | 0xF is 0x20F.
constexpr u16 kPortVolumeAfterInit = 0x20F;

// The voices go to both sums; the inputs, and core 0 on core 1, only to the dry one.
constexpr u16 kMixAfterInit[kCores] = {0xFC0, 0xFCC};

// A sweep at the rate that never moves.
constexpr u16 kHeldVolume = 0xFFFF;

void ApplyEffectSettings(const ReverbRequest& request) {
  constexpr u32 kTypes = 11;
  // The low four bits choose the type, and 11 to 15 fall back to 0. A mode of 13 therefore
  // switches the effect off below.
  const u32 type = (request.mode & 15) < kTypes ? request.mode & 15 : 0;
  mixer::SetEffectAttr(request.core, {(request.mode & kClearReverb) | type, request.depth_left,
                                      request.depth_right, request.delay, request.feedback});
  mixer::SetEffectEnable(request.core, type != 0);
  mixer::SetEffectReturnVolume(request.core, request.return_left, request.return_right);
}

}  // namespace

SoundDriver::SoundDriver()
    : message_block_(iop::GetVm().AllocMemory(kMessageBlockSize)),
      transfer_block_(iop::GetVm().AllocMemory(kTransferBlockSize)) {
  ResetPlayers();
}

void SoundDriver::Init() {
  mixer::InitMixer();
  for (const u32 core : {0, 1}) mixer::SetCoreMix(core, kMixAfterInit[core]);
  for (const u32 core : {0, 1}) {
    mixer::SetEffectReturnVolume(core, 0, 0);
    mixer::SetInputVolume(core, 0, 0);
  }
  master_volume_ = kFullVolume;
  ResetPlayers();
  // This replaces every port with a fresh one, so it must come before the port volumes are set.
  synthesizer_.ResetVoicesAndPorts();
  for (u32 port = 0; port < Synthesizer::kPorts; ++port) {
    synthesizer_.FindPort(port)->volume = kPortVolumeAfterInit;
  }
  streams_.CloseDiscStreams();
  // The tick is left stopped and not held, so that the next messages or Resume can start it.
  StopTick(TickState::kStopped);
}

void SoundDriver::ResetPlayers() {
  players_.clear();
  for (u32 number = 0; number < kPlayers; ++number) players_.emplace_back(synthesizer_, number);
}

void SoundDriver::Pause() {
  for (const u32 core : {1, 0}) {
    mixer::SetCoreMasterVolume(core, kHeldVolume, kHeldVolume);
    mixer::StopBlockTransfer(core);
    mixer::SetInputVolume(core, 0, 0);
  }
  // The transports keep their kPlaying state while their players are stopped. That is how Resume
  // knows which to start again, and those the game paused itself stay paused.
  for (u32 number = kPlayers; number-- > 0;) players_[number].SetPlayerRunning(false);
}

void SoundDriver::Resume() {
  for (u32 number = kPlayers; number-- > 0;) players_[number].SetPlayerRunning(true);
  // A tick that had to be started runs once at once, without waiting out the first period. One
  // that was already running keeps its schedule.
  if (StartTick()) Tick();
  for (const u32 core : {1, 0}) {
    streams_[core].RestartDiscStream(true);
    RestoreMasterVolume(core);
  }
}

void SoundDriver::SetMasterVolume(u16 volume) {
  master_volume_ = volume;
  for (const u32 core : {0, 1}) RestoreMasterVolume(core);
}

void SoundDriver::RestoreMasterVolume(u32 core) {
  // Core 0 passes through core 1, so it stays at full volume. Otherwise the master volume would be
  // applied to it twice.
  const u16 volume = core == 1 ? master_volume_ : kFullVolume;
  mixer::SetCoreMasterVolume(core, volume, volume);
}

// Both cores are silenced and their transfers stopped while the effect changes, though the request
// names only one core. The volumes and streams are brought back afterwards.
void SoundDriver::SetReverb(const ReverbRequest& request) {
  for (const u32 core : {1, 0}) {
    mixer::SetCoreMasterVolume(core, 0, 0);
    mixer::StopBlockTransfer(core);
  }
  ApplyEffectSettings(request);
  for (const u32 core : {1, 0}) {
    RestoreMasterVolume(core);
    streams_[core].RestartDiscStream(false);
  }
}

// The first record that is damaged or does not fit is dropped with all after it.
void SoundDriver::TakeMessages() {
  const std::span<u8> block = IopMemoryFrom(message_block_);
  ps2host::ByteReader reader(block);
  // The first word counts the bytes of the records after it, so a count of 20 ends at byte 24. The
  // minimum keeps a larger count inside the block.
  const size_t end = std::min<size_t>(sizeof(u32) + reader.U32(), kMessageBlockSize);
  while (reader.position() < end) {
    const auto record = reader.Read<MessageRecord>();
    MidiPort* const port = synthesizer_.FindPort(record.port);
    if (record.marker != MessageRecord::kMarker || port == nullptr) break;
    if (!port->queue.Append(reader.Bytes(record.length))) break;
  }
  // Clearing the count keeps the next call from playing the same records again.
  ps2host::StoreUnaligned<u32>(block.data(), 0);
  StartTick();
}

bool SoundDriver::StartTick() {
  if (tick_state_ != TickState::kStopped) return false;
  tick_state_ = TickState::kRunning;
  // The period is given in nanoseconds, 4,167,000 of them. The callback holds this, so the driver
  // must not move or go away while the tick runs.
  iop::SetSoundTick(u64{kTickMicros} * 1000, [this](u64) { Tick(); });
  return true;
}

void SoundDriver::StopTick(TickState state) {
  tick_state_ = state;
  iop::SetSoundTick(0, nullptr);
}

// The players go first so that their messages sound in this same tick. Repeats come last, once the
// final messages of an ended song have left the queues.
void SoundDriver::Tick() {
  AdvancePlayers();
  synthesizer_.UpdateMessagesAndVoices();
  for (u32 number = kPlayers; number-- > 0;) players_[number].RepeatOrStop();
}

void SoundDriver::AdvancePlayers() {
  for (Transport& player : players_) player.Advance();
}

}  // namespace gv2::sound::rv
