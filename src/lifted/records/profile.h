// What belongs to a player from one match to the next, and goes into the save.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct PlayerOptions : Record {
  FIELD(0x00, volume, u8);
  FIELD(0x01, music_volume, u8);
  FIELD(0x02, sound_variant, i8);  // in the first profile: not 0 picks the second set of sounds
  FIELD(0x03, show_messages, u8);  // 0: the message box is not drawn.
  FIELD(0x04, vibration, u8);      // 0: the pad does not vibrate
  FIELD(0x12, button_actions, u16[16]);  // The action on each button position.
};

struct PlayerProfileRecord : Record {
  SIZE(0x320);
  FIELD(0x000, credits, i32);
  FIELD(0x004, unk004, i16);  // 0 until the game's end was first reached.
  // Some part checks read only its low byte.
  FIELD(0x004, unk004_low, i8);
  FIELD(0x006, level, u8);
  FIELD(0x006, unk006, i16);     // Some resets take it whole.
  FIELD(0x008, menu_word, i16);  // The menus keep it in PlayerMenuWords.
  FIELD(0x00A, missions_started, u16);
  FIELD(0x010, unk010, u8[0x30]);  // The menus clear it when their choices are reset.
  FIELD(0x00C, missions_accomplished, u16);
  FIELD(0x040, unk40, u32);
  FIELD(0x044, unlocked_flags, u32);  // bits are only ever added
  FIELD(0x048, hud_colour, i8);       // Of HudColourTable.
  FIELD(0x049, uses_profile_factor, i8);
  FIELD(0x04A, versus_matches, u16);
  FIELD(0x04C, versus_wins, u16);
  FIELD(0x050, unk050, u8[32]);        // The menus preset every byte to 1.
  FIELD(0x070, entry_states, u8[16]);  // The menus preset every entry to 2.
  FIELD(0x080, saved_group, i32);      // Where the spot screen was when it left for a submenu.
  FIELD(0x084, saved_spot, i32);
  FIELD(0x088, link_settings, i8[4]);  // Kept by the link options screen.
  FIELD(0x08C, link_choice, i8);       // The offered item chosen there.
  FIELD(0x08D, link_short_text, char[11]);
  FIELD(0x098, link_texts, char[10][33]);
  FIELD(0x1E2, flag_bits, u8[16]);       // flag n is bit n % 8 of byte n / 8
  FIELD(0x1F2, mission_marks, u8[100]);  // Of each mission entry, 0 to 99.
  // The entries from 100 (the busy list's fixed entries, screen J's rows) have their marks in the
  // unnamed bytes behind the hundred, which run up to the options.
  static constexpr i32 kMarkedEntries = 0x290 - 0x1F2;
  FIELD(0x290, options, PlayerOptions);
  FIELD(0x290, settings, u8[0x80]);  // The options and what follows them.
  FIELD(0x310, unk310, i16);
};
GLOBAL(0x31A700, PlayerProfiles, PlayerProfileRecord[4]);

enum MissionMark : u8 {
  kMissionAccomplished = 0x02,
  kMissionFailed = 0x04,
};

// The menus' copies of each profile's menu word; player 0's is also at MenuWordOfPlayer0.
GLOBAL(0x4D93C8, PlayerMenuWords, i32[2]);
GLOBAL(0x4D9AF0, MenuWordOfPlayer0, i32);

// What else a player keeps from match to match. The save holds the parts named here as they
// lie; what they mean is the menus' business.
// The first word of each of a player's block rows: where its block buffer lies.
struct MenuBlockRow : Record {
  SIZE(80);
  FIELD(0x0, buffer, Ptr<u8>);
};

