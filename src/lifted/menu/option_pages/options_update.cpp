// The options page's frame: the cursor, the levels and the on/off options written straight into
// the player's profile, the opening and closing of its windows, and the page to go to.
#include <optional>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

inline constexpr i32 kSoundPriority = 127;
inline constexpr i32 kLowestLevel = 1, kHighestLevel = 127;
inline constexpr i32 kDriverWait = 1, kEffectsVolumeCommand = 0x30, kVolumePerLevel = 129;

inline constexpr i32 kFirstKind = 7, kKindCases = 7;
inline constexpr u8 kEffectsLevel = 7, kMusicLevel = 8;
inline constexpr u8 kOption1 = 9, kOption2 = 10, kOption3 = 11, kOption4 = 13;

inline constexpr u32 kLeftInput = 4, kRightInput = 8;
inline constexpr i32 kLevelRepeatDelay = 20, kLevelRepeatInterval = 1, kDefaultTiming = -1;

inline constexpr u32 kCancelFrames = 16;
inline constexpr u8 kClosingDone = 16;
inline constexpr u8 kCounterLimit = 255;
inline constexpr u8 kLeavePage = 6, kDefaultNextPage = 1;
inline constexpr i32 kTitleWidget = 10, kWidgetClosing = 1;
inline constexpr F32 kFadeStep = 16.0f;

// The running frame's action of the item under the cursor.
inline constexpr u32 kActEffectsLevel = 0x2992E0;
inline constexpr u32 kActMusicLevel = 0x299364;
inline constexpr u32 kActToggle = 0x2993FC;
inline constexpr u32 kActLeave = 0x2994B0;
inline constexpr u32 kActNothing = 0x2994DC;

// The running frame's update of an item's control.
inline constexpr u32 kShowEffectsSlider = 0x2995D0;
inline constexpr u32 kShowMusicSlider = 0x2995E8;
inline constexpr u32 kShowToggle1 = 0x29960C;
inline constexpr u32 kShowToggle2 = 0x299690;
inline constexpr u32 kShowToggle3 = 0x299718;
inline constexpr u32 kShowToggle4 = 0x2997A0;
inline constexpr u32 kShowNothing = 0x299820;

// The closing start's close of an item's control.
inline constexpr u32 kCloseEffectsSlider = 0x29995C;
inline constexpr u32 kCloseMusicSlider = 0x299970;
inline constexpr u32 kCloseToggle1 = 0x29998C;
inline constexpr u32 kCloseToggle2 = 0x2999C8;
inline constexpr u32 kCloseToggle3 = 0x299A00;
inline constexpr u32 kCloseToggle4 = 0x299A30;
inline constexpr u32 kCloseNothing = 0x299A60;

// The closing frame's update of an item's control.
inline constexpr u32 kStepEffectsSlider = 0x298FFC;
inline constexpr u32 kStepMusicSlider = 0x299014;
inline constexpr u32 kStepToggle1 = 0x29902C;
inline constexpr u32 kStepToggle2 = 0x299058;
inline constexpr u32 kStepToggle3 = 0x299088;
inline constexpr u32 kStepToggle4 = 0x2990B8;
inline constexpr u32 kStepNothing = 0x2990E0;

Ptr<SubmenuScreenBlock> Block() { return SubmenuPagePointer.Load().As<SubmenuScreenBlock>(); }
Ptr<PlayerOptions> Options() { return &SubmenuProfile.Load()->options; }
u64 Input() { return MenuInputBlock[0]->all; }

u8 KindOf(i32 item) { return Block()->sub_list[item]; }
u8 KindUnderCursor() { return KindOf(Block()->unk4322 - 1); }

// The case word of a kind in one of the page's tables; `none` for a kind without a case.
u32 CaseOf(Ptr<u32> table, u8 kind, u32 none) {
  const u32 index = static_cast<u32>(kind) - kFirstKind;
  return index < kKindCases ? table[static_cast<i32>(index)].Load() : none;
}

bool Settled(Ptr<SubmenuWindow> window, u8 state) {
  return window->state == state && window->settled != 0;
}

// ---- The running frame.

