// The data blocks from which models are set up, and the records of their packets.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/model.h"
#include "lifted/render/chains/records.h"

namespace lifted {

// A group of a model's batch stream: how many batches follow for it.
struct ModelBatchGroup : Record {
  SIZE(0x10);
  FIELD(0x0A, batch_count, u16);
};

// A vertex of a mesh packet block.
struct MeshVertex : Record {
  SIZE(0x40);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, second, Vec4);
  FIELD(0x30, tag, Vec4);
};

// A block of a mesh's packets: a head of 160 bytes, the vertices, and a 16-byte tail.
// A vertex of a model's packet block: four quadwords that the editors change field by field.
struct PacketVertex : Record {
  SIZE(0x40);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, second, Vec4);
  FIELD(0x20, third, Vec4);
  FIELD(0x30, fourth, Vec4);
};

// A block of a model's packet area: its DMA tag, a head, the vertices and a closing quadword.
struct ModelPacketBlock : Record {
  FIELD(0x00, tag_word, u32);  // its low 28 bits count the quadwords after the tag
  FIELD(0x30, register_value, u64);
  FIELD(0x38, register_address, u32);
  FIELD(0x40, header_word, u32);
  FIELD(0x84, gif_tag_high, u32);  // PRIM in bits 15-25
  FIELD(0xA0, vertices, PacketVertex[]);
};

struct MeshPacketBlock : Record {
  FIELD(0x00, length_word, u32);  // its low 28 bits
  FIELD(0x40, tex0, u64);
  FIELD(0x40, texture_word, u32);  // TBP0 in its low bits
  FIELD(0x44, clut_word, u32);     // CBP from bit 5
  FIELD(0x84, head, u32);
  FIELD(0xA0, vertices, MeshVertex[]);

  static constexpr u32 kCollapsed = 0x01000000;  // in the head word
};

// What a model's data block gives each part: its pose, and its three lists: its strips, the
// positions that their vertices name, and the normals whose lit colours they take. The lists follow
// the part records back to back, and the set-up writes their addresses in; the menus draw from data
// that is not set up, and read each of the three words as its list's offset from the model's start.
struct PartDataRecord : Record {
  SIZE(0x50);
  FIELD(0x00, translation, Vec4);
  FIELD(0x10, angles, Vec4);
  FIELD(0x30, strip_count, u16);
  FIELD(0x34, strips, Ptr<ModelStrip>);
  FIELD(0x38, position_count, u16);
  FIELD(0x3C, positions, Ptr<Vec4>);
  FIELD(0x40, normal_count, u16);
  FIELD(0x44, normals, Ptr<Vec4>);
};

// A model as one block: its entry table, then its part records, then the rest of its data.
struct ModelDataBlock : Record {
  FIELD(0x00, part_count, u16);
  FIELD(0x04, length, u32);  // The next block follows at this distance.

  FIELD(0x10, entries, Quadword[]);  // One for each part; the part records follow them.
};

// Part records, each with three lists of its own after them; a mesh block of k entries takes
// 32 + 32k bytes, the entries of the other two lists 16 bytes each.
struct PartMeshBlock : Record {
  FIELD(0x08, part_count, u16);
  FIELD(0x10, parts, PartDataRecord[]);
};

// The same with two lists, each mesh block of k entries taking 16 + 16k bytes.
struct PartListRecord : Record {
  SIZE(0x40);
  FIELD(0x30, mesh_block_count, u16);
  FIELD(0x32, second_count, u16);
  FIELD(0x34, mesh_blocks, Ptr<u8>);
  FIELD(0x38, second_list, Ptr<u8>);
};

struct PartListBlock : Record {
  FIELD(0x08, part_count, u16);
  FIELD(0x10, parts, PartListRecord[]);
};

// Blocks of 16-byte entries whose first words are indices into a table in the scratchpad, and
// two runs of plain entries after them.
struct IndexedBlockSet : Record {
  FIELD(0x00, block_count, i32);
  FIELD(0x04, first_block, Ptr<u8>);
  FIELD(0x08, blocks_end, Ptr<u8>);
  FIELD(0x0C, entry_count, u32);
  FIELD(0x10, entries_end, Ptr<u8>);
  FIELD(0x14, extra_count, u16);
  FIELD(0x20, blocks, u8[]);  // Each a 32-byte head, whose first halfword counts its entries.
};

// The table that the indices of an indexed block set come to point into.
inline constexpr u32 kIndexedSlotTable = 0x100;  // bytes into the scratchpad

// The switch and the messages of the guarded loaders.
GLOBAL(0x4D93E0, GuardedLoaderFormat, char[]);
GLOBAL(0x4C9850, GuardedPartMeshesText, char[]);
GLOBAL(0x4C9868, GuardedModelDataText, char[]);
GLOBAL(0x4C9880, GuardedLinkText, char[]);
GLOBAL(0x4C9898, GuardedIndexedBlocksText, char[]);

}  // namespace lifted
