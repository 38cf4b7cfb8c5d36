// The predecessor's part numbering lacks parts that this game's lists hold between the others:
// a loaded save's parts move up by the number of new parts below them, and the player is given
// the parts that the loaded stock holds none of.
#include "lifted/menu/option_pages/part_numbering.h"

#include "lifted/library/support/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

// A band of part numbers from `low` on (to `high` in the stock tables) moves up by `shift`.
struct Band {
  i32 low, high, shift;
};

inline constexpr Band kBandsOf3[] = {{11, 60, 3}, {8, 61, 2}, {5, 62, 1}};
inline constexpr Band kBandsOf8[] = {{4, 62, 1}};
inline constexpr Band kBandsOf9[] = {{2, 62, 1}};
inline constexpr Band kBandsOf10[] = {{18, 54, 9}, {15, 55, 8}, {13, 56, 7}, {10, 57, 6},
                                      {7, 59, 4},  {5, 60, 3},  {3, 62, 1}};
inline constexpr Band kBandsOf12[] = {{24, 59, 4}, {19, 60, 3}, {3, 62, 1}};

struct Bands {
  const Band* first;
  i32 count;
};
template <size_t N>
constexpr Bands Of(const Band (&bands)[N]) {
  return {bands, static_cast<i32>(N)};
}
inline constexpr Bands kNoBands = {nullptr, 0};

struct IndexCase {
  u32 entry;
  i32 word;  // The word of the block that the case converts.
  Bands bands;
};

inline constexpr IndexCase kIndexCases[] = {
    {0x29EAD0, 0, kNoBands},        {0x29EADC, 1, kNoBands},        {0x29EAE8, 2, kNoBands},
    {0x29EAF4, 4, kNoBands},        {0x29EB00, 5, kNoBands},        {0x29EB0C, 6, kNoBands},
    {0x29EB18, 7, kNoBands},        {0x29EB24, 3, Of(kBandsOf3)},   {0x29EB68, 8, Of(kBandsOf8)},
    {0x29EB84, 9, Of(kBandsOf9)},   {0x29EBA0, 10, Of(kBandsOf10)}, {0x29EC34, 11, Of(kBandsOf10)},
    {0x29ECC8, 12, Of(kBandsOf12)}, {0x29ED0C, 13, Of(kBandsOf8)},  {0x29ED28, 14, kNoBands},
};

struct StockCase {
  u32 entry;
  Bands bands;
};

inline constexpr StockCase kStockCases[] = {
    {0x29EDC0, Of(kBandsOf3)},  {0x29EE14, Of(kBandsOf8)},  {0x29EE2C, Of(kBandsOf9)},
    {0x29EE44, Of(kBandsOf10)}, {0x29EF10, Of(kBandsOf12)}, {0x29EF4C, Of(kBandsOf8)},
    {0x29EF9C, kNoBands},
};

// A machine block's part number has no upper band end: the highest band takes it whatever it is.
i32 MoveIndex(const Bands& bands, i32 value) {
  for (i32 b = 0; b < bands.count; ++b) {
    if (value >= bands.first[b].low) return value + bands.first[b].shift;
  }
  return value;
}

// In the stock tables a band ends where its shift would leave the category.
i32 StockShift(const Bands& bands, i32 part) {
  for (i32 b = 0; b < bands.count; ++b) {
    const Band& band = bands.first[b];
    if (part >= band.low && part <= band.high) return band.shift;
  }
  return 0;
}

const IndexCase* IndexCaseAt(u32 entry) {
  for (const IndexCase& c : kIndexCases) {
    if (c.entry == entry) return &c;
  }
  return nullptr;
}

const StockCase* StockCaseAt(u32 entry) {
  for (const StockCase& c : kStockCases) {
    if (c.entry == entry) return &c;
  }
  return nullptr;
}

// The grant's case of each category: the parts it leaves out, and whether the first parts are
// given twice.
struct GrantCase {
  u32 entry;
  i32 excluded[10];
  i32 excluded_count;
  bool twice;
};

inline constexpr u32 kGrantFirstTwelve = 0x29F044;
inline constexpr u32 kGrantNothing = 0x29F210;
inline constexpr i32 kFirstTwelve = 12;
inline constexpr i32 kTwiceBelow = 34;

// These cases also ask the category's part count.
inline constexpr GrantCase kGrantCases[] = {
    {0x29F058, {5, 9, 13, 34}, 4, false},
    {0x29F07C, {4, 8, 9}, 3, false},
    {0x29F098, {2, 9}, 2, false},
    {0x29F0AC, {3, 6, 7, 10, 14, 15, 19, 22, 26, 41}, 10, true},
    {0x29F184, {3, 20, 21, 27}, 4, false},
    {0x29F1A8, {4}, 1, false},
    {0x29F1B4, {}, 0, false},
};

