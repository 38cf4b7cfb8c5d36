/*
 * Starts the IOP services from command-line words and checks what the options change: the pad
 * input that gets recorded, and whether disc reads are fast. Both tests go through StartWith,
 * which parses the words before starting the services.
 */
#include <gtest/gtest.h>

#include "base/settings.h"
#include "port/wiring/services.h"
#include "runtime/iop/sif/rpc_registry.h"
#include "runtime/services/cd/drive_time.h"
#include "runtime/services/pad/pad_servers.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"
#include "support/rpc/requests.h"

namespace ps2host {
namespace {

void StartWith(const std::vector<std::string>& arguments) {
  StartIopServices(ParseHostOptions(arguments).value());
}

TEST(ServicesWiring, RecordsScriptedInputAsTheGameSeesIt) {
  const test::ScratchDirectory directory;
  const std::string path = directory / "input.txt";
  test::LogCapture log;
  StartWith({"--press", "cross@2-3:40", "--key", "enter@3-3", "--record-input", path,
             "--replay-input", path});
  EXPECT_EQ(log.Take(), "--replay-input: nothing to read in " + path + "\n");

  FindRpcServer(0x80000100)(1, test::Request({1, 0, 0, 0, 0x10000}));
  for (int frame = 1; frame <= 6; ++frame) UpdatePadAreas();
  // Six frames give four lines, since frames 5 and 6 repeat frame 4. Cross clears 0x40 in the
  // second byte (FF to BF) and its pressure 40 appears as hex 28; enter clears 0x08 in the first
  // byte on frame 3 alone.
  EXPECT_EQ(test::ReadText(path),
            "1 FF FF 80 80 80 80 00 00 00 00 00 00 00 00 00 00 00 00\n"
            "2 FF BF 80 80 80 80 00 00 00 00 00 00 28 00 00 00 00 00\n"
            "3 F7 BF 80 80 80 80 00 00 00 00 00 00 28 00 00 00 00 00\n"
            "4 FF FF 80 80 80 80 00 00 00 00 00 00 00 00 00 00 00 00\n");
}

TEST(ServicesWiring, VirtualTimeIgnoresTheFastLoadingSetting) {
  Settings::Set("fast_loading", "on");
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{}, true}, {{"--virtual-time"}, false}, {{"--virtual-time", "--fast-disc"}, true}};
  // Neighbouring cases expect opposite values, so a value left over from the previous start fails
  // the next one.
  for (const auto& [arguments, fast] : cases) {
    StartWith(arguments);
    EXPECT_EQ(FastDiscReads, fast);
  }
}

}  // namespace
}  // namespace ps2host
