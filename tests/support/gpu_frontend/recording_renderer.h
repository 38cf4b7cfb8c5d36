// A GS renderer that draws nothing and writes down what the front end asked of it, so that tests
// can hold the translation to the calls it should make.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "gpu/effect_request.h"
#include "gpu/gs_renderer.h"
#include "gpu/mesh_records.h"

namespace test {

// A mesh draw copied out in full, so a test can still look at it once the caller's arrays are
// gone.
struct RecordedMeshDraw {
  u64 key;
  ps2gpu::MeshKind kind;
  ps2gpu::DrawState state;
  std::vector<float> parameters;
  std::vector<u32> indices;
  // True when the draw came without an index list and so falls back on the mesh's own indices. A
  // list of length zero also leaves `indices` empty, and only this flag tells the two apart.
  bool own_indices;
};

// One entry per call of Draw, DrawSameState or DrawRun, with `kind` telling which of them made it.
struct RecordedDraw {
  enum Kind { kDraw, kSameState, kRun } kind;
  ps2gpu::DrawState state;
  std::vector<ps2gpu::DrawVertex> vertices;
  // How many draws of equal size the vertices split into: 1 except for a run, which stores its
  // count here.
  size_t draws = 1;
};

// Some fields are answers that a test sets before it runs the front end, such as `scale` and
// `has_effects`; the others fill up as calls arrive. Draws, mesh draws and effects go to lists of
// their own and leave no text in `calls`, so the order between a draw and, say, a texture upload
// is not kept. Nothing here empties the lists: a test that looks at one step alone has to clear
// them first.
class RecordingRenderer : public ps2gpu::GsRenderer {
 public:
  std::vector<RecordedDraw> draws;
  std::vector<RecordedMeshDraw> mesh_draws;
  bool native_meshes = false;
  bool can_draw_mesh = true;
  bool has_upscaler = false;
  std::vector<ps2gpu::TextureDecode> decodes;
  std::vector<std::string> calls;  // everything but draws, in order, as short texts
  u32 scale = 1;
  // What MemoryRead returns; the call is noted either way.
  bool memory_read_works = true;
  bool has_effects = true;
  // What ReadTarget and ReadTargetFull hand back for any target, when they work.
  bool target_read_works = false;
  // Handed over as it stands, with no check of its size against the width and height below, so a
  // test sets the three together.
  std::vector<u32> target_picture;
  i32 target_width = 0;
  i32 target_height = 0;
  std::vector<ps2gpu::EffectRequest> effects;