struct PlayerDataRecord : Record {
  static constexpr i32 kEntries = 3;
  static constexpr i32 kClasses = 14;
  SIZE(0xA4B0);
  FIELD(0x0000, head, u8[0x4420]);
  FIELD(0x8000, parts, u8[3][0x3C]);
  FIELD(0x8000, class_file_rows, i32[3][15]);  // Each class's item in each row; -1 for none.
  FIELD(0x8100, block_rows, MenuBlockRow[11]);
  // The garage preview's root: its rotation angles, and its place.
  FIELD(0x8430, preview_angles, Vec4);
  FIELD(0x8440, preview_offset, Vec4);
  FIELD(0x8450, fitted_part_records, u8[0x910]);  // One for each part slot, packed.
  FIELD(0x857C, item_capacity, u8);               // What the items set in a slot may cost together.
  FIELD(0x8628, fitted_slot2_type, u8);
  FIELD(0x8629, shown_part_bits, u8);  // Bit 0: the two side parts; bit 1: the back part.
  FIELD(0x86E8, fitted_slot3_type, u8);
  // What the HUD's strip lines show; a gate of 0 or 2 lets a line show.
  FIELD(0x8A32, hud_line4_id, u16);
  // Cleared with a category 10 item's assignment; not 0: the third HUD line keeps its place
  // without being copied.
  FIELD(0x8B60, unk8B60, u8);
  FIELD(0x8B61, hud_line3_gate, u8);
  FIELD(0x8B62, hud_line3_id, u16);
  FIELD(0x8B64, part3_stat_row, u16);  // The third part's row of PartStatistics.
  FIELD(0x8C00, unk8C00, u8);
  FIELD(0x8C01, hud_line2_gate, u8);
  FIELD(0x8C02, hud_line2_id, u16);
  FIELD(0x8C04, part4_stat_row, u16);
  FIELD(0x8CA2, hud_line1_id, u16);
  FIELD(0x8DF0, entries, u8[3][0x300]);
  FIELD(0x8DF0, row_images, u32[3][12][16]);  // Of each row: twelve sub-blocks of 16 words.
  FIELD(0x8FF0, working_colours, i32[5][3]);  // The garage's colours being tried.
  FIELD(0x96F0, blocks, u8[3][0x400]);
  FIELD(0x96F0, category_marks, u8[16][64]);  // By category and entry: marked by default.
  FIELD(0x9AF0, category_aux, u8[16][64]);
  FIELD(0x9EF0, category_states, u8[16][64]);          // 0 for no entry; 1, or 2, for one.
  FIELD(0xA2F0, model_slot, i32);                      // The menu slot of the screen's model.
  FIELD(0xA2F4, glide_target, F32);                    // Where the model glides its x to.
  FIELD(0xA2F8, glide_step, F32);                      // How far it glides in a frame.
  FIELD(0xA300, class_buffers, Ptr<u8>[kClasses][2]);  // Where each class's data goes.
  FIELD(0xA370, class11_image_copy, Ptr<u8>);
  FIELD(0xA374, class11_image_buffer, Ptr<u8>);
  FIELD(0xA378, unkA378, u32);
  // The model slot's routines while a hide has emptied the slot.
  FIELD(0xA37C, parked_update, Fn<void(i32)>);
  FIELD(0xA380, parked_draw, Fn<void(i32)>);
  FIELD(0xA384, parked_final, Fn<void(i32)>);
  FIELD(0xA388, halfwords, u16[3]);
  FIELD(0xA38E, class_buffers_filled, u8[kClasses][2]);
  FIELD(0xA3DA, tails, u8[3][0x30]);
  FIELD(0xA46A, flag, u8);
  FIELD(0xA46A, class_file_row, i8);  // The row of class_file_rows in use.
  FIELD(0xA46B, row_class, u8);       // What the row in use makes of the player.
  FIELD(0xA46C, class_text_pointers, Ptr<void>[kClasses]);
  FIELD(0xA4A4, glide_rising, u8);  // Not 0: the model's x rises to the glide target.
};
GLOBAL(0x47A580, PlayerData, PlayerDataRecord[2]);

// A block of 3200 words of each player; the first is player 0's.
struct PlayerAuxBlock : Record {
  static constexpr u32 kWords = 3200;
  SIZE(0x3200);
};
GLOBAL(0x2FD4F0, Player1AuxBlock, PlayerAuxBlock);
GLOBAL(0x42EEA0, Player2AuxBlock, PlayerAuxBlock);

// The parts that a player's machine is put together from.
struct AssemblyRecord : Record {
  static constexpr i32 kSlotCount = 14;
  SIZE(0x1290);
  FIELD(0x00, part_ids, i16[kSlotCount]);  // 0 for an empty slot
  FIELD(0x1C, option_flags, u32);
  FIELD(0x20, type_code, u8);
  FIELD(0x22, unk22, i16);          // The menus' choice of mission.
  FIELD(0x24, colours, u8[4][16]);  // Four groups of five colours of three bytes.
  FIELD(0x20, animation_set, i16);  // of the body model, chosen from three part ids
  FIELD(0x64, price, i32);          // On which repairs are charged.
  FIELD(0x68, battle_timer, i32);   // The versus battle's time, as player 0's record gives it.
  FIELD(0x70, unk70, u8);           // A match setting, traded with the peer.
  // Fields of the part data that the assembly checks and the machine loaders use.
  FIELD(0x148, hidden_group, i8);
  FIELD(0x1A8, slot1_capacity, u16);
  FIELD(0x258, slot2_type, u8);
  FIELD(0x28A, shown_groups, i8);  // four bits, for the part groups from 13 and from 17
  FIELD(0x318, slot3_type, u8);
  FIELD(0x31A, slot3_capacity, u16);
  FIELD(0x354, shown_parts, u16);  // for the parts from 22 on
  FIELD(0x540, slot6_capacity, u16);
  FIELD(0x710, slot10_block, u8[0xA0]);
  FIELD(0x790, slot10_paired, u8);  // not 0: the part takes slots 10 and 11
  FIELD(0x7B0, slot11_block, u8[0xA0]);
  FIELD(0x830, slot11_paired, u8);

  // Where each slot's part data lies.
  static constexpr u32 kSlotOffsets[kSlotCount] = {0x080, 0x120, 0x1D0, 0x290, 0x360, 0x3F0, 0x4C0,
                                                   0x550, 0x5E0, 0x670, 0x710, 0x7B0, 0x850, 0x8E0};
};
GLOBAL(0x302500, Assemblies, AssemblyRecord[4]);

// The two loads of a part's data block that the capacity checks add up.
struct PartLoads : Record {
  FIELD(0x72, second, u16);  // counted against slots 1 and 3
  FIELD(0x74, first, u16);   // counted against slot 6
};

}  // namespace lifted
