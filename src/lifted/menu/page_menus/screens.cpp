// Screens T1 and T2: each a set of pages run from a page table. A page loads what it needs, sets
// itself up, and then updates and draws every frame until its update asks for another page.
#include "lifted/hud/markers/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

constexpr i32 kT1File = 1996, kT2File = 1997;
constexpr i32 kSubmenuRunning = 7;
constexpr i32 kFirstPort = 1;
constexpr u32 kRepeatingEntries[6] = {1, 2, 4, 8, 0x10, 0x20};

// The words in which the two screens differ; their logic steps are one code over them.
struct PageScreen {
  Ptr<i32> initialised;
  Fn<void()> setup;
  Ptr<Ptr<MenuPageRecord>> record;
  Ptr<MenuPageEntry> pages;
  Ptr<i32> load_counts;
};

PageScreen ScreenT1() {
  return {&MenuT1Initialised, MenuT1Setup, (&MenuT1RecordPtr).As<Ptr<MenuPageRecord>>(),
          MenuT1PageTable, MenuT1LoadCounts};
}
PageScreen ScreenT2() {
  return {&MenuT2Initialised, MenuT2Setup, (&MenuT2RecordPtr).As<Ptr<MenuPageRecord>>(),
          MenuT2PageTable, MenuT2LoadCounts};
}

// Both screens take their events from the first controller with the default key repeat.
void SetUpPageInput() {
  MenuSetInputPort(kFirstPort);
  for (const u32 entries : kRepeatingEntries) MenuSetRepeatTiming(entries, -1, -1);
}

// The record is read again after every call, as the screen's routines may move it.
i32 RunPages(const PageScreen& screen) {
  if (*screen.initialised == 0) {
    screen.setup();
    *screen.initialised = 1;
  }
  Ptr<MenuPageRecord> record = *screen.record;
  // A switch takes effect here, at the start of the frame after the update that asked for it.
  if (record->requested_page != record->current_page) {
    record->current_page = record->requested_page;
    record->page_phase = 0;
    record->close_count = 0;
    record->update_count = 0;
    record->page_frame = 0;
    record->leave_request = 0;
    record->load_called = 0;
    record->load_cycles = 0;
    record->load_pending = 0;
  }
  const u8 page = record->current_page;
  if (page != 0) {
    const Ptr<MenuPageEntry> entry = screen.pages + page;
    entry->per_frame();
    record = *screen.record;
    if (record->page_frame != -1) record->page_frame = record->page_frame + 1;
    bool ready = record->page_phase != 0;
    if (!ready) {
      if (record->load_called == 0) {
        const Fn<i32()> load = entry->load;
        if (load) {
          const u8 pending = u8(load());
          (*screen.record)->load_pending = pending;
        }
        (*screen.record)->load_called = 1;
      } else {
        bool loaded = true;
        if (record->load_pending != 0) {
          PollDiscLoad();
          loaded = DiscLoader->finished_entry != 0;
        }
        if (loaded) {
          const u8 phase = u8(entry->init());
          record = *screen.record;
          record->page_phase = phase;
          record->load_cycles = u8(record->load_cycles + 1);
          // A page that is not ready yet loads again, as often as its count allows.
          if (i32(record->load_cycles) < screen.load_counts[page]) record->load_called = 0;
          ready = record->page_phase != 0;
        }
      }
    }
    if (ready) {
      const u8 next = u8(entry->update());
      record = *screen.record;
      record->requested_page = next;
      if (record->update_count != -1) record->update_count = record->update_count + 1;
    }
  }
  record = *screen.record;
  record->frame_count = record->frame_count + 1;
  return record->frame_count;
}

// Whether the current page is ready to draw, and its entry.
Ptr<MenuPageEntry> DrawablePage(const PageScreen& screen) {
  const Ptr<MenuPageRecord> record = *screen.record;
  if (record->current_page == 0 || record->page_phase == 0 || record->load_called == 0) {
    return nullptr;
  }
  return screen.pages + record->current_page;
}

}  // namespace

