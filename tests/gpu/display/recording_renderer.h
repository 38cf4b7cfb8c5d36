// A renderer that only writes down each call with all the data that it was given. Every kind of
// draw call becomes one line for each draw, since a wrapper may regroup them.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/text.h"
#include "gpu/gs_renderer.h"
#include "gpu/scale_rule.h"

namespace ps2gpu {

// The overrides that record pass their name and arguments to Note, which appends one line to the
// caller's vector; that vector must outlive the renderer. Data behind pointers goes in as a hash
// of its contents, so calls match even when their buffers lie at different addresses. Queries
// about what the renderer supports leave no line.
class RecordingRenderer : public GsRenderer {
 public:
  explicit RecordingRenderer(std::vector<std::string>& calls) : calls_(calls) {}

  std::function<void()> on_flush = [] {};
  // Keeps the number of draws in each DrawRun, which the lines no longer show.
  std::vector<size_t> run_lengths;

  // clang-format off
  u32 GetScale() const override { return rule_.scale; }
  // The note holds the factor as it was asked for, before the clamp.
  void SetScale(u32 factor) override { rule_.scale = ScaleRule::ClampScale(factor); Note(__func__, factor); }
  u32 ScaleFor(u32 base, u32 width) const override { return rule_.ScaleFor(base, width); }
  void SetUpscaledRegion(u32 a, u32 b, u32 c) override { rule_.region = {a, b, c}; Note(__func__, a, b, c); }
  void UploadTexture(u64 key, const u32* p, u32 w, u32 h) override { Note(__func__, key, w, h, std::span(p, w * h)); }
  bool UploadReplacement(u64 key, ReplacementFormat f, u32 w, u32 h, u32 levels, const void* data, size_t n) override { return Note(__func__, key, f, w, h, levels, Bytes(data, n)); }
  bool HasReplacement(u64) override { return false; }
  void UseReplacement(u64 a, u64 b) override { Note(__func__, a, b); }
  void LinkReplacement(u64 a, u64 b) override { Note(__func__, a, b); }
  bool BlockCompression() override { return false; }
  void WriteDepth(u32 zbp, u32 w, u32 h, const u32* z) override { Note(__func__, zbp, w, h, std::span(z, w * h)); }
  void WriteTarget(u32 a, u32 b, u32 c, const u32* p, u32 w, u32 h) override { Note(__func__, a, b, c, w, h, std::span(p, w * h)); }
  void DropTexture(u64 key) override { Note(__func__, key); }
  bool HasTarget(u32 a, u32 b, u32 c) override { return Note(__func__, a, b, c); }
  void Draw(const DrawState& s, const DrawVertex* v, size_t n) override { Note(__func__, s, std::span(v, n)); }
  void DrawSameState(const DrawState& s, const DrawVertex* v, size_t n) override { Draw(s, v, n); }
  // Each draw has n vertices, laid end to end: two draws of three become one line for vertices 0
  // to 2 and one for 3 to 5. DrawSameState goes through Draw as well, so the lines of all three
  // start with the same name.
  void DrawRun(const DrawState& s, const DrawVertex* v, size_t n, size_t draws) override {
    run_lengths.push_back(draws);
    for (size_t i = 0; i < draws; ++i) Draw(s, v + i * n, n);
  }
  bool HasNativeMeshes() const override { return true; }
  bool HasGpuMipmaps() const override { return true; }
  bool HasGpuUpscaler() const override { return true; }
  u64 TextureBudget() const override { return 0; }
  bool HasMeshPipelines() const override { return true; }
  bool CanDrawMesh(const DrawState&) const override { return true; }
  void UploadMesh(u64 key, const MeshVertex* v, size_t n, const u32* i, size_t m) override { Note(__func__, key, std::span(v, n), std::span(i, m)); }
  void DropMesh(u64 key) override { Note(__func__, key); }
  void DrawMesh(const DrawState& s, u64 key, const float* p) override { Note(__func__, s, key, std::span(p, kSmallMeshBlockFloats)); }
  // An empty span hashes alike whether its pointer is null or not, so the null test is noted by
  // itself.
  void DrawMeshParams(const DrawState& s, u64 key, const MeshParams& p) override { Note(__func__, s, key, p.kind, !p.indices, std::span(p.floats, p.float_count), std::span(p.indices, p.index_count)); }
  // The hook runs first, so lines that it adds stand before the flush's own.
  void Flush() override { on_flush(); Note(__func__); }
  void EndFrame() override { Note(__func__); }
  // The range runs from a up to but not including b, in blocks: 5 to 8 is three. The test keeps
  // the unsigned difference from wrapping when b is below a; no data is read then.
  void MemoryWrite(u32 a, u32 b, const void* data) override { Note(__func__, a, b, Bytes(data, b > a ? (b - a) * kBlockBytes : 0)); }
  // Reports success but leaves the caller's buffer as it was, as do the reads further down.
  bool MemoryRead(u32 a, u32 b, void*) override { return Note(__func__, a, b); }
  void PatchMemory(const MemoryPatch* p, u64 n) override { Note(__func__, std::span(p, n)); }
  bool TargetToMemory(u32 a, u32 b, u32 c, u32 d, u32 e, u32 f, u32 g) override { return Note(__func__, a, b, c, d, e, f, g); }
  void ReloadTarget(u32 a, u32 b, u32 c, u32 d, u32 e) override { Note(__func__, a, b, c, d, e); }
  bool DepthToMemory(u32 a, u32 b, u32 c, u32 d, u32 e, u32 f, u32 g, u32 h, u32 i) override { return Note(__func__, a, b, c, d, e, f, g, h, i); }
  void ReloadDepth(u32 a, u32 b, u32 c, u32 d, u32 e) override { Note(__func__, a, b, c, d, e); }
  // Hashes the struct only up to its palette pointer, whose value says nothing about the contents,
  // and then the 256 entries behind it, or none when it is null. A member placed after the pointer
  // would not be noted.
  void DecodeTexture(u64 key, const TextureDecode& d) override { Note(__func__, key, Bytes(&d, offsetof(TextureDecode, palette)), std::span(d.palette, d.palette ? 256 : 0)); }
  void LoadClut(const ClutLoad& load) override { Note(__func__, load); }
  void UploadClut(const void* clut, u32 mask) override { Note(__func__, mask, Bytes(clut, kClutBytes)); }
  bool HasShuffle() const override { return true; }
  void Shuffle(const ShuffleOp& op) override { Note(__func__, op); }
  bool HasLocalCopy() const override { return true; }
  void LocalCopy(const LocalCopyOp& op) override { Note(__func__, op); }
  bool HasEffects() const override { return true; }
  void RunEffect(const EffectRequest& request) override { Note(__func__, request); }
  bool ReadDepth(u32 a, u32 b, u32 c, std::vector<u32>&) override { return Note(__func__, a, b, c); }
  bool ReadTexture(u64 key, std::vector<u32>&, i32&, i32&) override { return Note(__func__, key); }
  void SetReloadMode(bool on) override { Note(__func__, on); }
  void ReloadTargetRows(u32 a, u32 b, u32 c, u32 d, u32 e, u32 f, u32 g, u32 h, u32 i) override { Note(__func__, a, b, c, d, e, f, g, h, i); }
  void ReloadDepthRows(u32 a, u32 b, u32 c, u32 d, u32 e, u32 f, u32 g) override { Note(__func__, a, b, c, d, e, f, g); }
  bool DisplayTarget(u32 a, u32 b, u32 c, VkImage_T*&, u32&, u32&, u32&) override { return Note(__func__, a, b, c); }
  bool ReadTarget(u32 a, u32 b, u32 c, std::vector<u32>&, i32&, i32&) override { return Note(__func__, a, b, c); }
  bool ReadTargetFull(u32 a, u32 b, u32 c, std::vector<u32>&, i32&, i32&) override { return Note(__func__, a, b, c); }
  // clang-format on

