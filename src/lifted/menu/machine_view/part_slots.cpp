// The part slots of the machine in the view: filled from the models that the menus keep, or from a
// part's block as it was loaded, with a draw record for each group of each model.

#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {
namespace {

constexpr u32 kColours = 5, kComponents = 3;
constexpr i32 kColouredKinds = 4;  // kinds 0 to 3 take colour set kind + 1
constexpr i32 kKinds = 15;
constexpr i32 kFirstNodeKind = 9;
constexpr u32 kNodeKinds = 5;
constexpr u32 kArrayAlignment = 16;
constexpr i32 kNoNode = -1;

// The node trees of kinds 9 to 13 by their case, for models A and B.
struct NodeCase {
  u32 entry;
  i32 first, second;
};
constexpr NodeCase kNodeCases[] = {
    {0x285718, 0, 1}, {0x285738, 2, 3}, {0x28575C, 3, 2}, {0x285780, 4, 5}, {0x2857A4, 5, 4}};
// The second table's cases lie outside what is translated, but for its end: the group records.
constexpr u32 kGroupRecordsEntry = 0x2858EC;

// Colour set `set` of the selection as words, and the ramps built from them.
void BuildPartPalettes(Ptr<PartSelectionRecord> selection, i32 set) {
  for (u32 colour = 0; colour < kColours; ++colour) {
    for (u32 component = 0; component < kComponents; ++component) {
      PartColourWords[colour][component] =
          u32{selection->colour_sets[set][colour * kComponents + component]};
    }
  }
  BuildColourRamps(PartColourWords, PartPaletteArea);
}

// One record for each group of the slot's model `k`, while its count lasts. Both set-ups write
// these six words a record; the loaded one's order is the one kept.
void WriteGroupRecords(Ptr<PartSlot> slot, i32 k) {
  const Ptr<MenuModelData> model = slot->models[k];
  const Ptr<GroupDrawRecord> records = slot->group_draws[k].Load().As<GroupDrawRecord>();
  if (slot->group_counts[k] == 0) return;
  for (u32 j = 0; j < slot->group_counts[k]; ++j) {
    LoopHead();
    const Ptr<MenuModelData> base = slot->models[k];
    const Ptr<PartDataRecord> group = model->part + j;
    const Ptr<GroupDrawRecord> out = records + j;
    out->positions = InMenuModel(base, group->positions.Load()).As<u8>();
    out->normals = InMenuModel(base, group->normals.Load()).As<u8>();
    out->buffers[0] = MachineViewBuffers[0].Load();
    out->strips = InMenuModel(base, group->strips.Load()).As<u8>();
    out->buffers[1] = MachineViewBuffers[1].Load();
    out->buffers[2] = MachineViewBuffers[2].Load();
  }
}

// Model B's records are written only after model A's.
void WriteAllGroupRecords(Ptr<PartSlot> slot) {
  if (!slot->models[0]) return;
  WriteGroupRecords(slot, 0);
  if (slot->models[1]) WriteGroupRecords(slot, 1);
}

}  // namespace

