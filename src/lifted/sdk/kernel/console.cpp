// The debug console, which is all that the runtime library's descriptors lead to. The kernel's
// debug service prints, but has no input channel.
#include "lifted/library/format/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/sdk/kernel/support.h"
#include "lifted/sdk/memory_map.h"

namespace lifted {
namespace {

constexpr i32 kFailed = -1;
constexpr i32 kStandardOutput = 1, kStandardError = 2;
constexpr i32 kMostChannelBytes = 256;

constexpr Ptr<char> kFormatted = sdk::StateIn<char>(sdk::Page::kConsole);

// The service takes the address of an argument block, here a single pointer to the text. No length
// is passed, so the text must end in a 0.
bool Print(Ptr<char> text) {
  constexpr u32 kPrintRequest = 16;
  Local<Ptr<char>> arguments;
  *arguments = text;
  return KernelCall(kServiceDeci2Call, kPrintRequest, arguments) >= 0;
}

}  // namespace

void sdk::PrintDiagnostic(std::string_view text) {
  // Text beyond 256 characters is dropped. The extra byte leaves room for the 0 that ends the
  // line.
  Local<char[kMostChannelBytes + 1]> line;
  Ptr<char> next = line;
  for (const char character : text.substr(0, kMostChannelBytes)) *next++ = character;
  Print(line);
}

// All calls share one buffer, so each overwrites the text of the one before.
void ConsolePrint::Body(Ptr<char> format, VarArgs rest) {
  FormatStringV(kFormatted, format, rest.next);
  Print(kFormatted);
}

// May take less than `count`, and the caller must then write the rest: of 300 letters it takes
// 256.
i32 DescriptorWrite::Body(i32 descriptor, Ptr<void> data, i32 count) {
  if (descriptor != kStandardOutput && descriptor != kStandardError) return kFailed;
  Local<char[kMostChannelBytes + 1]> channel;
  i32 taken = 0;
  for (i32 used = 0; taken < count; ++taken) {
    const char character = data.As<char>()[taken];
    const bool line_feed = character == '\n';
    // A line feed needs two bytes, so with 255 used it is left for the next call and the pair is
    // never split.
    if (used + (line_feed ? 2 : 1) > kMostChannelBytes) break;
    if (line_feed) channel[used++] = '\r';
    channel[used++] = character;
  }
  // Counts bytes of the data, not the carriage returns added: "a\n" prints three characters and
  // returns 2.
  return taken == 0 || Print(channel) ? taken : kFailed;
}

i32 DescriptorRead::Body(i32, Ptr<void>, i32) { return kFailed; }

// Every descriptor is a terminal, which can be neither closed nor positioned.
i32 DescriptorClose::Body(i32) { return kFailed; }

i64 DescriptorSeek::Body(i32, i64, i32) { return kFailed; }

// Agrees with DescriptorStatus, which reports a character device.
i32 TerminalTest::Body(i32) { return 1; }

i32 DescriptorStatus::Body(i32, Ptr<StatusRecord> status) {
  constexpr u32 kCharacterDevice = 0x2000;
  status->mode = kCharacterDevice;
  status->block_size = 0;
  return 0;
}

}  // namespace lifted