 private:
  static std::span<const u8> Bytes(const void* data, size_t count) {
    return {static_cast<const u8*>(data), count};
  }

  template <typename T>
  static std::string Text(const T& value) {
    // These are the raw bytes, padding included, so two structs with equal members match only if
    // their padding does too.
    return ps2host::ToHex(Bytes(&value, sizeof value));
  }
  template <typename T>
  static std::string Text(const std::span<T>& items) {
    // Data not aligned for its type puts this word in the line instead of a hash, so it shows up
    // in the recorded calls.
    if (reinterpret_cast<uintptr_t>(items.data()) % alignof(T) != 0) return "misaligned";
    const std::string_view bytes = ps2host::AsText(Bytes(items.data(), items.size_bytes()));
    // std::hash promises equal results for equal input only within one run of the program, so
    // these lines can be compared with each other but not with stored text.
    return Text(std::hash<std::string_view>{}(bytes));
  }

  template <typename... Arguments>
  bool Note(const char* name, const Arguments&... arguments) {
    // Folds from the left, with a space before each argument. The constant true below lets the
    // bool overrides report success by returning the note.
    calls_.push_back((std::string(name) + ... + (" " + Text(arguments))));
    return true;
  }

  std::vector<std::string>& calls_;
  ScaleRule rule_;
};

}  // namespace ps2gpu
