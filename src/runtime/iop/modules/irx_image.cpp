/*
 * Reads ELF files in the form that IOP modules use and checks them before anything is loaded.
 * ReadHeaders gathers the file header and both tables for all three public functions. ParseIrx
 * then takes the first loadable segment through ReadSegment, and the global pointer and
 * relocations from the sections. Reads go through a ByteReader whose failure state is tested after
 * a group of reads, so values read before such a test must not be relied on. The results are views
 * of the caller's bytes, which must outlive them.
 */
#include "runtime/iop/modules/irx_image.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/text.h"

namespace ps2host::iop {
namespace {

// The structures are read straight from the file's bytes, so the order and size of their fields
// must not change.
struct FileHeader {
  static constexpr u32 kMagic = 0x464C457F;

  u32 magic;
  u8 unused1[20];
  u32 entry;
  u32 segment_table;
  u32 section_table;
  u8 unused2[6];
  u16 segment_header_size;
  u16 segment_count;
  u16 section_header_size;
  u16 section_count;
  u16 unused3;
};
// Padding added by the compiler would shift every field behind it.
static_assert(sizeof(FileHeader) == 52);

struct Segment {
  static constexpr u32 kLoadable = 1;

  u32 type;
  u32 offset;
  u32 addresses[2];
  u32 file_size;
  u32 memory_size;
};

struct Section {
  static constexpr u32 kNoFileSpace = 8;
  static constexpr u32 kRelocations = 9;
  static constexpr u32 kModuleInformation = 0x70000080;

  u32 name;
  u32 type;
  u32 flags;
  u32 address;
  u32 offset;
  u32 size;
};

// In the module information section.
constexpr u32 kGpOffset = 8;
constexpr u32 kNameOffset = 26;

struct Headers {
  FileHeader file;
  std::vector<Segment> segments;
  std::vector<Section> sections;
};

// Returns nullopt so that a function with any optional result can set the reason and leave in one
// statement.
std::nullopt_t Refuse(std::string& error, std::string reason) {
  error = std::move(reason);
  return std::nullopt;
}

// The stride comes from the file and may differ from the size of Entry. The loop ends at the first
// failed read, but the entry from that read is still in the result, so the caller has to test
// reader.ok().
template <typename Entry>
std::vector<Entry> ReadTable(ByteReader& reader, u64 offset, u64 count, u64 stride) {
  std::vector<Entry> entries;
  for (u64 i = 0; i < count && reader.ok(); ++i) {
    entries.push_back(reader.Seek(offset + i * stride).Read<Entry>());
  }
  return entries;
}

std::optional<Headers> ReadHeaders(std::span<const u8> bytes, std::string& error) {
  ByteReader reader(bytes);
  const auto file = reader.Read<FileHeader>();
  if (file.magic != FileHeader::kMagic) return Refuse(error, "it is not an ELF file");

  Headers headers{
      file,
      ReadTable<Segment>(reader, file.segment_table, file.segment_count, file.segment_header_size),
      ReadTable<Section>(reader, file.section_table, file.section_count, file.section_header_size)};
  // One test covers both tables.
  if (!reader.ok()) return Refuse(error, "a header table lies outside the file");
  return headers;
}

std::optional<IrxImage> ReadSegment(std::span<const u8> file, const Headers& headers,
                                    std::string& error) {
  // Later loadable segments are ignored.
  const auto segment = std::ranges::find(headers.segments, Segment::kLoadable, &Segment::type);
  if (segment == headers.segments.end()) return Refuse(error, "it has no loadable segment");

  ByteReader reader(file);
  const IrxImage image{reader.Seek(segment->offset).Bytes(segment->file_size), segment->memory_size,
                       headers.file.entry};
  if (!reader.ok()) return Refuse(error, "its segment lies outside the file");
  if (image.memory_size == 0) return Refuse(error, "its segment is empty");
  // The reverse is allowed: memory beyond the contents has no bytes in the file.
  if (image.contents.size() > image.memory_size) {
    return Refuse(error, "its segment is larger in the file than in memory");
  }
  // Checked here because the loader adds the load address and starts a thread there without
  // another test.
  if (image.entry >= image.memory_size) return Refuse(error, "its entry lies outside its segment");
  return image;
}

}  // namespace

std::optional<IrxImage> ParseIrx(std::span<const u8> file, std::string& error) {
  const std::optional<Headers> headers = ReadHeaders(file, error);
  std::optional<IrxImage> image = headers ? ReadSegment(file, *headers, error) : std::nullopt;
  if (!image) return std::nullopt;

  ByteReader reader(file);
  u64 relocation_bytes = 0;
  for (const Section& section : headers->sections) {
    // The size must cover the four bytes of the value at offset 8, so 12 at least. With several
    // such sections the last one counts.
    if (section.type == Section::kModuleInformation && section.size >= kGpOffset + 4) {
      image->gp = reader.Seek(u64{section.offset} + kGpOffset).U32();
    } else if (section.type == Section::kRelocations) {
      // Tables that overlap could otherwise make a small file fill the host's memory.
      relocation_bytes += section.size;
      // In a file of 1000 bytes, two tables of 600 bytes each exceed the limit at the second.
      // Failing the reader first makes ReadTable return at once with nothing.
      if (relocation_bytes > file.size()) reader.Fail();
      image->relocation_tables.push_back(ReadTable<Relocation>(
          reader, section.offset, section.size / sizeof(Relocation), sizeof(Relocation)));
    }
  }
  if (!reader.ok()) return Refuse(error, "its sections do not fit in the file");

  for (const auto& table : image->relocation_tables) {
    for (const Relocation& entry : table) {
      // Widened because offset 0xFFFFFFFE plus 4 would wrap to 2 and pass. Entries of type kNone
      // are exempt, as the linker does not touch their target.
      if (entry.type() != Relocation::kNone && u64{entry.offset} + 4 > image->memory_size) {
        return Refuse(error, Format("a relocation at 0x%X lies outside its segment", entry.offset));
      }
    }
  }
  return image;
}

// Nothing in the header gives the file's length, so it is taken as the furthest end of the section
// table, a segment or a section.
std::optional<std::span<const u8>> FindElfFile(std::span<const u8> memory) {
  std::string ignored;
  const std::optional<Headers> headers = ReadHeaders(memory, ignored);
  if (!headers) return std::nullopt;

  const FileHeader& file = headers->file;
  u64 size = file.section_table + u64{file.section_count} * file.section_header_size;
  for (const Segment& segment : headers->segments) {
    size = std::max(size, u64{segment.offset} + segment.file_size);
  }
  for (const Section& section : headers->sections) {
    // Such a section has a size in memory but stores no bytes, and counting it would make the file
    // seem too long.
    const u32 stored = section.type == Section::kNoFileSpace ? 0 : section.size;
    size = std::max(size, u64{section.offset} + stored);
  }
  // Also keeps the call of first() within its range.
  if (size > memory.size()) return std::nullopt;
  return memory.first(size);
}

// A file whose headers cannot be read yields an empty Headers, and so an empty name. Names from
// several information sections are joined.
std::string IrxModuleName(std::span<const u8> file) {
  std::string ignored, name;
  for (const Section& section : ReadHeaders(file, ignored).value_or(Headers{}).sections) {
    if (section.type != Section::kModuleInformation) continue;
    ByteReader reader(file);
    reader.Seek(u64{section.offset} + kNameOffset);
    // The limit is the end of the file, not the size of the section.
    name += reader.Text(reader.remaining());
    if (name.size() > file.size()) break;  // only sections that overlap get this far
  }
  return name;
}

}  // namespace ps2host::iop
