// Page dispatch and navigation: which input moves the focus where, and which action it starts.
#include <algorithm>

#include "launcher/launcher.h"
#include "ui/prompts/selection.h"
#include "ui/settings/overlay/draw.h"
#include "ui/text/text.h"
#include "ui/widgets/backdrop.h"
#include "ui/widgets/hints.h"
#include "ui/widgets/page.h"

namespace gv2::launcher {
namespace {

using ui::UiRect;

// The values are bit positions in the masks from LauncherMain, so the order must stay that of
// ui::MenuButton.
enum Button : u32 { kMenu, kUp, kDown, kLeft, kRight, kConfirm, kBack, kReset, kPrevTab, kNextTab };
constexpr bool Has(u32 mask, Button button) { return (mask >> button & 1) != 0; }

// Moves a focus over n items; returns whether it changed.
bool Step(i32& focus, i32 n, i32 by) {
  const i32 before = focus;
  // Adding n first keeps the sum from going negative: from 0 of 6, a step of -1 gives 5. With a
  // single item the focus stays put and the result is false. `by` must not be below -n.
  focus = (focus + by + n) % n;
  return focus != before;
}

}  // namespace

UiRect FooterBackHintRect() {
  static constexpr ui::ButtonHint kHints[] = {{ui::HintButton::Confirm, "SELECT"},
                                              {ui::HintButton::Back, "BACK"}};
  // Laid out at scale 1 to stay in design units, and anew on each call because the prompt family
  // can change. If the layout does not return both hints, the empty rectangle is returned.
  const std::vector<UiRect> rects =
      ui::LayoutButtonHints(ui::kFooterArea, ui::CurrentPromptFamily(), kHints, 1.0f);
  return rects.size() == 2 ? rects[1] : UiRect{};
}

// Each page handles the buttons first and the pointer after. A button's action may change the
// page, so the pages that can be left this way check `page` again before they use the pointer;
// otherwise one click could act on a page already left.
void LattorinLauncher::PageInput(u32 pressed, u32 fired, const Pointer& pointer) {
  const bool back_hint =
      pointer.present && pointer.left_click && FooterBackHintRect().Contains(pointer.x, pointer.y);
  const auto hover = [&](i32& focus, i32 item, const auto& activate) {
    // A click takes the focus and acts in one go, without the move sound. A pointer that rests on
    // an item does nothing, so the buttons can move the focus away from under it.
    if (pointer.left_click) {
      focus = item;
      activate(item);
    } else if (pointer.moved && focus != item) {
      focus = item;
      Play(Sound::Move);
    }
  };
  switch (page) {
    case 0: {
      if (Has(fired, kUp)) {
        // Adding 5 modulo 6 is one step back: 0 goes to 5. `main_focus_moved` tells
        // ReturnToMainPage that the player chose this focus.
        main_focus = (main_focus + 5) % 6;
        main_focus_moved = true;
        Play(Sound::Move);
      }
      if (Has(fired, kDown)) {
        main_focus = (main_focus + 1) % 6;
        main_focus_moved = true;
        Play(Sound::Move);
      }
      // Confirm uses `pressed` while movement uses `fired`, so holding the button down repeats
      // moves but not actions.
      if (Has(pressed, kConfirm)) OpenMenuItem(main_focus);
      if (!pointer.present || leave || page != 0) return;
      if (pointer.x < 52 || pointer.x >= 432) return;
      for (i32 i = 0; i < 6; ++i) {
        // Rows are 60 units high and start every 68, which leaves gaps of 8. Row 1 covers 212 up
        // to but not including 272, so y = 208 hits nothing.
        if (pointer.y < 144 + 68 * i || pointer.y >= 204 + 68 * i) continue;
        if (pointer.left_click) {
          main_focus = i;
          main_focus_moved = true;
          OpenMenuItem(i);
        } else if (pointer.moved && main_focus != i) {
          main_focus = i;
          main_focus_moved = true;
          Play(Sound::Move);
        }
      }
      return;
    }
    case 1: {
      const i32 n = disc.state == Verified ? 6 : 4;
      // The disc may have lost its verified state since the last frame, which takes items 4 and 5
      // away: a focus of 5 then becomes 3.
      assembly_focus = std::clamp(assembly_focus, 0, n - 1);
      if (Has(pressed, kBack) || (pointer.present && pointer.right_click)) {
        Play(Sound::Back);
        ReturnToMainPage();
        return;
      }
      if ((Has(fired, kUp) || Has(fired, kLeft)) && Step(assembly_focus, n, -1)) Play(Sound::Move);
      if ((Has(fired, kDown) || Has(fired, kRight)) && Step(assembly_focus, n, 1)) {
        Play(Sound::Move);
      }
      if (Has(pressed, kConfirm)) OnAssemblyAction(assembly_focus);
      if (!pointer.present || page != 1) return;
      if (back_hint) {
        Play(Sound::Back);
        ReturnToMainPage();
        return;
      }
      // In the order of OnAssemblyAction's items. The last two are tested only when n is 6.
      static constexpr UiRect kItems[] = {{996, 138, 114, 38}, {1118, 138, 100, 38},
                                          {996, 392, 114, 38}, {1118, 392, 100, 38},
                                          {866, 544, 204, 42}, {1082, 544, 136, 42}};
      for (i32 i = 0; i < n; ++i) {
        if (!kItems[i].Contains(pointer.x, pointer.y)) continue;
        hover(assembly_focus, i, [this](i32 item) { OnAssemblyAction(item); });
        return;
      }
      return;
    }
    case 2: {
      if (Has(pressed, kBack) || (pointer.present && pointer.right_click)) {
        Play(Sound::Back);
        ReturnToMainPage();
        return;
      }
      if (Has(fired, kUp)) {
        parts_focus = (parts_focus + 4) % 5;
        Play(Sound::Move);
      }
      if (Has(fired, kDown)) {
        parts_focus = (parts_focus + 1) % 5;
        Play(Sound::Move);
      }
      if (Has(pressed, kConfirm)) {
        OnPartsAction(parts_focus);
      } else if ((Has(pressed, kLeft) || Has(pressed, kRight)) && parts_focus >= 0 &&
                 parts_focus <= 3) {
        OnPartsAction(parts_focus);
      }
      if (!pointer.present) return;
      if (back_hint) {
        Play(Sound::Back);
        ReturnToMainPage();
        return;
      }
      // All five rectangles end at x = 1218 (476 + 742, 1018 + 200), so this keeps the edge itself
      // out.
      if (pointer.x >= 1218) return;
      static constexpr UiRect kRows[] = {{476, 140, 742, 56},
                                         {476, 198, 742, 44},
                                         {476, 244, 742, 56},
                                         {476, 336, 742, 56},
                                         {1018, 540, 200, 42}};
      for (i32 i = 0; i < 5; ++i) {
        if (!kRows[i].Contains(pointer.x, pointer.y)) continue;
        hover(parts_focus, i, [this](i32 item) { OnPartsAction(item); });
        return;
      }
      return;
    }
    case 4: {
      const i32 n = UpdateButtonCount();
      // Needs at least one button, since a clamp with its upper limit below 0 is undefined.
      updates_focus = std::clamp(updates_focus, 0, n - 1);
      const auto back = [this] {
        Play(Sound::Back);
        // While an install runs, going back only requests its cancel and stays on this page, where
        // the status line shows it.
        if (installing) {
          cancel_install.exchange(true);
          SetStatus("Cancelling download...");
        } else {
          ReturnToMainPage();
        }
      };
      if (Has(pressed, kBack) || (pointer.present && pointer.right_click)) {
        back();
        return;
      }
      // With one button there is nowhere to move, so no sound is played.
      if (n >= 2) {
        if (Has(fired, kUp) || Has(fired, kLeft)) {
          Step(updates_focus, n, -1);
          Play(Sound::Move);
        }
        if (Has(fired, kDown) || Has(fired, kRight)) {
          Step(updates_focus, n, 1);
          Play(Sound::Move);
        }
      }
      if (Has(pressed, kConfirm)) OnUpdateAction(updates_focus);
      if (!pointer.present || page != 4) return;
      if (back_hint) {
        back();
        return;
      }
      static constexpr UiRect kOne[] = {{1014, 542, 204, 42}};
      static constexpr UiRect kTwo[] = {{824, 542, 178, 42}, {1014, 542, 204, 42}};
      static constexpr UiRect kThree[] = {
          {640, 542, 178, 42}, {830, 542, 194, 42}, {1036, 542, 182, 42}};
      // Rectangle i belongs to item i of OnUpdateAction, and the number of buttons picks the
      // layout. Any n other than 1 or 2 uses the table of three, so n must not be above 3.
      const UiRect* rects = n == 1 ? kOne : n == 2 ? kTwo : kThree;
      for (i32 i = 0; i < n; ++i) {
        if (!rects[i].Contains(pointer.x, pointer.y)) continue;
        hover(updates_focus, i, [this](i32 item) { OnUpdateAction(item); });
        return;
      }
      return;
    }
    default: return;
  }
}

void LattorinLauncher::DrawPage(std::vector<u32>& frame_buffer, i32 width, i32 height, float pulse,
                                bool blink) {
  const ui::LauncherBackdrop& backdrop = ui::GetLauncherBackdrop(width, height);
  // Copying the whole backdrop wipes the previous frame and sizes the buffer, so an empty vector
  // may be passed in. The rings come next and the page last, on top of both.
  frame_buffer.assign(backdrop.pixels.begin(), backdrop.pixels.end());
  ui::UiCanvas canvas{width, height, frame_buffer};
  ui::DrawBackdropHexRings(canvas, pulse);
  const float s = ui::PageScale(width, height);
  switch (page) {
    // The pages draw from this object's state, so the dump in LauncherMain can show each of them
    // by changing `page` alone.
    case 0: DrawSortiePage(*this, canvas, s, blink); break;
    case 1: DrawAssemblyPage(*this, canvas, s); break;
    case 2: DrawPartsPage(*this, canvas, s); break;
    case 3: ui::DrawSettingsOverlay(canvas, settings_overlay, true); break;
    case 4: DrawUpdatesPage(*this, canvas, s); break;
    default: break;
  }
}

void DrawLauncherButton(ui::UiCanvas& canvas, const UiRect& design, bool focused, bool primary,
                        float s, std::string_view label, float size, float tracking) {
  const UiRect r = design.Scaled(s);
  // A primary button keeps its fill when focused, but focus wins for the outline, so the focus
  // stays visible on both kinds.
  const ui::Colour fill = primary ? 0xFF183BC4 : focused ? 0x91FFB43F : 0x4EC49F2C;
  const ui::Colour outline = focused ? 0xFF3AD2FF : primary ? 0xFF2F6AFF : 0xFFC49F2C;
  // The outline never gets thinner than one pixel: at scale 0.5 an unfocused one would be 0.55 and
  // becomes 1, while at scale 2 a focused one is 4.
  const float width = std::max(1.0f, (focused ? 2.0f : 1.1f) * s);
  canvas.DrawParallelogram(r.x, r.y, r.w, r.h, 10 * s, fill, outline, width,
                           primary ? std::optional<ui::Colour>(0xFF2F6AFF) : std::nullopt);
  ui::DrawTextCentered(canvas, ui::UiFont::OrbitronBold, ui::ScaledSize(size, s, 8), tracking * s,
                       label, r, focused || primary ? 0xFFFFFFFF : 0xFFF5ECD6);
}

}  // namespace gv2::launcher
