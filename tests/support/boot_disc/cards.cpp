// The memory-card screens' part of the made-up disc: the submenu's pages, the look of its
// windows, the tables that its card pages and their dialogs jump through, and its texts.
#include <algorithm>
#include <bit>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "support/boot_disc/contents.h"

namespace test::boot_disc {
namespace {

void PutFloats(DataImage& data, u32 address, std::initializer_list<float> values) {
  std::vector<u32> words;
  for (const float value : values) words.push_back(std::bit_cast<u32>(value));
  data.PutWords(address, words);
}

// ---- The submenu's pages

// A row of six routines for each page: the two loading steps (the first may be missing), the
// routine of every frame, the logic, and the two drawing passes. Page 1 is the main menu, 2 the
// card port, 3 the card list, 4 the card grid, 5 the options and 6 the button assignment. The main
// page loads its file and then sets itself up; the others set themselves up, wait for the disc
// loader, and end the step with the stub that closes their own code, which only says it is done.
constexpr u32 kPageTable = 0x498E10;
constexpr u32 kNoStep = 0;
constexpr u32 kPages[][6] = {
    {0, 0, 0, 0, 0, 0},
    {0x2952D8, 0x295318, 0x295848, 0x295908, 0x295F60, 0x296220},
    {0x2962D0, 0x296F80, 0x296608, 0x296690, 0x296E28, 0x296E78},
    {0x296F88, 0x297BF8, 0x297278, 0x2972F0, 0x2977B8, 0x297B10},
    {0x297C00, 0x2989A8, 0x297F68, 0x297FE0, 0x298630, 0x2988C0},
    {0x2989B0, 0x29A188, 0x298EB8, 0x298F28, 0x299AD0, 0x29A000},
    {kNoStep, 0x29A190, 0x29A6A8, 0x29A720, 0x29B138, 0x29B708},
};
// Each page loads in one step; the submenu's set-up writes the main menu's own.
constexpr u32 kStepLimits = 0x4987E0;
constexpr u32 kPageSteps[] = {0, 0, 1, 1, 1, 1, 1};

constexpr u32 kSide = 256;  // Of both texture pages.

// ---- The submenus' font: a 5 by 7 pixel font drawn twice its size into the first page, a cell
// of 16 by 16 texels for each character below the plain texels of the sprites.

// Each character's seven rows, the leftmost pixel the highest of five bits.
struct Glyph {
  char code;
  u8 rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {30, 17, 17, 17, 17, 17, 30}},
    {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},
    {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
    {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
    {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'.', {0, 0, 0, 0, 0, 12, 12}},      {'?', {14, 17, 1, 2, 4, 0, 4}},
    {'-', {0, 0, 0, 31, 0, 0, 0}},       {'/', {1, 1, 2, 4, 8, 16, 16}},
    {'!', {4, 4, 4, 4, 4, 0, 4}},        {':', {0, 12, 12, 0, 12, 12, 0}},
};
constexpr u32 kCell = 16, kFirstCellRow = 16, kCellsPerRow = kSide / kCell;
constexpr u8 kGlyphWidth = 12, kGlyphHeight = 16, kSpaceWidth = 10;

void DrawFont(std::vector<u8>& file, u32 pixels) {
  // Every texel of the cells is clear but the font's own.
  std::fill_n(file.begin() + pixels + kFirstCellRow * kSide / 2,
              (kSide - kFirstCellRow) * kSide / 2, 0);
  for (u32 i = 0; i < std::size(kGlyphs); ++i) {
    const u32 u = i % kCellsPerRow * kCell + 1, v = kFirstCellRow + i / kCellsPerRow * kCell + 1;
    for (u32 row = 0; row < 14; ++row) {
      for (u32 column = 0; column < 10; ++column) {
        if ((kGlyphs[i].rows[row / 2] >> (4 - column / 2) & 1) == 0) continue;
        const u32 x = u + column, y = v + row, at = pixels + (y * kSide + x) / 2;
        file[at] = static_cast<u8>(file[at] | (x % 2 == 0 ? 0x01 : 0x10));
      }
    }
  }
}

// A font's table: a space's advance first, each character's cell, and a space to end it.
std::vector<u8> FontTable(u32 entries) {
  std::vector<u8> table(entries * 5);
  auto put = [&](u32 n, char code, u32 u, u32 v, u8 width) {
    table[5 * n] = static_cast<u8>(code);
    table[5 * n + 1] = static_cast<u8>(u), table[5 * n + 2] = static_cast<u8>(v);
    table[5 * n + 3] = width, table[5 * n + 4] = kGlyphHeight;
  };
  put(0, ' ', 0, 0, kSpaceWidth);
  const u32 glyphs = std::min<u32>(entries - 2, std::size(kGlyphs));
  for (u32 i = 0; i < glyphs; ++i) {
    put(i + 1, kGlyphs[i].code, i % kCellsPerRow * kCell, kFirstCellRow + i / kCellsPerRow * kCell,
        kGlyphWidth);
  }
  put(glyphs + 1, ' ', 0, 0, 0);
  return table;
}

// The three fonts' tables, each as long as its place: the shortest, the shadowed font's, holds
// the letters, the digits and the first two marks.
constexpr u32 kFonts[][2] = {{0x497F00, 48}, {0x497FF0, 46}, {0x4980D8, 40}};
// The measure of each character from 'I' to 't', and the menus' text drawer's shift and advance
// of each: every one as wide as the font's cells.
constexpr u32 kWidthCases = 0x4D01C0, kShiftCases = 0x4D0060, kAdvanceCases = 0x4D0110;
constexpr u32 kCasedCharacters = 44;
constexpr u32 kMeasureWide = 0x28A1D8, kNoShift = 0x289DCC, kAdvance12 = 0x289FF0;
constexpr u32 kGlyphShrinks = 0x4D8F4C;

void AddFonts(DataImage& data) {
  for (const auto& [address, entries] : kFonts) data.Put(address, FontTable(entries));
  data.PutWords(kWidthCases, std::vector<u32>(kCasedCharacters, kMeasureWide));
  data.PutWords(kShiftCases, std::vector<u32>(kCasedCharacters, kNoShift));
  data.PutWords(kAdvanceCases, std::vector<u32>(kCasedCharacters, kAdvance12));
  PutFloats(data, kGlyphShrinks, {0.0f, 0.0f});
}

// ---- The submenu's file: its two texture pages and the card pages' tables

constexpr i32 kSubmenuFile = 1998;
constexpr u32 kImageRecordBytes = 0x10420, kTableBytes = 0x19000;
// The first page, 4-bit, and the second, 8-bit, both 256 by 256 with their palettes after them.
constexpr u64 kFirstPage = 0x8007908621412A40, kSecondPage = 0x8007910621312B40;
// Every texel of both pages is colour 1, a plain grey at full strength, so that each sprite is
// its colour alone; colour 0 is clear.
constexpr u32 kPlainGrey = 0x80808080;

void PutImage(std::vector<u8>& file, u32 at, u64 tex0, u32 bits) {
  const u32 pixel_bytes = kSide * kSide * bits / 8, colours = 1u << bits;
  PutWord(file, at, kImageRecordBytes);
  PutWord(file, at + 4, pixel_bytes);
  PutWord(file, at + 0x10, static_cast<u32>(tex0));
  PutWord(file, at + 0x14, static_cast<u32>(tex0 >> 32));
  PutWord(file, at + 0x18, 0);  // One palette.
  const u32 pixels = at + 0x20;
  std::fill_n(file.begin() + pixels, pixel_bytes, static_cast<u8>(bits == 4 ? 0x11 : 0x01));
  for (u32 c = 1; c < colours; ++c) PutWord(file, pixels + pixel_bytes + 4 * c, kPlainGrey);
}

std::vector<u8> SubmenuFile() {
  std::vector<u8> file(2 * kImageRecordBytes + kTableBytes);
  PutImage(file, 0, kFirstPage, 4);
  DrawFont(file, 0x20);
  PutImage(file, kImageRecordBytes, kSecondPage, 8);
  return file;
}

// ---- The look of the submenu's windows

// Each kind of list window: its colours and whether it sounds when it opens, and where its
// body's text stands. Kind 0 is the teal window of the card screens' questions, 1 the orange one,
// 3 that of their messages, which have no bottom band: their text stands in the window's middle.
constexpr u32 kTealOnBlue = 0x28FCA4, kOrange = 0x28FCC4, kTealOnDeepBlue = 0x28FD00;
constexpr u32 kNavy = 0x28FD20, kSilent = 0x28FD7C, kSounded = 0x28FD84;
constexpr u32 kBelowTitle = 0x290CF8, kCentred = 0x290D40;
constexpr u32 kListColourTable = 0x4D0270, kListSoundTable = 0x4D0290;
constexpr u32 kListPlacementTable = 0x4D02B0;
constexpr u32 kListColours[] = {kTealOnBlue, kOrange,     kTealOnDeepBlue,
                                kNavy,       kTealOnBlue, kTealOnBlue};
constexpr u32 kListSounds[] = {kSilent, kSounded, kSilent, kSilent, kSilent, kSilent};
constexpr u32 kListPlacements[] = {kBelowTitle, kCentred,    kCentred,
                                   kCentred,    kBelowTitle, kBelowTitle};

// How the widgets open and close: the share of the way they widen a frame, how fast they fall
// when closing, and the alpha step of their fade.
struct Motion {
  u32 address;
  float widen, fall, fade;
};
constexpr Motion kMotions[] = {
    {0x4D8FD0, 0.25f, 2.0f, 32.0f},  // text boxes
    {0x4D8FF4, 0.25f, 2.0f, 32.0f},  // list windows
    {0x4D9020, 0.25f, 2.0f, 32.0f},  // ruled panels
    {0x4D9038, 0.25f, 2.0f, 32.0f},  // gauges
    {0x4D9064, 0.25f, 2.0f, 32.0f},  // number windows
};
// The depth of every piece the submenu draws: the depth test passes them all, so one will do.
constexpr float kDepth = 1.0f;
// So many items from an address on.
struct Items {
  u32 address;
  u32 count;
};
constexpr Items kDepths[] = {
    {0x4D8FC4, 2},  // window shadow, window
    {0x4D8FDC, 6},  // text box header, body, caption and marks
    {0x4D9000, 8},  // list window bands, title, body and marks
    {0x4D902C, 1},  // ruled panel
    {0x4D9044, 8},  // gauge
    {0x4D9070, 2},  // number window, gauge fill
    {0x4D9080, 6},  // message glyphs
    {0x4D9098, 1},  // the main menu's labels
    {0x4D909C, 3},  // the card list's texts and marker
};
// A window's glow rises and falls by these; a closing window's left edge moves out by the first
// times the square of its frames, its top falls ever faster, and it and its glow fade.
constexpr u32 kWindowAnimation = 0x4D8FAC;
constexpr float kWindowSteps[] = {16.0f, 32.0f, -1.0f, 4.0f, 40.0f, 50.0f};
// The texts' colours: the messages' two, then the white of the captions, labels and values.
constexpr u32 kMessageColours = 0x497ED0, kCaptionColour = 0x497EF0;
constexpr u32 kMessageColourWords[] = {230, 230, 230, 128, 255, 180, 60, 128};
constexpr u32 kCaptionColourWords[] = {240, 240, 240};
constexpr u32 kZoomFadeStep = 0x4D8FCC, kGaugeCountLimits = 0x4D9030, kPulse = 0x4D9078;

// The sprites: each a rectangle of texels, all of them on the pages' plain texels.
constexpr u32 kSpriteBytes = 32;
constexpr Items kSprites[] = {
    {0x4981A0, 5},   // the window's edges and fill
    {0x498240, 9},   // its glow
    {0x498360, 10},  // the five icons, plain and anchored
    {0x4984C0, 8},   // the zoom panel's frame
    {0x4985C0, 2},   // the list window's marks
    {0x498620, 9},   // the gauge
    {0x498740, 1},   // the number window's fill
    {0x498760, 4},   // the window's corners
};
constexpr u32 kTexels = 8, kSubTexel = 16;

std::vector<u8> Sprites(u32 count) {
  std::vector<u8> bytes(count * kSpriteBytes);
  for (u32 i = 0; i < count; ++i) {
    const u32 at = i * kSpriteBytes;
    PutWord(bytes, at + 0x08, kTexels);
    PutWord(bytes, at + 0x0C, kTexels);
    PutWord(bytes, at + 0x10, kTexels * kSubTexel);
    PutWord(bytes, at + 0x14, kTexels * kSubTexel);
  }
  return bytes;
}

void AddWindowLook(DataImage& data) {
  data.PutWords(kListColourTable, kListColours);
  data.PutWords(kListSoundTable, kListSounds);
  data.PutWords(kListPlacementTable, kListPlacements);
  for (const Motion& m : kMotions) PutFloats(data, m.address, {m.widen, m.fall, m.fade});
  for (const Items& f : kDepths) {
    data.PutWords(f.address, std::vector<u32>(f.count, std::bit_cast<u32>(kDepth)));
  }
  for (u32 i = 0; i < std::size(kWindowSteps); ++i) {
    PutFloats(data, kWindowAnimation + 4 * i, {kWindowSteps[i]});
  }
  data.PutWords(kMessageColours, kMessageColourWords);
  data.PutWords(kCaptionColour, kCaptionColourWords);
  PutFloats(data, kZoomFadeStep, {8.0f});
  PutFloats(data, kGaugeCountLimits, {1000.0f, 1000.0f});
  PutFloats(data, kPulse, {8.0f, 8.0f});
  for (const Items& s : kSprites) data.Put(s.address, Sprites(s.count));
}

// ---- Texts

// The texts that the tables below point to lie here, where the game's code reads nothing else,
// and so do the text drawer's two staging images.
class TextPool {
 public:
  explicit TextPool(DataImage& data) : data_(data) {}
  u32 Put(std::string_view text) {
    const u32 at = next_;
    next_ = (next_ + static_cast<u32>(text.size()) + 1 + 3) & ~3u;
    if (next_ > kEnd) throw std::logic_error("the cards' texts outgrow their place");
    data_.PutText(at, text);
    return at;
  }
  // Room for what the game's code writes: so many zeros, 16-byte aligned.
  u32 Room(u32 bytes) {
    const u32 at = (next_ + 15) & ~15u;
    next_ = at + bytes;
    if (next_ > kEnd) throw std::logic_error("the cards' texts outgrow their place");
    data_.Put(at, std::vector<u8>(bytes));
    return at;
  }

 private:
  static constexpr u32 kStart = 0x4D0440, kEnd = 0x4D0E50;
  DataImage& data_;
  u32 next_ = kStart;
};

// ---- The main page

// What each command leads to: the saves' and the emblems' commands to the card port page, the
// options to page 5, and the last (whose question is asked before) to the close.
constexpr u32 kCommandTable = 0x4D0E90;
constexpr u32 kToCardPage = 0x295C6C, kToOptions = 0x295C7C, kToClose = 0x295EA4;
constexpr u32 kCommandCases[] = {kToCardPage, kToCardPage, kToCardPage,
                                 kToCardPage, kToOptions,  kToClose};

// The label of each item by its number, with the two choices of the options page's switches.
constexpr u32 kLabels = 0x498808;
struct Label {
  std::string_view text, first, second;
};
constexpr Label kLabelTexts[] = {
    {"", "", ""},
    {"SAVE GAME", "", ""},
    {"LOAD GAME", "", ""},
    {"SAVE EMBLEM", "", ""},
    {"LOAD EMBLEM", "", ""},
    {"OPTIONS", "", ""},
    {"QUIT", "", ""},
    {"EFFECTS", "", ""},
    {"MUSIC", "", ""},
    {"", "", ""},
    {"VIBRATION", "ON", "OFF"},
    {"SUBTITLES", "ON", "OFF"},
    {"BUTTONS", "", ""},
    {"RADAR", "ON", "OFF"},
};

// The main page's titles and its dialog's texts, each where the game's code reads it.
const std::pair<u32, std::string_view> kPageTexts[] = {
    {0x4D0E58, "PILOT"}, {0x4D0E68, "NOT AVAILABLE"}, {0x4D0E80, "QUIT?"}, {0x4D9CC0, "MACHINE"},
    {0x4D9CC8, "%s"},    {0x4D9CD0, "CARD"},          {0x4D0F28, "EMPTY"}, {0x4D0F38, "DAMAGED"},
    {0x4D0F48, "%02d"},  {0x4D9CE8, "%d CR"},
};
// Where the card port page draws its two ports' panels.
constexpr u32 kPortPanelLefts = 0x4D9CD8, kPortPanelTops = 0x4D9CE0;

void AddMainPage(DataImage& data, TextPool& texts) {
  data.PutWords(kCommandTable, kCommandCases);
  std::vector<u32> labels;
  for (const Label& label : kLabelTexts) {
    const auto put = [&](std::string_view text) { return text.empty() ? 0 : texts.Put(text); };
    labels.insert(labels.end(), {put(label.text), put(label.first), put(label.second)});
  }
  data.PutWords(kLabels, labels);
  for (const auto& [address, text] : kPageTexts) data.PutText(address, text);
  PutFloats(data, kPortPanelLefts, {184.0f, 384.0f});
  PutFloats(data, kPortPanelTops, {176.0f, 176.0f});
}

// ---- The card layer's names and steps

// The query of a card's state: asked, waited for, asked again twice, then recorded.
constexpr u32 kCardQuerySteps = 0x4D33D0;
constexpr u32 kQueryAfterNop = 0x2B02A0, kQuery = 0x2B02A4, kWait = 0x2B02C8, kRecord = 0x2B02F0;
constexpr u32 kQuerySteps[] = {kQueryAfterNop, kWait, kQuery, kWait, kQuery, kRecord};

// The saves' folders are named from a prefix and a tag, and hold the save, its icon and the
// header that describes it to the console.
const std::pair<u32, std::string_view> kSaveNames[] = {
    {0x4CB998, "BAGVORATH2XX"},
    {0x45DF60, "BAGVORATH2XX"},
    {0x45DF80, "BAGVORATH1XX"},
    {0x4D9740, "/%s%s"},
    {0x4CB8F8, "/%s%s/%s%s"},
    {0x4D9748, "/%s%s/%s"},
    {0x4CB908, "/%s%s/icon.hdr"},
    {0x4CB9A8, "view.ico"},
    {0x4CB9B8, "emblem.ico"},
    {0x45DEE0, "/BAGVORATH2XXS*"},
    {0x45DF00, "/BAGVORATH1XXS*"},
    {0x45DF20, "/BAGVORATH2XXE*"},
    {0x45DF40, "/BAGVORATH1XXE*"},
    {0x4D9758, "MARK"},
    {0x4D9730, "S"},
};
// The titles the console shows, whose zeros take the save's digits, and the title of a save
// that does not read back whole.
constexpr u32 kGameSaveTitle = 0x4CBAB0, kEmblemSaveTitle = 0x4CBAF0, kDamagedTitle = 0x4CB918;
constexpr std::string_view kGameTitle = "GORVATH 2 SAVE 0 MISSIONS 0 0 0";
constexpr std::string_view kEmblemTitle = "GORVATH 2 EMBLEM";
constexpr std::string_view kDamaged = "DAMAGED SAVE";

std::vector<u8> Title(std::string_view text, u32 bytes) {
  std::vector<u8> title(bytes);
  std::copy(text.begin(), text.end(), title.begin());
  return title;
}

void AddSaveNames(DataImage& data) {
  data.PutWords(kCardQuerySteps, kQuerySteps);
  for (const auto& [address, text] : kSaveNames) data.PutText(address, text);
  // The digits go to bytes 17, 35, 37 and 39 of the game's title.
  std::vector<u8> title = Title(kGameTitle, 59);
  for (const u32 at : {17u, 35u, 37u, 39u}) title[at] = '0';
  data.Put(kGameSaveTitle, title);
  std::vector<u8> emblem = Title(kEmblemTitle, 37);
  data.Put(kEmblemSaveTitle, emblem);
  data.Put(kDamagedTitle, Title(kDamaged, 27));
}

// ---- The card screens' dialog items

// Item i's text for either card slot, the way its window is set up, and, from item 1, what the
// player's answer to it does. The menus' save mode opens the card port page with item 21: its
// first answer lets the page go on to the ports and the card list, where a save is made, and its
// second leaves the submenu. The card check and the outcomes close by themselves and, once closed,
// hand the page on to the tables below; an outcome the page did not act on would leave its item
// pending and the page waiting. The progress items give way to their outcome. The port page's
// check-only mode, which steps no item, shows its verdicts (19, 20, 26 and 27) as questions that
// it acts on: the first answer ends the check and the second checks again.
constexpr u32 kItemTexts = 0x498990, kItemPresets = 0x4D1210, kItemHandlers = 0x4D1290;
constexpr u32 kInform = 0x29D6D4;       // A message that takes no input.
constexpr u32 kAcknowledge = 0x29D6EC;  // One whose closing the page acts on.
constexpr u32 kOutcome = 0x29D71C;      // The same, which takes no input.
constexpr u32 kChoice = 0x29D72C;       // A question of two choices.
constexpr u32 kLateChoice = 0x29D7A0;   // One whose closing the page acts on, shown late.
constexpr u32 kSave = 0x29E220, kLoad = 0x29E2D4, kFormat = 0x29E36C, kGoOnToSave = 0x29E488;
constexpr u32 kWhileNoCard = 0x29E3B0, kCloseWhenShown = 0x29E46C, kNothing = 0x29E4A0;
struct Item {
  std::string_view text;
  u32 preset, handler;
};
constexpr Item kItems[] = {
    {"", kInform, 0},
    {"NO MEMORY CARD", kAcknowledge, kWhileNoCard},
    {"SAVING...", kInform, kNothing},
    {"LOADING...", kInform, kNothing},
    {"SAVED", kOutcome, kCloseWhenShown},
    {"LOADED", kOutcome, kCloseWhenShown},
    {"THE CARD CANNOT BE USED", kOutcome, kCloseWhenShown},
    {"CHECKING THE CARD...", kOutcome, kNothing},
    {"SAVE HERE?", kChoice, kSave},
    {"LOAD THIS SAVE?", kChoice, kLoad},
    {"SAVE OVER THIS SAVE?", kChoice, kSave},
    {"THE SAVE FAILED", kOutcome, kCloseWhenShown},
    {"THIS SAVE IS OF ANOTHER GAME", kOutcome, kCloseWhenShown},
    {"FORMAT THE CARD?", kChoice, kFormat},
    {"FORMATTING...", kInform, kNothing},
    {"FORMATTED", kAcknowledge, kCloseWhenShown},
    {"THE FORMAT FAILED", kOutcome, kCloseWhenShown},
    {"NO SAVES ON THIS CARD", kAcknowledge, kNothing},
    {"NOT ENOUGH ROOM", kOutcome, kCloseWhenShown},
    {"CARDS CHECKED", kLateChoice, kNothing},
    {"NO CARD FOR SAVING", kLateChoice, kNothing},
    {"SAVE THE GAME?", kLateChoice, kGoOnToSave},
    {"THIS EMBLEM IS OF ANOTHER GAME", kOutcome, kCloseWhenShown},
    {"NO EMBLEMS ON THIS CARD", kAcknowledge, kNothing},
    {"NOT ENOUGH ROOM FOR THE EMBLEM", kOutcome, kCloseWhenShown},
    {"THE EMBLEM WAS NOT SAVED", kOutcome, kCloseWhenShown},
    {"THE CARD IS FULL", kLateChoice, kNothing},
    {"THE CARD IS NOT FORMATTED", kLateChoice, kNothing},
    {"NOTHING TO LOAD", kAcknowledge, 0},
    {"NO SAVES ON THIS CARD", kAcknowledge, 0},
    {"NOTHING TO LOAD", kAcknowledge, 0},
    {"NO EMBLEMS ON THIS CARD", kAcknowledge, 0},
};

// Where the card list and card grid pages go on once the window of an item from 4 on that they
// act on has closed: SAVED and LOADED close the page, the list page as its cancel does after the
// sound (back to the card port page, or out of the submenu after a load) and the grid page from
// the start of its exit; every other window, the card check's among them, is hidden and the page
// goes on.
constexpr u32 kQuestionTable = 0x4D0ED0, kGridActionTable = 0x4D0F60, kQuestions = 22;
constexpr u32 kStepTheMessageAgain = 0x2975D4, kCloseTheListPage = 0x297590;
constexpr u32 kHideTheWindow = 0x2984B8, kCloseTheGrid = 0x298410;
constexpr u32 kSaved = 4, kLoaded = 5;

void AddQuestionTables(DataImage& data) {
  std::vector<u32> list(kQuestions, kStepTheMessageAgain), grid(kQuestions, kHideTheWindow);
  for (const u32 item : {kSaved, kLoaded}) {
    list[item - 4] = kCloseTheListPage;
    grid[item - 4] = kCloseTheGrid;
  }
  data.PutWords(kQuestionTable, list);
  data.PutWords(kGridActionTable, grid);
}

// The card port page's check-only mode: the card driver's verdict, from -4 to 1, picks the
// message that the page opens. No card in either slot says so; a full card in one slot or both
// says that the card is full; a usable card says that the cards were checked; and the frames on
// which the check has not ended (0) open nothing. Item 27 is left to no verdict.
constexpr u32 kCheckResultTable = 0x4D0EB0;
constexpr u32 kOpenNoCard = 0x296758, kOpenCardFull = 0x296760, kOpenCardsChecked = 0x296770;
constexpr u32 kOpenNothing = 0x296780;
constexpr u32 kCheckResultCases[] = {kOpenNoCard,   kOpenCardFull, kOpenCardFull,
                                     kOpenCardFull, kOpenNothing,  kOpenCardsChecked};

void AddDialogItems(DataImage& data, TextPool& texts) {
  AddQuestionTables(data);
  data.PutWords(kCheckResultTable, kCheckResultCases);
  std::vector<u32> text_words, presets, handlers;
  for (const Item& item : kItems) {
    const u32 text = texts.Put(item.text);
    text_words.insert(text_words.end(), {text, text});
    presets.push_back(item.preset);
  }
  for (size_t i = 1; i <= 27; ++i) handlers.push_back(kItems[i].handler);
  data.PutWords(kItemTexts, text_words);
  data.PutWords(kItemPresets, presets);
  data.PutWords(kItemHandlers, handlers);
}

// ---- A save of the first game, loaded: its parts renumbered

// The cases that the load of the first game's save continues at, by part category. Category c's
// word of a machine block is converted by the case of that word; the categories whose lists grew
// move their stock by the same bands, and the player is given the parts of each category but the
// new ones, those of categories 10 and 11 topped up to two.
constexpr u32 kPartIndexTable = 0x4D1300, kPartStockTable = 0x4D1340, kPartGrantTable = 0x4D1380;
constexpr u32 kPartIndexCases[] = {0x29EAD0, 0x29EADC, 0x29EAE8, 0x29EB24, 0x29EAF4,
                                   0x29EB00, 0x29EB0C, 0x29EB18, 0x29EB68, 0x29EB84,
                                   0x29EBA0, 0x29EC34, 0x29ECC8, 0x29ED0C, 0x29ED28};
constexpr u32 kStockAsBefore = 0x29EF9C;
constexpr u32 kPartStockCases[] = {kStockAsBefore, kStockAsBefore, kStockAsBefore, 0x29EDC0,
                                   kStockAsBefore, kStockAsBefore, kStockAsBefore, kStockAsBefore,
                                   0x29EE14,       0x29EE2C,       0x29EE44,       0x29EE44,
                                   0x29EF10,       0x29EF4C,       kStockAsBefore};
constexpr u32 kGrantAll = 0x29F1B4;
constexpr u32 kPartGrantCases[] = {kGrantAll, kGrantAll, kGrantAll, 0x29F058, kGrantAll,
                                   kGrantAll, kGrantAll, kGrantAll, 0x29F07C, 0x29F098,
                                   0x29F0AC,  0x29F0AC,  0x29F184,  0x29F1A8, kGrantAll};

void AddPartNumbering(DataImage& data) {
  data.PutWords(kPartIndexTable, kPartIndexCases);
  data.PutWords(kPartStockTable, kPartStockCases);
  data.PutWords(kPartGrantTable, kPartGrantCases);
}

// ---- The card screens' panels and pictures

// The main page's panels: the profile's rows, the same for an empty profile, and the count of
// items found; the number panel shows the profile's credits.
constexpr u32 kProfileRowLabels = 0x498968, kEmptyRowLabels = 0x498978, kFlagCountLabel = 0x498988;
constexpr std::string_view kProfileRows[] = {"PILOT", "MISSIONS", "WINS", "RANK"};
const std::pair<u32, std::string_view> kPanelTexts[] = {
    {0x4D10D0, "%d"}, {0x4D10E0, "%d/%d"}, {0x4D9C00, "-"},
    {0x4D9CF0, "%d"}, {0x4D9CF8, "CR"},    {0x4D9D00, "%d%%"},
};
// Their sprites and depths; the figures of the tinted sprites all stand on the second page, in
// a row of six.
constexpr Items kPanelSprites[] = {
    {0x498A90, 1},   // the number panel
    {0x498AB0, 18},  // the figures
    {0x498CF0, 2},   // the card icons
    {0x498D30, 2},   // the short strips
    {0x498D70, 3},   // the long strips
    {0x498DD0, 2},   // the picture and its placeholder
};
constexpr u32 kPanelDepths = 0x4D90E4, kPanelDepthCount = 15;  // Up to the placeholder's.
constexpr u32 kFigureTextures = 0x4D10F0, kFigureXs = 0x4D1180, kFigureYs = 0x4D11C8;
constexpr u32 kFigures = 18;

void AddPanels(DataImage& data, TextPool& texts) {
  std::vector<u32> rows, empty;
  for (const std::string_view row : kProfileRows) {
    rows.push_back(texts.Put(row));
    empty.push_back(rows.back());
  }
  data.PutWords(kProfileRowLabels, rows);
  data.PutWords(kEmptyRowLabels, empty);
  data.PutWords(kFlagCountLabel, std::vector<u32>{texts.Put("FOUND")});
  for (const auto& [address, text] : kPanelTexts) data.PutText(address, text);
  for (const Items& s : kPanelSprites) data.Put(s.address, Sprites(s.count));
  data.PutWords(kPanelDepths, std::vector<u32>(kPanelDepthCount, std::bit_cast<u32>(kDepth)));
  std::vector<u32> textures, xs, ys;
  for (u32 i = 0; i < kFigures; ++i) {
    textures.insert(textures.end(),
                    {static_cast<u32>(kSecondPage), static_cast<u32>(kSecondPage >> 32)});
    xs.push_back(std::bit_cast<u32>(400.0f + 24.0f * static_cast<float>(i % 6)));
    ys.push_back(std::bit_cast<u32>(320.0f + 24.0f * static_cast<float>(i / 6)));
  }
  data.PutWords(kFigureTextures, textures);
  data.PutWords(kFigureXs, xs);
  data.PutWords(kFigureYs, ys);
}

// ---- The build menu after a load

// A load from the card screens has the build menu read its categories again, one a frame, each
// with the record of its own class installed: category c's case is the body of class c.
constexpr u32 kCatalogueCaseTable = 0x4CED90;
constexpr u32 kCatalogueCases[] = {0x236DE0, 0x236EF8, 0x237010, 0x237128, 0x237240,
                                   0x237358, 0x237470, 0x237588, 0x2376A0, 0x2377D4,
                                   0x2378EC, 0x237A04, 0x237B1C, 0x237C50};

}  // namespace

void AddCards(Contents& disc) {
  DataImage& data = disc.data;
  data.PutWords(kPageTable, std::span(&kPages[0][0], std::size(kPages) * 6));
  data.PutWords(kStepLimits, kPageSteps);
  disc.files.Put(kSubmenuFile, SubmenuFile());
  AddWindowLook(data);
  AddFonts(data);
  TextPool texts(data);
  AddMainPage(data, texts);
  AddSaveNames(data);
  AddDialogItems(data, texts);
  AddPartNumbering(data);
  AddPanels(data, texts);
  // The submenus' text drawer copies each glyph into one of two 32 x 32 images of 4-bit texels,
  // in turn, and sends it to GS memory from there.
  constexpr u32 kGlyphStaging = 0x4D9B80, kStagingBytes = 32 * 32 / 2;
  const u32 first = texts.Room(kStagingBytes), second = texts.Room(kStagingBytes);
  data.PutWords(kGlyphStaging, std::vector<u32>{first, second});
  data.PutWords(kCatalogueCaseTable, kCatalogueCases);
}

}  // namespace test::boot_disc
