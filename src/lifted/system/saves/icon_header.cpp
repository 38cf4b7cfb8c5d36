// The icon header of a save, and for a game save the name, number and value of its slot entry.
#include "lifted/library/strings/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/system/saves/card_steps.h"

namespace lifted {
namespace {

// Builds the header in SaveIconHeader afresh for a save on the given port, from fixed templates
// plus the last digit of the slot id. For a game save it also reads the number, name and value
// from the slot record's data, shows the number in the title and copies all three into the slot's
// entry. The slot record and the header buffer must be in place before the call.
constexpr i32 kIconHeaderWords = 241;
constexpr u32 kIconNameBytes = 11;
constexpr u16 kEmblemSecondLine = 32, kGameSecondLine = 20;
constexpr u32 kTransparency = 64;
constexpr i32 kLargestShownNumber = 999;

// Where a game save's data keeps its name and number, by SaveNameSet.
struct GameSaveHead : Record {
  SIZE(0x50);
  FIELD(0x00, value, u32);
  FIELD(0x0A, number_set0, i16);
  FIELD(0x0C, number_set1, i16);
  FIELD(0x10, name_set0, char[32]);
  FIELD(0x30, name_set1, char[32]);
};

void CopyIconNames(Ptr<IconHeaderRecord> header, Ptr<char> name) {
  MemoryCopy(header->list_icon, name, kIconNameBytes);
  MemoryCopy(header->copy_icon, name, kIconNameBytes);
  MemoryCopy(header->delete_icon, name, kIconNameBytes);
}

}  // namespace

void BuildIconHeader::Body(i32 port, i32 slot_id) {
  const Ptr<IconHeaderRecord> header = SaveIconHeader.Load().As<IconHeaderRecord>();
  // Clears the whole 0x3C4-byte record, 241 words of 4 bytes. The names and titles copied later
  // are shorter than their fields, so their tails are zero only because of this.
  ZeroWordRange(header.As<u32>(), kIconHeaderWords);
  const Ptr<SlotEntry> entry = FindSlotEntry(port, slot_id, 1);
  const Ptr<CardSlotRecord> record = CardSlotRecords[port];
  const i8 kind = record->kind;
  const u8 digit = u8(Rem(slot_id, 10));
  const Ptr<u8> title = header->title;
  if (kind != 0) {
    MemoryCopy(title, EmblemSaveTitle, SizeOf(EmblemSaveTitle));
    title[39] = u8(title[39] + digit);
    header->second_line = kEmblemSecondLine;
    CopyIconNames(header, EmblemSaveIconName);
    header->background_transparency = kTransparency;
    MemoryCopy(header->lighting, IconHeaderLighting, SizeOf(IconHeaderLighting));
  } else {
    const i32 name_set = SaveNameSet;
    // The data must already hold the save, since its first 0x50 bytes are read as the head.
    const Ptr<GameSaveHead> save = record->data.Load().As<GameSaveHead>();
    const i16 number = name_set != 0 ? save->number_set1 : save->number_set0;
    MemoryCopy(title, GameSaveTitle, SizeOf(GameSaveTitle));
    // The template was copied anew just above, so the digits never pile up from call to call. Slot
    // 12 adds 2.
    title[17] = u8(title[17] + digit);
    const i32 shown = Min(number, kLargestShownNumber);  // no lower limit
    // A number of 57 adds 0, 5 and 7, and 1500 is shown as 999.
    title[35] = u8(title[35] + Div(shown, 100));
    title[37] = u8(title[37] + Div(Rem(shown, 100), 10));
    title[39] = u8(title[39] + Rem(shown, 10));
    CopyIconNames(header, GameSaveIconName);
    header->background_transparency = kTransparency;
    MemoryCopy(header->lighting, IconHeaderLighting, SizeOf(IconHeaderLighting));
    header->second_line = kGameSecondLine;
    // Eight saves and none of this slot leave no entry to fill.
    if (entry) {
      cards::CopySlotName(entry->name,
                          name_set != 0 ? Ptr<char>(save->name_set1) : Ptr<char>(save->name_set0));
      entry->value = save->value;
      // Takes the number without the cap: 1500 stays 1500 here.
      entry->number = number;
    }
  }
  MemoryCopy(header->magic, IconHeaderMagic, 4);
  // The fifth byte lands just past magic, in the first byte of reserved.
  header.As<u8>()[4] = u8(IconHeaderMagic[4]);
}

}  // namespace lifted
