/*
 * Turns renderer calls into records in buffer_ and hands them to the GPU command thread, which
 * replays them on the wrapped renderer in call order. A buffer goes over when it reaches 64 KiB,
 * when a frame ends, or when an answer has to come from the wrapped renderer itself, which Idle
 * then lends out. Draws under an unchanged state lengthen the record that ends the buffer.
 * surfaces_ and sent_state_ describe how things will stand once the queue has run, so they belong
 * to the producer's thread.
 */
#include "gpu/display/threaded_gs_renderer.h"

#include <array>
#include <cstring>
#include <optional>
#include <thread>

#include "base/clock.h"
#include "base/log.h"
#include "base/switches.h"
#include "base/text.h"
#include "gpu/display/threaded/command_executor.h"
#include "gpu/display/threaded/command_queue.h"
#include "gpu/display/threaded/predictions.h"
#include "gpu/gpu.h"
#include "gpu/scale_rule.h"

namespace ps2gpu {
namespace {

using enum GpuCommand::Id;

// Why the producer waited for the queue.
enum class Wait {
  // The values index kWaitLabels and waits_, so a new reason needs its label at the same position.
  // kSetScale also covers a change of the upscaled region. FlushQueue counts kQueueFull, Idle the
  // others.
  kSetScale,
  kBlockCompression,
  kHasTarget,
  kMemoryRead,
  kReadDepth,
  kReadTexture,
  kDisplayTarget,
  kReadTarget,
  kReadTargetFull,
  kQueueFull,
};
constexpr std::array kWaitLabels = {
    "SetScale",    "BlockCompression", "HasTarget",  "MemoryRead",     "ReadDepth",
    "ReadTexture", "DisplayTarget",    "ReadTarget", "ReadTargetFull", "queue full"};
constexpr u32 kFramesPerLogLine = 60;
constexpr size_t kTriangleVertices = 3;

std::span<const u32> Pixels(const u32* pixels, u32 width, u32 height) {
  // The width is widened before the multiplication: 65536 by 65536 would come to 0 in 32 bits.
  return {pixels, size_t{width} * height};
}

std::span<const u8> Bytes(const void* data, size_t count) {
  return {static_cast<const u8*>(data), count};
}

class ThreadedGsRenderer final : public GsRenderer {
 public:
  // `inner` must not be null, as the initialisers dereference it. The scale is read before the
  // thread exists, so the two threads cannot meet in the wrapped renderer.
  explicit ThreadedGsRenderer(std::unique_ptr<GsRenderer> inner)
      : inner_(std::move(inner)),
        scale_{.scale = inner_->GetScale()},
        executor_(*inner_),
        thread_(&ThreadedGsRenderer::GpuCommandThread, this) {}

  // What is left in buffer_ has to be pushed before Stop, as Run returns once it is stopped and
  // nothing is pending. The join keeps the members alive until the thread is done with them.
  ~ThreadedGsRenderer() override {
    FlushQueue();
    queue_.Stop();
    thread_.join();
  }

  // --- Draws ---

  void Draw(const DrawState& state, const DrawVertex* vertices, size_t count) override {
    // Fewer than three vertices make no triangle, so such a draw announces no surface.
    if (count >= kTriangleVertices) surfaces_.AddDraw(state);
    if (WasSent(state)) return AppendDraw(vertices, count, 1);
    sent_state_ = state;
    Queue(kDraw, state, static_cast<u32>(count), std::span(vertices, count));
  }

  void DrawSameState(const DrawState& state, const DrawVertex* vertices, size_t count) override {
    // The caller vouches for the rest of the state, so `gouraud` alone is compared. Before a first
    // state has been sent, the full Draw has to send one.
    if (!sent_state_ || sent_state_->gouraud != state.gouraud) return Draw(state, vertices, count);
    AppendDraw(vertices, count, 1);
  }