bool Excluded(const GrantCase& grant, i32 part) {
  for (i32 e = 0; e < grant.excluded_count; ++e) {
    if (grant.excluded[e] == part) return true;
  }
  return false;
}

const GrantCase* GrantCaseAt(u32 entry) {
  for (const GrantCase& c : kGrantCases) {
    if (c.entry == entry) return &c;
  }
  return nullptr;
}

// A part held in none of the tables is given once.
void GrantOnce(Ptr<u8> tables, i32 x) {
  if (tables[x] != 0) return;
  if (tables[0x400 + x] != 0) return;
  if (tables[0x800 + x] != 0) return;
  tables[0x800 + x] = 1;
}

// The first parts are topped up to two copies, the others to one. Bytes of 0x80 and above count
// as negative in the sum.
void GrantTwice(Ptr<u8> tables, i32 part, i32 x) {
  const i32 held = static_cast<i8>(tables[x].Load()) + static_cast<i8>(tables[0x400 + x].Load()) +
                   static_cast<i8>(tables[0x800 + x].Load());
  const u8 third = tables[0x800 + x];
  if (part < kTwiceBelow) {
    if (held == 0) tables[0x800 + x] = static_cast<u8>(third + 2);
    if (held == 1) tables[0x800 + x] = static_cast<u8>(third + 1);
  } else if (held == 0) {
    tables[0x800 + x] = static_cast<u8>(third + 1);
  }
}

}  // namespace

bool ConvertPartWords(const i32 (&source)[kPartCategories], i32 (&words)[kPartCategories]) {
  for (i32 c = 0; c < kPartCategories; ++c) {
    const IndexCase* conversion = IndexCaseAt(PartIndexCases[c]);
    if (!conversion) return false;
    words[conversion->word] = MoveIndex(conversion->bands, source[conversion->word]);
  }
  return true;
}

bool PartWordsFit(const i32 (&words)[kPartCategories]) {
  for (const i32 word : words) {
    if (word != kNoPart && (word < 0 || word >= kPartsPerCategory)) return false;
  }
  return true;
}

// Each category's case converts its own word of the block, which already holds the source's.
void ConvertMachinePartIndices::Body(Ptr<i32> source, Ptr<i32> block) {
  for (i32 c = 0; c < kPartCategories; ++c) {
    const u32 entry = PartIndexCases[c];
    const IndexCase* conversion = IndexCaseAt(entry);
    if (!conversion) return Self.JumpTo(entry, source, block);
    block[conversion->word] = MoveIndex(conversion->bands, source[conversion->word]);
  }
}

// Rebuilds the three tables from the image's: every byte moves to its part's new number, and the
// new parts stay empty. The last byte copied to a place stays.
void ConvertPartStockTables::Body(Ptr<u8> tables, Ptr<ImportSaveImage> image) {
  MemoryFill(tables, 0, 0x400);
  MemoryFill(tables + 0x400, 0, 0x400);
  MemoryFill(tables + 0x800, 0, 0x400);
  for (i32 c = 0; c < kPartCategories; ++c) {
    for (i32 j = 0; j < kPartsPerCategory; ++j) {
      const u32 entry = PartStockCases[c];
      const StockCase* conversion = StockCaseAt(entry);
      if (!conversion) return Self.JumpTo(entry, tables, image);
      const i32 from = kPartsPerCategory * c + j;
      const i32 to = from + StockShift(conversion->bands, j);
      for (i32 t = 0; t < 3; ++t) tables[0x400 * t + to] = image->blocks[t][from];
    }
  }
}

void GrantMissingParts::Body(Ptr<u8> tables) {
  for (i32 c = 0; c < kPartCategories; ++c) {
    for (i32 i = 0; i < kPartsPerCategory; ++i) {
      const u32 entry = PartGrantCases[c];
      const i32 x = kPartsPerCategory * c + i;
      if (entry == kGrantFirstTwelve) {
        if (i < kFirstTwelve) GrantOnce(tables, x);
        continue;
      }
      if (entry == kGrantNothing) continue;
      const GrantCase* grant = GrantCaseAt(entry);
      if (!grant) return Self.JumpTo(entry, tables);
      if (Excluded(*grant, i) || i >= CategoryEntryCounts[c]) continue;
      if (grant->twice) {
        GrantTwice(tables, i, x);
      } else {
        GrantOnce(tables, x);
      }
    }
  }
}

}  // namespace lifted
