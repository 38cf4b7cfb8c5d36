#include "support/boot_disc/boot_disc.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/text.h"
#include "support/boot_disc/contents.h"
#include "support/boot_disc/drawing.h"
#include "support/boot_disc/mission.h"
#include "support/disc/game_archive.h"
#include "support/disc/iso_builder.h"

namespace test {
namespace boot_disc {
namespace {

constexpr char kIopImagePath[] = "cdrom0:\\IOPRP00.IMG;1";
constexpr char kModuleDirectory[] = "M";

// A module row as the start-up reads it: the path, its argument block and the text it prints when
// the module does not load.
struct ModuleRow {
  u32 path;
  const char* name;
  u32 argument_bytes;
  u32 arguments;
  u32 failure_text;
};

constexpr u32 kNoArguments = 0x4D93B8;
constexpr ModuleRow kModules[] = {
    {0x4C8FC0, "CORE00", 0, kNoArguments, 0x4C8FE0},
    {0x4C9008, "CORE01", 12, 0x4C9028, 0x4C9038},
    {0x4C9050, "CORE02", 0, kNoArguments, 0x4C9068},
    {0x4C9080, "CORE03", 0, kNoArguments, 0x4C90A0},
    {0x4C90B8, "CORE04", 0, kNoArguments, 0x4C90D0},
    {0x4C90E8, "CORE05", 0, kNoArguments, 0x4C9108},
    {0x4C9120, "CORE06", 0, kNoArguments, 0x4C9140},
    {0x4C9158, "CORE07", 0, kNoArguments, 0x4C9178},
    {0x4C9190, "CORE08", 18, 0x4C91A8, 0x4C91C0},
    {0x4C91D8, "CORE09", 19, 0x4C91F8, 0x4C9210},
    {0x4C9228, "CORE10", 5, 0x4D93C0, 0x4C9248},
    {0x4C9260, "CORE11", 0, kNoArguments, 0x4C9280},
    {0x4C9298, "CORE12", 0, kNoArguments, 0x4C92B8},
    {0x4C92D0, "EXTRA0", 0, kNoArguments, 0x4C92E8},
    {0x4C9308, "EXTRA1", 0, kNoArguments, 0x4C9328},
    {0x4C9348, "EXTRA2", 0, kNoArguments, 0x4C9368},
    {0x4C9380, "NET000", 9, 0x4C9398, 0x4C93A8},
    {0x4C93C0, "NET001", 9, 0x4C9398, 0x4C93D8},
    {0x4C93F0, "NET002", 9, 0x4C9398, 0x4C9410},
    {0x4C9428, "NET003", 45, 0x4C9448, 0x4C9478},
    {0x4C9490, "NET004", 35, 0x4C94B0, 0x4C94D8},
    {0x4C94F0, "NET005", 35, 0x4C9510, 0x4C94D8},
    {0x4C9538, "NET006", 68, 0x4C9558, 0x4C94D8},
    {0x4C95A0, "NET007", 0, kNoArguments, 0x4C95C0},
};

// The texture extent of the first splash, in 1/256 of the texture's width: 640 of 1024 texels.
constexpr u32 kFirstSplashExtent = 0x4D6A90;
constexpr float kShownWidthIn256ths = 160.0f;

// The two halves of the 2D packet double buffer, which the game's data places in the scratchpad:
// each 4096 bytes, above the drawers' staging words and their vertex staging.
constexpr u32 kPacketBufferTable = 0x4D93E8;
constexpr u32 kPacketBuffers[] = {0x70002000, 0x70003000};

// The cases of the main function's start mode table and of the start menu's, which the code of
// those functions holds; the tables themselves are data. The main function's versus end table is
// the versus match's (versus.cpp).
constexpr u32 kStartModeTable = 0x4C8EC0;
constexpr u32 kStartModeCases[] = {0x100290, 0x10029C, 0x1002A8, 0x1002C4, 0x1002D0, 0x1002DC};
constexpr u32 kStartMenuTable = 0x4C9620;
constexpr u32 kStartMenuCases[] = {0x10643C, 0x106444, 0x10644C, 0x106494, 0x10649C};
// The texts that the start-up prints or passes on, by address.
const std::map<u32, std::string_view> kTexts = {
    {0x4C8E80, "thread ended\n"},
    {0x4C8E90, "mission %d cannot be set up\n"},
    {0x4C8EF8, "%s"},
    {0x4C8F20, kIopImagePath},
    {0x4C8F38, "\\DATA.BIN;1"},
    {0x4C8FF8, " failed (%d)\n"},
    {0x4C95F0, "cdrom0:\\MOV\\A.PSS;1"},
    {0x4C9608, "cdrom0:\\MOV\\B.PSS;1"},
    {0x4CAF30, "\\S\\CLIP.STR;1"},
    {0x4CAF48, "\\S\\BGM%02d.STR;1"},
};
constexpr int kMusicTracks = 32;

std::string ModulePath(const ModuleRow& row) {
  return ps2host::Format("cdrom0:\\%s\\%s.IRX;1", kModuleDirectory, row.name);
}

// Strings separated by zero bytes, as modules take their arguments, cut to the row's length.
std::vector<u8> ModuleArguments(const ModuleRow& row) {
  std::vector<u8> bytes;
  for (int i = 0; bytes.size() < row.argument_bytes; ++i) {
    const std::string argument = ps2host::Format("arg%d", i);
    bytes.insert(bytes.end(), argument.begin(), argument.end());
    bytes.push_back(0);
  }
  bytes.resize(row.argument_bytes);
  if (!bytes.empty()) bytes.back() = 0;
  return bytes;
}

// A little-endian 32-bit MIPS executable of two loaded segments: the code (zeros: the game's code
// is the host's) and the data.
std::vector<u8> ElfOf(std::span<const u8> data) {
  constexpr u32 kHeaderBytes = 52, kSegmentHeaderBytes = 32, kSegments = 2;
  constexpr u32 kCodeOffset = 0x1000;
  const u32 code_bytes = kCodeEnd - kCodeStart;
  const u32 data_offset = kCodeOffset + code_bytes;

  std::vector<u8> file(data_offset);
  std::ranges::copy(std::string_view("\x7F"
                                     "ELF\x01\x01\x01"),
                    file.begin());
  file[16] = 2;                 // an executable
  file[18] = 8;                 // MIPS
  file[20] = 1;                 // version
  PutWord(file, 24, 0x100008);  // the entry: the start-up code
  PutWord(file, 28, kHeaderBytes);
  file[40] = kHeaderBytes;
  file[42] = kSegmentHeaderBytes;
  file[44] = kSegments;

  const struct {
    u32 offset, address, bytes, flags;
  } segments[] = {{kCodeOffset, kCodeStart, code_bytes, 5},
                  {data_offset, kDataStart, static_cast<u32>(data.size()), 6}};
  for (u32 i = 0; i < kSegments; ++i) {
    const size_t at = kHeaderBytes + i * kSegmentHeaderBytes;
    PutWord(file, at, 1);  // loaded
    PutWord(file, at + 4, segments[i].offset);
    PutWord(file, at + 8, segments[i].address);
    PutWord(file, at + 12, segments[i].address);
    PutWord(file, at + 16, segments[i].bytes);
    PutWord(file, at + 20, segments[i].bytes);
    PutWord(file, at + 24, segments[i].flags);
    PutWord(file, at + 28, 0x10);
  }
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

// The splash pictures: 8-bit indices into a palette of 256 colours, 640 of their 1024 columns
// shown.
constexpr u32 kImageWidth = 1024, kImageHeight = 512;

u8 SplashIndex(int splash, u32 x, u32 y) {
  if (x >= kSplashWidth) return 0;
  if (splash == 1) return static_cast<u8>(x / 40 | (y / 32) << 4);  // a grid of 16 x 16 tiles
  return static_cast<u8>((x + 2 * y) / 8);                          // slanting bands
}

// Alpha 0x80 is full strength to the GS.
u32 SplashColour(int splash, u8 index) {
  const u32 red = splash == 1 ? (index & 15) * 16 + 8 : index;
  const u32 green = splash == 1 ? (index >> 4) * 16 + 8 : 255 - index;
  const u32 blue = splash == 1 ? 0x40 : (index * 7) & 0xFF;
  return 0x80u << 24 | blue << 16 | green << 8 | red;
}

// A CLUT of 256 entries that the GS stores in its own order: of every 32 entries, the second
// eight and the third eight change places.
std::vector<u8> ClutOf(int splash) {
  std::vector<u8> clut(256 * 4);
  for (u32 i = 0; i < 256; ++i) {
    const u32 stored = (i & ~0x18u) | (i & 0x08) << 1 | (i & 0x10) >> 1;
    PutWord(clut, stored * 4, SplashColour(splash, static_cast<u8>(i)));
  }
  return clut;
}

struct Image {
  u32 width, height, format, pixel_bytes;
  std::vector<u8> pixels;  // with the CLUT behind them, where there is one
};

constexpr u32 kIndexed8 = 0x13, kColour32 = 0;

Image SplashImage(int splash) {
  Image image{kImageWidth, kImageHeight, kIndexed8, kImageWidth * kImageHeight, {}};
  image.pixels.resize(image.pixel_bytes);
  for (u32 y = 0; y < kImageHeight; ++y) {
    for (u32 x = 0; x < kImageWidth; ++x)
      image.pixels[y * kImageWidth + x] = SplashIndex(splash, x, y);
  }
  const std::vector<u8> clut = ClutOf(splash);
  image.pixels.insert(image.pixels.end(), clut.begin(), clut.end());
  return image;
}

// The start menu's pictures are not looked at here: they are plain, with a grey palette.
Image PlainImage(u32 width, u32 height, u32 format) {
  const u32 pixel_bytes = format == kIndexed8 ? width * height : width * height * 4;
  Image image{width, height, format, pixel_bytes, std::vector<u8>(pixel_bytes, 0x40)};
  if (format == kIndexed8) {
    for (u32 i = 0; i < 256; ++i) {
      const u8 grey = static_cast<u8>(i);
      image.pixels.insert(image.pixels.end(), {grey, grey, grey, 0x80});
    }
  }
  return image;
}

// A texture archive: a 16-byte header, eight 16-byte directory entries whose first word is where
// the image's 32-byte header lies, and each image's pixels behind its header. The boot sequence
// finds images 0 to 6 at fixed places, so they lie in order, directly behind the directory.
std::vector<u8> BootImageArchive() {
  const Image images[] = {SplashImage(2),
                          PlainImage(1024, 512, kColour32),
                          PlainImage(256, 64, kIndexed8),
                          PlainImage(256, 64, kIndexed8),
                          PlainImage(256, 64, kIndexed8),
                          PlainImage(256, 64, kIndexed8),
                          PlainImage(256, 64, kIndexed8),
                          SplashImage(1)};
  constexpr u32 kImageHeaderBytes = 0x20;
  std::vector<u8> archive(0x10 + 16 * std::size(images));
  PutWord(archive, 0, static_cast<u32>(std::size(images)));
  for (u32 i = 0; i < std::size(images); ++i) {
    const Image& image = images[i];
    PutWord(archive, 0x10 + 16 * i, static_cast<u32>(archive.size()));
    std::vector<u8> header(kImageHeaderBytes);
    PutWord(header, 0, image.width);
    PutWord(header, 4, image.height);
    PutWord(header, 8, image.format);
    PutWord(header, 12, image.pixel_bytes);
    archive.insert(archive.end(), header.begin(), header.end());
    archive.insert(archive.end(), image.pixels.begin(), image.pixels.end());
  }
  return archive;
}

// The pack of tables that the start-up loads whole: a header whose second word is the count, then
// 16-byte entries whose second word is the offset of the entry's data. The tables that no stage
// gives are empty.
std::vector<u8> CommonDataPack() {
  constexpr u32 kEntries = 14, kTableBytes = 64;
  constexpr u32 kEffectDefinitionsEntry = 1, kPartCatalogueEntry = 2, kTaskDescriptorsEntry = 3;
  constexpr u32 kFirstHudTexturesEntry = 5, kLastHudTexturesEntry = 7;
  std::vector<u8> pack(0x10 + 16 * kEntries);
  PutWord(pack, 4, kEntries);
  for (u32 i = 0; i < kEntries; ++i) {
    PutWord(pack, 0x10 + 16 * i + 4, static_cast<u32>(pack.size()));
    std::vector<u8> table(kTableBytes);
    if (i == kEffectDefinitionsEntry) table = EffectDefinitions();
    if (i == kPartCatalogueEntry) table = PartCatalogue();
    if (i == kTaskDescriptorsEntry) table = TaskDescriptors();
    if (i >= kFirstHudTexturesEntry && i <= kLastHudTexturesEntry) table = HudTextureArchive();
    pack.insert(pack.end(), table.begin(), table.end());
  }
  return pack;
}

// An archive of no images: its header alone.
std::vector<u8> EmptyImageArchive() { return std::vector<u8>(0x10); }

// The task models: a header of the model count and of where the models' work space begins, no
// models, and then the archive of their textures, which is empty too.
std::vector<u8> NoTaskModels() {
  constexpr u32 kHeaderBytes = 0x10;
  std::vector<u8> file(kHeaderBytes);
  PutWord(file, 0, 0);
  PutWord(file, 4, kHeaderBytes);
  const std::vector<u8> textures = EmptyImageArchive();
  file.insert(file.end(), textures.begin(), textures.end());
  return file;
}

constexpr i32 kBootImagesFile = 0;
constexpr i32 kTaskTexturesFile = 1, kTaskModelsFile = 2;
constexpr i32 kCommonDataPackFile = 10;

Contents AllContents() {
  Contents disc;
  AddStartUp(disc);
  AddMenus(disc);
  AddMission(disc);
  AddCards(disc);
  AddPause(disc);
  AddVersus(disc);
  AddMovies(disc);
  AddFrontMenu(disc);
  AddJumpTables(disc);
  AddDrawing(disc);
  return disc;
}

}  // namespace

void AddStartUp(Contents& disc) {
  DataImage& data = disc.data;
  for (const auto& [address, text] : kTexts) data.PutText(address, text);
  for (const ModuleRow& row : kModules) {
    data.PutText(row.path, ModulePath(row));
    // The last network modules share one text, which names the first of them.
    if (!data.Has(row.failure_text)) {
      data.PutText(row.failure_text, ps2host::Format("%s did not load\n", row.name));
    }
    if (row.argument_bytes != 0) data.Put(row.arguments, ModuleArguments(row));
  }
  data.PutWords(kStartModeTable, kStartModeCases);
  data.PutWords(kStartMenuTable, kStartMenuCases);
  const u32 extent = std::bit_cast<u32>(kShownWidthIn256ths);
  data.PutWords(kFirstSplashExtent, std::span(&extent, 1));
  data.PutWords(kPacketBufferTable, kPacketBuffers);

  disc.files.Put(kBootImagesFile, BootImageArchive());
  disc.files.Put(kTaskTexturesFile, EmptyImageArchive());
  disc.files.Put(kTaskModelsFile, NoTaskModels());
  disc.files.Put(kCommonDataPackFile, CommonDataPack());
}

}  // namespace boot_disc

// The disc's own layout and stages, from this file and its neighbours.
using namespace boot_disc;  // NOLINT(google-build-using-namespace)

std::vector<u8> MakeBootExecutable() { return ElfOf(AllContents().data.Build()); }

std::vector<u8> MakeDataArchive() {
  const Contents disc = AllContents();
  const std::map<i32, std::vector<u8>>& files = disc.files.ByNumber();
  const i32 count = files.empty() ? 0 : files.rbegin()->first + 1;
  const std::vector<u8> none;
  GameArchive archive;
  for (i32 i = 0; i < count; ++i) {
    const auto found = files.find(i);
    archive.Add(static_cast<u32>(i), found == files.end() ? none : found->second);
  }
  return archive.bytes;
}

std::vector<u8> MakeBootDisc() {
  IsoBuilder disc;
  for (const auto& [path, file] : AllContents().iso_files) disc.Add(path, file);
  disc.Boot(kBootExecutableName, MakeBootExecutable());
  disc.Add(kDataArchivePath, MakeDataArchive());
  // The host stands in for the IOP's image and its modules; it reads only the image's version.
  disc.AddText("IOPRP00.IMG", "an IOP image for the boot test: loadfile2050");
  for (const ModuleRow& row : kModules) {
    disc.AddText(ps2host::Format("%s/%s.IRX", kModuleDirectory, row.name),
                 ps2host::Format("a stand-in for %s", row.name));
  }
  // The sound's stream files, which the start-up looks for; nothing streams before the movies.
  disc.AddText("S/CLIP.STR", "clips");
  for (int track = 0; track < kMusicTracks; ++track) {
    disc.AddText(ps2host::Format("S/BGM%02d.STR", track), "music");
  }
  return disc.Build();
}

std::vector<u32> SplashPicture(int splash) {
  std::vector<u32> picture(kSplashWidth * kSplashHeight);
  for (u32 y = 0; y < kSplashHeight; ++y) {
    for (u32 x = 0; x < kSplashWidth; ++x) {
      picture[y * kSplashWidth + x] = SplashColour(splash, SplashIndex(splash, x, y));
    }
  }
  return picture;
}

}  // namespace test
