// The item screen's frame: the intro that reveals the item's picture in timed segments, its marks,
// text and panels, the two questions and the message that follow the text, and the closing.

#include "lifted/flow/boot/main_data.h"
#include "lifted/library/math/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

constexpr i32 kVolume = 127;
constexpr u32 kCancelAfterFrames = 16;
constexpr u8 kCloseFrames = 16;
constexpr i32 kNoItem = -1;
constexpr i32 kEntryList = 1;
constexpr i32 kFullBgmVolume = 127;
constexpr i32 kWindowsId = 10;
constexpr i32 kSubmenuMode = 7;

// The screen's phases: the intro and the item text, then two questions and a message, each asked
// in an odd phase after the even one that opens its window.
enum Phase : u8 {
  kIntro = 0,
  kAskCredit = 1,
  kOpenAccept = 2,
  kAskAccept = 3,
  kOpenMessage = 4,
  kShowMessage = 5,
};

// The intro schedule: segment g runs the case at its word of ItemIntroCases.
constexpr i32 kSegments = 8, kEarlySegments = 2;
constexpr u32 kStepFirstLayer = 0x287F60;
constexpr u32 kFadeToSecondLayer = 0x287F98;
constexpr u32 kZoomSecondLayer = 0x2880D0;
constexpr u32 kFadeToThirdLayer = 0x2881D4;
constexpr u32 kFadeToFourthLayer = 0x288314;
constexpr u32 kJoin = 0x288450;

constexpr i32 kBase[3] = {180, 112, 64};

// The picture, and the window the zoom ends on.
constexpr F32 kPictureWidth = 432.0f, kPictureHeight = 240.0f;
constexpr F32 kPictureCentreX = 216.0f, kPictureCentreY = 120.0f;
constexpr F32 kLargeZoomWidth = 137.0f, kLargeZoomHeight = 77.0f;
constexpr F32 kSmallZoomWidth = 97.0f, kSmallZoomHeight = 54.0f;

constexpr u32 kPulseFrames = 40;
constexpr F32 kPulseDepth = 72.0f, kPulseBias = 8.0f;

constexpr i32 kCreditLimit = 9999999;
constexpr i32 kFixedEntries = 20;
constexpr i32 kSecondHalves = 2;
constexpr i32 kFlagsMode = 1, kFlagsKind = 3;

constexpr u8 kChoiceKind = 1, kMessageKind = 4;
constexpr u8 kWindowDelay = 15;

Ptr<MachineViewWork> Work() { return MachineViewWorkPointer; }
Ptr<ItemFileHeader> Header() { return SubmenuPageBasePointer.Load().As<ItemFileHeader>(); }

struct ZoomSize {
  F32 width, height;
};

// Where the intro stands: segment `index` (kSegments once it is over), `position` frames into a
// segment of `length`, with `left` to come.
struct Segment {
  i32 index, length, position, left;
  bool Valid() const { return index < kSegments; }
  bool Early() const { return index < kEarlySegments; }
};

// The words of layer sprite 1's texture rectangle that the zoom moves, in 1/16 texels.
struct ZoomRectangle : Record {
  FIELD(0x00, left, i32);
  FIELD(0x04, top, i32);
  FIELD(0x10, right, i32);
  FIELD(0x14, bottom, i32);
};

enum class After { kGoOn, kClose };

// ---- Closing.

// Every call after the closing: the windows finish closing, and the sixteenth ends the screen.
i32 RunCountdown() {
  for (i32 i = 0; i < 3; ++i) SubmenuUpdateListWindow(Work()->list_windows + i);
  SubmenuUpdateTextBox(Work()->text_box);
  // The count stops at its top: left to wrap, it would start the closed screen again.
  const u8 countdown = Work()->close_countdown;
  if (countdown != 0xFF) Work()->close_countdown = static_cast<u8>(countdown + 1);

  if (MenuWordOfPlayer0 == kNoItem && MissionEntry == kNoItem) {
    if (Work()->close_countdown < kCloseFrames) return Work()->current_screen;
    if (MenuMachineViewState == 0) {
      MenuWindowParamArea.Load()[0]->SetSubmenuBar(156.0f, 24.0f, 464.0f, 40.0f, 10);
      MenuWindowParamArea.Load()[1]->SetSubmenuBar(16.0f, 408.0f, 624.0f, 424.0f, 11);
      MenuUnk4685C4 = kSubmenuMode;
      MenuFrameReport = 1;
    }
    SetBgmVolume(kFullBgmVolume);
    return kEntryList;
  }
  if (Work()->close_countdown < kCloseFrames) return Work()->current_screen;
  Work()->leave_flag = 1;
  SetBgmVolume(kFullBgmVolume);
  return Work()->current_screen;
}

