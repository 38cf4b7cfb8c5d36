/*
 * Drives the card request layer against a stubbed asynchronous card library. A starter fills the
 * shared McRequest, then the service, or a file worker called directly, is stepped until the
 * request ends, and the tests read the outcome from the return value, McRequest and McCardTables.
 * The fixtures build on one another: the first queues refusals and results for its calls, the next
 * adds the query step table, and the last keeps separate queues for each named call. Since one
 * request is held at a time, a test that leaves a request unfinished must clear McRequest->code
 * before it starts another.
 */
#include <map>
#include <tuple>

#include "lifted/sdk/card/routines.h"
#include "lifted/sdk/file_io/routines.h"
#include "lifted/system/saves/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class CardLayerTest : public GameTest {
 protected:
  // The library as a queue of answers: each start takes the next refusal, each poll the next
  // result, and a poll between them finds the call still running once.
  CardLayerTest() {
    // An empty refusal queue gives 0, an accepted start, so a test lists refusals only where it
    // wants them.
    const auto start = [this] { return Next(refusals, 0); };
    // The card's type, free space and format flag are written at the start, before a poll has
    // finished, and even when the start is refused.
    Stub(McGetInfo, [this, start](i32, i32, Ptr<i32> type, Ptr<i32> free, Ptr<i32> formatted) {
      *type = card_type, *free = 900, *formatted = 1;
      return start();
    });
    Stub(McGetDir, [=](i32, i32, Ptr<char>, i32, i32, Ptr<McDirectoryEntry>) { return start(); });
    Stub(McFormat, [=](i32, i32) { return start(); });
    Stub(McMkdir, [=](i32, i32, Ptr<char>) { return start(); });
    Stub(McChdir, [=](i32, i32, Ptr<char>, Ptr<char>) { return start(); });
    Stub(McSync, [this](i32, Ptr<i32>, Ptr<i32> result) {
      // The flag flips on each poll: the first sets it and reports running, the second clears it
      // and hands out a result. One accepted call therefore costs two polls and one entry of
      // results.
      if ((running = !running)) return i32(kMcRunning);
      *result = Next(results, 0);
      return i32(kMcFinished);
    });
  }

  // Shortens the caller's queue from the front and gives the default once it is empty. With
  // refusals {1, 1}, two starts are refused and later ones are accepted.
  static i32 Next(std::vector<i32>& queue, i32 otherwise) {
    if (queue.empty()) return otherwise;
    const i32 value = queue.front();
    queue.erase(queue.begin());
    return value;
  }

  // Services the request until it ends, and gives its outcome.
  i32 Serve() {
    // A positive result means still running, so zero and negative results both end the loop. The
    // limit of 40 turns a request that never ends into a failed test instead of a hang.
    for (i32 tick = 0; tick < 40; ++tick) {
      const i32 result = McRequestService();
      if (result <= 0) return result;
    }
    ADD_FAILURE() << "the request did not end";
    return 1;
  }

  std::vector<i32> refusals, results;
  bool running = false;
  i32 card_type = 2;
};

TEST_F(CardLayerTest, AStarterRefusesWhileARequestIsPendingAndForCardsThatDoNotExist) {
  const Ptr<char> path = NewString("/SAVE");
  EXPECT_EQ(StartMakeDirectory(0, 1, path), 0);
  EXPECT_EQ(McRequest->code, kMcMakeDirectory);
  // The second start gives 1 and must leave the pending request alone, so the slot is still 1 and
  // the name is still the first path.
  EXPECT_EQ(StartFileWriteA(1, 0, NewString("x"), NewBytes(4), 9), 1);
  EXPECT_EQ(McRequest->slot, 1);
  EXPECT_EQ(McRequest->name, path);
  // No service has run, so the request is cleared by hand. Port and slot are then the only grounds
  // for refusal below.
  McRequest->code = kMcNoRequest;
  // Each pair has one value just outside ports 0 to 1 or slots 0 to 3. The answer is -1, distinct
  // from the 1 of a busy layer, and no request is left behind.
  for (const auto& [port, slot] : {std::pair{2, 0}, {0, 4}, {-1, 0}, {0, -1}}) {
    EXPECT_EQ(StartCardCheck(port, slot), -1) << port << ", " << slot;
  }
  EXPECT_EQ(McRequest->code, kMcNoRequest);
}

