// The debug editor's pages. Each runs one frame of an editor over its rows, on the data itself
// or on a copy that goes back whether or not anything changed.
#include "lifted/machine/stats/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/profile.h"
#include "lifted/system/debug/routines.h"

namespace lifted {

namespace {

constexpr i32 kParamGroups = 3, kGroupBytes = 14, kGroupWords = 6;
// The fields of a group in the buffer's order: halfwords go in sign-extended, bytes zero-extended.
constexpr struct {
  i32 offset;
  bool byte;
} kGroupFields[kGroupWords] = {{10, false}, {12, false}, {3, true},
                               {4, true},   {6, false},  {8, false}};

Ptr<u8> ParamGroupsOf(Ptr<MachineRecord> machine) { return machine->spec->param_groups; }

// A parameter record is four groups of four floats, from +20.
constexpr i32 kWordOrder[4] = {1, 2, 0, 3};
i32 ParameterOffset(i32 group, i32 word) { return 20 + 64 * group + 4 * word; }

Ptr<u8> ParameterRecordOf(i32 definition) {
  return Ptr<u8>(ItemDefinitions.Load().As<u8>().As<u32>(20 + definition * 8)[0]);
}

// Rows from 0 point at the words of `groups` groups, word by word in the order above.
void PointRows(Ptr<EditorRow> rows, i32 count, i32 groups, Ptr<u8> record) {
  for (i32 r = 0; r < count; ++r) {
    rows[r]->target = record + ParameterOffset(r % groups, kWordOrder[r / groups]);
  }
}

// The two halfwords of the item are edited as floats, then cut back to 16 bits.
Ptr<WeaponItem> EditedItem(Ptr<MachineRecord> machine, u8 kind) {
  const Ptr<WeaponItem> item = &machine->spec->weapon_items[machine->weapon_slot];
  if (item->definition == 0 || item->kind != kind) return nullptr;
  return item;
}

}  // namespace

void DebugEditParamGroups::Body() {
  const Ptr<u8> groups = ParamGroupsOf(CurrentMachine);
  for (i32 g = 0; g < kParamGroups; ++g) {
    for (i32 w = 0; w < kGroupWords; ++w) {
      const Ptr<u8> field = groups + g * kGroupBytes + kGroupFields[w].offset;
      ParamEditBuffer[g * kGroupWords + w] =
          kGroupFields[w].byte ? i32{field[0].Load()} : i32{field.As<i16>()[0].Load()};
    }
  }
  EditWordEntries(ParamGroupRows, 54, &ParamEditorWord, 0);
  const Ptr<u8> edited = ParamGroupsOf(CurrentMachine);
  for (i32 g = 0; g < kParamGroups; ++g) {
    for (i32 w = 0; w < kGroupWords; ++w) {
      const Ptr<u8> field = edited + g * kGroupBytes + kGroupFields[w].offset;
      const i32 value = ParamEditBuffer[g * kGroupWords + w];
      if (kGroupFields[w].byte) {
        field[0] = static_cast<u8>(value);
      } else {
        field.As<i16>()[0] = static_cast<i16>(value);
      }
    }
  }
}

// Edits of the build take effect at once: the specification is built again every frame.
i32 DebugEditMachineBuild::Body() {
  EditFloatEntriesNoWrap(MachineBuildRows, 55);
  const Ptr<MachineRecord> machine = CurrentMachine;
  const i32 player = machine->player;
  return ComputeMachineStats(&machine->spec, &Assemblies[player], &PlayerProfiles[player]);
}

void DebugEditWeaponKind0::Body(Ptr<MachineRecord> machine) {
  const Ptr<WeaponItem> item = EditedItem(machine, 0);
  if (!item) return;
  const i32 definition = item->definition;
  const i16 first = item->unk68;
  const i16 second = item->unk6A;
  PointRows(WeaponKind0Rows, 16, 4, ParameterRecordOf(definition));
  WeaponKind0Floats[0] = ToFloat(first);
  WeaponKind0Floats[1] = ToFloat(second);
  EditFloatEntriesNoWrap(WeaponKind0Rows, 18);
  item->unk68 = static_cast<i16>(Trunc(WeaponKind0Floats[0]));
  item->unk6A = static_cast<i16>(Trunc(WeaponKind0Floats[1]));
}

// Group 2 of the parameters is copied over group 3 on every call.
void DebugEditWeaponKind6::Body(Ptr<MachineRecord> machine) {
  const Ptr<WeaponItem> item = EditedItem(machine, 6);
  if (!item) return;
  const i32 definition = item->definition;
  const i16 first = item->unk68;
  const i16 second = item->unk6A;
  PointRows(WeaponKind6Rows, 12, 3, ParameterRecordOf(definition));
  WeaponKind6Floats[0] = ToFloat(first);
  WeaponKind6Floats[1] = ToFloat(second);
  EditFloatEntriesNoWrap(WeaponKind6Rows, 14);
  const Ptr<u8> parameters = ParameterRecordOf(item->definition);
  item->unk6A = static_cast<i16>(Trunc(WeaponKind6Floats[1]));
  for (i32 w = 0; w < 4; ++w) {
    parameters.As<F32>(ParameterOffset(3, w))[0] = parameters.As<F32>(ParameterOffset(2, w))[0];
  }
  item->unk68 = static_cast<i16>(Trunc(WeaponKind6Floats[0]));
}

namespace {

enum DebugEditPageEntry : u32 {
  kParamGroupsPage = 0x2A8138,
  kFloatRowsPage = 0x2A8148,
  kSpecificationPage = 0x2A8164,
  kMachineBuildPage = 0x2A82E0,
  kHalfwordBlockPage = 0x2A82F0,
  kIntegerWordsPage = 0x2A8430,
  kLightingPage = 0x2A84B8,
};

constexpr u32 kSpecificationBytes = 0x500, kHalfwordBlockBytes = 64;

// The machine is read again after the edit: the copy goes to whichever is current then.
void EditSpecificationCopy() {
  MoveBlock(DebugEditScratch->spec, &CurrentMachine.Load()->spec, kSpecificationBytes);
  EditFloatEntriesNoWrap(SpecificationRows, 22);
  MoveBlock(&CurrentMachine.Load()->spec, DebugEditScratch->spec, kSpecificationBytes);
}

void EditHalfwordBlockCopy() {
  MoveBlock(DebugEditScratch->halfword_block,
            CurrentMachine.Load()->spec->animation_parameters.Load(), kHalfwordBlockBytes);
  EditHalfEntries(HalfwordBlockRows, 13, &HalfwordEditorWord, 0);
  MoveBlock(CurrentMachine.Load()->spec->animation_parameters.Load(),
            DebugEditScratch->halfword_block, kHalfwordBlockBytes);
}

// Through floats, which hold 24 significant bits.
void EditIntegerWords() {
  for (i32 k = 0; k < 8; ++k) DebugEditScratch->floats[k] = ToFloat(DebugIntegerWords[k]);
  EditFloatEntriesNoWrap(IntegerWordRows, 16);
  for (i32 k = 0; k < 8; ++k) DebugIntegerWords[k] = Trunc(DebugEditScratch->floats[k]);
}

}  // namespace

// Which number names which page is the page table's.
i32 DebugEditPage::Body(i32 page) {
  LightingPageFlag = 0;
  const u32 index = static_cast<u32>(page - 1);
  if (index >= 7) return 0;
  const u32 entry = DebugEditPageTable[static_cast<i32>(index)];
  switch (entry) {
    case kParamGroupsPage: DebugEditParamGroups(); return 0;
    case kFloatRowsPage: return EditFloatEntriesNoWrap(DebugFloatRows, 3);
    case kSpecificationPage: EditSpecificationCopy(); return 0;
    case kMachineBuildPage: return DebugEditMachineBuild();
    case kHalfwordBlockPage: EditHalfwordBlockCopy(); return 0;
    case kIntegerWordsPage: EditIntegerWords(); return 0;
    case kLightingPage:
      LightingPageFlag = 1;
      DebugEditLighting();
      return 1;
    default: return Self.JumpTo(entry, page);
  }
}

}  // namespace lifted
