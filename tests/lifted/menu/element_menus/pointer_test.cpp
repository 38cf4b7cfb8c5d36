// The pointing device's poll over scripted replies of the two RPC clients, and on the console's IOP
// where nothing serves the device.
#include <map>
#include <string>
#include <vector>

#include "lifted/menu/element_menus/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/sdk/sif/routines.h"
#include "support/game/game_test.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

// Drives PollMenu2DPointer, one call per frame, against stubs of the probe that asks a port for a
// device and the read that fetches its report. Tests script the answers through query_replies,
// report and the two result members, which the stubs look up at each call, so they can change
// between polls. The checks then look at the record behind Menu2DPointerPtr, which carries the
// port, buttons and held counts from one poll to the next. The last suite uses no such stubs and
// counts the vertical blanks each frame takes.
class ElementPointer : public GameTest {
 public:
  ElementPointer() {
    Menu2DPointerPtr = pointer;
    Stub(DeviceRpcProbe, [this](i32 port, i32, Ptr<void> reply) {
      const auto answer = query_replies.find(port);
      // A port without an entry answers -1, which the poll takes as no device; an entry of 0 is a
      // device whose handle is 0.
      reply.As<i32>()[0] = answer == query_replies.end() ? -1 : answer->second;
      return probe_result;
    });
    Stub(DeviceRpcRead, [this](i32, Ptr<void> reply) {
      Plant(reply, report);
      return read_result;
    });
  }

  // A reply to the report read: new-report byte, buttons and the three motion values.
  void Report(i8 fresh, u8 buttons, u16 m1 = 0, u16 m2 = 0, u16 m3 = 0) {
    report.assign(64, 0);
    report[10] = static_cast<u8>(fresh);
    report[11] = buttons;
    // Each motion value is stored low byte first, four bytes apart: 0xFFFE as m2 puts 0xFE at 16
    // and 0xFF at 17.
    report[12] = static_cast<u8>(m1), report[13] = static_cast<u8>(m1 >> 8);
    report[16] = static_cast<u8>(m2), report[17] = static_cast<u8>(m2 >> 8);
    report[20] = static_cast<u8>(m3), report[21] = static_cast<u8>(m3 >> 8);
  }

  // The record after a poll that got no report: back on port 1, with handle 0xFF and nothing
  // pressed, moving or held.
  void ExpectReset() {
    EXPECT_EQ(pointer->port, 1);
    EXPECT_EQ(pointer->handle, 0xFF);
    EXPECT_EQ(pointer->buttons, 0u);
    EXPECT_EQ(pointer->motion1, 0);
    EXPECT_EQ(pointer->motion2, 0);
    EXPECT_EQ(pointer->motion3, 0);
    EXPECT_THAT(HostBytes(pointer->held, 4), ElementsAre(0, 0, 0, 0));
    EXPECT_EQ(pointer->unk44, 256u);
  }

  Ptr<Menu2DPointerState> pointer = New<Menu2DPointerState>();
  std::map<i32, i32> query_replies;
  std::vector<u8> report = std::vector<u8>(64);
  i32 probe_result = 0;
  i32 read_result = 0;
};

TEST_F(ElementPointer, ADeviceOnPortTwoIsFoundAndReadInTheSameFrame) {
  const auto& waits = Stub(DeviceRpcWait);
  ResetMenu2DPointer();
  query_replies[2] = 0x105;  // Only the low byte is the handle.
  Report(1, 0x05, 3, 0xFFFE, 7);
  PollMenu2DPointer();
  // Port 1 is asked first and has nothing, port 2 answers, and the read follows at once; each
  // request is waited for before the next starts.
  EXPECT_THAT(StubCallNames(), ElementsAre("DeviceRpcProbe", "DeviceRpcWait", "DeviceRpcProbe",
                                           "DeviceRpcWait", "DeviceRpcRead", "DeviceRpcWait"));
  // The second argument tells the clients apart: 0 for the probe's, 1 for the read's.
  EXPECT_THAT(waits, ElementsAre(FieldsAre(0, 0), FieldsAre(0, 0), FieldsAre(0, 1)));
  EXPECT_EQ(pointer->port, 2);
  EXPECT_EQ(pointer->handle, 5);
  EXPECT_EQ(pointer->new_report, 1);
  EXPECT_EQ(pointer->buttons, 5u);
  EXPECT_EQ(pointer->motion1, 3);
  EXPECT_EQ(pointer->motion2, 0xFFFE);
  EXPECT_EQ(pointer->motion3, 7);
  // Buttons 0x05 has bits 0 and 2 set, so the first and third counters advance and the second
  // stays at 0.
  EXPECT_THAT(HostBytes(pointer->held, 3), ElementsAre(1, 0, 1));

  // The next frame asks port 2 first.
  ForgetStubCalls();
  PollMenu2DPointer();
  // One probe, one read and a wait for each; asking port 1 again would make it six.
  EXPECT_EQ(stub_calls().size(), 4u);
  EXPECT_THAT(HostBytes(pointer->held, 3), ElementsAre(2, 0, 2));
}

