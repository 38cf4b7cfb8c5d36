#include "runtime/gpu_frontend/textures/resolve_texture.h"

#include <xxhash.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/profile.h"
#include "base/switches.h"
#include "base/text.h"
#include "gpu/texture_switches.h"
#include "runtime/gpu_frontend/memory/coherence.h"
#include "runtime/gpu_frontend/targets/target_operations.h"
#include "runtime/gpu_frontend/texture_pack/pack.h"
#include "runtime/gpu_frontend/textures/pack_replacement.h"
#include "runtime/gs/mipmaps.h"

namespace ps2host {
namespace {

using namespace gpu_frontend;

u32 TexelBits(u32 psm) {
  if (Is16BitFormat(psm)) return 16;
  if (psm == 0x13) return 8;
  if (psm == 0x14) return 4;
  return 32;
}

bool IsPalettised(u32 psm) {
  return psm == 0x13 || psm == 0x14 || psm == 0x1B || psm == 0x24 || psm == 0x2C;
}

// The parts of the 1 KB CLUT, 64 bytes each, that the texture reads.
u32 ClutParts(const gs::Tex0& tex0) {
  const u32 psm = static_cast<u32>(tex0.psm);
  if (psm == 0x13 || psm == 0x1B) return 0xFFFF;
  if (psm == 0x14 || psm == 0x24 || psm == 0x2C) return 1u << (tex0.csa & 15);
  return 0;
}

// The blocks of all levels.
struct TexelSpan {
  u32 width;
  u32 height;
};

// The texels of level 0 that sampling can reach. Region clamp and region repeat can reach past
// the texture's own size into the texels beside it in memory, up to texel 1023; the decoded image
// then holds those too, while the draw keeps addressing the texture by its own size. A texture
// with more levels keeps its own size, since the levels' layout follows it; so does one that is
// dumped, since a dump shows the texture that its pack key names.
TexelSpan DecodedSpan(const gs::ContextRegisters& context, u32 generated_levels) {
  const gs::Tex0 tex0 = gs::Tex0::Decode(context.tex0);
  const TexelSpan own{tex0.Width(), tex0.Height()};
  const gs::MipChain chain = gs::MipmapKey(context) != 0 ? gs::MipLevels(context) : gs::MipChain{};
  if (chain.count > 1 || generated_levels > 1 || !TextureDumpFolder().empty()) return own;
  const gs::Clamp clamp = gs::Clamp::Decode(context.clamp);
  const auto reach = [](gs::WrapMode mode, u32 min, u32 max, u32 size) {
    u32 end = size;
    if (mode == gs::WrapMode::kRegionClamp) end = max + 1;
    if (mode == gs::WrapMode::kRegionRepeat) end = (min | max) + 1;
    return std::max(size, std::min<u32>(end, 1024));
  };
  return {reach(clamp.wms, clamp.minu, clamp.maxu, own.width),
          reach(clamp.wmt, clamp.minv, clamp.maxv, own.height)};
}

std::pair<u32, u32> TextureBlocks(const gs::ContextRegisters& context, const gs::MipChain& chain,
                                  u32 height) {
  const gs::Tex0 tex0 = gs::Tex0::Decode(context.tex0);
  const u32 bits = TexelBits(static_cast<u32>(tex0.psm));
  const TexelSpan span = DecodedSpan(context, 1);
  height = std::max(height, span.height);
  u32 first = tex0.tbp0;
  u64 end = 0;
  for (u32 n = 0; n < chain.count; ++n) {
    const u32 base = n == 0 ? tex0.tbp0 : chain.base[n];
    // Texels past the buffer's width lie in the pages after it.
    const u32 width =
        std::max<u32>(n == 0 ? std::max(tex0.tbw, (span.width + 63) / 64) : chain.width[n], 1);
    first = std::min(first, base);
    const u64 rows = std::max<u32>(1, height >> n);
    end = std::max<u64>(end, base + rows * width * bits / 32 + 32);
  }
  return {first, static_cast<u32>(std::min<u64>(end, kBlocks))};
}

// The palette as the GS model's loads have it, and which parts the GPU loaded itself.
u64 PaletteLoads(GpuFrontEndState& fe, const gs::Tex0& tex0) {
  return fe.model().clut_generation() * 0x3D4D51C2D82B14B1ull ^
         (u64{fe.blocks.clut_on_gpu} << 32 | tex0.csa);
}

// Whether a palettised texture is known by the colours of its palette rather than by the loads:
// the GS model holds the parts that it reads, and no pack, registered image or texture dump
// looks at it. A game that loads the same colours every frame then keeps its decoded textures.
bool PaletteByColours(GpuFrontEndState& fe, const gs::ContextRegisters& context) {
  const gs::Tex0 tex0 = gs::Tex0::Decode(context.tex0);
  return (ClutParts(tex0) & ~fe.blocks.clut_on_cpu) == 0 && fe.model().clut() &&
         !(texture_pack::texture_count > 0 && texture_pack::pack_on) &&
         !texture_pack::ShapeRegistered(static_cast<u32>(context.tex0 >> 20) & 0x3FFF) &&
         TextureDumpFolder().empty();
}

}  // namespace

u64 TextureKey(GpuFrontEndState& fe, const gs::ContextRegisters& context, u64 texa, u32 levels) {
  u64 key = context.tex0 & ((u64{1} << 34) - 1);
  const gs::Clamp clamp = gs::Clamp::Decode(context.clamp);
  const auto region = [](gs::WrapMode mode) { return (static_cast<u32>(mode) & 2) != 0; };
  if (region(clamp.wms) || region(clamp.wmt)) key ^= context.clamp * 0xC2B2AE3D27D4EB4Full;
  key = (texa * 0x165667B19E3779F9ull) ^ key;
  const gs::Tex0 tex0 = gs::Tex0::Decode(context.tex0);
  if (IsPalettised(static_cast<u32>(tex0.psm))) {
    const u64 palette =
        PaletteByColours(fe, context)
            ? XXH3_64bits_withSeed(fe.model().clut()->data(), sizeof(gs::Clut), tex0.csa)
            : PaletteLoads(fe, tex0);
    key ^= (palette ^ 0x9E3779B97F4A7C15ull) * 0x27D4EB2F165667C5ull;
  }
  const gs::MipChain chain = gs::MipmapKey(context) != 0 ? gs::MipLevels(context) : gs::MipChain{};
  for (u32 n = 1; n < chain.count; ++n)
    key ^= ((u64{chain.base[n]} << 6) | chain.width[n]) * (n + 0x9E3779B97F4A7C15ull);
  if (levels >= 2) key ^= levels * 0xD6E8FEB86659FD93ull;
  return key;
}

// With PS2HOST_GPU_TEXDUMP naming a base in hexadecimal, the first 64 textures decoded at that
// base are written to the current folder as raw RGBA. Only a file that was written is announced.
namespace {

void DumpDecodedTexture(GpuFrontEndState& fe, u64 identifier, const gs::Tex0& tex0,
                        bool from_gpu_memory) {
  static const std::optional<u32> base = []() -> std::optional<u32> {
    const char* value = std::getenv("PS2HOST_GPU_TEXDUMP");
    if (!value) return std::nullopt;
    return static_cast<u32>(std::strtoul(value, nullptr, 16));
  }();
  static u32 dumps = 0;
  if (!base || *base != tex0.tbp0 || dumps > 63) return;
  const u32 number = dumps++;
  std::vector<u32> pixels;
  i32 width = 0;
  i32 height = 0;
  if (!fe.gpu().ReadTexture(identifier, pixels, width, height)) return;
  const std::string name = "gpu_tex_" + std::to_string(number) + "_" +
                           std::to_string(fe.model().counters().draws) + ".rgba";
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (!file) return;
  const bool written = std::fwrite(pixels.data(), 4, pixels.size(), file) == pixels.size();
  if (std::fclose(file) != 0 || !written) return;
  std::fprintf(stderr, "[texdump] %s: %ux%u psm %02X, %s\n", name.c_str(), width, height,
               static_cast<u32>(tex0.psm),
               from_gpu_memory ? "from the GPU's memory" : "from the CPU's");
}

}  // namespace

u64 TextureSettingsGeneration() {
  // Either generation only grows, so their sum moves whenever one of them does.
  return texture_pack::settings_generation + ps2gpu::GetTextureSwitches().textureGeneration;
}

u32 HdUpscaleSetting() {
  const ps2gpu::TextureSwitches& switches = ps2gpu::GetTextureSwitches();
  return switches.hdTexturesOn ? switches.hdUpscaleFactor.load() : 1;
}

u32 UpscaleFactor(u32 requested, bool has_upscaler, u32 width, u32 height) {
  if (requested <= 1 || !has_upscaler || width < 8 || height < 8) return 1;
  if (width <= 512 && height <= 512 && requested >= 4) return 4;
  return width <= 1024 && height <= 1024 ? 2 : 1;
}

namespace {

// A changed texture: counts the changes of its frame and says what it may ask of the upscaler.
// Four changes in a frame keep it at its own size for the next 60 frames.
u32 UpscaleRequest(GpuFrontEndState& fe, TextureEntry& entry, bool dumping, u32 upscale) {
  const u64 frame = fe.frame_being_drawn;
  if (dumping) return 1;
  if (entry.no_upscale_until != 0 && frame <= entry.no_upscale_until) return 1;
  return upscale;
}

void CountChange(GpuFrontEndState& fe, TextureEntry& entry) {
  const u64 frame = fe.frame_being_drawn;
  if (entry.change_frame != frame) {
    entry.change_frame = frame;
    entry.changes = 0;
  }
  if (entry.content_hash_valid && !entry.reloaded && ++entry.changes == 4)
    entry.no_upscale_until = frame + 60;
}

// The entry's content changed: its texture is kept under the old content, and one kept under the
// new content takes its place when it still suits. True when one did.
bool ReuseKeptVersion(GpuFrontEndState& fe, u64 key, TextureEntry& entry, u64 content,
                      bool replacement_wanted, bool dumping, u32 upscale, u32 width, u32 height) {
  TextureCache& cache = fe.textures;
  CountChange(fe, entry);
  if (dumping) return false;
  const u32 factor = UpscaleFactor(UpscaleRequest(fe, entry, dumping, upscale),
                                   fe.gpu().HasGpuUpscaler(), width, height);
  if (entry.content_hash_valid && entry.identifier != 0) {
    if (const std::optional<KeptTexture> older = cache.TakeKept(key, entry.content_hash))
      fe.gpu().DropTexture(older->identifier);
    cache.Keep(key, entry.content_hash,
               {entry.identifier, entry.size, entry.upscale, entry.uses_replacement,
                entry.replacement_pending, entry.replacement_tag, entry.pack_key});
    cache.live_bytes -= std::min(cache.live_bytes, entry.size);
    entry.identifier = 0;
    entry.size = 0;
    entry.upscale = 1;
    entry.uses_replacement = entry.replacement_pending = false;
    entry.replacement_tag = 0;
  }
  const std::optional<KeptTexture> kept = cache.TakeKept(key, content);
  if (!kept) return false;
  const bool suits = kept->uses_replacement ? fe.gpu().HasReplacement(kept->replacement_tag)
                                            : kept->upscale == factor;
  if (!suits) {
    fe.gpu().DropTexture(kept->identifier);
    return false;
  }
  if (entry.identifier != 0) {
    fe.gpu().DropTexture(entry.identifier);
    cache.live_bytes -= std::min(cache.live_bytes, entry.size);
  }
  entry.identifier = kept->identifier;
  entry.size = kept->size;
  entry.upscale = kept->upscale;
  entry.uses_replacement = kept->uses_replacement;
  entry.replacement_pending = kept->replacement_pending;
  entry.replacement_tag = kept->replacement_tag;
  entry.pack_key = kept->pack_key;
  cache.live_bytes += entry.size;
  if (replacement_wanted && entry.replacement_pending) ApplyPackReplacement(fe, entry);
  entry.content_hash = content;
  entry.content_hash_valid = true;
  ++cache.content_hits;
  return true;
}

}  // namespace

void DecodeTextureOnGpu(GpuFrontEndState& fe, TextureEntry& entry,
                        const gs::ContextRegisters& context, u64 texa_word, u32 generated_levels,
                        bool from_gpu_memory, u32 upscale) {
  const u64 identifier = entry.identifier;
  const gs::Tex0 tex0 = gs::Tex0::Decode(context.tex0);
  const gs::Clamp clamp = gs::Clamp::Decode(context.clamp);
  const gs::Texa texa = gs::Texa::Decode(texa_word);
  const gs::MipChain chain = gs::MipmapKey(context) != 0 ? gs::MipLevels(context) : gs::MipChain{};
  const TexelSpan span = DecodedSpan(context, generated_levels);
  ps2gpu::TextureDecode decode{
      .tbp = tex0.tbp0,
      .tbw = tex0.tbw,
      .psm = static_cast<u32>(tex0.psm),
      .tw = span.width,
      .th = span.height,
      .wms = static_cast<ps2gpu::WrapMode>(clamp.wms),
      .wmt = static_cast<ps2gpu::WrapMode>(clamp.wmt),
      .minu = clamp.minu,
      .maxu = clamp.maxu,
      .minv = clamp.minv,
      .maxv = clamp.maxv,
      .texa_lo = texa.ta0 | (texa.aem ? 1u << 15 : 0),
      .ta1 = texa.ta1,
      .csa = tex0.csa,
      .levels = chain.count,
      .generated_levels = std::max<u32>(generated_levels, 1),
  };
  for (u32 n = 1; n < chain.count; ++n) {
    decode.mip_tbp[n - 1] = chain.base[n];
    decode.mip_tbw[n - 1] = chain.width[n];
  }
  const u32 w = span.width, h = span.height;
  decode.upscale = UpscaleFactor(upscale, fe.gpu().HasGpuUpscaler(), w, h);
  entry.upscale = decode.upscale;
  u64 size = 0;
  if (decode.upscale > 1) {
    size = u64{16} * decode.upscale * decode.upscale * w * h / 3;
  } else {
    for (u32 n = 0; n < std::max(decode.generated_levels, std::max(chain.count, 1u)); ++n)
      size += u64{4} * w * std::max<u32>(1, h >> n);
  }
  if (size != entry.size) {
    TextureCache& cache = fe.textures;
    cache.live_bytes = cache.live_bytes < entry.size ? size : cache.live_bytes - entry.size + size;
    entry.size = size;
  }
  // The CLUT parts that only the GS model holds go along with the decode.
  if (const u32 parts = ClutParts(tex0); parts != 0) {
    const u32 missing = fe.blocks.clut_on_cpu & ~fe.blocks.clut_on_gpu;
    if (missing != 0 && fe.model().clut()) fe.gpu().UploadClut(fe.model().clut()->data(), missing);
    fe.blocks.clut_on_gpu |= fe.blocks.clut_on_cpu;
  }
  fe.gpu().DecodeTexture(identifier, decode);
  ++fe.counters.textures_decoded;
  DumpDecodedTexture(fe, identifier, tex0, from_gpu_memory);
  if (fe.switches.count) {
    const bool clut_rows = (ClutParts(tex0) & ~fe.blocks.clut_on_cpu) != 0;
    ++fe.counters.decodes_by_kind[Format("psm %02X tbp %04X tbw %u %ux%u clutrows %d",
                                         static_cast<u32>(tex0.psm), tex0.tbp0, tex0.tbw, w, h,
                                         clut_rows ? 1 : 0)];
  }
}

u64 ResolveTexture(GpuFrontEndState& fe, const gs::ContextRegisters& context, u64 texa, u32 width,
                   u32 height, u32 generated_levels) {
  TextureCache& cache = fe.textures;
  const u64 key = TextureKey(fe, context, texa, generated_levels);
  auto [entry, fresh] = cache.Use(key);
  const gs::Tex0 tex0 = gs::Tex0::Decode(context.tex0);
  const u32 psm = static_cast<u32>(tex0.psm);
  if (fresh) {
    const gs::MipChain chain =
        gs::MipmapKey(context) != 0 ? gs::MipLevels(context) : gs::MipChain{};
    entry->identifier = cache.next_identifier++;
    for (u32 n = 0; n < std::max(generated_levels, chain.count); ++n)
      entry->size += u64{4} * width * std::max<u32>(1, height >> n);
    cache.live_bytes += entry->size;
    std::tie(entry->first_block, entry->end_block) = TextureBlocks(context, chain, height);
    fe.NewMemoryGeneration();
    cache.IndexTexturePages(key, *entry);
  }
  // An entry known by its palette's colours stands for one entry of each load of them: after a
  // new load it is looked at again as a fresh entry would be, and keeps its texture only where a
  // fresh decode would make the same.
  const u64 loads = IsPalettised(psm) ? PaletteLoads(fe, tex0) : 0;
  if (fresh) {
    entry->palette_loads = loads;
  } else if (entry->palette_loads != loads) {
    entry->palette_loads = loads;
    entry->reloaded = true;
    entry->valid = false;
    entry->change_frame = ~u64{0};
    entry->changes = 0;
    entry->no_upscale_until = 0;
  }

  // Drawing newer than the texture, over its blocks.
  if (entry->targets_seen != fe.targets.all().size()) {
    entry->overlapping_targets.clear();
    for (auto& [target_key, target] : fe.targets.all())
      if (Overlaps(target.first_block, target.allocated_end_block, entry->first_block,
                   entry->end_block))
        entry->overlapping_targets.push_back(&target);
    entry->targets_seen = fe.targets.all().size();
  }
  for (const GpuTarget* target : entry->overlapping_targets) {
    if (target->last_draw_stamp <= entry->stamp) continue;
    if (!Overlaps(target->first_block, target->drawn_rows_end_block, entry->first_block,
                  entry->end_block))
      continue;
    if (ReadsTopByte(psm) && Is24BitFormat(target->format)) continue;
    entry->valid = false;
  }

  // A pack or a registered image may stand in for the texture.
  const bool replacement_wanted =
      (texture_pack::texture_count > 0 && texture_pack::pack_on) ||
      texture_pack::ShapeRegistered(static_cast<u32>(context.tex0 >> 20) & 0x3FFF);
  const bool dumping = !TextureDumpFolder().empty();
  const u64 settings = TextureSettingsGeneration();
  const u32 upscale = HdUpscaleSetting();
  if (cache.kept_generation != settings) {
    for (const KeptTexture& kept : cache.TakeAllKept()) fe.gpu().DropTexture(kept.identifier);
    cache.kept_generation = settings;
  }
  if (entry->settings_generation != settings) {
    entry->settings_generation = settings;
    if (replacement_wanted || entry->uses_replacement || upscale > 1 || entry->upscale > 1) {
      entry->valid = false;
      entry->content_hash_valid = false;
    }
  }
  if (entry->valid && replacement_wanted && entry->replacement_pending)
    ApplyPackReplacement(fe, *entry);
  if (entry->uses_replacement && !fe.gpu().HasReplacement(entry->replacement_tag)) {
    entry->valid = false;
    entry->content_hash_valid = false;
  }

  if (!entry->valid) {
    const ProfileZone zone(Zone::kGpuMemoryInStep);
    // A palette part that only the GPU loaded must be read there.
    const bool palette_on_gpu = (ClutParts(tex0) & ~fe.blocks.clut_on_cpu) != 0;
    if (IsMemoryDrawnOnGpu(fe, entry->first_block, entry->end_block, psm) || palette_on_gpu) {
      // The GPU's copy is the current one: write the targets back there and decode it.
      const TraceSpan span("sync: a texture decoded on the GPU");
      for (auto& [target_key, target] : fe.targets.all())
        if (target.dirty &&
            Overlaps(target.dirty_start, target.dirty_end, entry->first_block, entry->end_block))
          WriteBackTarget(fe, target);
      SyncBlocks(fe, entry->first_block, entry->end_block, true);
      DecodeTextureOnGpu(fe, *entry, context, texa, generated_levels, true, 1);
      entry->uses_replacement = false;
      entry->replacement_pending = false;
      entry->content_hash_valid = false;
    } else {
      const TraceSpan span("sync: a texture from the CPU");
      fe.blocks.reason = gpu_frontend::SyncReason::kTexture;
      const u64 read_before = fe.counters.bytes_read[0];
      MemoryForCpu(fe, entry->first_block, entry->end_block, false, psm);
      if (const u64 read = fe.counters.bytes_read[0] - read_before; read != 0)
        fe.counters.texture_bytes_read[psm * 65536 + tex0.tbw] += read;
      const auto bytes = fe.model().memory().bytes();
      const u64 content = XXH3_64bits(bytes.data() + size_t{entry->first_block} * kBlockBytes,
                                      size_t{entry->end_block - entry->first_block} * kBlockBytes);
      const bool same_as_fresh =
          !entry->reloaded ||
          entry->upscale == UpscaleFactor(upscale, fe.gpu().HasGpuUpscaler(),
                                          DecodedSpan(context, generated_levels).width,
                                          DecodedSpan(context, generated_levels).height);
      if (entry->content_hash_valid && entry->content_hash == content && same_as_fresh) {
        ++cache.content_hits;
      } else if (!ReuseKeptVersion(fe, key, *entry, content, replacement_wanted, dumping, upscale,
                                   DecodedSpan(context, generated_levels).width,
                                   DecodedSpan(context, generated_levels).height)) {
        if (entry->identifier == 0) entry->identifier = cache.next_identifier++;
        entry->uses_replacement = false;
        entry->replacement_pending = false;
        if (replacement_wanted || dumping) {
          const gs::Clut* clut = fe.model().clut().get();
          static const gs::Clut kNoClut{};
          entry->pack_key =
              texture_pack::ComputeKey(fe.model().memory(), context.tex0, context.clamp, texa,
                                       (clut ? clut : &kNoClut)->data());
        }
        if (!(replacement_wanted && ApplyPackReplacement(fe, *entry))) {
          SyncBlocks(fe, entry->first_block, entry->end_block, true);
          DecodeTextureOnGpu(fe, *entry, context, texa, generated_levels, false,
                             UpscaleRequest(fe, *entry, dumping, upscale));
          if (dumping) DumpTexture(fe, *entry);
        }
        ++cache.rebuilds;
        entry->content_hash = content;
        entry->content_hash_valid = true;
      }
    }
    entry->stamp = fe.counters.draw_stamp;
    entry->valid = true;
    entry->reloaded = false;
    cache.IndexTexturePages(key, *entry);
  }

  // Budget and eviction of the least recently used.
  if (cache.budget == 0) {
    cache.budget = std::max<u64>(fe.gpu().TextureBudget(), u64{1} << 20);
    std::fprintf(stderr, "[gpu] textures kept on the GPU: up to %llu MB\n",
                 static_cast<unsigned long long>(cache.budget >> 20));
  }
  while (cache.kept() > 0 &&
         (cache.kept() > 512 || cache.kept_bytes > std::max(cache.budget / 2, u64{1} << 20) ||
          cache.kept_bytes + cache.live_bytes > cache.budget)) {
    fe.NewMemoryGeneration();
    fe.gpu().DropTexture(cache.TakeOldestKept()->identifier);
  }
  while (cache.size() > 1 &&
         (cache.size() > 4096 || cache.kept_bytes + cache.live_bytes > cache.budget)) {
    const std::optional<u64> oldest = cache.Oldest();
    if (!oldest || *oldest == key) break;
    if (TextureEntry* old = cache.Find(*oldest)) {
      fe.NewMemoryGeneration();
      fe.gpu().DropTexture(old->identifier);
      cache.live_bytes -= old->size;
    }
    cache.Erase(*oldest);
  }
  return cache.Find(key)->identifier;
}

}  // namespace ps2host