TEST_F(CardLayerTest, EachStarterKeepsItsArgumentsWhereItsWorkerLooks) {
  const Ptr<char> path = NewString("/SAVE/A"), other = NewString("B");
  const Ptr<void> data = NewBytes(16);
  const Ptr<McDirectoryEntry> table = New<McDirectoryEntry>(2);
  // Stale values show what a starter resets: the listing sets step back to 0 but leaves work at 5.
  McRequest->step = 7, McRequest->work = 5;
  StartDirectoryList(1, 2, path, 1, 8, table);
  EXPECT_EQ(std::vector<i32>({McRequest->code, McRequest->step, McRequest->mode_or_bytes,
                              McRequest->most_entries, McRequest->work}),
            std::vector<i32>({4, 0, 1, 8, 5}));
  EXPECT_EQ(McRequest->entries, table);

  const struct {
    std::function<i32()> start;
    i32 code, message;
  } transfers[] = {
      {[&] { return StartFileWriteA(0, 0, path, data, 300); }, kMcFileWriteA, 60},
      {[&] { return StartFileReadA(0, 0, path, data, 300); }, kMcFileReadA, 70},
      {[&] { return StartFileWriteB(0, 0, path, data, 300); }, kMcFileWriteB, 60},
      {[&] { return StartFileReadB(0, 0, path, data, 300); }, kMcFileReadB, 70},
  };
  for (const auto& transfer : transfers) {
    // Work is made stale again because the four transfer starters, unlike the listing, must set it
    // to 0. The field that held the listing's mode now holds the byte count, 300.
    McRequest->code = kMcNoRequest, McRequest->work = 5;
    ASSERT_EQ(transfer.start(), 0);
    EXPECT_EQ(std::vector<i32>(
                  {McRequest->code, McRequest->message, McRequest->mode_or_bytes, McRequest->work}),
              std::vector<i32>({transfer.code, transfer.message, 300, 0}));
    // The starting message tells the directions apart: 70 for the two readers, 60 for the two
    // writers. Each direction keeps the buffer in its own pointer field.
    const bool reads = transfer.message == 70;
    EXPECT_EQ(reads ? McRequest->read_to.Load() : McRequest->write_from.Load(), data);
  }
  McRequest->code = kMcNoRequest;
  StartFileCopy(0, 0, path, other, 2000);
  // The copy reuses fields of other requests: its second path goes into previous, as for a
  // directory change, and its last argument into most_entries.
  EXPECT_EQ(McRequest->previous, other);
  EXPECT_EQ(McRequest->most_entries, 2000);
  McRequest->code = kMcNoRequest;
  StartCardFormat(0, 0);
  EXPECT_EQ(McRequest->message, kMcMessageFormatting);
  McRequest->code = kMcNoRequest;
  StartChangeDirectory(0, 0, path, other);
  EXPECT_EQ(McRequest->code, kMcChangeDirectory);
  EXPECT_EQ(McRequest->previous, other);
}

TEST_F(CardLayerTest, TheServiceReportsARequestByItsCodeUntilItEnds) {
  EXPECT_EQ(McRequestService(), 0);  // none pending
  EXPECT_TRUE(stub_calls().empty());

  StartCardCheck(0, 1);
  // While the request runs, the service returns its positive code. The tables are indexed by port
  // * 4 + slot, so port 0, slot 1 is entry 1.
  EXPECT_EQ(McRequestService(), kMcCardCheck);
  results = {0};
  EXPECT_EQ(Serve(), 0);
  EXPECT_EQ(McRequest->message, kMcMessageDone);
  EXPECT_EQ(McCardTables->free_kilobytes[1], 900);
  EXPECT_EQ(McRequest->code, kMcNoRequest);

  // This code is set without a starter; the service answers with its negative at once and still
  // frees the request.
  McRequest->code = 14;
  EXPECT_EQ(McRequestService(), -14);
  EXPECT_EQ(McRequest->code, kMcNoRequest);
}

