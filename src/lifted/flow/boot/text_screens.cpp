// Two screens of plain text on black, each changed with the first pad until a button confirms:
// the choice of a mission by its number, and a choice among six entries.
#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/pad.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// Runs two polled menus drawn as text on black. Each pass flips the picture, reads the pads,
// prints the text lines, acts on the first pad's buttons, fills the frame with black and only then
// draws the text, so that the fill cannot cover it. The edge words are closed at the end of a
// pass, which lets the next one tell a new press from a button still held. The mission screen
// edits Match->mission in place and returns how it was left, while the other screen keeps its
// choice in a local and returns it.
GLOBAL(0x4C9710, ScreenTextColour, u64[2]);
GLOBAL(0x4D93D0, PadLineFormat, char[]);
GLOBAL(0x4C9720, NumberLineFormat, char[]);
GLOBAL(0x4D93D8, SecondLineText, char[]);
GLOBAL(0x4C9738, SelectorLineFormat, char[]);
GLOBAL(0x4C9778, ChoiceLineText, char[]);
GLOBAL(0x4C9750, MissionNameFormat, char[]);
GLOBAL(0x4C9760, MissionNamePrefix, char[]);
GLOBAL(0x4C9790, ChoiceText0, char[]);
GLOBAL(0x4C97A8, ChoiceText1, char[]);
GLOBAL(0x4C97C0, ChoiceText2, char[]);
GLOBAL(0x4C97D8, ChoiceText3, char[]);
GLOBAL(0x4C97F0, ChoiceText4, char[]);
GLOBAL(0x4C9810, ChoiceText5, char[]);

constexpr u32 kMissions = 200;
// Used as an AND mask, so the number of selectors has to be a power of two.
constexpr u32 kSelectorMask = 7;  // eight selectors
constexpr i32 kChoices = 6;
// Counted in passes over the whole stay on the screen: 100 held, a release and 80 more reach the
// limit.
constexpr i32 kCancelFrames = 180;
constexpr i32 kLeavingFlips = 8;

enum ScreenButtons : u32 {
  kUp = kButtonUp,
  kNext = kButtonRight,
  kDown = kButtonDown,
  kPrevious = kButtonLeft,
  kByTen = kButtonTriangle,
  kConfirm = kButtonCircle,
  kCancel = kButtonSquare,
};

// A record of the guest stack, because FormatString and ScreenTextSetColor take pointers into it.
struct TextFrame : Record {
  SIZE(0xA0);
  FIELD(0x10, text, char[0x80]);
  FIELD(0x90, colour, u64[2]);
};

void ConfigureText(u32 return_address) {
  ScreenTextConfigure.From(return_address, 0, 16, 640, 480, 0x800, 0x800, 640, 224, 0xFFFFFE);
}

void SetTextColour(Ptr<TextFrame> frame, u32 return_address) {
  frame->colour[0] = ScreenTextColour[0];
  frame->colour[1] = ScreenTextColour[1];
  ScreenTextSetColor.From(return_address, frame->colour.As<u32>());
}

// Has to follow PadPoll and UpdatePads and precede Rises and Held, which look at the edge words
// and not at the pad buffers.
void TakeButtons() {
  PadEdgeWords[1]->held_low = PadBuffers[1]->buttons;
  PadEdgeWords[0]->held_low = PadBuffers[0]->buttons;
}

// Relies on EndFrame having closed the pass before; without it a button kept down would count as a
// new press again.
bool Rises(u32 bit) { return (PadEdgeWords[0]->Pressed() & bit) != 0; }
bool Held(u32 bit) { return (PadEdgeWords[0]->held & bit) != 0; }

void WaitForGifChannel(u32 loop_head) {
  do {
    LoopHead(loop_head);
  } while (hw::GifChannel->Busy());
}

// The first wait and sync let the black fill finish before the text goes out; the second pair lets
// the text finish before the caller goes on to the next flip.
void DrawText(u32 first_wait, u32 first_sync, u32 draw, u32 second_wait, u32 second_sync) {
  WaitForGifChannel(first_wait);
  sceGsSyncPath.From(first_sync, 0, 0);
  ScreenTextDraw.From(draw);
  WaitForGifChannel(second_wait);
  sceGsSyncPath.From(second_sync, 0, 0);
}

// True when the chosen mission's file is in the archive.
bool MissionFileExists() {
  // The table turns the mission number into an offset from kMissionFileBase; an archive entry of
  // no sectors counts as absent.
  const i32 entry = MissionFileEntries[Match->mission];
  return ArchiveToc[kMissionFileBase + entry]->sector_count != 0;
}

// Up and down step the number every fourth frame, by ten with the other button held.
void StepNumber(i32 frame) {
  // Passes 0, 4, 8 and so on act. The test is on held buttons, so keeping one down repeats the
  // step.
  if ((frame & 3) != 0) return;
  const u32 by_ten = Held(kByTen) ? 1 : 0;
  if (Held(kUp)) {
    const u32 number = static_cast<u32>(Match->mission.Load());
    // Adds 1, or 1 + 9 = 10 by ten, and wraps: 195 by ten gives 205 % 200 = 5.
    Match->mission = static_cast<i32>((number + 1 + 9 * by_ten) % kMissions);
  } else if (Held(kDown)) {
    const u32 number = static_cast<u32>(Match->mission.Load());
    // Steps down by adding what is missing to 200, so the unsigned number cannot pass below zero:
    // 199 stands for -1 and 190 for -10. From 5, by ten, 195 % 200 = 195.
    Match->mission = static_cast<i32>((number + 190 + 9 * (1 - by_ten)) % kMissions);
  }
}