  void DrawRun(const DrawState& state, const DrawVertex* vertices, size_t per_draw,
               size_t draws) override {
    if (per_draw == 0 || draws == 0) return;
    if (per_draw >= kTriangleVertices) surfaces_.AddDraw(state);
    if (!WasSent(state)) {
      sent_state_ = state;
      Queue(kSetState, state);
    }
    AppendDraw(vertices, per_draw, draws);
  }

  void DrawMesh(const DrawState& state, u64 key, const float* parameters) override {
    surfaces_.AddDraw(state);
    sent_state_ = state;
    Queue(kDrawMesh, state, key, std::span(parameters, kSmallMeshBlockFloats));
  }

  void DrawMeshParams(const DrawState& state, u64 key, const MeshParams& params) override {
    surfaces_.AddDraw(state);
    sent_state_ = state;
    const std::span floats(params.floats, params.float_count);
    // Null indices count as none, whatever index_count says. Both counts precede the arrays, so
    // that the reader can tell where the floats end.
    const std::span indices(params.indices, params.indices ? params.index_count : 0);
    Queue(kDrawMeshParams, state, key, params.kind, static_cast<u32>(floats.size()),
          static_cast<u32>(indices.size()), floats, indices);
  }

  void Flush() override { Queue(kFlush); }

  // The flush sends off even a frame whose records are far below the hand-over size; they would
  // otherwise sit in buffer_ until later calls filled it. frames_ stands still while logging is
  // off.
  void EndFrame() override {
    Queue(kEndFrame);
    FlushQueue();
    if (log_waits_ && ++frames_ % kFramesPerLogLine == 0) LogWaits();
  }

  // --- Other queued operations ---

  void UploadTexture(u64 key, const u32* rgba, u32 width, u32 height) override {
    // The pixels are copied into the buffer, so the caller may reuse its memory as soon as the
    // call returns.
    Queue(kUploadTexture, key, width, height, Pixels(rgba, width, height));
  }
  void DecodeTexture(u64 key, const TextureDecode& decode) override {
    // The palette's bytes travel in the record, since the memory behind the pointer in `decode`
    // may have changed by the time the record is read.
    Queue(kDecodeTexture, key, decode, u32{decode.palette != nullptr},
          Bytes(decode.palette, decode.palette ? kClutBytes : 0));
  }
  void DropTexture(u64 key) override { Queue(kDropTexture, key); }
  void UseReplacement(u64 texture_key, u64 replacement_key) override {
    Queue(kUseReplacement, texture_key, replacement_key);
  }
  void LinkReplacement(u64 key, u64 other_key) override { Queue(kLinkReplacement, key, other_key); }
  void LoadClut(const ClutLoad& load) override { Queue(kLoadClut, load); }
  void UploadClut(const void* clut, u32 mask) override {
    Queue(kUploadClut, mask, Bytes(clut, kClutBytes));
  }
  void UploadMesh(u64 key, const MeshVertex* vertices, size_t vertex_count, const u32* indices,
                  size_t index_count) override {
    Queue(kUploadMesh, key, u64{vertex_count}, u64{index_count}, std::span(vertices, vertex_count),
          std::span(indices, index_count));
  }
  void DropMesh(u64 key) override { Queue(kDropMesh, key); }
  void MemoryWrite(u32 first_block, u32 end_block, const void* data) override {
    // A reversed range sends no bytes; subtracting 12 from 10 would wrap to 4294967294 blocks.
    const size_t blocks = end_block > first_block ? end_block - first_block : 0;
    Queue(kMemoryWrite, first_block, end_block, Bytes(data, blocks * kBlockBytes));
  }
  void PatchMemory(const MemoryPatch* patches, u64 count) override {
    Queue(kPatchMemory, count, std::span(patches, count));
  }
  void SetReloadMode(bool keep_detail) override { Queue(kSetReloadMode, u32{keep_detail}); }
  void Shuffle(const ShuffleOp& op) override { Queue(kShuffle, op); }
  void LocalCopy(const LocalCopyOp& op) override { Queue(kLocalCopy, op); }
  void RunEffect(const EffectRequest& request) override { Queue(kRunEffect, request); }

