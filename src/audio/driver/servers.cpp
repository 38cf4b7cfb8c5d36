// From the requests of the driver's three servers to its operations, and back to their replies.

#include "audio/driver/sound_driver.h"
#include "audio/dsp/register_code.h"
#include "audio/iop_memory.h"
#include "audio/mixer/commands.h"
#include "base/log.h"
#include "runtime/services/disc/iso9660.h"

namespace gv2::sound::rv {
namespace {

using namespace ps2host;

// A reply of all ones means failure, except where the sequence procedures use kPlayerFailed.
constexpr u32 kFailed = ~0u;
constexpr u32 kPlayerFailed = 1;

u32 Result(bool ok, u32 failure = kFailed) { return ok ? 0 : failure; }

// The result is the first of four words and the rest are zero.
RpcBytes Reply(u32 result) { return ReplyWords({result, 0, 0, 0}); }

template <class Record>
RpcBytes ReplyRecord(const Record& record) {
  RpcBytes reply(sizeof record);
  StoreUnaligned(reply.data(), record);
  return reply;
}

// What a short request lacks is zero.
template <class Record>
Record RequestRecord(RpcBytes request) {
  // The request is a copy, so resizing it does not touch the caller's bytes. A longer request is
  // cut to the record.
  request.resize(sizeof(Record));
  return LoadUnaligned<Record>(request.data());
}

VagClip LoadClipByPath(std::string_view path) {
  const DiscImage& disc = GetDiscImage();
  IsoFile file;
  // IsOpen is tested before the search. A closed disc and an unknown path both give an empty clip.
  if (!disc.IsOpen() || !FindIsoFile(disc, WithoutDevice(path), file)) return {};
  return LoadVagClip(file.lba);
}

}  // namespace

// Reads a request as 32-bit words, so number 2 is the word at byte 8. Half and Byte keep only the
// low bits: 0x12345 read as a Half is 0x2345.
class SoundDriver::Arguments {
 public:
  explicit Arguments(const RpcBytes& request) : fields_(request) {}

  u32 operator[](u32 number) const { return fields_.Word(4 * number); }
  u16 Half(u32 number) const { return static_cast<u16>((*this)[number]); }
  u8 Byte(u32 number) const { return static_cast<u8>((*this)[number]); }