i32 SetUpPartSlot::Body(Ptr<PartSelectionRecord> selection, Ptr<PartSlot> slot, i32 kind,
                        Ptr<void> unused, Ptr<Ptr<u8>> cursor_word) {
  Ptr<u8> cursor = *cursor_word;
  const bool listed_kind = static_cast<u32>(kind) < kKinds;
  if (kind >= 0 && kind < kColouredKinds) BuildPartPalettes(selection, kind + 1);

  slot->part_id = selection->part_ids[kind].Load();
  slot->models[0] = Ptr<MenuModelData>();
  slot->models[1] = Ptr<MenuModelData>();
  slot->node_models[0] = Ptr<u8>();
  slot->node_models[1] = Ptr<u8>();
  slot->data[0] = Ptr<u8>();
  slot->data[1] = Ptr<u8>();

  // The menus keep two models of each kind; each present one takes an aligned array of records.
  const Ptr<Ptr<u8>> models = PlayerData[0]->class_buffers[0] + 2 * kind;
  for (i32 i = 0; i < 2; ++i) {
    const Ptr<MenuModelData> model = models[i].Load().As<MenuModelData>();
    slot->models[i] = model;
    if (!model) continue;
    const i32 groups = model->parts;
    slot->group_counts[i] = static_cast<u32>(groups);
    const Ptr<u8> records(RoundUpMultiple.From(0x2856C0, cursor.address, kArrayAlignment));
    slot->group_draws[i] = records;
    cursor = records + static_cast<i32>(static_cast<u32>(groups) << 5);
  }

  const auto leave_for = [&](u32 entry) {
    return Self.JumpTo(entry, Ptr<PartSelectionRecord>(entry), slot, kind, unused, cursor_word);
  };
  i32 nodes[2] = {kNoNode, kNoNode};
  const u32 node_case = static_cast<u32>(kind - kFirstNodeKind);
  if (node_case < kNodeKinds) {
    const u32 entry = PartNodeCaseTable[node_case];
    const NodeCase* found = nullptr;
    for (const NodeCase& c : kNodeCases) {
      if (c.entry == entry) found = &c;
    }
    if (found == nullptr) return leave_for(entry);
    if (slot->models[0]) nodes[0] = found->first;
    if (slot->models[1]) nodes[1] = found->second;
  }
  for (i32 i = 0; i < 2; ++i) {
    if (nodes[i] != kNoNode) slot->node_models[i] = PlayerData[0]->block_rows[nodes[i]]->buffer;
  }

  if (listed_kind) {
    const u32 entry = PartKindCaseTable[kind];
    // What the table's own cases do before they end here is not part of this program.
    if (entry != kGroupRecordsEntry) return leave_for(entry);
  }
  WriteAllGroupRecords(slot);
  *cursor_word = cursor;
  return 0;
}

namespace {

constexpr u32 kHeaderWords = 24;
constexpr u32 kBlockEntries = 8;
enum EntryKind : i8 { kModelEntry, kImageEntry, kNodeEntry, kDataEntry };

// The texture bases of the view: kind 4 is put at its own, the others moved by these.
constexpr i32 kPlacedKind = 4;
constexpr u32 kPlacedBlock = 0x3140, kPlacedClut = 0x3CA0;
constexpr u32 kBlockShift = 0x600, kClutShift = 0x40;
constexpr u32 kFullPaletteWords = 256, kSmallPaletteWords = 64;
constexpr i32 kSmallPaletteOffset = 0x400;

// A copied entry's advance: its size cut to whole words.
i32 WordStep(i32 size) { return size / 4 * 4; }

// An image entry recoloured by its table word, given its bases and sent to the GS.
Ptr<TextureImage> SendImage(Ptr<TextureImage> image, i32 kind, i32 palette, bool recolour) {
  if (recolour) {
    const Ptr<u32> colours = (image->pixels + image->clut_offset).As<u32>();
    if (palette == 1) {
      MenuCopyWords.From(0x2851FC, colours, PartPaletteArea.As<u32>(), kFullPaletteWords);
    } else {
      MenuCopyWords.From(0x28521C, colours, (PartPaletteArea + kSmallPaletteOffset).As<u32>(),
                         kSmallPaletteWords);
    }
    FlushCache(0);
  }
  if (kind == kPlacedKind) {
    SetTex0Bases(image, kPlacedBlock, kPlacedClut);
    return UploadSubmenuImages.From(0x285244, image);
  }
  OffsetTex0Bases(image, kBlockShift, kClutShift);
  return UploadSubmenuImages.From(0x285260, image);
}

// A slot has room for two entries of each listed kind.
constexpr i32 kSlotRoom = 2;

}  // namespace

