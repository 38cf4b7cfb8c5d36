/*
 * Replays a recorded buffer as renderer calls, in the order of the records. Execute cuts the
 * buffer into records, ExecuteOne picks the handler by id, and the handler reads its fields in
 * exactly the order they were written. Arrays are copied into the scratch vectors, which the next
 * record may overwrite, so the pointers passed to the renderer hold only for that call. Draw state
 * persists between records and buffers, and write-backs are checked against the answer predicted
 * when they were recorded.
 */
#include "gpu/display/threaded/command_executor.h"

#include <array>
#include <tuple>

namespace ps2gpu {
namespace {

constexpr size_t kClutWords = kClutBytes / sizeof(u32);

template <size_t Count>
using Words = std::array<u32, Count>;

}  // namespace

void CommandExecutor::Execute(const CommandBuffer& buffer) {
  for (CommandReader records(buffer.bytes()); records.remaining() != 0;) {
    const auto command = records.Get<GpuCommand>();
    // Each handler gets a reader limited to its own record, so the next record starts at the right
    // place however many fields the handler consumed.
    CommandReader fields(records.Bytes(command.length));
    ExecuteOne(command.id, fields);
  }
}

// The parameter types of the operation decide what is read, so changing a signature in GsRenderer
// also changes the record layout expected here. Decaying them lets a parameter taken by const
// reference be read as a plain value.
template <typename... Arguments>
void CommandExecutor::Forward(void (GsRenderer::*operation)(Arguments...), CommandReader& in) {
  // Braces read the fields from left to right, which an argument list need not.
  std::apply(operation, std::tuple{&renderer_, in.Get<std::decay_t<Arguments>>()...});
}

void CommandExecutor::ExecuteOne(GpuCommand::Id id, CommandReader& in) {
  using enum GpuCommand::Id;
  // These records begin with a full state, which replaces the stored one. kDrawAgain and kDrawRun
  // carry none and draw with whatever the last such record left, so their order relative to it
  // matters.
  if (id == kSetState || id == kDraw || id == kDrawMesh || id == kDrawMeshParams) {
    state_ = in.Get<DrawState>();
  }
  // clang-format off
  switch (id) {
    case kSetState:          return;
    case kDraw:
    case kDrawAgain:         return Draw(in);
    case kDrawRun:           return DrawRun(in);
    case kDrawMesh:          return DrawMesh(in);
    case kDrawMeshParams:    return DrawMeshParams(in);
    case kUploadMesh:        return UploadMesh(in);
    case kUploadTexture:     return UploadTexture(in);
    case kUploadReplacement: return UploadReplacement(in);
    case kDecodeTexture:     return DecodeTexture(in);
    case kUploadClut:        return UploadClut(in);
    case kWriteDepth:        return WriteDepth(in);
    case kWriteTarget:       return WriteTarget(in);
    case kMemoryWrite:       return MemoryWrite(in);
    case kPatchMemory:       return PatchMemory(in);
    case kTargetToMemory:    return TargetToMemory(in);
    case kDepthToMemory:     return DepthToMemory(in);
    // The flag travels as a u32, so it is converted here and not sent through Forward.
    case kSetReloadMode:     return renderer_.SetReloadMode(in.Get<u32>() != 0);
    case kFlush:             return renderer_.Flush();
    case kEndFrame:          return renderer_.EndFrame();
    case kUseReplacement:    return Forward(&GsRenderer::UseReplacement, in);
    case kLinkReplacement:   return Forward(&GsRenderer::LinkReplacement, in);
    case kDropTexture:       return Forward(&GsRenderer::DropTexture, in);
    case kDropMesh:          return Forward(&GsRenderer::DropMesh, in);
    case kReloadTarget:      return Forward(&GsRenderer::ReloadTarget, in);
    case kReloadDepth:       return Forward(&GsRenderer::ReloadDepth, in);
    case kReloadTargetRows:  return Forward(&GsRenderer::ReloadTargetRows, in);
    case kReloadDepthRows:   return Forward(&GsRenderer::ReloadDepthRows, in);
    case kLoadClut:          return Forward(&GsRenderer::LoadClut, in);
    case kShuffle:           return Forward(&GsRenderer::Shuffle, in);
    case kLocalCopy:         return Forward(&GsRenderer::LocalCopy, in);
    case kRunEffect:         return Forward(&GsRenderer::RunEffect, in);
  }
  // clang-format on
}

void CommandExecutor::Draw(CommandReader& in) {
  // Read in a statement of its own, because the order in which call arguments are evaluated is not
  // fixed and the array can only be read once its length is known.
  const u32 count = in.Get<u32>();
  renderer_.Draw(state_, in.Array(count, vertices_), count);
}

void CommandExecutor::DrawRun(CommandReader& in) {
  const auto [per_draw, draws] = in.Get<DrawRunCounts>();
  // The record holds the vertices of all the draws back to back: 3 draws of 6 vertices make one
  // array of 18.
  renderer_.DrawRun(state_, in.Array(size_t{per_draw} * draws, vertices_), per_draw, draws);
}

void CommandExecutor::DrawMesh(CommandReader& in) {
  const u64 key = in.Get<u64>();
  renderer_.DrawMesh(state_, key, in.Array(kSmallMeshBlockFloats, floats_));
}

void CommandExecutor::DrawMeshParams(CommandReader& in) {
  const u64 key = in.Get<u64>();
  MeshParams params{.kind = in.Get<MeshKind>()};
  params.float_count = in.Get<u32>();
  params.index_count = in.Get<u32>();
  // Floats and indices go into different scratch vectors, since both pointers must stay valid
  // until the call below.
  params.floats = in.Array(params.float_count, floats_);
  // Without indices in the record, the pointer keeps its default from MeshParams.
  if (params.index_count != 0) params.indices = in.Array(params.index_count, words_);
  renderer_.DrawMeshParams(state_, key, params);
}

void CommandExecutor::UploadMesh(CommandReader& in) {
  // All three fields are u64, the counts included, so one read covers them.
  const auto [key, vertex_count, index_count] = in.Get<std::array<u64, 3>>();
  const MeshVertex* vertices = in.Array(vertex_count, mesh_vertices_);
  renderer_.UploadMesh(key, vertices, vertex_count, in.Array(index_count, words_), index_count);
}

void CommandExecutor::UploadTexture(CommandReader& in) {
  const u64 key = in.Get<u64>();
  const auto [width, height] = in.Get<Words<2>>();
  // Widened before multiplying: 65536 by 65536 would wrap to 0 in 32 bits.
  renderer_.UploadTexture(key, in.Array(size_t{width} * height, words_), width, height);
}

void CommandExecutor::UploadReplacement(CommandReader& in) {
  const u64 key = in.Get<u64>();
  const auto format = in.Get<ReplacementFormat>();
  const auto [width, height, levels] = in.Get<Words<3>>();
  // The data has no length field; it is whatever remains of the record, so it has to come last.
  const std::span<const u8> data = in.Bytes(in.remaining());
  renderer_.UploadReplacement(key, format, width, height, levels, data.data(), data.size());
}

void CommandExecutor::DecodeTexture(CommandReader& in) {
  const u64 key = in.Get<u64>();
  auto decode = in.Get<TextureDecode>();
  // The pointer inside the recorded struct is replaced in either case: by a copy of the palette
  // that follows a nonzero flag, or by null.
  decode.palette = in.Get<u32>() != 0 ? in.Array(kClutWords, words_) : nullptr;
  renderer_.DecodeTexture(key, decode);
}

void CommandExecutor::UploadClut(CommandReader& in) {
  const u32 mask = in.Get<u32>();
  renderer_.UploadClut(in.Array(kClutWords, words_), mask);
}

void CommandExecutor::WriteDepth(CommandReader& in) {
  const auto [zbp, width, height] = in.Get<Words<3>>();
  renderer_.WriteDepth(zbp, width, height, in.Array(size_t{width} * height, words_));
}

void CommandExecutor::WriteTarget(CommandReader& in) {
  const auto [fbp, fbw, psm, width, height] = in.Get<Words<5>>();
  renderer_.WriteTarget(fbp, fbw, psm, in.Array(size_t{width} * height, words_), width, height);
}

void CommandExecutor::MemoryWrite(CommandReader& in) {
  const auto [first_block, end_block] = in.Get<Words<2>>();
  // Only the start of the data is passed on, so the block range alone tells the renderer how much
  // there is.
  renderer_.MemoryWrite(first_block, end_block, in.Bytes(in.remaining()).data());
}

void CommandExecutor::PatchMemory(CommandReader& in) {
  const u64 count = in.Get<u64>();
  renderer_.PatchMemory(in.Array(count, patches_), count);
}

void CommandExecutor::TargetToMemory(CommandReader& in) {
  // The prediction sits between the two coordinates in the record, although the renderer does not
  // take it; the names here must keep that order.
  const auto [fbp, fbw, psm, width, height, first_row, predicted, first_column] =
      in.Get<Words<8>>();
  CheckPrediction(predicted,
                  renderer_.TargetToMemory(fbp, fbw, psm, width, height, first_row, first_column));
}

void CommandExecutor::DepthToMemory(CommandReader& in) {
  // Ten words in two reads, which must stay in this order.
  const auto [zbp, width, height, zbw, zpsm] = in.Get<Words<5>>();
  const auto [end_column, end_row, first_row, predicted, first_column] = in.Get<Words<5>>();
  CheckPrediction(predicted, renderer_.DepthToMemory(zbp, width, height, zbw, zpsm, end_column,
                                                     end_row, first_row, first_column));
}

void CommandExecutor::CheckPrediction(u32 predicted, bool answer) {
  // The prediction is a word, so it is reduced to a bool first: predicted 1 with the answer true
  // counts nothing, predicted 0 with the answer true adds one. The counter is atomic because
  // TakeWrongAnswers may reset it from another thread.
  if (answer != (predicted != 0)) ++wrong_answers_;
}

}  // namespace ps2gpu