TEST_F(CardLayerTest, ACardCheckCountsRefusalsAndBadResultsInOneBudget) {
  // Refused twice, then accepted: ends well on its last start.
  StartCardCheck(0, 0);
  // Two refusals leave retries at 2 and the third start succeeds; a third refusal, as tried below,
  // would end the check.
  refusals = {1, 1, 0};
  results = {0};
  EXPECT_EQ(Serve(), 0);
  EXPECT_EQ(McRequest->retries, 2);

  // A newly present card is a bad result; the same card on the next try ends the check.
  StartCardCheck(0, 0);
  // The -1 is not final: the check starts again, and the second result, 0, is the one that stays
  // recorded for the card.
  results = {-1, 0};
  EXPECT_EQ(Serve(), 0);
  EXPECT_EQ(GetCardCheckResult(0, 0), 0);

  // Refused three times: the worker leaves the code for the service to report.
  StartCardCheck(0, 0);
  refusals = {1, 1, 1};
  EXPECT_EQ(Serve(), -kMcCardCheck);
  EXPECT_EQ(McRequest->message, kMcMessageFailed);

  // A card the layer cannot use: the worker lets the request go first.
  card_type = 3;
  StartCardCheck(0, 0);
  results = {0};
  EXPECT_EQ(Serve(), -100);
  EXPECT_EQ(McRequest->message, kMcMessageUnusable);
}

TEST_F(CardLayerTest, TheDirectoryWorkersEndWithTheirMessages) {
  // Outcome is what the service returns at the end, and message is what the request leaves behind.
  // Both are needed: finding an entry ends with 0 whether or not there is a match, and only the
  // message tells which. In the failed listing the outcome -4 agrees with the negated request code
  // 4, not with the last result, -5. A single bad result is retried, as the directory made after
  // {-4, 0} shows.
  const struct {
    std::function<i32()> start;
    std::vector<i32> results, refusals;
    i32 outcome, message;
  } cases[] = {
      {[&] { return StartFindEntry(0, 0, NewString("S00")); }, {1}, {}, 0, kMcMessageMatch},
      {[&] { return StartFindEntry(0, 0, NewString("S00")); }, {0}, {}, 0, kMcMessageNoMatch},
      {[&] { return StartFindEntry(0, 0, NewString("S00")); }, {-2, -2, -2}, {}, -13, 3},
      {[&] { return StartFindEntry(0, 0, NewString("S00")); }, {}, {1, 1, 1}, -100, 100},
      {[&] { return StartDirectoryList(0, 0, NewString("*"), 0, 8, nullptr); },
       {0},
       {},
       0,
       kMcMessageDone},
      {[&] { return StartDirectoryList(0, 0, NewString("*"), 0, 8, nullptr); },
       {-4, -4, -5},
       {},
       -4,
       100},
      {[&] { return StartCardFormat(0, 0); }, {0}, {}, 0, kMcMessageFormatted},
      {[&] { return StartCardFormat(0, 0); }, {}, {1, 1, 1}, -9, kMcMessageFormatFailed},
      {[&] { return StartCardFormat(0, 0); }, {-1, -1, -1}, {}, -100, kMcMessageFormatFailed},
      {[&] { return StartMakeDirectory(0, 0, NewString("/S")); }, {-4, -4, -4}, {}, -100, 100},
      {[&] { return StartMakeDirectory(0, 0, NewString("/S")); }, {-4, 0}, {}, 0, 0},
      {[&] { return StartChangeDirectory(0, 0, NewString("/S"), nullptr); },
       {-2, -2, -2},
       {},
       -100,
       3},
      {[&] { return StartChangeDirectory(0, 0, NewString("/S"), nullptr); },
       {},
       {1, 1, 1},
       -10,
       100},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // A starter gives 1 while a request is pending, so this also proves that the previous case
    // released its request, failed or not.
    ASSERT_EQ(cases[i].start(), 0);
    results = cases[i].results, refusals = cases[i].refusals;
    EXPECT_EQ(Serve(), cases[i].outcome);
    EXPECT_EQ(GetRequestMessage(), cases[i].message);
  }
  // A listing's result is its number of entries, which stays readable after the request has ended.
  StartDirectoryList(0, 0, NewString("*"), 0, 8, nullptr);
  results = {5};
  Serve();
  EXPECT_EQ(GetRequestEntryCount(), 5);
}

