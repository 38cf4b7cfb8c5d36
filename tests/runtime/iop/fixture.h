// The process's IOP in virtual time, with ways to call its exports and to stand in for its code.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "runtime/iop/vm.h"
#include "support/disc/iso_builder.h"
#include "support/iop/sif_client.h"
#include "support/log/log_capture.h"

namespace ps2host::iop {

using test::BytesOf;
using test::ReadGuestWords;
using test::SifClient;
using test::Words;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// The text with which `action` ends the run; empty when it does not.
std::string StopText(const std::function<void()>& action);

class IopTest : public testing::Test {
 protected:
  IopTest();

  // Calls an export from no thread.
  i32 Call(const char* library, i32 index, const Words& arguments = {});
  // Calls an export as `thread`, whose v0 gets the result.
  Outcome CallAs(Thread& thread, const char* library, i32 index, const Words& arguments = {});

  // Each of these puts something in IOP memory and gives its address.
  u32 Place(const Words& words);
  u32 PlaceText(std::string_view text);
  u32 PlaceHandler(ExportHandler handler);
  // A function that appends its a0 and a1 to `calls` and returns `result`.
  u32 PlaceRecorder(u32 result = 0);

  Words WordsAt(u32 address, u32 count);
  Thread& StartThread(i32 priority, u32 entry = 0);
  void InsertDisc(const test::IsoBuilder& disc);
  void Elapse(u64 micros);
  void ElapseAndAdvance(u64 micros);

  static i32 ResultOf(const Thread& thread) { return static_cast<i32>(thread.registers.r[kV0]); }

  Vm& vm = GetVm();
  test::LogCapture log;
  std::vector<Words> calls;

 private:
  Outcome Invoke(Context& context, const char* library, i32 index, const Words& arguments);
};

}  // namespace ps2host::iop