  // --- Queued operations that make a target or a depth buffer ---

  void WriteTarget(u32 fbp, u32 fbw, u32 psm, const u32* rgba, u32 width, u32 height) override {
    surfaces_.AddTarget(fbp, fbw, psm, width, height);
    Queue(kWriteTarget, fbp, fbw, psm, width, height, Pixels(rgba, width, height));
  }
  void ReloadTarget(u32 fbp, u32 fbw, u32 psm, u32 width, u32 height) override {
    surfaces_.AddTarget(fbp, fbw, psm, width, height);
    Queue(kReloadTarget, fbp, fbw, psm, width, height);
  }
  void ReloadTargetRows(u32 fbp, u32 fbw, u32 psm, u32 width, u32 height, u32 first_row,
                        u32 row_count, u32 first_column, u32 end_column) override {
    surfaces_.AddTarget(fbp, fbw, psm, width, height);
    Queue(kReloadTargetRows, fbp, fbw, psm, width, height, first_row, row_count, first_column,
          end_column);
  }
  void WriteDepth(u32 zbp, u32 width, u32 height, const u32* z) override {
    surfaces_.AddDepth(zbp, width, height);
    Queue(kWriteDepth, zbp, width, height, Pixels(z, width, height));
  }
  void ReloadDepth(u32 zbp, u32 width, u32 height, u32 zbw, u32 zpsm) override {
    surfaces_.AddDepth(zbp, width, height);
    Queue(kReloadDepth, zbp, width, height, zbw, zpsm);
  }
  void ReloadDepthRows(u32 zbp, u32 width, u32 height, u32 zbw, u32 zpsm, u32 first_row,
                       u32 row_count) override {
    surfaces_.AddDepth(zbp, width, height);
    Queue(kReloadDepthRows, zbp, width, height, zbw, zpsm, first_row, row_count);
  }

  // --- Predicted answers ---

  bool TargetToMemory(u32 fbp, u32 fbw, u32 psm, u32 width, u32 height, u32 first_row,
                      u32 first_column) override {
    // The answer is what surfaces_ expects, given without a wait. It travels in the record too, so
    // that the executor can check it; LogWaits reports the number of wrong ones.
    const bool exists = surfaces_.HasTarget(fbp, fbw, psm);
    Queue(kTargetToMemory, fbp, fbw, psm, width, height, first_row, u32{exists}, first_column);
    return exists;
  }

  bool DepthToMemory(u32 zbp, u32 width, u32 height, u32 zbw, u32 zpsm, u32 end_column, u32 end_row,
                     u32 first_row, u32 first_column) override {
    const bool exists = surfaces_.HasDepth(zbp, width, height);
    Queue(kDepthToMemory, zbp, width, height, zbw, zpsm, end_column, end_row, first_row,
          u32{exists}, first_column);
    return exists;
  }

  bool UploadReplacement(u64 key, ReplacementFormat format, u32 width, u32 height, u32 levels,
                         const void* data, size_t bytes) override {
    // The caller is answered before the upload runs, so what can be refused is refused here.
    if (format > ReplacementFormat::kBc7 || width == 0 || height == 0) return false;
    // The first compressed image may wait for the queue here; later ones use the answer that
    // BlockCompression keeps.
    if (format != ReplacementFormat::kRgba8 && !BlockCompression()) return false;
    Queue(kUploadReplacement, key, format, width, height, levels, Bytes(data, bytes));
    replacements_.Add(key, ps2host::MonotonicNanoseconds());
    return true;
  }

  // The wrapped renderer is asked without a wait, so its no may just mean not yet. An image queued
  // at 0 s and still missing counts as present at 2 s; from 3 s on the answer is false.
  bool HasReplacement(u64 key) override {
    return replacements_.Has(key, inner_->HasReplacement(key), ps2host::MonotonicNanoseconds());
  }

  // --- Answers that never change, or only through this object ---

