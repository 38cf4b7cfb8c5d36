// The part slots of the machine in the view: filled from the models that the menus keep, or from a
// part's block as it was loaded, with a draw record for each group of each model.

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/screen_d/routines.h"
#include "lifted/records/profile.h"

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

// One record for each group of the slot's model `k`, while its count lasts.
void WriteGroupRecords(Ptr<PartSlot> slot, i32 k) {
  const Ptr<MenuModelData> model = slot->models[k];
  const Ptr<GroupDrawRecord> records = slot->group_draws[k].Load().As<GroupDrawRecord>();
  if (slot->group_counts[k] == 0) return;
  for (u32 j = 0; j < slot->group_counts[k]; ++j) {
    LoopHead();
    const Ptr<u8> base = slot->models[k].Load().As<u8>();
    const Ptr<MenuModelPart> group = model->part + j;
    const Ptr<GroupDrawRecord> out = records + j;
    out->positions = base + group->positions;
    out->normals = base + group->normals;
    out->buffers[0] = MachineViewBuffers[0].Load();
    out->strips = base + group->first_strip;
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

  i32 nodes[2] = {kNoNode, kNoNode};
  const u32 node_case = static_cast<u32>(kind - kFirstNodeKind);
  if (node_case < kNodeKinds) {
    const u32 entry = PartNodeCaseTable[node_case];
    const NodeCase* found = nullptr;
    for (const NodeCase& c : kNodeCases) {
      if (c.entry == entry) found = &c;
    }
    if (found == nullptr) return Self.JumpTo(entry, selection, slot, kind, unused, cursor_word);
    if (slot->models[0]) nodes[0] = found->first;
    if (slot->models[1]) nodes[1] = found->second;
  }
  for (i32 i = 0; i < 2; ++i) {
    if (nodes[i] != kNoNode) slot->node_models[i] = PlayerData[0]->block_rows[nodes[i]]->buffer;
  }

  if (listed_kind) {
    const u32 entry = PartKindCaseTable[kind];
    // What the table's own cases do before they end here is not part of this program.
    if (entry != kGroupRecordsEntry) {
      return Self.JumpTo(entry, selection, slot, kind, unused, cursor_word);
    }
  }
  WriteAllGroupRecords(slot);
  *cursor_word = cursor;
  return 0;
}

}  // namespace lifted
