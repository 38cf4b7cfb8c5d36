#include "platform/thread.h"

#include <pthread.h>

#include <memory>

namespace platform {
namespace {

struct ExitAction {
  std::function<void()> run;
  ExitAction* earlier;
};

void RunExitActions(void* latest) {
  for (auto* next = static_cast<ExitAction*>(latest); next;) {
    const std::unique_ptr<ExitAction> action(next);
    next = action->earlier;
    action->run();
  }
}

}  // namespace

// Both targets have pthreads: MinGW builds std::thread on them.
void AtThreadExit(std::function<void()> action) {
  static const pthread_key_t key = [] {
    pthread_key_t created;
    pthread_key_create(&created, RunExitActions);
    return created;
  }();
  auto* earlier = static_cast<ExitAction*>(pthread_getspecific(key));
  pthread_setspecific(key, new ExitAction{std::move(action), earlier});
}

}  // namespace platform
