/*
 * Writes small machine code functions through the writable view of a memory block and calls them
 * through its executable view.
 */
#include "platform/executable_memory.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace platform {
namespace {

TEST(ExecutableMemory, RunsWhatIsWrittenThroughTheOtherView) {
  std::string error;
  const auto memory = ExecutableMemory::Create(1 << 16, error);
  ASSERT_TRUE(memory) << error;

  constexpr std::size_t kOffset = 64;
  const auto function = std::bit_cast<int (*)()>(memory->executable() + kOffset);
  for (const std::uint8_t value : {7, 42}) {
    const std::uint8_t code[] = {0xB8, value, 0, 0, 0, 0xC3};  // mov eax, value; ret
    std::memcpy(memory->writable() + kOffset, code, sizeof code);
    // Both rounds use one address, so the second fails if the first round's code still runs.
    memory->Publish(kOffset, sizeof code);
    EXPECT_EQ(function(), value);
  }
}

}  // namespace
}  // namespace platform
