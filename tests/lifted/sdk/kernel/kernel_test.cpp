/*
 * Runs the kernel library's interrupts, threads, heap break and console output. The first test
 * needs the running devices: a vertical blank calls a handler, the handler signals a semaphore,
 * and a waiting thread notes the frame. The other two call the routines directly and check what
 * they return at the edge of the heap and of the console's buffer.
 */
#include "lifted/library/support/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/log/log_capture.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

using testing::HasSubstr;

// The semaphore starts at 0, so the worker sleeps until the handler signals. Frame 1 passes before
// the interrupt is enabled, frames 2 and 3 wake the worker, frame 4 has it disabled, and by frame
// 5 the handler is removed.
TEST_F(RuntimeTest, AHandlerWakesAThreadThatOutranksTheMainOne) {
  constexpr i32 kVerticalBlank = 2;
  std::vector<u64> woken;
  i32 semaphore = 0;
  const auto worker = NewRoutine<void(Ptr<void>)>([&](Ptr<void> argument) {
    EXPECT_EQ(argument.address, 0x1234u);
    while (WaitSema(semaphore) == semaphore) woken.push_back(Frame());
  });
  const auto handler = NewRoutine<i32(i32)>([&](i32) { return SignalSema(semaphore); });

  Run([&] {
    InitKernelLibrary();
    semaphore = CreateSema(New<SemaphoreParameters>());
    const Ptr<ThreadParameters> thread = New<ThreadParameters>();
    thread->entry = worker;
    thread->stack = NewBytes(0x1000);
    thread->stack_size = 0x1000;
    StartThread(CreateThread(thread), Ptr<void>(0x1234));

    const i32 id = AddIntcHandler(kVerticalBlank, handler, -1);
    GsWaitVerticalBlank(0);
    IntcCauseEnable(kVerticalBlank);
    GsWaitVerticalBlank(0), GsWaitVerticalBlank(0);
    IntcCauseDisable(kVerticalBlank);
    GsWaitVerticalBlank(0);
    IntcCauseEnable(kVerticalBlank);
    RemoveIntcHandler(kVerticalBlank, id);
    GsWaitVerticalBlank(0);
    Exit(0);
    // Exit does not return, so reaching this line is a failure.
    ADD_FAILURE();
  });
  EXPECT_THAT(woken, ElementsAre(2, 3));
}

// A move returns the break from before it. A refused move returns all ones with error 12, out of
// memory, and leaves the break alone, as the next call shows by returning start + 0x1000.
TEST_F(GameTest, TheBreakMayReachTheHeapsEndButNotPassIt) {
  const Ptr<void> start(0x1D58530);
  CurrentReentrancyRecord = NewBytes(16).As<ReentrancyRecord>();
  CurrentBreak = start;
  KernelCall(kServiceSetupHeap, start, 0x1000);

  EXPECT_EQ(HeapBreak(0x1000), start);
  EXPECT_EQ(*ErrnoLocation(), 0);
  EXPECT_EQ(HeapBreak(1).address, ~0u);
  EXPECT_EQ(*ErrnoLocation(), 12);
  EXPECT_EQ(HeapBreak(-0x800), start.PlusBytes(0x1000));
  EXPECT_EQ(HeapBreak(0), start.PlusBytes(0x800));
}

// The buffer has room for 256 bytes. After 255 letters a line feed needing two no longer fits, and
// of 300 line feeds 256 / 2 = 128 do. Descriptor 3 is not the console and gives -1.
TEST_F(GameTest, AWriteToTheConsoleTakesWhatFitsWithLineFeedsCountedTwice) {
  test::LogCapture log;
  EXPECT_EQ(DescriptorWrite(2, NewString("ready\nnot this"), 6), 6);
  EXPECT_THAT(log.Take(), HasSubstr("[guest] ready\n"));
  EXPECT_EQ(DescriptorWrite(1, NewString(std::string(255, 'x') + "\n"), 256), 255);
  EXPECT_EQ(DescriptorWrite(1, NewString(std::string(300, '\n')), 300), 128);
  EXPECT_EQ(DescriptorWrite(3, NewString("x"), 1), -1);
}

}  // namespace
}  // namespace lifted