void MoveCursor(i32 index) {
  const Ptr<SubmenuScreenBlock> block = Block();
  block->cursor_moved = 1;
  block->unk4320 = static_cast<i16>(index);
  block->unk4322 = static_cast<i16>(index + 1);
}

// Up and down wrap around the items. The game divides by the item count, so with no items a
// direction is not taken.
void TakeDirections() {
  if (Input() & kMenuUp) {
    PlaySoundEffect(kMenuCursorSound, kSoundPriority);
    const i32 items = SubmenuSubCount;
    if (items > 0) MoveCursor(Rem(Block()->unk4322 + items - 2, items));
  }
  if (Input() & kMenuDown) {
    PlaySoundEffect(kMenuCursorSound, kSoundPriority);
    const i32 items = SubmenuSubCount;
    if (items > 0) MoveCursor(Rem(Block()->unk4322.Load(), items));
  }
}

// A level's left and right repeat in every frame from their 20th frame held on; every other
// item has the usual timing.
void SetRepeatTiming() {
  if (Block()->cursor_moved == 0) return;
  const u8 kind = KindUnderCursor();
  if (kind == kEffectsLevel || kind == kMusicLevel) {
    MenuSetRepeatTiming(kLeftInput, kLevelRepeatDelay, kLevelRepeatInterval);
    MenuSetRepeatTiming(kRightInput, kLevelRepeatDelay, kLevelRepeatInterval);
  } else {
    MenuSetRepeatTiming(kLeftInput, kDefaultTiming, kDefaultTiming);
    MenuSetRepeatTiming(kRightInput, kDefaultTiming, kDefaultTiming);
  }
  Block()->cursor_moved = 0;
}

// Left lowers the level and right or confirm raises it, within 1 to 127; the sound plays at the
// limits too.
void StepLevel(Ptr<u8> level, bool lowered) {
  PlaySoundEffect(kMenuAdjustSound, kSoundPriority);
  const i32 value = *level;
  if (lowered ? value > kLowestLevel : value < kHighestLevel) {
    *level = static_cast<u8>(lowered ? value - 1 : value + 1);
  }
}

void AdjustEffectsLevel() {
  const Ptr<u8> level = &Options()->volume;
  if (Input() & kMenuLeft) StepLevel(level, true);
  if (Input() & (MenuNewPress(kMenuCross) | kMenuRight)) StepLevel(level, false);
  // The driver hears the level in every frame the cursor rests here, not only on a change.
  SoundDriverCall(kDriverWait, kEffectsVolumeCommand, {*level * kVolumePerLevel});
}

// The first player's music level follows while the menus' byte at 0x10 of their states is set.
void MirrorMusicLevel(Ptr<u8> level) {
  if (MenuScreenStates->screen_k_entries != 0) {
    PlayerProfiles[0]->options->music_volume = *level;
  }
}

void AdjustMusicLevel() {
  const Ptr<u8> level = &Options()->music_volume;
  if (Input() & kMenuLeft) {
    StepLevel(level, true);
    MirrorMusicLevel(level);
  }
  if (Input() & (MenuNewPress(kMenuCross) | kMenuRight)) {
    StepLevel(level, false);
    MirrorMusicLevel(level);
  }
}

template <class Byte>
void Switch(Ptr<Byte> option) {
  *option = *option == 0 ? 1 : 0;
}

void SwitchOption() {
  if ((Input() & (MenuNewPress(kMenuCross) | kMenuLeft | kMenuRight)) == 0) return;
  PlaySoundEffect(kMenuCursorSound, kSoundPriority);
  const Ptr<PlayerProfileRecord> profile = SubmenuProfile;
  switch (KindUnderCursor()) {
    case kOption1: Switch(&profile->options->sound_variant); break;
    case kOption2: Switch(&profile->options->show_messages); break;
    case kOption3: Switch(&profile->options->vibration); break;
    case kOption4: Switch(&profile->uses_profile_factor); break;
    default: break;
  }
}

i32 StartClosing();

