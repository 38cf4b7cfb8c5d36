// The console SDK's movie library on the host ("native video"): the game's movie player keeps
// running as guest code, and its calls of the library are answered here, with the host decoder
// in place of the IPU's macroblock work. EE thread only.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <unordered_map>

#include "runtime/core/context.h"
#include "runtime/core/function_entry.h"
#include "video/mpeg/demuxer.h"
#include "video/mpeg2/decoder.h"

namespace ps2host {

struct MpegCallback {
  u32 function = 0;
  u32 data = 0;
};

// The host's side of one MPEG record of the game.
struct MpegInstance {
  u32 record = 0;
  u32 work_area = 0;
  u32 work_area_size = 0;
  bool end = false;
  bool reference_error = false;
  u32 picture_count = 0;
  std::unique_ptr<MpegVideoDecoder> decoder;
  std::unique_ptr<PssDemuxer> demuxer;
  std::unordered_map<u32, MpegCallback> callbacks;
  std::map<std::pair<u32, u32>, MpegCallback> stream_callbacks;  // by (type, channel)
};

struct MpegHleState {
  std::unordered_map<u32, std::unique_ptr<MpegInstance>> instances;
  std::unordered_map<u32, lifted::HostFunction> replaced;  // the translations that overrides hid
  const FunctionEntry* rows = nullptr;
  u64 row_count = 0;
  bool fill_picture_buffer = false;
};

MpegHleState& GetMpegHleState();

// True while a native-video instance exists; the port layer also clears it after a movie.
extern bool NativeVideoActive;

// PS2HOST_NATIVE_VIDEO when present ("0", "off", "false" switch it off), else the setting
// native_video.
bool NativeVideoEnabled();

// With native video off, runs the game's own routine for the guest function being called.
bool RunOriginalMpegRoutine(lifted::Context& ctx);

MpegInstance* FindMpegInstance(u32 record);

// Binds the library's routines that `rows` names.
void BindMpegRoutinesFromTable(std::span<const FunctionEntry> rows);
// Binds one routine, by its name, at a guest address.
bool BindMpegRoutine(const char* name, u32 pc);

// Calls a callback of the player's as the SDK does: a 64-byte block on the guest stack whose first
// word is the type; registers and stack are as before afterwards, but for the budget.
struct MpegCallbackResult {
  u64 v0;     // the callback's answer
  u32 block;  // where the block lay; it may hold the callback's results
};
MpegCallbackResult CallMpegCallback(lifted::Context& ctx, u32 type, u32 function, u32 data,
                                    u32 record);

void HleSceMpegInit(lifted::Context& ctx);
void HleSceMpegCreate(lifted::Context& ctx);
void HleSceMpegDelete(lifted::Context& ctx);
void HleSceMpegAddCallback(lifted::Context& ctx);
void HleSceMpegAddStrCallback(lifted::Context& ctx);
void HleSceMpegReset(lifted::Context& ctx);
void HleSceMpegIsEnd(lifted::Context& ctx);
void HleSceMpegIsRefIErr(lifted::Context& ctx);
void HleSceMpegSetDecodeMode(lifted::Context& ctx);
void HleSceMpegDemuxPss(lifted::Context& ctx);
void HleSceMpegDemuxPssRing(lifted::Context& ctx);
void HleSceMpegGetPicture(lifted::Context& ctx);

void DemuxImpl(lifted::Context& ctx, bool ring);
// Where the demultiplexer sends an instance's video, and its private-stream payloads.
void MpegVideoSink(MpegInstance& instance, const u8* data, u64 size, u64 time_stamp,
                   bool has_time_stamp);
void DemuxStreamSink(lifted::Context& ctx, MpegInstance& instance, u8 sub_stream, const u8* data,
                     u64 size, u64 time_stamp, bool has_time_stamp);
void RunBackgroundCallback(lifted::Context& ctx, MpegInstance& instance);

}  // namespace ps2host
