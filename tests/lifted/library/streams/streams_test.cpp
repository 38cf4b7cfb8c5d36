/*
 * Runs the buffered streams over a stubbed console, so that the tests see what reaches the
 * descriptor and when. Output is collected in one string and input is served from another, in
 * pieces small enough to force repeated calls. The last test limits the heap to see how stream
 * records run out.
 */
#include <set>

#include "base/text.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/library_test.h"
#include "lifted/library/streams/routines.h"

namespace lifted {
namespace {

// A console that moves at most 100 bytes at a time.
struct Streams : Library {
  Streams() {
    Stub(TerminalTest, [](i32) { return 1; });
    Stub(DescriptorStatus, [](i32, Ptr<StatusRecord> status) { return status->mode = 0x2000, 0; });
    Stub(DescriptorWrite, [this](i32, Ptr<void> data, i32 count) {
      written += ps2host::AsText(HostBytes(data, std::min(count, 100)));
      return broken ? -1 : std::min(count, 100);
    });
    // Once the typed text is used up the piece is empty and the returned 0 means end of input.
    Stub(DescriptorRead, [this](i32, Ptr<void> buffer, i32) {
      const std::string piece = typed.substr(0, 100);
      typed.erase(0, 100);
      Plant(buffer, ps2host::AsBytes(piece));
      return static_cast<i32>(piece.size());
    });
  }

  std::string written, typed;
  bool broken = false;
};

TEST_F(Streams, StandardOutputGoesOutByLinesAndReportsAFailure) {
  const std::string long_line(3000, 'x');
  // The count is 2 + 3000 + 1 + 6; the prompt has no newline and is counted before it is written.
  EXPECT_EQ(PrintFormat(NewString("%d\n%s\nprompt"), {7, NewString(long_line)}), 3009);
  EXPECT_EQ(written, "7\n" + long_line + "\n");
  EXPECT_EQ(StreamFlush(nullptr), 0);
  EXPECT_TRUE(written.ends_with("\nprompt"));

  broken = true;
  EXPECT_EQ(PrintFormat(NewString("lost\n"), {}), -1);
  EXPECT_TRUE(owner->standard_output->flags & FlagError);
}

TEST_F(Streams, PushedBackBytesComeFirstHoweverMany) {
  typed = "ab" + std::string(250, 'c');
  const Ptr<StreamRecord> in = owner->standard_streams[0];
  const Ptr<char> buffer = New<char>(4000);
  ASSERT_EQ(StreamRead(buffer, 1, 1, in), 1u);

  std::string expected = "b" + std::string(250, 'c');
  for (int i = 0; i < 2500; ++i) {
    expected.insert(0, 1, 'a' + i % 26);
    ASSERT_EQ(StreamPushBack(expected[0], in), expected[0]);
  }
  // 2751 bytes make 1375 whole pairs. The odd last byte is still stored in the buffer but not
  // counted.
  EXPECT_EQ(StreamRead(buffer, 2, 2000, in), expected.size() / 2);
  EXPECT_EQ(HostString(buffer), expected);
  EXPECT_TRUE(in->flags & FlagEndOfFile);
}

TEST_F(Streams, RecordsComeFromTheHeapUntilItIsFull) {
  // Only 8192 more bytes can be taken from the heap, so the loop must end with a null record.
  heap_end = CurrentBreak.Load().PlusBytes(8192);
  std::set<u32> records;
  while (const Ptr<StreamRecord> stream = StreamFindFree(owner)) {
    ASSERT_TRUE(records.insert(stream.address).second);
  }
  EXPECT_GT(records.size(), 8u);
  EXPECT_EQ(owner->error_number, 12);
}

}  // namespace
}  // namespace lifted