// The routine's result when the frame ends here: the player chose to leave, or a table word
// led out of the routine.
std::optional<i32> RunAction() {
  const u32 action = CaseOf(OptionsActionCases, KindUnderCursor(), kActNothing);
  switch (action) {
    case kActEffectsLevel: AdjustEffectsLevel(); return std::nullopt;
    case kActMusicLevel: AdjustMusicLevel(); return std::nullopt;
    case kActToggle: SwitchOption(); return std::nullopt;
    case kActLeave:
      if ((Input() & MenuNewPress(kMenuCross)) == 0) return std::nullopt;
      PlaySoundEffect(kMenuConfirmSound, kSoundPriority);
      Block()->next_page = kLeavePage;
      return StartClosing();
    case kActNothing: return std::nullopt;
    default: return OptionsScreenUpdate.JumpTo(action);
  }
}

void Highlight(Ptr<SubmenuWindow> window, bool on) {
  if (!on) {
    window->glow_phase = 0;
  } else if (window->glow_phase == 0) {
    window->glow_phase = 1;
  }
}

// A toggle highlights its chosen member, marks both while the cursor is on its item, and moves.
void ShowToggle(i32 toggle, bool right_chosen, u8 kind) {
  const Ptr<SubmenuWindow> left = Block()->toggles[toggle];
  const Ptr<SubmenuWindow> right = left + 1;
  Highlight(right_chosen ? right : left, true);
  Highlight(right_chosen ? left : right, false);
  const u8 marked = KindUnderCursor() == kind ? 1 : 0;
  left->ornaments = marked;
  SubmenuUpdateWindow(left);
  right->ornaments = marked;
  SubmenuUpdateWindow(right);
}

std::optional<i32> ShowControl(u8 kind) {
  const u32 control = CaseOf(OptionsControlCases, kind, kShowNothing);
  const Ptr<PlayerProfileRecord> profile = SubmenuProfile;
  switch (control) {
    case kShowEffectsSlider:
      Block()->effects_slider->number = profile->options->volume;
      SubmenuUpdateNumberWindow(&Block()->effects_slider);
      break;
    case kShowMusicSlider:
      Block()->music_slider->number = profile->options->music_volume;
      SubmenuUpdateNumberWindow(&Block()->music_slider);
      break;
    // Options 1 and 4 show "on" in their right choice, options 2 and 3 in their left one.
    case kShowToggle1: ShowToggle(0, profile->options->sound_variant != 0, kOption1); break;
    case kShowToggle2: ShowToggle(1, profile->options->show_messages == 0, kOption2); break;
    case kShowToggle3: ShowToggle(2, profile->options->vibration == 0, kOption3); break;
    case kShowToggle4: ShowToggle(3, profile->uses_profile_factor != 0, kOption4); break;
    case kShowNothing: break;
    default: return OptionsScreenUpdate.JumpTo(control);
  }
  return std::nullopt;
}

// The windows move; counts those that rest open. A result is the routine's, as above.
std::optional<i32> StepOpenWindows(i32& open) {
  for (i32 i = 0; i < SubmenuSubCount; ++i) {
    LoopHead();
    const Ptr<SubmenuWindow> window = Block()->item_windows + i;
    Highlight(window, i + 1 == Block()->unk4322);
    SubmenuUpdateWindow(window);
    if (Settled(window, kSubmenuOpening)) ++open;
    if (const std::optional<i32> jumped = ShowControl(KindOf(i))) return jumped;
  }
  const Ptr<SubmenuWindow> description = &Block()->description_window;
  SubmenuUpdateWindow(description);
  if (!Settled(description, kSubmenuOpening)) return std::nullopt;
  ++open;
  // The descriptions cross-fade only once their window is open.
  for (i32 i = 0; i < SubmenuSubCount; ++i) {
    LoopHead();
    const F32 target = i == Block()->unk4320 ? F32(128.0f) : F32(0.0f);
    ApproachFloat(Block()->description_fades + i, target, kFadeStep);
  }
  return std::nullopt;
}

// ---- Closing.

void CloseWindow(Ptr<SubmenuWindow> window) {
  window->hold = 0;
  window->state = kSubmenuClosing;
}

void CloseSlider(Ptr<NumberWindow> slider) {
  slider->state = kSubmenuClosing;
  slider->delay = 0;
}

