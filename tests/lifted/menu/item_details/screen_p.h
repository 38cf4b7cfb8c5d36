// A made-up world for screen P: entry tables, a list's packages behind a loader that finishes a
// load by the next frame, the widgets' creators as stand-ins that log what they are asked for, and
// the menu's passes of one frame.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/item_details/records.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/stat_sheet/records.h"
#include "lifted/menu/stat_sheet/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted::screen_p_test {

// Sets up memory and stubs so that screen P's own code can run frame by frame with its outside
// calls logged. A test fills the entry tables, opens the screen through the late-call queue, then
// sends pad words to Frame. The widget stubs write short tags into one list in call order and keep
// sets of live window and label ids, which the range queries answer from. Disc loads stay pending
// until the next Frame, and the input gate must be open before a press is sent.
constexpr u64 kConfirm = u64{1} << 29;
constexpr u64 kCancel = u64{1} << 30;
constexpr u64 kUp = u64{1} << 36;
constexpr u64 kDown = u64{1} << 38;
constexpr u64 kL1 = u64{1} << 42;
constexpr u64 kR1 = u64{1} << 43;
constexpr u32 kRowCases[14] = {0x25A948, 0x25A964, 0x25AAF8, 0x25AB50, 0x25ABA8,
                               0x25AC00, 0x25AC58, 0x25ACB0, 0x25AD08, 0x25AD60,
                               0x25ADB8, 0x25AE10, 0x25AE74, 0x25A948};
constexpr i32 kList = 3;
constexpr i32 kFileBase = 500;

inline std::string S(const char* tag, i32 value) { return tag + std::to_string(value); }

class ScreenP : public GameTest, public MenuFrames<ScreenP> {
 public:
  ScreenP() : MenuFrames({.passes = kMenuScreenFrame}) {
    // Both pointers lead to the same record, so code that finds it through work area 3 sees the
    // same fields as code using ScreenPWorkPointer.
    ScreenPWorkPointer = work;
    MenuWorkAreaTable[3] = work.As<u8>();
    ItemFlagTable0 = NewBytes(16 * 64).As<u8>();
    ItemFlagTable1 = NewBytes(16 * 64).As<u8>();
    ItemFlagTable2 = NewBytes(16 * 64).As<u8>();
    SharedScreenRecordPointer = New<SharedScreenRecord>();
    for (i32 r = 0; r < 3; ++r) {
      for (i32 l = 0; l < 15; ++l) SharedScreenRecordPointer.Load()->class_file_rows[r][l] = -1;
    }
    CurrentClassFileRow = New<i32>(16);
    for (i32 l = 0; l < 14; ++l) {
      // Bases lie 100 apart, more than the 64 entries each list is given: list 3 starts at 500 +
      // 300 = 800 and list 4 at 900.
      FileNumberBases[l] = kFileBase + 100 * l;
      CurrentClassFileRow.Load()[l] = 1;
      CategoryEntryCounts[l] = 64;
    }
    DialogBufferEntryA = NewBytes(0x400).As<DialogBufferEntry>();
    LoadBuffer = NewBytes(0x400);
    for (i32 i = 0; i < 10; ++i) {
      DialogBufferEntryA.Load()->kinds[i] = -1;
      (LoadBuffer.Load().As<MenuItemPackage>())->kinds[i] = -1;
    }
    for (i32 k = 0; k < 14; ++k) ScreenPRowTable[k] = kRowCases[k];
    // The loader reports entry + 1 when done and 0 while busy, so a finished entry 0 can be told
    // from a pending load; 1 here means idle.
    DiscLoader->finished_entry = 1;
    Log();
    StubPending();
  }

  // The list's entries at these positions, `units` each in table A.
  static void Entries(i32 list, std::initializer_list<i32> positions, u8 units = 1) {
    // Each list owns 64 bytes, so position 4 of list 3 is byte 196.
    for (const i32 p : positions) ItemFlagTable2.Load()[64 * list + p] = units;
  }
  // A marked entry has 0 in ItemFlagTable2 and 1 in ItemFlagTable1. Calling this after Entries
  // turns a plain entry into a marked one; the reverse order leaves both bytes set.
  static void Marked(i32 list, i32 p) {
    ItemFlagTable2.Load()[64 * list + p] = 0;
    ItemFlagTable1.Load()[64 * list + p] = 1;
  }

