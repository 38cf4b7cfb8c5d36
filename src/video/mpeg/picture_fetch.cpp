// sceMpegGetPicture: the next picture in display order, fed from the IPU's input, with the game's
// callbacks called as the SDK calls them.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/core/bus.h"
#include "video/ipu/ipu.h"
#include "video/mpeg/mpeg_library.h"
#include "video/mpeg/picture_path.h"

namespace ps2host {
namespace {

using lifted::reg::a0;
using lifted::reg::a1;
using lifted::reg::a2;
using lifted::reg::v0;

constexpr u64 kInputPiece = 0x4000;
constexpr u32 kAttempts = 4096;
constexpr u32 kNeedsData = 1, kBackground = 4, kTimeStamp = 5;

// The pointer stays valid while other types are added, but not after the instance is deleted. The
// entry may hold a function of 0, which callers must check.
const MpegCallback* Callback(const MpegInstance& instance, u32 type) {
  const auto found = instance.callbacks.find(type);
  return found == instance.callbacks.end() ? nullptr : &found->second;
}

// Moves up to about one piece from the IPU to the decoder; 0 means that nothing was waiting.
u64 TakeInput(MpegInstance& instance) {
  std::vector<u8> bytes;
  const u64 taken = IpuTakeInput(bytes, kInputPiece);
  instance.decoder->Append(bytes.data(), bytes.size());
  return taken;
}

bool StreamEnded(const MpegInstance& instance) {
  return instance.demuxer->end || instance.decoder->end_of_sequence();
}

void Deliver(lifted::Context& ctx, u32 record, DecodedPicture& picture, u32 buffer,
             u32 macroblocks) {
  // Set before the callback, whose register changes are undone, so the early return below also
  // answers 0.
  ctx.gpr[v0] = 0;
  MpegInstance* found = FindMpegInstance(record);
  if (const MpegCallback* stamp = Callback(*found, kTimeStamp); stamp && stamp->function) {
    const MpegCallbackResult result =
        CallMpegCallback(ctx, kTimeStamp, stamp->function, stamp->data, record);
    // The callback leaves its stamp at +8 of the block. A value with the top bit set means none,
    // and a stamp the decoder already has takes precedence.
    const u64 t = result.block == 0 ? ~u64{0} : GetBus().Read(result.block + 8, 8);
    if (static_cast<i64>(t) >= 0 && !picture.has_time_stamp) {
      picture.time_stamp = static_cast<i64>(t);
      picture.has_time_stamp = 1;
    }
    // The callback may have deleted the instance.
    if (!(found = FindMpegInstance(record))) return;
  }
  MpegInstance& instance = *found;
  ++instance.picture_count;
  if (const u32 record = instance.record) {
    Bus& bus = GetBus();
    bus.Write(record, picture.width, 4);
    bus.Write(record + 4, picture.height, 4);
    bus.Write(record + 8, instance.picture_count, 4);
    bus.Write(record + 16, static_cast<u64>(picture.time_stamp), 8);
    bus.Write(record + 24, static_cast<u64>(picture.time_stamp), 8);
    bus.Write(record + 40, picture.has_time_stamp, 8);
    bus.Write(record + 48, picture.has_time_stamp, 8);
  }
  PublishNativeVideoPicture(picture);
  if (GetMpegHleState().fill_picture_buffer && buffer && macroblocks) {
    if (u8* host = GetBus().Translate(buffer, macroblocks * 1024)) {
      FillGuestPictureBuffer(picture, host, macroblocks, NativeVideoNearest());
    }
  }
}

}  // namespace

void RunBackgroundCallback(lifted::Context& ctx, MpegInstance& instance) {
  if (const MpegCallback* background = Callback(instance, kBackground);
      background && background->function) {
    CallMpegCallback(ctx, kBackground, background->function, background->data, instance.record);
  }
}

// Tries what the decoder and the IPU already hold, then asks the game for data until a picture
// comes out, the stream ends or the game has no more. An unknown record answers all ones; the
// other paths answer 0, with or without a picture.
void HleSceMpegGetPicture(lifted::Context& ctx) {
  if (RunOriginalMpegRoutine(ctx)) return;
  const u32 record = ctx.Word(a0), buffer = ctx.Word(a1), macroblocks = ctx.Word(a2);
  MpegInstance* instance = FindMpegInstance(record);
  if (!instance) {
    ctx.gpr[v0] = ~u64{0};
    return;
  }
  RunBackgroundCallback(ctx, *instance);
  // Each callback may delete or replace the instance.
  if (!(instance = FindMpegInstance(record))) {
    ctx.gpr[v0] = 0;
    return;
  }
  DecodedPicture picture;
  bool got = instance->decoder->NextPicture(picture, false);
  if (!got && TakeInput(*instance)) got = instance->decoder->NextPicture(picture, false);

  const MpegCallback* needs_data = Callback(*instance, kNeedsData);
  // Each round takes waiting input first and calls the game only if that yields no picture. The
  // attempt limit ends a wait in which the game keeps promising data that never completes one.
  for (u32 attempt = 0; !got; ++attempt) {
    if (attempt >= kAttempts || StreamEnded(*instance)) break;
    if (TakeInput(*instance) && (got = instance->decoder->NextPicture(picture, false))) break;
    if (!needs_data || needs_data->function == 0) break;
    const i32 answer = static_cast<i32>(
        CallMpegCallback(ctx, kNeedsData, needs_data->function, needs_data->data, record).v0);
    // The callback is guest code and may have deleted the instance, so the old pointer must not be
    // used.
    instance = FindMpegInstance(record);
    if (!instance) {
      ctx.gpr[v0] = 0;
      return;
    }
    if (TakeInput(*instance) && (got = instance->decoder->NextPicture(picture, false))) break;
    // Tried even when the IPU had nothing, because the callback may have fed the decoder directly
    // through a demultiplexing call.
    got = instance->decoder->NextPicture(picture, false);
    // An answer of 0 or less means the game has no more data for now; leaving here does not mark
    // the movie as ended.
    if (got || answer <= 0 || StreamEnded(*instance)) break;
    // Lets the player's background work run every 16th round, at attempts 15, 31 and so on, during
    // a long wait.
    if (attempt % 16 == 15) {
      RunBackgroundCallback(ctx, *instance);
      if (!(instance = FindMpegInstance(record))) {
        ctx.gpr[v0] = 0;
        return;
      }
    }
    // Looked up again, as the callback table may have changed or belong to a new instance.
    needs_data = Callback(*instance, kNeedsData);
  }
  if (!got) {
    if (StreamEnded(*instance)) {
      // Only after the stream's end is the decoder asked with true; the end flag is set once that
      // too gives no picture, so pictures still held come out first.
      got = instance->decoder->NextPicture(picture, true);
      if (!got) instance->end = true;
    }
    if (!got) {
      ctx.gpr[v0] = 0;
      return;
    }
  }
  Deliver(ctx, record, picture, buffer, macroblocks);
}

}  // namespace ps2host