  u32 GetScale() const override { return scale; }
  void SetScale(u32 factor) override { scale = factor; }
  // The same scale for any target, whatever the arguments, so SetScale or the field alone decides
  // it.
  u32 ScaleFor(u32, u32) const override { return scale; }
  void SetUpscaledRegion(u32, u32, u32) override {}
  void UploadTexture(u64 key, const u32*, u32 width, u32 height) override {
    Note("UploadTexture " + std::to_string(key) + " " + std::to_string(width) + "x" +
         std::to_string(height));
  }
  // Refuses each replacement, which agrees with HasReplacement, and leaves no note of the attempt.
  bool UploadReplacement(u64, ps2gpu::ReplacementFormat, u32, u32, u32, const void*,
                         size_t) override {
    return false;
  }
  bool HasReplacement(u64) override { return false; }
  void UseReplacement(u64, u64) override {}
  void LinkReplacement(u64, u64) override {}
  bool BlockCompression() override { return false; }
  void WriteDepth(u32 zbp, u32 width, u32 height, const u32*) override {
    Note("WriteDepth " + Hex(zbp) + " " + std::to_string(width) + "x" + std::to_string(height));
  }
  void WriteTarget(u32, u32, u32, const u32*, u32, u32) override {}
  void DropTexture(u64 key) override { Note("DropTexture " + std::to_string(key)); }
  bool HasTarget(u32, u32, u32) override { return false; }
  void Draw(const ps2gpu::DrawState& state, const ps2gpu::DrawVertex* v, size_t count) override {
    draws.push_back({RecordedDraw::kDraw, state, {v, v + count}});
  }
  void DrawSameState(const ps2gpu::DrawState& state, const ps2gpu::DrawVertex* v,
                     size_t count) override {
    draws.push_back({RecordedDraw::kSameState, state, {v, v + count}});
  }
  void DrawRun(const ps2gpu::DrawState& state, const ps2gpu::DrawVertex* v, size_t per_draw,
               size_t count) override {
    // The whole run becomes one entry: 3 draws of 6 vertices give 18 vertices and `draws` 3, and
    // draw k begins at vertex 6 * k.
    draws.push_back({RecordedDraw::kRun, state, {v, v + per_draw * count}, count});
  }
  bool HasNativeMeshes() const override { return native_meshes; }
  bool HasGpuMipmaps() const override { return false; }
  bool HasGpuUpscaler() const override { return has_upscaler; }
  // 64 << 20 is 67,108,864 on any machine, so results do not depend on the graphics card.
  u64 TextureBudget() const override { return u64{64} << 20; }
  bool HasMeshPipelines() const override { return false; }
  bool CanDrawMesh(const ps2gpu::DrawState&) const override { return can_draw_mesh; }
  void UploadMesh(u64 key, const ps2gpu::MeshVertex*, size_t vertices, const u32*,
                  size_t indices) override {
    Note("UploadMesh " + std::to_string(key) + " " + std::to_string(vertices) + "+" +
         std::to_string(indices));
  }
  void DropMesh(u64 key) override { Note("DropMesh " + std::to_string(key)); }
  void DrawMesh(const ps2gpu::DrawState& state, u64 key, const float* parameters) override {
    // This call carries neither a kind nor an index list, so the entry gets kRoom and the mesh's
    // own indices. Exactly kSmallMeshBlockFloats floats are copied, and `parameters` must point to
    // at least that many.
    mesh_draws.push_back({key,
                          ps2gpu::MeshKind::kRoom,
                          state,
                          {parameters, parameters + ps2gpu::kSmallMeshBlockFloats},
                          {},
                          true});
  }
  void DrawMeshParams(const ps2gpu::DrawState& state, u64 key,
                      const ps2gpu::MeshParams& p) override {
    mesh_draws.push_back(
        {key,
         p.kind,
         state,
         {p.floats, p.floats + p.float_count},
         p.indices ? std::vector<u32>(p.indices, p.indices + p.index_count) : std::vector<u32>{},
         p.indices == nullptr});
  }
  void Flush() override {}
  void EndFrame() override { Note("EndFrame"); }
  void MemoryWrite(u32 first, u32 end, const void*) override {
    Note("MemoryWrite " + Hex(first) + "-" + Hex(end));
  }
  // The buffer is left untouched even on success, so the caller goes on with whatever it held
  // before.
  bool MemoryRead(u32 first, u32 end, void*) override {
    Note("MemoryRead " + Hex(first) + "-" + Hex(end));
    return memory_read_works;
  }
  void PatchMemory(const ps2gpu::MemoryPatch*, u64) override {}
  bool TargetToMemory(u32 fbp, u32 fbw, u32 psm, u32 width, u32 height, u32 first_row,
                      u32 first_column) override {
    // The second number of each pair is the end taken from the arguments, not a count: first_row
    // 32 with height 64 reads "rows 32-64".
    Note("TargetToMemory " + Hex(fbp) + "/" + std::to_string(fbw) + "/" + Hex(psm) + " rows " +
         std::to_string(first_row) + "-" + std::to_string(height) + " cols " +
         std::to_string(first_column) + "-" + std::to_string(width));
    return true;
  }
  void ReloadTarget(u32 fbp, u32 fbw, u32 psm, u32, u32) override {
    Note("ReloadTarget " + Hex(fbp) + "/" + std::to_string(fbw) + "/" + Hex(psm));
  }
  bool DepthToMemory(u32 zbp, u32, u32, u32, u32, u32, u32, u32, u32) override {
    Note("DepthToMemory " + Hex(zbp));
    return true;
  }
  void ReloadDepth(u32 zbp, u32, u32, u32, u32 zpsm) override {
    Note("ReloadDepth " + Hex(zbp) + "/" + Hex(zpsm));
  }
  // Kept twice: the full request in `decodes`, and a short text in `calls` that places it among
  // the uploads and reloads.
  void DecodeTexture(u64 key, const ps2gpu::TextureDecode& decode) override {
    decodes.push_back(decode);
    Note("DecodeTexture " + std::to_string(key) + " at " + Hex(decode.tbp));
  }
  void LoadClut(const ps2gpu::ClutLoad& load) override { Note("LoadClut " + Hex(load.cbp)); }
  void UploadClut(const void*, u32) override { Note("UploadClut"); }
  bool HasShuffle() const override { return true; }
  void Shuffle(const ps2gpu::ShuffleOp& op) override {
    Note("Shuffle " + Hex(op.view_fbp) + " into " + Hex(op.dst_fbp) + " from " + Hex(op.zbp) +
         " mask " + Hex(op.write_mask));
  }
  bool HasLocalCopy() const override { return true; }
  void LocalCopy(const ps2gpu::LocalCopyOp& op) override {
    Note("LocalCopy " + Hex(op.sbp) + " to " + Hex(op.dbp));
  }
  bool HasEffects() const override { return has_effects; }
  void RunEffect(const ps2gpu::EffectRequest& request) override { effects.push_back(request); }
  bool ReadDepth(u32, u32, u32, std::vector<u32>&) override { return false; }
  bool ReadTexture(u64, std::vector<u32>&, i32&, i32&) override { return false; }
  void SetReloadMode(bool) override {}
  void ReloadTargetRows(u32 fbp, u32 fbw, u32 psm, u32, u32, u32 first_row, u32 row_count,
                        u32 first_column, u32 end_column) override {
    // Rows are written as start and count but columns as start and end: first_row 8, row_count 16
    // and columns 0 to 64 read "rows 8+16 cols 0-64".
    Note("ReloadTargetRows " + Hex(fbp) + "/" + std::to_string(fbw) + "/" + Hex(psm) + " rows " +
         std::to_string(first_row) + "+" + std::to_string(row_count) + " cols " +
         std::to_string(first_column) + "-" + std::to_string(end_column));
  }
  void ReloadDepthRows(u32, u32, u32, u32, u32, u32, u32) override {}
  bool DisplayTarget(u32, u32, u32, VkImage_T*&, u32&, u32&, u32&) override { return false; }
  bool ReadTarget(u32 fbp, u32 fbw, u32 psm, std::vector<u32>& rgba, i32& width,
                  i32& height) override {
    // Noted before the outcome is known, so failed reads are listed too. The numbers are decimal
    // here, while the texts for ReloadTarget and TargetToMemory give fbp and psm in hex.
    Note("ReadTarget " + std::to_string(fbp) + " " + std::to_string(fbw) + " " +
         std::to_string(psm));
    if (!target_read_works) return false;
    rgba = target_picture;
    width = target_width;
    height = target_height;
    return true;
  }
  // Hands back the same picture as ReadTarget but leaves no note, so counting "ReadTarget" texts
  // does not count these reads.
  bool ReadTargetFull(u32, u32, u32, std::vector<u32>& rgba, i32& width, i32& height) override {
    if (!target_read_works) return false;
    rgba = target_picture;
    width = target_width;
    height = target_height;
    return true;
  }

  // The calls that begin with `prefix`.
  std::vector<std::string> Calls(const std::string& prefix) const {
    // A plain prefix match: "ReloadTarget" also finds the ReloadTargetRows texts, while
    // "ReloadTarget " with a space at the end does not.
    std::vector<std::string> found;
    for (const std::string& call : calls)
      if (call.starts_with(prefix)) found.push_back(call);
    return found;
  }

 private:
  // Upper case with no prefix or padding, so 0x2bc0 becomes "2BC0"; expected texts must be spelled
  // that way. A u32 needs at most eight digits and the terminator, which fits the buffer.
  static std::string Hex(u32 value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%X", value);
    return text;
  }
  void Note(std::string text) { calls.push_back(std::move(text)); }
};

}  // namespace test
