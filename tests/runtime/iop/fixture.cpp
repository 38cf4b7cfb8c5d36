#include "fixture.h"

#include "base/clock.h"
#include "runtime/core/exceptions.h"
#include "runtime/iop/exports/export_table.h"
#include "runtime/iop/instruction.h"
#include "runtime/iop/scoped_value.h"
#include "runtime/services/disc/disc_image.h"
#include "runtime/services/iop_drive/iop_drive.h"

namespace ps2host::iop {

// Only Unimplemented is caught; another exception goes on to the caller.
std::string StopText(const std::function<void()>& action) {
  try {
    action();
  } catch (const Unimplemented& stop) {
    return stop.text;
  }
  return {};
}

IopTest::IopTest() {
  GetEmulationClock().Start(true);
  IopClockMicros();  // from here the IOP's time counts
  ConnectIopDrive(GetDiscImage());
}

// The first four arguments go in a0 to a3, the rest on the stack above the 16 bytes kept for those
// four: with sp at 0x1000 the fifth lands at 0x1010. FindExport gives null for an export that is
// not served, so the index must be a served one.
Outcome IopTest::Invoke(Context& context, const char* library, i32 index, const Words& arguments) {
  for (u32 i = 0; i < arguments.size(); ++i) {
    if (i < 4) {
      context.r[kA0 + i] = arguments[i];
    } else {
      vm.Write<u32>(context.r[kSp] + 4 * i, arguments[i]);
    }
  }
  return FindExport(library, index)(vm, context);
}

// v0 starts as 0xBAD so that an export which sets no result is noticed. Waiting counts as a
// failure, because there is no thread to suspend.
i32 IopTest::Call(const char* library, i32 index, const Words& arguments) {
  Context context;
  context.r[kSp] = 0x1000;
  context.r[kRa] = 0xCA11;
  context.r[kV0] = 0xBAD;
  EXPECT_NE(Invoke(context, library, index, arguments), Outcome::kWaits);
  return static_cast<i32>(context.r[kV0]);
}

// The thread is current only for this call; the one before is put back on return.
Outcome IopTest::CallAs(Thread& thread, const char* library, i32 index, const Words& arguments) {
  const ScopedValue running(vm.current_thread, thread.id);
  return Invoke(thread.registers, library, index, arguments);
}

u32 IopTest::Place(const Words& words) {
  const std::vector<u8> bytes = test::BytesOf(words);
  const u32 address = vm.AllocMemory(static_cast<u32>(bytes.size()));
  vm.WriteBytes(address, bytes);
  return address;
}

u32 IopTest::PlaceText(std::string_view text) {
  const u32 address = vm.AllocMemory(static_cast<u32>(text.size()) + 1);
  vm.WriteString(address, text);
  return address;
}

// The handler is stored first, and its index is then encoded in an instruction, so that IOP code
// reaching this address calls it.
u32 IopTest::PlaceHandler(ExportHandler handler) {
  vm.handlers.push_back(std::move(handler));
  return Place({Instruction::CallHandler(static_cast<u32>(vm.handlers.size()) - 1).word});
}

// The handler keeps a pointer to this fixture and must not run after the test has ended.
u32 IopTest::PlaceRecorder(u32 result) {
  return PlaceHandler([this, result](Vm&, Context& context) {
    calls.push_back({context.r[kA0], context.r[kA1]});
    return Return(context, result);
  });
}

Words IopTest::WordsAt(u32 address, u32 count) {
  Words words;
  for (u32 i = 0; i < count; ++i) words.push_back(vm.Read<u32>(address + 4 * i));
  return words;
}

// The thread's id doubles as its start argument. The reference lasts only until the thread is
// deleted.
Thread& IopTest::StartThread(i32 priority, u32 entry) {
  const u32 id = Call("thbase", 4, {Place({0, 0, entry, 256, static_cast<u32>(priority)})});
  EXPECT_EQ(Call("thbase", 6, {id, id}), 0);
  return vm.threads.at(id);
}

void IopTest::InsertDisc(const test::IsoBuilder& disc) { GetDiscImage().OpenMemory(disc.Build()); }

void IopTest::Elapse(u64 micros) { GetEmulationClock().Advance(micros * kNsPerUs); }

// Moving the clock alone runs nothing; Advance lets threads act on the new time.
void IopTest::ElapseAndAdvance(u64 micros) {
  Elapse(micros);
  vm.Advance(kFullBudget);
}

}  // namespace ps2host::iop