TEST_F(ElementPointer, NoDeviceOnEitherPortResetsTheRecordAndReadsNothing) {
  Stub(DeviceRpcWait);
  ResetMenu2DPointer();
  query_replies[1] = 2;
  Report(1, 0x07, 9, 9, 9);
  PollMenu2DPointer();
  // Shows that a device was in use, so that the reset below has something to clear.
  ASSERT_EQ(pointer->buttons, 7u);
  query_replies.clear();
  ForgetStubCalls();
  PollMenu2DPointer();
  EXPECT_THAT(StubCallNames(),
              ElementsAre("DeviceRpcProbe", "DeviceRpcWait", "DeviceRpcProbe", "DeviceRpcWait"));
  ExpectReset();
}

TEST_F(ElementPointer, ARequestThatCannotStartResetsTheRecordAndWaitsForItsClient) {
  const auto& waits = Stub(DeviceRpcWait);
  ResetMenu2DPointer();
  query_replies[1] = 0;
  Report(1, 0x02, 4, 4, 4);
  PollMenu2DPointer();
  // The read fails with -1 here and the probe with 1 below: a nonzero result of either sign counts
  // as a failed start.
  read_result = -1;
  PollMenu2DPointer();
  ExpectReset();
  EXPECT_EQ(waits.back(), std::make_tuple(0, 1));
  probe_result = 1;
  PollMenu2DPointer();
  ExpectReset();
  EXPECT_EQ(waits.back(), std::make_tuple(0, 0));
  // The last call is the wait, so no read follows a probe that failed to start.
  EXPECT_EQ(StubCallNames().back(), "DeviceRpcWait");
}

TEST_F(ElementPointer, WithoutANewReportTheMotionStopsAndTheLastButtonsStayHeld) {
  Stub(DeviceRpcWait);
  ResetMenu2DPointer();
  query_replies[1] = 0;
  Report(1, 0x03, 5, 6, 7);
  // One short of the ceiling: the first poll brings the counter to 255, and the two after it must
  // not wrap it to 0.
  pointer->held[1] = 254;
  PollMenu2DPointer();
  EXPECT_THAT(HostBytes(pointer->held, 3), ElementsAre(1, 255, 0));
  // The new-report byte is signed: -1 counts as no new report, just like 0.
  for (const i8 stale : {0, -1}) {
    Report(stale, 0x00, 8, 8, 8);
    PollMenu2DPointer();
    EXPECT_EQ(pointer->new_report, 0);
    EXPECT_EQ(pointer->buttons, 3u);
    EXPECT_EQ(pointer->motion1, 0);
    EXPECT_EQ(pointer->motion2, 0);
    EXPECT_EQ(pointer->motion3, 0);
  }
  // The first counter went on from 1 to 3 over the two stale frames, because the remembered
  // buttons still count as held.
  EXPECT_THAT(HostBytes(pointer->held, 3), ElementsAre(3, 255, 0));
  Report(1, 0x00);
  PollMenu2DPointer();
  EXPECT_THAT(HostBytes(pointer->held, 3), ElementsAre(0, 0, 0));
}

class ElementPointerWithoutADevice : public RuntimeTest,
                                     public testing::WithParamInterface<bool> {};

// Nothing here serves the device's two servers: each call is answered at once with zeros, which
// read as a device with handle 0 and no new report, so the frame's one blank is its own. A thread
// below the main one, ready throughout, changes nothing.
TEST_P(ElementPointerWithoutADevice, EachFrameWaitsForItsOwnBlankAlone) {
  constexpr i32 kFrames = 6;
  const bool lower_thread_ready = GetParam();
  std::vector<u64> blanks;
  const Ptr<Menu2DPointerState> pointer = New<Menu2DPointerState>();
  const auto below = NewRoutine<void(Ptr<void>)>([](Ptr<void>) {
    while (true) LoopHead();
  });
  Run([&] {
    InitKernelLibrary();
    if (lower_thread_ready) {
      // A lower number is a higher priority, so the main thread at 10 runs ahead of the one at 20,
      // which gets the processor only while the main thread waits.
      ChangeThreadPriority(GetThreadId(), 10);
      const Ptr<ThreadParameters> thread = New<ThreadParameters>();
      thread->entry = below;
      thread->stack = NewBytes(0x1000);
      thread->stack_size = 0x1000;
      thread->priority = 20;
      StartThread(CreateThread(thread), Ptr<void>());
    }
    SifRpcInit(0);
    DeviceRpcServerIds[0] = 0x80000F01;
    DeviceRpcServerIds[1] = 0x80000F02;
    ASSERT_EQ(DeviceRpcBind(0), 0);
    ASSERT_EQ(DeviceRpcBind(1), 0);
    Menu2DPointerPtr = pointer;
    ResetMenu2DPointer();
    // Starts the measured frames just after a blank, so a poll that let one pass itself would make
    // the difference 2.
    GsWaitVerticalBlank(0);
    for (i32 frame = 0; frame < kFrames; ++frame) {
      const u64 start = Frame();
      PollMenu2DPointer();
      GsWaitVerticalBlank(0);
      blanks.push_back(Frame() - start);
    }
  });
  EXPECT_THAT(blanks, testing::Each(1u));
  // Each() also passes on an empty list, and a failed ASSERT leaves only the lambda, so the count
  // proves that the frames ran.
  EXPECT_EQ(blanks.size(), size_t{kFrames});
  EXPECT_EQ(pointer->port, 1);
  EXPECT_EQ(pointer->handle, 0);
  EXPECT_EQ(pointer->new_report, 0);
}

INSTANTIATE_TEST_SUITE_P(, ElementPointerWithoutADevice, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithAThreadBelowReady" : "Alone";
                         });

}  // namespace
}  // namespace lifted