  u32 GetScale() const override { return scale_.scale; }
  u32 ScaleFor(u32 base, u32 width) const override { return scale_.ScaleFor(base, width); }
  bool HasNativeMeshes() const override { return inner_->HasNativeMeshes(); }
  bool HasGpuMipmaps() const override { return inner_->HasGpuMipmaps(); }
  bool HasGpuUpscaler() const override { return inner_->HasGpuUpscaler(); }
  u64 TextureBudget() const override { return inner_->TextureBudget(); }
  bool HasMeshPipelines() const override { return inner_->HasMeshPipelines(); }
  bool CanDrawMesh(const DrawState& state) const override { return inner_->CanDrawMesh(state); }
  bool HasShuffle() const override { return inner_->HasShuffle(); }
  bool HasLocalCopy() const override { return inner_->HasLocalCopy(); }
  bool HasEffects() const override { return inner_->HasEffects(); }

  // --- Operations that wait for the queue ---

  void SetScale(u32 factor) override {
    Idle(Wait::kSetScale).SetScale(factor);
    // The scale that the wrapped renderer reports is compared and kept, not `factor`. After a
    // change surfaces_ starts empty, so predictions are false until a surface is announced again.
    if (inner_->GetScale() != scale_.scale) surfaces_ = {};
    scale_.scale = inner_->GetScale();
  }

  void SetUpscaledRegion(u32 first_base, u32 end_base, u32 fbw) override {
    const UpscaledRegion region{first_base, end_base, fbw};
    if (region == scale_.region) return;
    scale_.region = region;
    Idle(Wait::kSetScale).SetUpscaledRegion(first_base, end_base, fbw);
    surfaces_ = {};
  }

  bool BlockCompression() override {
    if (!block_compression_) block_compression_ = Idle(Wait::kBlockCompression).BlockCompression();
    return *block_compression_;
  }
  bool HasTarget(u32 fbp, u32 fbw, u32 psm) override {
    return Idle(Wait::kHasTarget).HasTarget(fbp, fbw, psm);
  }
  bool MemoryRead(u32 first_block, u32 end_block, void* out) override {
    return Idle(Wait::kMemoryRead).MemoryRead(first_block, end_block, out);
  }
  bool ReadDepth(u32 zbp, u32 width, u32 height, std::vector<u32>& z) override {
    return Idle(Wait::kReadDepth).ReadDepth(zbp, width, height, z);
  }
  bool ReadTexture(u64 key, std::vector<u32>& rgba, i32& width, i32& height) override {
    return Idle(Wait::kReadTexture).ReadTexture(key, rgba, width, height);
  }
  bool DisplayTarget(u32 fbp, u32 fbw, u32 psm, VkImage_T*& image, u32& layout, u32& width,
                     u32& height) override {
    return Idle(Wait::kDisplayTarget).DisplayTarget(fbp, fbw, psm, image, layout, width, height);
  }
  bool ReadTarget(u32 fbp, u32 fbw, u32 psm, std::vector<u32>& rgba, i32& width,
                  i32& height) override {
    return Idle(Wait::kReadTarget).ReadTarget(fbp, fbw, psm, rgba, width, height);
  }
  bool ReadTargetFull(u32 fbp, u32 fbw, u32 psm, std::vector<u32>& rgba, i32& width,
                      i32& height) override {
    return Idle(Wait::kReadTargetFull).ReadTargetFull(fbp, fbw, psm, rgba, width, height);
  }

 private:
  // The run record at the end of the current buffer, which further draws can join.
  struct OpenRun {
    // Where the record's GpuCommand starts in buffer_. Good until another record follows or the
    // buffer is handed over.
    size_t offset;
    size_t per_draw;
  };

  void GpuCommandThread() {
    if (const auto& hook = GetGpuSettings().thread_hook) hook();
    queue_.Run([this](const CommandBuffer& buffer) { executor_.Execute(buffer); });
  }

  bool WasSent(const DrawState& state) const {
    // The bytes are compared, so a difference without meaning costs one more copy of the state and
    // nothing else.
    return sent_state_ && std::memcmp(&*sent_state_, &state, sizeof state) == 0;
  }