TEST_F(CardLayerTest, TheAccessorsJudgeACardFromItsTables) {
  // Port 1, slot 2.
  constexpr i32 kCard = 6;
  // Fills entry 6, which is 1 * 4 + 2, directly, so the card is judged without a request being
  // run. The pair holds the returned code and the message that the accessor sets as a side effect.
  const auto state = [&](i32 type, i32 check) {
    McCardTables->types[kCard] = type, McCardTables->check_results[kCard] = check;
    const i32 result = CheckCardSlotState(1, 2);
    return std::pair{result, McRequest->message.Load()};
  };
  EXPECT_EQ(state(1, 0), std::pair(-1, 1));
  EXPECT_EQ(state(2, -3), std::pair(-2, 1));
  EXPECT_EQ(state(0, 0), std::pair(-5, 1));
  // The type outweighs the check result: -1 gives -6 for type 3 here, but 1 for type 2 in the next
  // line.
  EXPECT_EQ(state(3, -1), std::pair(-6, 1));
  EXPECT_EQ(state(2, -1), std::pair(1, 2));
  EXPECT_EQ(state(2, -2), std::pair(2, 3));
  EXPECT_EQ(state(2, 0), std::pair(0, 0));
  // A positive check result is not success; only 0 gives 0 for a card of type 2.
  EXPECT_EQ(state(2, 4), std::pair(-6, 1));
  EXPECT_EQ(GetCardType(1, 2), 2);

  const auto space = [&](i32 type, i32 free) {
    McCardTables->types[kCard] = type, McCardTables->free_kilobytes[kCard] = free;
    const i32 result = GetCardFreeSpace(1, 2);
    return std::pair{result, McRequest->message.Load()};
  };
  EXPECT_EQ(space(0, 0), std::pair(-1, 1));
  // Two kilobytes are held back and the rest does not go below zero: 0 and 2 free both give 0, and
  // 300 gives 298.
  EXPECT_EQ(space(2, 0), std::pair(0, 0));
  EXPECT_EQ(space(2, 2), std::pair(0, 0));
  EXPECT_EQ(space(2, 300), std::pair(298, 0));

  // The space check works on the reduced amount. With 2 free nothing is usable, giving -1; with 12
  // free 10 are usable, so a request for 11 gives -2 and one for exactly 10 fits.
  McCardTables->free_kilobytes[kCard] = 2;
  EXPECT_EQ(CheckCardSpace(1, 2, 1), -1);
  EXPECT_EQ(McRequest->message, kMcMessageNoSpace);
  McCardTables->free_kilobytes[kCard] = 12;
  EXPECT_EQ(CheckCardSpace(1, 2, 11), -2);
  EXPECT_EQ(McRequest->message, kMcMessageTooLittleSpace);
  EXPECT_EQ(CheckCardSpace(1, 2, 10), 10);
}