void StopClip() {
  if (Work()->clip_playing != 0) {
    CloseStreamClip();
    Work()->clip_playing = 0;
  }
}

i32 CloseScreen() {
  const Ptr<MachineViewWork> work = Work();
  for (i32 i = 0; i < 3; ++i) work->list_windows[i]->state = kSubmenuClosing;
  work->text_box->state = kSubmenuClosing;
  work->intro_done = 0;
  for (i32 k = 0; k < 4; ++k) {
    work->layer_sprites[k]->state = kZoomPanelHidden;
    work->panel_sprites[k]->state = kZoomPanelHidden;
  }
  for (i32 k = 0; k < 8; ++k) work->mark_sprites[k]->state = kZoomPanelHidden;
  RequestWindowsClose(kWindowsId, kWindowsId, 1);
  Work()->close_countdown = 1;
  StopClip();
  return Work()->current_screen;
}

// ---- The answers and buttons of each phase.

After IntroButtons() {
  if (Work()->intro_started == 0) return After::kGoOn;
  if ((MenuInputBlock[0]->all & MenuNewPress(kMenuCross)) != 0 &&
      Work()->item_text->finished != 0 && MenuMachineViewState != 0) {
    ItemScreenLeftByConfirm = 1;
    PlaySoundEffect(kMenuCancelSound, kVolume);
    return After::kClose;
  }
  if (static_cast<u32>(Work()->frame_count) >= kCancelAfterFrames &&
      (MenuInputBlock[0]->all & MenuNewPress(kMenuCircle)) != 0) {
    PlaySoundEffect(kMenuCancelSound, kVolume);
    return After::kClose;
  }
  return After::kGoOn;
}

// Takes the asking window's answer of this frame; the last one stays until it is acted on.
u8 TakeAnswer(Ptr<ListWindow> window) {
  if (const u8 answer = window->answer; answer != kNoAnswer) Work()->phase_result = answer;
  return Work()->phase_result;
}

// The item's value goes to the first player's credits, and its flag is set, unless the item
// was already won or lost.
void Credit(i32 item) {
  const i32 entry = MenuMachineViewState != 0 && MenuUnk4685CC == kSecondHalves
                        ? (item - kFixedEntries) * 2 + 1
                        : item * 2;
  const u8 marks = PlayerProfiles[0]->mission_marks[item];
  if ((marks & (kMissionAccomplished | kMissionFailed)) != 0) return;
  const Ptr<ItemEntry> record = ItemEntryTablePointer.Load().As<ItemEntry>() + entry;
  const Ptr<PlayerProfileRecord> profile = PlayerProfiles[0];
  profile->credits = static_cast<i32>(static_cast<u32>(profile->credits.Load()) +
                                      static_cast<u32>(record->numbers[0].Load()));
  // Only the top is held; a negative value may take the credits below zero.
  if (profile->credits > kCreditLimit) profile->credits = kCreditLimit;
  const i16 code = record->flag_code;
  if (code == -1) return;
  const i32 group = code / 100, flag = code % 100;
  UpdateItemFlags(kFlagsMode, static_cast<i32>(static_cast<u32>(group) << 24) + kFlagsKind, flag);
}

After AnswerCredit() {
  const u8 answer = TakeAnswer(Work()->list_windows + 0);
  if (answer == kSecondAnswer) return After::kClose;
  if (answer != kFirstAnswer) return After::kGoOn;
  const Ptr<MachineViewWork> work = Work();
  work->phase = kOpenAccept;
  work->phase_result = 0;
  const i32 item = work->item_index;
  MenuWordOfPlayer0 = item;
  Credit(item);
  return After::kGoOn;
}

After AnswerAccept() {
  const u8 answer = TakeAnswer(Work()->list_windows + 1);
  if (answer == kSecondAnswer) return After::kClose;
  if (answer != kFirstAnswer) return After::kGoOn;
  const Ptr<char> text = CheckCurrentAssembly();
  Work()->confirm_text = text;
  if (text) {
    Work()->phase = kOpenMessage;
    Work()->phase_result = 0;
    return After::kGoOn;
  }
  MenuWordOfPlayer0 = kNoItem;
  MissionEntry = Work()->item_index;
  return After::kClose;
}

After MessageClosed() {
  const Ptr<ListWindow> window = Work()->list_windows + 2;
  if (window->state != kSubmenuClosing || window->settled == 0) return After::kGoOn;
  Work()->phase = kIntro;
  return After::kClose;
}

