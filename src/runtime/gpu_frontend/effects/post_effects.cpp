/*
 * Turns a write of the effect register into one request for the renderer. RunGpuEffect decodes the
 * register words, finds the colour target and the optional depth target, clips the rectangle,
 * fills in the parameters and lets overrides replace them. Only after these steps does it reload
 * the images and run the effect, so each early return leaves the draw counter and `frame_effect`
 * as they were.
 */
#include "runtime/gpu_frontend/effects/post_effects.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "gpu/effect_request.h"
#include "runtime/gpu_frontend/targets/target_operations.h"

namespace ps2host {
namespace {

// Two parameters are packed in each 64-bit word, so 22 of them take words[3] to words[13].
// ParseEffectOverrides uses the same bound.
constexpr u32 kParameterCount = 22;

struct EffectTarget {
  u32 fbp = 0;
  u32 fbw = 1;
  u32 psm = 0;
};

void Skip(const EffectSwitches& switches, u32 effect, const EffectTarget& t, const char* reason) {
  if (switches.log)
    std::fprintf(stderr, "[effect] %u on %X/%u/%02X skipped: %s\n", effect, t.fbp, t.fbw, t.psm,
                 reason);
}

// A colour or depth entry of exactly this key that has been set up.
GpuTarget* SetUpTarget(GpuFrontEndState& fe, const TargetKey& key) {
  GpuTarget* target = fe.targets.Find(key);
  return target && target->pixel_width != 0 ? target : nullptr;
}

}  // namespace

// "2.5=0.75,junk,3.1=1" gives two overrides: parameter 5 of effect 2, and parameter 1 of effect 3.
std::vector<EffectOverride> ParseEffectOverrides(std::string_view text) {
  std::vector<EffectOverride> list;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view entry = text.substr(0, comma);
    // The rest of the text is taken before the entry is parsed, so each `continue` below moves on
    // to the next entry instead of looping on this one.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);

    EffectOverride item;
    const char* p = entry.data();
    const char* end = entry.data() + entry.size();
    auto [after_effect, e1] = std::from_chars(p, end, item.effect);
    // from_chars takes no leading space or plus sign, so an entry written after ", " is dropped.
    // The end is tested before the separator is read.
    if (e1 != std::errc() || after_effect == end || *after_effect != '.') continue;
    auto [after_index, e2] = std::from_chars(after_effect + 1, end, item.parameter);
    if (e2 != std::errc() || after_index == end || *after_index != '=') continue;
    // The value may be followed by anything up to the comma, as a scanf-style read allows.
    const std::string value(after_index + 1, end);
    char* value_end = nullptr;
    // strtof needs a terminated string, which a piece of a string_view is not, hence the copy.
    // When no number is read, value_end stays at the start.
    item.value = std::strtof(value.c_str(), &value_end);
    if (value_end == value.c_str()) continue;
    // RunGpuEffect indexes request.p with this number without another check.
    if (item.parameter >= kParameterCount) continue;
    list.push_back(item);
  }
  return list;
}

const EffectSwitches& EffectSwitches::FromEnvironment() {
  static const EffectSwitches switches = [] {
    EffectSwitches s;
    // Only the variable's presence counts for these two switches: setting one to 0 turns it on as
    // well.
    s.log = std::getenv("PS2HOST_EFFECT_LOG") != nullptr;
    s.none = std::getenv("PS2HOST_GPU_NO_EFFECTS") != nullptr;
    if (const char* skip = std::getenv("PS2HOST_EFFECT_SKIP")) s.skip = skip;
    if (const char* set = std::getenv("PS2HOST_EFFECT_SET"))
      s.overrides = ParseEffectOverrides(set);
    return s;
  }();
  return switches;
}

bool EffectListed(std::string_view list, u32 effect) {
  if (list.empty()) return false;
  // Commas around both the list and the number make only whole entries match: 2 is not found in
  // ",12,3,". A space after a comma also prevents a match.
  const std::string text = "," + std::string(list) + ",";
  return text.find("," + std::to_string(effect) + ",") != std::string::npos;
}