TEST_F(CardLayerTest, InitialisingTheLayerForgetsTheChecksOnlyWhenTheLibraryIsReady) {
  McCardTables->check_results[3] = -1, McCardTables->types[3] = 2, McRequest->code = 4;
  Stub(McInit, [] { return -1; });
  // A failed start of the library must leave the pending request in place. After a good one the
  // request and the check results are cleared, while the card types are kept.
  EXPECT_EQ(McLayerInit(), -1);
  EXPECT_EQ(McRequest->code, 4);
  Stub(McInit);
  EXPECT_EQ(McLayerInit(), 0);
  EXPECT_EQ(McRequest->code, 0);
  EXPECT_EQ(McCardTables->check_results[3], 0);
  EXPECT_EQ(McCardTables->types[3], 2);
}

class CardQueryTest : public CardLayerTest {
 protected:
  CardQueryTest() {
    // Three queries, the first two each with a wait, and the outcome's record.
    const u32 steps[] = {0x2B02A0, 0x2B02C8, 0x2B02A4, 0x2B02C8, 0x2B02A4, 0x2B02F0};
    // Sub-steps 1 and 3 share one table entry, and so do 2 and 4, because the wait and the
    // repeated query are the same code at two points of the sequence.
    for (u32 i = 0; i < 6; ++i) CardQuerySteps[i] = steps[i];
  }

  // Port 1, slot 3 is entry 7, so the query's three outputs go where the other functions look for
  // that card.
  i32 Step(i32 sub_step) {
    return StepCardInfoQuery(1, 3, &McCardTables->types[7], &McCardTables->free_kilobytes[7],
                             &McCardTables->formatted[7], sub_step);
  }
};

TEST_F(CardQueryTest, AQueryRunsStepByStepAndRecordsItsOutcome) {
  // Numbers outside 0 to 5 have no table entry; they come back unchanged and no library call is
  // made.
  for (const i32 outside : {6, 100, -3}) EXPECT_EQ(Step(outside), outside);
  EXPECT_TRUE(stub_calls().empty());

  EXPECT_EQ(Step(0), 1);
  EXPECT_EQ(McCardTables->free_kilobytes[7], 900);
  // Each wait takes two calls, one still running and one with a result. The -1 ends the wait at
  // sub-step 1, and the zeros serve sub-steps 3 and 5.
  results = {-1, 0, 0};
  EXPECT_EQ(Step(1), 1);  // still running
  EXPECT_EQ(Step(1), -1);
  EXPECT_EQ(Step(3), 3);
  EXPECT_EQ(Step(3), 4);
  EXPECT_EQ(Step(5), 5);
  EXPECT_EQ(Step(5), 0);
  EXPECT_EQ(McCardTables->check_results[7], 0);

  // A refused query skips its wait and goes to the next query, from 0 to 2 and from 2 to 4. The
  // third refusal has no query after it and gives -100.
  refusals = {1, 1, 1};
  EXPECT_EQ(Step(0), 2);
  EXPECT_EQ(Step(2), 4);
  EXPECT_EQ(Step(4), -100);

  // An entry that matches no known case must stop with a message instead of running something
  // else.
  CardQuerySteps[2] = 0x2B0260 + 12;
  EXPECT_THAT(StopTextOf([&] { Step(2); }), testing::HasSubstr("no known case"));
}