void CloseToggle(i32 toggle) {
  CloseWindow(Block()->toggles[toggle]);
  CloseWindow(Block()->toggles[toggle] + 1);
}

// Every item closes with its own control; the description window keeps its delay.
i32 StartClosing() {
  for (i32 i = 0; i < SubmenuSubCount; ++i) {
    LoopHead();
    const Ptr<SubmenuWindow> window = Block()->item_windows + i;
    window->state = kSubmenuClosing;
    window->hold = 0;
    const u32 close = CaseOf(OptionsCloseStartCases, KindOf(i), kCloseNothing);
    switch (close) {
      case kCloseEffectsSlider: CloseSlider(&Block()->effects_slider); break;
      case kCloseMusicSlider: CloseSlider(&Block()->music_slider); break;
      case kCloseToggle1: CloseToggle(0); break;
      case kCloseToggle2: CloseToggle(1); break;
      case kCloseToggle3: CloseToggle(2); break;
      case kCloseToggle4: CloseToggle(3); break;
      case kCloseNothing: break;
      default: return OptionsScreenUpdate.JumpTo(close);
    }
  }
  Block()->description_window->state = kSubmenuClosing;
  RequestWindowsClose(kTitleWidget, kTitleWidget, kWidgetClosing);
  Block()->close_timer = 1;
  return Block()->page;
}

void StepToggle(i32 toggle) {
  SubmenuUpdateWindow(Block()->toggles[toggle]);
  SubmenuUpdateWindow(Block()->toggles[toggle] + 1);
}

i32 RunClosingFrame() {
  const Ptr<SubmenuScreenBlock> block = Block();
  if (const u8 counter = block->close_timer; counter != kCounterLimit) {
    block->close_timer = static_cast<u8>(counter + 1);
  }
  i32 closed = 0;
  for (i32 i = 0; i < SubmenuSubCount; ++i) {
    LoopHead();
    const Ptr<SubmenuWindow> window = Block()->item_windows + i;
    SubmenuUpdateWindow(window);
    if (Settled(window, kSubmenuClosing)) ++closed;
    const u32 step = CaseOf(OptionsClosingCases, KindOf(i), kStepNothing);
    switch (step) {
      case kStepEffectsSlider: SubmenuUpdateNumberWindow(&Block()->effects_slider); break;
      case kStepMusicSlider: SubmenuUpdateNumberWindow(&Block()->music_slider); break;
      case kStepToggle1: StepToggle(0); break;
      case kStepToggle2: StepToggle(1); break;
      case kStepToggle3: StepToggle(2); break;
      case kStepToggle4: StepToggle(3); break;
      case kStepNothing: break;
      default: return OptionsScreenUpdate.JumpTo(step);
    }
  }
  SubmenuUpdateWindow(&Block()->description_window);
  for (i32 i = 0; i < SubmenuSubCount; ++i) {
    LoopHead();
    ApproachFloat(Block()->description_fades + i, 0.0f, kFadeStep);
  }
  // The description window's own closing is not waited for.
  if (Block()->close_timer < kClosingDone || closed != SubmenuSubCount) return Block()->page;
  const u8 next = Block()->next_page;
  return next != 0 ? next : kDefaultNextPage;
}

}  // namespace

i32 OptionsScreenUpdate::Body() {
  if (Block()->close_timer != 0) return RunClosingFrame();
  if (Block()->options_opening == 0) {
    TakeDirections();
    SetRepeatTiming();
    if (const std::optional<i32> ended = RunAction()) return *ended;
  }
  // Cancel is taken while the windows still open, but not in the visit's first 16 frames.
  if (static_cast<u32>(Block()->ready_frames) >= kCancelFrames &&
      (Input() & MenuNewPress(kMenuCircle))) {
    PlaySoundEffect(kMenuCancelSound, kSoundPriority);
    return StartClosing();
  }
  i32 open = 0;
  if (const std::optional<i32> jumped = StepOpenWindows(open)) return *jumped;
  const bool all_open = open == SubmenuSubCount + 1;
  Block()->options_opening = all_open ? 0 : 1;
  if (all_open) Block()->options_open = 1;
  return Block()->page;
}

}  // namespace lifted