After DispatchPhase() {
  switch (Work()->phase) {
    case kIntro: return IntroButtons();
    case kAskCredit: return AnswerCredit();
    case kAskAccept: return AnswerAccept();
    case kShowMessage: return MessageClosed();
    default: return After::kGoOn;
  }
}

// ---- The intro.

Segment FindSegment() {
  u32 start = 0, length = 0;
  i32 g = 0;
  for (; g < kSegments; ++g) {
    length = ItemIntroFrames[g];
    const u32 frame = static_cast<u32>(Work()->frame_count);
    if (start <= frame && frame < start + length) break;
    start += length;
  }
  const i32 position = static_cast<i32>(static_cast<u32>(Work()->frame_count) - start + 1);
  return {g, static_cast<i32>(length), position, static_cast<i32>(length) - position};
}

// Layer k's two colours at m / n of the base colour.
void SetLayerShade(i32 k, i32 m, i32 n) {
  const i32 red = Trunc(ToFloat(m) * 180.0f / ToFloat(n));
  const i32 green = Trunc(ToFloat(m) * 112.0f / ToFloat(n));
  const i32 blue = Trunc(ToFloat(m) * 64.0f / ToFloat(n));
  const Ptr<SubmenuZoomPanel> layer = Work()->layer_sprites + k;
  layer->colour->r = red;
  layer->frame_colour->r = red;
  layer->colour->g = green;
  layer->frame_colour->g = green;
  layer->colour->b = blue;
  layer->frame_colour->b = blue;
}

// The earlier layer fades to black while the later one comes up to the base colour, each stepped
// before it is shaded.
void CrossFade(i32 earlier, const Segment& segment) {
  SubmenuUpdateZoomPanel(Work()->layer_sprites + earlier);
  SetLayerShade(earlier, segment.left, segment.length);
  const i32 later = earlier + 1;
  SubmenuUpdateZoomPanel(Work()->layer_sprites + later);
  if (later == 2) Work()->layer_sprites[later]->framed = 1;
  SetLayerShade(later, segment.position, segment.length);
}

i32 Sixteenths(F32 value) { return static_cast<i32>(static_cast<u32>(Trunc(value)) << 4); }

// The second layer's texture window closes in from the whole picture on the item's point.
void Zoom(const ZoomSize& zoom, const Segment& segment) {
  const F32 t = ToFloat(segment.position) / ToFloat(segment.length);
  const F32 width = (zoom.width - kPictureWidth) * t + kPictureWidth;
  const F32 height = (zoom.height - kPictureHeight) * t + kPictureHeight;
  const F32 cx = (ToFloat(Header()->zoom_x) - kPictureCentreX) * t + kPictureCentreX;
  const F32 cy = (ToFloat(Header()->zoom_y) - kPictureCentreY) * t + kPictureCentreY;
  const F32 half_width = width * 0.5f, half_height = height * 0.5f;
  const F32 left = cx - half_width, right = cx + half_width;
  const F32 top = cy - half_height, bottom = cy + half_height;
  const Ptr<ZoomRectangle> rectangle = Work()->layer_sprites[1]->sprite.Load().As<ZoomRectangle>();
  rectangle->left = Sixteenths(left);
  rectangle->right = Sixteenths(right);
  rectangle->top = Sixteenths(top);
  rectangle->bottom = Sixteenths(bottom);
}

// ---- Marks, text and panels.

void StepMarks() {
  for (i32 i = 0; i < 8; ++i) {
    if (Work()->mark_shown[i] == 0) continue;
    if (Header()->captions[i]->pulses == 0) continue;
    const Ptr<SubmenuZoomPanel> mark = Work()->mark_sprites + i;
    mark->colour->r = kBase[0];
    mark->colour->g = kBase[1];
    mark->colour->b = kBase[2];
    const u32 t = static_cast<u32>(Work()->driver_frames) % kPulseFrames;
    const F32 sine = FloatSine(UnsignedToFloat(t) * ItemMarkPulseStep);
    F32 alpha = sine * kPulseDepth;
    alpha = alpha + kPulseBias;
    mark->colour->a = Trunc(alpha);  // from -64 to 80, kept as it is
    SubmenuUpdateZoomPanel(mark);
  }
}

