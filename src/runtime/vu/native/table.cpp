// The native microprograms, with the code that each was made from. A row is used only while micro
// memory holds its signature, so a program that the game uploads differently runs on the JIT.
#include <iterator>
#include <mutex>

#include "runtime/vu/native/natives.h"

namespace ps2host {
namespace {

// In a signature each pair takes two words, the lower instruction first and the upper one second,
// so this constant stands in the even places of the code words and the two below it in the odd
// ones. Swapping them would describe different code, and the signature would no longer match what
// the game uploads.
constexpr u32 kNop = 0x8000033C;
constexpr u32 kUpperNop = 0x000002FF;
// The upper NOP with bit 30, the E bit, set. The VU still carries out the pair after the one with
// this bit, which is why the signatures here go on for one more pair before the program's code
// ends.
constexpr u32 kUpperNopEnd = 0x400002FF;

// NOP ; NOP[E] ; NOP
constexpr u32 kIdleSignature[] = {1, 0x0, 6, kNop, kUpperNop, kNop, kUpperNopEnd, kNop, kUpperNop};
// Entry addresses are byte addresses in micro memory, as are the start addresses in the
// signatures. A pair takes 8 bytes, so the three idle pairs fill 0x0 to 0x17.
constexpr u32 kIdleEntries[] = {0x0};
// One block carries out the whole idle program. NOPs compute nothing that could differ between the
// modes, and the VU1 row passes this same array as both its exact and its fast set.
constexpr NativeBlock kIdleBlocks[] = {VuProgNop};

// Two pairs each; the second pair at 0x1DF8 is the first at 0x1E00.
constexpr u32 kPairs1DE8[] = {1, 0x1DE8, 4, 0x4A0003BF, 0x4B000160, 0x4A6503BC, 0x4BE001AC};
// The third element counts the code words after it, so 4 words are two pairs and cover 0x1DF8 to
// 0x1E07. The next signature begins at 0x1E00, inside that range: if the words at 0x1E00 change,
// both signatures stop matching, whereas a change at 0x1DF8 affects this one alone.
constexpr u32 kPairs1DF8[] = {1, 0x1DF8, 4, 0x4A0003BF, 0x4BC0219C, 0x03E00008, 0xF8860000};
constexpr u32 kPairs1E00[] = {1, 0x1E00, 4, 0x03E00008, 0xF8860000, 0x00000000, 0x78A80000};
// These three programs are matched and started separately, although their code lies close
// together. Each has its own entry array of length one, which is the array type that OneEntry
// accepts.
constexpr u32 kEntry1DE8[] = {0x1DE8}, kEntry1DF8[] = {0x1DF8}, kEntry1E00[] = {0x1E00};
// The exact and the fast block of an entry are separate functions with the same place in their
// arrays. A row hands over both arrays, so the two must describe the same entry.
constexpr NativeBlock kExact1DE8[] = {Native11At1DE8}, kFast1DE8[] = {Native11At1DE8Fast};
constexpr NativeBlock kExact1DF8[] = {Native12At1DF8}, kFast1DF8[] = {Native12At1DF8Fast};
constexpr NativeBlock kExact1E00[] = {Native13At1E00}, kFast1E00[] = {Native13At1E00Fast};

// The count of 22 words makes 11 pairs, from 0x2E00 up to but not including 0x2E58. The E bit is
// in the tenth pair, at 0x2E48, and the eleventh is the pair that still runs after it. Whoever
// edits the words must keep the count in step by hand, since nothing here checks it.
constexpr u32 kKicksSignature[] = {1,          0x2E00,    22,           0x800506BC, kUpperNop,
                                   0x10062900, kUpperNop, kNop,         kUpperNop,  0x800036FC,
                                   kUpperNop,  kNop,      kUpperNop,    0x10073005, kUpperNop,
                                   kNop,       kUpperNop, 0x80003EFC,   kUpperNop,  kNop,
                                   kUpperNop,  kNop,      kUpperNopEnd, kNop,       kUpperNop};
constexpr u32 kKicksEntries[] = {0x2E00};
// A single block serves this program, and its row gives the array for exact and fast mode alike,
// so a change to the block shows in both.
constexpr NativeBlock kKicksBlocks[] = {Native14At2E00};

// The strip program from 0x128 to its second start at 0x4B0, which branches back to 0x128:
//   0x128  XTOP vi05                      0x2D0  IBNE vi11, vi00, 0x230
//   0x228  FCAND vi01, 0x3E0              0x450  IBGEZ vi06, 0x4A0
//   0x230  SQ vf20, 1(vi12): the pass     0x4A0  NOP[E]
//   0x4B0  B 0x128, then a NOP
constexpr u32 kStripSignature[] = {
    1,          0x128,      230,        0x800506BC, 0x000002FF, 0x01F92802, 0x000002FF, 0x10072802,
    0x000002FF, 0x09022800, 0x000002FF, 0x10082803, 0x000002FF, 0x01FA2803, 0x01F909BC, 0x11E307FF,
    0x01F910BD, 0x800312F4, 0x01F918BE, 0x10031801, 0x01F927CB, 0x082A2800, 0x000002FF, 0x100C290D,
    0x01FA29BC, 0x10060000, 0x01FA30BD, 0x81FF03BC, 0x01FA3D8A, 0x10072806, 0x000002FF, 0x22000000,
    0x000002FF, 0x01FB2804, 0x000002FF, 0x01FC2805, 0x01F8B5AB, 0x01F92806, 0x000002FF, 0x01FA2807,
    0x000002FF, 0x120B5802, 0x01C0FF9C, 0x10080000, 0x000002FF, 0x10090000, 0x000002FF, 0x10010000,
    0x000002FF, 0x80005B70, 0x01D2F7AC, 0x01EC0814, 0x000002FF, 0x100D6802, 0x000002FF, 0x8000033C,
    0x000002FF, 0x8000033C, 0x01F2F1FF, 0x8000033C, 0x01F8F1FF, 0x8000033C, 0x000002FF, 0x8000033C,
    0x000002FF, 0x3F800000, 0x800002FF, 0x240003E0, 0x000002FF, 0x03ECA001, 0x000002FF, 0x81FF03BC,
    0x000002FF, 0x8062ABFC, 0x000002FF, 0x240003E0, 0x01F909BC, 0x03ECE800, 0x01F910BD, 0x10073804,
    0x01F918BE, 0x80014A75, 0x000002FF, 0x11E94FFF, 0x01F4E17C, 0x80034A74, 0x01C0FFDC, 0x800E4A75,
    0x0033C7E8, 0x082E3FFA, 0x01C0DF5C, 0x03ECA802, 0x000002FF, 0x01FB3FFE, 0x01D2FFAC, 0x01FC3FFF,
    0x01F5F97D, 0x800910B5, 0x01F927CB, 0x80014275, 0x000002FF, 0x80000A30, 0x01F2F1FF, 0x120B5801,
    0x01F8F1FF, 0x0A226002, 0x000002FF, 0x100C6003, 0x000002FF, 0x520B07EB, 0x000002FF, 0x01F93800,
    0x000002FF, 0x81FF03BC, 0x000002FF, 0x03ECA001, 0x000002FF, 0x8062ABFC, 0x000002FF, 0x03ECA802,
    0x01F909BC, 0x03ECE800, 0x01F910BD, 0x240003E0, 0x01F918BE, 0x80014A75, 0x000002FF, 0x11E94FFF,
    0x01C0FFDC, 0x80034A74, 0x01C0DF5C, 0x800131B0, 0x000002FF, 0x800E4A75, 0x0033C7E8, 0x800910B5,
    0x000002FF, 0x082E3FFE, 0x000002FF, 0x80014275, 0x01D2FFAC, 0x80000A30, 0x000002FF, 0x8000033C,
    0x01F4E17C, 0x0A226002, 0x01F5F97D, 0x100C6003, 0x01F927CB, 0x800131B0, 0x01F2F1FF, 0x01FB3802,
    0x01F8F1FF, 0x81FF03BC, 0x000002FF, 0x01FC3803, 0x000002FF, 0x03ECE800, 0x000002FF, 0x240003E0,
    0x000002FF, 0x80014A75, 0x000002FF, 0x11E94FFF, 0x000002FF, 0x80034A74, 0x000002FF, 0x03ECA802,
    0x01C0FFDC, 0x8062ABFC, 0x01C0DF5C, 0x01F92800, 0x000002FF, 0x800E4A75, 0x000002FF, 0x03ECA001,
    0x01D2FFAC, 0x10042900, 0x000002FF, 0x800910B5, 0x000002FF, 0x80014275, 0x0033C7E8, 0x80000A30,
    0x01F2F1FF, 0x0A226002, 0x01F8F1FF, 0x100C6003, 0x000002FF, 0x03E4C80F, 0x000002FF, 0x800D31B1,
    0x000002FF, 0x03ECE800, 0x01F4E17C, 0x800026FC, 0x000002FF, 0x240003E0, 0x000002FF, 0x1004200F,
    0x000002FF, 0x800131B0, 0x000002FF, 0x80014A75, 0x01F5F97D, 0x5E003009, 0x000002FF, 0x11E94FFF,
    0x000002FF, 0x80034A74, 0x000002FF, 0x03ECA802, 0x000002FF, 0x03ECA001, 0x000002FF, 0x8062ABFC,
    0x000002FF, 0x800910B5, 0x000002FF, 0x0A226002, 0x000002FF, 0x800026FC, 0x000002FF, 0x8000033C,
    0x000002FF, 0x8000033C, 0x400002FF, 0x8000033C, 0x000002FF, 0x4000078E, 0x000002FF, 0x8000033C,
    0x000002FF};
// Entries are the places where control can arrive: 0x128 is the target of the branch at 0x4B0,
// 0x230 is the head of the loop closed by the IBNE at 0x2D0, 0x4A0 is the target of the IBGEZ, and
// 0x4B0 is where the row starts. The position in this list is the index into the flags and all
// four block arrays below, so a new entry needs a new element in each of them.
constexpr u32 kStripEntries[] = {0x128, 0x230, 0x4A0, 0x4B0};
// The 1 is at index 1, the loop pass at 0x230. That is the one place where the second block sets
// differ from the first, so the flags and the Cold arrays have to be changed together.
constexpr u8 kStripColdEntries[] = {0, 1, 0, 0};
// The block for 0x4A0 covers just the end pair and the NOP after it, so the same function fills
// that place in all four sets of this program.
constexpr NativeBlock kStripExact[] = {Native17At128, Native17At230, Vu1Prog0000End, Native17At4B0};
constexpr NativeBlock kStripFast[] = {Native17At128Fast, Native17At230Fast, Vu1Prog0000End,
                                      Native17At4B0Fast};
// Differs from kStripExact in the loop pass alone, where the Clamped form takes its place. The
// other blocks are repeated because a set is indexed by entry and so needs an element for every
// one.
constexpr NativeBlock kStripExactCold[] = {Native17At128, Native17At230Clamped, Vu1Prog0000End,
                                           Native17At4B0};
// The fast counterpart of the set above: again the pass at index 1 is replaced by its Clamped form
// and the remaining elements equal those of kStripFast.
constexpr NativeBlock kStripFastCold[] = {Native17At128Fast, Native17At230FastClamped,
                                          Vu1Prog0000End, Native17At4B0Fast};

// The vertex batch program, as started at 0x3000 (with its set-up) and at 0x3450 (B 0x30F0):
//   0x3000  LQ vf1, 0(vi0) | SUB vf19, vf0, vf0     0x3270  IBNE vi11, vi00, 0x31D8 | CLIPw
//   0x3088  LOI 2047.0 | MULAx ACC, vf1, vf8        0x33C0  XGKICK vi04
//   0x30F0  XTOP vi05: the batch part               0x33F0  IBGEZ vi06, 0x3440
//   0x31D8  SQ vf20, 1(vi12): the pass              0x3430  XGKICK vi05
//   0x3440  NOP[E]                                  0x3450  B 0x30F0
constexpr u32 kBatchFromSetUp[] = {
    1,          0x3000,     276,        0x01E10000, 0x01E004EC, 0x01E50004, 0x01E004AC, 0x01E20001,
    0x01E0046C, 0x01E30002, 0x01E0062C, 0x01E40003, 0x000002FF, 0x01E60005, 0x01E509BC, 0x01E70006,
    0x01E510BD, 0x01E80007, 0x01E518BE, 0x10030008, 0x01E5224B, 0x10010008, 0x01E609BC, 0x100E0015,
    0x01E610BD, 0x8000033C, 0x01E618BE, 0x81E34B7D, 0x01E6228B, 0x8000033C, 0x01E709BC, 0x8000033C,
    0x01E710BD, 0x8000033C, 0x01E718BE, 0x81E3537D, 0x01E722CB, 0x44FFE000, 0x81E809BC, 0x81E10B7C,
    0x01E810BD, 0x81E20B7C, 0x01E818BE, 0x81E35B7D, 0x01E8230B, 0x81E30B7C, 0x002094A2, 0x1002000C,
    0x000002FF, 0x437F0000, 0x800002FF, 0x81E3637D, 0x000002FF, 0x10030010, 0x000002FF, 0x81E40B7C,
    0x01E09CE2, 0x4B7FFF28, 0x800002FF, 0x45000000, 0x80208C62, 0x8000033C, 0x018094A2, 0x800506BC,
    0x000002FF, 0x01F92802, 0x000002FF, 0x10072802, 0x000002FF, 0x09022800, 0x000002FF, 0x10082803,
    0x000002FF, 0x01FA2803, 0x01F909BC, 0x11E307FF, 0x01F910BD, 0x800312F4, 0x01F918BE, 0x10031801,
    0x01F927CB, 0x082A2800, 0x000002FF, 0x100C2904, 0x01FA29BC, 0x10060000, 0x01FA30BD, 0x81FF03BC,
    0x01FA3D8A, 0x10072806, 0x000002FF, 0x22000000, 0x000002FF, 0x8000033C, 0x000002FF, 0x01FC2805,
    0x01F8B5AB, 0x01F92806, 0x000002FF, 0x8000033C, 0x000002FF, 0x120B5802, 0x01C0FF9C, 0x10080000,
    0x000002FF, 0x10090000, 0x000002FF, 0x10010000, 0x000002FF, 0x80005B70, 0x01D2F7AC, 0x01EC0814,
    0x000002FF, 0x100D6802, 0x000002FF, 0x8000033C, 0x000002FF, 0x8000033C, 0x01F2F1FF, 0x8000033C,
    0x01F8F1FF, 0x03ECA001, 0x000002FF, 0x81FF03BC, 0x000002FF, 0x8062ABFC, 0x000002FF, 0x240003E0,
    0x01F909BC, 0x10073804, 0x01F910BD, 0x80014A75, 0x01F918BE, 0x800131B0, 0x000002FF, 0x11E94FFF,
    0x01F4E17C, 0x80034A74, 0x01C0FFDC, 0x800E4A75, 0x000002FF, 0x082E3FFA, 0x000002FF, 0x800910B5,
    0x0033C7E8, 0x03ECA802, 0x000002FF, 0x01FC3FFF, 0x000002FF, 0x80014275, 0x01D2FFAC, 0x80000A30,
    0x01F5F97D, 0x120B5801, 0x01F927CB, 0x0A226002, 0x000002FF, 0x100C6003, 0x01F2F1FF, 0x520B07EC,
    0x01F8F1FF, 0x01F93800, 0x000002FF, 0x03ECA001, 0x000002FF, 0x81FF03BC, 0x000002FF, 0x8062ABFC,
    0x000002FF, 0x240003E0, 0x01F909BC, 0x03ECE800, 0x01F910BD, 0x80014A75, 0x01F918BE, 0x800131B0,
    0x000002FF, 0x11E94FFF, 0x01F4E17C, 0x80034A74, 0x01C0DF5C, 0x800E4A75, 0x01C0FFDC, 0x03ECA802,
    0x000002FF, 0x800910B5, 0x0033C7E8, 0x082E3FFE, 0x000002FF, 0x80014275, 0x01D2FFAC, 0x80000A30,
    0x000002FF, 0x8000033C, 0x01F5F97D, 0x8000033C, 0x01F927CB, 0x0A226002, 0x01F2F1FF, 0x01FB3802,
    0x01F8F1FF, 0x81FF03BC, 0x000002FF, 0x01FC3803, 0x000002FF, 0x03ECE803, 0x000002FF, 0x240003E0,
    0x000002FF, 0x80014A75, 0x000002FF, 0x11E94FFF, 0x000002FF, 0x80034A74, 0x000002FF, 0x800E4A75,
    0x01C0FFDC, 0x8062ABFC, 0x01C0DF5C, 0x01F92800, 0x000002FF, 0x800910B5, 0x0033C7E8, 0x03ECA805,
    0x01D2FFAC, 0x10042900, 0x000002FF, 0x03ECA004, 0x000002FF, 0x0A226005, 0x000002FF, 0x80014275,
    0x01F2F1FF, 0x80000A30, 0x01F8F1FF, 0x800131B0, 0x000002FF, 0x03E4C806, 0x000002FF, 0x100C6003,
    0x000002FF, 0x800D31B1, 0x01F4E17C, 0x800026FC, 0x000002FF, 0x03ECE803, 0x000002FF, 0x10052006,
    0x000002FF, 0x240003E0, 0x000002FF, 0x800131B0, 0x01F5F97D, 0x80014A75, 0x000002FF, 0x5E003009,
    0x000002FF, 0x11E94FFF, 0x000002FF, 0x80034A74, 0x000002FF, 0x03ECA805, 0x000002FF, 0x03ECA004,
    0x000002FF, 0x8062ABFC, 0x000002FF, 0x800910B5, 0x000002FF, 0x0A226005, 0x000002FF, 0x80002EFC,
    0x000002FF, 0x8000033C, 0x000002FF, 0x8000033C, 0x400002FF, 0x8000033C, 0x000002FF};
// The 220 words are 110 pairs, from 0x30F0 to just before 0x3460. The first 108 pairs are also the
// tail of kBatchFromSetUp, which has 30 set-up pairs in front of them and stops at 0x3450. This
// signature therefore still matches when the words at 0x3000 to 0x30EF are different, but it needs
// the branch at 0x3450, which the other one leaves out.
constexpr u32 kBatchFromPreamble[] = {
    1,          0x30F0,     220,        0x800506BC, 0x000002FF, 0x01F92802, 0x000002FF, 0x10072802,
    0x000002FF, 0x09022800, 0x000002FF, 0x10082803, 0x000002FF, 0x01FA2803, 0x01F909BC, 0x11E307FF,
    0x01F910BD, 0x800312F4, 0x01F918BE, 0x10031801, 0x01F927CB, 0x082A2800, 0x000002FF, 0x100C2904,
    0x01FA29BC, 0x10060000, 0x01FA30BD, 0x81FF03BC, 0x01FA3D8A, 0x10072806, 0x000002FF, 0x22000000,
    0x000002FF, 0x8000033C, 0x000002FF, 0x01FC2805, 0x01F8B5AB, 0x01F92806, 0x000002FF, 0x8000033C,
    0x000002FF, 0x120B5802, 0x01C0FF9C, 0x10080000, 0x000002FF, 0x10090000, 0x000002FF, 0x10010000,
    0x000002FF, 0x80005B70, 0x01D2F7AC, 0x01EC0814, 0x000002FF, 0x100D6802, 0x000002FF, 0x8000033C,
    0x000002FF, 0x8000033C, 0x01F2F1FF, 0x8000033C, 0x01F8F1FF, 0x03ECA001, 0x000002FF, 0x81FF03BC,
    0x000002FF, 0x8062ABFC, 0x000002FF, 0x240003E0, 0x01F909BC, 0x10073804, 0x01F910BD, 0x80014A75,
    0x01F918BE, 0x800131B0, 0x000002FF, 0x11E94FFF, 0x01F4E17C, 0x80034A74, 0x01C0FFDC, 0x800E4A75,
    0x000002FF, 0x082E3FFA, 0x000002FF, 0x800910B5, 0x0033C7E8, 0x03ECA802, 0x000002FF, 0x01FC3FFF,
    0x000002FF, 0x80014275, 0x01D2FFAC, 0x80000A30, 0x01F5F97D, 0x120B5801, 0x01F927CB, 0x0A226002,
    0x000002FF, 0x100C6003, 0x01F2F1FF, 0x520B07EC, 0x01F8F1FF, 0x01F93800, 0x000002FF, 0x03ECA001,
    0x000002FF, 0x81FF03BC, 0x000002FF, 0x8062ABFC, 0x000002FF, 0x240003E0, 0x01F909BC, 0x03ECE800,
    0x01F910BD, 0x80014A75, 0x01F918BE, 0x800131B0, 0x000002FF, 0x11E94FFF, 0x01F4E17C, 0x80034A74,
    0x01C0DF5C, 0x800E4A75, 0x01C0FFDC, 0x03ECA802, 0x000002FF, 0x800910B5, 0x0033C7E8, 0x082E3FFE,
    0x000002FF, 0x80014275, 0x01D2FFAC, 0x80000A30, 0x000002FF, 0x8000033C, 0x01F5F97D, 0x8000033C,
    0x01F927CB, 0x0A226002, 0x01F2F1FF, 0x01FB3802, 0x01F8F1FF, 0x81FF03BC, 0x000002FF, 0x01FC3803,
    0x000002FF, 0x03ECE803, 0x000002FF, 0x240003E0, 0x000002FF, 0x80014A75, 0x000002FF, 0x11E94FFF,
    0x000002FF, 0x80034A74, 0x000002FF, 0x800E4A75, 0x01C0FFDC, 0x8062ABFC, 0x01C0DF5C, 0x01F92800,
    0x000002FF, 0x800910B5, 0x0033C7E8, 0x03ECA805, 0x01D2FFAC, 0x10042900, 0x000002FF, 0x03ECA004,
    0x000002FF, 0x0A226005, 0x000002FF, 0x80014275, 0x01F2F1FF, 0x80000A30, 0x01F8F1FF, 0x800131B0,
    0x000002FF, 0x03E4C806, 0x000002FF, 0x100C6003, 0x000002FF, 0x800D31B1, 0x01F4E17C, 0x800026FC,
    0x000002FF, 0x03ECE803, 0x000002FF, 0x10052006, 0x000002FF, 0x240003E0, 0x000002FF, 0x800131B0,
    0x01F5F97D, 0x80014A75, 0x000002FF, 0x5E003009, 0x000002FF, 0x11E94FFF, 0x000002FF, 0x80034A74,
    0x000002FF, 0x03ECA805, 0x000002FF, 0x03ECA004, 0x000002FF, 0x8062ABFC, 0x000002FF, 0x800910B5,
    0x000002FF, 0x0A226005, 0x000002FF, 0x80002EFC, 0x000002FF, 0x8000033C, 0x000002FF, 0x8000033C,
    0x400002FF, 0x8000033C, 0x000002FF, 0x40000793, 0x000002FF, 0x8000033C, 0x000002FF};
// 0x30F0 is no entry here, because the set-up simply runs on into it and the branch that targets
// it lies at 0x3450, past the end of this signature. The other two are branch targets: 0x31D8 for
// the loop and 0x3440 for the early end.
constexpr u32 kBatchFromSetUpEntries[] = {0x3000, 0x31D8, 0x3440};
constexpr u8 kBatchFromSetUpCold[] = {0, 1, 0};
// The pass at 0x31D8 has a Native15 block here and a Native16 block in the program started at
// 0x3450, though the address and its words are the same. A change to the pass has to be considered
// in both families. Only the end block at 0x3440 is shared between the two programs.
constexpr NativeBlock kBatchFromSetUpExact[] = {Native15At3000, Native15At31D8, NativeAt3440};
constexpr NativeBlock kBatchFromSetUpFast[] = {Native15At3000Fast, Native15At31D8Fast,
                                               NativeAt3440};
// As with the strip program, only the flagged entry, index 1, gets a Clamped block. The fast set
// below follows the same pattern.
constexpr NativeBlock kBatchFromSetUpExactCold[] = {Native15At3000, Native15At31D8Clamped,
                                                    NativeAt3440};
constexpr NativeBlock kBatchFromSetUpFastCold[] = {Native15At3000Fast, Native15At31D8FastClamped,
                                                   NativeAt3440};
// The start address, 0x3450, comes last, since the list runs in address order. The row therefore
// names its start separately and doesn't take it from the first entry, as OneEntry does.
constexpr u32 kBatchFromPreambleEntries[] = {0x30F0, 0x31D8, 0x3440, 0x3450};
constexpr u8 kBatchFromPreambleCold[] = {0, 1, 0, 0};
constexpr NativeBlock kBatchFromPreambleExact[] = {Native16At30F0, Native16At31D8, NativeAt3440,
                                                   Native16At3450};
// The element at index 3 stands for the branch at 0x3450, and it too has an exact and a fast form.
// Only the end block at index 2 is the same in both modes.
constexpr NativeBlock kBatchFromPreambleFast[] = {Native16At30F0Fast, Native16At31D8Fast,
                                                  NativeAt3440, Native16At3450Fast};
constexpr NativeBlock kBatchFromPreambleExactCold[] = {Native16At30F0, Native16At31D8Clamped,
                                                       NativeAt3440, Native16At3450};
constexpr NativeBlock kBatchFromPreambleFastCold[] = {Native16At30F0Fast, Native16At31D8FastClamped,
                                                      NativeAt3440, Native16At3450Fast};

// A program with one entry, at its start.
constexpr NativeMicroprogram OneEntry(u32 unit, const u32 (&entry)[1], const u32* signature,
                                      const NativeBlock (&exact)[1],
                                      const NativeBlock* fast = nullptr) {
  // The parameters for the entry and the exact blocks are references to arrays of length one, so a
  // longer array fails to compile. The signature and the fast blocks are plain pointers, and their
  // lengths go unchecked. The row keeps pointers into the arrays it is given, so these must live
  // as long as the table, as the constants above do. With no fast argument the row has a null fast
  // set, and the fields of the second sets keep their defaults.
  return {.unit = unit,
          .start = entry[0],
          .signature = signature,
          .entries = entry,
          .exact_blocks = exact,
          .entry_count = 1,
          .fast_blocks = fast};
}

// No two rows share both unit and start: address 0x0 appears twice, once for each unit. In the
// rows with several entries the count comes from the entry array alone, so a block array that is
// too short would go unnoticed here. The start is where the program is launched, which can differ
// from the signature's address: the last row starts at 0x4B0 while its signature begins at 0x128.
constexpr NativeMicroprogram kTable[] = {
    // VU0 never runs in fast mode.
    OneEntry(0, kIdleEntries, kIdleSignature, kIdleBlocks),
    OneEntry(1, kIdleEntries, kIdleSignature, kIdleBlocks, kIdleBlocks),
    OneEntry(1, kEntry1DE8, kPairs1DE8, kExact1DE8, kFast1DE8),
    OneEntry(1, kEntry1DF8, kPairs1DF8, kExact1DF8, kFast1DF8),
    OneEntry(1, kEntry1E00, kPairs1E00, kExact1E00, kFast1E00),
    OneEntry(1, kKicksEntries, kKicksSignature, kKicksBlocks, kKicksBlocks),
    {.unit = 1,
     .start = 0x3000,
     .signature = kBatchFromSetUp,
     .entries = kBatchFromSetUpEntries,
     .exact_blocks = kBatchFromSetUpExact,
     .entry_count = std::size(kBatchFromSetUpEntries),
     .fast_blocks = kBatchFromSetUpFast,
     .second_set_flags = kBatchFromSetUpCold,
     .exact_second_blocks = kBatchFromSetUpExactCold,
     .fast_second_blocks = kBatchFromSetUpFastCold},
    {.unit = 1,
     .start = 0x3450,
     .signature = kBatchFromPreamble,
     .entries = kBatchFromPreambleEntries,
     .exact_blocks = kBatchFromPreambleExact,
     .entry_count = std::size(kBatchFromPreambleEntries),
     .fast_blocks = kBatchFromPreambleFast,
     .second_set_flags = kBatchFromPreambleCold,
     .exact_second_blocks = kBatchFromPreambleExactCold,
     .fast_second_blocks = kBatchFromPreambleFastCold},
    {.unit = 1,
     .start = 0x4B0,
     .signature = kStripSignature,
     .entries = kStripEntries,
     .exact_blocks = kStripExact,
     .entry_count = std::size(kStripEntries),
     .fast_blocks = kStripFast,
     .second_set_flags = kStripColdEntries,
     .exact_second_blocks = kStripExactCold,
     .fast_second_blocks = kStripFastCold},
};

}  // namespace

// The span looks straight at the constant table, so it stays valid for the whole run and shows
// every row whether or not registration has taken place.
std::span<const NativeMicroprogram> NativeMicroprogramTable() { return kTable; }

// May be called repeatedly and from several threads: the rows are handed over once, and later
// calls return without doing anything.
void RegisterNativeMicroprograms() {
  static std::once_flag registered;
  // A thread that arrives while another is registering waits here, so when the call returns
  // normally all rows have been handed over. If a registration threw, the flag would stay unset
  // and the next call would begin again at the first row.
  std::call_once(registered, [] {
    // The loop variable must be a reference. The address passed on is then that of the row in the
    // static table, whereas a copy would leave a pointer to an object that is gone after each
    // step.
    for (const NativeMicroprogram& row : kTable) RegisterNativeMicroprogram(&row);
  });
}

}  // namespace ps2host
