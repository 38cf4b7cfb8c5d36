// The x86-64 calling convention that this program was built with, for code that it generates.
//
// Both conventions keep rbx, rbp and r12 to r15 across a call, let it change rax, rcx, rdx, r8 to
// r11 and xmm0 to xmm5, and want rsp on a multiple of 16 at the call.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// The registers of the first four integer arguments, numbered as instructions encode them.
#ifdef _WIN32
inline constexpr std::array<std::uint8_t, 4> kArgumentRegisters = {1, 2, 8, 9};  // rcx, rdx, r8, r9
#else
inline constexpr std::array<std::uint8_t, 4> kArgumentRegisters = {7, 6, 2,
                                                                   1};  // rdi, rsi, rdx, rcx
#endif

// Room that a Windows callee may use above its return address. Leaving it does no harm elsewhere.
inline constexpr int kHomeAreaBytes = 32;

}  // namespace platform
