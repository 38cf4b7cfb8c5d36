// Saves to the card in the folder that its argument names, over and over, until it is killed.
// It writes as the game does: each of a save's files a kilobyte at a time, one after another, and
// then it lists the card.
#include <cstdio>

#include "base/game_identity.h"
#include "runtime/services/card/card_server.h"
#include "runtime/services/card/numbered_save.h"
#include "support/rpc/card_client.h"

int main(int, char** arguments) {
  ps2host::SetMemcardFolder(arguments[1]);
  test::CardClient card(ps2host::MemoryCardServer);
  for (u8 number = 1;; ++number) {
    const std::string save = test::NumberedSave(number);
    for (const std::string_view name : test::kSaveFiles) {
      const std::string path = "/SAVE/" + std::string(name);
      card.GetDirectory(path, 1);
      // Every other save is written over the one before, which is shorter.
      const i32 file = card.Open(path, number % 2 == 0 ? 0 : card.kTruncate);
      for (size_t at = 0; at < save.size(); at += 1024) {
        if (card.Write(file, save.substr(at, 1024)) < 0) return 1;
      }
      if (card.Close(file) < 0) return 1;
    }
    card.GetDirectory("/*");
    std::fputs("saved\n", stderr);
    std::fflush(stderr);
  }
}
