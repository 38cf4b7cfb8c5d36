// The mission's part of the made-up disc, as the tests that play it need to know it.
#pragma once

#include <span>
#include <vector>

#include "base/types.h"
#include "support/boot_disc/contents.h"

namespace test::boot_disc {

// The mission that the made-up disc holds, by its number.
inline constexpr i32 kMadeUpMission = 1;

// The machines' weapon: the part id that a machine's arm names, and the ammunition it starts with.
inline constexpr u16 kWeaponPart = 1;
inline constexpr u16 kWeaponRounds = 60;
// The effect that each of its rounds spawns, by the id of its definition.
inline constexpr u8 kShotEffect = 1;
// The power of a round's hit: a machine loses two thirds of it from its armour.
inline constexpr u16 kShotPower = 60;

// The computer pilot's behaviour kind: it charges at its target.
inline constexpr u8 kChargeBehaviour = 1;

// The task kind of the shot's projectile, and the task type that launches it.
inline constexpr u16 kShotTaskKind = 1;
inline constexpr u8 kProjectileTaskType = 1;

// The common data pack's tables that the mission's weapon reads: the effect definitions (entry 1,
// 256 bytes for each id from 0), the part catalogue (entry 2, 128 bytes for each part id) and the
// task descriptors (entry 3, 256 bytes for each task kind from 0).
std::vector<u8> EffectDefinitions();
std::vector<u8> PartCatalogue();
std::vector<u8> TaskDescriptors();

// The record of a part of slot `slot` (0 to 13) as the menus' class files and the garage give it,
// which the menus' commit copies into the assembly: no names, and of the four main parts each has
// kPartArmour of armour, the arm carries the weapon of its own, the legs turn, brake and pace, and
// the body senses what is near within 2,000 units in every frame. The other slots' parts bring
// nothing.
inline constexpr u16 kPartArmour = 250;
std::vector<u8> PartRecord(u32 slot);

// The made-up mission's file: its ground, the first player's start point, one computer's machine
// and the opening script.
std::vector<u8> MissionFile();
// Puts the start point of `player` (x, y, z, w) and the heading about y into a mission's file.
void PutStartPoint(std::vector<u8>& file, u32 player, std::span<const float, 4> point,
                   float heading);
// Leaves the computers' machines of a mission's file out of the set-up: it loads none of them.
void LeaveOutTheComputers(std::vector<u8>& file);
// The files of the machine that the profiles' reset and the garage leave, as a match of two
// players loads it for either player.
void AddTwoPlayerFittedMachine(ArchiveFiles& files);
// Gives mission `mission` the archive's file `file` and the made-up mission's own routines, which
// do nothing.
void AddMissionEntry(DataImage& data, i32 mission, i32 file);

}  // namespace test::boot_disc