  template <typename... Fields>
  void Queue(GpuCommand::Id id, const Fields&... fields) {
    open_run_.reset();
    buffer_.Append(id, fields...);
    FlushQueueIfFull();
  }

  void AppendDraw(const DrawVertex* first, size_t per_draw, size_t draws) {
    const std::span vertices(first, per_draw * draws);
    const DrawRunCounts counts{static_cast<u32>(per_draw), static_cast<u32>(draws)};
    // Runs join when their draws have equally many vertices. If 2 draws of 3 vertices follow a run
    // of 4 such draws, the record's count becomes 6 and its length grows by 6 vertices.
    if (open_run_ && open_run_->per_draw == per_draw) {
      struct RunHead {
        GpuCommand command;
        DrawRunCounts counts;
      };
      // Records have no padding, so both structs can be read and written as one 16-byte value. The
      // new vertices then go right behind the old ones, because the run is the last record.
      buffer_.Amend<RunHead>(open_run_->offset, [&](RunHead& head) {
        head.command.length += static_cast<u32>(vertices.size_bytes());
        head.counts.draws += counts.draws;
      });
      buffer_.Write(vertices);
    } else {
      open_run_ = {buffer_.size(), per_draw};
      buffer_.Append(kDrawRun, counts, vertices);
    }
    FlushQueueIfFull();
  }

  void FlushQueueIfFull() {
    // Checked after a whole record, so records are not split; a large one makes its buffer longer.
    if (buffer_.size() >= CommandBuffer::kHandOverBytes) FlushQueue();
  }

  void FlushQueue() {
    // Push leaves another buffer in place, where the old offset would mean nothing. sent_state_
    // stays, so the executor has to carry the state from one buffer to the next.
    open_run_.reset();
    if (buffer_.size() != 0 && queue_.Push(buffer_)) Count(Wait::kQueueFull);
  }

  // The wrapped renderer, once the GPU command thread has left it.
  GsRenderer& Idle(Wait reason) {
    // The flush comes before the wait, or calls still in buffer_ would be missing from the answer.
    // The reference is for immediate use: once more work is pushed, the GPU command thread may be
    // back in the renderer.
    Count(reason);
    FlushQueue();
    queue_.WaitUntilIdle();
    return *inner_;
  }

  void Count(Wait reason) { ++waits_[static_cast<size_t>(reason)]; }

  void LogWaits() {
    std::string line = "[gpu thread] last 60 frames, waits for the queue:";
    for (size_t i = 0; i < waits_.size(); ++i) {
      if (waits_[i] != 0) line += ps2host::Format(" %s %u", kWaitLabels[i], waits_[i]);
    }
    if (const u32 wrong = executor_.TakeWrongAnswers()) {
      line += ps2host::Format("; %u write-backs answered wrong", wrong);
    }
    ps2host::Log("%s", line.c_str());
    waits_ = {};
  }

  const std::unique_ptr<GsRenderer> inner_;
  ScaleRule scale_;
  std::optional<bool> block_compression_;
  SurfaceRegistry surfaces_;
  RecentReplacements replacements_;

  CommandBuffer buffer_;
  std::optional<OpenRun> open_run_;
  std::optional<DrawState> sent_state_;

  const bool log_waits_ = ps2host::SwitchPresent("PS2HOST_GPU_THREAD_LOG");
  std::array<u32, kWaitLabels.size()> waits_{};
  u32 frames_ = 0;

  CommandQueue queue_;
  CommandExecutor executor_;
  // Declared last, so that the queue and the executor exist before the thread uses them.
  std::thread thread_;
};

}  // namespace

bool GpuThreadWanted() { return ps2host::SwitchText("PS2HOST_GPU_THREAD") != "0"; }

std::unique_ptr<GsRenderer> CreateThreadedGsRenderer(std::unique_ptr<GsRenderer> inner) {
  return inner ? std::make_unique<ThreadedGsRenderer>(std::move(inner)) : nullptr;
}

}  // namespace ps2gpu
