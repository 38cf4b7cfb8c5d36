/*
 * Checks that a ThreadValue holds a separate value for each thread and for each tag type and, on
 * Windows, that reading one does not disturb GetLastError. The tests share the Flag type and run
 * on the same main thread, so each puts Flag back to false before it ends.
 */
#include "platform/thread_value.h"

#include <gtest/gtest.h>

#include <thread>

#ifdef _WIN32
#include "platform/win32/win32.h"
#endif

namespace platform {
namespace {

// Declared but not defined: a tag serves only as a template argument, which makes Flag and
// OtherFlag distinct although both hold a bool.
struct FlagTag;
struct OtherFlagTag;
struct PointerTag;
using Flag = ThreadValue<FlagTag, bool>;
using OtherFlag = ThreadValue<OtherFlagTag, bool>;
using Pointer = ThreadValue<PointerTag, const int*>;

TEST(ThreadValue, EachThreadSeesOnlyWhatItSetItselfAndEachTagIsApart) {
  static constexpr int kValues[2] = {1, 2};
  Flag::SetForThisThread(true);
  Pointer::SetForThisThread(&kValues[0]);
  EXPECT_FALSE(OtherFlag::OfThisThread());

  // Both start as the opposite of what is expected, so the checks pass only if the new thread
  // really read its own defaults.
  bool flag_there = true;
  const int* pointer_there = &kValues[1];
  std::thread([&] {
    flag_there = Flag::OfThisThread();
    pointer_there = Pointer::OfThisThread();
    // Written after the reads, to show that nothing flows back. Only the pointer can reveal a
    // leak, since the flag is true on both threads.
    Flag::SetForThisThread(true);
    Pointer::SetForThisThread(&kValues[1]);
  }).join();
  EXPECT_FALSE(flag_there);
  EXPECT_EQ(pointer_there, nullptr);

  EXPECT_TRUE(Flag::OfThisThread());
  EXPECT_EQ(Pointer::OfThisThread(), &kValues[0]);
  Flag::SetForThisThread(false);
  Pointer::SetForThisThread(nullptr);
  EXPECT_FALSE(Flag::OfThisThread());
  EXPECT_EQ(Pointer::OfThisThread(), nullptr);
}

#ifdef _WIN32
// A read between a failed call and the caller's look at its error leaves the error as it was.
TEST(ThreadValue, LeavesTheThreadsLastErrorAlone) {
  Flag::SetForThisThread(true);
  SetLastError(ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(Flag::OfThisThread());
  EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
  Flag::SetForThisThread(false);
}
#endif

}  // namespace
}  // namespace platform