Ptr<u8> SetUpLoadedPartSlot::Body(Ptr<PartSelectionRecord> selection, Ptr<PartSlot> slot, i32 kind,
                                  Ptr<PartBlock> block, Ptr<Ptr<u8>> cursor) {
  const Ptr<u8> arena = *cursor;
  const bool recolour = kind >= 0 && kind < kColouredKinds;
  if (recolour) BuildPartPalettes(selection, kind + 1);
  MenuCopyWords.From(0x2850DC, arena.As<u32>(), block.As<u32>(), kHeaderWords);

  // The images stay where they are; the other entries are copied after the header.
  const Ptr<i32> row = PartImageTable[kind];
  Ptr<u8> from = block->entries;
  Ptr<u8> to = arena + kHeaderWords * 4;
  Ptr<i32> image_word = row;
  for (u32 i = 0; i < kBlockEntries; ++i) {
    LoopHead();
    const i8 entry_kind = block->kinds[i];
    if (entry_kind == kImageEntry) {
      const i32 palette = *image_word;
      const Ptr<TextureImage> image = from.As<TextureImage>();
      from = (palette == 0 ? NextImageRecord(image) : SendImage(image, kind, palette, recolour))
                 .As<u8>();
      ++image_word;
      continue;
    }
    if (entry_kind < kModelEntry || entry_kind > kDataEntry) continue;
    if (entry_kind == kModelEntry && *row != 0) {
      const Ptr<MenuModelData> model = from.As<MenuModelData>();
      if (kind == kPlacedKind) {
        SetModelTex0Bases(model, kPlacedBlock, kPlacedClut);
      } else {
        OffsetModelTex0Bases(model, kBlockShift, kClutShift);
      }
    }
    const i32 size = block->sizes[i];
    MenuCopyWords.From(0x2851A0, to.As<u32>(), from.As<u32>(), size / 4);
    const i32 step = WordStep(block->sizes[i]);
    from += step;
    to += step;
  }

  const Ptr<PartBlock> header = cursor[0].Load().As<PartBlock>();
  slot->part_id = selection->part_ids[kind].Load();
  const i32 consumed = from - block.As<u8>();
  slot->models[0] = Ptr<MenuModelData>();
  slot->models[1] = Ptr<MenuModelData>();
  slot->node_models[0] = Ptr<u8>();
  slot->node_models[1] = Ptr<u8>();
  slot->data[0] = Ptr<u8>();
  slot->data[1] = Ptr<u8>();

  // The copies listed in the slot, the models with their record arrays after the copies.
  i32 models = 0, nodes = 0, records = 0;
  Ptr<u8> copy = header->entries;
  Ptr<u8> end = to;
  for (u32 i = 0; i < kBlockEntries; ++i) {
    LoopHead();
    const i8 entry_kind = header->kinds[i];
    const i32 step = WordStep(header->sizes[i]);
    switch (entry_kind) {
      case kModelEntry:
        // A third entry of a kind would be stored over the slot's next fields; it is only copied.
        if (models < kSlotRoom) {
          const i32 n = models++;
          slot->models[n] = copy.As<MenuModelData>();
          slot->group_counts[n] = static_cast<u32>(copy.As<MenuModelData>()->parts.Load());
          end = Ptr<u8>(RoundUpMultiple.From(0x285384, end.address, kArrayAlignment));
          slot->group_draws[n] = end;
          end += static_cast<i32>(slot->group_counts[n] * 32);
        }
        copy += step;
        break;
      case kNodeEntry:
        if (nodes < kSlotRoom) slot->node_models[nodes++] = copy;
        copy += step;
        break;
      case kDataEntry:
        if (records < kSlotRoom) slot->data[records++] = copy;
        copy += step;
        break;
      default: break;
    }
  }

  WriteAllGroupRecords(slot);
  *cursor = end;
  return block.As<u8>() + consumed;
}

}  // namespace lifted