TEST_F(CardQueryTest, OutcomesAndFailedCallsBecomeTheLayersCodes) {
  // The classifier takes no card argument; it finds entry 7 through the port and slot of the
  // request.
  McRequest->port = 1, McRequest->slot = 3;
  const auto classify = [&](i32 type, i32 formatted, i64 outcome) {
    McCardTables->types[7] = type, McCardTables->formatted[7] = formatted;
    return ClassifyCardState(outcome);
  };
  // The last row guards the width of the outcome: the low 32 bits of -(1 << 40) are zero, so a cut
  // to 32 bits would give state 0 instead of 1. An outcome of 0 is not enough for state 0 either,
  // since an unformatted card gives 3 and type 3 gives 1.
  const struct {
    i32 type, formatted;
    i64 outcome;
    i32 state;
  } states[] = {{2, 1, 0, 0},
                {2, 0, 0, 3},
                {2, 1, 5, 0},
                {2, 1, -1, 2},
                {2, 1, -2, 4},
                {2, 1, -3, 100},
                {3, 1, -10, 100},
                {2, 1, -11, 1},
                {3, 1, 0, 1},
                {3, 0, -1, 1},
                {2, 1, -(i64(1) << 40), 1}};
  for (const auto& c : states) {
    EXPECT_EQ(classify(c.type, c.formatted, c.outcome), c.state) << c.type << " " << c.outcome;
  }

  const std::pair<i64, i32> codes[] = {{-2, 3},   {-3, 30},  {-11, 1},  {-40, 1},
                                       {-1, 100}, {-4, 100}, {-10, 100}};
  for (const auto& [result, message] : codes) {
    // The odd starting value proves that the message is written on each call, not left over. A
    // result that is not negative, such as the 5 below, sets it to 0.
    McRequest->message = 77;
    EXPECT_EQ(SetMcErrorCode(result), message) << result;
    EXPECT_EQ(McRequest->message, message);
  }
  McRequest->message = 77;
  SetMcErrorCode(5);
  EXPECT_EQ(McRequest->message, 0);
}

// The file workers over a library whose every call is accepted and ends well, unless the case
// refuses or fails it: each start takes the next refusal of its call's queue, and each poll that
// ends takes the next answer of the call in flight.
class FileWorkerTest : public CardQueryTest {
 protected:
  FileWorkerTest() {
    Stub(McGetInfo, [this](i32, i32, Ptr<i32> type, Ptr<i32> free, Ptr<i32> formatted) {
      *type = 2, *free = 900, *formatted = 1;
      return Start("McGetInfo");
    });
    Stub(McGetDir, [this](i32, i32, Ptr<char>, i32, i32, Ptr<McDirectoryEntry>) {
      return Start("McGetDir");
    });
    Stub(McOpen, [this](i32, i32, Ptr<char>, i32) { return Start("McOpen"); });
    Stub(McSeek, [this](i32, i32, i32) { return Start("McSeek"); });
    Stub(McClose, [this](i32) { return Start("McClose"); });
    // The size is kept so that the poll can report the whole write as done, unless the case queues
    // another answer.
    Stub(McWrite, [this](i32, Ptr<void>, i32 size) {
      written = size;
      return Start("McWrite");
    });
    // The checked file of no data: its end marker is 5 bytes into its only 32.
    Stub(McRead, [this](i32, Ptr<void> buffer, i32 size) {
      if (size == 32) buffer.As<u8>()[5] = 1;
      return Start("McRead");
    });
    // Answers belong to the call started last, so one name is enough only while no two calls
    // overlap. A call without a queue gets an empty one, and with it the default.
    Stub(McSync, [this](i32, Ptr<i32>, Ptr<i32> result) {
      if ((running = !running)) return i32(kMcRunning);
      const i32 otherwise = in_flight == "McOpen"    ? kDescriptor
                            : in_flight == "McWrite" ? written
                                                     : 0;
      *result = Next(answers[in_flight], otherwise);
      return i32(kMcFinished);
    });
    // A source of 100 bytes.
    Stub(FileIoOpen, [](Ptr<char>, i32) { return 5; });
    // Seeking to the end yields the source's length, 100; other seeks yield 0.
    Stub(FileIoSeek, [](i32, i32, i32 origin) { return origin == kSeekFromEnd ? 100 : 0; });
    Stub(FileIoRead, [](i32, Ptr<void>, i32) { return 100; });
    Stub(FileIoClose);
  }

  i32 Start(const std::string& call) {
    in_flight = call;
    return Next(refused[call], 0);
  }

  static constexpr i32 kDescriptor = 3;
  std::map<std::string, std::vector<i32>> refused, answers;
  std::string in_flight;
  i32 written = 0;
};