// From the third segment on: the text box, the item text while the box stands open, and the
// panels and marks that the text's codes show.
void StepText() {
  SubmenuUpdateTextBox(Work()->text_box);
  const Ptr<SubmenuTextBox> box = Work()->text_box;
  if (box->state != kSubmenuOpening || box->settled == 0) return;
  if (Work()->phase == kIntro) {
    const u8 acknowledged = Work()->item_text->acknowledged;
    SubmenuUpdateMessage(&Work()->item_text, Work()->text_box);
    if (acknowledged == 0 && Work()->item_text->acknowledged != 0 && MenuMachineViewState == 0) {
      PlaySoundEffect(kMenuConfirmSound, kVolume);
    }
  }
  for (i32 i = 0; i < 4; ++i) {
    Work()->panel_shown[i] = static_cast<u8>((Work()->item_text->w_code_bits >> i) & 1);
  }
  for (i32 i = 0; i < 8; ++i) {
    Work()->mark_shown[i] = static_cast<u8>((Work()->item_text->g_code_bits >> i) & 1);
  }
}

void StepMarksTextAndPanels(const Segment& segment) {
  StepMarks();
  if (!segment.Early()) StepText();
  if (!segment.Valid()) Work()->intro_done = 1;
  for (i32 i = 0; i < 4; ++i) {
    if (Work()->panel_shown[i] != 0) SubmenuUpdateZoomPanel(Work()->panel_sprites + i);
  }
}

// ---- The question windows.

void OpenChoice(i32 window, Ptr<char> text) {
  SubmenuInitListWindow(Work()->list_windows + window, kChoiceKind, ItemQuestionTitle, text, 168.0f,
                        158.0f, 304.0f, 72.0f, 0.0f, 160.0f, 150.0f, 320.0f, 120.0f);
  Work()->list_windows[window]->shown = 1;
}

// The message window is as wide as its text needs, centred, and never narrower than the
// questions' windows.
void OpenMessage() {
  Local<F32> width, height;
  SubmenuMeasureText(Work()->confirm_text, width, height);
  F32 w2 = *width + 48.0f;
  if (w2 < 304.0f) w2 = 304.0f;
  const F32 x = 320.0f - w2 * 0.5f;
  SubmenuInitListWindow(Work()->list_windows + 2, kMessageKind, ItemQuestionTitle,
                        Work()->confirm_text, x, 158.0f, w2, 72.0f, 0.0f, x - 8.0f, 150.0f,
                        w2 + 16.0f, 88.0f);
  Work()->list_windows[2]->delay = kWindowDelay;
  Work()->list_windows[2]->shown = 1;
  Work()->phase = kShowMessage;
  Work()->phase_result = 0;
}

// Once the player has finished the item text, the window of the next question opens.
void OpenWindows() {
  if (Work()->item_text->acknowledged == 0 || MenuMachineViewState != 0) return;
  StopClip();
  if (Work()->phase == kIntro && MenuWordOfPlayer0 != kNoItem) Work()->phase = kOpenAccept;
  switch (Work()->phase) {
    case kIntro:
      Work()->phase = kAskCredit;
      Work()->phase_result = 0;
      OpenChoice(0, ItemCreditQuestion);
      break;
    case kOpenAccept:
      Work()->phase = kAskAccept;
      Work()->phase_result = 0;
      OpenChoice(1, ItemAcceptQuestion);
      Work()->list_windows[1]->delay = Work()->skip_entry_list != 0 ? 0 : kWindowDelay;
      break;
    case kOpenMessage: OpenMessage(); break;
    default: break;
  }
}

i32 StepWindows() {
  if (Work()->phase != kIntro) {
    for (i32 i = 0; i < 3; ++i) {
      if (Work()->list_windows[i]->shown != 0) SubmenuUpdateListWindow(Work()->list_windows + i);
    }
  }
  return Work()->current_screen;
}

}  // namespace

i32 ItemScreenUpdate::Body() {
  const ZoomSize zoom = Header()->large_zoom != 0 ? ZoomSize{kLargeZoomWidth, kLargeZoomHeight}
                                                  : ZoomSize{kSmallZoomWidth, kSmallZoomHeight};
  if (Work()->close_countdown != 0) return RunCountdown();
  if (DispatchPhase() == After::kClose) return CloseScreen();

  const Segment segment = FindSegment();
  const u32 handler = segment.Valid() ? ItemIntroCases[segment.index].Load() : kJoin;
  switch (handler) {
    case kStepFirstLayer: SubmenuUpdateZoomPanel(Work()->layer_sprites + 0); break;
    case kFadeToSecondLayer: CrossFade(0, segment); break;
    case kZoomSecondLayer: Zoom(zoom, segment); break;
    case kFadeToThirdLayer: CrossFade(1, segment); break;
    case kFadeToFourthLayer: CrossFade(2, segment); break;
    case kJoin: break;
    default: return Self.JumpTo(handler);
  }
  Work()->intro_started = segment.index > 0 ? 1 : 0;

  StepMarksTextAndPanels(segment);
  OpenWindows();
  return StepWindows();
}

}  // namespace lifted