  // Screen O's late call, with the screen's record already placed.
  void Open(i32 list, i32 back = 7) {
    const i32 i = FindFreeLateCall();
    // The routine and its two arguments must share index i. Running the queue right away enters
    // the screen before the first frame.
    MenuSlotTables->late[i] = ScreenPEntry;
    MenuCallArguments->late[i]->first = list;
    MenuCallArguments->late[i]->second = back;
    RunLateDeferredCalls();
  }

  // One menu frame, the loader's poll first: a load issued in one frame has finished by the next.
  void Frame(u64 input = 0) {
    // Only the latest entry is kept, so two loads issued in one frame finish together under the
    // second one's number. With poll false, finished_entry stays 0 and the load stays pending.
    if (poll && DiscLoader->finished_entry == 0) DiscLoader->finished_entry = last_load + 1;
    MenuFrames::Frame(input);
  }

  // Opened, loaded and built, with the input gate open; the log starts afresh.
  void OpenReady(i32 list, i32 frames = 50) {
    Open(list);
    Frames(frames);
    ASSERT_EQ(MenuInputPhase, 2);
    // Loads, uploads and shifts are not cleared, so they still hold whatever the opening added.
    made.clear();
    sounds.clear();
  }

  // A move and the rest of its slide; then the model preview, which is not here, opens the gate.
  void Move(u64 button) {
    // One frame takes the press and six more follow, so the slide must have released BrowseLock by
    // the seventh.
    Frame(button);
    Frames(6);
    EXPECT_EQ(BrowseLock, 0);
    MenuInputPhase = 2;
  }

