/*
 * Builds the GS model's options from environment switches.
 */
#include "runtime/gs/options.h"

#include <cstdio>

#include "base/switches.h"

namespace ps2host::gs {
namespace {

std::optional<GsOptions::TextureId> ParseTextureId(const std::optional<std::string>& text) {
  unsigned tbp0 = 0;
  unsigned psm = 0;
  // Both numbers are hexadecimal: "2a00,13" gives tbp0 0x2A00 and psm 0x13.
  if (!text || std::sscanf(text->c_str(), "%x,%x", &tbp0, &psm) != 2 || psm > 0xFF) return {};
  return GsOptions::TextureId{tbp0, static_cast<Psm>(psm)};
}

}  // namespace

GsOptions GsOptions::FromEnvironment() {
  // An unset switch differs from "0" too, so only that exact text turns batching off.
  return {.batched_runs = SwitchText("PS2HOST_GS_FAST_RUN") != "0",
          .half_line_rule = !SwitchPresent("PS2HOST_HALF_OFFSET"),
          .dump_before = ParseTextureId(SwitchText("PS2HOST_GS_DUMP_BEFORE"))};
}

}  // namespace ps2host::gs
