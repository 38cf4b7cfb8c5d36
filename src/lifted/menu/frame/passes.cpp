// The menu's callback tables: the seven passes that each frame runs over them, the finders that
// their owners take entries with, and the copies with which the owners fill their work records.
#include "lifted/menu/frame/routines.h"

namespace lifted {
namespace {

// Each entry is read only once the one before it has returned, so a routine that fills or clears a
// later entry of the same table changes this pass; an earlier one, the next frame's.
template <i32 kCount>
void RunEach(const auto& table) {
  for (i32 i = 0; i < kCount; ++i) {
    LoopHead();
    const MenuSlotRoutine routine = table[i];
    if (routine) routine(i);
  }
}

// A free entry's index, or `none` when every one is taken.
template <i32 kCount, class Table>
i32 FirstFree(const Table& table, i32 none) {
  for (i32 i = 0; i < kCount; ++i) {
    if (!table[i].Load()) return i;
  }
  return none;
}

}  // namespace

void RunMenuScreenTasks::Body() { RunEach<kScreenTasks>(MenuSlotTables->screen_tasks); }
void RunMenuSlotUpdates::Body() { RunEach<kMenuSlots>(MenuSlotTables->updates); }
void RunMenuSlotDraws::Body() { RunEach<kMenuSlots>(MenuSlotTables->draws); }
void RunMenuScreenPostTasks::Body() { RunEach<kScreenTasks>(MenuSlotTables->screen_post_tasks); }
void RunMenuSlotFinals::Body() { RunEach<kMenuSlots>(MenuSlotTables->finals); }

// A queued call runs once, with the argument its owner wrote before it, and is then emptied
// whatever it wrote there itself.
void RunDeferredCalls::Body() {
  for (i32 j = 0; j < kDeferredCalls; ++j) {
    LoopHead();
    const Fn<void(i32)> call = MenuSlotTables->deferred[j];
    if (!call) continue;
    call(MenuCallArguments->deferred[j]);
    MenuSlotTables->deferred[j] = nullptr;
  }
}

void RunLateDeferredCalls::Body() {
  for (i32 j = 0; j < kLateCalls; ++j) {
    LoopHead();
    const Fn<void(i32, i32)> call = MenuSlotTables->late[j];
    if (!call) continue;
    const i32 first = MenuCallArguments->late[j]->first;
    call(first, MenuCallArguments->late[j]->second);
    MenuSlotTables->late[j] = nullptr;
  }
}

// A slot is free while its draw word is 0. `request` is the slot wanted, or the negated slot from
// which to take the first free one.
i32 FindFreeMenuSlot::Body(i32 request) {
  if (request >= 0) {
    // The game asks only for slots 0..511; anything else is refused here rather than read.
    if (request >= kMenuSlots) return -1;
    return MenuSlotTables->draws[request].Load() ? -1 : request;
  }
  const u32 first = 0u - static_cast<u32>(request);
  if (first > kMenuSlots - 1) return -1;
  for (i32 slot = static_cast<i32>(first); slot < kMenuSlots; ++slot) {
    if (!MenuSlotTables->draws[slot].Load()) return slot;
  }
  return -1;
}

i32 FindFreeScreenTask::Body() { return FirstFree<kScreenTasks>(MenuSlotTables->screen_tasks, -1); }

// A full queue answers 0, so that the newest call takes the place of the one waiting there.
i32 FindFreeDeferredCall::Body() { return FirstFree<kDeferredCalls>(MenuSlotTables->deferred, 0); }
i32 FindFreeLateCall::Body() { return FirstFree<kLateCalls>(MenuSlotTables->late, 0); }

i32 IsMenuSlotActive::Body(i32 slot) { return MenuSlotTables->updates[slot].Load() ? 1 : 0; }

// An assertion: a zero stops the calling thread for good, while the others go on.
i32 HaltIfZero::Body(i64 value) {
  if (value != 0) return 0;
  for (;;) LoopHead(0x20BAA8);
}

void CopyMatrix::Body(Ptr<Quadword> to, Ptr<Quadword> from) {
  // Quadword accesses drop the low four bits of each address.
  for (i32 row = 0; row < 4; ++row) MoveQuad(to + row, from + row);
}

namespace {

// A widget's parameter block as its copy sees it: four words, three quadwords, a doubleword and a
// byte. What follows the byte is not copied.
struct WidgetParamBlock : Record {
  FIELD(0x00, words, u32[4]);
  FIELD(0x40, doubleword, u64);
  FIELD(0x48, last, u8);
};

}  // namespace

void CopyWidgetParams::Body(Ptr<void> to, Ptr<void> from) {
  const Ptr<WidgetParamBlock> target = to.As<WidgetParamBlock>();
  const Ptr<WidgetParamBlock> source = from.As<WidgetParamBlock>();
  // Three steps of a word and the quadword 16 bytes further on each, then the fourth word.
  for (i32 step = 0; step < 3; ++step) {
    const u32 word = source->words[step];
    const Quad quad = LoadQuad(from.As<void>(16 * (step + 1)));
    target->words[step] = word;
    StoreQuad(to.As<void>(16 * (step + 1)), quad);
  }
  target->words[3] = source->words[3].Load();
  target->doubleword = source->doubleword.Load();
  target->last = source->last.Load();
}

}  // namespace lifted