  // Installs the recording stubs. Most tags are a letter or word plus an id, and capitals and
  // small letters mark different routines: x3 destroys window 3, X3 destroys label 3, and C3
  // merely asks label 3 to close.
  void Log() {
    Stub(PadSetRepeat);
    Stub(PadClearRepeat);
    Stub(PlaySoundEffect, [this](i32 sound, i32) {
      sounds.push_back(sound);
      return 0;
    });
    Stub(LoadDiscFile, [this](i32 entry, Ptr<void> to, u32, i32) {
      loads.push_back({entry, to.address});
      last_load = entry;
      DiscLoader->finished_entry = 0;
      return 0;
    });
    Stub(StageTextRecord, [this](i32 kind, Ptr<u8> record) {
      made.push_back("stage" + std::to_string(kind) + "@" + std::to_string(record.address));
    });
    Stub(UploadMenuTexture, [this](Ptr<void> image, u32, u32 path, i32 a, i32 b) {
      uploads.push_back({image.address, path, a, b, 0});
      return 1;
    });
    Stub(UploadMenuTextureB, [this](Ptr<void> image, u32, u32 path, i32 a, i32 b) {
      uploads.push_back({image.address, path, a, b, 1});
      return 1;
    });
    Stub(CreateMenuWindow, [this](Ptr<MenuWindowParams> b) {
      made.push_back(S("w", b->slot_request) + "@" +
                     std::to_string(HostFloat(b->top)).substr(0, 5));
      windows.insert(b->slot_request);
      return b->slot_request.Load();
    });
    Stub(CreateMenuLabel, [this](Ptr<MenuLabelParams> b) {
      made.push_back(S("l", b->slot_request));
      labels.insert(b->slot_request);
      return Ptr<MenuLabelRecord>();
    });
    Stub(CreateMenuLabelC, [this](Ptr<MenuLabelParams> b) {
      made.push_back(S("L", b->slot_request) + "@" + std::to_string(HostFloat(b->y)).substr(0, 5));
      labels.insert(b->slot_request);
      return Ptr<MenuLabelRecord>();
    });
    Stub(CreateMenuLabelB, [this](i32 from, i32 to) {
      made.push_back(S("B", from) + S(">", to));
      labels.insert(to);
      return to;
    });
    Stub(DuplicateMenuWindow, [this](i32 from, i32 to) {
      made.push_back(S("D", from) + S(">", to));
      windows.insert(to);
      return to;
    });
    // Only the first id is logged and dropped from the set; the end of the range is ignored.
    Stub(DestroyWindows, [this](i32 first, i32) {
      made.push_back(S("x", first));
      windows.erase(first);
    });
    Stub(DestroyMenuLabel, [this](i32 id) {
      made.push_back(S("X", id));
      labels.erase(id);
    });
    Stub(CloseMenuLabel, [this](i32 id) { made.push_back(S("C", id)); });
    // A close request leaves the id in the live set, so AnyWindowInRange keeps answering 1 until
    // DestroyWindows is called.
    Stub(RequestWindowsClose, [this](i32 first, i32, i32) { made.push_back(S("c", first)); });
    Stub(SetWindowsHighlightFollow,
         [this](i32 first, i32 last) { made.push_back(S("h", first) + S("-", last)); });
    Stub(SetWindowsColors, [this](i32 first, i32, i32 red, i32, i32) {
      // Red alone decides the tag: 0xFF gives marked, and any other red gives plain.
      made.push_back(S("colour", first) + (red == 0xFF ? ":marked" : ":plain"));
    });
    Stub(ToggleMenuListLargeMark, [this](i32, i32 row) { made.push_back(S("t", row)); });
    Stub(SetMenuListLargeEntryY, [this](i32, i32 row, F32 top, F32 bottom) {
      made.push_back(S("y", row) + S("@", static_cast<i32>(HostFloat(top))) +
                     S("-", static_cast<i32>(HostFloat(bottom))));
    });
    Stub(AnyWindowInRange, [this](i32 first, i32) { return windows.contains(first) ? 1 : 0; });
    Stub(AnyMenuLabelInRange, [this](i32 first, i32) { return labels.contains(first) ? 1 : 0; });
    // Id and direction share one number: window 17 in direction 1 is stored as 171, which is
    // readable while direction stays a single digit.
    Stub(ShiftMenuWindow,
         [this](i32 id, i32 direction, F32) { shifts.push_back(id * 10 + direction); });
    Stub(ShiftMenuLabel, [this](i32, i64, F32) { ++label_shifts; });
    Stub(ScrollMenuListLarge,
         [this](i32, i32, F32 distance) { large_shifts.push_back(HostFloat(distance)); });
    Stub(CreateMenuList, [this](Ptr<MenuListParams>) { made.push_back("list"); });
    Stub(CreateMenuListLarge, [this](Ptr<MenuListLargeParams>) { made.push_back("large"); });
    Stub(CreateMenuSprite,
         [this](Ptr<MenuSpriteParams> b) { made.push_back(S("s", b->slot_request)); });
    Stub(CreateMenuCursor,
         [this](Ptr<MenuSpriteParams> b) { made.push_back(S("k", b->slot_request)); });
    Stub(CreateGarageTextWidget, [this](i32, i32 slot, u32) { made.push_back(S("text", slot)); });
    Stub(OpenCaptionLine, [this](i32, i32 slot, F32, F32) { made.push_back(S("caption", slot)); });
    Stub(CreateMenuTextView, [this](i32 slot, i32, F32, F32) { made.push_back(S("panel", slot)); });
    Stub(CreateStatPanel,
         [this](i32, i32 slot, i32, F32, F32) { made.push_back(S("stats", slot)); });
    Stub(OpenStatCompareMarks, [this](i32 slot, i32) { made.push_back(S("info", slot)); });
    Stub(CreateMenuModelView, [this](i32, i32, i32, i32 last, i32 slot, i32, F32, F32) {
      made.push_back(S("preview", slot) + S("/", last));
      return Ptr<MenuModelViewRecord>();
    });
    Stub(OpenLongChoiceDialog, [this](Ptr<LongChoiceDialogArgs>) { made.push_back("refusal"); });
    Stub(CommitTextRecord);
    Stub(BeginScreenTask, [](i32) { return 0; });
  }

  struct Upload {
    u32 image, path;
    // placed is 0 for UploadMenuTexture and 1 for UploadMenuTextureB, so one list keeps the order
    // of both.
    i32 a, b, placed;
    bool operator==(const Upload&) const = default;
  };
  struct Load {
    i32 entry;
    u32 to;
    bool operator==(const Load&) const = default;
  };

  Ptr<ScreenPWork> work = New<ScreenPWork>();
  // The widget kinds share this list, so a test can check the order between windows, labels and
  // sprites.
  std::vector<std::string> made;
  std::vector<i32> sounds;
  std::vector<Load> loads;
  std::vector<Upload> uploads;
  std::vector<i32> shifts;
  std::vector<float> large_shifts;
  i32 label_shifts = 0;
  i32 last_load = 0;
  bool poll = true;  // false: the loader's read does not finish
  std::set<i32> windows, labels;
};

}  // namespace lifted::screen_p_test