 private:
  RpcFields fields_;
};

// Procedures that reply with a record, or take one, are handled first. The others are offered to
// each group in turn until one returns a value. An empty optional means the procedure belongs to
// another group, while kFailed means it was handled and failed, so a group must not return nullopt
// for a failure.
RpcBytes SoundDriver::HandleRvIopSndRpc(u32 function, const RpcBytes& request) {
  const auto procedure = static_cast<DriverProcedure>(function & kDriverProcedureMask);
  const Arguments arguments(request);
  if (procedure == DriverProcedure::kGetStatus) return ReplyRecord(synthesizer_.status());
  if (procedure == DriverProcedure::kGetChannelStates) {
    const MidiPort* const port = synthesizer_.FindPort(arguments[1]);
    // A port that does not exist gets zeros, as if all its channels were silent, and not kFailed.
    return port ? ReplyRecord(GetChannelStates(*port)) : Reply(0);
  }
  if (procedure == DriverProcedure::kSetReverb) {
    // The record starts at byte 0 of the request, unlike the arguments of the groups below, which
    // start at word 1.
    SetReverb(RequestRecord<ReverbRequest>(request));
    return Reply(0);
  }

  std::optional<u32> result = CallGeneral(procedure, arguments);
  if (!result) result = CallPort(procedure, arguments);
  if (!result) result = CallPlayer(procedure, arguments);
  // This group gets the whole function number, because kSetStreamReverb uses its low bit.
  if (!result) result = CallStream(function, arguments);
  if (!result) Log("[sound] RVIOPSND: procedure 0x%X not handled", function);
  return Reply(result.value_or(kFailed));
}

std::optional<u32> SoundDriver::CallGeneral(DriverProcedure procedure, const Arguments& a) {
  switch (procedure) {
    using enum DriverProcedure;
    // The reply is the IOP address of the block that TakeMessages reads, so the caller learns here
    // where to put its records.
    case kInit: Init(); return message_block_ != 0 ? message_block_ : kFailed;
    // A held tick is not started again by kResume or kSendMessages. Only Init brings it back to
    // kStopped, from where StartTick works.
    case kQuit: StopTick(TickState::kHeld); return 0;
    case kSetMasterVolume: SetMasterVolume(a.Half(1)); return 0;
    case kResume: Resume(); return 0;
    case kPause: Pause(); return 0;
    case kSetStereoMode: synthesizer_.SetStereoMode(a.Half(1)); return 0;
    case kSendMessages: TakeMessages(); return 0;

    // The answer is fixed and the mixer is not asked.
    case kIsTransferDone: return 1;
    case kTransfer: return mixer::TransferVoiceData(a[1], a.Half(2), a[3], a[4], a[5]);
    case kUploadSamples:
      // The transfer's result is compared with the size rounded up to 64, so an upload of 100
      // bytes succeeds only when 128 comes back.
      return Result(mixer::TransferVoiceData(a[1], TransferMode::kWrite, a[2], a[3], a[4]) ==
                    AlignUp(a[4], 64));
    case kGetTransferBlock: return transfer_block_;
    case kCopyTransferBlock:
      // The size is limited to the block, so a larger request copies no more than the block holds.
      CopyIopBlock(a[1], transfer_block_, std::min(a[2], kTransferBlockSize));
      return 0;

    case kSetParam: mixer::SetParam(a.Half(1), a.Half(2)); return 0;
    case kSetCoreAttr: mixer::SetCoreAttr(a.Half(1), a.Half(2)); return 0;
    case kBlockTransfer: mixer::StartBlockTransfer(a[1], a.Half(2), a[3], a[4]); return 0;
    case kBlockStatus: return mixer::GetBlockTransferStatus(a[1]).word;

    case kAttachBank: return Result(synthesizer_.AttachBank(a[1], a[2], a[3], a[4]));
    case kGetEnvelope: return BankRef::GetEnvelope(a[1], a[2], a[3]);
    case kSetEnvelope: BankRef::SetEnvelope(a[1], a[2], a[3], a[4]); return 0;
    case kCopyCentredBank:
      // The pans are centred in the copy at a[1] and not in the source. A copy that fails leaves
      // nothing to centre, and the reply is 0 either way.
      if (CopyIopBlock(a[1], a[2], a[3])) BankRef::CentrePans(a[1], a[3]);
      return 0;
    default: return std::nullopt;
  }
}

std::optional<u32> SoundDriver::CallPort(DriverProcedure procedure, const Arguments& a) {
  // This is null for a number of 16 or more, and each case below has to allow for that.
  MidiPort* const port = synthesizer_.FindPort(a[1]);
  switch (procedure) {
    using enum DriverProcedure;
    case kReleaseNotes:
      if (port) synthesizer_.ReleasePortNotes(*port);
      return Result(port);
    case kSetPortPriority:
      // An unknown port is ignored with a reply of 0 here and for the voice limit, whereas
      // releasing notes, setting the volume and counting voices reply kFailed.
      if (port) port->priority = a.Byte(2);
      return 0;
    case kSetVoiceLimit:
      if (port) port->voice_limit = a.Byte(2);
      return 0;
    case kSetPortVolume:
      // Zero needs its own case, because the low four bits are set in every other volume and would
      // leave it at 15. A volume of 100 becomes 200 | 0xF, which is 207.
      if (port) port->volume = a.Half(2) == 0 ? 0 : static_cast<u16>(a[2] * 2 | 0xF);
      return Result(port);
    case kCountVoices: return port ? CountVoicesById(*port, a.Byte(2)) : kFailed;
    default: return std::nullopt;
  }
}

std::optional<u32> SoundDriver::CallPlayer(DriverProcedure procedure, const Arguments& a) {
  // The number is unsigned and is checked before it indexes players_, so a bad one gives null and
  // not a place outside the vector.
  Transport* const player = a[1] < kPlayers ? &players_[a[1]] : nullptr;
  switch (procedure) {
    using enum DriverProcedure;
    case kLoadSequence: return Result(player && player->Load(a[2]), kPlayerFailed);
    case kIsSequenceActive: return player && player->IsPlayingOrPaused();
    case kPlaySequence:
      // Cue must succeed before Continue is tried. A missing player or a failed cue replies 1, but
      // a start that fails replies all ones. The count is signed because RepeatOrStop treats
      // values below 1 differently from a number of plays.
      return player && player->Cue(static_cast<i32>(a[2])) ? Result(player->Continue())
                                                           : kPlayerFailed;
    case kStopSequence: return Result(player && player->StopAndRewind(), kPlayerFailed);
    case kPauseSequence:
      if (player) player->Pause();
      return Result(player, kPlayerFailed);
    case kContinueSequence: return player ? Result(player->Continue()) : kPlayerFailed;
    case kAttachPlayerBank:
      if (!player) return kPlayerFailed;
      player->SetCentresPans(a[5] == 0);
      // The bank goes to the port with the player's own number, where its channels play by
      // default. A failure here replies all ones, although a missing player replies 1.
      return Result(synthesizer_.AttachBank(a[1], a[2], a[3], a[4]));
    case kSetSequenceSpeed:
      if (player) player->SetSpeed(a.Half(2));
      return Result(player, kPlayerFailed);
    default: return std::nullopt;
  }
}

std::optional<u32> SoundDriver::CallStream(u32 function, const Arguments& a) {
  // The two values differ only in bits 4 and 5.
  constexpr u16 kMixWithWetInput = 0xFFC, kMixWithDryInput = 0xFCC;
  DiscStream& stream = streams_[a[1]];
  const DiscStream::State state = stream.progress().state;
  switch (static_cast<DriverProcedure>(function & kDriverProcedureMask)) {
    using enum DriverProcedure;
    case kOpenStream: return Result(streams_.Open(a[1], a[2], a[3]));
    case kPreloadStreams: return streams_.PreloadDiscStreams();
    // Only the value 1 sets the flag; other nonzero values count as false.
    case kPlayStream: return Result(stream.PlayDiscStream(a[2] == 1));
    case kPauseStream: return Result(stream.RequestPause());
    case kStopStream: return Result(stream.StopDiscStream());
    case kCloseStream: streams_.Close(a[1]); return 0;
    case kSetStreamVolume: stream.SetVolume(a.Half(2), a.Half(3)); return 0;
    case kSetStreamReverb:
      // The core is the low bit of the function number. Here a[1] is the switch between the two
      // mixes, not the number of a stream.
      mixer::SetCoreMix(function & 1, a[1] == 1 ? kMixWithWetInput : kMixWithDryInput);
      return 0;
    case kIsStreamActive:
      // Every other state counts as active, so a caller that waits for 0 waits until the stream is
      // stopped or closed.
      return state != DiscStream::State::kClosed && state != DiscStream::State::kStopped;
    default: return std::nullopt;
  }
}

// The reply is remote_result_, which outlives the call. kBlockStatus stores a new value and
// kBlockTransfer sets it to 0, while kSetParam repeats whatever was stored last.
RpcBytes SoundDriver::HandleSdrRpc(u32 function, const RpcBytes& request) {
  const Arguments a(request);
  switch (static_cast<RemoteProcedure>(function & kShortProcedureMask)) {
    using enum RemoteProcedure;
    case kSetParam: mixer::SetParam(a.Half(1), a.Half(2)); break;
    case kBlockTransfer:
      mixer::StartBlockTransfer(a[1], a.Half(2), a[3], a[4]);
      remote_result_ = 0;
      break;
    case kBlockStatus: remote_result_ = mixer::GetBlockTransferStatus(a[1]).word; break;
    default: Log("[sound] sdr: procedure 0x%X not handled", function);
  }
  return Reply(remote_result_);
}

RpcBytes SoundDriver::HandleClipRpc(u32 function, const RpcBytes& request) {
  // The argument is word 0 here, whereas the procedures of the other two servers start at word 1.
  const u32 argument = Arguments(request)[0];
  switch (static_cast<ClipProcedure>(function & kShortProcedureMask)) {
    using enum ClipProcedure;
    case kPlay: clip_.Play(argument != 0); break;
    case kPause: clip_.Pause(); break;
    case kStop: clip_.Stop(); break;
    // This is the only procedure with a result of its own. The others reply 0, even when a load
    // found no clip.
    case kGetState: return Reply(static_cast<u32>(clip_.state()));
    case kLoadSector: clip_.Load(LoadVagClip(argument)); break;
    // The request is read as text from byte 0, so the path takes the place of the argument.
    case kLoadPath: clip_.Load(LoadClipByPath(RpcFields(request).Text(0))); break;
    case kSetVolume: clip_.SetVolume(argument); break;
    case kUnload: clip_.Unload(); break;
    case kResume: clip_.Resume(); break;
    case kSetLoop: clip_.SetLoop(argument != 0); break;
  }
  return Reply(0);
}

}  // namespace gv2::sound::rv
