// The checks of a machine's fitted parts: no required slot may be empty, and three totals over the
// parts may not exceed the limits that three of the fitted parts carry. The first check that
// fails picks its message from the menus' text table; the notices show it in a choice dialog.
#include "lifted/library/support/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/shared_dialogs/window_places.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

constexpr i32 kNoticeSoundLevel = 127;
constexpr i64 kOneMachineTexts = 6;   // the key of the one-machine messages
constexpr i64 kBothMachineTexts = 7;  // the key of the two-player messages
constexpr i32 kSecondPlayerTexts = 4;

// The failures, in the order in which they are looked for; a failure's number picks its message.
constexpr i32 kPassed = -1;
constexpr i32 kEmptySlot = 0;
constexpr i32 kFirstLimit = 1, kLastLimit = 3;

constexpr i32 kFirstBodySlot = 1, kCoreSlot = 3, kArmsSlot = 6;
constexpr i32 kChampionProfile = 2;  // The profile whose exemption counts in menu mode 11.

Ptr<char> MessageText(i32 record) { return MenuTexts3302[record]->text; }

// Whether limit check `check` fails. Every check calls its total first and reads its limit after;
// the limit, zero-extended, fails when it is below the total, so a total equal to it passes. The
// notices, the limit warning and both two-player checks run these same three checks.
bool LimitExceeded(i32 check, PartChoices assembly, PartRecords parts) {
  switch (check) {
    case 1: {
      const i32 total = SumPartStat114B(assembly, parts, 0);
      return i32{parts[kCoreSlot].Load()->stat138} < total;
    }
    case 2: {
      const i32 total = SumPartStat114(assembly, parts);
      return i32{parts[kFirstBodySlot].Load()->stat136} < total;
    }
    default: {
      const i32 total = SumPartStat116(assembly, parts);
      return i32{parts[kArmsSlot].Load()->stat128} < total;
    }
  }
}

// The short notice: the frame between the edges given, one centred line under the heading.
void FillNotice(Ptr<ChoiceDialogArgs> args, F32 left, F32 right, F32 text_x, Ptr<char> text,
                i8 layout) {
  PlaceDialogWindow(args, {left, 180.0f, right, 268.0f});
  args->text_x = text_x;
  args->text_y = 220.0f;
  args->style = 0;
  args->blue = layout;
  args->title = DialogHeadingText;
  args->text = text;
}

// The long notice's fixed frame, from 100 to 540 across and from `top` to `bottom` down.
void FillLongNotice(Ptr<LongChoiceDialogArgs> args, F32 top, F32 bottom) {
  PlaceDialogWindow(args, {100.0f, top, 540.0f, bottom});
  args->first_choice_top = 0.0f;
  args->second_choice_top = 0.0f;
  args->orange = 1;
}

// What waives the limit checks in menu modes 6 and 11: the profile halfword that the mode names,
// read anew for each check. Outside those modes the caller's exemption byte counts instead.
enum class Waiver { kByCaller, kModeSix, kModeEleven };

Waiver WaiverOfMode() {
  if (MenuModeIsSix != 0) return Waiver::kModeSix;
  if (MenuModeIsEleven != 0) return Waiver::kModeEleven;
  return Waiver::kByCaller;
}

bool Waived(Waiver waiver) {
  if (waiver == Waiver::kModeSix) return PlayerProfiles[VersusLocalPlayer]->unk004 != 0;
  if (waiver == Waiver::kModeEleven) return PlayerProfiles[kChampionProfile]->unk004 != 0;
  return false;
}

}  // namespace

// The notice of the first failure, with the messages from record `first_text` on; 1 when all pass.
i32 Table3302PanelA::Body(PartChoices assembly, PartRecords parts, i32 first_text, u32 exemption,
                          F32 left, F32 right) {
  i32 failure = kPassed;
  if (EmptySlotMask(assembly, parts) != 0) {
    failure = kEmptySlot;
  } else {
    const Waiver waiver = WaiverOfMode();
    if (waiver == Waiver::kByCaller && static_cast<u8>(exemption) != 0) return 1;
    for (i32 check = kFirstLimit; check <= kLastLimit; ++check) {
      if (Waived(waiver)) continue;  // a waived check counts as passed
      if (LimitExceeded(check, assembly, parts)) {
        failure = check;
        break;
      }
    }
    if (failure == kPassed) return 1;
  }
  if (first_text < 0) return 1;
  const Ptr<char> text = MessageText(first_text + failure);
  Local<F32> x;
  CenteredTextX(text, x);
  Local<ChoiceDialogArgs> args;
  FillNotice(args, left, right, *x, text, 0);
  MenuDialogRoutine = nullptr;  // nothing follows the notice
  OpenChoiceDialog(args);
  PlaySoundEffect(kMenuWarningSound, kNoticeSoundLevel);
  return -1;
}

