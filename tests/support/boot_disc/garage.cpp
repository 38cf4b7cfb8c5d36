// The garage's part of the made-up disc: how many parts each slot offers, which of them the first
// player owns, where the screen's top window begins and where the screen hands the menu back.
#include <iterator>
#include <span>
#include <vector>

#include "support/boot_disc/contents.h"

namespace test::boot_disc {
namespace {

// The screen that the garage hands the menu back to, for each of the five ways it is opened, in
// the order of their code: screen D, screen G, screen H, the build menu, screen G's second.
constexpr u32 kHandOverTable = 0x4CE0C0;
constexpr u32 kHandOverCases[] = {0x1D8F78, 0x1D8FAC, 0x1D8FF8, 0x1D9020, 0x1D9060};

// The cases of the statistics lists of panels 2 and 3, one for each part slot in slot order.
constexpr u32 kStatListTable = 0x4CE170;
constexpr u32 kStatListCases[] = {0x1E0714, 0x1E0754, 0x1E0794, 0x1E0884, 0x1E08E0,
                                  0x1E0924, 0x1E0964, 0x1E09A4, 0x1E09E4, 0x1E0A24,
                                  0x1E0B7C, 0x1E0CD8, 0x1E0E38, 0x1E0E7C};
constexpr u32 kStatListTableB = 0x4CE1B0;
constexpr u32 kStatListCasesB[] = {0x1E1C14, 0x1E1C54, 0x1E1C94, 0x1E1D84, 0x1E1DC4,
                                   0x1E1E04, 0x1E1E44, 0x1E1E84, 0x1E1EC4, 0x1E1F04,
                                   0x1E205C, 0x1E21B8, 0x1E2318, 0x1E235C, 0x1E23FC};
// The comparison that marks each slot's change of part: the thirteen comparisons for slots 0 to
// 12, one call site 16 bytes after the other, and for slot 13 none (the dispatch's return).
constexpr u32 kStatMarksTable = 0x4CE270;
constexpr u32 kFirstComparisonSite = 0x1EAD40, kComparisonSiteStride = 16;
constexpr u32 kNoComparison = 0x1EAE08;

// The rows of the first slot's statistics list, in the order of their code, the last ending the
// list; the texts that its numbers and its placeholder are written with; the factor of its
// combined row.
constexpr u32 kFirstSlotStatRows = 0x4CF1D0;
constexpr u32 kFirstSlotStatRowCases[] = {0x24BBC4, 0x24BBD0, 0x24BBDC, 0x24BBF8,
                                          0x24BC1C, 0x24BC74, 0x24BD3C};
constexpr u32 kStatNumberFormat = 0x4D9A10, kStatPlaceholderFormat = 0x4D9A18;
constexpr u32 kStatPlaceholder = 0x4D9A20;
constexpr u32 kFirstSlotStatFactor = 0x4D8D88;

// The left edge of the top window, for each of the five ways.
constexpr u32 kTopWindowLeftEdges = 0x45EEB8;
constexpr float kTopWindowLeft = 24.0f;
constexpr u32 kOpenModes = 5;

// The parts of each of the fourteen slots. Of them a new player owns those that the menus' start
// marks: one in each slot.
constexpr u32 kPartCounts = 0x45EDE0;

// The garage's tuning, one float a word from 0x4D88D4 on, in the order of the game's data: the
// steps of its fades and cross-fades (each a whole part of 128, so that an alpha lands on 0 and
// on 128), where its statistics lines end, the turns of its previews and the bands they wrap
// back into. The two far depths and the turntable's slide are left 0.
constexpr u32 kTuning = 0x4D88D4;
constexpr float kHalfTurn = 3.14159265f, kTurn = 2 * kHalfTurn;
constexpr float kFade = 8.0f, kQuickFade = 16.0f;
constexpr float kTuningValues[] = {
    // The menu cursors: blink up and down, hide, close.
    kFade, kFade, kQuickFade, kQuickFade,
    // The parts panel: slide in and out, its spin and its band, the empty slot's limit, closing.
    kQuickFade, kQuickFade, 0.05f, kHalfTurn, kTurn, -kHalfTurn, kTurn, kHalfTurn, kTurn,
    kQuickFade,
    // The two far depths.
    0.0f, 0.0f,
    // The selection line, the garage's text and the part text: close, out, in.
    kQuickFade, kFade, kFade, kQuickFade, kFade, kFade, kQuickFade, kFade, kFade,
    // Panels 1 to 3 and the other screen's 1 and 3: close, outgoing, incoming; the lists' ends.
    kQuickFade, kFade, kFade, kQuickFade, kFade, kFade, kQuickFade, kFade, kFade, 600.0f,
    kQuickFade, kFade, kFade, kQuickFade, kFade, kFade, 600.0f,
    // Panel 4's close, panel 5's close, outgoing and incoming, panel 6's out and in, its text.
    kQuickFade, kQuickFade, kFade, kFade, kQuickFade, kFade, 440.0f,
    // Panel 7 as panel 2.
    kQuickFade, kFade, kFade,
    // The totals' columns, page A then page B.
    340.0f, 410.0f, 410.0f, 410.0f, 340.0f, 410.0f, 410.0f, 410.0f,
    // The turntable: no slide, a slow spin and its band.
    0.0f, 0.0f, 0.02f, kHalfTurn, kTurn, -kHalfTurn, kTurn,
    // The pose's band.
    kHalfTurn, kTurn, -kHalfTurn};
static_assert(kTuning + 4 * std::size(kTuningValues) == 0x4D89EC);
// The change marks' close, shown and incoming steps, and the weight of line 4's numbers.
constexpr u32 kMarksTuning = 0x4D8A10;
constexpr float kMarksTuningValues[] = {kQuickFade, kFade, kFade, 1.0f};

}  // namespace

void AddGarage(Contents& disc) {
  DataImage& data = disc.data;
  data.PutWords(kHandOverTable, kHandOverCases);
  const std::vector<float> edges(kOpenModes, kTopWindowLeft);
  data.PutFloats(kTopWindowLeftEdges, edges);

  data.PutFloats(kTuning, kTuningValues);
  data.PutFloats(kMarksTuning, kMarksTuningValues);
  data.PutWords(kStatListTable, kStatListCases);
  data.PutWords(kFirstSlotStatRows, kFirstSlotStatRowCases);
  data.PutText(kStatNumberFormat, "%d");
  data.PutText(kStatPlaceholderFormat, "%s");
  data.PutText(kStatPlaceholder, "--");
  const float factor = 1.0f;
  data.PutFloats(kFirstSlotStatFactor, std::span(&factor, 1));
  data.PutWords(kStatListTableB, kStatListCasesB);
  std::vector<u32> comparisons;
  for (u32 slot = 0; slot + 1 < kPartSlots; ++slot) {
    comparisons.push_back(kFirstComparisonSite + kComparisonSiteStride * slot);
  }
  comparisons.push_back(kNoComparison);
  data.PutWords(kStatMarksTable, comparisons);

  const std::vector<u32> counts(kPartSlots, kPartsPerSlot);
  data.PutWords(kPartCounts, counts);
}

}  // namespace test::boot_disc
