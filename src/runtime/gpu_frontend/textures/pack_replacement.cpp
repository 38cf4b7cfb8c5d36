/*
 * Puts a pack's image in the place of a texture decoded from GS memory, and writes decoded
 * textures out as pictures. Both start from the pack key already stored in the entry. A
 * replacement is tied to the entry's existing identifier, so draws keep using that identifier; a
 * dump reads the texture back from the renderer.
 */
#include "runtime/gpu_frontend/textures/pack_replacement.h"

#include <cstdio>
#include <set>

#include "base/files.h"
#include "base/profile.h"
#include "base/switches.h"
#include "runtime/gpu_frontend/texture_pack/pack.h"
#include "runtime/gs/display.h"

namespace ps2host {

using gpu_frontend::TextureEntry;

bool ApplyPackReplacement(GpuFrontEndState& fe, TextureEntry& entry) {
  bool pending = false;
  const std::shared_ptr<const texture_pack::Image> image =
      texture_pack::FindReplacement(entry.pack_key, pending);
  // Stored even when no image came back: ResolveTexture calls again for a valid entry while this
  // is set.
  entry.replacement_pending = pending;
  if (!image) return false;
  ps2gpu::GsRenderer& gpu = fe.gpu();
  const auto upload = [&](const texture_pack::Image& which) {
    if (gpu.HasReplacement(which.tag)) return true;
    const TraceSpan span("pack: a replacement uploaded");
    return gpu.UploadReplacement(which.tag, static_cast<ps2gpu::ReplacementFormat>(which.format),
                                 which.width, which.height, which.levels, which.data.data(),
                                 which.data.size());
  };
  // Only the pending flag has changed so far, so after a failed upload the caller can still decode
  // the texture or keep the one it has.
  if (!upload(*image)) return false;
  // The companion is optional: if its upload fails, the image is used without it.
  if (image->companion && upload(*image->companion))
    gpu.LinkReplacement(image->tag, image->companion->tag);
  gpu.UseReplacement(entry.identifier, image->tag);
  fe.NewMemoryGeneration();
  entry.uses_replacement = true;
  entry.replacement_tag = image->tag;
  entry.stamp = fe.counters.draw_stamp;
  ++fe.counters.replacements_applied;
  return true;
}

const std::string& TextureDumpFolder() {
  static const std::string folder = SwitchText("PS2HOST_TEXTURE_DUMP").value_or("");
  return folder;
}

void DumpTexture(GpuFrontEndState& fe, const TextureEntry& entry) {
  static std::set<std::string> dumped;
  if (TextureDumpFolder().empty() || entry.uses_replacement || entry.pack_key.IsNone()) return;
  const std::string stem = texture_pack::FileStem(entry.pack_key);
  // The stem is recorded before the read and the write, so a texture that fails in either is not
  // tried again in this run.
  if (!dumped.insert(stem).second) return;
  std::vector<u32> pixels;
  i32 width = 0;
  i32 height = 0;
  if (!fe.gpu().ReadTexture(entry.identifier, pixels, width, height) || width <= 0 || height <= 0)
    return;
  // The renderer's texels have red in the low byte; the picture file wants 0xAARRGGBB.
  for (u32& pixel : pixels)
    pixel = (pixel & 0xFF00FF00) | (pixel & 0xFF) << 16 | (pixel >> 16 & 0xFF);
  const std::vector<u8> bmp =
      gs::EncodeBmp(pixels, static_cast<u32>(width), static_cast<u32>(height));
  const std::string path = JoinPath(TextureDumpFolder(), stem + ".bmp");
  std::string error;
  if (!ReplaceFileAtomically(path, bmp, error)) {
    std::fprintf(stderr, "[gpu] the texture dump %s was not written: %s\n", path.c_str(),
                 error.c_str());
    return;
  }
  std::fprintf(stderr, "[gpu] texture dumped: %s (%dx%d)\n", path.c_str(), width, height);
}

}  // namespace ps2host
