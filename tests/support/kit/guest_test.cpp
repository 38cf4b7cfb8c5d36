/*
 * Runs game routines in a test against guest memory, with chosen routines replaced by stubs. Each
 * stub is an override of the same function, RunStub, which finds the fixture through running_test
 * and the body through the guest address on top of the call stack. The fixture keeps the bodies
 * and a log of the calls; the overrides belong to the process, so the destructor clears them. The
 * remaining functions move data between host and guest, or turn the end of a run into text.
 */
#include "support/kit/guest_test.h"

#include <algorithm>

#include "base/text.h"
#include "runtime/core/call_stack.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/function_table.h"

namespace lifted {
namespace {

// Enough for any test, and small enough that an endless loop fails in seconds.
constexpr i64 kLoopBudget = 500'000'000;

// An override is a plain function with no room for a fixture pointer, so RunStub gets it from
// here. It stays set after a test, which tells the next constructor that memory has been used.
GuestTest* running_test = nullptr;

// Clears both the integer and the float result register, so it suits a routine of either kind.
void ReturnZero(Context& context) {
  context.gpr[reg::v0] = 0;
  context.fpr[0] = 0;
}

}  // namespace

std::string HostString(Ptr<char> text) {
  std::string result;
  while (*text != 0) result += *text++;
  return result;
}

std::vector<u8> HostBytes(Ptr<void> block, u32 bytes) {
  std::vector<u8> result(bytes);
  for (u32 i = 0; i < bytes; ++i) result[i] = block.As<u8>()[i];
  return result;
}

std::vector<float> HostFloats(Ptr<void> first, u32 count) {
  std::vector<float> result(count);
  for (u32 i = 0; i < count; ++i) result[i] = HostFloat(first.As<F32>()[i]);
  return result;
}

std::vector<u32> FloatBits(Ptr<void> first, u32 count) {
  std::vector<u32> result(count);
  for (u32 i = 0; i < count; ++i) result[i] = first.As<u32>()[i];
  return result;
}

// A second fixture in the same process finds running_test set and clears main memory and
// scratchpad itself. New relies on this for its zeroed blocks.
GuestTest::GuestTest(ModuleRows table) {
  // Memory is zero in a new process, and ctest gives each test one.
  if (std::exchange(running_test, this)) {
    FillBlock(nullptr, 0, ps2host::kRdram.size);
    FillBlock(Ptr<void>(ps2host::kScratchpad.base), 0, ps2host::kScratchpad.size);
  }
  ps2host::RegisterFunctionTable(table);
  context.budget = kLoopBudget;
  context.SetWord(reg::sp, kStackTop);
  context.SetWord(reg::gp, kGlobalPointer);
}

GuestTest::~GuestTest() { ps2host::ClearOverrides(); }

// Hands out the current heap address and moves the heap to the next multiple of 64: after 10 bytes
// at 0x01800000 the next block is at 0x01800040. Nothing is given back, and a request for 0 bytes
// shares its address with the next block.
Ptr<void> GuestTest::NewBytes(u32 bytes) {
  return Ptr<void>(std::exchange(heap_, Ptr<void>(heap_ + bytes).AlignedUp(64).address));
}

Ptr<char> GuestTest::NewString(std::string_view text) {
  const Ptr<char> copy = New<char>(text.size() + 1);
  PlantString(copy, text);
  return copy;
}

Ptr<Vec4> GuestTest::NewVector(double x, double y, double z, double w) {
  const Ptr<Vec4> vector = New<Vec4>();
  PlantFloats(vector, {x, y, z, w});
  return vector;
}

void GuestTest::Plant(Ptr<void> at, std::span<const u8> bytes) {
  Ptr<u8> next = at.As<u8>();
  for (const u8 byte : bytes) *next++ = byte;
}

// Writes one byte more than the text has, for the terminator.
void GuestTest::PlantString(Ptr<char> at, std::string_view text) {
  Plant(at, ps2host::AsBytes(text));
  at[text.size()] = 0;
}

void GuestTest::PlantFloats(Ptr<void> at, const std::vector<double>& values) {
  Ptr<F32> next = at.As<F32>();
  for (const double value : values) *next++ = GuestFloat(value);
}

// A replaced stub is kept, because its list of calls may still be looked at.
void GuestTest::Install(u32 pc, std::function<void(Context&)> body) {
  stubs_.emplace_back(pc, std::make_shared<const std::function<void(Context&)>>(std::move(body)));
  ps2host::RegisterOverride(pc, RunStub, "a test's stub");
}

// The lambda's copy of `owned` keeps the typed stub alive as long as its entry in stubs_, so the
// reference to its calls that Stub returned stays valid for the fixture's life.
void GuestTest::Install(u32 pc, void (*run)(Context&, u32, void*), void* stub,
                        void (*free)(void*)) {
  const std::shared_ptr<void> owned(stub, free);
  Install(pc, [=](Context& context) { run(context, pc, owned.get()); });
}

// Logs the call before running the body, so stubs called from inside the body come later in the
// list. A routine without a row in the table is named by its address, such as F_00100008.
void GuestTest::RunStub(Context& context) {
  const u32 pc = ps2host::CurrentGuestCallStack().Top();
  const ps2host::FunctionEntry* row = ps2host::FindTranslatedFunction(pc);
  running_test->stub_calls_.push_back(
      {pc, row ? row->name : ps2host::Format("F_%08X", pc), context.Word(reg::ra)});

  // Searches from the back, because a routine stubbed twice has two entries and the newer one
  // counts.
  const auto& stubs = running_test->stubs_;
  const auto latest =
      std::find_if(stubs.rbegin(), stubs.rend(), [pc](auto& stub) { return stub.first == pc; });
  // Copies the shared pointer, since a new entry can move the vector's storage and leave a
  // reference dangling.
  const auto body = latest->second;  // It may install others.
  (*body)(context);
}

// Skips routines that already have an override, so a test's own stubs survive. One installed
// afterwards wins too, being newer.
void GuestTest::StubRows(const std::function<bool(const ps2host::FunctionEntry&)>& wanted) {
  for (const ps2host::FunctionEntry& row : ps2host::TranslatedFunctions()) {
    if (wanted(row) && !ps2host::HasOverride(row.guest_pc)) Install(row.guest_pc, ReturnZero);
  }
}

void GuestTest::StubPending() {
  StubRows([](const auto& row) { return row.host_fn == NotWrittenYet; });
}

void GuestTest::StubAllExcept(std::initializer_list<u32> entries) {
  StubRows([&](const auto& row) { return std::ranges::count(entries, row.guest_pc) == 0; });
}

std::vector<std::string> GuestTest::StubCallNames() const {
  std::vector<std::string> names;
  for (const StubCall& call : stub_calls_) names.push_back(call.name);
  return names;
}

// Only these three kinds of stop become text; other exceptions pass through to the caller.
std::string GuestTest::StopTextOf(const std::function<void()>& action) {
  try {
    action();
    return "";
  } catch (const ps2host::Unimplemented& stop) {
    return stop.text;
  } catch (const Abort& abort) {
    return ps2host::Format("%s at 0x%08X", abort.ReasonText(), abort.pc);
  } catch (const ps2host::MemoryFault& fault) {
    return ps2host::Format("a memory fault at 0x%08X", fault.address);
  }
}

// Nine digits tell any two different finite floats apart, and the bits also separate NaNs: 1
// prints as "1 (0x3F800000)".
void PrintTo(F32 value, std::ostream* out) {
  *out << ps2host::Format("%.9g (0x%08X)", HostFloat(value), value.bits);
}

void PrintAddress(u32 address, std::ostream* out) { *out << ps2host::Format("0x%08X", address); }

}  // namespace lifted