bool RunGpuEffect(GpuFrontEndState& fe, u64 effect_word, const gs::EffectParameters& words,
                  const EffectSwitches& switches) {
  // The low byte is the effect and the next 24 bits its argument: 0x305 is effect 5 with argument
  // 3.
  const u32 effect = static_cast<u32>(effect_word & 0xFF);
  const u32 argument = static_cast<u32>(effect_word >> 8 & 0xFFFFFF);
  // Base in bits 0-8, width in bits 16-21, format in bits 24-29: 0x010A0046 is base 0x46, width
  // 10, format 1. A width of zero is taken as 1.
  const EffectTarget wanted{static_cast<u32>(words[0] & 0x1FF),
                            std::max<u32>(static_cast<u32>(words[0] >> 16 & 0x3F), 1),
                            static_cast<u32>(words[0] >> 24 & 0x3F)};

  if (fe.mode() != GpuMode::kInstead || !fe.gpu().HasEffects()) {
    Skip(switches, effect, wanted, "no effects here");
    return false;
  }
  if (switches.none || EffectListed(switches.skip, effect)) return false;
  if (wanted.psm != 0x00 && wanted.psm != 0x01) {
    Skip(switches, effect, wanted, "its format");
    return false;
  }

  // An entry with exactly this key is preferred. Otherwise a target that contains the buffer will
  // do, and rows_down says how far below that target's top the buffer starts.
  GpuTarget* target = SetUpTarget(fe, {wanted.fbp, wanted.fbw, wanted.psm, TargetKind::kColour});
  u32 rows_down = 0;
  if (!target) {
    if (const std::optional<Container> container =
            FindContainingTarget(fe, wanted.fbp, wanted.fbw, wanted.psm, false, 0)) {
      target = container->target;
      rows_down = container->rows_down;
    }
  }
  if (!target) {
    Skip(switches, effect, wanted, "no target");
    return false;
  }

  GpuTarget* depth = nullptr;
  // A zero word asks for no depth. A depth buffer that cannot be found does not stop the effect;
  // it runs with has_depth left unset.
  if (words[1] != 0) {
    const u32 zbp = static_cast<u32>(words[1] & 0x1FF);
    const u32 zpsm = static_cast<u32>(words[1] >> 24 & 0xF) + 0x30;
    depth = SetUpTarget(fe, {zbp, wanted.fbw, zpsm, TargetKind::kDepth});
    // When the colour target starts before the buffer asked for, depth is looked for the same
    // distance earlier: for buffer 0x46 inside a target at 0, zbp 0x8C is tried at 0x46. The
    // condition keeps the unsigned subtraction from wrapping.
    if (!depth && zbp + target->base >= wanted.fbp)
      depth =
          SetUpTarget(fe, {zbp + target->base - wanted.fbp, wanted.fbw, zpsm, TargetKind::kDepth});
  }

  const u32 rx0 = static_cast<u32>(words[2] & 0xFFFF),
            ry0 = static_cast<u32>(words[2] >> 16 & 0xFFFF);
  const u32 rx1 = static_cast<u32>(words[2] >> 32 & 0xFFFF), ry1 = static_cast<u32>(words[2] >> 48);
  const u32 x0 = std::min(rx0, target->pixel_width), x1 = std::min(rx1, target->pixel_width);
  // Rows are moved into the containing target before they are clipped: with rows_down 224, rows
  // 0-224 become 224-448 of a target 448 high. The ends are exclusive.
  const u32 y0 = std::min(ry0 + rows_down, target->height);
  const u32 y1 = std::min(ry1 + rows_down, target->height);
  if (x0 >= x1 || y0 >= y1) {
    if (switches.log)
      std::fprintf(stderr, "[effect] %u: an empty view (%u,%u)-(%u,%u) in %ux%u\n", effect, rx0,
                   ry0, rx1, ry1, target->pixel_width, target->height);
    return false;
  }

  ps2gpu::EffectRequest request;
  request.kind = static_cast<ps2gpu::EffectKind>(effect);
  request.argument = argument;
  for (u32 i = 0; i < kParameterCount; ++i) {
    // Even parameters are the low half of a word and odd ones the high half, each holding the bits
    // of a float.
    const u64 word = words[3 + i / 2];
    request.p[i] = std::bit_cast<float>(static_cast<u32>(i % 2 == 0 ? word : word >> 32));
  }
  // Overrides apply in list order, so the last one for a parameter wins.
  for (const EffectOverride& o : switches.overrides)
    if (o.effect == effect) request.p[o.parameter] = o.value;

  if (switches.log) {
    std::fprintf(
        stderr, "[effect] %u on %X/%u/%02X rows %u down, (%d,%d)-(%d,%d), depth %s:", effect,
        wanted.fbp, wanted.fbw, wanted.psm, rows_down, static_cast<int>(rx0), static_cast<int>(ry0),
        static_cast<int>(rx1), static_cast<int>(ry1), depth ? "yes" : "no");
    for (const float p : request.p) std::fprintf(stderr, " %g", static_cast<double>(p));
    std::fputc('\n', stderr);
  }

  GpuTarget& colour =
      ReloadImage(fe, target->base, target->width, target->format, TargetKind::kColour,
                  target->pixel_width, target->height, 1, false);
  // The request names the target that was found, not the buffer asked for. The rows already
  // include rows_down, so the two agree.
  request.fbp = colour.base;
  request.fbw = colour.width;
  request.psm = colour.format;
  if (depth) {
    const GpuTarget& z =
        ReloadImage(fe, depth->base, depth->width, depth->format, TargetKind::kDepth,
                    depth->pixel_width, depth->height, 1, false);
    request.has_depth = 1;
    request.zbp = z.base;
    request.z_width = z.pixel_width;
    request.z_height = z.height;
  }
  request.x0 = static_cast<i32>(x0);
  request.y0 = static_cast<i32>(y0);
  request.x1 = static_cast<i32>(x1);
  request.y1 = static_cast<i32>(y1);

  ++fe.counters.draws_issued;
  fe.gpu().RunEffect(request);
  // Effects 2 to 4 set the flag, 1 and 5 clear it, and others leave it alone. EndRendererFrame
  // clears it for the next frame.
  if (effect >= 2 && effect <= 4) fe.frame_effect = true;
  if (effect == 1 || effect == 5) fe.frame_effect = false;
  MarkTargetDrawn(fe, colour, x0, x1, y0, y1);
  return true;
}

void GpuEffectHook(u64 effect_word, const gs::EffectParameters& words) {
  if (GpuFrontEndState* fe = FrontEnd())
    RunGpuEffect(*fe, effect_word, words, EffectSwitches::FromEnvironment());
}

}  // namespace ps2host
