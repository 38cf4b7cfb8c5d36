// One override per HUD widget: it names the element that is about to draw, so that the packet
// rewrite places the widget's packets by that element's anchor.
#include <array>
#include <utility>

#include "game/widescreen/draw_scope.h"
#include "game/widescreen/overrides.h"
#include "game/widescreen/registrar.h"
#include "runtime/core/function_table.h"

namespace gv2 {
namespace {

void DrawWidget(lifted::Context& ctx, size_t row) {
  const HudWidgetRow& widget = HudWidgetTable[row];
  const bool split = VsSplitDepth > 0;
  const u32 owner = row >= kFirstVersusWidget || split ? kVsSplitHudOwner : kMissionHudOwner;
  const DrawScope scope =
      MakeDrawScope(DrawScope::kAnchored, owner, widget.pc, widget.anchor,
                    split ? DrawScope::kSplitHalfWidth : DrawScope::kWholeHalfWidth);
  if (HudEditorSkipsDraw(scope.element, true)) return;
  const ScopedDrawScope open(scope);
  ps2host::CallTranslatedFunction(ctx, widget.pc);
}

template <size_t kRow>
void HudSlotOverride(lifted::Context& ctx) {
  DrawWidget(ctx, kRow);
}

template <size_t... kRows>
constexpr std::array<lifted::HostFunction, sizeof...(kRows)> SlotOverrides(
    std::index_sequence<kRows...>) {
  return {HudSlotOverride<kRows>...};
}

constexpr auto kSlotOverrides = SlotOverrides(std::make_index_sequence<47>());
static_assert(kSlotOverrides.size() == std::tuple_size_v<decltype(HudWidgetTable)>);

}  // namespace

std::span<const lifted::HostFunction> HudSlotOverrides() { return kSlotOverrides; }

}  // namespace gv2
