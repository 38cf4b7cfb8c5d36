// Saves to the card in the folder that its argument names, over and over, until it is killed.
// It writes as the game does: each of a save's files a kilobyte at a time, one after another, and
// then it lists the card. It says "saving" before it calls the card, "saved" after each save, and
// which call failed where one does (the card's own notes on standard error tell why).
#include <cstdio>

#include "base/game_identity.h"
#include "runtime/services/card/card_server.h"
#include "runtime/services/card/numbered_save.h"
#include "support/rpc/card_client.h"

namespace {

void Say(const char* line) {
  std::fputs(line, stderr);
  std::fflush(stderr);
}

int Failed(const char* call, const std::string& path, i32 result) {
  std::fprintf(stderr, "the card's %s of %s failed: %d\n", call, path.c_str(), result);
  return 1;
}

}  // namespace

int main(int, char** arguments) {
  ps2host::SetMemcardFolder(arguments[1]);
  test::CardClient card(ps2host::MemoryCardServer);
  Say("saving\n");
  for (u8 number = 1;; ++number) {
    const std::string save = test::NumberedSave(number);
    for (const std::string_view name : test::kSaveFiles) {
      const std::string path = "/SAVE/" + std::string(name);
      card.GetDirectory(path, 1);
      // Every other save is written over the one before, which is shorter.
      const i32 file = card.Open(path, number % 2 == 0 ? 0 : card.kTruncate);
      if (file < 0) return Failed("open", path, file);
      for (size_t at = 0; at < save.size(); at += 1024) {
        if (const i32 written = card.Write(file, save.substr(at, 1024)); written < 0) {
          return Failed("write", path, written);
        }
      }
      if (const i32 closed = card.Close(file); closed < 0) return Failed("close", path, closed);
    }
    card.GetDirectory("/*");
    Say("saved\n");
  }
}