Ptr<char> ChoiceText(i32 entry) {
  switch (entry) {
    case 0: return ChoiceText0;
    case 1: return ChoiceText1;
    case 2: return ChoiceText2;
    case 3: return ChoiceText3;
    case 4: return ChoiceText4;
    default: return ChoiceText5;
  }
}

// Indexed by the entry as ChoiceText is, so the two must keep the same order.
constexpr u32 kChoiceLineReturns[kChoices] = {0x107260, 0x107278, 0x107290,
                                              0x1072A8, 0x1072C0, 0x1072DC};

}  // namespace

// Returns 0 for a confirmed mission whose file exists and 1 for a cancel. In both cases
// Match->mission keeps the number last stepped to.
i32 MissionSelectScreen::Body() {
  Local<TextFrame> frame;
  FillScreen.From(0x106E08, 0, 0, 0, 0x80);
  ScreenTextLoadFont.From(0x106E18, 0x3A40, 0x3FC0);
  ConfigureText(0x106E4C);
  SetTextColour(frame, 0x106E6C);
  i32 held_cancel = 0;
  i32 result;
  for (i32 count = 0;; ++count) {
    LoopHead(0x106E70);
    FlipFramePaced.From(0x106E78);
    PadPoll.From(0x106E80);
    UpdatePads.From(0x106E88);
    TakeButtons();
    ScreenTextPrint.From(0x106EAC, PadLineFormat, {Ptr<u16>(&PadBuffers[0]->buttons)});
    ScreenTextPrint.From(0x106EBC, NumberLineFormat, {Match->mission.Load()});
    ScreenTextPrint.From(0x106EC8, SecondLineText, {});
    ScreenTextPrint.From(0x106ED8, SelectorLineFormat, {Unk4D9208.Load()});
    // The mask wraps both ways: 7 + 1 gives 0, and 0 - 1, taken unsigned, gives 7.
    if (Rises(kNext))
      Unk4D9208 = static_cast<i32>((static_cast<u32>(Unk4D9208) + 1) & kSelectorMask);
    if (Rises(kPrevious))
      Unk4D9208 = static_cast<i32>((static_cast<u32>(Unk4D9208) - 1) & kSelectorMask);
    FillScreen.From(0x106F3C, 0, 0, 0, 0x80);
    SoundTick.From(0x106F44);
    // The count of frames with the cancel button held is never reset.
    if (Held(kCancel) && ++held_cancel >= kCancelFrames) {
      result = 1;
      break;
    }
    LoopHead(0x106F6C);
    StepNumber(count);
    const Ptr<char> prefix = MissionNamePrefix;
    FormatString.From(0x107004, frame->text, MissionNameFormat, {prefix, Match->mission.Load()});
    // Confirming a number without a file does nothing and the loop goes on. The number tested
    // already includes this pass's step, while the line printed above shows the one before it.
    if (Rises(kConfirm) && MissionFileExists()) {
      result = 0;
      break;
    }
    // Writes the data cache back, so that DMA reads current memory.
    FlushCache.From(0x10705C, 0);
    DrawText(0x107068, 0x107090, 0x107098, 0x1070A0, 0x1070C8);
    PadEdgeWords[0]->EndFrame();
    PadEdgeWords[1]->EndFrame();
  }
  sceGsSyncPath.From(0x1070F4, 0, 0);
  return result;
}

i32 TextChoiceScreen::Body() {
  Local<TextFrame> frame;
  ScreenTextLoadFont.From(0x107180, 0x3A40, 0x3FC0);
  ConfigureText(0x1071B4);
  SetTextColour(frame, 0x1071D4);
  // Nothing rises in the first frame.
  PadEdgeWords[0]->up_before = 0;
  // TakeButtons writes only held_low, so this also clears the rest of the word.
  PadEdgeWords[0]->held = 0;
  SetFogColor.From(0x1071EC, 0, 0, 0);
  FillScreen.From(0x107200, 0, 0, 0, 0x80);
  i32 entry = 0;
  for (;;) {
    LoopHead(0x107200);
    FlipFramePaced.From(0x107208);
    PadPoll.From(0x107210);
    UpdatePads.From(0x107218);
    TakeButtons();
    ScreenTextPrint.From(0x10723C, PadLineFormat, {Ptr<u16>(&PadBuffers[0]->buttons)});
    ScreenTextPrint.From(0x107248, SecondLineText, {});
    ScreenTextPrint.From(0x107250, ChoiceLineText, {});
    if (static_cast<u32>(entry) < kChoices) {
      ScreenTextPrint.From(kChoiceLineReturns[entry], ChoiceText(entry), {});
    }
    if (Rises(kNext)) entry = (entry + 1) % kChoices;
    // Adding 5 is a step of -1 modulo six: 0 becomes 5. If both buttons rise in one pass, the
    // steps add up to six and the entry stays.
    if (Rises(kPrevious)) entry = (entry + 5) % kChoices;
    FillScreen.From(0x107350, 0, 0, 0, 0x80);
    DrawText(0x107358, 0x107380, 0x107388, 0x107390, 0x1073B8);
    // Tested after DrawText, so the last picture is complete when the loop ends.
    if (Rises(kConfirm)) break;
    PadEdgeWords[0]->EndFrame();
    PadEdgeWords[1]->EndFrame();
  }
  sceGsSyncPath.From(0x1073F4, 0, 0);
  // These flips read no pads, so the entry can no longer change.
  for (i32 i = 0; i < kLeavingFlips; ++i) {
    LoopHead(0x1073F8);
    FlipFramePaced.From(0x107400);
    sceGsSyncPath.From(0x10740C, 0, 0);
  }
  return entry;
}

}  // namespace lifted
