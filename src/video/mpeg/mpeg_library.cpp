/*
 * Puts host handlers in place of the game's movie-library routines and keeps one instance, with
 * its own decoder and demultiplexer, for each guest record. Binding registers the overrides and
 * remembers the translations they hide, so that a handler can still run the game's own routine
 * when native video is off. After that, create makes the instance, the add calls fill its callback
 * tables, and the demultiplexing and picture calls look it up by record. The guest may delete an
 * instance from inside a callback, so a pointer to one has to be looked up again after guest code
 * has run.
 */
#include "video/mpeg/mpeg_library.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/notes.h"
#include "base/settings.h"
#include "runtime/core/bus.h"
#include "runtime/core/call_stack.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/function_table.h"
#include "video/ipu/ipu.h"
#include "video/mpeg/picture_path.h"

namespace ps2host {

using lifted::reg::a0;
using lifted::reg::a1;
using lifted::reg::a2;
using lifted::reg::a3;
using lifted::reg::sp;
using lifted::reg::t0;
using lifted::reg::v0;

bool NativeVideoActive = false;

namespace {

struct Routine {
  const char* name;
  lifted::HostFunction host_fn;
};

// Maps SDK names to handlers. The RAW8 variant of the picture call shares the handler of the plain
// one.
constexpr Routine kRoutines[] = {
    {"sceMpegInit", HleSceMpegInit},
    {"sceMpegCreate", HleSceMpegCreate},
    {"sceMpegDelete", HleSceMpegDelete},
    {"sceMpegAddCallback", HleSceMpegAddCallback},
    {"sceMpegAddStrCallback", HleSceMpegAddStrCallback},
    {"sceMpegReset", HleSceMpegReset},
    {"sceMpegIsEnd", HleSceMpegIsEnd},
    {"sceMpegIsRefIErr", HleSceMpegIsRefIErr},
    {"sceMpegSetDecodeMode", HleSceMpegSetDecodeMode},
    {"sceMpegDemuxPssRing", HleSceMpegDemuxPssRing},
    {"sceMpegDemuxPss", HleSceMpegDemuxPss},
    {"sceMpegGetPicture", HleSceMpegGetPicture},
    {"sceMpegGetPictureRAW8", HleSceMpegGetPicture},
};

const Routine* FindRoutine(const char* name) {
  if (!name) return nullptr;
  for (const Routine& routine : kRoutines) {
    if (std::strcmp(routine.name, name) == 0) return &routine;
  }
  return nullptr;
}

// The translation that an override hid for the routine now running, or null.
lifted::HostFunction ReplacedTranslation() {
  // The key is the guest address on top of the call stack, so this gives the right answer only
  // while the overridden routine itself is the innermost guest call.
  const GuestCallStack& stack = CurrentGuestCallStack();
  if (stack.Size() == 0) return nullptr;
  const MpegHleState& state = GetMpegHleState();
  const auto found = state.replaced.find(stack.Top());
  return found == state.replaced.end() ? nullptr : found->second;
}

void MakeInstance(u32 record, u32 work_area, u32 work_area_size) {
  auto instance = std::make_unique<MpegInstance>();
  instance->record = record;
  instance->work_area = work_area;
  instance->work_area_size = work_area_size;
  instance->decoder = std::make_unique<MpegVideoDecoder>();
  instance->demuxer = std::make_unique<PssDemuxer>();
  // The sink can hold a plain pointer: the instance stays at its heap address when the owning
  // pointer moves into the map, and it owns the demultiplexer that holds the sink.
  MpegInstance* bound = instance.get();
  instance->demuxer->video_sink = [bound](const u8* data, u64 size, u64 time_stamp, bool has) {
    MpegVideoSink(*bound, data, size, time_stamp, has);
  };
  // Creating a record a second time destroys its earlier instance along with the decoder, the
  // buffered input and the callbacks.
  GetMpegHleState().instances[record] = std::move(instance);
}

}  // namespace

void MpegVideoSink(MpegInstance& instance, const u8* data, u64 size, u64 time_stamp,
                   bool has_time_stamp) {
  instance.decoder->Feed(data, size, time_stamp, has_time_stamp);
}

MpegHleState& GetMpegHleState() {
  static MpegHleState state;
  return state;
}

bool NativeVideoEnabled() {
  if (const char* value = std::getenv("PS2HOST_NATIVE_VIDEO")) {
    const std::string text = value;
    // The comparison is exact, so "OFF" in capitals leaves native video on. A variable that is
    // present overrides the setting either way.
    return !(text == "0" || text == "off" || text == "false");
  }
  return Settings::GetBool("native_video", true);
}

// True means that the call has been answered and the handler must return at once. With native
// video off but no translation recorded, it returns false and the host handler answers after all.
bool RunOriginalMpegRoutine(lifted::Context& ctx) {
  if (NativeVideoEnabled()) return false;
  const lifted::HostFunction translation = ReplacedTranslation();
  if (!translation) return false;
  translation(ctx);
  return true;
}

MpegInstance* FindMpegInstance(u32 record) {
  MpegHleState& state = GetMpegHleState();
  const auto found = state.instances.find(record);
  return found == state.instances.end() ? nullptr : found->second.get();
}

void BindMpegRoutinesFromTable(std::span<const FunctionEntry> rows) {
  MpegHleState& state = GetMpegHleState();
  // Only the pointer is kept, for later searches by BindMpegRoutine, so the table must outlive the
  // bindings.
  state.rows = rows.data();
  state.row_count = rows.size();
  if (rows.empty()) return;
  for (const FunctionEntry& row : rows) {
    const Routine* routine = FindRoutine(row.name);
    if (!routine) continue;
    state.replaced[row.guest_pc] = row.host_fn;
    RegisterOverride(row.guest_pc, routine->host_fn, routine->name);
    const std::string name = routine->name;
    NoteOnce("sdk " + name, "SDK routine " + name + " runs via native MPEG-2 video HLE");
  }
}

// Looks in the table given earlier for the translation at this address. Without one the override
// is still registered, but the routine then has no original to fall back on.
bool BindMpegRoutine(const char* name, u32 pc) {
  const Routine* routine = FindRoutine(name);
  if (!routine || pc == 0) return false;
  MpegHleState& state = GetMpegHleState();
  for (u64 i = 0; state.rows && i < state.row_count; ++i) {
    const FunctionEntry& row = state.rows[i];
    if (row.guest_pc == pc && row.host_fn) {
      state.replaced[pc] = row.host_fn;
      break;
    }
  }
  RegisterOverride(pc, routine->host_fn, routine->name);
  return true;
}

MpegCallbackResult CallMpegCallback(lifted::Context& ctx, u32 type, u32 function, u32 data,
                                    u32 record) {
  const lifted::Context saved = ctx;
  // The block lies just below the caller's stack pointer, which moves down with it so that the
  // callback's own frames stay clear of it. After the restore the block is free stack again: read
  // results from it before any more guest code runs.
  const u32 block = static_cast<u32>(ctx.gpr[sp]) - 64;
  ctx.SetWord(sp, block);
  Bus& bus = GetBus();
  const u8 zeros[64] = {};
  bus.WriteBlock(block, zeros, sizeof zeros);
  bus.Write(block, type, 4);
  ctx.gpr[a0] = record;
  ctx.gpr[a1] = block;
  ctx.gpr[a2] = data;
  CallGuestFunction(ctx, function);
  // Has to be read before the restore, which puts back the caller's v0.
  const u64 v0_after = ctx.gpr[v0];
  const i64 budget = ctx.budget;
  const u32 preempt = ctx.preempt_request;
  ctx = saved;
  ctx.budget = budget;
  ctx.preempt_request = preempt;
  return {v0_after, block};
}

void HleSceMpegInit(lifted::Context& ctx) {
  if (RunOriginalMpegRoutine(ctx)) return;
  GetMpegHleState().fill_picture_buffer = std::getenv("PS2HOST_NATIVE_VIDEO_FILL_VOBUF") != nullptr;
  ctx.gpr[v0] = 0;
}

void HleSceMpegCreate(lifted::Context& ctx) {
  if (RunOriginalMpegRoutine(ctx)) return;
  // Read before the translation runs, since that may overwrite the argument registers.
  const u32 record = ctx.Word(a0), work_area = ctx.Word(a1), size = ctx.Word(a2);
  // With native video on, the game's own routine still runs first and sets up the guest memory it
  // manages; its return value is replaced below.
  if (const lifted::HostFunction translation = ReplacedTranslation()) translation(ctx);
  MakeInstance(record, work_area, size);
  NativeVideoActive = true;
  if (record != 0) {
    Bus& bus = GetBus();
    // Clears the fields at +0, +4 and +8 that picture delivery later fills with width, height and
    // picture count.
    bus.Write(record, 0, 4);
    bus.Write(record + 4, 0, 4);
    bus.Write(record + 8, 0, 4);
    bus.Write(record + 32, 0, 8);
  }
  NoteOnce("native_video sceMpegCreate",
           "native video: sceMpegCreate intercepted (GPU YUV420 path active)");
  ctx.SetWord(v0, record);
}

void HleSceMpegDelete(lifted::Context& ctx) {
  if (RunOriginalMpegRoutine(ctx)) return;
  MpegHleState& state = GetMpegHleState();
  state.instances.erase(ctx.Word(a0));
  // The active flag and the published picture are shared by all instances, so they go only with
  // the last one.
  if (state.instances.empty()) {
    NativeVideoActive = false;
    ClearNativeVideoPicture();
  }
  ctx.gpr[v0] = 0;
}

void HleSceMpegAddCallback(lifted::Context& ctx) {
  if (RunOriginalMpegRoutine(ctx)) return;
  if (MpegInstance* instance = FindMpegInstance(ctx.Word(a0))) {
    // Registering a type again replaces its entry, and a function of 0 turns it off, as callers
    // test for that.
    instance->callbacks[ctx.Word(a1)] = {ctx.Word(a2), ctx.Word(a3)};
  }
  ctx.gpr[v0] = 0;
}

void HleSceMpegAddStrCallback(lifted::Context& ctx) {
  if (RunOriginalMpegRoutine(ctx)) return;
  if (MpegInstance* instance = FindMpegInstance(ctx.Word(a0))) {
    instance->stream_callbacks[{ctx.Word(a1), ctx.Word(a2)}] = {ctx.Word(a3), ctx.Word(t0)};
  }
  ctx.gpr[v0] = 0;
}

void HleSceMpegReset(lifted::Context& ctx) {
  if (RunOriginalMpegRoutine(ctx)) return;
  if (MpegInstance* instance = FindMpegInstance(ctx.Word(a0))) {
    instance->decoder->Reset();
    instance->demuxer->Clear();
    instance->end = instance->reference_error = false;
    instance->picture_count = 0;
  }
  // There is one IPU for all records, so it is reset even when the record is unknown. The stalled
  // flag is cleared separately because IpuReset leaves it.
  IpuReset();
  GetIpuState().stalled = 0;
  ctx.gpr[v0] = 0;
}

void HleSceMpegIsEnd(lifted::Context& ctx) {
  if (RunOriginalMpegRoutine(ctx)) return;
  const MpegInstance* instance = FindMpegInstance(ctx.Word(a0));
  // The flag is set by the demultiplexing calls on an end unit, and by the picture call once the
  // decoder has nothing left to give.
  ctx.gpr[v0] = instance && instance->end ? 1 : 0;
}

void HleSceMpegIsRefIErr(lifted::Context& ctx) {
  if (RunOriginalMpegRoutine(ctx)) return;
  const MpegInstance* instance = FindMpegInstance(ctx.Word(a0));
  ctx.gpr[v0] = instance && instance->reference_error ? 1 : 0;
}

void HleSceMpegSetDecodeMode(lifted::Context& ctx) {
  if (RunOriginalMpegRoutine(ctx)) return;
  ctx.gpr[v0] = 0;
}

void HleSceMpegDemuxPss(lifted::Context& ctx) {
  if (RunOriginalMpegRoutine(ctx)) return;
  DemuxImpl(ctx, false);
}

void HleSceMpegDemuxPssRing(lifted::Context& ctx) {
  if (RunOriginalMpegRoutine(ctx)) return;
  DemuxImpl(ctx, true);
}

}  // namespace ps2host