void MenuT1Setup::Body() {
  const Ptr<MenuT1Record> record = MenuScreenBuffer4D9850.Load().As<MenuT1Record>();
  MenuT1RecordEnd = record.As<void>(SizeOf<MenuT1Record>());
  MenuT1RecordPtr = record;
  MenuClearWords(record.As<u32>(), SizeOf<MenuT1Record>() / 4);
  MenuT1RecordPtr->current_page = 0;
  MenuT1RecordPtr->requested_page = 1;
  MenuT1RecordPtr->needs_load = 1;
  MenuT1RecordPtr->frame_count = 0;
  MenuT1RecordPtr->title_open = 0;
  MenuT1RecordPtr->cursor = 1;
  MenuT1RecordPtr->cursor_index = 0;
  SubmenuInitWindow(MenuT1RecordPtr->title_window, 5, 125, 150, 255, 134, 45, 3, 256.0f, 80.0f,
                    344.0f, 248.0f, 4.0f);
  MenuUnk4685C4 = kSubmenuRunning;
  MenuFrameReport = 1;
  SetUpPageInput();
}

i32 MenuT1Logic::Body() { return RunPages(ScreenT1()); }

void MenuT1Draw::Body(i32 pass, i32 pass_flag) {
  MachineViewLineOffset = u32(pass_flag);
  if (const Ptr<MenuPageEntry> entry = DrawablePage(ScreenT1())) {
    if (pass == 0) {
      entry->draw();
    } else {
      entry->ornaments();
    }
  }
  MenuT1DrawTail();
}

i32 MenuT1LoadStep::Body() {
  if (MenuT1RecordPtr->needs_load == 0) return 0;
  LoadDiscFile(kT1File, LoadBuffer, 0, 0);
  return 1;
}

void MenuT1AnimateTitleWindow::Body() {
  const Ptr<MenuT1Record> record = MenuT1RecordPtr;
  SubmenuUpdateWindow(record->title_window);
  if (record->title_window->state == 1) MenuT1RecordPtr->title_open = 1;
}

void MenuT1DrawTail::Body() {
  const Ptr<MenuT1Record> record = MenuT1RecordPtr;
  const Ptr<SubmenuWindow> window = record->title_window;
  // Shown while fully open, and while it closes until it has arrived; not while it opens.
  if (window->state == 1 && window->settled != 0) {
    SubmenuDrawWindow(window);
  } else if (window->state_and_settled == 2) {
    SubmenuDrawWindow(window);
  }
  const Ptr<MenuT1Record> again = MenuT1RecordPtr;
  if (again->title_open != 0) DrawHudPreview(0, 0, again->title_window->alpha);
}

void MenuT2Setup::Body() {
  const Ptr<MenuT2Record> record = MenuScreenBuffer4D984C.Load().As<MenuT2Record>();
  MenuT2ListData = record.As<void>(SizeOf<MenuT2Record>());
  MenuT2RecordPtr = record;
  MenuClearWords(record.As<u32>(), SizeOf<MenuT2Record>() / 4);
  MenuT2RecordPtr->current_page = 0;
  MenuT2RecordPtr->requested_page = 1;
  MenuT2RecordPtr->needs_load = 1;
  MenuT2RecordPtr->frame_count = 0;
  MenuT2RecordPtr->cursor = 1;
  MenuT2RecordPtr->row = 0;
  SetUpPageInput();
}

i32 MenuT2Logic::Body() { return RunPages(ScreenT2()); }

i32 MenuT2Draw::Body(i32 pass, i32 pass_flag) {
  MachineViewLineOffset = u32(pass_flag);
  const Ptr<MenuPageEntry> entry = DrawablePage(ScreenT2());
  if (!entry) return 0;
  return pass == 0 ? entry->draw() : entry->ornaments();
}

i32 MenuT2LoadStep::Body() {
  // Nothing clears the flag on this screen: every load cycle reads the file again.
  if (MenuT2RecordPtr->needs_load == 0) return 0;
  LoadDiscFile(kT2File, MenuT2ListData, 0, 0);
  return 1;
}

}  // namespace lifted