TEST_F(FileWorkerTest, EachFileWorkerEndsAFailureWithItsOwnMessageAndResult) {
  const Ptr<char> path = NewString("/SAVE/A"), source = NewString("cdrom0:\\A;1");
  const Ptr<void> data = NewBytes(1200);
  // The order here must match the five endings of each case, because one index selects both.
  const struct {
    std::function<i32()> start;
    Fn<i32()> run;
  } workers[] = {
      {[&] { return StartFileWriteA(0, 0, path, data, 100); }, RunFileWriteA},
      {[&] { return StartFileReadA(0, 0, path, data, 100); }, RunFileReadA},
      {[&] { return StartFileWriteB(0, 0, path, data, 1200); }, RunFileWriteB},
      {[&] { return StartFileCopy(0, 0, path, source, 0); }, RunFileCopy},
      {[&] { return StartFileReadB(0, 0, path, data, 100); }, RunFileReadB},
  };
  using Ending = std::tuple<i32, i32, i32>;  // the worker's result, the message, the request code
  const std::vector<i32> three{1, 1, 1}, failed{-3, -3, -3};
  // A case names only the calls that go wrong. Messages 62 and 72 mark a finished write and read,
  // 61 and 71 a failed one. Most endings show request code 0, but when the error path's close is
  // refused too, the checked reader ends with -1 instead of -200 and its code stays set.
  const struct {
    const char* what;
    std::map<std::string, std::vector<i32>> refused, answers;
    // Of the checked writer and reader, the plain writer, the copy and the plain reader.
    Ending endings[5];
  } cases[] = {
      {"every call ends well",
       {},
       {},
       {{1, 62, 0}, {1, 72, 0}, {1, 62, 0}, {1, 62, 0}, {1, 72, 0}}},
      {"the open is refused three times",
       {{"McOpen", three}},
       {},
       {{-10, 61, 0}, {-10, 71, 0}, {-11, 61, 0}, {-11, 61, 0}, {-100, 71, 0}}},
      {"the open fails three times",
       {},
       {{"McOpen", {-1, -1, -1}}},
       {{-5, 61, 0}, {-1, 71, 0}, {-999, 61, 0}, {-999, 61, 0}, {-1, 71, 0}}},
      {"the last close fails three times",
       {},
       {{"McClose", failed}},
       {{-8, 61, 0}, {-3, 71, 0}, {-3, 61, 0}, {-3, 61, 0}, {-3, 71, 0}}},
      {"a transfer is refused three times, and the error path's close ends",
       {{"McWrite", three}, {"McRead", three}},
       {},
       {{-999, 61, 0}, {-200, 71, 0}, {-999, 61, 0}, {-999, 61, 0}, {-100, 71, 0}}},
      {"a transfer is refused three times, and so is the error path's close",
       {{"McWrite", three}, {"McRead", three}, {"McClose", three}},
       {},
       {{-999, 61, 0}, {-1, 71, kMcFileReadA}, {-999, 61, 0}, {-999, 61, 0}, {-100, 71, 0}}},
  };
  for (const auto& c : cases) {
    for (size_t w = 0; w < std::size(workers); ++w) {
      SCOPED_TRACE(testing::Message() << c.what << ", worker " << w);
      // The queues are copied afresh because each worker uses them up. The poll flag is reset so
      // that a worker that stopped between two polls cannot shift the next one.
      refused = c.refused, answers = c.answers, running = false;
      ASSERT_EQ(workers[w].start(), 0);
      i32 result = 0;
      // A worker returns 0 while it has more to do, the opposite of the service, where 0 is an
      // end.
      for (i32 tick = 0; tick < 200 && result == 0; ++tick) result = workers[w].run();
      EXPECT_EQ((Ending{result, McRequest->message, McRequest->code}), c.endings[w]);
      // One ending leaves the code set, and the next starter would then answer 1 and fail the
      // assertion above.
      McRequest->code = kMcNoRequest;
    }
  }
}

}  // namespace
}  // namespace lifted