// Both players' current machines; one line for each that fails, the first player's first.
i32 ShowAssemblyCheckDialog::Body() {
  Local<i32[2]> codes;
  MemoryFill(codes, 0, 8);
  const i32 first = FindTable3302Record(kBothMachineTexts);
  const i32 second = FindTable3302Record(kBothMachineTexts) + kSecondPlayerTexts;
  for (i32 p = 0; p < 2; ++p) {
    const Ptr<PlayerDataRecord> player = PlayerData[p];
    const PartChoices assembly = player->class_file_rows[player->class_file_row];
    const PartRecords parts = player->class_text_pointers.As<Ptr<PartRecord>>();
    i32 code = kPassed;
    if (EmptySlotMask(assembly, parts) != 0) {
      code = kEmptySlot;
    } else if (PlayerProfiles[p]->unk004_low == 0) {  // only the low byte waives, read once
      for (i32 check = kFirstLimit; check <= kLastLimit; ++check) {
        if (LimitExceeded(check, assembly, parts)) {
          code = check;
          break;
        }
      }
    }
    codes[p] = code;
  }
  const i32 code0 = codes[0];
  const i32 code1 = codes[1];
  if (code0 < 0 && code1 < 0) return 1;
  Ptr<char> line_a = nullptr, line_b = nullptr;
  if (code0 >= 0) {
    line_a = MessageText(first + code0);
    if (code1 >= 0) line_b = MessageText(second + code1);
  } else {
    line_a = MessageText(second + code1);
  }
  const bool both = code0 >= 0 && code1 >= 0;
  const F32 top = both ? F32(164.0f) : F32(180.0f);
  const F32 bottom = both ? F32(284.0f) : F32(268.0f);
  Local<LongChoiceDialogArgs> args;
  FillLongNotice(args, top, bottom);
  args->text_x = 116.0f;
  args->text_y = top + 40.0f;
  args->style = 1;
  args->texts[0] = line_a;
  args->texts[1] = line_b;
  args->texts[2] = nullptr;
  OpenLongChoiceDialog(args);
  MenuDialogRoutine = nullptr;  // nothing follows the notice
  PlaySoundEffect(kMenuWarningSound, kNoticeSoundLevel);
  return -1;
}

// The warning of the first failure, with the lines from record `first_text` on. Outside menu
// modes 6 and 11 the third limit warns with the long dialog and two lines.
i32 Table3302PanelB::Body(PartChoices assembly, PartRecords parts, i32 first_text, u32 exemption,
                          F32 left, F32 right) {
  const Waiver waiver = WaiverOfMode();
  i32 failure = kPassed;
  if (EmptySlotMask(assembly, parts) != 0) {
    failure = kEmptySlot;
  } else {
    if (waiver == Waiver::kByCaller && static_cast<u8>(exemption) != 0) return 1;
    for (i32 check = kFirstLimit; check <= kLastLimit; ++check) {
      if (waiver == Waiver::kModeSix && Waived(waiver)) continue;
      if (waiver == Waiver::kModeEleven && Waived(waiver)) return 1;
      if (LimitExceeded(check, assembly, parts)) {
        failure = check;
        break;
      }
    }
    if (failure == kPassed) return 1;
  }
  if (failure == kLastLimit && waiver == Waiver::kByCaller) {
    const Ptr<char> line3 = MessageText(first_text + 3);
    const Ptr<char> line4 = MessageText(first_text + 4);
    Local<F32> x;
    CenteredTextX(line4, x);
    if (first_text < 0) return 1;
    Local<LongChoiceDialogArgs> args;
    FillLongNotice(args, 164.0f, 284.0f);
    args->text_x = *x;  // only the second line is centred
    args->text_y = 204.0f;
    args->style = 0;
    args->texts[0] = line3;
    args->texts[1] = line4;
    args->texts[2] = nullptr;
    MenuDialogRoutine = nullptr;  // nothing follows the warning
    OpenLongChoiceDialog(args);
  } else {
    const Ptr<char> text = MessageText(first_text + failure);
    Local<F32> x;
    CenteredTextX(text, x);
    if (first_text < 0) return 1;
    Local<ChoiceDialogArgs> args;
    FillNotice(args, left, right, *x, text, 0);
    MenuDialogRoutine = nullptr;  // nothing follows the warning
    OpenChoiceDialog(args);
  }
  PlaySoundEffect(kMenuWarningSound, kNoticeSoundLevel);
  return -1;
}

// Only the empty-slot check, with the message of record `text` and no sound.
i32 Table3302PanelC::Body(PartChoices assembly, PartRecords parts, i32 text, F32 left, F32 right) {
  if (EmptySlotMask(assembly, parts) == 0) return 1;
  const Ptr<char> message = MessageText(text);
  Local<F32> x;
  CenteredTextX(message, x);
  Local<ChoiceDialogArgs> args;
  FillNotice(args, left, right, *x, message, 1);
  MenuDialogRoutine = nullptr;  // nothing follows the notice
  OpenChoiceDialog(args);
  return -1;
}

// The message of the first failure, or 0; the first profile's whole halfword waives the limits.
Ptr<char> AssemblyCheckText::Body(Ptr<i32> assembly, Ptr<Ptr<void>> part_records) {
  const PartRecords parts = part_records.As<Ptr<PartRecord>>();
  const i32 first = FindTable3302Record(kOneMachineTexts);
  if (EmptySlotMask(assembly, parts) != 0) return MessageText(first);
  for (i32 check = kFirstLimit; check <= kLastLimit; ++check) {
    if (PlayerProfiles[0]->unk004 != 0) return nullptr;
    if (LimitExceeded(check, assembly, parts)) return MessageText(first + check);
  }
  return nullptr;
}

}  // namespace lifted
